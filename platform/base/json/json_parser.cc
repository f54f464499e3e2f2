#include "base/json/json_parser.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <iterator>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

#include "base/json/json_common.h"
#include "base/json/json_reader.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversion_utils.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace base {
namespace internal {

namespace {

// Bytes that end the fast scan of a string body: the quote, the backslash,
// control characters and every non-ASCII byte.
constexpr bool IsPlainStringByte(uint8_t c) {
  return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

constexpr PlainByteTable<IsPlainStringByte> kPlainStringBytes;

// Marks the bytes of `word` that are not plain string bytes.
constexpr uint64_t NonPlainStringBytes(uint64_t word) {
  return BytesBelow(word, 0x20) | BytesEqualTo(word, '"') | BytesEqualTo(word, '\\') |
         BytesFrom0x80(word);
}

#if defined(__SSE2__)
// One bit for each of the sixteen `bytes` that is not a plain string byte.
// As signed bytes, the control characters and every byte from 0x80 up are
// below 0x20.
ALWAYS_INLINE unsigned NonPlainStringByteBits(__m128i bytes) {
  const __m128i marks = _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)),
                                     _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                                  _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
  return static_cast<unsigned>(_mm_movemask_epi8(marks));
}
#endif

// The position of the first byte at or after `pos` that is not a plain
// string byte, or `size`.
ALWAYS_INLINE size_t SkipPlainStringBytes(const char* data, size_t pos, size_t size) {
#if defined(__SSE2__)
  for (; pos + 16 <= size; pos += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
    if (const unsigned mask = NonPlainStringByteBits(bytes))
      return pos + static_cast<size_t>(std::countr_zero(mask));
  }
#endif
  return SkipPlainBytes(data, pos, size, NonPlainStringBytes,
                        [](uint8_t c) { return kPlainStringBytes.plain[c]; });
}

int SaturatedInt(size_t n) {
  return n > static_cast<size_t>(std::numeric_limits<int>::max())
             ? std::numeric_limits<int>::max()
             : static_cast<int>(n);
}

}  // namespace

// An open dictionary or list. Its members so far sit at the end of the
// parser's shared `entries_` or `items_`, from `start` on. A dictionary's
// last entry, once its key is read, waits there for its value.
struct JSONParser::Frame {
  Frame(bool dict, size_t first) : is_dict(dict), start(first) {}
  bool is_dict;
  size_t start;
};

// static
const char* JSONParser::ErrorToString(Error error) {
  switch (error) {
    case Error::kNone:
      return "";
    case Error::kUnexpectedEnd:
      return "Unexpected end of input.";
    case Error::kUnexpectedToken:
      return "Unexpected token.";
    case Error::kTrailingComma:
      return "Trailing comma not allowed.";
    case Error::kTooMuchNesting:
      return "Too much nesting.";
    case Error::kUnexpectedDataAfterRoot:
      return "Unexpected data after root element.";
    case Error::kUnquotedDictionaryKey:
      return "Dictionary keys must be quoted.";
    case Error::kExpectedColon:
      return "Expected ':' after dictionary key.";
    case Error::kInvalidEscape:
      return "Invalid escape sequence.";
    case Error::kInvalidSurrogate:
      return "Unpaired surrogate in Unicode escape.";
    case Error::kInvalidUTF8:
      return "Invalid UTF-8 sequence.";
    case Error::kControlCharacter:
      return "Control character in string.";
    case Error::kInvalidNumber:
      return "Invalid number.";
    case Error::kUnrepresentableNumber:
      return "Number out of range.";
    case Error::kUnterminatedComment:
      return "Unterminated comment.";
  }
  return "Unknown error.";
}

// The scratch stacks of the last parser on this thread, kept empty with
// their capacity so that the next parse does not grow them again.
struct JSONParser::SpareStacks {
  std::vector<Frame> stack;
  std::vector<Value::Dict::PendingEntry> entries;
  std::vector<Value> items;
};

