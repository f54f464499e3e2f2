/*
 * Keeps the process's trials and their parameters in one registry guarded by one mutex. Parameters
 * are stored by trial and group name, apart from the trials, so they can be associated before the
 * trial exists; GetParams joins the two through the trial's group. Callers get raw pointers that
 * the registry owns, and these stay valid until a snapshot restore erases the trial.
 */
#include "base/metrics/field_trial.h"

#include <mutex>
#include <set>
#include <utility>

namespace base {
namespace {

struct Registry {
  std::mutex lock;
  // The transparent comparator std::less<> lets find() take a string_view without building a
  // string.
  std::map<std::string, std::unique_ptr<FieldTrial>, std::less<>> trials;
  std::map<std::pair<std::string, std::string>, FieldTrialList::Params> params;
};

Registry& GetRegistry() {
  // Never destroyed: trials may be looked up during exit.
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

// Holds only the names of trials, not their groups, so a restore can remove trials but cannot
// recreate them.
struct FieldTrialList::Snapshot::State {
  std::set<std::string> trial_names;
  std::map<std::pair<std::string, std::string>, FieldTrialList::Params> params;
};

FieldTrialList::Snapshot::Snapshot() : state_(std::make_unique<State>()) {}
FieldTrialList::Snapshot::Snapshot(Snapshot&&) noexcept = default;
FieldTrialList::Snapshot& FieldTrialList::Snapshot::operator=(Snapshot&&) noexcept = default;
// Defined here because unique_ptr needs the complete State type to delete it.
FieldTrialList::Snapshot::~Snapshot() = default;

// static
FieldTrial* FieldTrialList::CreateFieldTrial(std::string_view trial_name,
                                             std::string_view group_name) {
  if (trial_name.empty() || group_name.empty())
    return nullptr;
  Registry& registry = GetRegistry();
  // Held across both lookup and insertion, so two threads creating the same trial cannot both
  // insert it.
  std::lock_guard<std::mutex> guard(registry.lock);
  auto it = registry.trials.find(trial_name);
  if (it != registry.trials.end())
    return it->second->group_name() == group_name ? it->second.get() : nullptr;
  auto trial = std::make_unique<FieldTrial>(std::string(trial_name), std::string(group_name));
  FieldTrial* result = trial.get();
  registry.trials.emplace(std::string(trial_name), std::move(trial));
  return result;
}

// static
FieldTrial* FieldTrialList::Find(std::string_view trial_name) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto it = registry.trials.find(trial_name);
  return it == registry.trials.end() ? nullptr : it->second.get();
}

// static
std::string FieldTrialList::FindFullName(std::string_view trial_name) {
  FieldTrial* trial = Find(trial_name);
  // Find has released the lock by now. The group name is const, but no restore may remove the
  // trial during this read.
  return trial ? trial->group_name() : std::string();
}

// static
bool FieldTrialList::TrialExists(std::string_view trial_name) {
  return Find(trial_name) != nullptr;
}

// static
bool FieldTrialList::AssociateParams(std::string_view trial_name, std::string_view group_name,
                                     const Params& params) {
  if (trial_name.empty() || group_name.empty())
    return false;
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  // emplace keeps an existing entry, so the first association wins and later ones return false.
  return registry.params
      .emplace(std::make_pair(std::string(trial_name), std::string(group_name)), params)
      .second;
}

// static
bool FieldTrialList::GetParams(std::string_view trial_name, Params* params) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto trial = registry.trials.find(trial_name);
  if (trial == registry.trials.end())
    return false;
  // Looks up the trial's own group only; parameters stored for its other groups are not seen. The
  // output is written only on success.
  auto it = registry.params.find(
      std::make_pair(std::string(trial_name), trial->second->group_name()));
  if (it == registry.params.end())
    return false;
  *params = it->second;
  return true;
}

// static
FieldTrialList::Snapshot FieldTrialList::TakeSnapshotForTesting() {
  Snapshot snapshot;
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (const auto& [name, trial] : registry.trials)
    snapshot.state_->trial_names.insert(name);
  snapshot.state_->params = registry.params;
  return snapshot;
}

// static
void FieldTrialList::RestoreSnapshotForTesting(const Snapshot& snapshot) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (auto it = registry.trials.begin(); it != registry.trials.end();) {
    if (snapshot.state_->trial_names.count(it->first))
      ++it;
    else
      it = registry.trials.erase(it);
  }
  registry.params = snapshot.state_->params;
}

}  // namespace base
