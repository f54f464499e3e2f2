#include "ostrel/installer/util/delete_after_reboot_helper.h"

#include <string.h>

#include "base/files/file_enumerator.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/win/registry.h"
#include "ostrel/installer/util/file_work_item_util.h"
#include "ostrel/installer/util/registry_util.h"

namespace {

constexpr wchar_t kSessionManagerKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr wchar_t kPendingFileRenameOps[] = L"PendingFileRenameOperations";
constexpr wchar_t kNativePrefix[] = L"\\??\\";
// Rounds of read, edit and write-if-unchanged before giving up.
constexpr int kRemoveAttempts = 4;

// A name that is not empty, has no "..", and has a character other than
// ".", "/", ":" and "\" after its last colon.
bool IsSafeDirectoryNameForDeletion(const base::FilePath& path) {
  const std::wstring& name = path.value();
  if (name.empty() || name.find(L"..") != std::wstring::npos)
    return false;
  const size_t colon = name.rfind(L':');
  const size_t start = colon == std::wstring::npos ? 0 : colon + 1;
  return name.find_first_not_of(L"./:\\", start) != std::wstring::npos;
}

HRESULT ReadPendingFileRenamesBytes(std::vector<uint8_t>* data, bool* exists) {
  *exists = false;
  data->clear();
  base::win::RegKey key;
  if (key.Open(HKEY_LOCAL_MACHINE, kSessionManagerKey, KEY_QUERY_VALUE) != ERROR_SUCCESS)
    return kHresultFileNotFound;
  DWORD type = REG_NONE;
  const LONG result = ReadRegistryValueBytes(key, kPendingFileRenameOps, data, &type);
  if (result == ERROR_FILE_NOT_FOUND)
    return kHresultFileNotFound;
  if (result != ERROR_SUCCESS)
    return HRESULT_FROM_WIN32(result);
  *exists = true;
  if (data->empty())
    return kHresultOk;
  if (type != REG_MULTI_SZ || data->size() % 2 != 0)
    return kHresultUnexpected;
  return kHresultOk;
}

std::vector<PendingRename> PairsOf(const std::vector<uint8_t>& data, HRESULT* hr) {
  std::vector<PendingRename> pairs;
  std::u16string units(data.size() / 2, u'\0');
  memcpy(units.data(), data.data(), units.size() * 2);
  *hr = ParseMultiSzPairs(units.data(), data.size(), &pairs);
  return pairs;
}

}  // namespace

bool ScheduleDeleteOnReboot(const base::FilePath& path) {
  WIN32_FILE_ATTRIBUTE_DATA attributes = {};
  if (!GetFileAttributesExW(path.value().c_str(), GetFileExInfoStandard, &attributes)) {
    PLOG(WARNING) << path << " does not exist.";
    return false;
  }
  DWORD flags = MOVEFILE_DELAY_UNTIL_REBOOT;
  if (!(attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    flags |= MOVEFILE_REPLACE_EXISTING;
  if (!MoveFileExW(path.value().c_str(), nullptr, flags)) {
    PLOG(ERROR) << "Could not schedule " << path << " for deletion.";
    return false;
  }
  VLOG(1) << "Scheduled for deletion: " << path;
  return true;
}

bool ScheduleTreeDeleteOnReboot(const base::FilePath& dir_name) {
  if (!IsSafeDirectoryNameForDeletion(dir_name)) {
    LOG(ERROR) << "Unsafe directory name for deletion: " << dir_name;
    return false;
  }
  const DWORD attributes = GetFileAttributesW(dir_name.value().c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND)
      return true;
    PLOG(ERROR) << "Could not GetFileAttributes for " << dir_name;
    return false;
  }
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    LOG(ERROR) << "Scheduled directory is not a directory: " << dir_name;
    return false;
  }
  // A link or junction goes itself; what it points at is not ours.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    ScheduleDeleteOnReboot(dir_name);
    return true;
  }

  // Post-order on an explicit stack, so that a deep tree cannot exhaust the
  // thread's: a folder's files, then each subfolder's tree, then the folder.
  struct Entry {
    base::FilePath path;
    bool listed;
  };
  std::vector<Entry> stack = {{dir_name, false}};
  while (!stack.empty()) {
    Entry entry = stack.back();
    stack.pop_back();
    if (entry.listed) {
      // A folder that cannot be scheduled is logged, not failed.
      if (!ScheduleDeleteOnReboot(entry.path))
        LOG(ERROR) << "Failed to schedule directory for deletion: " << entry.path;
      continue;
    }
    base::FileEnumerator files(entry.path, false, base::FileEnumerator::FILES);
    for (base::FilePath file = files.Next(); !file.empty(); file = files.Next()) {
      if (!ScheduleDeleteOnReboot(file)) {
        LOG(ERROR) << "Failed to schedule file for deletion: " << file;
        return false;
      }
    }
    stack.push_back({entry.path, true});
    std::vector<base::FilePath> subdirs;
    base::FileEnumerator dirs(entry.path, false, base::FileEnumerator::DIRECTORIES);
    for (base::FilePath dir = dirs.Next(); !dir.empty(); dir = dirs.Next())
      subdirs.push_back(dir);
    for (auto it = subdirs.rbegin(); it != subdirs.rend(); ++it) {
      if (IsLinkOrReparsePoint(*it)) {
        // Scheduled before the folder that holds it, like any entry.
        if (!ScheduleDeleteOnReboot(*it)) {
          LOG(ERROR) << "Failed to schedule subdirectory for deletion: " << *it;
          return false;
        }
        continue;
      }
      stack.push_back({*it, false});
    }
  }
  return true;
}

