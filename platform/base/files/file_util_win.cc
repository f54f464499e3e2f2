#include "base/files/file_util.h"

#include <windows.h>

#include <string>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_win_util.h"
#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"

namespace base {

namespace {

constexpr DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;

DWORD Attributes(const FilePath& path) {
  return GetFileAttributesW(path.value().c_str());
}

bool IsReparsePoint(DWORD attributes) {
  return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool IsDirectory(DWORD attributes) {
  return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Deletes one entry: a file, or a directory (or a link to one) that must be
// empty. Read-only files are made writable first.
bool DeleteEntry(const FilePath& path, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesW(path.value().c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (IsDirectory(attributes))
    return RemoveDirectoryW(path.value().c_str());
  return DeleteFileW(path.value().c_str());
}

bool IsMissing(DWORD last_error) {
  return last_error == ERROR_FILE_NOT_FOUND || last_error == ERROR_PATH_NOT_FOUND;
}

// Deletes a tree without following junctions or symbolic links: a reparse
// point is removed itself, never its target's contents. The walk keeps its
// own stack, so deep trees do not exhaust the thread's.
bool DeleteTree(const FilePath& root) {
  struct Pending {
    FilePath path;
    bool listed;
  };
  std::vector<Pending> stack = {{root, false}};
  while (!stack.empty()) {
    Pending& top = stack.back();
    const DWORD attributes = Attributes(top.path);
    if (attributes == kNoAttributes) {
      if (!IsMissing(GetLastError()))
        return false;
      stack.pop_back();
      continue;
    }
    if (!IsDirectory(attributes) || IsReparsePoint(attributes) || top.listed) {
      if (!DeleteEntry(top.path, attributes))
        return false;
      stack.pop_back();
      continue;
    }
    top.listed = true;
    const FilePath dir = top.path;
    FileEnumerator entries(dir, false,
                           FileEnumerator::FILES | FileEnumerator::DIRECTORIES |
                               FileEnumerator::SHOW_SYM_LINKS);
    for (FilePath entry = entries.Next(); !entry.empty(); entry = entries.Next())
      stack.push_back({entry, false});
  }
  return true;
}

FilePath TempName(const FilePath& dir, const FilePath::StringType& prefix) {
  const FilePath::StringType stem = prefix.empty() ? FilePath::StringType(L".tmp_") : prefix;
  return dir.Append(stem + UTF8ToWide(NumberToString(RandUint64())));
}

}  // namespace

bool PathExists(const FilePath& path) {
  return Attributes(path) != kNoAttributes;
}

bool DirectoryExists(const FilePath& path) {
  return IsDirectory(Attributes(path));
}

bool PathIsWritable(const FilePath& path) {
  HANDLE handle = CreateFileW(path.value().c_str(), FILE_ADD_FILE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return false;
  CloseHandle(handle);
  return true;
}

bool GetFileInfo(const FilePath& path, File::Info* info) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.value().c_str(), GetFileExInfoStandard, &data))
    return false;
  internal::FillFileInfo(data, info);
  return true;
}

FilePath MakeAbsoluteFilePath(const FilePath& input) {
  if (!PathExists(input))
    return FilePath();
  const DWORD needed = GetFullPathNameW(input.value().c_str(), 0, nullptr, nullptr);
  if (needed == 0)
    return FilePath();
  std::wstring buffer(needed, L'\0');
  const DWORD written = GetFullPathNameW(input.value().c_str(), needed, buffer.data(), nullptr);
  if (written == 0 || written >= needed)
    return FilePath();
  buffer.resize(written);
  return FilePath(buffer);
}

bool NormalizeFilePath(const FilePath& path, FilePath* real_path) {
  const FilePath resolved = MakeAbsoluteFilePath(path);
  if (resolved.empty() || DirectoryExists(resolved))
    return false;
  *real_path = resolved;
  return true;
}

bool CreateDirectoryAndGetError(const FilePath& full_path, File::Error* error) {
  std::vector<FilePath> missing;
  for (FilePath path = full_path; !DirectoryExists(path); path = path.DirName()) {
    missing.push_back(path);
    if (path.DirName() == path)
      break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (CreateDirectoryW(it->value().c_str(), nullptr))
      continue;
    const DWORD last_error = GetLastError();
    if (DirectoryExists(*it))
      continue;
    if (error) {
      *error = last_error == ERROR_ALREADY_EXISTS ? File::FILE_ERROR_NOT_A_DIRECTORY
                                                  : File::OSErrorToFileError(last_error);
    }
    return false;
  }
  if (error)
    *error = File::FILE_OK;
  return true;
}

bool DeleteFile(const FilePath& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == kNoAttributes)
    return IsMissing(GetLastError());
  return DeleteEntry(path, attributes);
}

bool DeletePathRecursively(const FilePath& path) {
  if (path.empty() || path.DirName() == path)
    return false;
  return DeleteTree(path);
}

bool CopyFile(const FilePath& from_path, const FilePath& to_path) {
  if (IsReparsePoint(Attributes(from_path)))
    return false;
  return CopyFileW(from_path.value().c_str(), to_path.value().c_str(), FALSE);
}

bool CopyDirectory(const FilePath& from_path, const FilePath& to_path, bool recursive) {
  const DWORD from_attributes = Attributes(from_path);
  if (from_attributes == kNoAttributes || IsReparsePoint(from_attributes))
    return false;
  if (!IsDirectory(from_attributes))
    return CopyFile(from_path, to_path);

  const FilePath real_from = MakeAbsoluteFilePath(from_path);
  FilePath real_to = MakeAbsoluteFilePath(to_path);
  if (real_to.empty()) {
    real_to = MakeAbsoluteFilePath(to_path.DirName());
    if (!real_to.empty())
      real_to = real_to.Append(to_path.BaseName());
  }
  if (real_from.empty() || real_to.empty() || real_from == real_to || real_from.IsParent(real_to))
    return false;

  FilePath target_root = to_path;
  if (recursive && DirectoryExists(to_path))
    target_root = to_path.Append(from_path.BaseName());
  if (!CreateDirectoryW(target_root.value().c_str(), nullptr) && !DirectoryExists(target_root))
    return false;
  int types = FileEnumerator::FILES | FileEnumerator::SHOW_SYM_LINKS;
  if (recursive)
    types |= FileEnumerator::DIRECTORIES;
  FileEnumerator entries(from_path, recursive, types);
  for (FilePath current = entries.Next(); !current.empty(); current = entries.Next()) {
    FilePath target = target_root;
    if (!from_path.AppendRelativePath(current, &target))
      return false;
    const FileEnumerator::FileInfo info = entries.GetInfo();
    // Links and junctions are skipped, as on POSIX.
    if (info.info().is_symbolic_link)
      continue;
    if (info.IsDirectory()) {
      if (!CreateDirectoryW(target.value().c_str(), nullptr) && !DirectoryExists(target))
        return false;
    } else if (!CopyFileW(current.value().c_str(), target.value().c_str(), FALSE)) {
      return false;
    }
  }
  return true;
}

bool Move(const FilePath& from_path, const FilePath& to_path) {
  if (MoveFileExW(from_path.value().c_str(), to_path.value().c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
    return true;
  // Directories cannot move across volumes in one step.
  if (!DirectoryExists(from_path) || !CopyDirectory(from_path, to_path, true))
    return false;
  return DeletePathRecursively(from_path);
}

bool ReplaceFile(const FilePath& from_path, const FilePath& to_path, File::Error* error) {
  if (MoveFileExW(from_path.value().c_str(), to_path.value().c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  if (error)
    *error = File::GetLastFileError();
  return false;
}

bool GetTempDir(FilePath* path) {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH)
    return false;
  *path = FilePath(std::wstring(buffer, length)).StripTrailingSeparators();
  return true;
}

bool CreateTemporaryFileInDir(const FilePath& dir, FilePath* temp_file) {
  File file = CreateAndOpenTemporaryFileInDir(dir, temp_file);
  return file.IsValid();
}

File CreateAndOpenTemporaryFileInDir(const FilePath& dir, FilePath* temp_file) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const FilePath name = TempName(dir, FilePath::StringType());
    File file(name, File::FLAG_CREATE | File::FLAG_READ | File::FLAG_WRITE |
                        File::FLAG_WIN_SHARE_DELETE);
    if (file.IsValid()) {
      *temp_file = name;
      return file;
    }
    if (file.error_details() != File::FILE_ERROR_EXISTS)
      return file;
  }
  return File(File::FILE_ERROR_EXISTS);
}

bool CreateTemporaryDirInDir(const FilePath& base_dir,
                             const FilePath::StringType& prefix,
                             FilePath* new_dir) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const FilePath name = TempName(base_dir, prefix);
    if (CreateDirectoryW(name.value().c_str(), nullptr)) {
      *new_dir = name;
      return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
  }
  return false;
}

bool GetCurrentDirectory(FilePath* path) {
  const DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0)
    return false;
  std::wstring buffer(needed, L'\0');
  const DWORD written = GetCurrentDirectoryW(needed, buffer.data());
  if (written == 0 || written >= needed)
    return false;
  buffer.resize(written);
  *path = FilePath(buffer).StripTrailingSeparators();
  return true;
}

bool SetCurrentDirectory(const FilePath& path) {
  return SetCurrentDirectoryW(path.value().c_str());
}

bool CreateWinHardLink(const FilePath& to_file, const FilePath& from_file) {
  return CreateHardLinkW(to_file.value().c_str(), from_file.value().c_str(), nullptr);
}

}  // namespace base
