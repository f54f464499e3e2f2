/*
 * Holds what work items have in common: the frame around running and undoing a step, and the
 * factories for the concrete kinds. Callers use Do and Rollback, which wrap the subclass's DoStep
 * and RollbackStep and apply best_effort_ and rollback_enabled_. The factories return raw pointers
 * from new, so whoever receives one has to arrange its deletion.
 */
#include "ostrel/installer/util/work_item.h"

#include "ostrel/installer/util/callback_work_item.h"
#include "ostrel/installer/util/conditional_work_item_list.h"
#include "ostrel/installer/util/copy_tree_work_item.h"
#include "ostrel/installer/util/create_dir_work_item.h"
#include "ostrel/installer/util/delete_tree_work_item.h"
#include "ostrel/installer/util/move_tree_work_item.h"
#include "ostrel/installer/util/work_item_list.h"

WorkItem::WorkItem() = default;

WorkItem::~WorkItem() = default;

// A best-effort item answers true even if DoStep failed, so a caller that stops on false carries
// on. state_ becomes kExecuted either way: it tells that the step ran, not that it succeeded.
bool WorkItem::Do() {
  const bool success = DoStep();
  state_ = kExecuted;
  return best_effort_ || success;
}

// With rollback disabled the step's effects stay in place, yet state_ still becomes kRolledBack,
// so that state is no proof that anything was undone.
void WorkItem::Rollback() {
  if (rollback_enabled_)
    RollbackStep();
  state_ = kRolledBack;
}

// static
WorkItemList* WorkItem::CreateWorkItemList() {
  return new WorkItemList();
}

// static
WorkItemList* WorkItem::CreateConditionalWorkItemList(WorkItemCondition* condition) {
  return new ConditionalWorkItemList(condition);
}

// static
CallbackWorkItem* WorkItem::CreateCallbackWorkItem(DoCallback do_callback,
                                                   RollbackCallback rollback_callback) {
  return new CallbackWorkItem(std::move(do_callback), std::move(rollback_callback));
}

// static
CopyTreeWorkItem* WorkItem::CreateCopyTreeWorkItem(const base::FilePath& source_path,
                                                   const base::FilePath& dest_path,
                                                   const base::FilePath& temp_path,
                                                   CopyOverwriteMode overwrite_mode,
                                                   const base::FilePath& alternative_path) {
  return new CopyTreeWorkItem(source_path, dest_path, temp_path, overwrite_mode,
                              alternative_path);
}

// static
CreateDirWorkItem* WorkItem::CreateCreateDirWorkItem(const base::FilePath& path) {
  return new CreateDirWorkItem(path);
}

// static
DeleteTreeWorkItem* WorkItem::CreateDeleteTreeWorkItem(const base::FilePath& root_path,
                                                       const base::FilePath& temp_path) {
  return new DeleteTreeWorkItem(root_path, temp_path);
}

// static
MoveTreeWorkItem* WorkItem::CreateMoveTreeWorkItem(const base::FilePath& source_path,
                                                   const base::FilePath& dest_path,
                                                   const base::FilePath& temp_path,
                                                   MoveTreeMode mode) {
  return new MoveTreeWorkItem(source_path, dest_path, temp_path, mode);
}