namespace {

// Stacks larger than this are freed rather than kept.
constexpr size_t kMaxSpareStackBytes = 1 << 20;

template <typename T>
void KeepSpare(std::vector<T>& mine, std::vector<T>& spare) {
  mine.clear();
  if (mine.capacity() > spare.capacity() && mine.capacity() <= kMaxSpareStackBytes / sizeof(T))
    mine.swap(spare);
}

}  // namespace

// static
JSONParser::SpareStacks& JSONParser::Spare() {
  thread_local SpareStacks spare;
  return spare;
}

JSONParser::JSONParser(int options, size_t max_depth)
    : options_(options), max_depth_(std::min(max_depth, kAbsoluteMaxJSONDepth)) {
  // A second parser alive on this thread starts with empty stacks.
  SpareStacks& spare = Spare();
  stack_.swap(spare.stack);
  entries_.swap(spare.entries);
  items_.swap(spare.items);
}

JSONParser::~JSONParser() {
  SpareStacks& spare = Spare();
  KeepSpare(stack_, spare.stack);
  KeepSpare(entries_, spare.entries);
  KeepSpare(items_, spare.items);
}

std::optional<Value> JSONParser::Parse(std::string_view input) {
  input_ = input;
  pos_ = 0;
  stack_.clear();
  entries_.clear();
  items_.clear();
  key_text_.clear();
  decoded_keys_.clear();
  error_ = Error::kNone;
  error_line_ = 0;
  error_column_ = 0;
  Value result;
  const bool ok = ParseDocument(&result);
  stack_.clear();
  entries_.clear();
  items_.clear();
  key_text_.clear();
  decoded_keys_.clear();
  if (!ok)
    return std::nullopt;
  return result;
}

