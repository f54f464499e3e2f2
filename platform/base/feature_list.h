#ifndef BASE_FEATURE_LIST_H_
#define BASE_FEATURE_LIST_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base_export.h"

namespace base {

class FieldTrial;

namespace test {
class ScopedFeatureList;
}

enum FeatureState {
  FEATURE_DISABLED_BY_DEFAULT,
  FEATURE_ENABLED_BY_DEFAULT,
};

// A named on/off switch with a default state that the process's FeatureList
// can override. Define one per feature with static storage (BASE_FEATURE).
struct BASE_EXPORT Feature {
  constexpr Feature(const char* name, FeatureState default_state)
      : name(name), default_state(default_state) {}
  Feature(const Feature&) = delete;
  Feature& operator=(const Feature&) = delete;

  const char* const name;
  const FeatureState default_state;
};

// At namespace scope; both are initialized at compile time.
#define BASE_DECLARE_FEATURE(kFeature) extern constinit const ::base::Feature kFeature
#define BASE_FEATURE(kFeature, name, default_state) \
  constinit const ::base::Feature kFeature(name, default_state)

// The overrides of feature states for the process, set once at start-up.
//
// Overrides come from two comma-separated lists (the "enable-features" and
// "disable-features" switches). Each entry is
//   [*]FeatureName[<TrialName[.GroupName]][:param1/value1/param2/value2]
// where '<' ties the feature to a field trial (created when missing, group
// "Default" when not given), ':' gives the trial's parameters (values are
// %XX-unescaped) and a leading '*' keeps the default state but still ties
// the trial. Parameters without a trial get the trial "Study" + name. Entries
// are trimmed of white space; malformed ones are logged and skipped. The
// first override of a feature wins, and the enable list is read first.
class BASE_EXPORT FeatureList {
 public:
  enum OverrideState {
    OVERRIDE_USE_DEFAULT,
    OVERRIDE_DISABLE_FEATURE,
    OVERRIDE_ENABLE_FEATURE,
  };

  FeatureList();
  FeatureList(const FeatureList&) = delete;
  FeatureList& operator=(const FeatureList&) = delete;
  ~FeatureList();

  void InitFromCommandLine(const std::string& enable_features,
                           const std::string& disable_features);
  void InitializeFromCommandLine(const std::string& enable_features,
                                 const std::string& disable_features) {
    InitFromCommandLine(enable_features, disable_features);
  }

  // Ties |feature_name| to |field_trial| with the given state; ignored when
  // the feature already has an override.
  void RegisterFieldTrialOverride(const std::string& feature_name,
                                  OverrideState override_state,
                                  FieldTrial* field_trial);

  // Whether the feature has an override (its state may equal the default).
  bool IsFeatureOverridden(const std::string& feature_name) const;
  bool IsFeatureOverriddenFromCommandLine(const std::string& feature_name,
                                          OverrideState state) const;

  // The override lists in the form InitFromCommandLine reads (trials as
  // "<Trial.Group", parameters not repeated).
  void GetFeatureOverrides(std::string* enable_overrides, std::string* disable_overrides) const;

  // Whether |feature| is enabled in the process: its default when no list
  // is installed or the list has no override for it.
  static bool IsEnabled(const Feature& feature);
  // The overridden state, or nullopt when the feature keeps its default.
  static std::optional<bool> GetStateIfOverridden(const Feature& feature);
  // The trial the feature is tied to, if any.
  static FieldTrial* GetFieldTrial(const Feature& feature);

  static FeatureList* GetInstance();
  // Installs the process's list; there must be none yet.
  static void SetInstance(std::unique_ptr<FeatureList> instance);
  static std::unique_ptr<FeatureList> ClearInstanceForTesting();
  static void RestoreInstanceForTesting(std::unique_ptr<FeatureList> instance);

 private:
  friend class test::ScopedFeatureList;

  struct OverrideEntry {
    OverrideState state;
    FieldTrial* field_trial;
    bool from_command_line;
  };

  void RegisterOverride(std::string_view feature_name, OverrideState state,
                        FieldTrial* field_trial, bool from_command_line);
  void ParseList(const std::string& list, OverrideState state);
  const OverrideEntry* FindEntry(const char* name) const;
  // Adds the overrides of |other| that this list lacks.
  void MergeOverridesFrom(const FeatureList& other);

  std::map<std::string, OverrideEntry, std::less<>> overrides_;
};

}  // namespace base

#endif  // BASE_FEATURE_LIST_H_