HRESULT ReadPendingFileRenames(std::vector<PendingRename>* pending_renames) {
  pending_renames->clear();
  std::vector<uint8_t> data;
  bool exists = false;
  HRESULT hr = ReadPendingFileRenamesBytes(&data, &exists);
  if (hr != kHresultOk)
    return hr;
  *pending_renames = PairsOf(data, &hr);
  if (hr != kHresultOk)
    pending_renames->clear();
  return hr;
}

base::FilePath GetShortPathOrSame(const base::FilePath& path) {
  wchar_t buffer[MAX_PATH];
  const DWORD length = GetShortPathNameW(path.value().c_str(), buffer, MAX_PATH);
  if (length == 0 || length > MAX_PATH - 1)
    return path;
  return base::FilePath(std::wstring(buffer, length));
}

bool PendingPathMatchesPrefix(const std::wstring& short_folder,
                              const std::wstring& pending_source) {
  std::wstring source = pending_source;
  if (source.compare(0, 4, kNativePrefix) == 0)
    source = source.substr(4);
  const std::wstring short_source = GetShortPathOrSame(base::FilePath(source)).value();
  std::wstring folder = short_folder;
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
    folder.pop_back();
  if (folder.empty() || short_source.size() < folder.size())
    return false;
  if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, short_source.c_str(),
                     static_cast<int>(folder.size()), folder.c_str(),
                     static_cast<int>(folder.size())) != CSTR_EQUAL) {
    return false;
  }
  // Whole components only: C:\tmp\a is no prefix of C:\tmp\ab.
  return short_source.size() == folder.size() || short_source[folder.size()] == L'\\' ||
         short_source[folder.size()] == L'/';
}

bool RemovePendingRenamesUnder(const base::FilePath& folder) {
  const std::wstring short_folder = GetShortPathOrSame(folder).value();
  for (int attempt = 0; attempt < kRemoveAttempts; ++attempt) {
    std::vector<uint8_t> data;
    bool exists = false;
    HRESULT hr = ReadPendingFileRenamesBytes(&data, &exists);
    if (hr == kHresultFileNotFound)
      return true;
    if (hr != kHresultOk)
      return false;
    const std::vector<PendingRename> pairs = PairsOf(data, &hr);
    if (hr != kHresultOk)
      return false;
    std::vector<PendingRename> kept;
    for (const PendingRename& pair : pairs) {
      // A source that no longer exists keeps its long form: try both.
      const std::wstring source = base::UTF16ToWide(pair.first);
      if (!PendingPathMatchesPrefix(short_folder, source) &&
          !PendingPathMatchesPrefix(folder.value(), source)) {
        kept.push_back(pair);
      }
    }
    if (kept.size() == pairs.size())
      return true;

    base::win::RegKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, kSessionManagerKey,
                 KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY) != ERROR_SUCCESS) {
      LOG(ERROR) << "Failed to open session manager key for writing.";
      return false;
    }
    // Written only over the list just read: an entry another program added
    // meanwhile sends us round again instead of being lost.
    std::vector<uint8_t> now;
    DWORD type = REG_NONE;
    if (ReadRegistryValueBytes(key, kPendingFileRenameOps, &now, &type) != ERROR_SUCCESS ||
        now != data) {
      continue;
    }
    if (kept.empty())
      return key.DeleteValue(kPendingFileRenameOps) == ERROR_SUCCESS;
    const std::vector<uint8_t> bytes = BuildMultiSzPairs(kept);
    return key.WriteValue(kPendingFileRenameOps, bytes.data(), static_cast<DWORD>(bytes.size()),
                          REG_MULTI_SZ) == ERROR_SUCCESS;
  }
  return false;
}
