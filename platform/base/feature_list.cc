#include "base/feature_list.h"

#include <atomic>
#include <utility>

#include "base/check.h"
#include "base/logging.h"
#include "base/metrics/field_trial.h"
#include "base/strings/string_util.h"

namespace base {
namespace {

std::atomic<FeatureList*> g_instance{nullptr};

constexpr char kDefaultGroupName[] = "Default";
constexpr char kImplicitTrialPrefix[] = "Study";

std::vector<std::string_view> Split(std::string_view input, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = input.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(input.substr(start));
      return parts;
    }
    parts.push_back(input.substr(start, end - start));
    start = end + 1;
  }
}

// Decodes %XX escapes; false on a malformed escape.
bool Unescape(std::string_view input, std::string* output) {
  output->clear();
  for (size_t i = 0; i < input.size(); ++i) {
    if (input[i] != '%') {
      *output += input[i];
      continue;
    }
    if (i + 2 >= input.size() || !IsHexDigit(input[i + 1]) || !IsHexDigit(input[i + 2]))
      return false;
    *output += static_cast<char>(HexDigitToInt(input[i + 1]) * 16 + HexDigitToInt(input[i + 2]));
    i += 2;
  }
  return true;
}

bool ParseParams(std::string_view text, FieldTrialList::Params* params) {
  std::vector<std::string_view> parts = Split(text, '/');
  if (parts.size() % 2 != 0)
    return false;
  for (size_t i = 0; i < parts.size(); i += 2) {
    std::string key;
    std::string value;
    if (!Unescape(parts[i], &key) || key.empty() || !Unescape(parts[i + 1], &value))
      return false;
    (*params)[key] = value;
  }
  return true;
}

}  // namespace

FeatureList::FeatureList() = default;
FeatureList::~FeatureList() = default;

void FeatureList::InitFromCommandLine(const std::string& enable_features,
                                      const std::string& disable_features) {
  ParseList(enable_features, OVERRIDE_ENABLE_FEATURE);
  ParseList(disable_features, OVERRIDE_DISABLE_FEATURE);
}

void FeatureList::ParseList(const std::string& list, OverrideState list_state) {
  for (std::string_view entry : Split(list, ',')) {
    entry = TrimWhitespaceASCII(entry, TRIM_ALL);
    if (entry.empty())
      continue;
    const std::string_view original = entry;
    auto reject = [&](const char* why) {
      LOG(ERROR) << "Ignoring feature override \"" << original << "\": " << why;
    };

    OverrideState state = list_state;
    if (entry[0] == '*') {
      state = OVERRIDE_USE_DEFAULT;
      entry.remove_prefix(1);
    }
    std::string_view params_text;
    bool has_params = false;
    if (size_t colon = entry.find(':'); colon != std::string_view::npos) {
      params_text = entry.substr(colon + 1);
      entry = entry.substr(0, colon);
      has_params = true;
    }
    std::string_view trial_name;
    std::string_view group_name = kDefaultGroupName;
    bool has_trial = false;
    if (size_t angle = entry.find('<'); angle != std::string_view::npos) {
      std::string_view trial_spec = entry.substr(angle + 1);
      entry = entry.substr(0, angle);
      has_trial = true;
      if (size_t dot = trial_spec.find('.'); dot != std::string_view::npos) {
        group_name = trial_spec.substr(dot + 1);
        trial_spec = trial_spec.substr(0, dot);
      }
      trial_name = trial_spec;
      if (trial_name.empty() || group_name.empty()) {
        reject("empty trial or group name");
        continue;
      }
    }
    const std::string_view feature_name = entry;
    if (feature_name.empty()) {
      reject("empty feature name");
      continue;
    }
    FieldTrialList::Params params;
    if (has_params && !ParseParams(params_text, &params)) {
      reject("malformed parameters");
      continue;
    }
    if (overrides_.find(feature_name) != overrides_.end())
      continue;  // The first override wins; do not touch trials for this one.

    std::string implicit_trial;
    if (has_params && !has_trial) {
      implicit_trial = std::string(kImplicitTrialPrefix) + std::string(feature_name);
      trial_name = implicit_trial;
      has_trial = true;
    }
    FieldTrial* trial = nullptr;
    if (has_trial) {
      trial = FieldTrialList::CreateFieldTrial(trial_name, group_name);
      if (!trial) {
        reject("the trial already exists in another group");
        continue;
      }
      if (has_params && !FieldTrialList::AssociateParams(trial_name, group_name, params)) {
        FieldTrialList::Params existing;
        if (!FieldTrialList::GetParams(trial_name, &existing) || existing != params) {
          reject("the trial group already has other parameters");
          continue;
        }
      }
    }
    RegisterOverride(feature_name, state, trial, /*from_command_line=*/true);
  }
}

