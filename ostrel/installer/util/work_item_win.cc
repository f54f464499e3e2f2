// Factories of the registry work items.

#include "ostrel/installer/util/work_item.h"

#include <utility>

#include "ostrel/installer/util/create_reg_key_work_item.h"
#include "ostrel/installer/util/delete_reg_key_work_item.h"
#include "ostrel/installer/util/delete_reg_value_work_item.h"
#include "ostrel/installer/util/set_reg_value_work_item.h"

// static
CreateRegKeyWorkItem* WorkItem::CreateCreateRegKeyWorkItem(HKEY predefined_root,
                                                           const std::wstring& path,
                                                           REGSAM wow64_access) {
  // Nothing is written to the registry by the factory's own code; the step belongs to Do. The
  // caller owns the new item until it gives it to a list.
  return new CreateRegKeyWorkItem(predefined_root, path, wow64_access);
}

// static
DeleteRegKeyWorkItem* WorkItem::CreateDeleteRegKeyWorkItem(HKEY predefined_root,
                                                           const std::wstring& path,
                                                           REGSAM wow64_access) {
  // The concrete type is returned, so a caller that holds the item itself can use more than the
  // WorkItem interface. WorkItemList narrows it to WorkItem*.
  return new DeleteRegKeyWorkItem(predefined_root, path, wow64_access);
}

// static
DeleteRegValueWorkItem* WorkItem::CreateDeleteRegValueWorkItem(HKEY predefined_root,
                                                               const std::wstring& key_path,
                                                               REGSAM wow64_access,
                                                               const std::wstring& value_name) {
  // An item made here and never added to a list has to be deleted by the caller, for example by
  // holding it in a std::unique_ptr.
  return new DeleteRegValueWorkItem(predefined_root, key_path, wow64_access, value_name);
}

// static
SetRegValueWorkItem* WorkItem::CreateSetRegValueWorkItem(HKEY predefined_root,
                                                         const std::wstring& key_path,
                                                         REGSAM wow64_access,
                                                         const std::wstring& value_name,
                                                         const std::wstring& value_data,
                                                         bool overwrite) {
  // The four SetRegValueWorkItem factories differ in the type of the data argument, and that type
  // is what picks the constructor. Here it is a string, passed along with the overwrite flag.
  return new SetRegValueWorkItem(predefined_root, key_path, wow64_access, value_name,
                                 value_data, overwrite);
}

// static
SetRegValueWorkItem* WorkItem::CreateSetRegValueWorkItem(HKEY predefined_root,
                                                         const std::wstring& key_path,
                                                         REGSAM wow64_access,
                                                         const std::wstring& value_name,
                                                         DWORD value_data, bool overwrite) {
  // value_data is passed on without a cast, so constructor overload resolution sees a DWORD.
  // Widening it here could select the constructor meant for 64-bit data.
  return new SetRegValueWorkItem(predefined_root, key_path, wow64_access, value_name,
                                 value_data, overwrite);
}

// static
SetRegValueWorkItem* WorkItem::CreateSetRegValueWorkItem(HKEY predefined_root,
                                                         const std::wstring& key_path,
                                                         REGSAM wow64_access,
                                                         const std::wstring& value_name,
                                                         int64_t value_data, bool overwrite) {
  // Kept apart from the DWORD factory because the range differs: 5000000000 fits in an int64_t but
  // exceeds the DWORD maximum of 4294967295, so narrowing it would lose the upper bits.
  return new SetRegValueWorkItem(predefined_root, key_path, wow64_access, value_name,
                                 value_data, overwrite);
}

// static
SetRegValueWorkItem* WorkItem::CreateSetRegValueWorkItem(HKEY predefined_root,
                                                         const std::wstring& key_path,
                                                         REGSAM wow64_access,
                                                         const std::wstring& value_name,
                                                         GetValueCallback get_value_callback) {
  // The parameter is a named variable, so without std::move this would ask for a copy, which a
  // OnceCallback does not allow. The callback is handed over here and runs later, if at all.
  return new SetRegValueWorkItem(predefined_root, key_path, wow64_access, value_name,
                                 std::move(get_value_callback));
}
