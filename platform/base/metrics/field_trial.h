#ifndef BASE_METRICS_FIELD_TRIAL_H_
#define BASE_METRICS_FIELD_TRIAL_H_

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/base_export.h"

namespace base {

// An experiment with the group this process is in. Trials live for the whole
// process (or until a test restores an earlier snapshot).
class BASE_EXPORT FieldTrial {
 public:
  FieldTrial(std::string trial_name, std::string group_name)
      : trial_name_(std::move(trial_name)), group_name_(std::move(group_name)) {}
  FieldTrial(const FieldTrial&) = delete;
  FieldTrial& operator=(const FieldTrial&) = delete;

  const std::string& trial_name() const { return trial_name_; }
  const std::string& group_name() const { return group_name_; }

 private:
  const std::string trial_name_;
  const std::string group_name_;
};

// The process-wide set of field trials and their parameters. Thread-safe.
class BASE_EXPORT FieldTrialList {
 public:
  using Params = std::map<std::string, std::string>;

  // Creates the trial in |group_name|, or returns the existing one when it
  // is already in that group. Null for empty names or a different group.
  static FieldTrial* CreateFieldTrial(std::string_view trial_name, std::string_view group_name);
  static FieldTrial* Find(std::string_view trial_name);
  // The trial's group name, empty when there is no such trial.
  static std::string FindFullName(std::string_view trial_name);
  static bool TrialExists(std::string_view trial_name);

  // Parameters of one group of a trial; false (and nothing changes) when
  // that group already has parameters or a name is empty.
  static bool AssociateParams(std::string_view trial_name, std::string_view group_name,
                              const Params& params);
  // The parameters of the trial's current group; false when the trial does
  // not exist or its group has none.
  static bool GetParams(std::string_view trial_name, Params* params);

  // The whole state, for tests that must leave it as they found it.
  class BASE_EXPORT Snapshot {
   public:
    Snapshot();
    Snapshot(Snapshot&&) noexcept;
    Snapshot& operator=(Snapshot&&) noexcept;
    ~Snapshot();

   private:
    friend class FieldTrialList;
    struct State;
    std::unique_ptr<State> state_;
  };
  static Snapshot TakeSnapshotForTesting();
  // Removes the trials created since |snapshot| and restores the parameters.
  static void RestoreSnapshotForTesting(const Snapshot& snapshot);
};

}  // namespace base

#endif  // BASE_METRICS_FIELD_TRIAL_H_
