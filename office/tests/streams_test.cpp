// The streams between LibreOffice and the reader: the document's stream as
// LibreOffice hands it over (positioned or not, giving a few bytes at a
// time, failing), read as a librevenge stream; the flat document the
// generator writes and the stream the import parses it from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/io/NotConnectedException.hpp>
#include <com/sun/star/io/XSeekable.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <cppuhelper/implbase1.hxx>
#include <cppuhelper/implbase2.hxx>
#include <libodfgen/libodfgen.hxx>

#include "flat_odf.h"
#include "support/documents.h"
#include "uno_input_stream.h"
#include "xywreader/revenge.h"

namespace {

using css::uno::Reference;
using css::uno::Sequence;
using xyw::office::FlatOdf;
using xyw::office::textStream;
using xyw::office::UnoInputStream;
using xyw::test::doc;

// The bytes of a test stream: at most `chunk` a read, and an exception at
// read number `failAt` (1-based; 0 never).
struct Source {
  std::string bytes;
  sal_Int32 chunk;
  int failAt;
  int reads = 0;
  std::size_t at = 0;

  sal_Int32 read(Sequence<sal_Int8> &data, sal_Int32 count) {
    if (++reads == failAt)
      throw css::io::IOException("the disk went away");
    const std::size_t n = std::min(
        {static_cast<std::size_t>(count), static_cast<std::size_t>(chunk), bytes.size() - at});
    data.realloc(static_cast<sal_Int32>(n));
    std::memcpy(data.getArray(), bytes.data() + at, n);
    at += n;
    return static_cast<sal_Int32>(n);
  }
};

// A stream that cannot be positioned, as a pipe.
class PipeStream final : public cppu::WeakImplHelper1<css::io::XInputStream> {
public:
  PipeStream(std::string bytes, sal_Int32 chunk, int failAt = 0)
      : source_{std::move(bytes), chunk, failAt} {}

  sal_Int32 SAL_CALL readBytes(Sequence<sal_Int8> &data, sal_Int32 count) override {
    return source_.read(data, count);
  }
  sal_Int32 SAL_CALL readSomeBytes(Sequence<sal_Int8> &data, sal_Int32 most) override {
    return source_.read(data, most);
  }
  void SAL_CALL skipBytes(sal_Int32 count) override {
    source_.at = std::min(source_.bytes.size(), source_.at + static_cast<std::size_t>(count));
  }
  sal_Int32 SAL_CALL available() override {
    return static_cast<sal_Int32>(source_.bytes.size() - source_.at);
  }
  void SAL_CALL closeInput() override {}

private:
  Source source_;
};

// A stream that can be positioned, as LibreOffice's are, and fails.
class FailingFileStream final
    : public cppu::WeakImplHelper2<css::io::XInputStream, css::io::XSeekable> {
public:
  FailingFileStream(std::string bytes, int failAt) : source_{std::move(bytes), 4096, failAt} {}

  sal_Int32 SAL_CALL readBytes(Sequence<sal_Int8> &data, sal_Int32 count) override {
    return source_.read(data, count);
  }
  sal_Int32 SAL_CALL readSomeBytes(Sequence<sal_Int8> &data, sal_Int32 most) override {
    return source_.read(data, most);
  }
  void SAL_CALL skipBytes(sal_Int32) override {}
  sal_Int32 SAL_CALL available() override { return 0; }
  void SAL_CALL closeInput() override {}
  void SAL_CALL seek(sal_Int64 location) override {
    source_.at = static_cast<std::size_t>(location);
  }
  sal_Int64 SAL_CALL getPosition() override { return static_cast<sal_Int64>(source_.at); }
  sal_Int64 SAL_CALL getLength() override { return static_cast<sal_Int64>(source_.bytes.size()); }

private:
  Source source_;
};

// Everything the librevenge stream gives from where it stands, `ask` bytes
// a read.
std::string readAll(librevenge::RVNGInputStream &s, unsigned long ask) {
  std::string out;
  for (;;) {
    unsigned long got = 0;
    const unsigned char *data = s.read(ask, got);
    if (data == nullptr || got == 0)
      return out;
    out.append(reinterpret_cast<const char *>(data), got);
  }
}

std::string bytesOf(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += static_cast<char>('a' + i % 26);
  return s;
}

TEST(TextStream, GivesItsTextAsAsked) {
  const Reference<css::io::XInputStream> in = textStream("0123456789");
  const Reference<css::io::XSeekable> seek(in, css::uno::UNO_QUERY);
  ASSERT_TRUE(seek.is());
  EXPECT_EQ(seek->getLength(), 10);
  Sequence<sal_Int8> data;
  EXPECT_EQ(in->readBytes(data, 4), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(data.getConstArray()), 4), "0123");
  in->skipBytes(3);
  EXPECT_EQ(in->available(), 3);
  EXPECT_EQ(in->readBytes(data, 100), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(data.getConstArray()), 3), "789");
  EXPECT_EQ(in->readBytes(data, 100), 0);
  seek->seek(2);
  EXPECT_EQ(in->readSomeBytes(data, 1), 1);
  EXPECT_EQ(data[0], '2');
  EXPECT_THROW(seek->seek(11), css::lang::IllegalArgumentException);
  EXPECT_THROW(seek->seek(-1), css::lang::IllegalArgumentException);
  in->closeInput();
  EXPECT_THROW(in->readBytes(data, 1), css::io::NotConnectedException);
}

