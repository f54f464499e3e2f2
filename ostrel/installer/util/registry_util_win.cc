/*
 * Deletes registry keys and values, optionally after testing a string value with a predicate, and
 * reads raw value bytes. The conditional functions open the key, read the value, ask the predicate
 * and only then delete. MatchesProgramFile compares paths first and falls back to file identity,
 * for which it holds its program file open during its lifetime.
 */
#include "ostrel/installer/util/registry_util.h"

#include "base/command_line.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/win/registry.h"

ValueEqualsPredicate::ValueEqualsPredicate(const std::wstring& value_to_match)
    : value_to_match_(value_to_match) {}

bool ValueEqualsPredicate::Matches(const std::wstring& value) const {
  return value == value_to_match_;
}

namespace {

// Opens |path| to learn its identity: no data access, others may do anything.
HANDLE OpenFileForIdentity(const base::FilePath& path) {
  // Access 0 is enough to query file information and does not clash with other users of the file.
  // FILE_FLAG_BACKUP_SEMANTICS lets a directory be opened as well.
  return CreateFileW(path.value().c_str(), 0,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

// Records the file's identity once, up front. If that fails, |file_| stays INVALID_HANDLE_VALUE,
// which is the sign for MatchesPath() that |info_| must not be used.
MatchesProgramFile::MatchesProgramFile(const base::FilePath& program_path)
    : program_path_(program_path), file_(OpenFileForIdentity(program_path)) {
  if (file_ == INVALID_HANDLE_VALUE) {
    PLOG(WARNING) << "Failed opening " << program_path_
                  << "; falling back to path string comparisons.";
    return;
  }
  if (!GetFileInformationByHandle(file_, &info_)) {
    PLOG(WARNING) << "Failed getting information for " << program_path_
                  << "; falling back to path string comparisons.";
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
  }
}

MatchesProgramFile::~MatchesProgramFile() {
  if (file_ != INVALID_HANDLE_VALUE)
    CloseHandle(file_);
}

bool MatchesProgramFile::Matches(const std::wstring& value) const {
  // The value is parsed as a command line, so quotes and arguments are dropped: "C:\a b\x.exe"
  // --flag, with its quotes, yields C:\a b\x.exe.
  const base::FilePath program = base::CommandLine::FromString(value).GetProgram();
  if (program.empty()) {
    LOG(WARNING) << "Failed to parse an executable name from command line: \""
                 << base::WideToUTF8(value) << "\"";
    return false;
  }
  return MatchesPath(program);
}

bool MatchesProgramFile::MatchesPath(const base::FilePath& path) const {
  // The cheap text comparison comes first and also works when neither file exists.
  if (base::FilePath::CompareIgnoreCase(program_path_.value(), path.value()) == 0)
    return true;
  if (file_ == INVALID_HANDLE_VALUE)
    return false;
  const HANDLE other = OpenFileForIdentity(path);
  if (other == INVALID_HANDLE_VALUE)
    return false;
  BY_HANDLE_FILE_INFORMATION info = {};
  // The file index is unique only within a volume, so the volume serial number has to agree as
  // well. If the query fails, the paths count as different.
  const bool same = GetFileInformationByHandle(other, &info) &&
                    info.dwVolumeSerialNumber == info_.dwVolumeSerialNumber &&
                    info.nFileIndexHigh == info_.nFileIndexHigh &&
                    info.nFileIndexLow == info_.nFileIndexLow;
  CloseHandle(other);
  return same;
}

bool DeleteRegistryKey(HKEY root_key, const std::wstring& key_path, REGSAM wow64_access) {
  VLOG(1) << "Deleting registry key " << base::WideToUTF8(key_path);
  base::win::RegKey key;
  // A key that is missing already at this point is the wanted end state, so it is not logged as an
  // error.
  LONG result = key.Open(root_key, key_path.c_str(), DELETE | wow64_access);
  if (result == ERROR_FILE_NOT_FOUND)
    return true;
  if (result == ERROR_SUCCESS)
    result = key.DeleteKey(L"");
  if (result == ERROR_SUCCESS)
    return true;
  LOG(ERROR) << "Failed to delete registry key: " << base::WideToUTF8(key_path) << " error: " << result;
  return false;
}

bool DeleteRegistryValue(HKEY root_key, const std::wstring& key_path, REGSAM wow64_access,
                         const wchar_t* value_name) {
  base::win::RegKey key;
  LONG result = key.Open(root_key, key_path.c_str(), KEY_SET_VALUE | wow64_access);
  if (result == ERROR_SUCCESS)
    result = key.DeleteValue(value_name);
  // One test serves both calls: not found may mean that the key is missing, from Open(), or the
  // value, from DeleteValue().
  if (result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND)
    return true;
  // A null name stands for the default value and cannot be converted to text, hence the
  // substitute.
  LOG(ERROR) << "Failed to delete registry value: " << base::WideToUTF8(value_name ? value_name : L"")
             << " error: " << result;
  return false;
}

// The conditions run from left to right and stop at the first failure. A key that cannot be opened
// or a value that cannot be read as a string therefore also gives kNotMatched. kDeleted includes
// the case that the key to delete was already missing.
MatchDeleteOutcome DeleteRegistryKeyIfValueMatches(HKEY root_key,
                                                   const std::wstring& key_to_delete_path,
                                                   const std::wstring& key_to_test_path,
                                                   REGSAM wow64_access,
                                                   const wchar_t* value_name,
                                                   const RegistryValuePredicate& predicate) {
  base::win::RegKey key;
  std::wstring value;
  if (key.Open(root_key, key_to_test_path.c_str(), KEY_QUERY_VALUE | wow64_access) !=
          ERROR_SUCCESS ||
      key.ReadValue(value_name, &value) != ERROR_SUCCESS || !predicate.Matches(value)) {
    return kNotMatched;
  }
  // The tested key may be the one to delete or lie below it, and a deleted key lingers until its
  // last handle is closed.
  key.Close();
  return DeleteRegistryKey(root_key, key_to_delete_path, wow64_access) ? kDeleted
                                                                        : kDeleteFailed;
}

// Tests and deletes through one handle, so both rights are asked for at once: a key that may be
// read but not changed gives kNotMatched, not kDeleteFailed.
MatchDeleteOutcome DeleteRegistryValueIfMatches(HKEY root_key, const std::wstring& key_path,
                                                REGSAM wow64_access, const wchar_t* value_name,
                                                const RegistryValuePredicate& predicate) {
  base::win::RegKey key;
  std::wstring value;
  if (key.Open(root_key, key_path.c_str(), KEY_QUERY_VALUE | KEY_SET_VALUE | wow64_access) !=
          ERROR_SUCCESS ||
      key.ReadValue(value_name, &value) != ERROR_SUCCESS || !predicate.Matches(value)) {
    return kNotMatched;
  }
  const LONG result = key.DeleteValue(value_name);
  // Stricter than DeleteRegistryValue(): a value that vanished after it was read counts as
  // kDeleteFailed.
  if (result == ERROR_SUCCESS)
    return kDeleted;
  LOG(ERROR) << "Failed to delete registry value: " << base::WideToUTF8(value_name ? value_name : L"(Default)")
             << " error: " << result;
  return kDeleteFailed;
}

// Asks for the size, then reads with a buffer of that size. If 10 bytes were reported and the
// value has grown to 20, the first read gives ERROR_MORE_DATA with 20, and the second reads with
// room for 20. |data| is meaningful only with ERROR_SUCCESS.
LONG ReadRegistryValueBytes(const base::win::RegKey& key, const wchar_t* value_name,
                            std::vector<uint8_t>* data, DWORD* type) {
  DWORD size = 0;
  LONG result = key.ReadValue(value_name, nullptr, &size, type);
  // A value that grows between the calls reports its new size; a few rounds
  // settle any but a value rewritten without pause.
  for (int attempt = 0; attempt < 4 && result == ERROR_SUCCESS; ++attempt) {
    data->resize(size);
    DWORD got = size;
    result = key.ReadValue(value_name, size ? data->data() : nullptr, &got, type);
    if (result == ERROR_MORE_DATA) {
      size = got;
      // Reset so that the loop condition allows another round. ERROR_SUCCESS after the loop thus
      // means that all four rounds were too small, which the last line turns back into
      // ERROR_MORE_DATA.
      result = ERROR_SUCCESS;
      continue;
    }
    // The value may have shrunk since the size was taken; this cuts off the unused tail.
    if (result == ERROR_SUCCESS)
      data->resize(got);
    return result;
  }
  if (result != ERROR_SUCCESS)
    data->clear();
  return result == ERROR_SUCCESS ? ERROR_MORE_DATA : result;
}
