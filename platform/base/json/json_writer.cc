#include "base/json/json_writer.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string_view>
#include <utility>

#include "base/json/json_common.h"
#include "base/json/string_escape.h"
#include "base/strings/string_number_conversions.h"

namespace base {

namespace {

constexpr size_t kIndent = 3;
// How many values ahead of the one being written to start loading storage.
constexpr size_t kLoadAhead = 8;
// Room for any number or literal.
constexpr size_t kMaxScalarBytes = 32;

// Memory for output text, left uninitialized.
struct Buffer {
  std::unique_ptr<char[]> data;
  size_t size = 0;
};

// The output buffer of the last writer on this thread, kept so that the next
// write neither grows one again nor touches fresh memory.
Buffer& SpareBuffer() {
  thread_local Buffer spare;
  return spare;
}

// Buffers larger than this are freed rather than kept.
constexpr size_t kMaxSpareBufferBytes = 4 << 20;

// The text is written into a buffer that grows ahead in large steps, through
// a cursor: each piece asks for room for the most it can write, writes
// through a local pointer and moves the cursor once. The text is copied to
// the output string at its exact length when the sink dies.
class Sink {
 public:
  // A second writer alive on this thread starts with an empty buffer.
  explicit Sink(std::string* out)
      : out_(out),
        buffer_(std::exchange(SpareBuffer(), Buffer())),
        cur_(buffer_.data.get()),
        end_(cur_ + buffer_.size) {}
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  ~Sink() {
    out_->append(buffer_.data.get(), static_cast<size_t>(cur_ - buffer_.data.get()));
    Buffer& spare = SpareBuffer();
    if (buffer_.size > spare.size && buffer_.size <= kMaxSpareBufferBytes)
      spare = std::move(buffer_);
  }

  // Room for `count` bytes at the cursor.
  ALWAYS_INLINE char* Room(size_t count) {
    if (static_cast<size_t>(end_ - cur_) < count) [[unlikely]]
      Grow(count);
    return cur_;
  }
  // Moves the cursor to `end`, the end of what was written at Room().
  ALWAYS_INLINE void Commit(char* end) { cur_ = end; }

  ALWAYS_INLINE void push_back(char c) {
    char* at = Room(1);
    *at = c;
    Commit(at + 1);
  }
  ALWAYS_INLINE void append(std::string_view text) {
    char* at = Room(text.size());
    memcpy(at, text.data(), text.size());
    Commit(at + text.size());
  }
  void append(size_t count, char c) {
    char* at = Room(count);
    memset(at, c, count);
    Commit(at + count);
  }

  // `before` (unless 0), `text` quoted and escaped as EscapeJSONString()
  // does, and `after` (unless 0).
  ALWAYS_INLINE void AppendQuoted(char before, std::string_view text, char after) {
    if (text.size() > internal::kEscapePieceBytes) [[unlikely]]
      return AppendLongQuoted(before, text, after);
    char* at = Room(internal::kMaxEscapedBytesPerByte * text.size() + 4);
    *at = before;
    at += before != 0;
    *at++ = '"';
    const size_t plain = internal::CopyPlainOutputBytes(text.data(), text.size(), at);
    at += plain;
    if (plain != text.size()) {
      size_t pos = plain;
      bool valid = true;
      at = internal::EscapeJSONStringTo(text, &pos, text.size(), at, &valid);
    }
    *at++ = '"';
    *at = after;
    Commit(at + (after != 0));
  }

 private:
  NOINLINE void AppendLongQuoted(char before, std::string_view text, char after) {
    if (before)
      push_back(before);
    push_back('"');
    size_t pos = 0;
    bool valid = true;
    while (pos < text.size()) {
      const size_t stop = pos + std::min(text.size() - pos, internal::kEscapePieceBytes);
      char* at = Room(internal::kMaxEscapedBytesPerByte * (stop - pos));
      Commit(internal::EscapeJSONStringTo(text, &pos, stop, at, &valid));
    }
    push_back('"');
    if (after)
      push_back(after);
  }

