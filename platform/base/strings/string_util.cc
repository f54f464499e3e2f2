#include "base/strings/string_util.h"

#include <algorithm>

#include "base/strings/utf_string_conversion_utils.h"

namespace base {

#define WHITESPACE_ASCII_NO_CR_LF      \
  0x09,     /* CHARACTER TABULATION */ \
      0x0B, /* LINE TABULATION */      \
      0x0C, /* FORM FEED (FF) */       \
      0x20  /* SPACE */

#define WHITESPACE_ASCII                                              \
  WHITESPACE_ASCII_NO_CR_LF, 0x0A, /* LINE FEED (LF) */               \
      0x0D                         /* CARRIAGE RETURN (CR) */

#define WHITESPACE_UNICODE_NON_ASCII                                  \
  0x0085,     /* NEXT LINE (NEL) */                                   \
      0x00A0, /* NO-BREAK SPACE */                                    \
      0x1680, /* OGHAM SPACE MARK */                                  \
      0x2000, /* EN QUAD */                                           \
      0x2001, /* EM QUAD */                                           \
      0x2002, /* EN SPACE */                                          \
      0x2003, /* EM SPACE */                                          \
      0x2004, /* THREE-PER-EM SPACE */                                \
      0x2005, /* FOUR-PER-EM SPACE */                                 \
      0x2006, /* SIX-PER-EM SPACE */                                  \
      0x2007, /* FIGURE SPACE */                                      \
      0x2008, /* PUNCTUATION SPACE */                                 \
      0x2009, /* THIN SPACE */                                        \
      0x200A, /* HAIR SPACE */                                        \
      0x2028, /* LINE SEPARATOR */                                    \
      0x2029, /* PARAGRAPH SEPARATOR */                               \
      0x202F, /* NARROW NO-BREAK SPACE */                             \
      0x205F, /* MEDIUM MATHEMATICAL SPACE */                         \
      0x3000  /* IDEOGRAPHIC SPACE */

#define WHITESPACE_UNICODE_NO_CR_LF WHITESPACE_ASCII_NO_CR_LF, WHITESPACE_UNICODE_NON_ASCII
#define WHITESPACE_UNICODE WHITESPACE_ASCII, WHITESPACE_UNICODE_NON_ASCII

const wchar_t kWhitespaceWide[] = {WHITESPACE_UNICODE, 0};
const char16_t kWhitespaceUTF16[] = {WHITESPACE_UNICODE, 0};
const char16_t kWhitespaceNoCrLfUTF16[] = {WHITESPACE_UNICODE_NO_CR_LF, 0};
const char kWhitespaceASCII[] = {WHITESPACE_ASCII, 0};
const char16_t kWhitespaceASCIIAs16[] = {WHITESPACE_ASCII, 0};
const char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

#undef WHITESPACE_ASCII_NO_CR_LF
#undef WHITESPACE_ASCII
#undef WHITESPACE_UNICODE_NON_ASCII
#undef WHITESPACE_UNICODE_NO_CR_LF
#undef WHITESPACE_UNICODE

bool IsUnicodeWhitespace(wchar_t c) {
  for (const wchar_t* w = kWhitespaceWide; *w; ++w) {
    if (*w == c)
      return true;
  }
  return false;
}

namespace {

template <typename Char>
std::basic_string<Char> ToLowerImpl(std::basic_string_view<Char> str) {
  std::basic_string<Char> ret(str);
  for (Char& c : ret)
    c = ToLowerASCII(c);
  return ret;
}

template <typename Char>
std::basic_string<Char> ToUpperImpl(std::basic_string_view<Char> str) {
  std::basic_string<Char> ret(str);
  for (Char& c : ret)
    c = ToUpperASCII(c);
  return ret;
}

template <typename CharA, typename CharB>
int CompareCaseInsensitiveImpl(std::basic_string_view<CharA> a, std::basic_string_view<CharB> b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto la = static_cast<uint32_t>(ToLowerASCII(a[i]));
    const auto lb = static_cast<uint32_t>(ToLowerASCII(b[i]));
    if (la != lb)
      return la < lb ? -1 : 1;
  }
  if (a.size() == b.size())
    return 0;
  return a.size() < b.size() ? -1 : 1;
}

template <typename Char>
bool StartsWithImpl(std::basic_string_view<Char> str,
                    std::basic_string_view<Char> search_for,
                    CompareCase case_sensitivity) {
  if (search_for.size() > str.size())
    return false;
  const auto source = str.substr(0, search_for.size());
  if (case_sensitivity == CompareCase::SENSITIVE)
    return source == search_for;
  return CompareCaseInsensitiveImpl(source, search_for) == 0;
}

template <typename Char>
bool EndsWithImpl(std::basic_string_view<Char> str,
                  std::basic_string_view<Char> search_for,
                  CompareCase case_sensitivity) {
  if (search_for.size() > str.size())
    return false;
  const auto source = str.substr(str.size() - search_for.size());
  if (case_sensitivity == CompareCase::SENSITIVE)
    return source == search_for;
  return CompareCaseInsensitiveImpl(source, search_for) == 0;
}

// Returns the trimmed view and sets |*trimmed| to the positions where
// anything was removed.
template <typename Char>
std::basic_string_view<Char> TrimImpl(std::basic_string_view<Char> input,
                                      std::basic_string_view<Char> trim_chars,
                                      TrimPositions positions,
                                      TrimPositions* trimmed) {
  size_t begin = 0;
  size_t end = input.size();
  if (positions & TRIM_LEADING) {
    const size_t p = input.find_first_not_of(trim_chars);
    begin = p == std::basic_string_view<Char>::npos ? input.size() : p;
  }
  if (positions & TRIM_TRAILING) {
    const size_t p = input.find_last_not_of(trim_chars);
    end = p == std::basic_string_view<Char>::npos ? 0 : p + 1;
  }
  if (end < begin)
    end = begin;
  int result = TRIM_NONE;
  // An input made only of trim characters is removed from both requested
  // ends.
  if (begin > 0)
    result |= TRIM_LEADING;
  if (end < input.size())
    result |= TRIM_TRAILING;
  if (begin == end && !input.empty())
    result = positions;
  if (trimmed)
    *trimmed = static_cast<TrimPositions>(result);
  return input.substr(begin, end - begin);
}

template <typename Char>
bool TrimStringImpl(std::basic_string_view<Char> input,
                    std::basic_string_view<Char> trim_chars,
                    std::basic_string<Char>* output) {
  TrimPositions trimmed;
  // Copy before assigning: |output| may alias |input|.
  std::basic_string<Char> result(TrimImpl(input, trim_chars, TRIM_ALL, &trimmed));
  *output = std::move(result);
  return trimmed != TRIM_NONE;
}

template <typename Char>
std::basic_string<Char> CollapseWhitespaceImpl(std::basic_string_view<Char> text,
                                               bool trim_sequences_with_line_breaks,
                                               bool (*is_space)(Char)) {
  std::basic_string<Char> result;
  result.reserve(text.size());
  // Starting "in whitespace" drops leading whitespace.
  bool in_whitespace = true;
  bool already_trimmed = true;
  for (Char c : text) {
    if (is_space(c)) {
      if (!in_whitespace) {
        in_whitespace = true;
        result.push_back(' ');
      }
      if (trim_sequences_with_line_breaks && !already_trimmed && (c == '\n' || c == '\r')) {
        // Remove the whole run, including the space pushed above.
        already_trimmed = true;
        result.pop_back();
      }
    } else {
      in_whitespace = false;
      already_trimmed = false;
      result.push_back(c);
    }
  }
  if (in_whitespace && !already_trimmed)
    result.pop_back();  // Trailing whitespace.
  return result;
}

bool IsUnicodeSpace16(char16_t c) {
  return IsUnicodeWhitespace(static_cast<wchar_t>(c));
}
bool IsAsciiSpace8(char c) {
  return IsAsciiWhitespace(c);
}

template <typename Char>
bool ContainsOnlyCharsImpl(std::basic_string_view<Char> input,
                           std::basic_string_view<Char> characters) {
  for (Char c : input) {
    if (characters.find(c) == std::basic_string_view<Char>::npos)
      return false;
  }
  return true;
}

template <typename Char>
bool IsStringASCIIImpl(std::basic_string_view<Char> str) {
  for (Char c : str) {
    if (static_cast<std::make_unsigned_t<Char>>(c) >= 0x80)
      return false;
  }
  return true;
}

bool IsStringUTF8Impl(StringPiece str, bool allow_noncharacters) {
  const char* src = str.data();
  const size_t len = str.size();
  for (size_t i = 0; i < len; ++i) {
    if (static_cast<uint8_t>(src[i]) < 0x80)
      continue;
    base_icu::UChar32 code_point;
    if (!ReadUnicodeCharacter(src, len, &i, &code_point))
      return false;
    if (!allow_noncharacters && !IsValidCharacter(code_point))
      return false;
  }
  return true;
}

template <typename Char>
bool RemoveCharsImpl(std::basic_string_view<Char> input,
                     std::basic_string_view<Char> remove_chars,
                     std::basic_string<Char>* output) {
  std::basic_string<Char> result;
  result.reserve(input.size());
  bool removed = false;
  for (Char c : input) {
    if (remove_chars.find(c) != std::basic_string_view<Char>::npos)
      removed = true;
    else
      result.push_back(c);
  }
  *output = std::move(result);
  return removed;
}

template <typename Char>
bool ReplaceCharsImpl(std::basic_string_view<Char> input,
                      std::basic_string_view<Char> replace_chars,
                      std::basic_string_view<Char> replace_with,
                      std::basic_string<Char>* output) {
  std::basic_string<Char> result;
  result.reserve(input.size());
  bool replaced = false;
  for (Char c : input) {
    if (replace_chars.find(c) != std::basic_string_view<Char>::npos) {
      replaced = true;
      result.append(replace_with);
    } else {
      result.push_back(c);
    }
  }
  *output = std::move(result);
  return replaced;
}

template <typename Char>
void ReplaceSubstringsImpl(std::basic_string<Char>* str,
                           size_t start_offset,
                           std::basic_string_view<Char> find_this,
                           std::basic_string_view<Char> replace_with,
                           bool first_only) {
  if (find_this.empty() || start_offset > str->size())
    return;
  // Copies guard against arguments that point into |*str|.
  const std::basic_string<Char> find(find_this);
  const std::basic_string<Char> with(replace_with);
  std::basic_string<Char> result;
  size_t pos = str->find(find, start_offset);
  if (pos == std::basic_string<Char>::npos)
    return;
  result.reserve(str->size());
  result.append(*str, 0, pos);
  size_t last = pos;
  while (pos != std::basic_string<Char>::npos) {
    result.append(*str, last, pos - last);
    result.append(with);
    last = pos + find.size();
    if (first_only)
      break;
    pos = str->find(find, last);
  }
  result.append(*str, last, std::basic_string<Char>::npos);
  *str = std::move(result);
}

template <typename Char, typename Part>
std::basic_string<Char> JoinImpl(const Part* begin,
                                 const Part* end,
                                 std::basic_string_view<Char> separator) {
  std::basic_string<Char> result;
  if (begin == end)
    return result;
  size_t total = separator.size() * static_cast<size_t>(end - begin - 1);
  for (const Part* p = begin; p != end; ++p)
    total += p->size();
  result.reserve(total);
  for (const Part* p = begin; p != end; ++p) {
    if (p != begin)
      result.append(separator);
    result.append(*p);
  }
  return result;
}

}  // namespace

