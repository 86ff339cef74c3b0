// The entry points, the context's life and the start of every document,
// through the public interface only.
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "support/tokens.h"

namespace {

using namespace xyw::test;
using xyw::host::Allocator;
using xyw::host::FontTable;
using xyw::host::MemoryStream;

TEST(ReaderInterface, FillsSixSlotsAndLeavesFourAndFive) {
  ReaderInterface table;
  // A pattern instead of zeros, so that a slot the call sets to null can be told from one it
  // leaves alone.
  std::memset(&table, 0x5C, sizeof table);
  // Read back before the call, to be compared with the same slots after it.
  void *marker4 = table.reserved4;
  void *marker5 = table.reserved5;
  const xyw::host::Exports &exports = xyw::host::exports();
  exports.getReaderInterface(&table);
  EXPECT_EQ(table.allocateContext, exports.allocateContext);
  EXPECT_EQ(table.freeContext, exports.freeContext);
  EXPECT_EQ(table.initDoc, exports.initDoc);
  EXPECT_EQ(table.fillBuffer, exports.fillBuffer);
  EXPECT_EQ(table.openStream, exports.openStream);
  EXPECT_EQ(table.closeStream, exports.closeStream);
  EXPECT_EQ(table.reserved4, marker4);
  EXPECT_EQ(table.reserved5, marker5);
}

// The flag must be set before or apart from the allocation: a host sees it at 1 even when it gets
// no context.
TEST(ContextLifecycle, NoMemoryForTheContextStillSetsTheFlag) {
  Allocator allocator;
  FontTable fonts;
  // Makes the first allocation fail, which is the one for the context.
  allocator.failAt(1);
  std::uint32_t flag = 0;
  EXPECT_EQ(xyw::host::reader().allocateContext(fonts.data(), fonts.callback(), &flag,
                                                allocator.services(), 0),
            nullptr);
  EXPECT_EQ(flag, 1u);
  EXPECT_EQ(allocator.liveBlocks(), 0u);
}

TEST(ContextLifecycle, FreeRightAfterAllocateReleasesOnlyTheContext) {
  Allocator allocator;
  FontTable fonts;
  // Starts at 7, so the check below shows that the flag is set to exactly 1 and not merely left
  // non-zero.
  std::uint32_t flag = 7;
  // The last argument is an arbitrary value here, and the call succeeds with it as it does with 0.
  ReaderContext *ctx = xyw::host::reader().allocateContext(fonts.data(), fonts.callback(), &flag,
                                                           allocator.services(), 0xDEAD);
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(flag, 1u);
  // The context is one block. Anything else the reader needs is allocated later.
  EXPECT_EQ(allocator.allocations(), 1);
  EXPECT_EQ(xyw::host::reader().freeContext(ctx), 1) << "the result of the last free call";
  EXPECT_EQ(allocator.liveBlocks(), 0u);
  EXPECT_EQ(allocator.badFrees(), 0);
  EXPECT_TRUE(fonts.registrations().empty()) << "fonts come with the first fill call";
}

TEST(ContextLifecycle, StreamCallsOfOtherModesDoNothing) {
  MemoryStream stream("abc");
  Session s(stream.stream());
  ASSERT_NE(s.context(), nullptr);
  // Modes 2, 3 and the largest value all report success for opening and closing alike. The fill
  // call after the loop shows that the main text was neither switched nor moved.
  for (std::uint32_t mode : {2u, 3u, 0xFFFFFFFFu}) {
    EXPECT_EQ(xyw::host::reader().openStream(s.context(), mode, 1), 1);
    EXPECT_EQ(xyw::host::reader().closeStream(s.context(), mode), 1);
  }
  const Call call = s.fill();
  EXPECT_EQ(call.result, 1);
  EXPECT_EQ(call.percent, 100u);
  // Nothing of "abc" was lost to the calls above.
  EXPECT_EQ(afterDefaults(call.bytes), text("abc"));
}

TEST(FirstFill, WritesTheDefaultsBeforeAnything) {
  MemoryStream stream("x");
  Session s(stream.stream());
  const Call call = s.fill();
  ASSERT_EQ(call.result, 1);
  // The text follows directly on the defaults, in the same call.
  EXPECT_EQ(call.bytes, defaultTokens() + text("x")) << hex(call.bytes);
  // The defaults spelled out, so that a change to the builder shows too.
  const xyw::host::Decoded d = xyw::host::decodeTokens(call.bytes);
  ASSERT_TRUE(d.ok);
  // Six default tokens and the text. An ASSERT, because the lines below index the tokens.
  ASSERT_EQ(d.tokens.size(), 7u);
  EXPECT_EQ(renderToken(d.tokens[0]),
            "PageLayout width=12240 length=15840 left=1440 top=1440 right=1440 bottom=1152");
  EXPECT_EQ(renderToken(d.tokens[1]), "ParaIndent left=0 right=0 first=0 align=left");
  EXPECT_EQ(renderToken(d.tokens[2]), "ParaSpacing 0");
  // Ten stops, the first at 720 and the others 1440 apart: 720 + 9 * 1440 = 13680.
  EXPECT_EQ(renderToken(d.tokens[3]), "LineSpacing single");
  EXPECT_EQ(renderToken(d.tokens[4]), "TabStops 10: left@720 left@2160 left@3600 left@5040 "
                                      "left@6480 left@7920 left@9360 left@10800 left@12240 "
                                      "left@13680");
  // The token holds just a number, so the session's font table is passed in to turn it into a
  // name.
  EXPECT_EQ(renderToken(d.tokens[5], &s.fonts), "Font 0 \"Courier New\" 10pt");
}

// With no bytes to read, the first call still has to deliver the defaults, and it reports 100 per
// cent at once.
TEST(FirstFill, EmptyStreamFinishesAtOnceWithTheDefaults) {
  MemoryStream stream("");
  Session s(stream.stream());
  const Call first = s.fill();
  EXPECT_EQ(first.result, 1);
  EXPECT_EQ(first.percent, 100u);
  EXPECT_EQ(first.bytes, defaultTokens());
  EXPECT_EQ(stream.readCalls(), 0) << "nothing to read";
  // A host that calls again after 100 gets nothing more.
  const Call again = s.fill();
  EXPECT_EQ(again.result, 1);
  EXPECT_EQ(again.percent, 100u);
  EXPECT_EQ(again.length, 0u);
}

// The list holds one entry for each callback, so Courier New, registered twice, appears twice.
TEST(FirstFill, RegistersFiveFontsInOrder) {
  MemoryStream stream("x");
  Session s(stream.stream());
  ASSERT_EQ(s.fill().result, 1);
  EXPECT_EQ(s.fonts.registrations(),
            (std::vector<std::string>{"Courier New", "Courier New", "MS LineDraw", "Symbol",
                                      "Wingdings"}));
}

// A host with its own numbering, which also checks every descriptor.
struct CountingFonts {
  std::vector<std::string> names;
  int badDescriptors = 0;
  int badKinds = 0;
  // Static, because the reader takes a plain function pointer; the object comes back through the
  // data argument.
  static std::uint32_t XYW_CALL callback(std::uintptr_t data, std::uint32_t kind,
                                         const void *descriptor) {
    auto *self = reinterpret_cast<CountingFonts *>(data);
    const auto *bytes = static_cast<const unsigned char *>(descriptor);
    if (kind != 1)
      ++self->badKinds;
    // The bytes before the face name must be zero. Each one that is not counts, so uninitialised
    // memory in a descriptor would show.
    for (unsigned i = 0; i < XYW_FONT_FACE_OFFSET; ++i)
      if (bytes[i] != 0)
        ++self->badDescriptors;
    if (bytes[XYW_FONT_DESCRIPTOR_SIZE - 1] != 0)
      ++self->badDescriptors;
    const char *face = reinterpret_cast<const char *>(bytes + XYW_FONT_FACE_OFFSET);
    // The bounded length keeps the scan inside the name field even if the terminator is missing.
    const std::size_t n = strnlen(face, XYW_FONT_FACE_SIZE);
    // The rest of the field after the name must be zero too, not just the terminator.
    for (std::size_t i = n; i < XYW_FONT_FACE_SIZE; ++i)
      if (face[i] != 0)
        ++self->badDescriptors;
    self->names.emplace_back(face, n);
    // The name is already in the list here, so the first registration gets 41 and the second 42.
    return static_cast<std::uint32_t>(40 + self->names.size()); // 41, 42, ...
  }
};

// Calls the interface directly and without a Session, because the host's font callback is
// replaced. Numbers starting at 41 show that the reader uses what the callback returns and does
// not count fonts itself.
TEST(FirstFill, FontTokenCarriesTheHostsNumberLessOne) {
  Allocator allocator;
  CountingFonts fonts;
  MemoryStream stream("x");
  std::uint32_t flag = 0;
  ReaderContext *ctx =
      xyw::host::reader().allocateContext(reinterpret_cast<std::uintptr_t>(&fonts),
                                          &CountingFonts::callback, &flag, allocator.services(), 0);
  ASSERT_NE(ctx, nullptr);
  ASSERT_EQ(xyw::host::reader().initDoc(ctx, 0, 0, stream.stream()), 1);
  std::vector<std::uint8_t> buffer(XYW_MIN_OUTPUT_BUFFER);
  std::uint32_t length = 0, percent = 0;
  ASSERT_EQ(xyw::host::reader().fillBuffer(ctx, buffer.data(), &length, &percent, 0), 1);
  const std::string bytes(reinterpret_cast<const char *>(buffer.data()), length);
  // The second registration ("Courier New" for the text) is 42.
  const std::string expected = defaultTokens();
  // The font token is the last of the defaults and 9 bytes long, so it starts 9 bytes before their
  // end.
  const std::size_t fontAt = expected.size() - 9;
  // Registration 42 less one gives 41 in the token.
  EXPECT_EQ(bytes.substr(fontAt, 9), font(41, 10));
  EXPECT_EQ(fonts.names.size(), 5u);
  EXPECT_EQ(fonts.badDescriptors, 0);
  EXPECT_EQ(fonts.badKinds, 0);
  // No Session owns this context, so the test frees it before counting blocks.
  xyw::host::reader().freeContext(ctx);
  EXPECT_EQ(allocator.liveBlocks(), 0u);
}

TEST(FillBuffer, AppendsAfterTheBytesTheHostHolds) {
  MemoryStream stream("x");
  Session s(stream.stream());
  // The fill value makes a write over the held bytes visible.
  std::vector<std::uint8_t> buffer(XYW_MIN_OUTPUT_BUFFER, 0xEE);
  ReaderInterface reader = xyw::host::reader();
  // On entry the length says how many bytes the host already holds. On return it is the total,
  // held bytes included.
  std::uint32_t length = 10, percent = 0;
  ASSERT_EQ(reader.fillBuffer(s.context(), buffer.data(), &length, &percent, 0), 1);
  const std::string expected = defaultTokens() + text("x");
  // An ASSERT, because the comparison below reads that many bytes from the buffer.
  ASSERT_EQ(length, 10 + expected.size());
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(buffer[i], 0xEE) << "held byte " << i << " overwritten";
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(buffer.data()) + 10, expected.size()),
            expected);
  EXPECT_EQ(percent, 100u);
}

