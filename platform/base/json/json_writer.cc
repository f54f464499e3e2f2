#include "base/json/json_writer.h"

#include <stdint.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/json/json_common.h"
#include "base/json/string_escape.h"
#include "base/strings/string_number_conversions.h"

namespace base {

namespace {

constexpr size_t kIndent = 3;
// How many values ahead of the one being written to start loading storage.
constexpr size_t kLoadAhead = 8;

class Writer {
 public:
  Writer(int options, bool debug, std::string* out)
      : omit_binary_((options & JSONWriter::OPTIONS_OMIT_BINARY_VALUES) != 0),
        omit_double_type_((options & JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION) != 0),
        pretty_((options & JSONWriter::OPTIONS_PRETTY_PRINT) != 0),
        debug_(debug),
        out_(out) {}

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
        EscapeJSONString(value.GetString(), /*put_in_quotes=*/true, out_);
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
    const std::string text = NumberToString(d);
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
      EscapeJSONString(key, /*put_in_quotes=*/true, out_);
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
  std::string* const out_;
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
