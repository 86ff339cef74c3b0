/*
 * Records the librevenge calls of a test as lines of text and checks their nesting as they arrive.
 * Open calls go through push and close calls through pop, which both log first and then look at a
 * stack of open elements; inserts log themselves and may check the innermost element. Problems are
 * collected as strings in violations and do not stop the recording, so one run can report several.
 * The document's characters are gathered separately in text.
 */
#include "recorder.h"

#include <algorithm>
#include <map>

namespace xyw::revenge::test {

using librevenge::RVNGPropertyList;

// Flattens a property list to key=value pairs separated by spaces. Going through a map sorts them
// by key, so the result does not depend on the list's own order. A nested vector recurses into
// each entry: entries with a=1 and b=2 under key k give k=[ {a=1} {b=2} ].
std::string describe(const RVNGPropertyList &p) {
  std::map<std::string, std::string> items;
  RVNGPropertyList::Iter i(p);
  for (i.rewind(); i.next();) {
    if (const librevenge::RVNGPropertyListVector *v = i.child()) {
      std::string s = "[";
      for (unsigned k = 0; k < v->count(); ++k)
        s += " {" + describe((*v)[k]) + "}";
      items[i.key()] = s + " ]";
    } else if (i() != nullptr) {
      items[i.key()] = i()->getStr().cstr();
    }
  }
  std::string out;
  for (const auto &[key, value] : items)
    out += (out.empty() ? "" : " ") + key + "=" + value;
  return out;
}

std::string Recorder::joined() const {
  std::string s;
  for (const std::string &c : calls)
    s += c + "\n";
  return s;
}

// The name has to be the whole line or be followed by a space, so openTable finds "openTable x=1"
// but not "openTableRow".
std::vector<std::string> Recorder::named(const std::string &name) const {
  std::vector<std::string> out;
  for (const std::string &c : calls)
    if (c.compare(0, name.size(), name) == 0 && (c.size() == name.size() || c[name.size()] == ' '))
      out.push_back(c);
  return out;
}

// The call is appended before anything is checked, so in push and pop calls.size() is the 1-based
// number of the current call.
void Recorder::log(const std::string &name, const RVNGPropertyList &p) {
  const std::string d = describe(p);
  calls.push_back(d.empty() ? name : name + " " + d);
  if (!started_ && name != "setDocumentMetaData" && name != "startDocument")
    violations.push_back(name + " before startDocument");
  if (ended_)
    violations.push_back(name + " after endDocument");
}

void Recorder::bad(const std::string &name, const RVNGPropertyList &p) {
  log(name, p);
  violations.push_back(name + ": never used by the mapping");
}

// False on an empty stack, so an element opened before startDocument counts as misplaced.
bool Recorder::innermost(std::initializer_list<Open> allowed) const {
  return !open_.empty() && std::find(allowed.begin(), allowed.end(), open_.back()) != allowed.end();
}

void Recorder::push(const std::string &name, const RVNGPropertyList &p, Open what,
                    std::initializer_list<Open> inside) {
  log(name, p);
  if (!innermost(inside))
    violations.push_back(name + " in the wrong place (call " + std::to_string(calls.size()) + ")");
  // Pushed even when misplaced, so that its own close call still matches and adds no second
  // violation.
  open_.push_back(what);
}

void Recorder::pop(const std::string &name, Open what) {
  log(name);
  // A mismatch leaves the stack alone: with a paragraph and a span open inside it, a stray
  // closeParagraph is reported and a closeSpan afterwards still matches.
  if (open_.empty() || open_.back() != what)
    violations.push_back(name + " does not close the innermost open element (call " +
                         std::to_string(calls.size()) + ")");
  else
    open_.pop_back();
}

void Recorder::setDocumentMetaData(const RVNGPropertyList &p) {
  log("setDocumentMetaData", p);
  if (!calls.empty() && calls.size() != 1)
    violations.push_back("setDocumentMetaData is not the first call");
  metadata_ = true;
}

// Puts Document on the stack directly, since push would demand an enclosing element. log has
// already counted this call, hence the 2.
void Recorder::startDocument(const RVNGPropertyList &p) {
  log("startDocument", p);
  if (!metadata_ || calls.size() != 2)
    violations.push_back("startDocument is not the second call");
  started_ = true;
  open_.push_back(Open::Document);
}

void Recorder::endDocument() {
  // pop has to run before ended_ is set, or log would report this very call as coming after the
  // end.
  pop("endDocument", Open::Document);
  if (!open_.empty())
    violations.push_back("endDocument with elements open");
  ended_ = true;
}

// Where a text's block content (paragraphs, tables) may stand.
#define XYW_TEXT_PLACES                                                                            \
  Open::PageSpan, Open::Header, Open::Section, Open::Footnote, Open::Cell, Open::TextBox

void Recorder::openPageSpan(const RVNGPropertyList &p) {
  push("openPageSpan", p, Open::PageSpan, {Open::Document});
}
void Recorder::closePageSpan() { pop("closePageSpan", Open::PageSpan); }
void Recorder::openHeader(const RVNGPropertyList &p) {
  push("openHeader", p, Open::Header, {Open::PageSpan});
}
void Recorder::closeHeader() { pop("closeHeader", Open::Header); }
void Recorder::openFooter(const RVNGPropertyList &p) {
  // A footer stands on the stack as Open::Header, so the places allowed for paragraphs and tables
  // cover it too.
  push("openFooter", p, Open::Header, {Open::PageSpan});
}
void Recorder::closeFooter() { pop("closeFooter", Open::Header); }
void Recorder::openParagraph(const RVNGPropertyList &p) {
  push("openParagraph", p, Open::Paragraph, {XYW_TEXT_PLACES});
}
void Recorder::closeParagraph() {
  pop("closeParagraph", Open::Paragraph);
  text += "\n";
}
void Recorder::openSpan(const RVNGPropertyList &p) {
  push("openSpan", p, Open::Span, {Open::Paragraph});
}
void Recorder::closeSpan() { pop("closeSpan", Open::Span); }
void Recorder::openSection(const RVNGPropertyList &p) {
  push("openSection", p, Open::Section, {Open::PageSpan});
}
void Recorder::closeSection() { pop("closeSection", Open::Section); }

void Recorder::insertTab() {
  log("insertTab");
  text += "\t";
  if (!innermost({Open::Span}))
    violations.push_back("insertTab outside a span");
}
void Recorder::insertSpace() {
  log("insertSpace");
  text += " ";
  if (!innermost({Open::Span}))
    violations.push_back("insertSpace outside a span");
}
void Recorder::insertText(const librevenge::RVNGString &t) {
  // The text becomes part of the logged name; the space before it lets named("insertText") find
  // the call.
  log(std::string("insertText ") + t.cstr());
  text += t.cstr();
  if (!innermost({Open::Span}))
    violations.push_back("insertText outside a span");
}
// Logged only: its place is not checked and text gets nothing for it.
void Recorder::insertLineBreak() { log("insertLineBreak"); }
void Recorder::insertField(const RVNGPropertyList &p) {
  log("insertField", p);
  if (!innermost({Open::Span}))
    violations.push_back("insertField outside a span");
}
void Recorder::openFootnote(const RVNGPropertyList &p) {
  push("openFootnote", p, Open::Footnote, {Open::Span, Open::Paragraph});
}
void Recorder::closeFootnote() { pop("closeFootnote", Open::Footnote); }
void Recorder::openTextBox(const RVNGPropertyList &p) {
  push("openTextBox", p, Open::TextBox, {Open::Frame});
}
void Recorder::closeTextBox() { pop("closeTextBox", Open::TextBox); }
void Recorder::openTable(const RVNGPropertyList &p) {
  push("openTable", p, Open::Table, {XYW_TEXT_PLACES});
}
void Recorder::openTableRow(const RVNGPropertyList &p) {
  push("openTableRow", p, Open::Row, {Open::Table});
}
void Recorder::closeTableRow() { pop("closeTableRow", Open::Row); }
void Recorder::openTableCell(const RVNGPropertyList &p) {
  push("openTableCell", p, Open::Cell, {Open::Row});
}
void Recorder::closeTableCell() { pop("closeTableCell", Open::Cell); }
void Recorder::closeTable() { pop("closeTable", Open::Table); }
void Recorder::openFrame(const RVNGPropertyList &p) {
  push("openFrame", p, Open::Frame, {Open::Paragraph, Open::Span});
}
void Recorder::closeFrame() { pop("closeFrame", Open::Frame); }
void Recorder::insertBinaryObject(const RVNGPropertyList &p) {
  // Only the mime type is logged, empty if the property is absent, which keeps the object's other
  // properties out of calls.
  RVNGPropertyList shown;
  shown.insert("librevenge:mime-type", p["librevenge:mime-type"]
                                           ? p["librevenge:mime-type"]->getStr()
                                           : librevenge::RVNGString());
  log("insertBinaryObject", shown);
  if (!innermost({Open::Frame}))
    violations.push_back("insertBinaryObject outside a frame");
}

} // namespace xyw::revenge::test
