#include "ostrel/installer/util/conditional_work_item_list.h"

#include "base/files/file_util.h"
#include "base/logging.h"

ConditionalWorkItemList::ConditionalWorkItemList(WorkItemCondition* condition)
    : condition_(condition) {}

ConditionalWorkItemList::~ConditionalWorkItemList() = default;

bool ConditionalWorkItemList::DoStep() {
  VLOG(1) << "Evaluating " << name() << " condition...";
  if (condition_ && condition_->IsMet()) {
    VLOG(1) << "Beginning conditional work item list";
    return WorkItemList::DoStep();
  }
  VLOG(1) << "No work to do in condition work item list " << name();
  return true;
}

void ConditionalWorkItemList::RollbackStep() {
  VLOG(1) << "Rolling back conditional list " << name();
  WorkItemList::RollbackStep();
}

PathExistsCondition::PathExistsCondition(const base::FilePath& path) : path_(path) {}

bool PathExistsCondition::IsMet() const {
  return base::PathExists(path_);
}

NotCondition::NotCondition(WorkItemCondition* original_condition)
    : original_condition_(original_condition) {}

bool NotCondition::IsMet() const {
  return !original_condition_->IsMet();
}
