// A work item made of two caller-supplied callbacks. Each runs at most once:
// it is consumed by its first run.

#ifndef OSTREL_INSTALLER_UTIL_CALLBACK_WORK_ITEM_H_
#define OSTREL_INSTALLER_UTIL_CALLBACK_WORK_ITEM_H_

#include "ostrel/installer/util/work_item.h"

class CallbackWorkItem : public WorkItem {
 public:
  ~CallbackWorkItem() override;

 private:
  friend class WorkItem;

  CallbackWorkItem(DoCallback do_callback, RollbackCallback rollback_callback);

  bool DoStep() override;
  void RollbackStep() override;

  DoCallback do_callback_;
  RollbackCallback rollback_callback_;
};

#endif  // OSTREL_INSTALLER_UTIL_CALLBACK_WORK_ITEM_H_
