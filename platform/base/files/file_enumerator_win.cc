/*
 * Reads one directory with the Win32 find functions into entries_, sorted by name, for Next() to
 * hand out.
 */
#include "base/files/file_enumerator.h"

#include <windows.h>

#include <algorithm>

#include "base/files/file_win_util.h"

namespace base {

// Appends to entries_, which Next() has cleared beforehand.
bool FileEnumerator::ReadDirectory(const FilePath& dir) {
  WIN32_FIND_DATAW data;
  // The search takes a pattern rather than a directory, so "*" is added to ask for all names. The
  // enumerator's own pattern is applied later, in Next(), because directories that do not match it
  // may still have to be entered.
  const std::wstring query = dir.Append(FILE_PATH_LITERAL("*")).value();
  HANDLE find = FindFirstFileExW(query.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                 nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD last_error = GetLastError();
    // An empty directory has no entries, not even "." on some file systems.
    if (last_error == ERROR_FILE_NOT_FOUND)
      return true;
    error_ = File::OSErrorToFileError(last_error);
    return false;
  }
  // The opening call has already filled data with the first entry, so the body runs before
  // FindNextFileW(). A continue still goes through the loop condition and so moves on to the next
  // entry.
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || (name == L".." && !(file_type_ & INCLUDE_DOT_DOT)))
      continue;
    FileInfo info;
    info.name_ = FilePath(name);
    internal::FillFileInfo(data, &info.info_);
    // Junctions and symbolic links are reparse points: never recursed into.
    info.is_link_ = info.info_.is_symbolic_link;
    if (info.is_link_ && !(file_type_ & SHOW_SYM_LINKS)) {
      WIN32_FILE_ATTRIBUTE_DATA target;
      if (GetFileAttributesExW(dir.Append(info.name_).value().c_str(), GetFileExInfoStandard,
                               &target)) {
        info.info_.is_directory = (target.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      }
    }
    entries_.push_back(std::move(info));
  } while (FindNextFileW(find, &data));
  // Read before FindClose(), which may overwrite it.
  const DWORD last_error = GetLastError();
  FindClose(find);
  std::sort(entries_.begin(), entries_.end(),
            [](const FileInfo& a, const FileInfo& b) { return a.name_.value() < b.name_.value(); });
  // ERROR_NO_MORE_FILES is the normal end of a listing; anything else means it was cut short,
  // though the entries read so far stay in entries_.
  if (last_error != ERROR_NO_MORE_FILES) {
    error_ = File::OSErrorToFileError(last_error);
    return false;
  }
  return true;
}

}  // namespace base
