/*
 * Turns Add calls into owned items and runs them by moving pointers from pending_ to executed_.
 * Each typed Add method builds an item with the matching WorkItem factory and passes it to
 * AddWorkItem. DoStep drains pending_ from the front, and RollbackStep walks executed_, so the
 * order in which DoStep fills that list decides the undo order.
 */
#include "ostrel/installer/util/work_item_list.h"

#include <utility>

#include "base/logging.h"
#include "ostrel/installer/util/callback_work_item.h"
#include "ostrel/installer/util/copy_tree_work_item.h"
#include "ostrel/installer/util/create_dir_work_item.h"
#include "ostrel/installer/util/delete_tree_work_item.h"
#include "ostrel/installer/util/move_tree_work_item.h"

WorkItemList::WorkItemList() = default;

WorkItemList::~WorkItemList() {
  // A started item moves from one list to the other, so it is in exactly one of them and is
  // deleted once. After a failed run both lists can hold items.
  for (WorkItem* item : pending_)
    delete item;
  for (WorkItem* item : executed_)
    delete item;
}

void WorkItemList::AddWorkItem(WorkItem* work_item) {
  pending_.push_back(work_item);
}

WorkItem* WorkItemList::AddCallbackWorkItem(DoCallback do_callback,
                                            RollbackCallback rollback_callback) {
  // The callbacks are move-only, so they have to be moved on to the factory.
  WorkItem* item = WorkItem::CreateCallbackWorkItem(std::move(do_callback),
                                                    std::move(rollback_callback));
  AddWorkItem(item);
  return item;
}

WorkItem* WorkItemList::AddCopyTreeWorkItem(const base::FilePath& source_path,
                                            const base::FilePath& dest_path,
                                            const base::FilePath& temp_path,
                                            CopyOverwriteMode overwrite_mode,
                                            const base::FilePath& alternative_path) {
  WorkItem* item = WorkItem::CreateCopyTreeWorkItem(source_path, dest_path, temp_path,
                                                    overwrite_mode, alternative_path);
  AddWorkItem(item);
  return item;
}

WorkItem* WorkItemList::AddCreateDirWorkItem(const base::FilePath& path) {
  WorkItem* item = WorkItem::CreateCreateDirWorkItem(path);
  AddWorkItem(item);
  return item;
}

WorkItem* WorkItemList::AddDeleteTreeWorkItem(const base::FilePath& root_path,
                                              const base::FilePath& temp_path) {
  WorkItem* item = WorkItem::CreateDeleteTreeWorkItem(root_path, temp_path);
  AddWorkItem(item);
  return item;
}

WorkItem* WorkItemList::AddMoveTreeWorkItem(const base::FilePath& source_path,
                                            const base::FilePath& dest_path,
                                            const base::FilePath& temp_path,
                                            MoveTreeMode mode) {
  WorkItem* item = WorkItem::CreateMoveTreeWorkItem(source_path, dest_path, temp_path, mode);
  AddWorkItem(item);
  return item;
}

bool WorkItemList::DoStep() {
  VLOG(1) << "Beginning execution of work item list " << name();
  while (!pending_.empty()) {
    WorkItem* item = pending_.front();
    pending_.pop_front();
    // The item is recorded before it runs, so that a failing item is also rolled back. With items
    // 1, 2 and 3 where 2 fails, executed_ holds 2, 1 and pending_ holds 3.
    executed_.push_front(item);
    // Flags are passed on just before the item runs, so a nested list hands them to its own items
    // in turn. They are only forced one way: an item's own best-effort setting survives in a list
    // that lacks it.
    if (best_effort())
      item->set_best_effort(true);
    if (!rollback_enabled())
      item->set_rollback_enabled(false);
    if (!item->Do()) {
      LOG(ERROR) << "item execution failed " << item->name();
      LOG(ERROR) << "Failed execution of work item list " << name();
      return false;
    }
  }
  VLOG(1) << "Successful execution of work item list " << name();
  return true;
}

void WorkItemList::RollbackStep() {
  for (WorkItem* item : executed_)
    item->Rollback();
}
