// The streams between LibreOffice and the reader: the document's stream as
// LibreOffice hands it over (positioned or not, giving a few bytes at a
// time, failing), read as a document source of the host kit; the flat
// document the generator writes and the stream the import parses it from.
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
#include "parse.h"
#include "support/documents.h"
#include "uno_source.h"

namespace {

using css::uno::Reference;
using css::uno::Sequence;
using xyw::office::FlatOdf;
using xyw::office::textStream;
using xyw::office::UnoSource;
using xyw::test::doc;

// The bytes of a test stream: at most `chunk` a read, and an exception at
// read number `failAt` (1-based; 0 never).
struct Source {
  std::string bytes;
  sal_Int32 chunk;
  int failAt;
  // Counts the read that throws as well as those that give bytes.
  int reads = 0;
  std::size_t at = 0;

  // With 10 bytes and a chunk of 4, reads of 100 give 4, 4, 2 and then 0, which is the end. With
  // failAt 2 the first gives 4 and the second throws.
  sal_Int32 read(Sequence<sal_Int8> &data, sal_Int32 count) {
    // The count goes up before it is compared, so the first read is number 1 and a failAt of 0
    // matches none. Only the read with that number throws, and it leaves the position where it
    // was.
    if (++reads == failAt)
      throw css::io::IOException("the disk went away");
    // The sizes are unsigned, so the position must not be beyond the end or the difference would
    // wrap to a huge count.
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

  // May give fewer bytes than asked before the end is reached, so whoever copies this stream has
  // to go on until a read gives 0.
  sal_Int32 SAL_CALL readBytes(Sequence<sal_Int8> &data, sal_Int32 count) override {
    return source_.read(data, count);
  }
  sal_Int32 SAL_CALL readSomeBytes(Sequence<sal_Int8> &data, sal_Int32 most) override {
    return source_.read(data, most);
  }
  void SAL_CALL skipBytes(sal_Int32 count) override {
    // Stops at the end, which keeps the subtractions in read and available from wrapping.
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
  // The chunk is 4096 bytes, so a failAt of 2 lets exactly the first 4096 through when more is
  // asked. Seeking does not count as a read.
  FailingFileStream(std::string bytes, int failAt) : source_{std::move(bytes), 4096, failAt} {}

  sal_Int32 SAL_CALL readBytes(Sequence<sal_Int8> &data, sal_Int32 count) override {
    return source_.read(data, count);
  }
  sal_Int32 SAL_CALL readSomeBytes(Sequence<sal_Int8> &data, sal_Int32 most) override {
    return source_.read(data, most);
  }
  // Does nothing, as UnoInputStream calls neither this nor available: it works with readBytes and
  // the three calls of XSeekable.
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

// Everything the source's stream gives from where it stands, `ask` bytes
// a read.
std::string readAll(xyw::host::DocumentSource &source, std::uint32_t ask) {
  HostStream *s = source.stream();
  std::string out;
  std::string chunk(ask, '\0');
  for (;;) {
    const std::uint32_t got = s->read(s, chunk.data(), ask);
    // A failed stream gives 0 as well as one at its end, so a test that cares which it was has to
    // ask streamError.
    if (got == 0)
      return out;
    out.append(chunk.data(), got);
  }
}

// The letters repeat every 26 bytes, and neither 4096 nor 777 is a multiple of 26. A block of
// either size that is lost or read twice therefore shifts the letters after it, and the comparison
// fails.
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
  // The read left the position at 4; skipping 3 makes it 7, with "789" still to come. The read of
  // 100 gives those 3 bytes and the next gives 0 without an exception.
  in->skipBytes(3);
  EXPECT_EQ(in->available(), 3);
  EXPECT_EQ(in->readBytes(data, 100), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(data.getConstArray()), 3), "789");
  EXPECT_EQ(in->readBytes(data, 100), 0);
  seek->seek(2);
  EXPECT_EQ(in->readSomeBytes(data, 1), 1);
  EXPECT_EQ(data[0], '2');
  // The length is 10, so 11 is the first position beyond the end.
  EXPECT_THROW(seek->seek(11), css::lang::IllegalArgumentException);
  EXPECT_THROW(seek->seek(-1), css::lang::IllegalArgumentException);
  in->closeInput();
  EXPECT_THROW(in->readBytes(data, 1), css::io::NotConnectedException);
}

TEST(UnoSource, ReadsAPositionedStreamWhereverItIsPut) {
  const std::string bytes = bytesOf(100000);
  const Reference<css::io::XInputStream> in = textStream(bytes);
  UnoSource s(in);
  EXPECT_EQ(s.streamError(), "");
  EXPECT_EQ(s.size(), 100000u);
  HostStream *h = s.stream();
  EXPECT_EQ(readAll(s, 4096), bytes);
  EXPECT_EQ(h->tell(h), 100000u);

  // The rows run in order on one stream. The third leaves it at 100000, and the three refused
  // seeks after it must not move it from there.
  const struct {
    std::int32_t offset;
    std::uint32_t origin; // 0 from the start, 2 from the end
    // 1 when the seek was done, 0 when it was refused.
    std::int32_t result;
    std::uint32_t at;
  } seeks[] = {
      {10, 0, 1, 10},     {-1, 2, 1, 99999}, {0, 2, 1, 100000},
      {-1, 0, 0, 100000}, {1, 2, 0, 100000}, {100001, 0, 0, 100000},
  };
  for (const auto &c : seeks) {
    EXPECT_EQ(h->seek(h, c.offset, c.origin), c.result) << c.offset;
    EXPECT_EQ(h->tell(h), c.at) << c.offset;
  }
  // Ten bytes are left and 3 are asked at a time, so the last piece is a single byte.
  ASSERT_EQ(h->seek(h, 99990, 0), 1);
  EXPECT_EQ(readAll(s, 3), bytes.substr(99990));

  // The next reader of LibreOffice's stream finds it at its start.
  s.rewind();
  EXPECT_EQ(h->tell(h), 0u);
  // Asks LibreOffice's own stream, not the source: setting back the source's position alone would
  // leave the stream near its end.
  EXPECT_EQ(Reference<css::io::XSeekable>(in, css::uno::UNO_QUERY)->getPosition(), 0);
}

TEST(UnoSource, CopiesAStreamThatCannotBePositioned) {
  const std::string bytes = bytesOf(200000);
  // At 777 bytes a read the 200000 bytes take 258 reads, the last of 311 bytes, so the copy cannot
  // stop at the first short read.
  UnoSource s(new PipeStream(bytes, 777));
  EXPECT_EQ(s.streamError(), "");
  EXPECT_EQ(s.size(), bytes.size());
  EXPECT_EQ(readAll(s, 5000), bytes);
  HostStream *h = s.stream();
  ASSERT_EQ(h->seek(h, 7, 0), 1);
  EXPECT_EQ(readAll(s, 5000), bytes.substr(7));
  s.rewind();
  EXPECT_EQ(h->tell(h), 0u);
}

TEST(UnoSource, KeepsTheStreamsFailure) {
  // The pipe gives 4 bytes and fails at the second read, while it is being copied, so the error is
  // there before anything is asked of the source.
  UnoSource s(new PipeStream(bytesOf(10), 4, 2));
  EXPECT_EQ(s.streamError(), "cannot be read: the disk went away");
  char byte = 0;
  EXPECT_EQ(s.stream()->read(s.stream(), &byte, 1), 0u);

  // The braces matter: with parentheses this line would declare a function.
  UnoSource none{Reference<css::io::XInputStream>()};
  EXPECT_EQ(none.streamError(), "no input stream");
  EXPECT_EQ(none.size(), 0u);
}

// The flat document of a reading, and its result.
xyw::revenge::ParseResult parseFlat(xyw::host::DocumentSource &source, std::string &xml,
                                    const xyw::revenge::ParseOptions &options = {}) {
  // Declared before the generator, which writes into it, so that it is destroyed after it.
  FlatOdf flat;
  OdtGenerator generator;
  generator.addDocumentHandler(&flat, ODF_FLAT_XML);
  const xyw::revenge::ParseResult r = xyw::revenge::parse(source, generator, options);
  // A document is ended in two cases only, a full reading and a salvaged one; ImportFilter::filter
  // relies on the same rule before it imports.
  EXPECT_EQ(flat.ended(), static_cast<bool>(r) || r.salvaged);
  xml = flat.text();
  return r;
}

TEST(UnoSource, CarriesDetectionAndParsing) {
  const std::string letter = doc("{MDBO}Dear Sir,{MDNM}\r\nThank you.\r\n\x1a");
  // Chunks of 1 and 3 bytes cut commands such as {MDBO} in pieces, which must make no difference
  // to what is read.
  for (const sal_Int32 chunk : {1, 3, 4096}) {
    UnoSource s(new PipeStream(letter, chunk));
    // Detection reads from the same source first, and the parsing after it must still find the
    // letter from its start.
    EXPECT_GE(xyw::revenge::detect(s).confidence, xyw::revenge::Confidence::Good) << chunk;
    std::string xml;
    ASSERT_TRUE(parseFlat(s, xml)) << chunk;
    EXPECT_NE(xml.find("Dear Sir,"), std::string::npos) << chunk;
    EXPECT_NE(xml.find("Thank you."), std::string::npos) << chunk;
  }
  UnoSource plain(textStream("Just some plain text.\r\n"));
  EXPECT_EQ(xyw::revenge::detect(plain).confidence, xyw::revenge::Confidence::Weak);

  // A stream that fails part-way is the stream's fault, not the reader's,
  // and its own account ends the message; what was read is salvaged.
  const std::string longer = doc("Dear Sir,\r\n" + std::string(100000, 'x') + "\r\n\x1a");
  xyw::revenge::ParseOptions salvage;
  salvage.salvage = true;
  // In the first row read 1 gives 4096 bytes and read 2 throws, hence the byte named in the
  // message. In the second, 8192 bytes arrive before read 3 throws, but they do not count, and the
  // message names no byte.
  const struct {
    const char *name;
    Reference<css::io::XInputStream> input;
    const char *message;
  } failing[] = {
      {"a positioned stream", new FailingFileStream(longer, 2),
       "the document could not be read at byte 4096 (main text): cannot be read: the disk "
       "went away"},
      // A pipe is copied first, and its copy fails before anything is
      // read: the cut alone.
      {"a pipe", new PipeStream(longer, 4096, 3), "cannot be read: the disk went away"},
  };
  for (const auto &c : failing) {
    SCOPED_TRACE(c.name);
    UnoSource source(c.input);
    std::string xml;
    const xyw::revenge::ParseResult r = parseFlat(source, xml, salvage);
    // Salvaging does not turn the result into a success. The status stays an error, and the
    // salvaged flag is what lets the filter import the text all the same.
    EXPECT_EQ(r.status, xyw::revenge::ParseStatus::StreamError) << r.message;
    EXPECT_EQ(r.message, c.message);
    EXPECT_TRUE(r.salvaged);
    EXPECT_NE(xml.find("the document could not be read past this point: " + r.message),
              std::string::npos);
  }
}

TEST(FlatOdf, HoldsTheWholeDocumentWithItsGraphics) {
  const std::string bytes = doc("{UFTimes New Roman}Caf\x82 & <friends>\r\n"
                                "{IGPICTURE.PNG,1,A 1INx1IN}\r\n\x1a");
  UnoSource input(textStream(bytes));
  xyw::revenge::ParseOptions options;
  // Takes the place of the search beside the document, so the test needs no file on disk.
  options.graphics = [](const std::string &name, xyw::revenge::Graphic &g) {
    if (name != "PICTURE.PNG")
      return false;
    g.mimeType = "image/png";
    // Twelve bytes make exactly 16 characters of base64 with no padding, which is the whole run
    // expected after office:binary-data below.
    const std::string png("\x89PNG\r\n\x1a\nIHDR", 12);
    g.data.assign(png.begin(), png.end());
    return true;
  };
  std::string xml;
  ASSERT_TRUE(parseFlat(input, xml, options));
  // Searching backwards from position 0 can match only at the very start, so this checks a prefix.
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document ", 0), 0u)
      << xml.substr(0, 200);
  for (const char *part :
       {"<office:styles>", "<office:automatic-styles>", "<office:master-styles>",
        "<office:body><office:text>", "Caf\xC3\xA9 &amp; &lt;friends&gt;",
        "style:font-name=\"Times New Roman\"", "<office:binary-data>iVBORw0KGgpJSERS"})
    EXPECT_NE(xml.find(part), std::string::npos) << part;
  // The closing tag is 18 characters long, and nothing may follow it, not even a line end.
  EXPECT_EQ(xml.substr(xml.size() - 18), "</office:document>");

  // The import parses the text from a stream it positions.
  const Reference<css::io::XInputStream> in = textStream(xml);
  UnoSource back(in);
  EXPECT_EQ(readAll(back, 65536), xml);
}

} // namespace
