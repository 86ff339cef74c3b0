// A document cannot put markup, script or CSS into the HTML: text, font
// names and graphic names full of markup and CSS breakers come out as
// plain text, and graphic names that could point anywhere but at a plain
// file beside the page lose their src.
#include "convert_support.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;

std::string convert(const std::string &document, ScratchDir &scratch) {
  const fs::path in = scratch / "hostile.xyw";
  writeFile(in, document);
  const ToolRun run = runXyw("html " + quote(in.string()), scratch.path());
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

std::size_t count(const std::string &haystack, const std::string &needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1))
    ++n;
  return n;
}

// The values of every attribute with this name. (Plain searches rather
// than std::regex, whose compiler GCC 12 warns about under ASan:
// -Wmaybe-uninitialized inside std::function.)
std::vector<std::string> attributes(const std::string &html, const std::string &name) {
  std::vector<std::string> values;
  const std::string start = " " + name + "=\"";
  for (std::size_t at = html.find(start); at != std::string::npos; at = html.find(start, at)) {
    at += start.size();
    const std::size_t end = html.find('"', at);
    if (end == std::string::npos)
      break;
    values.push_back(html.substr(at, end - at));
    at = end;
  }
  return values;
}

// Every <img ...> tag, whole.
std::vector<std::string> imageTags(const std::string &html) {
  std::vector<std::string> tags;
  for (std::size_t at = html.find("<img"); at != std::string::npos; at = html.find("<img", at)) {
    const std::size_t end = html.find('>', at);
    if (end == std::string::npos)
      break;
    tags.push_back(html.substr(at, end + 1 - at));
    at = end;
  }
  return tags;
}

TEST(ConvertInjection, TextIsShownNotInterpreted) {
  XYW_REQUIRE_TOOL();
  ScratchDir scratch;
  const std::string html =
      convert(doc("</p><script>alert(1)</script> & \"q\" 'a' <img src=x onerror=alert(2)>\r\n"
                  "\x1a"),
              scratch);
  EXPECT_EQ(count(html, "<script"), 0u);
  EXPECT_EQ(count(html, "<img"), 0u);
  EXPECT_NE(html.find("&lt;/p&gt;&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;q&quot; "
                      "&#39;a&#39; &lt;img src=x onerror=alert(2)&gt;"),
            std::string::npos)
      << html;
}

TEST(ConvertInjection, FontNamesCannotLeaveTheirCssString) {
  XYW_REQUIRE_TOOL();
  ScratchDir scratch;
  // Names of at most 31 characters reach the host whole.
  const std::string html = convert(doc("{UF'</style><script>x()</script>}one "
                                       "{UFa\";}body{color:red}}two "
                                       "{UF\\'x;}*{display:none}/*}three\r\n\x1a"),
                                   scratch);
  EXPECT_EQ(count(html, "<script"), 0u);
  EXPECT_EQ(count(html, "</style>"), 1u); // the page's own
  EXPECT_EQ(html.find("color:red"), std::string::npos);
  EXPECT_EQ(html.find("display:none"), std::string::npos);
  const std::vector<std::string> styles = attributes(html, "style");
  ASSERT_GE(styles.size(), 3u) << html;
  for (const std::string &style : styles) {
    // Inside a style attribute only the CSS string's quotes, escapes,
    // letters, digits and the declarations' own punctuation appear.
    EXPECT_EQ(style.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                      "0123456789 :;,.#'\\-"),
              std::string::npos)
        << style;
    EXPECT_EQ(count(style, "'") % 2, 0u) << style;
  }
  // The escaped name still names the font: "<" is \00003C.
  EXPECT_NE(html.find("'\\000027\\00003C\\00002Fstyle\\00003E"), std::string::npos) << html;
}

TEST(ConvertInjection, GraphicNamesArePlainRelativeFiles) {
  XYW_REQUIRE_TOOL();
  ScratchDir scratch;
  struct Case {
    std::string name;
    std::string src; // empty: no src at all
  };
  const Case cases[] = {
      {"PIC.PCX", "PIC.PCX"},
      {"<script>.png", "%3Cscript%3E.png"},
      {"a b#c?d%.gif", "a%20b%23c%3Fd%25.gif"},
      {"javascript:alert(1)", ""},
      {"http:x.png", ""},
      {"../x", ""},
      {"..", ""},
      {"dir/x.png", ""},
      {"C:\\PIC.PCX", ""},
      {"\\\\server\\x", ""},
      {".hidden", ""},
      {"\"onerror=\"alert(1)", "%22onerror%3D%22alert%281%29"},
  };
  std::string text;
  for (const Case &c : cases)
    text += "{IG" + c.name + ",1,A 1INx1IN}\r\n";
  const std::string html = convert(doc(text + "\x1a"), scratch);
  EXPECT_EQ(count(html, "<script"), 0u);
  EXPECT_EQ(html.find("onerror=\""), std::string::npos);
  const std::vector<std::string> images = imageTags(html);
  ASSERT_EQ(images.size(), std::size(cases)) << html;
  for (std::size_t i = 0; i < images.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::vector<std::string> src = attributes(images[i], "src");
    if (cases[i].src.empty()) {
      EXPECT_TRUE(src.empty()) << images[i];
    } else {
      ASSERT_EQ(src.size(), 1u) << images[i];
      EXPECT_EQ(src[0], cases[i].src);
    }
    // The name itself stays readable, escaped, in alt.
    ASSERT_EQ(attributes(images[i], "alt").size(), 1u) << images[i];
  }
}

} // namespace
