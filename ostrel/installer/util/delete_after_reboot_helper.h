// Deleting files and folder trees at the next boot of Windows, and taking
// scheduled deletions under a folder off the list again.
//
// Scheduling goes through MoveFileExW with MOVEFILE_DELAY_UNTIL_REBOOT,
// which records the path in the session manager's
// "PendingFileRenameOperations" value: zero-terminated UTF-16 texts in pairs,
// source then destination (empty: delete), ended by one more zero unit.
// Links and junctions are scheduled themselves, never their targets.

#ifndef OSTREL_INSTALLER_UTIL_DELETE_AFTER_REBOOT_HELPER_H_
#define OSTREL_INSTALLER_UTIL_DELETE_AFTER_REBOOT_HELPER_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"

#if defined(_WIN32)
#include <windows.h>
#else
using HRESULT = int32_t;
#endif

// Source and destination of one pending rename.
using PendingRename = std::pair<std::u16string, std::u16string>;

inline constexpr HRESULT kHresultOk = 0;
inline constexpr HRESULT kHresultInvalidArg = static_cast<HRESULT>(0x80070057);
inline constexpr HRESULT kHresultUnexpected = static_cast<HRESULT>(0x8000FFFF);
inline constexpr HRESULT kHresultFileNotFound = static_cast<HRESULT>(0x80070002);

// Splits a REG_MULTI_SZ buffer of |byte_size| bytes into pairs. Fewer than 4
// bytes give no pairs; a buffer not ending in two zero units is
// kHresultInvalidArg. A text left without a partner at the end is dropped.
HRESULT ParseMultiSzPairs(const char16_t* buffer, size_t byte_size,
                          std::vector<PendingRename>* pairs);
// The REG_MULTI_SZ bytes of |pairs|; none for an empty list.
std::vector<uint8_t> BuildMultiSzPairs(const std::vector<PendingRename>& pairs);

#if defined(_WIN32)
bool ScheduleDeleteOnReboot(const base::FilePath& path);
// Schedules every file, then every subfolder's tree, then the folder itself.
bool ScheduleTreeDeleteOnReboot(const base::FilePath& dir_name);
HRESULT ReadPendingFileRenames(std::vector<PendingRename>* pending_renames);
// GetShortPathNameW of |path|, or |path| when that fails.
base::FilePath GetShortPathOrSame(const base::FilePath& path);
// True when |pending_source| (with or without its "\??\" prefix) is
// |short_folder| or lies below it, compared in short form ignoring case.
bool PendingPathMatchesPrefix(const std::wstring& short_folder,
                              const std::wstring& pending_source);
// Takes the scheduled operations whose source lies under |folder| (in its
// long or short form) off the list; true when that succeeded or there was
// nothing to take. The list is written back only over the one read.
bool RemovePendingRenamesUnder(const base::FilePath& folder);
#endif

#endif  // OSTREL_INSTALLER_UTIL_DELETE_AFTER_REBOOT_HELPER_H_