TEST(FillBuffer, ABufferHoldingMoreThanTheLimitIsRefusedUntouched) {
  // With more than 4096 bytes held, one more step might not fit the host's
  // buffer: the call fails and changes nothing, and the reading is not
  // harmed by it (the next call with an empty buffer delivers everything).
  for (const std::uint32_t held : {XYW_OUTPUT_LIMIT + 1, 5000u, 0xFFFFFFF0u}) {
    SCOPED_TRACE(held);
    MemoryStream stream(std::string(100, 'a'));
    Session s(stream.stream());
    std::vector<std::uint8_t> buffer(XYW_MIN_OUTPUT_BUFFER, 0xEE);
    ReaderInterface reader = xyw::host::reader();
    // 77 is a value the reader has no reason to write here, so any change to it shows.
    std::uint32_t length = held, percent = 77;
    EXPECT_EQ(reader.fillBuffer(s.context(), buffer.data(), &length, &percent, 0), 0);
    EXPECT_EQ(length, held);
    EXPECT_EQ(percent, 77u);
    // Each byte of the buffer still has its fill value.
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xEE), static_cast<long>(buffer.size()));
    // Refused before any input was read, which is why the next call can still deliver the whole
    // text.
    EXPECT_EQ(stream.readCalls(), 0);
    const Call next = s.fill();
    EXPECT_EQ(next.result, 1);
    EXPECT_EQ(next.percent, 100u);
    // Compared after merging, because the hundred letters may arrive in more than one text token.
    EXPECT_EQ(mergedTokens(afterDefaults(next.bytes)), mergedTokens(text(std::string(100, 'a'))));
  }
}

