// Registry helpers of the installer (Windows only): deleting keys and values
// with logging, deleting them only when a value matches a predicate, and
// reading a value's raw bytes.

#ifndef OSTREL_INSTALLER_UTIL_REGISTRY_UTIL_H_
#define OSTREL_INSTALLER_UTIL_REGISTRY_UTIL_H_

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "base/files/file_path.h"


namespace base::win {
class RegKey;
}

class RegistryValuePredicate {
 public:
  virtual ~RegistryValuePredicate() = default;
  virtual bool Matches(const std::wstring& value) const = 0;
};

// Matches a value equal to the given text, code unit for code unit.
class ValueEqualsPredicate : public RegistryValuePredicate {
 public:
  explicit ValueEqualsPredicate(const std::wstring& value_to_match);
  bool Matches(const std::wstring& value) const override;

 private:
  const std::wstring value_to_match_;
};

// Matches a command line whose program is the given file: the same path
// ignoring case, or the same file by volume and file index (another form of
// its path, a hard link).
class MatchesProgramFile : public RegistryValuePredicate {
 public:
  explicit MatchesProgramFile(const base::FilePath& program_path);
  ~MatchesProgramFile() override;
  bool Matches(const std::wstring& value) const override;

 private:
  bool MatchesPath(const base::FilePath& path) const;

  const base::FilePath program_path_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  BY_HANDLE_FILE_INFORMATION info_ = {};
};

enum MatchDeleteOutcome {
  kNotMatched = 0,
  kDeleted = 1,
  kDeleteFailed = 2,
};

// True when the key is gone (also when it never existed).
bool DeleteRegistryKey(HKEY root_key, const std::wstring& key_path, REGSAM wow64_access);
// True when the value is gone (also when it or its key never existed).
bool DeleteRegistryValue(HKEY root_key, const std::wstring& key_path, REGSAM wow64_access,
                         const wchar_t* value_name);
// Deletes |key_to_delete_path| when |value_name| of |key_to_test_path| matches.
MatchDeleteOutcome DeleteRegistryKeyIfValueMatches(HKEY root_key,
                                                   const std::wstring& key_to_delete_path,
                                                   const std::wstring& key_to_test_path,
                                                   REGSAM wow64_access,
                                                   const wchar_t* value_name,
                                                   const RegistryValuePredicate& predicate);
MatchDeleteOutcome DeleteRegistryValueIfMatches(HKEY root_key, const std::wstring& key_path,
                                                REGSAM wow64_access, const wchar_t* value_name,
                                                const RegistryValuePredicate& predicate);

// Reads the bytes and type of |value_name|, following a value that grows
// between the size query and the read. A Windows error code.
LONG ReadRegistryValueBytes(const base::win::RegKey& key, const wchar_t* value_name,
                            std::vector<uint8_t>* data, DWORD* type);

#endif  // OSTREL_INSTALLER_UTIL_REGISTRY_UTIL_H_
