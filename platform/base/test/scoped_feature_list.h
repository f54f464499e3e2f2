#ifndef BASE_TEST_SCOPED_FEATURE_LIST_H_
#define BASE_TEST_SCOPED_FEATURE_LIST_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/feature_list.h"
#include "base/metrics/field_trial.h"
#include "base/metrics/field_trial_params.h"

namespace base::test {

// A reference to a feature, so that lists of features can be written as
// {kFeatureA, kFeatureB}.
class FeatureRef {
 public:
  FeatureRef(const Feature& feature) : feature_(&feature) {}  // NOLINT: implicit on purpose.
  const Feature& operator*() const { return *feature_; }
  const Feature* operator->() const { return feature_; }

 private:
  const Feature* feature_;
};

struct FeatureRefAndParams {
  FeatureRefAndParams(const Feature& feature, const FieldTrialParams& params)
      : feature(feature), params(params) {}
  FeatureRef feature;
  FieldTrialParams params;
};

// Overrides features for its lifetime, then puts back the feature list and
// the field trials that were there before. Lists nest: the Init* calls that
// take features keep the overrides of the list in place (the new ones win);
// InitFromCommandLine and InitWithFeatureList replace it. One Init* per
// object, unless Reset comes between.
class ScopedFeatureList {
 public:
  ScopedFeatureList();
  explicit ScopedFeatureList(const Feature& enable_feature);
  ScopedFeatureList(const ScopedFeatureList&) = delete;
  ScopedFeatureList& operator=(const ScopedFeatureList&) = delete;
  ~ScopedFeatureList();

  void InitWithEmptyFeatureAndFieldTrialLists();
  void InitWithFeatureList(std::unique_ptr<FeatureList> feature_list);
  void InitFromCommandLine(const std::string& enable_features,
                           const std::string& disable_features);

  void InitWithFeatures(const std::vector<FeatureRef>& enabled_features,
                        const std::vector<FeatureRef>& disabled_features);
  void InitAndEnableFeature(const Feature& feature);
  void InitAndDisableFeature(const Feature& feature);
  void InitWithFeatureState(const Feature& feature, bool enabled);
  // The parameters become those of a field trial made for the feature.
  void InitAndEnableFeatureWithParameters(const Feature& feature,
                                          const FieldTrialParams& params);
  void InitWithFeaturesAndParameters(const std::vector<FeatureRefAndParams>& enabled_features,
                                     const std::vector<FeatureRef>& disabled_features);

  // Restores the state from before Init*; also done on destruction.
  void Reset();

 private:
  void Begin();
  void Install(std::unique_ptr<FeatureList> feature_list, bool merge_previous);

  bool init_called_ = false;
  std::unique_ptr<FeatureList> original_feature_list_;
  FeatureList* installed_feature_list_ = nullptr;
  std::optional<FieldTrialList::Snapshot> field_trials_before_;
};

}  // namespace base::test

#endif  // BASE_TEST_SCOPED_FEATURE_LIST_H_
