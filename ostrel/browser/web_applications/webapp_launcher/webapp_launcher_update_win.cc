/*
 * Runs in the browser and does its half of the exchange with the launcher. It leaves the browser's
 * path in a file for the launcher to read, and picks up the launch result that the launcher left
 * in the registry. It also replaces the launcher copies beside installed applications, undoing a
 * replacement that fails partway, and stores the did-run flag.
 */
#include "ostrel/browser/web_applications/webapp_launcher/webapp_launcher_update.h"

#include <windows.h>

#include <memory>
#include <string>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"
#include "base/path_service.h"
#include "base/strings/utf_string_conversions.h"
#include "base/win/registry.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/install_modes.h"
#include "ostrel/browser/web_applications/webapp_launcher/install_details/product_paths.h"
#include "ostrel/browser/web_applications/webapp_launcher/webapp_launcher.h"
#include "ostrel/installer/util/callback_work_item.h"
#include "ostrel/installer/util/delete_tree_work_item.h"
#include "ostrel/installer/util/work_item_list.h"

namespace web_app {

namespace {

constexpr wchar_t kLauncherExe[] = L"webapp_launcher.exe";
constexpr wchar_t kDidRunValue[] = L"dr";

}  // namespace

void WriteLastBrowserPath(const base::FilePath& user_data_dir) {
  base::FilePath browser;
  if (!base::PathService::Get(base::FILE_EXE, &browser))
    return;
  // On Windows wchar_t is two bytes, low byte first, so the raw memory is already the UTF-16LE
  // text that ReadLastBrowserPath decodes. No terminator is written, since the reader rejects a
  // NUL.
  const std::wstring& text = browser.value();
  base::WriteFile(user_data_dir.Append(base::UTF8ToWide(kLastBrowserFileName)),
                  std::string(reinterpret_cast<const char*>(text.data()),
                              text.size() * sizeof(wchar_t)));
}

base::FilePath GetWebAppLauncherPath() {
  base::FilePath dir;
  if (!base::PathService::Get(base::DIR_EXE, &dir))
    return base::FilePath();
  const base::FilePath versioned =
      dir.Append(base::UTF8ToWide(install_static::kProductVersion)).Append(kLauncherExe);
  // The fallback path is returned without checking that it exists, so callers have to check it, as
  // UpdateWebAppLaunchers does.
  return base::PathExists(versioned) ? versioned : dir.Append(kLauncherExe);
}

void RecordLauncherResult() {
  base::win::RegKey key = OpenProductRegistryKey(KEY_READ | KEY_SET_VALUE);
  if (!key.HasValue(kLauncherResultValue))
    return;
  DWORD result = 0;
  // The value is unsigned, so one upper bound is enough: 0 to 2 are reported, while 7 is dropped.
  if (key.ReadValueDW(kLauncherResultValue, &result) == ERROR_SUCCESS &&
      result <= kLaunchFailed) {
    base::UmaHistogramExactLinear("WebApp.Launcher.LaunchResult", static_cast<int>(result),
                                  kLaunchFailed + 1);
  }
  // Deleting the value keeps one launch from being counted again at the next call.
  key.DeleteValue(kLauncherResultValue);
}

// Linking fails across volumes, for example, and a copy still works there. After a link, both
// names refer to the same file data.
bool HardLinkOrCopyFile(const base::FilePath& destination, const base::FilePath& source) {
  return base::CreateWinHardLink(destination, source) || base::CopyFile(source, destination);
}

void UpdateWebAppLaunchers(std::vector<base::FilePath> launcher_paths) {
  const base::FilePath current_launcher = GetWebAppLauncherPath();
  for (const base::FilePath& path : launcher_paths) {
    // "App.exe" gives "App_old.exe".
    const base::FilePath old_path = path.InsertBeforeExtension(L"_old");

    // A set-aside copy still running cannot be deleted but can be moved.
    const base::FilePath unique = base::GetUniquePath(old_path);
    // GetUniquePath returns the path itself when nothing is there, so a different result means an
    // older set-aside copy exists. Moving it to a name such as "App_old (1).exe" frees
    // "App_old.exe" even if the deletion then fails.
    if (!unique.empty() && unique != old_path && base::Move(old_path, unique))
      base::DeleteFile(unique);
    // Picks up numbered copies that an earlier pass could move but not delete, because they were
    // still running. The pattern is "App_old (*).exe".
    base::FileEnumerator leftovers(old_path.DirName(), false, base::FileEnumerator::FILES,
                                   old_path.BaseName().InsertBeforeExtension(L" (*)").value());
    for (base::FilePath file = leftovers.Next(); !file.empty(); file = leftovers.Next())
      base::DeleteFile(file);

    // Checked only after the cleanup, so leftovers are cleared even when the copy itself is gone.
    // A missing copy is not created.
    if (!base::PathExists(path) || current_launcher.empty() ||
        !base::PathExists(current_launcher)) {
      continue;
    }
    // Placed beside the copy so that moves stay on one volume. It is declared before the list and
    // therefore outlives it.
    base::ScopedTempDir temp_dir;
    if (!temp_dir.CreateUniqueTempDirUnderPath(path.DirName()))
      continue;
    std::unique_ptr<WorkItemList> list(WorkItem::CreateWorkItemList());
    list->AddMoveTreeWorkItem(path, old_path, temp_dir.GetPath(), WorkItem::kMoveAlways);
    // The second callback undoes the first: it removes the new file so that the old copy can be
    // moved back to the same name.
    list->AddCallbackWorkItem(
        base::BindOnce(
            [](const base::FilePath& destination, const base::FilePath& source,
               const CallbackWorkItem&) { return HardLinkOrCopyFile(destination, source); },
            path, current_launcher),
        base::BindOnce([](const base::FilePath& destination,
                          const CallbackWorkItem&) { base::DeleteFile(destination); },
                       path));
    WorkItem* delete_old = WorkItem::CreateDeleteTreeWorkItem(old_path, temp_dir.GetPath());
    // The old copy may still be running and impossible to delete. That must not fail the list and
    // undo a replacement that has succeeded.
    delete_old->set_best_effort(true);
    delete_old->set_rollback_enabled(false);
    list->AddWorkItem(delete_old);
    if (!list->Do())
      list->Rollback();
  }
}

bool WriteDidRunFlag(bool did_run) {
  const std::wstring path = base::UTF16ToWide(install_static::GetUpdaterStateKeyPath());
  base::win::RegKey key;
  if (key.Create(HKEY_CURRENT_USER, path.c_str(), KEY_SET_VALUE | KEY_WOW64_32KEY) !=
      ERROR_SUCCESS) {
    return false;
  }
  // The flag is stored as text, not as a DWORD.
  return key.WriteValue(kDidRunValue, did_run ? L"1" : L"0") == ERROR_SUCCESS;
}

}  // namespace web_app