bool JSONParser::Fail(Error error, size_t pos) {
  error_ = error;
  pos = std::min(pos, input_.size());
  size_t line = 1;
  size_t line_start = 0;
  for (size_t i = 0; i < pos; ++i) {
    if (input_[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  error_line_ = SaturatedInt(line);
  error_column_ = SaturatedInt(pos - line_start + 1);
  return false;
}

bool JSONParser::SkipWhitespaceAndComments() {
  const size_t size = input_.size();
  while (pos_ < size) {
    const char c = input_[pos_];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++pos_;
      continue;
    }
    if (c != '/' || !(options_ & JSON_ALLOW_COMMENTS) || pos_ + 1 >= size)
      return true;
    const char next = input_[pos_ + 1];
    if (next == '/') {
      const size_t eol = input_.find('\n', pos_ + 2);
      pos_ = eol == std::string_view::npos ? size : eol + 1;
    } else if (next == '*') {
      const size_t close = input_.find("*/", pos_ + 2);
      if (close == std::string_view::npos)
        return Fail(Error::kUnterminatedComment, pos_);
      pos_ = close + 2;
    } else {
      return true;
    }
  }
  return true;
}

bool JSONParser::ParseDocument(Value* out) {
  const size_t size = input_.size();
  while (true) {
    // Parse a value, or open a container and go round for its first member.
    if (!SkipWhitespace())
      return false;
    if (pos_ >= size)
      return Fail(Error::kUnexpectedEnd, pos_);
    const char c = input_[pos_];
    switch (c) {
      case '{':
      case '[': {
        if (stack_.size() >= max_depth_)
          return Fail(Error::kTooMuchNesting, pos_);
        ++pos_;
        stack_.emplace_back(c == '{', c == '{' ? entries_.size() : items_.size());
        if (!SkipWhitespace())
          return false;
        if (pos_ < size && input_[pos_] == (c == '{' ? '}' : ']')) {
          ++pos_;
          CloseTop(out);
          break;
        }
        if (c == '{' && !ParseKeyAndColon())
          return false;
        continue;
      }
      case '"':
        if (!ParseString(AddString(out)))
          return false;
        break;
      case 't':
        if (!ParseLiteral("true"))
          return false;
        Add(Value(true), out);
        break;
      case 'f':
        if (!ParseLiteral("false"))
          return false;
        Add(Value(false), out);
        break;
      case 'n':
        if (!ParseLiteral("null"))
          return false;
        Add(Value(), out);
        break;
      default:
        if (c == '-' || IsAsciiDigit(c)) {
          if (!ParseNumber(out))
            return false;
          break;
        }
        return Fail(Error::kUnexpectedToken, pos_);
    }

    // A value is complete and stored: close containers for as long as
    // closers follow.
    while (true) {
      if (stack_.empty()) {
        if (!SkipWhitespace())
          return false;
        if (pos_ != size)
          return Fail(Error::kUnexpectedDataAfterRoot, pos_);
        return true;
      }
      Frame& top = stack_.back();
      if (!SkipWhitespace())
        return false;
      if (pos_ >= size)
        return Fail(Error::kUnexpectedEnd, pos_);
      const char closer = top.is_dict ? '}' : ']';
      const char next = input_[pos_];
      if (next == closer) {
        ++pos_;
        CloseTop(out);
        continue;
      }
      if (next != ',')
        return Fail(Error::kUnexpectedToken, pos_);
      const size_t comma = pos_++;
      if (!SkipWhitespace())
        return false;
      if (pos_ < size && input_[pos_] == closer) {
        if (!(options_ & JSON_ALLOW_TRAILING_COMMAS))
          return Fail(Error::kTrailingComma, comma);
        ++pos_;
        CloseTop(out);
        continue;
      }
      if (top.is_dict && !ParseKeyAndColon())
        return false;
      break;  // Parse the next member.
    }
  }
}

void JSONParser::Add(Value&& value, Value* root) {
  if (stack_.empty()) {
    *root = std::move(value);
    return;
  }
  if (stack_.back().is_dict) {
    // The waiting entry holds none, which needs no destruction: construct
    // in its place.
    std::construct_at(&entries_.back().value, std::move(value));
  } else {
    items_.push_back(std::move(value));
  }
}

std::string* JSONParser::AddString(Value* root) {
  Value* slot = root;
  if (!stack_.empty())
    slot = stack_.back().is_dict ? &entries_.back().value : &items_.emplace_back();
  // The slot holds none, which needs no destruction; the string is read
  // straight into it.
  std::construct_at(&slot->data_, std::in_place_type<std::string>);
  return std::get_if<std::string>(&slot->data_);
}

void JSONParser::CloseTop(Value* root) {
  const Frame& top = stack_.back();
  const size_t start = top.start;
  const bool is_dict = top.is_dict;
  stack_.pop_back();
  if (is_dict) {
    // The keys of this dictionary that were decoded are the last ones in
    // `key_text_`: those of dictionaries inside it went when they closed.
    // Nothing more is added to it before this dictionary is built.
    size_t decoded = decoded_keys_.size();
    while (decoded > 0 && decoded_keys_[decoded - 1].entry >= start)
      --decoded;
    for (size_t i = decoded; i < decoded_keys_.size(); ++i) {
      Value::Dict::PendingEntry& entry = entries_[decoded_keys_[i].entry];
      entry.key = std::string_view(key_text_.data() + decoded_keys_[i].offset, entry.key.size());
    }
    Value result(Value::Dict(entries_.data() + start, entries_.data() + entries_.size()));
    entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(start), entries_.end());
    if (decoded < decoded_keys_.size()) {
      key_text_.resize(decoded_keys_[decoded].offset);
      decoded_keys_.resize(decoded);
    }
    Add(std::move(result), root);
    return;
  }
  const auto first = items_.begin() + static_cast<ptrdiff_t>(start);
  Value result(Value::List(
      std::vector<Value>(std::make_move_iterator(first), std::make_move_iterator(items_.end()))));
  items_.erase(first, items_.end());
  Add(std::move(result), root);
}

bool JSONParser::ParseKeyAndColon() {
  if (pos_ >= input_.size())
    return Fail(Error::kUnexpectedEnd, pos_);
  if (input_[pos_] != '"')
    return Fail(Error::kUnquotedDictionaryKey, pos_);
  // Most keys are plain text: the entry points at the input.
  const char* data = input_.data();
  const size_t start = pos_ + 1;
  const size_t end = SkipPlainStringBytes(data, start, input_.size());
  if (end < input_.size() && data[end] == '"') {
    entries_.emplace_back().key = std::string_view(data + start, end - start);
    pos_ = end + 1;
  } else {
    // The others are decoded to the end of `key_text_`. The entry's key
    // gets its text when the dictionary closes: until then the buffer may
    // move.
    const size_t offset = key_text_.size();
    if (!ParseString(&key_text_))
      return false;
    entries_.emplace_back().key =
        std::string_view(key_text_.data() + offset, key_text_.size() - offset);
    decoded_keys_.push_back({entries_.size() - 1, offset});
  }
  if (!SkipWhitespace())
    return false;
  if (pos_ >= input_.size())
    return Fail(Error::kUnexpectedEnd, pos_);
  if (input_[pos_] != ':')
    return Fail(Error::kExpectedColon, pos_);
  ++pos_;
  return true;
}

bool JSONParser::ParseString(std::string* out) {
  const char* data = input_.data();
  const size_t size = input_.size();
  const size_t run = pos_ + 1;  // After the opening quote.
  pos_ = SkipPlainStringBytes(data, run, size);
  if (pos_ < size && data[pos_] == '"') {
    out->append(data + run, pos_ - run);
    ++pos_;
    return true;
  }
  // Escapes, control characters or non-ASCII text. The text is put
  // together in a buffer, which goes to `out` whenever it fills up. Each
  // round of the loop writes at most sixteen plain bytes and then at most
  // four for the byte that ended them.
  char buffer[512];
  constexpr size_t kMaxRound = 20;
  char* const full = buffer + sizeof(buffer) - kMaxRound;
  char* dst = buffer;
  if (pos_ - run <= sizeof(buffer) - kMaxRound) {
    memcpy(buffer, data + run, pos_ - run);
    dst += pos_ - run;
  } else {
    out->append(data + run, pos_ - run);
  }
  while (true) {
    if (dst > full) {
      out->append(buffer, static_cast<size_t>(dst - buffer));
      dst = buffer;
    }
#if defined(__SSE2__)
    if (pos_ + 16 <= size) {
      // Sixteen bytes are copied whatever they are; only the plain ones
      // before the first other byte count.
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos_));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), bytes);
      const unsigned mask = NonPlainStringByteBits(bytes);
      const size_t plain = mask ? static_cast<size_t>(std::countr_zero(mask)) : 16;
      dst += plain;
      pos_ += plain;
      if (plain == 16)
        continue;
    } else
