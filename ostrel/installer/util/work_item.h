// Reversible installer steps.
//
// A WorkItem performs one step (Do) and knows how to undo it (Rollback).
// Items are collected in a WorkItemList, which runs them in the order added
// and rolls back the ones that ran in the reverse order. Items are created
// by the factories below and owned by their creator until added to a list.
//
//   std::unique_ptr<WorkItemList> list(WorkItem::CreateWorkItemList());
//   list->AddCreateDirWorkItem(dir);
//   list->AddCopyTreeWorkItem(src, dir.Append(name), temp, WorkItem::kAlwaysOverwrite);
//   if (!list->Do())
//     list->Rollback();
//
// Every item's Rollback copes with a partly done step: it undoes exactly what
// its Do changed, also when Do failed.

#ifndef OSTREL_INSTALLER_UTIL_WORK_ITEM_H_
#define OSTREL_INSTALLER_UTIL_WORK_ITEM_H_

#include <stdint.h>

#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"

#if defined(_WIN32)
#include <windows.h>
#endif

class CallbackWorkItem;
class ConditionalWorkItemList;
class CopyTreeWorkItem;
class CreateDirWorkItem;
class DeleteTreeWorkItem;
class MoveTreeWorkItem;
class WorkItemCondition;
class WorkItemList;
#if defined(_WIN32)
class CreateRegKeyWorkItem;
class DeleteRegKeyWorkItem;
class DeleteRegValueWorkItem;
class SetRegValueWorkItem;
#endif

class WorkItem {
 public:
  enum WorkItemState {
    kPending = 0,
    kExecuted = 1,
    kRolledBack = 2,
  };

  // What a copy does when the destination exists. 1 behaves as ALWAYS.
  enum CopyOverwriteMode {
    kAlwaysOverwrite = 0,
    kOverwriteIfDifferent = 2,
    kKeepExisting = 3,
    kAlternateIfInUse = 4,
  };

  enum MoveTreeMode {
    kMoveAlways = 0,
    kKeepIdenticalDestination = 1,
  };

  using DoCallback = base::OnceCallback<bool(const CallbackWorkItem&)>;
  using RollbackCallback = base::OnceCallback<void(const CallbackWorkItem&)>;
  // Takes the existing string value, returns the new one.
  using GetValueCallback = base::OnceCallback<std::wstring(const std::wstring&)>;

  WorkItem(const WorkItem&) = delete;
  WorkItem& operator=(const WorkItem&) = delete;
  virtual ~WorkItem();

  static WorkItemList* CreateWorkItemList();
  // Takes ownership of |condition|.
  static WorkItemList* CreateConditionalWorkItemList(WorkItemCondition* condition);
  static CallbackWorkItem* CreateCallbackWorkItem(DoCallback do_callback,
                                                  RollbackCallback rollback_callback);
  static CopyTreeWorkItem* CreateCopyTreeWorkItem(const base::FilePath& source_path,
                                                  const base::FilePath& dest_path,
                                                  const base::FilePath& temp_path,
                                                  CopyOverwriteMode overwrite_mode,
                                                  const base::FilePath& alternative_path);
  static CreateDirWorkItem* CreateCreateDirWorkItem(const base::FilePath& path);
  static DeleteTreeWorkItem* CreateDeleteTreeWorkItem(const base::FilePath& root_path,
                                                      const base::FilePath& temp_path);
  static MoveTreeWorkItem* CreateMoveTreeWorkItem(const base::FilePath& source_path,
                                                  const base::FilePath& dest_path,
                                                  const base::FilePath& temp_path,
                                                  MoveTreeMode mode);
#if defined(_WIN32)
  static CreateRegKeyWorkItem* CreateCreateRegKeyWorkItem(HKEY predefined_root,
                                                          const std::wstring& path,
                                                          REGSAM wow64_access);
  static DeleteRegKeyWorkItem* CreateDeleteRegKeyWorkItem(HKEY predefined_root,
                                                          const std::wstring& path,
                                                          REGSAM wow64_access);
  static DeleteRegValueWorkItem* CreateDeleteRegValueWorkItem(HKEY predefined_root,
                                                              const std::wstring& key_path,
                                                              REGSAM wow64_access,
                                                              const std::wstring& value_name);
  static SetRegValueWorkItem* CreateSetRegValueWorkItem(HKEY predefined_root,
                                                        const std::wstring& key_path,
                                                        REGSAM wow64_access,
                                                        const std::wstring& value_name,
                                                        const std::wstring& value_data,
                                                        bool overwrite);
  static SetRegValueWorkItem* CreateSetRegValueWorkItem(HKEY predefined_root,
                                                        const std::wstring& key_path,
                                                        REGSAM wow64_access,
                                                        const std::wstring& value_name,
                                                        DWORD value_data, bool overwrite);
  static SetRegValueWorkItem* CreateSetRegValueWorkItem(HKEY predefined_root,
                                                        const std::wstring& key_path,
                                                        REGSAM wow64_access,
                                                        const std::wstring& value_name,
                                                        int64_t value_data, bool overwrite);
  static SetRegValueWorkItem* CreateSetRegValueWorkItem(HKEY predefined_root,
                                                        const std::wstring& key_path,
                                                        REGSAM wow64_access,
                                                        const std::wstring& value_name,
                                                        GetValueCallback get_value_callback);
#endif

  // Runs the step. True when it succeeded or the item is best-effort.
  bool Do();
  // Undoes the step when rollback is enabled; the state is kRolledBack after.
  void Rollback();

  void set_best_effort(bool best_effort) { best_effort_ = best_effort; }
  bool best_effort() const { return best_effort_; }
  void set_rollback_enabled(bool rollback_enabled) { rollback_enabled_ = rollback_enabled; }
  bool rollback_enabled() const { return rollback_enabled_; }
  WorkItemState state() const { return state_; }

  // Shown in log lines only.
  void set_name(const std::string& name) { name_ = name; }
  const std::string& name() const { return name_; }

 protected:
  WorkItem();

  virtual bool DoStep() = 0;
  virtual void RollbackStep() = 0;

 private:
  std::string name_;
  WorkItemState state_ = kPending;
  bool best_effort_ = false;
  bool rollback_enabled_ = true;
};

#endif  // OSTREL_INSTALLER_UTIL_WORK_ITEM_H_
