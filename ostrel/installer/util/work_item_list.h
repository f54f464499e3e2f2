// A list of work items run in the order added and rolled back in reverse.
//
// Do stops at the first item that fails and reports false; it never undoes
// anything itself. Rollback undoes every item that was started (the failed
// one included), the last started first. A best-effort list makes every item
// best-effort; a list with rollback disabled disables it on every item. The
// list owns its items: the Add operations return a pointer the caller may
// use to set an item's flags.

#ifndef OSTREL_INSTALLER_UTIL_WORK_ITEM_LIST_H_
#define OSTREL_INSTALLER_UTIL_WORK_ITEM_LIST_H_

#include <list>
#include <string>

#include "ostrel/installer/util/work_item.h"

class WorkItemList : public WorkItem {
 public:
  ~WorkItemList() override;

  // Takes ownership of |work_item|.
  virtual void AddWorkItem(WorkItem* work_item);

  virtual WorkItem* AddCallbackWorkItem(DoCallback do_callback,
                                        RollbackCallback rollback_callback);
  virtual WorkItem* AddCopyTreeWorkItem(const base::FilePath& source_path,
                                        const base::FilePath& dest_path,
                                        const base::FilePath& temp_path,
                                        CopyOverwriteMode overwrite_mode,
                                        const base::FilePath& alternative_path = {});
  virtual WorkItem* AddCreateDirWorkItem(const base::FilePath& path);
#if defined(_WIN32)
  virtual WorkItem* AddCreateRegKeyWorkItem(HKEY predefined_root, const std::wstring& path,
                                            REGSAM wow64_access);
  virtual WorkItem* AddDeleteRegKeyWorkItem(HKEY predefined_root, const std::wstring& path,
                                            REGSAM wow64_access);
  virtual WorkItem* AddDeleteRegValueWorkItem(HKEY predefined_root, const std::wstring& key_path,
                                              REGSAM wow64_access,
                                              const std::wstring& value_name);
#endif
  virtual WorkItem* AddDeleteTreeWorkItem(const base::FilePath& root_path,
                                          const base::FilePath& temp_path);
  virtual WorkItem* AddMoveTreeWorkItem(const base::FilePath& source_path,
                                        const base::FilePath& dest_path,
                                        const base::FilePath& temp_path,
                                        MoveTreeMode mode);
#if defined(_WIN32)
  virtual WorkItem* AddSetRegValueWorkItem(HKEY predefined_root, const std::wstring& key_path,
                                           REGSAM wow64_access, const std::wstring& value_name,
                                           GetValueCallback get_value_callback);
  virtual WorkItem* AddSetRegValueWorkItem(HKEY predefined_root, const std::wstring& key_path,
                                           REGSAM wow64_access, const std::wstring& value_name,
                                           int64_t value_data, bool overwrite);
  virtual WorkItem* AddSetRegValueWorkItem(HKEY predefined_root, const std::wstring& key_path,
                                           REGSAM wow64_access, const std::wstring& value_name,
                                           DWORD value_data, bool overwrite);
  virtual WorkItem* AddSetRegValueWorkItem(HKEY predefined_root, const std::wstring& key_path,
                                           REGSAM wow64_access, const std::wstring& value_name,
                                           const std::wstring& value_data, bool overwrite);
#endif

 protected:
  friend class WorkItem;
  WorkItemList();

  bool DoStep() override;
  void RollbackStep() override;

  // Not yet started, in the order added.
  std::list<WorkItem*> pending_;
  // Started, the most recently started first.
  std::list<WorkItem*> executed_;
};

#endif  // OSTREL_INSTALLER_UTIL_WORK_ITEM_LIST_H_
