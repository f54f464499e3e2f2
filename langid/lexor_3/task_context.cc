/*
 * Keeps a task's named parameters and inputs in one protobuf message, and turns feature-model text
 * into descriptors and back. The typed ParameterOr overloads look a name up through Find and
 * convert its text, and the shorter getters call them with an empty, zero or false default. The
 * parser works with one token of lookahead: NextToken loads it, and ParseFeature and
 * ParseParameter consume what is theirs and leave the following token loaded. A syntax error fails
 * a LEXOR_CHECK and ends the process, so callers get no error result. The remaining functions
 * split, trim, convert and escape plain text.
 */
#include "langid/lexor_3/task_context.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "langid/lexor_3/check.h"

namespace ostrel_lang_id {

namespace {

// The cast matters: std::isspace and std::isalpha are undefined for negative values, which a plain
// char can hold for bytes from 0x80.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

TaskSpecContext::TaskSpecContext() = default;
TaskSpecContext::~TaskSpecContext() = default;

// Returns the first entry with this name, or null. The pointer refers into spec_, so it must not
// outlive the context.
const TaskSpec::Parameter* TaskSpecContext::Find(const std::string& name) const {
  for (const auto& p : spec_.parameter()) {
    if (p.name() == name) return &p;
  }
  return nullptr;
}

// Overwrites the first entry of this name and appends one only when there is none, so names set
// through here stay unique.
void TaskSpecContext::SetParameterValue(const std::string& name, const std::string& value) {
  for (auto& p : *spec_.mutable_parameter()) {
    if (p.name() == name) {
      p.set_value(value);
      return;
    }
  }
  TaskSpec::Parameter* p = spec_.add_parameter();
  p->set_name(name);
  p->set_value(value);
}

// A parameter that is present but empty yields the empty string here, while the int, double and
// bool overloads treat it as missing.
std::string TaskSpecContext::ParameterOr(const std::string& name,
                                         const std::string& default_value) const {
  const TaskSpec::Parameter* p = Find(name);
  return p ? p->value() : default_value;
}

// Needed for string literals: without this overload a const char* would convert to bool in
// preference to std::string, and the bool overload would be chosen. The pointer must not be null.
std::string TaskSpecContext::ParameterOr(const std::string& name, const char* default_value) const {
  return ParameterOr(name, std::string(default_value));
}

int TaskSpecContext::ParameterOr(const std::string& name, int default_value) const {
  const TaskSpec::Parameter* p = Find(name);
  if (!p || p->value().empty()) return default_value;
  int value = 0;
  // The parse result is not consulted, so text that is not a whole number does not bring back the
  // default: "12abc" gives 12 and "abc" gives 0.
  ParseIntAnyBase(p->value(), &value);
  return value;
}

double TaskSpecContext::ParameterOr(const std::string& name, double default_value) const {
  const TaskSpec::Parameter* p = Find(name);
  if (!p || p->value().empty()) return default_value;
  double value = 0;
  ParseReal(p->value(), &value);
  return value;
}

bool TaskSpecContext::ParameterOr(const std::string& name, bool default_value) const {
  const TaskSpec::Parameter* p = Find(name);
  if (!p || p->value().empty()) return default_value;
  // Only the exact text "true" counts as true. "yes" gives false even when the default is true.
  return p->value() == "true";
}

std::string TaskSpecContext::ParameterText(const std::string& name) const {
  return ParameterOr(name, std::string());
}
int TaskSpecContext::ParameterInt(const std::string& name) const { return ParameterOr(name, 0); }
double TaskSpecContext::ParameterReal(const std::string& name) const {
  return ParameterOr(name, 0.0);
}
bool TaskSpecContext::ParameterBool(const std::string& name) const {
  return ParameterOr(name, false);
}

// The returned input belongs to spec_; callers change it in place.
TaskInput* TaskSpecContext::FindOrAddInput(const std::string& name) {
  for (auto& input : *spec_.mutable_input()) {
    if (input.name() == name) return &input;
  }
  TaskInput* input = spec_.add_input();
  input->set_name(name);
  return input;
}

TaskInput* TaskSpecContext::FindOrAddInput(const std::string& name, const std::string& first,
                                           const std::string& second) {
  TaskInput* input = FindOrAddInput(name);
  auto add_unique = [](auto* list, const std::string& text) {
    // An empty text adds nothing, because InputAccepts reads an empty list as no restriction, and
    // an added entry would start restricting.
    if (text.empty()) return;
    for (const auto& s : *list) {
      if (s == text) return;
    }
    *list->Add() = text;
  };
  add_unique(input->mutable_field_3(), first);
  add_unique(input->mutable_field_4(), second);
  return input;
}

std::string TaskSpecContext::SingleInputPart(const TaskInput& input) {
  // Zero parts or several parts are fatal, not just a missing one.
  LEXOR_CHECK(input.part_size() == 1);
  return input.part(0).field_7();
}

// Each list restricts only when it has entries. With field_3 holding "x" and field_4 empty, ("x",
// "y") is accepted and ("z", "y") is refused.
bool TaskSpecContext::InputAccepts(const TaskInput& input, const std::string& first,
                                   const std::string& second) {
  auto holds = [](const auto& list, const std::string& text) {
    for (const auto& s : list) {
      if (s == text) return true;
    }
    return false;
  };
  if (input.field_3_size() > 0 && !holds(input.field_3(), first)) return false;
  if (input.field_4_size() > 0 && !holds(input.field_4(), second)) return false;
  return true;
}

// Skips spaces and # comments, then loads one token into token_ and token_text_ and leaves pos_
// just past it. At the end of the text it gives kEnd, however often it is called.
void FeatureSpecParser::NextToken() {
  for (;;) {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) {
      if (text_[pos_] == '\n') {
        ++line_;
        line_start_ = pos_ + 1;
      }
      ++pos_;
    }
    if (pos_ < text_.size() && text_[pos_] == '#') {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      // The comment skip stops on the newline without taking it, so the space loop above still
      // counts the line.
      continue;
    }
    break;
  }
  token_start_ = pos_;
  token_line_ = line_;
  token_text_.clear();
  if (pos_ >= text_.size()) {
    token_ = kEnd;
    return;
  }
  const char c = text_[pos_];
  // A number is an optional sign, then digits and dots. Letters end it, so "0x10" becomes the
  // number "0" and the name "x10", and "f(0x10)" fails at the check for the closing parenthesis.
  if (IsDigit(c) || c == '-' || c == '+') {
    token_ = kNumber;
    token_text_.push_back(text_[pos_++]);
    while (pos_ < text_.size() && (IsDigit(text_[pos_]) || text_[pos_] == '.'))
      token_text_.push_back(text_[pos_++]);
  } else if (c == '"') {
    token_ = kString;
    // There are no escapes: the string runs to the next quote, and its text is kept without the
    // quotes. For "a, b c" with its opening quote at 0, close is 7 and 6 characters are taken.
    const size_t close = text_.find('"', pos_ + 1);
    LEXOR_CHECK(close != std::string::npos);
    token_text_ = text_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
  } else if (IsAlpha(c) || c == '_' || c == '/') {
    token_ = kName;
    while (pos_ < text_.size()) {
      const char d = text_[pos_];
      // A hyphen may stand inside a name but not start one, and a dot ends it, so "a.b" gives
      // three tokens.
      if (!(IsAlpha(d) || IsDigit(d) || d == '-' || d == '_' || d == '/')) break;
      token_text_.push_back(d);
      ++pos_;
    }
  } else {
    token_ = kChar;
    token_text_.push_back(text_[pos_++]);
  }
}

// Resets the scanning state, so one parser can be used again. Features are appended to result,
// which is not cleared first.
void FeatureSpecParser::Parse(const std::string& spec, FeatureExtractorDescriptor* result) {
  text_ = spec;
  pos_ = line_start_ = token_start_ = 0;
  line_ = token_line_ = 0;
  NextToken();
  while (token_ == kName) {
    std::string type = token_text_;
    NextToken();
    LEXOR_CHECK(!(token_ == kChar && token_text_ == "="));
    FeatureFunctionDescriptor* feature = result->add_feature();
    feature->set_type(type);
    ParseFeature(feature);
  }
  // The loop ends at the first token that cannot start a feature; anything but the end of the
  // text, such as the stray parenthesis in "f )", is fatal.
  LEXOR_CHECK(token_ == kEnd);
}

// Expects the token after the type to be loaded, and takes the optional parts in a fixed order:
// parameters, name, then nested features. What follows a dot belongs to the nested feature, so in
// "a.b { c d }" both c and d go under b.
void FeatureSpecParser::ParseFeature(FeatureFunctionDescriptor* feature) {
  auto is_char = [this](char c) { return token_ == kChar && token_text_[0] == c; };
  if (is_char('(')) {
    // The body runs at least once, so "f()" is fatal: ParseParameter meets the closing parenthesis
    // where it needs a number or a name.
    do {
      NextToken();
      ParseParameter(feature);
    } while (is_char(','));
    LEXOR_CHECK(is_char(')'));
    NextToken();
  }
  if (is_char(':')) {
    NextToken();
    LEXOR_CHECK(token_ == kName || token_ == kString);
    feature->set_name(token_text_);
    NextToken();
  }
  if (is_char('{')) {
    NextToken();
    while (token_ == kName) {
      FeatureFunctionDescriptor* nested = feature->add_feature();
      nested->set_type(token_text_);
      NextToken();
      ParseFeature(nested);
    }
    LEXOR_CHECK(is_char('}'));
    NextToken();
  } else if (is_char('.')) {
    NextToken();
    LEXOR_CHECK(token_ == kName);
    FeatureFunctionDescriptor* nested = feature->add_feature();
    nested->set_type(token_text_);
    NextToken();
    ParseFeature(nested);
  }
}

// A bare number sets the argument, and a later one replaces it. Anything else must be name=value,
// and the value is stored as text, so size=2 and size="2" give the same parameter.
void FeatureSpecParser::ParseParameter(FeatureFunctionDescriptor* feature) {
  if (token_ == kNumber) {
    int argument = 0;
    ParseIntAnyBase(token_text_, &argument);
    feature->set_argument(argument);
    NextToken();
    return;
  }
  LEXOR_CHECK(token_ == kName);
  std::string name = token_text_;
  NextToken();
  LEXOR_CHECK(token_ == kChar && token_text_ == "=");
  NextToken();
  LEXOR_CHECK(token_ == kName || token_ == kNumber || token_ == kString);
  Parameter* parameter = feature->add_parameter();
  parameter->set_name(name);
  parameter->set_value(token_text_);
  NextToken();
}

// Writes a normal form, not a copy: the feature's name and an argument of 0 are left out, so
// "f(0)" comes back as "f".
std::string WriteFeatureSpec(const FeatureFunctionDescriptor& feature) {
  std::string out = feature.type();
  if (feature.argument() != 0 || feature.parameter_size() > 0) {
    out += "(";
    bool first = true;
    if (feature.argument() != 0) {
      out += std::to_string(feature.argument());
      first = false;
    }
    for (const Parameter& p : feature.parameter()) {
      if (!first) out += ",";
      first = false;
      // Values are quoted as they stand. Those from the parser hold no quote, since a quote ends
      // the string token.
      out += p.name() + "=\"" + p.value() + "\"";
    }
    out += ")";
  }
  // A single nested feature is written with a dot even if it was read from braces; two or more get
  // braces with a space after the closing one.
  if (feature.feature_size() == 1) {
    out += "." + WriteFeatureSpec(feature.feature(0));
  } else if (feature.feature_size() > 1) {
    out += " { ";
    for (int i = 0; i < feature.feature_size(); ++i) {
      if (i > 0) out += " ";
      out += WriteFeatureSpec(feature.feature(i));
    }
    out += " } ";
  }
  return out;
}

std::string WriteFeatureSpec(const FeatureExtractorDescriptor& descriptor) {
  std::string out;
  for (const auto& feature : descriptor.feature()) out += WriteFeatureSpec(feature) + "\n";
  return out;
}

// An empty text gives no pieces; any other gives one more piece than it has delimiters, so "a;;b;"
// gives "a", "", "b", "".
std::vector<std::string> SplitOn(const std::string& text, char delimiter) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(delimiter, start);
    if (at == std::string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

int TrimLeadingSpace(std::string_view* text) {
  size_t n = 0;
  while (n < text->size() && IsSpace((*text)[n])) ++n;
  text->remove_prefix(n);
  return static_cast<int>(n);
}

int TrimTrailingSpace(std::string_view* text) {
  size_t n = 0;
  while (n < text->size() && IsSpace((*text)[text->size() - 1 - n])) ++n;
  text->remove_suffix(n);
  return static_cast<int>(n);
}

// The two calls may run in either order without changing the total, even for text that is all
// spaces, where whichever runs first removes everything.
int TrimSpace(std::string_view* text) { return TrimLeadingSpace(text) + TrimTrailingSpace(text); }

// Base 0 lets the prefix choose: "0x1F" is 31, and a leading 0 means octal. *value is written on
// failure too, so "017z" returns false with 15 stored.
bool ParseIntAnyBase(const std::string& text, int* value) {
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 0);
  *value = static_cast<int>(v);
  // strtol sets errno only on error, hence the reset above. The last comparison catches values
  // that fit a long but not an int, and the empty check is needed because an empty text also ends
  // at '\0'.
  return errno == 0 && !text.empty() && *end == '\0' && v == static_cast<int>(v);
}

bool ParseReal(const std::string& text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

std::string EscapeCString(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\'': out += "\\'"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c >= 0x80 || !std::isprint(c)) {
          char buf[5];
          // Three octal digits are always written, so a digit that follows cannot be read as part
          // of the escape. Byte 0xC3 becomes \303; buf holds the backslash, three digits and the
          // terminator.
          std::snprintf(buf, sizeof(buf), "\\%03o", c);
          out += buf;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  return out;
}

void RemoveDoubleQuotes(std::string* text) { std::erase(*text, '"'); }

// Replaces ASCII digits only, one for one, so the length and the other bytes stay the same.
void ReplaceDigitsWithNine(std::string* text) {
  for (char& c : *text) {
    if (IsDigit(c)) c = '9';
  }
}

}  // namespace ostrel_lang_id
