// A document cannot put markup, script or CSS into the HTML: text, font
// names and graphic names full of markup and CSS breakers come out as
// plain text, and graphic names that could point anywhere but at a plain
// file beside the page lose their src.
#include <algorithm>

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

// The opening tag of every graphic, whole and in order: an <img>, or the
// box (a link to the file, or a span) that stands for one.
std::vector<std::string> graphicTags(const std::string &html) {
  std::vector<std::string> tags;
  const char *const starts[] = {"<img", "<a class=\"graphic-missing\"",
                                "<span class=\"graphic-missing\""};
  for (std::size_t at = 0;;) {
    std::size_t next = std::string::npos;
    for (const char *start : starts)
      next = std::min(next, html.find(start, at));
    if (next == std::string::npos)
      break;
    const std::size_t end = html.find('>', next);
    if (end == std::string::npos)
      break;
    tags.push_back(html.substr(next, end + 1 - next));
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

// A graphic is looked for beside the page under the last part of its name
// alone (the file name of a DOS path): whatever else a name could point at
// (a scheme, another folder, a dot file) gets no src or href, even when a
// file of that whole name is there.
TEST(ConvertInjection, GraphicNamesArePlainRelativeFiles) {
  XYW_REQUIRE_TOOL();
  ScratchDir scratch;
  struct Case {
    std::string name;
    std::string file; // made beside the page; empty: none
    std::string link; // the src or href expected; empty: none
    bool image;       // an <img>; else a link to the file or a labelled box
  };
  const Case cases[] = {
      {"PIC.PNG", "PIC.PNG", "PIC.PNG", true},
      {"shot.png", "SHOT.PNG", "SHOT.PNG", true}, // found in other capitals
      {"PIC.PCX", "PIC.PCX", "PIC.PCX", false},   // there, but no picture a browser shows
      {"<script>.png", "<script>.png", "%3Cscript%3E.png", true},
      {"a b#c?d%.gif", "a b#c?d%.gif", "a%20b%23c%3Fd%25.gif", true},
      {"\"onerror=\"alert(1)", "\"onerror=\"alert(1)", "%22onerror%3D%22alert%281%29", false},
      {"MISSING.PNG", "", "", false},
      {"javascript:alert(1)", "javascript:alert(1)", "", false},
      {"http:x.png", "http:x.png", "", false},
      {"../x", "", "", false},
      {"..", "", "", false},
      {"dir/x.png", "dir/x.png", "", false},
      {"C:\\PIC.PCX", "", "PIC.PCX", false}, // the DOS path's file, beside the page
      {"C:\\ART\\pic.png", "", "PIC.PNG", true},
      {"\\\\server\\x", "", "", false},
      {".hidden", ".hidden", "", false},
  };
  fs::create_directory(scratch / "dir");
  std::string text;
  for (const Case &c : cases) {
    text += "{IG" + c.name + ",1,A 1INx1IN}\r\n";
    if (!c.file.empty())
      writeFile(scratch / c.file, "picture");
  }
  const fs::path in = scratch / "hostile.xyw", page = scratch / "page.html";
  writeFile(in, doc(text + "\x1a"));
  const ToolRun run =
      runXyw("html -o " + quote(page.string()) + " " + quote(in.string()), scratch.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string html = readFile(page);
  EXPECT_EQ(count(html, "<script"), 0u);
  EXPECT_EQ(html.find("onerror=\""), std::string::npos);
  // Each graphic is an image, a link to its file or a labelled box.
  const std::vector<std::string> found = graphicTags(html);
  ASSERT_EQ(found.size(), std::size(cases)) << html;
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    std::vector<std::string> links = attributes(found[i], "src");
    for (const std::string &href : attributes(found[i], "href"))
      links.push_back(href);
    if (cases[i].link.empty()) {
      EXPECT_TRUE(links.empty()) << found[i];
    } else {
      ASSERT_EQ(links.size(), 1u) << found[i];
      EXPECT_EQ(links[0], cases[i].link);
    }
    const bool image = found[i].rfind("<img", 0) == 0;
    EXPECT_EQ(image, cases[i].image) << found[i];
    // The name itself stays readable, escaped, in alt or in the label.
    EXPECT_EQ(attributes(found[i], image ? "alt" : "aria-label").size(), 1u) << found[i];
  }
}

} // namespace
