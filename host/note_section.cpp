#include "note_section.h"

#include <string>

#include "note_layout.h"

namespace xyw::host {

namespace {

namespace tk = token;

bool isAttributeCode(const Token &t, std::uint32_t code) {
  return t.is<tk::Attribute>() && t.as<tk::Attribute>().code == code;
}

} // namespace

void NoteSectionRecogniser::token(const Token &t) {
  switch (stage_) {
  case Stage::Text:
    textToken(t);
    break;
  case Stage::Rule:
    ruleToken(t);
    break;
  case Stage::Notes:
    window_.push_back(t);
    drainWindow(false);
    break;
  }
}

void NoteSectionRecogniser::releaseEnds(std::uint64_t keep) {
  // A ParaEnd is its code byte alone.
  for (; heldEnds_ > keep; --heldEnds_)
    listener_.token(Token{heldOffset_++, 1, tk::ParaEnd{}});
}

// ParaEnds are held back: two of them before the rule of twenty dashes,
// once the text has had a note mark, may open the note section.
void NoteSectionRecogniser::textToken(const Token &t) {
  if (t.is<tk::ParaEnd>()) {
    if (heldEnds_++ == 0)
      heldOffset_ = t.offset;
    markStep_ = 0;
    return;
  }
  if (marked_ && heldEnds_ >= 2 && notes::isRule(t)) {
    releaseEnds(2);
    stage_ = Stage::Rule;
    rule_ = t;
    ruleEnds_ = 0;
    tail_.clear();
    markStep_ = 0;
    return;
  }
  releaseEnds(0);
  if (isAttributeCode(t, notes::kMarkOn))
    markStep_ = 1;
  else if (markStep_ == 1 && notes::isNumber(t))
    markStep_ = 2;
  else if (markStep_ == 2 && isAttributeCode(t, notes::kMarkOff))
    marked_ = true, markStep_ = 0;
  else
    markStep_ = 0;
  listener_.token(t);
}

// After the rule: ParaEnds (the last of them opens the first note), then
// the rest of the note's opening.
void NoteSectionRecogniser::ruleToken(const Token &t) {
  if (tail_.empty() && t.is<tk::ParaEnd>()) {
    ++ruleEnds_;
    return;
  }
  tail_.push_back(t);
  if (ruleEnds_ == 0 || !notes::fitsOpening(tail_.size() - 1, t)) {
    rejectRule();
    return;
  }
  if (tail_.size() < notes::kOpeningLength)
    return;
  // The text ends at the first ParaEnd before the rule; the rule and the
  // ParaEnds around it are not shown.
  heldEnds_ = 0;
  listener_.beginNotes();
  stage_ = Stage::Notes;
  std::uint32_t number = 0;
  notes::isNumber(tail_[notes::kNumberAt], &number);
  startNote({tail_.data(), notes::kFormatTokens}, number);
  tail_.clear();
}

// Not a note section after all: the held tokens are text, read again.
void NoteSectionRecogniser::rejectRule() {
  stage_ = Stage::Text;
  releaseEnds(0);
  listener_.token(rule_);
  heldEnds_ = ruleEnds_;
  heldOffset_ = rule_.offset + rule_.size;
  std::vector<Token> again = std::move(tail_);
  tail_.clear();
  for (const Token &t : again)
    token(t);
}

void NoteSectionRecogniser::startNote(std::span<const Token> format, std::uint32_t number) {
  lastNote_ = number;
  listener_.beginNote(number, format);
}

// In the note section a ParaEnd opens the next note when the eight tokens
// after it fit and its number is higher than the last one's.
void NoteSectionRecogniser::drainWindow(bool atEnd) {
  while (!window_.empty()) {
    if (window_.front().is<tk::ParaEnd>()) {
      bool fits = true;
      for (std::size_t k = 1; fits && k < window_.size() && k <= notes::kOpeningLength; ++k)
        fits = notes::fitsOpening(k - 1, window_[k]);
      const bool whole = window_.size() > notes::kOpeningLength;
      if (fits && !whole && !atEnd)
        return;
      std::uint32_t number = 0;
      if (fits && whole && notes::isNumber(window_[1 + notes::kNumberAt], &number) &&
          number > lastNote_) {
        listener_.endNote();
        const Token format[notes::kFormatTokens] = {window_[1], window_[2], window_[3], window_[4],
                                                    window_[5]};
        window_.erase(window_.begin(), window_.begin() + 1 + notes::kOpeningLength);
        startNote(format, number);
        continue;
      }
    }
    listener_.token(window_.front());
    window_.pop_front();
  }
}

void NoteSectionRecogniser::finish() {
  while (stage_ == Stage::Rule)
    rejectRule();
  if (stage_ == Stage::Text) {
    releaseEnds(0);
  } else {
    drainWindow(true);
    listener_.endNote();
  }
}

} // namespace xyw::host