void FeatureList::RegisterFieldTrialOverride(const std::string& feature_name,
                                             OverrideState override_state,
                                             FieldTrial* field_trial) {
  DCHECK(field_trial);
  RegisterOverride(feature_name, override_state, field_trial, /*from_command_line=*/false);
}

void FeatureList::RegisterOverride(std::string_view feature_name, OverrideState state,
                                   FieldTrial* field_trial, bool from_command_line) {
  overrides_.emplace(std::string(feature_name),
                     OverrideEntry{state, field_trial, from_command_line});
}

const FeatureList::OverrideEntry* FeatureList::FindEntry(const char* name) const {
  auto it = overrides_.find(std::string_view(name));
  return it == overrides_.end() ? nullptr : &it->second;
}

bool FeatureList::IsFeatureOverridden(const std::string& feature_name) const {
  return overrides_.find(feature_name) != overrides_.end();
}

bool FeatureList::IsFeatureOverriddenFromCommandLine(const std::string& feature_name,
                                                     OverrideState state) const {
  auto it = overrides_.find(feature_name);
  return it != overrides_.end() && it->second.from_command_line && it->second.state == state;
}

void FeatureList::GetFeatureOverrides(std::string* enable_overrides,
                                      std::string* disable_overrides) const {
  enable_overrides->clear();
  disable_overrides->clear();
  for (const auto& [name, entry] : overrides_) {
    std::string* target =
        entry.state == OVERRIDE_DISABLE_FEATURE ? disable_overrides : enable_overrides;
    if (!target->empty())
      *target += ',';
    if (entry.state == OVERRIDE_USE_DEFAULT)
      *target += '*';
    *target += name;
    if (entry.field_trial) {
      *target += '<';
      *target += entry.field_trial->trial_name();
      *target += '.';
      *target += entry.field_trial->group_name();
    }
  }
}

void FeatureList::MergeOverridesFrom(const FeatureList& other) {
  for (const auto& [name, entry] : other.overrides_)
    RegisterOverride(name, entry.state, entry.field_trial, entry.from_command_line);
}

// static
bool FeatureList::IsEnabled(const Feature& feature) {
  std::optional<bool> state = GetStateIfOverridden(feature);
  return state ? *state : feature.default_state == FEATURE_ENABLED_BY_DEFAULT;
}

// static
std::optional<bool> FeatureList::GetStateIfOverridden(const Feature& feature) {
  FeatureList* instance = g_instance.load(std::memory_order_acquire);
  if (!instance)
    return std::nullopt;
  const OverrideEntry* entry = instance->FindEntry(feature.name);
  if (!entry || entry->state == OVERRIDE_USE_DEFAULT)
    return std::nullopt;
  return entry->state == OVERRIDE_ENABLE_FEATURE;
}

// static
FieldTrial* FeatureList::GetFieldTrial(const Feature& feature) {
  FeatureList* instance = g_instance.load(std::memory_order_acquire);
  if (!instance)
    return nullptr;
  const OverrideEntry* entry = instance->FindEntry(feature.name);
  return entry ? entry->field_trial : nullptr;
}

// static
FeatureList* FeatureList::GetInstance() {
  return g_instance.load(std::memory_order_acquire);
}

// static
void FeatureList::SetInstance(std::unique_ptr<FeatureList> instance) {
  CHECK(instance);
  FeatureList* expected = nullptr;
  CHECK(g_instance.compare_exchange_strong(expected, instance.get(), std::memory_order_acq_rel))
      << "a FeatureList is already installed";
  instance.release();
}

// static
std::unique_ptr<FeatureList> FeatureList::ClearInstanceForTesting() {
  return std::unique_ptr<FeatureList>(g_instance.exchange(nullptr, std::memory_order_acq_rel));
}

// static
void FeatureList::RestoreInstanceForTesting(std::unique_ptr<FeatureList> instance) {
  CHECK(!g_instance.load(std::memory_order_acquire));
  if (instance)
    SetInstance(std::move(instance));
}

}  // namespace base
