/*
 * Splits UTF-16 text into segments, using ICU for all break types except hard line ends, which a
 * small scanner here finds. Init builds the engine and rewinds; Advance then moves the pair prev_
 * and pos_ forward, and the string getters cut that range out of text_. The boundary queries share
 * the ICU iterator with Advance, so Advance restarts from pos_ each time instead of relying on
 * where the iterator stands.
 */
#include "base/i18n/break_iterator.h"

#include <limits>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include "base/check_op.h"

namespace base::i18n {

// Defined here so that the header needs no ICU includes. It owns both the UText and the iterator
// that reads through it.
class BreakIterator::Engine {
 public:
  ~Engine() {
    // The iterator goes first, since it was set up over the UText that is closed next.
    iter.reset();
    if (utext)
      utext_close(utext);
  }

  UText* utext = nullptr;
  std::unique_ptr<icu::BreakIterator> iter;
};

namespace {

// ICU tags each word boundary with a status; the range from UBRK_WORD_NONE up to its limit marks
// spaces, punctuation and the like, and values outside it mark words.
bool IsWordStatus(int32_t status) {
  return status < UBRK_WORD_NONE || status >= UBRK_WORD_NONE_LIMIT;
}

bool EndsLine(const std::u16string& text, size_t i) {
  switch (text[i]) {
    case u'\r':
      // A CR directly before LF does not end the line, so the pair stays together: in "a\r\nb"
      // only index 2 ends a line.
      return i + 1 == text.size() || text[i + 1] != u'\n';
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029':
      return true;
    default:
      return false;
  }
}

}  // namespace

BreakIterator::BreakIterator(std::u16string_view text, BreakType break_type)
    : text_(text), break_type_(break_type) {}

BreakIterator::~BreakIterator() = default;

bool BreakIterator::Init() {
  // State is cleared before anything can fail, so after a failed Init both Advance and the queries
  // return false.
  initialized_ = false;
  engine_.reset();
  prev_ = npos;
  pos_ = 0;
  is_word_ = false;
  // ICU boundaries are 32-bit offsets; this limit makes the casts to int32_t elsewhere lossless.
  if (text_.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    return false;
  if (break_type_ == BREAK_NEWLINE) {
    initialized_ = true;
    return true;
  }

  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale& locale = icu::Locale::getRoot();
  std::unique_ptr<icu::BreakIterator> iter;
  switch (break_type_) {
    case BREAK_WORD:
      iter.reset(icu::BreakIterator::createWordInstance(locale, status));
      break;
    case BREAK_LINE:
      iter.reset(icu::BreakIterator::createLineInstance(locale, status));
      break;
    case BREAK_CHARACTER:
      iter.reset(icu::BreakIterator::createCharacterInstance(locale, status));
      break;
    case BREAK_SENTENCE:
      iter.reset(icu::BreakIterator::createSentenceInstance(locale, status));
      break;
    case BREAK_NEWLINE:
      break;
  }
  if (U_FAILURE(status) || !iter)
    return false;

  auto engine = std::make_unique<Engine>();
  engine->utext = utext_openUChars(nullptr, text_.data(),
                                   static_cast<int64_t>(text_.size()), &status);
  if (U_FAILURE(status))
    return false;
  iter->setText(engine->utext, status);
  if (U_FAILURE(status))
    return false;
  engine->iter = std::move(iter);
  engine_ = std::move(engine);
  initialized_ = true;
  return true;
}

bool BreakIterator::Advance() {
  if (!initialized_ || pos_ >= text_.size())
    return false;
  if (break_type_ == BREAK_NEWLINE)
    return AdvanceNewline();

  icu::BreakIterator* iter = engine_->iter.get();
  // Searches from pos_ rather than calling next(), because a query may have moved the iterator in
  // between.
  const int32_t next = iter->following(static_cast<int32_t>(pos_));
  if (next == icu::BreakIterator::DONE)
    return false;
  prev_ = pos_;
  pos_ = static_cast<size_t>(next);
  // The status belongs to the boundary just found, so it must be read before the iterator moves
  // again.
  is_word_ = break_type_ == BREAK_WORD && IsWordStatus(iter->getRuleStatus());
  return true;
}

bool BreakIterator::AdvanceNewline() {
  size_t end = pos_;
  while (end < text_.size() && !EndsLine(text_, end))
    ++end;
  if (end < text_.size())
    ++end;  // The line keeps its terminator.
  prev_ = pos_;
  pos_ = end;
  return true;
}

bool BreakIterator::IsWord() const {
  return is_word_;
}

bool BreakIterator::IsBoundaryOf(BreakType type, size_t position) const {
  // The type check also protects engine_, which is null for BREAK_NEWLINE; no caller here asks for
  // that type.
  if (!initialized_ || break_type_ != type || position > text_.size())
    return false;
  return engine_->iter->isBoundary(static_cast<int32_t>(position));
}

bool BreakIterator::IsWordStatusAt(size_t position, bool following) const {
  // Besides validating the position, a successful test leaves the ICU iterator on it, which the
  // status read below relies on when following is false.
  if (!IsBoundaryOf(BREAK_WORD, position))
    return false;
  icu::BreakIterator* iter = engine_->iter.get();
  if (following) {
    if (position == text_.size())
      return false;
    // Moves to the end of the segment that starts at position, so that the status read below
    // describes that segment.
    iter->following(static_cast<int32_t>(position));
  } else if (position == 0) {
    return false;
  }
  // The status of a boundary describes the segment that ends at it.
  return IsWordStatus(iter->getRuleStatus());
}

bool BreakIterator::IsStartOfWord(size_t position) const {
  return IsWordStatusAt(position, /*following=*/true);
}

bool BreakIterator::IsEndOfWord(size_t position) const {
  return IsWordStatusAt(position, /*following=*/false);
}

bool BreakIterator::IsGraphemeBoundary(size_t position) const {
  return IsBoundaryOf(BREAK_CHARACTER, position);
}

bool BreakIterator::IsSentenceBoundary(size_t position) const {
  return IsBoundaryOf(BREAK_SENTENCE, position);
}

std::u16string BreakIterator::GetString() const {
  return std::u16string(GetStringView());
}

// The view points into text_ and must not outlive this object; GetString returns an independent
// copy.
std::u16string_view BreakIterator::GetStringView() const {
  if (prev_ == npos)
    return {};
  DCHECK_LE(prev_, pos_);
  return std::u16string_view(text_).substr(prev_, pos_ - prev_);
}

}  // namespace base::i18n
