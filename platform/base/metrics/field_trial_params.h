#ifndef BASE_METRICS_FIELD_TRIAL_PARAMS_H_
#define BASE_METRICS_FIELD_TRIAL_PARAMS_H_

#include <cstddef>
#include <map>
#include <string>
#include <type_traits>

#include "base/base_export.h"
#include "base/feature_list.h"
#include "base/time/time.h"

namespace base {

// Parameter name -> value of one field-trial group.
using FieldTrialParams = std::map<std::string, std::string>;

// Parameters of a trial's group; false when the group already has some.
BASE_EXPORT bool AssociateFieldTrialParams(const std::string& trial_name,
                                           const std::string& group_name,
                                           const FieldTrialParams& params);
// The parameters of the trial's current group.
BASE_EXPORT bool GetFieldTrialParams(const std::string& trial_name, FieldTrialParams* params);
BASE_EXPORT std::string GetFieldTrialParamValue(const std::string& trial_name,
                                                const std::string& param_name);

// The parameters of the trial |feature| is tied to. A feature that is not
// enabled, or has no trial, has none.
BASE_EXPORT bool GetFieldTrialParamsByFeature(const Feature& feature, FieldTrialParams* params);
// Empty when the parameter is absent.
BASE_EXPORT std::string GetFieldTrialParamValueByFeature(const Feature& feature,
                                                         const std::string& param_name);

// Typed reads: |default_value| when the parameter is absent or does not
// parse (a bad value is logged). Integers and doubles must be the whole
// value, bools "true" or "false", durations a sequence of numbers with the
// units "ns", "us", "ms", "s", "m", "h" or "d" ("1h30m", "-2.5s", "0"; also
// "inf" and "-inf").
BASE_EXPORT int GetFieldTrialParamByFeatureAsInt(const Feature& feature,
                                                 const std::string& param_name,
                                                 int default_value);
BASE_EXPORT double GetFieldTrialParamByFeatureAsDouble(const Feature& feature,
                                                       const std::string& param_name,
                                                       double default_value);
BASE_EXPORT bool GetFieldTrialParamByFeatureAsBool(const Feature& feature,
                                                   const std::string& param_name,
                                                   bool default_value);
BASE_EXPORT TimeDelta GetFieldTrialParamByFeatureAsTimeDelta(const Feature& feature,
                                                             const std::string& param_name,
                                                             TimeDelta default_value);

namespace internal {
// Parses the duration form described above.
BASE_EXPORT bool ParseFieldTrialTimeDelta(const std::string& text, TimeDelta* result);
BASE_EXPORT void LogInvalidFieldTrialParam(const Feature& feature, const std::string& param_name,
                                           const std::string& value);
}  // namespace internal

// A typed parameter of a feature, declared with static storage next to the
// feature:
//   constexpr base::FeatureParam<int> kSize{&kMyFeature, "size", 110};
// Get() reads it each time.
template <typename T, bool IsEnum = std::is_enum_v<T>>
struct FeatureParam {
  static_assert(std::is_enum_v<T>, "unsupported FeatureParam type");
};

template <>
struct FeatureParam<std::string> {
  constexpr FeatureParam(const Feature* feature, const char* name, const char* default_value)
      : feature(feature), name(name), default_value(default_value) {}
  BASE_EXPORT std::string Get() const;

  const Feature* const feature;
  const char* const name;
  const char* const default_value;
};

template <>
struct FeatureParam<int> {
  constexpr FeatureParam(const Feature* feature, const char* name, int default_value)
      : feature(feature), name(name), default_value(default_value) {}
  BASE_EXPORT int Get() const;

  const Feature* const feature;
  const char* const name;
  const int default_value;
};

template <>
struct FeatureParam<double> {
  constexpr FeatureParam(const Feature* feature, const char* name, double default_value)
      : feature(feature), name(name), default_value(default_value) {}
  BASE_EXPORT double Get() const;

  const Feature* const feature;
  const char* const name;
  const double default_value;
};

template <>
struct FeatureParam<bool> {
  constexpr FeatureParam(const Feature* feature, const char* name, bool default_value)
      : feature(feature), name(name), default_value(default_value) {}
  BASE_EXPORT bool Get() const;

  const Feature* const feature;
  const char* const name;
  const bool default_value;
};

template <>
struct FeatureParam<TimeDelta> {
  constexpr FeatureParam(const Feature* feature, const char* name, TimeDelta default_value)
      : feature(feature), name(name), default_value(default_value) {}
  BASE_EXPORT TimeDelta Get() const;

  const Feature* const feature;
  const char* const name;
  const TimeDelta default_value;
};

// An enum parameter whose value is one of a fixed set of option names:
//   constexpr base::FeatureParam<Mode>::Option kModes[] = {
//       {Mode::kA, "a"}, {Mode::kB, "b"}};
//   constexpr base::FeatureParam<Mode> kMode{&kFeature, "mode", Mode::kA, &kModes};
// An unknown name gives the default.
template <typename Enum>
struct FeatureParam<Enum, true> {
  struct Option {
    constexpr Option(Enum value, const char* name) : value(value), name(name) {}
    const Enum value;
    const char* const name;
  };

  template <size_t option_count>
  constexpr FeatureParam(const Feature* feature, const char* name, Enum default_value,
                         const Option (*options)[option_count])
      : feature(feature),
        name(name),
        default_value(default_value),
        options(*options),
        option_count(option_count) {
    static_assert(option_count >= 1, "FeatureParam<enum> needs at least one option");
  }

  Enum Get() const {
    std::string value = GetFieldTrialParamValueByFeature(*feature, name);
    if (value.empty())
      return default_value;
    for (size_t i = 0; i < option_count; ++i) {
      if (value.compare(options[i].name) == 0)
        return options[i].value;
    }
    internal::LogInvalidFieldTrialParam(*feature, name, value);
    return default_value;
  }

  // The option name of |value|, empty when it has none.
  std::string GetName(Enum value) const {
    for (size_t i = 0; i < option_count; ++i) {
      if (value == options[i].value)
        return options[i].name;
    }
    return std::string();
  }

  const Feature* const feature;
  const char* const name;
  const Enum default_value;
  const Option* const options;
  const size_t option_count;
};

}  // namespace base

#endif  // BASE_METRICS_FIELD_TRIAL_PARAMS_H_