std::string ToLowerASCII(StringPiece str) {
  return ToLowerImpl(str);
}
std::u16string ToLowerASCII(StringPiece16 str) {
  return ToLowerImpl(str);
}
std::string ToUpperASCII(StringPiece str) {
  return ToUpperImpl(str);
}
std::u16string ToUpperASCII(StringPiece16 str) {
  return ToUpperImpl(str);
}

int CompareCaseInsensitiveASCII(StringPiece a, StringPiece b) {
  return CompareCaseInsensitiveImpl(a, b);
}
int CompareCaseInsensitiveASCII(StringPiece16 a, StringPiece16 b) {
  return CompareCaseInsensitiveImpl(a, b);
}
bool EqualsCaseInsensitiveASCII(StringPiece a, StringPiece b) {
  return a.size() == b.size() && CompareCaseInsensitiveImpl(a, b) == 0;
}
bool EqualsCaseInsensitiveASCII(StringPiece16 a, StringPiece16 b) {
  return a.size() == b.size() && CompareCaseInsensitiveImpl(a, b) == 0;
}
bool EqualsCaseInsensitiveASCII(StringPiece16 a, StringPiece b) {
  return a.size() == b.size() && CompareCaseInsensitiveImpl(a, b) == 0;
}

bool StartsWith(StringPiece str, StringPiece search_for, CompareCase cs) {
  return StartsWithImpl(str, search_for, cs);
}
bool StartsWith(StringPiece16 str, StringPiece16 search_for, CompareCase cs) {
  return StartsWithImpl(str, search_for, cs);
}
bool StartsWith(WStringPiece str, WStringPiece search_for, CompareCase cs) {
  return StartsWithImpl(str, search_for, cs);
}
bool EndsWith(StringPiece str, StringPiece search_for, CompareCase cs) {
  return EndsWithImpl(str, search_for, cs);
}
bool EndsWith(StringPiece16 str, StringPiece16 search_for, CompareCase cs) {
  return EndsWithImpl(str, search_for, cs);
}
bool EndsWith(WStringPiece str, WStringPiece search_for, CompareCase cs) {
  return EndsWithImpl(str, search_for, cs);
}