#endif
    {
      for (const size_t end = std::min(size, pos_ + 16);
           pos_ < end && kPlainStringBytes.plain[static_cast<uint8_t>(data[pos_])]; ++pos_) {
        *dst++ = data[pos_];
      }
    }
    if (pos_ >= size)
      return Fail(Error::kUnexpectedEnd, pos_);
    const uint8_t c = static_cast<uint8_t>(data[pos_]);
    if (kPlainStringBytes.plain[c])
      continue;  // Sixteen plain bytes without SSE2.
    if (c == '"') {
      out->append(buffer, static_cast<size_t>(dst - buffer));
      ++pos_;
      return true;
    }
    if (c == '\\') {
      size_t length;
      if (!ParseEscape(dst, &length))
        return false;
      dst += length;
      continue;
    }
    if (c < 0x20) {
      const bool allowed = (options_ & JSON_ALLOW_CONTROL_CHARS_IN_STRINGS) ||
                           ((c == '\n' || c == '\r') && (options_ & JSON_ALLOW_NEWLINES_IN_STRINGS));
      if (!allowed)
        return Fail(Error::kControlCharacter, pos_);
      *dst++ = static_cast<char>(c);
      ++pos_;
      continue;
    }
    // A multi-byte sequence.
    size_t last = pos_;
    base_icu::UChar32 code_point;
    if (ReadUnicodeCharacter(data, size, &last, &code_point)) {
      for (; pos_ <= last; ++pos_)
        *dst++ = data[pos_];
      continue;
    }
    if (!(options_ & JSON_REPLACE_INVALID_CHARACTERS))
      return Fail(Error::kInvalidUTF8, pos_);
    dst += WriteUnicodeCharacter(kUnicodeReplacementCharacter, dst);
    pos_ = last + 1;
  }
}

