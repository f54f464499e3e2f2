// The registry operations of WorkItemList.

#include "ostrel/installer/util/work_item_list.h"

#include <utility>

#include "ostrel/installer/util/create_reg_key_work_item.h"
#include "ostrel/installer/util/delete_reg_key_work_item.h"
#include "ostrel/installer/util/delete_reg_value_work_item.h"
#include "ostrel/installer/util/set_reg_value_work_item.h"

// Builds the item first and then hands it to the list, like the other methods here. The concrete
// item headers are needed for this: the factory returns a derived pointer, and its conversion to
// WorkItem* compiles only when the derived class is fully defined.
WorkItem* WorkItemList::AddCreateRegKeyWorkItem(HKEY predefined_root, const std::wstring& path,
                                                REGSAM wow64_access) {
  WorkItem* item = WorkItem::CreateCreateRegKeyWorkItem(predefined_root, path, wow64_access);
  // Ownership passes to the list here, so the pointer returned below is for setting flags and must
  // not be deleted by the caller.
  AddWorkItem(item);
  return item;
}

WorkItem* WorkItemList::AddDeleteRegKeyWorkItem(HKEY predefined_root, const std::wstring& path,
                                                REGSAM wow64_access) {
  WorkItem* item = WorkItem::CreateDeleteRegKeyWorkItem(predefined_root, path, wow64_access);
  // AddWorkItem is virtual, so a derived list that overrides it also receives the registry items.
  AddWorkItem(item);
  return item;
}

// Takes the value name besides the key path, since it targets one value and not the whole key.
WorkItem* WorkItemList::AddDeleteRegValueWorkItem(HKEY predefined_root,
                                                  const std::wstring& key_path,
                                                  REGSAM wow64_access,
                                                  const std::wstring& value_name) {
  WorkItem* item =
      WorkItem::CreateDeleteRegValueWorkItem(predefined_root, key_path, wow64_access, value_name);
  AddWorkItem(item);
  return item;
}

// Has no overwrite parameter, unlike the other three overloads: the callback is given the existing
// string and returns the new one, so it can decide itself to keep the old text.
WorkItem* WorkItemList::AddSetRegValueWorkItem(HKEY predefined_root,
                                               const std::wstring& key_path,
                                               REGSAM wow64_access,
                                               const std::wstring& value_name,
                                               GetValueCallback get_value_callback) {
  // The callback can be run only once and cannot be copied, so it is moved through to the factory.
  WorkItem* item = WorkItem::CreateSetRegValueWorkItem(predefined_root, key_path, wow64_access,
                                                       value_name, std::move(get_value_callback));
  AddWorkItem(item);
  return item;
}

// The type of value_data selects the overload. A plain int literal such as 5 converts equally well
// to int64_t and DWORD and is ambiguous, so callers need a typed value.
WorkItem* WorkItemList::AddSetRegValueWorkItem(HKEY predefined_root,
                                               const std::wstring& key_path,
                                               REGSAM wow64_access,
                                               const std::wstring& value_name,
                                               int64_t value_data, bool overwrite) {
  WorkItem* item = WorkItem::CreateSetRegValueWorkItem(predefined_root, key_path, wow64_access,
                                                       value_name, value_data, overwrite);
  AddWorkItem(item);
  return item;
}

// Keeps value_data a DWORD up to the factory call, which selects the DWORD factory in turn.
WorkItem* WorkItemList::AddSetRegValueWorkItem(HKEY predefined_root,
                                               const std::wstring& key_path,
                                               REGSAM wow64_access,
                                               const std::wstring& value_name,
                                               DWORD value_data, bool overwrite) {
  WorkItem* item = WorkItem::CreateSetRegValueWorkItem(predefined_root, key_path, wow64_access,
                                                       value_name, value_data, overwrite);
  AddWorkItem(item);
  return item;
}

// A wide string literal also lands here, through its conversion to std::wstring.
WorkItem* WorkItemList::AddSetRegValueWorkItem(HKEY predefined_root,
                                               const std::wstring& key_path,
                                               REGSAM wow64_access,
                                               const std::wstring& value_name,
                                               const std::wstring& value_data, bool overwrite) {
  WorkItem* item = WorkItem::CreateSetRegValueWorkItem(predefined_root, key_path, wow64_access,
                                                       value_name, value_data, overwrite);
  AddWorkItem(item);
  return item;
}