bool TrimString(StringPiece input, StringPiece trim_chars, std::string* output) {
  return TrimStringImpl(input, trim_chars, output);
}
bool TrimString(StringPiece16 input, StringPiece16 trim_chars, std::u16string* output) {
  return TrimStringImpl(input, trim_chars, output);
}
bool TrimString(WStringPiece input, WStringPiece trim_chars, std::wstring* output) {
  return TrimStringImpl(input, trim_chars, output);
}
StringPiece TrimString(StringPiece input, StringPiece trim_chars, TrimPositions positions) {
  return TrimImpl(input, trim_chars, positions, nullptr);
}
StringPiece16 TrimString(StringPiece16 input, StringPiece16 trim_chars, TrimPositions positions) {
  return TrimImpl(input, trim_chars, positions, nullptr);
}
WStringPiece TrimString(WStringPiece input, WStringPiece trim_chars, TrimPositions positions) {
  return TrimImpl(input, trim_chars, positions, nullptr);
}

TrimPositions TrimWhitespace(StringPiece16 input,
                             TrimPositions positions,
                             std::u16string* output) {
  TrimPositions trimmed;
  std::u16string result(TrimImpl(input, StringPiece16(kWhitespaceUTF16), positions, &trimmed));
  *output = std::move(result);
  return trimmed;
}
StringPiece16 TrimWhitespace(StringPiece16 input, TrimPositions positions) {
  return TrimImpl(input, StringPiece16(kWhitespaceUTF16), positions, nullptr);
}
TrimPositions TrimWhitespaceASCII(StringPiece input,
                                  TrimPositions positions,
                                  std::string* output) {
  TrimPositions trimmed;
  std::string result(TrimImpl(input, StringPiece(kWhitespaceASCII), positions, &trimmed));
  *output = std::move(result);
  return trimmed;
}
StringPiece TrimWhitespaceASCII(StringPiece input, TrimPositions positions) {
  return TrimImpl(input, StringPiece(kWhitespaceASCII), positions, nullptr);
}

