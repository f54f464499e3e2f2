#include "base/json/json_writer.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "base/json/json_common.h"
#include "base/json/string_escape.h"
#include "base/strings/string_number_conversions.h"

namespace base {

namespace {

constexpr size_t kIndent = 3;
// How many values ahead of the one being written to start loading storage.
constexpr size_t kLoadAhead = 8;

// Appends to a string through a cursor: the string grows ahead in large
// steps and is cut to the written length when the sink dies.
class Sink {
 public:
  explicit Sink(std::string* out)
      : out_(out), cur_(out->data() + out->size()), end_(cur_) {}
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  ~Sink() { out_->resize(static_cast<size_t>(cur_ - out_->data())); }

  ALWAYS_INLINE void push_back(char c) {
    *Room(1) = c;
    ++cur_;
  }
  ALWAYS_INLINE void append(std::string_view text) {
    memcpy(Room(text.size()), text.data(), text.size());
    cur_ += text.size();
  }
  void append(const char* first, const char* last) {
    append(std::string_view(first, static_cast<size_t>(last - first)));
  }
  void append(size_t count, char c) {
    memset(Room(count), c, count);
    cur_ += count;
  }

  // A string body and its quotes, escaped as EscapeJSONString() does.
  void AppendQuoted(std::string_view text) {
    if (internal::PlainJSONStringPrefix(text) == text.size()) {
      char* at = Room(text.size() + 2);
      at[0] = '"';
      memcpy(at + 1, text.data(), text.size());
      at[text.size() + 1] = '"';
      cur_ += text.size() + 2;
      return;
    }
    scratch_.clear();
    EscapeJSONString(text, /*put_in_quotes=*/true, &scratch_);
    append(scratch_);
  }

 private:
  ALWAYS_INLINE char* Room(size_t count) {
    if (static_cast<size_t>(end_ - cur_) < count) [[unlikely]]
      Grow(count);
    return cur_;
  }
  NOINLINE void Grow(size_t count) {
    const size_t used = static_cast<size_t>(cur_ - out_->data());
    out_->resize(std::max(used + count, 2 * out_->size() + 256));
    cur_ = out_->data() + used;
    end_ = out_->data() + out_->size();
  }

  std::string* const out_;
  char* cur_;  // The end of what is written.
  char* end_;  // The end of the string's current size.
  std::string scratch_;  // Escaped strings, before they are copied in.
};

class Writer {
 public:
  Writer(int options, bool debug, std::string* out)
      : omit_binary_((options & JSONWriter::OPTIONS_OMIT_BINARY_VALUES) != 0),
        omit_double_type_((options & JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION) != 0),
        pretty_((options & JSONWriter::OPTIONS_PRETTY_PRINT) != 0),
        debug_(debug),
        sink_(out),
        out_(&sink_) {}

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
      out_->push_back('\n');
    return true;
  }

  void Indent(size_t depth) { out_->append(depth * kIndent, ' '); }

  bool WriteValue(const Value& value, size_t depth) {
    switch (value.type()) {
      case Value::Type::NONE:
        out_->append("null");
        return true;
      case Value::Type::BOOLEAN:
        out_->append(value.GetBool() ? "true" : "false");
        return true;
      case Value::Type::INTEGER: {
        char buffer[16];
        const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof(buffer), value.GetInt());
        out_->append(buffer, r.ptr);
        return true;
      }
      case Value::Type::DOUBLE:
        return WriteDouble(value.GetDouble());
      case Value::Type::STRING:
        out_->AppendQuoted(value.GetString());
        return true;
      case Value::Type::BINARY:
        if (!debug_)
          return false;
        out_->append("\"<binary: " + NumberToString(value.GetBlob().size()) + " bytes>\"");
        return true;
      case Value::Type::DICT:
        return WriteDict(value.GetDict(), depth);
      case Value::Type::LIST:
        return WriteList(value.GetList(), depth);
    }
    return false;
  }

  bool WriteDouble(double d) {
    if (!std::isfinite(d)) {
      if (!debug_)
        return false;
      out_->append(std::isnan(d) ? "\"NaN\"" : (d > 0 ? "\"Infinity\"" : "\"-Infinity\""));
      return true;
    }
    // The int64 range is [-2^63, 2^63); both bounds are exact doubles.
    if (omit_double_type_ && std::floor(d) == d && d >= -9223372036854775808.0 &&
        d < 9223372036854775808.0) {
      out_->append(NumberToString(static_cast<int64_t>(d)));
      return true;
    }
    // Within this range NumberToString() gives the shortest round-trip
    // digits in fixed notation, which is what to_chars() writes.
    char buffer[32];
    std::string_view text;
    std::string formatted;
    const double magnitude = std::fabs(d);
    if (magnitude >= 1e-5 && magnitude < 1e11) {
      const std::to_chars_result r =
          std::to_chars(buffer, buffer + sizeof(buffer), d, std::chars_format::fixed);
      text = std::string_view(buffer, static_cast<size_t>(r.ptr - buffer));
    } else {
      formatted = NumberToString(d);
      text = formatted;
    }
    out_->append(text);
    // Without a fraction or an exponent the number would read back as an
    // integer.
    if (std::none_of(text.begin(), text.end(),
                     [](char c) { return c == '.' || c == 'e' || c == 'E'; }))
      out_->append(".0");
    return true;
  }

  // Left out of containers when binary values are omitted.
  bool Skipped(const Value& value) const { return value.is_blob() && omit_binary_ && !debug_; }

  // A container nested too deeply: a failure, or an ellipsis when debugging.
  bool TooDeep() {
    if (debug_)
      out_->append("\"...\"");
    return debug_;
  }

  bool WriteDict(const Value::Dict& dict, size_t depth) {
    if (depth >= internal::kAbsoluteMaxJSONDepth)
      return TooDeep();
    out_->push_back('{');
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
      if (!first)
        out_->push_back(',');
      if (pretty_) {
        out_->push_back('\n');
        Indent(depth + 1);
      }
      first = false;
      out_->AppendQuoted(key);
      out_->push_back(':');
      if (pretty_)
        out_->push_back(' ');
      if (!WriteValue(value, depth + 1))
        return false;
    }
    if (pretty_ && !first) {
      out_->push_back('\n');
      Indent(depth);
    }
    out_->push_back('}');
    return true;
  }

  bool WriteList(const Value::List& list, size_t depth) {
    if (depth >= internal::kAbsoluteMaxJSONDepth)
      return TooDeep();
    out_->push_back('[');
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
      if (!first)
        out_->push_back(',');
      if (pretty_) {
        out_->push_back('\n');
        Indent(depth + 1);
      }
      first = false;
      if (!WriteValue(value, depth + 1))
        return false;
    }
    if (pretty_ && !first) {
      out_->push_back('\n');
      Indent(depth);
    }
    out_->push_back(']');
    return true;
  }

  const bool omit_binary_;
  const bool omit_double_type_;
  const bool pretty_;
  const bool debug_;
  Sink sink_;
  Sink* const out_;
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