bool JSONParser::ParseHex(size_t pos, size_t digits, unsigned* out) const {
  if (pos + digits > input_.size())
    return false;
  unsigned value = 0;
  for (size_t i = 0; i < digits; ++i) {
    const char c = input_[pos + i];
    if (!IsHexDigit(c))
      return false;
    value = value * 16 + static_cast<unsigned>(HexDigitToInt(c));
  }
  *out = value;
  return true;
}

bool JSONParser::ParseEscape(char* out, size_t* length) {
  *length = 1;
  const size_t backslash = pos_;
  if (pos_ + 1 >= input_.size())
    return Fail(Error::kUnexpectedEnd, input_.size());
  const char c = input_[pos_ + 1];
  pos_ += 2;
  switch (c) {
    case '"':
    case '\\':
    case '/':
      *out = c;
      return true;
    case 'b':
      *out = '\b';
      return true;
    case 'f':
      *out = '\f';
      return true;
    case 'n':
      *out = '\n';
      return true;
    case 'r':
      *out = '\r';
      return true;
    case 't':
      *out = '\t';
      return true;
    case 'v':
      if (!(options_ & JSON_ALLOW_VERT_TAB))
        return Fail(Error::kInvalidEscape, backslash);
      *out = '\v';
      return true;
    case 'x': {
      unsigned byte;
      if (!(options_ & JSON_ALLOW_X_ESCAPES) || !ParseHex(pos_, 2, &byte))
        return Fail(Error::kInvalidEscape, backslash);
      pos_ += 2;
      *length = WriteUnicodeCharacter(static_cast<base_icu::UChar32>(byte), out);
      return true;
    }
    case 'u': {
      unsigned unit;
      if (!ParseHex(pos_, 4, &unit))
        return Fail(Error::kInvalidEscape, backslash);
      pos_ += 4;
      if (unit < 0xD800 || unit > 0xDFFF) {
        *length = WriteUnicodeCharacter(static_cast<base_icu::UChar32>(unit), out);
        return true;
      }
      unsigned low;
      if (unit <= 0xDBFF && pos_ + 1 < input_.size() && input_[pos_] == '\\' &&
          input_[pos_ + 1] == 'u' && ParseHex(pos_ + 2, 4, &low) && low >= 0xDC00 &&
          low <= 0xDFFF) {
        pos_ += 6;
        *length = WriteUnicodeCharacter(
            static_cast<base_icu::UChar32>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)),
            out);
        return true;
      }
      // An unpaired surrogate; whatever follows is parsed on its own.
      if (!(options_ & JSON_REPLACE_INVALID_CHARACTERS))
        return Fail(Error::kInvalidSurrogate, backslash);
      *length = WriteUnicodeCharacter(kUnicodeReplacementCharacter, out);
      return true;
    }
    default:
      return Fail(Error::kInvalidEscape, backslash);
  }
}

bool JSONParser::ParseLiteral(std::string_view literal) {
  for (size_t i = 0; i < literal.size(); ++i) {
    if (pos_ + i >= input_.size())
      return Fail(Error::kUnexpectedEnd, pos_ + i);
    if (input_[pos_ + i] != literal[i])
      return Fail(Error::kUnexpectedToken, pos_ + i);
  }
  pos_ += literal.size();
  return true;
}

