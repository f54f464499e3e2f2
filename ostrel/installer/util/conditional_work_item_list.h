// A work-item list that runs only when its condition holds, and the
// conditions it takes.

#ifndef OSTREL_INSTALLER_UTIL_CONDITIONAL_WORK_ITEM_LIST_H_
#define OSTREL_INSTALLER_UTIL_CONDITIONAL_WORK_ITEM_LIST_H_

#include <memory>

#include "base/files/file_path.h"
#include "ostrel/installer/util/work_item_list.h"

class WorkItemCondition {
 public:
  virtual ~WorkItemCondition() = default;
  virtual bool IsMet() const = 0;
};

// Do runs the items only when the condition is present and met; otherwise it
// runs nothing and succeeds.
class ConditionalWorkItemList : public WorkItemList {
 public:
  // Takes ownership of |condition| (may be null).
  explicit ConditionalWorkItemList(WorkItemCondition* condition);
  ~ConditionalWorkItemList() override;

 protected:
  bool DoStep() override;
  void RollbackStep() override;

  std::unique_ptr<WorkItemCondition> condition_;
};

class PathExistsCondition : public WorkItemCondition {
 public:
  explicit PathExistsCondition(const base::FilePath& path);
  bool IsMet() const override;

 private:
  base::FilePath path_;
};

class NotCondition : public WorkItemCondition {
 public:
  // Takes ownership of |original_condition|.
  explicit NotCondition(WorkItemCondition* original_condition);
  bool IsMet() const override;

 private:
  std::unique_ptr<WorkItemCondition> original_condition_;
};

#endif  // OSTREL_INSTALLER_UTIL_CONDITIONAL_WORK_ITEM_LIST_H_