TEST(UnoInputStream, ReadsAPositionedStreamWhereverItIsPut) {
  const std::string bytes = bytesOf(100000);
  const Reference<css::io::XInputStream> in = textStream(bytes);
  UnoInputStream s(in);
  EXPECT_EQ(s.error(), "");
  EXPECT_EQ(readAll(s, 4096), bytes);
  EXPECT_TRUE(s.isEnd());
  EXPECT_EQ(s.tell(), 100000);

  const struct {
    long offset;
    librevenge::RVNG_SEEK_TYPE from;
    int result;
    long at;
  } seeks[] = {
      {10, librevenge::RVNG_SEEK_SET, 0, 10},           {5, librevenge::RVNG_SEEK_CUR, 0, 15},
      {-1, librevenge::RVNG_SEEK_END, 0, 99999},        {0, librevenge::RVNG_SEEK_END, 0, 100000},
      {-1, librevenge::RVNG_SEEK_SET, -1, 100000},      {1, librevenge::RVNG_SEEK_END, -1, 100000},
      {-100001, librevenge::RVNG_SEEK_CUR, -1, 100000},
  };
  for (const auto &c : seeks) {
    EXPECT_EQ(s.seek(c.offset, c.from), c.result) << c.offset;
    EXPECT_EQ(s.tell(), c.at) << c.offset;
  }
  ASSERT_EQ(s.seek(99990, librevenge::RVNG_SEEK_SET), 0);
  EXPECT_EQ(readAll(s, 3), bytes.substr(99990));

  // The next reader of LibreOffice's stream finds it at its start.
  s.rewind();
  EXPECT_EQ(s.tell(), 0);
  EXPECT_EQ(Reference<css::io::XSeekable>(in, css::uno::UNO_QUERY)->getPosition(), 0);
}

TEST(UnoInputStream, CopiesAStreamThatCannotBePositioned) {
  const std::string bytes = bytesOf(200000);
  UnoInputStream s(new PipeStream(bytes, 777));
  EXPECT_EQ(s.error(), "");
  EXPECT_EQ(readAll(s, 5000), bytes);
  ASSERT_EQ(s.seek(7, librevenge::RVNG_SEEK_SET), 0);
  EXPECT_EQ(readAll(s, 5000), bytes.substr(7));
  s.rewind();
  EXPECT_EQ(s.tell(), 0);
}

TEST(UnoInputStream, KeepsTheStreamsFailure) {
  UnoInputStream s(new PipeStream(bytesOf(10), 4, 2));
  EXPECT_EQ(s.error(), "cannot be read: the disk went away");
  unsigned long got = 1;
  EXPECT_EQ(s.read(10, got), nullptr);
  EXPECT_EQ(got, 0u);

  UnoInputStream none{Reference<css::io::XInputStream>()};
  EXPECT_EQ(none.error(), "no input stream");
  EXPECT_TRUE(none.isEnd());
}