  NOINLINE void Grow(size_t count) {
    const size_t used = static_cast<size_t>(cur_ - buffer_.data.get());
    const size_t size = std::max(used + count, 2 * buffer_.size + 4096);
    std::unique_ptr<char[]> data(new char[size]);
    if (used)
      memcpy(data.get(), buffer_.data.get(), used);
    buffer_.data = std::move(data);
    buffer_.size = size;
    cur_ = buffer_.data.get() + used;
    end_ = buffer_.data.get() + size;
  }

  std::string* const out_;
  Buffer buffer_;
  char* cur_;  // The end of what is written.
  char* end_;  // The end of the buffer.
};

// Writes the decimal digits of `value` at `out`; returns their end.
template <typename Int>
ALWAYS_INLINE char* PutInteger(char* out, Int value) {
  return std::to_chars(out, out + kMaxScalarBytes, value).ptr;
}

// Writes a non-integral `d` with 1e-5 <= |d| < 1e11 in fixed notation with
// the fewest fraction digits that read back as `d`, which is the text that
// to_chars() gives it, when a cheap search finds them; returns null (having
// written nothing that counts) otherwise.
char* PutShortFixed(char* out, double d) {
  const double magnitude = std::fabs(d);
  int exponent;
  // The doubles next to `magnitude` are `ulp` away, except below a power of
  // two, which the search below does not allow for.
  if (std::frexp(magnitude, &exponent) == 0.5)
    return nullptr;
  const double ulp = std::ldexp(1.0, exponent - 53);
  double scale = 1;  // 10^digits, exact.
  for (int digits = 1; digits <= 17; ++digits) {
    scale *= 10;
    // The decimals with `digits` fraction digits are more than four ulps
    // apart, so at most one of them reads back as `magnitude`, and it is the
    // one nearest to it: `scaled` is within 1/16 of its digits (below 2^50
    // a product rounds by at most that), which are within 1/8 of the exact
    // product, so adding one half and truncating finds them. The division
    // of two exact values rounds as reading the decimal would.
    if (scale * ulp >= 0.25)
      return nullptr;
    const double scaled = magnitude * scale;
    if (scaled >= 0x1p50)
      return nullptr;
    const uint64_t mantissa = static_cast<uint64_t>(scaled + 0.5);
    if (static_cast<double>(mantissa) / scale != magnitude)
      continue;
    char buffer[24];
    const char* const end = std::to_chars(buffer, buffer + sizeof(buffer), mantissa).ptr;
    const size_t length = static_cast<size_t>(end - buffer);
    const size_t fraction = static_cast<size_t>(digits);
    if (d < 0)
      *out++ = '-';
    if (length > fraction) {
      memcpy(out, buffer, length - fraction);
      out += length - fraction;
      *out++ = '.';
      memcpy(out, end - fraction, fraction);
      return out + fraction;
    }
    *out++ = '0';
    *out++ = '.';
    memset(out, '0', fraction - length);
    out += fraction - length;
    memcpy(out, buffer, length);
    return out + length;
  }
  return nullptr;
}

class Writer {
 public:
  Writer(int options, bool debug, std::string* out)
      : omit_binary_((options & JSONWriter::OPTIONS_OMIT_BINARY_VALUES) != 0),
        omit_double_type_((options & JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION) != 0),
        pretty_((options & JSONWriter::OPTIONS_PRETTY_PRINT) != 0),
        debug_(debug),
        sink_(out) {}

  bool WriteRoot(const Value& value) {
    if (value.is_blob() && !debug_)
      return false;  // Even when omitted, nothing would be left to write.
    return WriteValue(value, 0) && Finish();
  }
  bool WriteRoot(const Value::Dict& dict) { return WriteDict(dict, 0) && Finish(); }
  bool WriteRoot(const Value::List& list) { return WriteList(list, 0) && Finish(); }

