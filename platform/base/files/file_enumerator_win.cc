#include "base/files/file_enumerator.h"

#include <windows.h>

#include <algorithm>

namespace base {

namespace {

void FillInfo(const WIN32_FIND_DATAW& data, File::Info* info) {
  ULARGE_INTEGER size;
  size.HighPart = data.nFileSizeHigh;
  size.LowPart = data.nFileSizeLow;
  info->size = static_cast<int64_t>(size.QuadPart);
  info->is_directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info->is_symbolic_link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  info->last_modified = Time::FromFileTime(data.ftLastWriteTime);
  info->last_accessed = Time::FromFileTime(data.ftLastAccessTime);
  info->creation_time = Time::FromFileTime(data.ftCreationTime);
}

}  // namespace

bool FileEnumerator::ReadDirectory(const FilePath& dir) {
  WIN32_FIND_DATAW data;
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
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || (name == L".." && !(file_type_ & INCLUDE_DOT_DOT)))
      continue;
    FileInfo info;
    info.name_ = FilePath(name);
    FillInfo(data, &info.info_);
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
  const DWORD last_error = GetLastError();
  FindClose(find);
  std::sort(entries_.begin(), entries_.end(),
            [](const FileInfo& a, const FileInfo& b) { return a.name_.value() < b.name_.value(); });
  if (last_error != ERROR_NO_MORE_FILES) {
    error_ = File::OSErrorToFileError(last_error);
    return false;
  }
  return true;
}

}  // namespace base