// The flat document of a reading, and its result.
xyw::revenge::ParseResult parseFlat(librevenge::RVNGInputStream &input, std::string &xml,
                                    const xyw::revenge::ParseOptions &options = {}) {
  FlatOdf flat;
  OdtGenerator generator;
  generator.addDocumentHandler(&flat, ODF_FLAT_XML);
  const xyw::revenge::ParseResult r = xyw::revenge::parse(input, generator, options);
  EXPECT_EQ(flat.ended(), static_cast<bool>(r) || r.salvaged);
  xml = flat.text();
  return r;
}

TEST(UnoInputStream, CarriesDetectionAndParsing) {
  const std::string letter = doc("{MDBO}Dear Sir,{MDNM}\r\nThank you.\r\n\x1a");
  for (const sal_Int32 chunk : {1, 3, 4096}) {
    UnoInputStream s(new PipeStream(letter, chunk));
    EXPECT_GE(xyw::revenge::detect(s).confidence, xyw::revenge::Confidence::Good) << chunk;
    std::string xml;
    ASSERT_TRUE(parseFlat(s, xml)) << chunk;
    EXPECT_NE(xml.find("Dear Sir,"), std::string::npos) << chunk;
    EXPECT_NE(xml.find("Thank you."), std::string::npos) << chunk;
  }
  UnoInputStream plain(textStream("Just some plain text.\r\n"));
  EXPECT_EQ(xyw::revenge::detect(plain).confidence, xyw::revenge::Confidence::Weak);

  // A stream that fails part-way is the stream's fault, not the reader's.
  const std::string longer = doc("Dear Sir,\r\n" + std::string(100000, 'x') + "\r\n\x1a");
  UnoInputStream failing(new PipeStream(longer, 4096, 3));
  std::string xml;
  const xyw::revenge::ParseResult r = parseFlat(failing, xml);
  EXPECT_EQ(r.status, xyw::revenge::ParseStatus::StreamError) << r.message;
  EXPECT_EQ(failing.error(), "cannot be read: the disk went away");
  UnoInputStream positioned(new FailingFileStream(longer, 2));
  EXPECT_EQ(parseFlat(positioned, xml).status, xyw::revenge::ParseStatus::StreamError);
  EXPECT_EQ(positioned.error(), "cannot be read: the disk went away");
}

TEST(FlatOdf, HoldsTheWholeDocumentWithItsGraphics) {
  const std::string bytes = doc("{UFTimes New Roman}Caf\x82 & <friends>\r\n"
                                "{IGPICTURE.PNG,1,A 1INx1IN}\r\n\x1a");
  UnoInputStream input(textStream(bytes));
  xyw::revenge::ParseOptions options;
  options.graphics = [](const std::string &name, xyw::revenge::Graphic &g) {
    if (name != "PICTURE.PNG")
      return false;
    g.mimeType = "image/png";
    const std::string png("\x89PNG\r\n\x1a\nIHDR", 12);
    g.data.assign(png.begin(), png.end());
    return true;
  };
  std::string xml;
  ASSERT_TRUE(parseFlat(input, xml, options));
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document ", 0), 0u)
      << xml.substr(0, 200);
  for (const char *part :
       {"<office:styles>", "<office:automatic-styles>", "<office:master-styles>",
        "<office:body><office:text>", "Caf\xC3\xA9 &amp; &lt;friends&gt;",
        "style:font-name=\"Times New Roman\"", "<office:binary-data>iVBORw0KGgpJSERS"})
    EXPECT_NE(xml.find(part), std::string::npos) << part;
  EXPECT_EQ(xml.substr(xml.size() - 18), "</office:document>");

  // The import parses the text from a stream it positions.
  const Reference<css::io::XInputStream> in = textStream(xml);
  UnoInputStream back(in);
  EXPECT_EQ(readAll(back, 65536), xml);
}

} // namespace
