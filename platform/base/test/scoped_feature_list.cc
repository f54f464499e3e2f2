/*
 * Swaps the process's FeatureList for one set up by a test, and later undoes the swap. The Init*
 * methods all end up in the same steps: Begin saves the field trials and takes out the current
 * list, a new list is filled or passed in, and Install makes it the process's. Reset, which the
 * destructor calls, reverses this. Each object holds the list it displaced, so nested objects must
 * be reset innermost first.
 */
#include "base/test/scoped_feature_list.h"

#include <utility>

#include "base/check.h"
#include "base/check_op.h"

namespace base::test {
namespace {

constexpr char kTrialPrefix[] = "scoped_feature_list_trial_for_";
constexpr char kTrialGroup[] = "scoped_feature_list_trial_group";

// A trial name not used yet, so nested lists never share parameters.
std::string UniqueTrialName(const char* feature_name) {
  std::string base_name = std::string(kTrialPrefix) + feature_name;
  std::string name = base_name;
  // The first trial for a feature gets the plain name. While that trial exists, the next gets the
  // suffix "_1", then "_2".
  for (int i = 1; FieldTrialList::TrialExists(name); ++i)
    name = base_name + "_" + std::to_string(i);
  return name;
}

}  // namespace

ScopedFeatureList::ScopedFeatureList() = default;

ScopedFeatureList::ScopedFeatureList(const Feature& enable_feature) {
  InitAndEnableFeature(enable_feature);
}

ScopedFeatureList::~ScopedFeatureList() {
  Reset();
}

void ScopedFeatureList::Begin() {
  CHECK(!init_called_) << "ScopedFeatureList initialized twice; call Reset() first";
  init_called_ = true;
  // Taken before the new list makes its trials, so Reset removes them.
  field_trials_before_ = FieldTrialList::TakeSnapshotForTesting();
  original_feature_list_ = FeatureList::ClearInstanceForTesting();
}

void ScopedFeatureList::Install(std::unique_ptr<FeatureList> feature_list, bool merge_previous) {
  // original_feature_list_ is null if the process had no list. The merge comes after the caller's
  // own overrides are registered, and those win where both lists name a feature.
  if (merge_previous && original_feature_list_)
    feature_list->MergeOverridesFrom(*original_feature_list_);
  // SetInstance takes ownership, so the address is noted first for Reset to compare.
  installed_feature_list_ = feature_list.get();
  FeatureList::SetInstance(std::move(feature_list));
}

void ScopedFeatureList::InitWithEmptyFeatureAndFieldTrialLists() {
  Begin();
  Install(std::make_unique<FeatureList>(), /*merge_previous=*/false);
}

void ScopedFeatureList::InitWithFeatureList(std::unique_ptr<FeatureList> feature_list) {
  CHECK(feature_list);
  Begin();
  Install(std::move(feature_list), /*merge_previous=*/false);
}

void ScopedFeatureList::InitFromCommandLine(const std::string& enable_features,
                                            const std::string& disable_features) {
  Begin();
  auto feature_list = std::make_unique<FeatureList>();
  feature_list->InitFromCommandLine(enable_features, disable_features);
  Install(std::move(feature_list), /*merge_previous=*/false);
}

void ScopedFeatureList::InitWithFeatures(const std::vector<FeatureRef>& enabled_features,
                                         const std::vector<FeatureRef>& disabled_features) {
  std::vector<FeatureRefAndParams> enabled;
  // Empty parameters mean that no field trial is made, so these features are enabled by an
  // override alone.
  for (const FeatureRef& feature : enabled_features)
    enabled.emplace_back(*feature, FieldTrialParams());
  InitWithFeaturesAndParameters(enabled, disabled_features);
}

void ScopedFeatureList::InitAndEnableFeature(const Feature& feature) {
  InitWithFeatures({feature}, {});
}

void ScopedFeatureList::InitAndDisableFeature(const Feature& feature) {
  InitWithFeatures({}, {feature});
}

void ScopedFeatureList::InitWithFeatureState(const Feature& feature, bool enabled) {
  if (enabled)
    InitAndEnableFeature(feature);
  else
    InitAndDisableFeature(feature);
}

void ScopedFeatureList::InitAndEnableFeatureWithParameters(const Feature& feature,
                                                           const FieldTrialParams& params) {
  InitWithFeaturesAndParameters({FeatureRefAndParams(feature, params)}, {});
}

void ScopedFeatureList::InitWithFeaturesAndParameters(
    const std::vector<FeatureRefAndParams>& enabled_features,
    const std::vector<FeatureRef>& disabled_features) {
  Begin();
  auto feature_list = std::make_unique<FeatureList>();
  for (const FeatureRefAndParams& entry : enabled_features) {
    FieldTrial* trial = nullptr;
    if (!entry.params.empty()) {
      std::string trial_name = UniqueTrialName(entry.feature->name);
      // Parameters belong to a pair of trial and group, so this call and AssociateParams must be
      // given the same two names.
      trial = FieldTrialList::CreateFieldTrial(trial_name, kTrialGroup);
      CHECK(trial);
      CHECK(FieldTrialList::AssociateParams(trial_name, kTrialGroup, entry.params));
    }
    feature_list->RegisterOverride(entry.feature->name, FeatureList::OVERRIDE_ENABLE_FEATURE,
                                   trial, /*from_command_line=*/true);
  }
  for (const FeatureRef& feature : disabled_features) {
    feature_list->RegisterOverride(feature->name, FeatureList::OVERRIDE_DISABLE_FEATURE,
                                   nullptr, /*from_command_line=*/true);
  }
  Install(std::move(feature_list), /*merge_previous=*/true);
}

void ScopedFeatureList::Reset() {
  // Makes the destructor harmless after an explicit Reset, or on an object that was never
  // initialized.
  if (!init_called_)
    return;
  init_called_ = false;
  std::unique_ptr<FeatureList> current = FeatureList::ClearInstanceForTesting();
  // Fails if an outer object is reset while an inner one is in force, since the current list is
  // then the inner one's.
  CHECK_EQ(current.get(), installed_feature_list_)
      << "the feature list was replaced behind a ScopedFeatureList";
  // The overrides may point to trials made in Init*, so the list is destroyed before the restore
  // removes those trials.
  current.reset();
  installed_feature_list_ = nullptr;
  FieldTrialList::RestoreSnapshotForTesting(*field_trials_before_);
  field_trials_before_.reset();
  // The move leaves original_feature_list_ null, ready for another Init*.
  FeatureList::RestoreInstanceForTesting(std::move(original_feature_list_));
}

}  // namespace base::test