std::u16string CollapseWhitespace(StringPiece16 text, bool trim_sequences_with_line_breaks) {
  return CollapseWhitespaceImpl(text, trim_sequences_with_line_breaks, &IsUnicodeSpace16);
}
std::string CollapseWhitespaceASCII(StringPiece text, bool trim_sequences_with_line_breaks) {
  return CollapseWhitespaceImpl(text, trim_sequences_with_line_breaks, &IsAsciiSpace8);
}

bool ContainsOnlyChars(StringPiece input, StringPiece characters) {
  return ContainsOnlyCharsImpl(input, characters);
}
bool ContainsOnlyChars(StringPiece16 input, StringPiece16 characters) {
  return ContainsOnlyCharsImpl(input, characters);
}

bool IsStringUTF8(StringPiece str) {
  return IsStringUTF8Impl(str, false);
}
bool IsStringUTF8AllowingNoncharacters(StringPiece str) {
  return IsStringUTF8Impl(str, true);
}
bool IsStringASCII(StringPiece str) {
  return IsStringASCIIImpl(str);
}
bool IsStringASCII(StringPiece16 str) {
  return IsStringASCIIImpl(str);
}
bool IsStringASCII(WStringPiece str) {
  for (wchar_t c : str) {
    if (static_cast<uint32_t>(c) >= 0x80)
      return false;
  }
  return true;
}

