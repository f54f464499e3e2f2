/*
 * Reads field trial parameters as typed values. A FeatureParam's Get() calls the matching typed
 * function, which fetches the text by feature; that step requires the feature to be enabled and
 * tied to a trial, then asks FieldTrialList for the parameters of the trial's group. An empty
 * string stands for "no value" along the whole path and silently gives the default, while text
 * that does not parse is logged first. Nothing is cached here, so each read sees the current
 * feature and trial state.
 */
#include "base/metrics/field_trial_params.h"

#include <cmath>
#include <string_view>

#include "base/logging.h"
#include "base/metrics/field_trial.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"

namespace base {

namespace internal {

void LogInvalidFieldTrialParam(const Feature& feature, const std::string& param_name,
                               const std::string& value) {
  LOG(WARNING) << "Failed to parse field trial param " << param_name << " with value \""
               << value << "\" of feature " << feature.name << "; using the default";
}

// Adds up number and unit pairs: "1h30m" is 3600e6 + 30 * 60e6 = 5400e6 microseconds. A leading
// sign applies to the whole sum, and |result| is written only on success.
bool ParseFieldTrialTimeDelta(const std::string& text, TimeDelta* result) {
  std::string_view s(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // "inf" is accepted only as the whole text after the sign, never as one term of a sum.
  if (s.compare("inf") == 0) {
    *result = negative ? TimeDelta::Min() : TimeDelta::Max();
    return true;
  }
  // Zero is the one number that needs no unit; "5" fails below for lack of one.
  if (s.compare("0") == 0) {
    *result = TimeDelta();
    return true;
  }
  if (s.empty())
    return false;

  struct Unit {
    std::string_view name;
    double microseconds;
  };
  static constexpr Unit kUnits[] = {
      {"ns", 1e-3}, {"us", 1.0},   {"ms", 1e3},     {"s", 1e6},
      {"m", 60e6},  {"h", 3600e6}, {"d", 86400e6},
  };
  TimeDelta total;
  while (!s.empty()) {
    size_t number_end = 0;
    bool has_digit = false;
    bool has_dot = false;
    // A second dot ends the number. In "1.2.3s" the number is "1.2", and the dot that follows
    // gives an empty unit, which is rejected.
    while (number_end < s.size() &&
           (IsAsciiDigit(s[number_end]) || (s[number_end] == '.' && !has_dot))) {
      has_digit |= IsAsciiDigit(s[number_end]);
      has_dot |= s[number_end] == '.';
      ++number_end;
    }
    // Rejects a bare unit or a lone dot, and ensures that the number is not empty for front() and
    // back() below.
    if (!has_digit)
      return false;
    std::string number(s.substr(0, number_end));
    // Brings ".5" to "0.5" and "5." to "5" before parsing.
    if (number.front() == '.')
      number.insert(0, "0");
    if (number.back() == '.')
      number.pop_back();
    double value = 0;
    if (!StringToDouble(number, &value))
      return false;
    s.remove_prefix(number_end);
    size_t unit_end = 0;
    // Takes the whole run of letters, so "ms" is not read as "m" and "4sec" fails instead of
    // matching "s". An exponent fails too: "1e3s" has the unit "e".
    while (unit_end < s.size() && IsAsciiAlpha(s[unit_end]))
      ++unit_end;
    const Unit* unit = nullptr;
    for (const Unit& u : kUnits) {
      if (s.substr(0, unit_end) == u.name)
        unit = &u;
    }
    if (!unit)
      return false;
    s.remove_prefix(unit_end);
    // Each term becomes whole microseconds on its own, so 1500ns, or 1.5 microseconds, adds just
    // 1.
    total += Microseconds(value * unit->microseconds);
  }
  *result = negative ? -total : total;
  return true;
}

}  // namespace internal

bool AssociateFieldTrialParams(const std::string& trial_name, const std::string& group_name,
                               const FieldTrialParams& params) {
  return FieldTrialList::AssociateParams(trial_name, group_name, params);
}

bool GetFieldTrialParams(const std::string& trial_name, FieldTrialParams* params) {
  return FieldTrialList::GetParams(trial_name, params);
}

std::string GetFieldTrialParamValue(const std::string& trial_name,
                                    const std::string& param_name) {
  // The group's whole map is copied to read one value.
  FieldTrialParams params;
  if (!GetFieldTrialParams(trial_name, &params))
    return std::string();
  auto it = params.find(param_name);
  return it == params.end() ? std::string() : it->second;
}

bool GetFieldTrialParamsByFeature(const Feature& feature, FieldTrialParams* params) {
  // Comes before the trial lookup, so a disabled feature hides parameters that its trial still
  // has.
  if (!FeatureList::IsEnabled(feature))
    return false;
  FieldTrial* trial = FeatureList::GetFieldTrial(feature);
  return trial && GetFieldTrialParams(trial->trial_name(), params);
}

std::string GetFieldTrialParamValueByFeature(const Feature& feature,
                                             const std::string& param_name) {
  FieldTrialParams params;
  if (!GetFieldTrialParamsByFeature(feature, &params))
    return std::string();
  auto it = params.find(param_name);
  return it == params.end() ? std::string() : it->second;
}

int GetFieldTrialParamByFeatureAsInt(const Feature& feature, const std::string& param_name,
                                     int default_value) {
  std::string text = GetFieldTrialParamValueByFeature(feature, param_name);
  if (text.empty())
    return default_value;
  int value = 0;
  if (!StringToInt(text, &value)) {
    internal::LogInvalidFieldTrialParam(feature, param_name, text);
    return default_value;
  }
  return value;
}

double GetFieldTrialParamByFeatureAsDouble(const Feature& feature, const std::string& param_name,
                                           double default_value) {
  std::string text = GetFieldTrialParamValueByFeature(feature, param_name);
  if (text.empty())
    return default_value;
  double value = 0;
  // Infinity and NaN count as bad values even if the text parses as a double.
  if (!StringToDouble(text, &value) || !std::isfinite(value)) {
    internal::LogInvalidFieldTrialParam(feature, param_name, text);
    return default_value;
  }
  return value;
}

bool GetFieldTrialParamByFeatureAsBool(const Feature& feature, const std::string& param_name,
                                       bool default_value) {
  std::string text = GetFieldTrialParamValueByFeature(feature, param_name);
  if (text.empty())
    return default_value;
  // The match is exact and case-sensitive; "True" or "1" is logged and gives the default.
  if (text.compare("true") == 0)
    return true;
  if (text.compare("false") == 0)
    return false;
  internal::LogInvalidFieldTrialParam(feature, param_name, text);
  return default_value;
}

TimeDelta GetFieldTrialParamByFeatureAsTimeDelta(const Feature& feature,
                                                 const std::string& param_name,
                                                 TimeDelta default_value) {
  std::string text = GetFieldTrialParamValueByFeature(feature, param_name);
  if (text.empty())
    return default_value;
  TimeDelta value;
  if (!internal::ParseFieldTrialTimeDelta(text, &value)) {
    internal::LogInvalidFieldTrialParam(feature, param_name, text);
    return default_value;
  }
  return value;
}

std::string FeatureParam<std::string>::Get() const {
  // A parameter set to an empty string cannot be told from a missing one, so it gives the default
  // too.
  std::string value = GetFieldTrialParamValueByFeature(*feature, name);
  return value.empty() ? std::string(default_value) : value;
}

int FeatureParam<int>::Get() const {
  return GetFieldTrialParamByFeatureAsInt(*feature, name, default_value);
}

double FeatureParam<double>::Get() const {
  return GetFieldTrialParamByFeatureAsDouble(*feature, name, default_value);
}

bool FeatureParam<bool>::Get() const {
  return GetFieldTrialParamByFeatureAsBool(*feature, name, default_value);
}

TimeDelta FeatureParam<TimeDelta>::Get() const {
  return GetFieldTrialParamByFeatureAsTimeDelta(*feature, name, default_value);
}

}  // namespace base