bool JSONParser::ParseNumber(Value* root) {
  const char* const data = input_.data();
  const size_t size = input_.size();
  const size_t start = pos_;
  size_t p = pos_;
  auto digit_at = [&](size_t i) { return i < size && IsAsciiDigit(data[i]); };

  const bool negative = data[p] == '-';
  if (negative)
    ++p;
  // Integer part: 0, or a non-zero digit and more digits. The digits of the
  // integer and fraction parts accumulate into `mantissa` while they fit
  // (19 digits always do).
  if (!digit_at(p))
    return Fail(Error::kInvalidNumber, p);
  const size_t int_start = p;
  uint64_t mantissa = 0;
  if (data[p] == '0') {
    ++p;
    if (digit_at(p))
      return Fail(Error::kInvalidNumber, p);  // Leading zero.
  } else {
    for (; digit_at(p); ++p) {
      if (p - int_start < 19)
        mantissa = mantissa * 10 + static_cast<uint64_t>(data[p] - '0');
    }
  }
  const size_t int_end = p;
  size_t frac_start = p, frac_end = p;
  bool integral = true;
  if (p < size && data[p] == '.') {
    ++p;
    if (!digit_at(p))
      return Fail(Error::kInvalidNumber, p);
    frac_start = p;
    const size_t room = int_end - int_start < 19 ? 19 - (int_end - int_start) : 0;
    for (; digit_at(p); ++p) {
      if (p - frac_start < room)
        mantissa = mantissa * 10 + static_cast<uint64_t>(data[p] - '0');
    }
    frac_end = p;
    integral = false;
  }
  int64_t exponent = 0;
  if (p < size && (data[p] == 'e' || data[p] == 'E')) {
    ++p;
    bool exp_negative = false;
    if (p < size && (data[p] == '+' || data[p] == '-')) {
      exp_negative = data[p] == '-';
      ++p;
    }
    if (!digit_at(p))
      return Fail(Error::kInvalidNumber, p);
    for (; digit_at(p); ++p) {
      // Saturates far beyond any double's range.
      if (exponent < 1000000000)
        exponent = exponent * 10 + (data[p] - '0');
    }
    if (exp_negative)
      exponent = -exponent;
    integral = false;
  }
  pos_ = p;

  const size_t digits = (int_end - int_start) + (frac_end - frac_start);
  // Integers of up to ten digits are exact in int64; keep those in int32.
  if (integral && digits <= 10) {
    const int64_t magnitude = static_cast<int64_t>(mantissa);
    const int64_t v = negative ? -magnitude : magnitude;
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
      Add(Value(static_cast<int>(v)), root);
      return true;
    }
  }

  // When the digits and the power of ten are both exact doubles, one
  // multiplication or division rounds correctly: the same double as the
  // full conversion below.
  static constexpr double kExactPowersOfTen[] = {
      1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr uint64_t kMaxExactMantissa = uint64_t{1} << 53;
  if (digits <= 19 && mantissa <= kMaxExactMantissa) {
    const int64_t power = exponent - static_cast<int64_t>(frac_end - frac_start);
    if (power >= -22 && power <= 22) {
      const double m = static_cast<double>(mantissa);
      double d = power < 0 ? m / kExactPowersOfTen[-power] : m * kExactPowersOfTen[power];
      Add(Value(negative ? -d : d), root);
      return true;
    }
  }

  double d = 0;
  const char* first = input_.data() + start;
  const char* last = input_.data() + pos_;
  const std::from_chars_result r = std::from_chars(first, last, d);
  if (r.ec == std::errc::result_out_of_range) {
    // Either beyond the largest double (refused) or below the smallest
    // subnormal, which rounds to zero. The decimal exponent of the leading
    // significant digit tells the two apart.
    int64_t lead = 0;
    if (input_[int_start] != '0') {
      lead = static_cast<int64_t>(int_end - int_start) - 1;
    } else {
      size_t i = frac_start;
      while (i < frac_end && input_[i] == '0')
        ++i;
      lead = -static_cast<int64_t>(i - frac_start) - 1;
    }
    if (lead + exponent > 0)
      return Fail(Error::kUnrepresentableNumber, start);
    Add(Value(negative ? -0.0 : 0.0), root);
    return true;
  }
  if (r.ec != std::errc() || r.ptr != last)
    return Fail(Error::kInvalidNumber, start);
  Add(Value(d), root);
  return true;
}

}  // namespace internal
}  // namespace base