bool RemoveChars(StringPiece input, StringPiece remove_chars, std::string* output) {
  return RemoveCharsImpl(input, remove_chars, output);
}
bool RemoveChars(StringPiece16 input, StringPiece16 remove_chars, std::u16string* output) {
  return RemoveCharsImpl(input, remove_chars, output);
}

bool ReplaceChars(StringPiece input,
                  StringPiece replace_chars,
                  StringPiece replace_with,
                  std::string* output) {
  return ReplaceCharsImpl(input, replace_chars, replace_with, output);
}
bool ReplaceChars(StringPiece16 input,
                  StringPiece16 replace_chars,
                  StringPiece16 replace_with,
                  std::u16string* output) {
  return ReplaceCharsImpl(input, replace_chars, replace_with, output);
}

void ReplaceFirstSubstringAfterOffset(std::string* str,
                                      size_t start_offset,
                                      StringPiece find_this,
                                      StringPiece replace_with) {
  ReplaceSubstringsImpl(str, start_offset, find_this, replace_with, true);
}
void ReplaceFirstSubstringAfterOffset(std::u16string* str,
                                      size_t start_offset,
                                      StringPiece16 find_this,
                                      StringPiece16 replace_with) {
  ReplaceSubstringsImpl(str, start_offset, find_this, replace_with, true);
}
void ReplaceSubstringsAfterOffset(std::string* str,
                                  size_t start_offset,
                                  StringPiece find_this,
                                  StringPiece replace_with) {
  ReplaceSubstringsImpl(str, start_offset, find_this, replace_with, false);
}
void ReplaceSubstringsAfterOffset(std::u16string* str,
                                  size_t start_offset,
                                  StringPiece16 find_this,
                                  StringPiece16 replace_with) {
  ReplaceSubstringsImpl(str, start_offset, find_this, replace_with, false);
}

std::string JoinString(const std::vector<std::string>& parts, StringPiece separator) {
  return JoinImpl<char>(parts.data(), parts.data() + parts.size(), separator);
}
std::u16string JoinString(const std::vector<std::u16string>& parts, StringPiece16 separator) {
  return JoinImpl<char16_t>(parts.data(), parts.data() + parts.size(), separator);
}
std::string JoinString(const std::vector<StringPiece>& parts, StringPiece separator) {
  return JoinImpl<char>(parts.data(), parts.data() + parts.size(), separator);
}
std::u16string JoinString(const std::vector<StringPiece16>& parts, StringPiece16 separator) {
  return JoinImpl<char16_t>(parts.data(), parts.data() + parts.size(), separator);
}
std::string JoinString(std::initializer_list<StringPiece> parts, StringPiece separator) {
  return JoinImpl<char>(parts.begin(), parts.end(), separator);
}
std::u16string JoinString(std::initializer_list<StringPiece16> parts, StringPiece16 separator) {
  return JoinImpl<char16_t>(parts.begin(), parts.end(), separator);
}

}  // namespace base