// Each call passes one null pointer and valid values for the rest, so each check is exercised by
// itself. The last fill shows that none of them moved the reading on.
TEST(FillBuffer, NullArgumentsFailWithoutTouchingAnything) {
  MemoryStream stream("x");
  Session s(stream.stream());
  std::vector<std::uint8_t> buffer(XYW_MIN_OUTPUT_BUFFER);
  std::uint32_t length = 0, percent = 0;
  EXPECT_EQ(xyw::host::reader().fillBuffer(nullptr, buffer.data(), &length, &percent, 0), 0);
  EXPECT_EQ(xyw::host::reader().fillBuffer(s.context(), nullptr, &length, &percent, 0), 0);
  EXPECT_EQ(xyw::host::reader().fillBuffer(s.context(), buffer.data(), nullptr, &percent, 0), 0);
  EXPECT_EQ(xyw::host::reader().fillBuffer(s.context(), buffer.data(), &length, nullptr, 0), 0);
  EXPECT_EQ(xyw::host::reader().freeContext(nullptr), 0);
  // The document is still read from its start.
  EXPECT_EQ(s.fill().bytes, defaultTokens() + text("x"));
}

} // namespace

namespace {

TEST(ContextLifecycle, ABoundContextReadsANewDocumentFromItsStart) {
  // The host may bind the same context to a second document: the first
  // one's memory is released and the second starts with the defaults.
  MemoryStream first(xyw::test::doc("{UFArial}{MDBO}one\r\n") + std::string(5000, 'x'));
  MemoryStream second("two");
  Session s(first.stream());
  s.fill(); // stops inside the first document
  // Binds again without freeing the context first.
  ASSERT_EQ(xyw::host::reader().initDoc(s.context(), 0, 0, second.stream()), 1);
  const auto calls = s.fillToEnd([&] { return second.readCalls(); });
  ASSERT_EQ(calls.size(), 1u);
  // Exactly the defaults and the text: nothing is left of the Arial font, the bold text or the
  // unread letters.
  EXPECT_EQ(calls[0].bytes, defaultTokens() + text("two"));
  EXPECT_EQ(calls[0].percent, 100u);
  EXPECT_EQ(s.free(), 1);
  EXPECT_EQ(s.allocator.liveBlocks(), 0u);
  // Released once each: no block is left over and none was freed twice or by a wrong pointer.
  EXPECT_EQ(s.allocator.badFrees(), 0);
}

TEST(ContextLifecycle, FreeingInTheMiddleOfACommandReleasesEverything) {
  // The first call ends with the window, inside a command's argument text;
  // the host gives up there. Whatever the command has collected goes too.
  const std::string tail = xyw::test::doc("{UF" + std::string(200, 'N') + "}after");
  // How much of the command falls inside the first 4096 bytes: 1 is just its opening, 3 ends after
  // its name, 4 takes one letter of the argument, and 203 = 3 + 200 leaves out just the closing
  // byte.
  for (std::size_t cut : {1u, 3u, 4u, 50u, 150u, 203u}) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes of the command");
    // 4096 - cut letters and then the command, so that byte 4096 falls exactly cut bytes into it.
    MemoryStream stream(std::string(4096 - cut, 'a') + tail);
    Session s(stream.stream());
    const Call first = s.fill();
    ASSERT_EQ(first.result, 1);
    // Confirms that the document is unfinished when it is freed; otherwise the case would test an
    // ordinary end.
    ASSERT_LT(first.percent, 100u);
    EXPECT_EQ(s.free(), 1);
    EXPECT_EQ(s.allocator.liveBlocks(), 0u);
    EXPECT_EQ(s.allocator.badFrees(), 0);
  }
}

} // namespace
