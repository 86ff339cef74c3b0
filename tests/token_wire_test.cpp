// The host's token layouts (host/token_layout.h) hold every token's bytes
// as its forms in xywreader/token_wire.h, through which the reader writes:
// each form of each token, built from its parts with a distinct value in
// every field (so that two fields in the wrong order or of the wrong width
// tell), encodes and decodes as the host's token of the same values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "token_decoder.h"
#include "xywreader/token_wire.h"

namespace {

namespace wire = xyw::wire;
namespace token = xyw::host::token;
using xyw::host::TokenValue;

// Bytes put by a form's or a run's put().
class Bytes {
public:
  // Values are written at the types the caller spells out, as in u8{2} or i32{-720}. The part's
  // put() returns one past the last byte it wrote, and that distance must equal Part::size, which
  // is also how many bytes are appended. The scratch buffer has to hold the largest part:
  // GraphicTail, with its 14 four-byte values, takes 56 bytes of it.
  template <typename Part, typename... Values> Bytes &put(Values... values) {
    std::uint8_t buffer[128];
    std::uint8_t *end = Part::put(buffer, values...);
    EXPECT_EQ(static_cast<std::size_t>(end - buffer), Part::size);
    bytes_.append(reinterpret_cast<const char *>(buffer), Part::size);
    return *this;
  }
  // For variable-length content such as text, names and fields, which has no Part::size to check
  // against. The string's own length counts, so NUL bytes inside it are kept.
  Bytes &raw(const std::string &bytes) {
    bytes_ += bytes;
    return *this;
  }
  const std::string &str() const { return bytes_; }

private:
  std::string bytes_;
};

using wire::i32;
using wire::u32;
using wire::u8;

// One token built twice: as the host's value, and as bytes from the wire forms without the host's
// encoder.
struct FormCase {
  const char *name;
  TokenValue value;
  std::string bytes;
};

// A new alternative in TokenValue needs an entry here, or the last loop of the test fails. That
// loop tells kinds apart, not forms: leaving out "table end" would go unnoticed while "table" is
// still listed.
std::vector<FormCase> cases() {
  token::TabStops stops;
  // The number of stops is not given here; the expected bytes start with it, as u32{2}.
  stops.stops = {{1, 720}, {3, -1440}};
  token::Columns columns;
  columns.measures = {4320, -2880};
  // Neighbouring fields of one width get consecutive values, so a swap of any two changes the
  // bytes.
  columns.firstHalfGutter = 11;
  columns.etSpacing = 12;
  columns.secondHalfGutter = 13;
  columns.eeSpacing = 14;
  columns.lead = -15;
  columns.tableFlag = 1;
  // The end form is a column count of 0 with nothing after it, so the other members keep their
  // defaults and must compare equal after decoding.
  token::Columns columnsEnd;
  columnsEnd.end = true;
  token::Table table;
  table.flags = 0x81;
  table.widths = {1440, -720};
  table.gutter = 144;
  // End and Break travel in the count's place: 0 for End, 0xFFFFFFFF for Break, with no flags,
  // widths or gutter following.
  token::Table tableEnd;
  tableEnd.form = token::Table::Form::End;
  token::Table tableBreak;
  tableBreak.form = token::Table::Form::Break;
  token::Reference header;
  header.kind = XYW_REFERENCE_FOOTER;
  header.pagesOrFormat = 1;
  // Four different bytes, so a wrong byte order shows.
  header.stream = 0x01020304;
  token::Reference date;
  date.kind = XYW_REFERENCE_DATE;
  date.pagesOrFormat = 7;
  // The field's length follows from the kind and is not written among the bytes.
  date.field = std::string(wire::fieldSize(XYW_REFERENCE_DATE), wire::fieldFiller);
  token::Reference page;
  page.kind = XYW_REFERENCE_PAGE_NUMBER;
  page.pagesOrFormat = 2;
  page.field = std::string(wire::fieldSize(XYW_REFERENCE_PAGE_NUMBER), wire::fieldFiller);
  token::Graphic graphic;
  // The name is held without its terminator; the expected bytes add it, 8 letters and a NUL making
  // 9.
  graphic.name = "logo.pcx";
  graphic.width = 2880;
  graphic.height = -1440;

  return {
      {"text", token::Text{"abc"}, Bytes().put<wire::Text>(u32{3}).raw("abc").str()},
      {"para indent", token::ParaIndent{-720, 360, 1, 2},
       Bytes().put<wire::ParaIndent>(i32{-720}, i32{360}, i32{1}, u8{2}).str()},
      {"tab stops", stops,
       Bytes()
           .put<wire::TabStops>(u32{2})
           .put<wire::TabStop>(u8{1}, i32{720})
           .put<wire::TabStop>(u8{3}, i32{-1440})
           .str()},
      {"tab", token::Tab{}, Bytes().put<wire::Tab>(u8{0}).str()},
      {"attribute", token::Attribute{0x8004}, Bytes().put<wire::Attribute>(u32{0x8004}).str()},
      {"para spacing", token::ParaSpacing{0, -240},
       Bytes().put<wire::ParaSpacing>(u32{0}, i32{-240}).str()},
      {"columns", columns,
       Bytes()
           .put<wire::Columns>(u32{2})
           .put<wire::ColumnMeasure>(i32{4320})
           .put<wire::ColumnMeasure>(i32{-2880})
           .put<wire::ColumnsTail>(u32{11}, u32{12}, u32{13}, u32{14}, i32{-15}, u8{1})
           .str()},
      {"columns end", columnsEnd, Bytes().put<wire::Columns>(u32{0}).str()},
      {"table", table,
       Bytes()
           .put<wire::Table>(u32{2})
           .put<wire::TableFlags>(u8{0x81})
           .put<wire::TableWidth>(i32{1440})
           .put<wire::TableWidth>(i32{-720})
           .put<wire::TableGutter>(u32{144})
           .str()},
      {"table end", tableEnd, Bytes().put<wire::Table>(u32{0}).str()},
      {"table break", tableBreak, Bytes().put<wire::Table>(u32{0xFFFFFFFF}).str()},
      {"column break", token::ColumnBreak{}, Bytes().put<wire::ColumnBreak>().str()},
      {"stream reference", header,
       Bytes().put<wire::StreamReference>(u8{XYW_REFERENCE_FOOTER}, u8{1}, u32{0x01020304}).str()},
      {"date reference", date,
       Bytes().put<wire::FieldReference>(u8{XYW_REFERENCE_DATE}, u8{7}).raw(date.field).str()},
      {"page number reference", page,
       Bytes()
           .put<wire::FieldReference>(u8{XYW_REFERENCE_PAGE_NUMBER}, u8{2})
           .raw(page.field)
           .str()},
      {"page break", token::PageBreak{}, Bytes().put<wire::PageBreak>().str()},
      {"para end", token::ParaEnd{}, Bytes().put<wire::ParaEnd>().str()},
      {"font", token::Font{3, 12}, Bytes().put<wire::Font>(u32{3}, i32{12}).str()},
      {"page layout", token::PageLayout{2, 12240, 15840, 1441, 1442, 1443, 1444, {-5, -6}},
       Bytes()
           .put<wire::PageLayout>(u8{2}, i32{12240}, i32{15840}, i32{1441}, i32{1442}, i32{1443},
                                  i32{1444}, i32{-5}, i32{-6})
           .str()},
      {"line spacing", token::LineSpacing{2}, Bytes().put<wire::LineSpacing>(u8{2}).str()},
      {"color", token::Color{1, 0x00336699}, Bytes().put<wire::Color>(u8{1}, u32{0x336699}).str()},
      {"graphic", graphic,
       Bytes()
           .put<wire::Graphic>()
           .raw(std::string("logo.pcx\0", 9))
           .put<wire::GraphicTail>(i32{2880}, i32{-1440}, u32{1}, u32{0}, u32{100}, u32{100},
                                   u32{0}, u32{0}, u32{0}, u32{0}, u32{0}, u32{0}, u32{0}, u32{0})
           .str()},
  };
}

TEST(TokenWire, TheHostsLayoutsAreTheForms) {
  std::vector<bool> seen(std::variant_size_v<TokenValue>);
  for (const FormCase &c : cases()) {
    SCOPED_TRACE(c.name);
    // Marked by the variant's index, so several forms of one token share a slot.
    seen[c.value.index()] = true;
    EXPECT_EQ(xyw::host::encodeToken(c.value), c.bytes);
    // Decoding starts from the expected bytes, not from the encoder's output, so matching mistakes
    // in encoder and decoder cannot cancel out.
    const xyw::host::Decoded decoded = xyw::host::decodeTokens(c.bytes);
    ASSERT_TRUE(decoded.ok) << decoded.error.message;
    // Guards the access to tokens[0], and shows that the bytes are not split into several tokens.
    ASSERT_EQ(decoded.tokens.size(), 1u);
    EXPECT_TRUE(decoded.tokens[0].value == c.value);
  }
  for (std::size_t i = 0; i < seen.size(); ++i)
    EXPECT_TRUE(seen[i]) << "no form of token kind " << i;
}

} // namespace