 private:
  bool Finish() {
    if (pretty_)
      sink_.push_back('\n');
    return true;
  }

  void Indent(size_t depth) { sink_.append(depth * kIndent, ' '); }

  bool WriteValue(const Value& value, size_t depth) {
    switch (value.type()) {
      case Value::Type::NONE:
        sink_.append("null");
        return true;
      case Value::Type::BOOLEAN:
        sink_.append(*value.GetIfBool() ? "true" : "false");
        return true;
      case Value::Type::INTEGER: {
        char* at = sink_.Room(kMaxScalarBytes);
        sink_.Commit(PutInteger(at, *value.GetIfInt()));
        return true;
      }
      case Value::Type::DOUBLE:
        return WriteDouble(*value.GetIfDouble());
      case Value::Type::STRING:
        sink_.AppendQuoted(0, *value.GetIfString(), 0);
        return true;
      case Value::Type::BINARY:
        if (!debug_)
          return false;
        sink_.append("\"<binary: " + NumberToString(value.GetBlob().size()) + " bytes>\"");
        return true;
      case Value::Type::DICT:
        return WriteDict(*value.GetIfDict(), depth);
      case Value::Type::LIST:
        return WriteList(*value.GetIfList(), depth);
    }
    return false;
  }

  bool WriteDouble(double d) {
    if (!std::isfinite(d)) {
      if (!debug_)
        return false;
      sink_.append(std::isnan(d) ? "\"NaN\"" : (d > 0 ? "\"Infinity\"" : "\"-Infinity\""));
      return true;
    }
    // The int64 range is [-2^63, 2^63); both bounds are exact doubles.
    // Within it a double is integral when it survives the trip through
    // int64.
    const bool in_int64_range = d >= -9223372036854775808.0 && d < 9223372036854775808.0;
    const bool integral =
        in_int64_range && static_cast<double>(static_cast<int64_t>(d)) == d;
    if (omit_double_type_ && integral) {
      char* at = sink_.Room(kMaxScalarBytes);
      sink_.Commit(PutInteger(at, static_cast<int64_t>(d)));
      return true;
    }
    const double magnitude = std::fabs(d);
    char* at = sink_.Room(kMaxScalarBytes);
    char* end;
    if (magnitude >= 1e-5 && magnitude < 1e11) {
      if (integral) {
        // Below 2^53 an integral double's shortest fixed text is its integer
        // digits: any other digits would read back as another integer.
        end = PutInteger(at, static_cast<int64_t>(d));
      } else {
        // Within this range NumberToString() gives the shortest round-trip
        // digits in fixed notation, which is what to_chars() writes.
        end = PutShortFixed(at, d);
        if (!end)
          end = std::to_chars(at, at + kMaxScalarBytes, d, std::chars_format::fixed).ptr;
      }
    } else {
      const std::string formatted = NumberToString(d);
      memcpy(at, formatted.data(), formatted.size());
      end = at + formatted.size();
    }
    // Without a fraction or an exponent the number would read back as an
    // integer.
    if (std::none_of(at, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
      end[0] = '.';
      end[1] = '0';
      end += 2;
    }
    sink_.Commit(end);
    return true;
  }

  // Left out of containers when binary values are omitted.
  bool Skipped(const Value& value) const { return value.is_blob() && omit_binary_ && !debug_; }

  // A container nested too deeply: a failure, or an ellipsis when debugging.
  bool TooDeep() {
    if (debug_)
      sink_.append("\"...\"");
    return debug_;
  }

  // What goes before the next entry or element: a comma after the first,
  // and in pretty text a line break and the indent.
  void Separate(bool first, size_t depth) {
    if (!first)
      sink_.push_back(',');
    if (pretty_) {
      sink_.push_back('\n');
      Indent(depth + 1);
    }
  }

  bool WriteDict(const Value::Dict& dict, size_t depth) {
    if (depth >= internal::kAbsoluteMaxJSONDepth)
      return TooDeep();
    sink_.push_back('{');
    // Each value's storage is a separate block of memory: start loading a
    // few ahead of their use, which would otherwise wait on memory for each.
    auto ahead = dict.begin();
    const auto end = dict.end();
    for (size_t i = 0; i < kLoadAhead && ahead != end; ++i, ++ahead)
      internal::PrefetchValueStorage((*ahead).second);
    bool first = true;
    for (const auto [key, value] : dict) {
      if (ahead != end) {
        internal::PrefetchValueStorage((*ahead).second);
        ++ahead;
      }
      if (Skipped(value))
        continue;
      if (pretty_) {
        Separate(first, depth);
        sink_.AppendQuoted(0, key, ':');
        sink_.push_back(' ');
      } else {
        sink_.AppendQuoted(first ? 0 : ',', key, ':');
      }
      first = false;
      if (!WriteValue(value, depth + 1))
        return false;
    }
    if (pretty_ && !first) {
      sink_.push_back('\n');
      Indent(depth);
    }
    sink_.push_back('}');
    return true;
  }

  bool WriteList(const Value::List& list, size_t depth) {
    if (depth >= internal::kAbsoluteMaxJSONDepth)
      return TooDeep();
    sink_.push_back('[');
    auto ahead = list.begin();
    const auto end = list.end();
    for (size_t i = 0; i < kLoadAhead && ahead != end; ++i, ++ahead)
      internal::PrefetchValueStorage(*ahead);
    bool first = true;
    for (const Value& value : list) {
      if (ahead != end) {
        internal::PrefetchValueStorage(*ahead);
        ++ahead;
      }
      if (Skipped(value))
        continue;
      Separate(first, depth);
      first = false;
      if (!WriteValue(value, depth + 1))
        return false;
    }
    if (pretty_ && !first) {
      sink_.push_back('\n');
      Indent(depth);
    }
    sink_.push_back(']');
    return true;
  }

  const bool omit_binary_;
  const bool omit_double_type_;
  const bool pretty_;
  const bool debug_;
  Sink sink_;
};

template <typename Node>
std::optional<std::string> WriteNode(const Node& node, int options) {
  std::string out;
  if (!Writer(options, /*debug=*/false, &out).WriteRoot(node))
    return std::nullopt;
  return out;
}

template <typename Node>
std::string DebugString(const Node& node) {
  std::string out;
  Writer(JSONWriter::OPTIONS_PRETTY_PRINT, /*debug=*/true, &out).WriteRoot(node);
  return out;
}

}  // namespace

// static
bool JSONWriter::Write(const Value& node, std::string* json) {
  return WriteWithOptions(node, 0, json);
}

// static
bool JSONWriter::WriteWithOptions(const Value& node, int options, std::string* json) {
  std::optional<std::string> text = WriteNode(node, options);
  json->clear();
  if (!text)
    return false;
  json->swap(*text);
  return true;
}

std::optional<std::string> WriteJson(const Value& node) {
  return WriteNode(node, 0);
}
std::optional<std::string> WriteJson(const Value::Dict& node) {
  return WriteNode(node, 0);
}
std::optional<std::string> WriteJson(const Value::List& node) {
  return WriteNode(node, 0);
}
std::optional<std::string> WriteJsonWithOptions(const Value& node, int options) {
  return WriteNode(node, options);
}
std::optional<std::string> WriteJsonWithOptions(const Value::Dict& node, int options) {
  return WriteNode(node, options);
}
std::optional<std::string> WriteJsonWithOptions(const Value::List& node, int options) {
  return WriteNode(node, options);
}

namespace internal {

std::string DebugStringForValue(const Value& value) {
  return DebugString(value);
}
std::string DebugStringForDict(const Value::Dict& dict) {
  return DebugString(dict);
}
std::string DebugStringForList(const Value::List& list) {
  return DebugString(list);
}

}  // namespace internal

}  // namespace base
