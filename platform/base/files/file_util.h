#ifndef BASE_FILES_FILE_UTIL_H_
#define BASE_FILES_FILE_UTIL_H_

// File system utilities. Unless stated otherwise a function returns false
// (or an empty path, or -1) on failure and never ends the process.

#include <stddef.h>
#include <stdint.h>

#include <limits>
#include <string>

#include "base/base_export.h"
#include "base/containers/span.h"
#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/strings/string_piece.h"

#if defined(_WIN32)
// <windows.h> (through file.h) maps these names to their wide forms; the
// functions here keep theirs.
#undef CopyFile
#undef CreateDirectory
#undef DeleteFile
#undef GetCurrentDirectory
#undef SetCurrentDirectory
#endif

namespace base {

// ---- Queries.

// True when |path| names something (a dangling link does not count).
BASE_EXPORT bool PathExists(const FilePath& path);
BASE_EXPORT bool DirectoryExists(const FilePath& path);
// True when the current process may write to |path|.
BASE_EXPORT bool PathIsWritable(const FilePath& path);
// Follows links; false when |path| does not exist.
BASE_EXPORT bool GetFileInfo(const FilePath& path, File::Info* info);
BASE_EXPORT bool GetFileSize(const FilePath& path, int64_t* file_size);
// True for an existing directory without entries.
BASE_EXPORT bool IsDirectoryEmpty(const FilePath& dir_path);
// The absolute path with links, "." and ".." resolved; empty when |input|
// does not exist.
BASE_EXPORT FilePath MakeAbsoluteFilePath(const FilePath& input);
// Resolves |path| like MakeAbsoluteFilePath; fails for directories.
BASE_EXPORT bool NormalizeFilePath(const FilePath& path, FilePath* real_path);
// Byte-wise equality of two files; false when either cannot be read.
BASE_EXPORT bool ContentsEqual(const FilePath& filename1, const FilePath& filename2);
// Equality of two text files, taking "\r\n" and "\n" as the same.
BASE_EXPORT bool TextContentsEqual(const FilePath& filename1, const FilePath& filename2);

// ---- Reading and writing whole files.

// Reads the whole file into |*contents| (when not null).
BASE_EXPORT bool ReadFileToString(const FilePath& path, std::string* contents);
// As ReadFileToString, but a file larger than |max_size| bytes gives false,
// with its first |max_size| bytes in |*contents|. A file of exactly
// |max_size| bytes succeeds.
BASE_EXPORT bool ReadFileToStringWithMaxSize(const FilePath& path,
                                             std::string* contents,
                                             size_t max_size);
// Reads at most |max_size| bytes into |data|; the count read, or -1.
BASE_EXPORT int ReadFile(const FilePath& filename, char* data, int max_size);
// Creates or truncates |filename| and writes |size| bytes; the count written,
// or -1.
BASE_EXPORT int WriteFile(const FilePath& filename, const char* data, int size);
BASE_EXPORT bool WriteFile(const FilePath& filename, span<const uint8_t> data);
BASE_EXPORT bool WriteFile(const FilePath& filename, StringPiece data);
// Appends to an existing file.
BASE_EXPORT bool AppendToFile(const FilePath& filename, span<const uint8_t> data);
BASE_EXPORT bool AppendToFile(const FilePath& filename, StringPiece data);

// ---- Creating, copying, moving, deleting.

// Creates |full_path| and every missing parent (mode 0700 on POSIX). True
// when the directory exists afterwards, also when it existed before.
BASE_EXPORT bool CreateDirectoryAndGetError(const FilePath& full_path, File::Error* error);
BASE_EXPORT bool CreateDirectory(const FilePath& full_path);

// Deletes a file, a link (not its target) or an empty directory. True when
// |path| does not exist afterwards, also when it never did.
BASE_EXPORT bool DeleteFile(const FilePath& path);
// Deletes |path| and, for a directory, everything below it. Links are
// removed, never followed, so nothing outside |path| is touched.
BASE_EXPORT bool DeletePathRecursively(const FilePath& path);

// Copies one regular file, replacing |to_path|; copying a file onto itself
// fails (instead of truncating it).
BASE_EXPORT bool CopyFile(const FilePath& from_path, const FilePath& to_path);
// Copies a file or a directory tree. Without |recursive| only the files
// directly in |from_path| are copied. When |to_path| is an existing
// directory and |recursive| is set, |from_path| is copied into it under its
// own base name. Links are skipped, never followed. Copying a directory onto
// itself or into its own subtree fails.
BASE_EXPORT bool CopyDirectory(const FilePath& from_path, const FilePath& to_path, bool recursive);
// Renames |from_path| to |to_path|, replacing a file there; across file
// systems falls back to copy and delete.
BASE_EXPORT bool Move(const FilePath& from_path, const FilePath& to_path);
// Atomically renames a file over |to_path| on the same file system.
BASE_EXPORT bool ReplaceFile(const FilePath& from_path,
                             const FilePath& to_path,
                             File::Error* error);

// ---- Temporary files and directories.

BASE_EXPORT bool GetTempDir(FilePath* path);
// Creates a new empty file in the temporary directory.
BASE_EXPORT bool CreateTemporaryFile(FilePath* path);
BASE_EXPORT bool CreateTemporaryFileInDir(const FilePath& dir, FilePath* temp_file);
// As CreateTemporaryFileInDir, returning the file opened for reading and
// writing; invalid on failure.
BASE_EXPORT File CreateAndOpenTemporaryFileInDir(const FilePath& dir, FilePath* temp_file);
// Creates a new, uniquely named directory whose name starts with |prefix|.
BASE_EXPORT bool CreateNewTempDirectory(const FilePath::StringType& prefix,
                                        FilePath* new_temp_path);
BASE_EXPORT bool CreateTemporaryDirInDir(const FilePath& base_dir,
                                         const FilePath::StringType& prefix,
                                         FilePath* new_dir);

// ---- Unique names.

inline constexpr int kMaxUniqueFiles = 100;
// 0 when |path| is free; else the smallest n in 1..kMaxUniqueFiles for which
// |path| with " (n)" before its extension is free; -1 when all are taken.
BASE_EXPORT int GetUniquePathNumber(const FilePath& path);
// |path| itself when free, else its first free " (n)" variant, else empty.
BASE_EXPORT FilePath GetUniquePath(const FilePath& path);

// ---- The current directory.

BASE_EXPORT bool GetCurrentDirectory(FilePath* path);
BASE_EXPORT bool SetCurrentDirectory(const FilePath& path);

#if defined(_WIN32)
// Makes |to_file| a new hard link to the existing |from_file|.
BASE_EXPORT bool CreateWinHardLink(const FilePath& to_file, const FilePath& from_file);
#else
// ---- POSIX links and permissions.

BASE_EXPORT bool IsLink(const FilePath& file_path);
BASE_EXPORT bool CreateSymbolicLink(const FilePath& target_path, const FilePath& symlink_path);
BASE_EXPORT bool ReadSymbolicLink(const FilePath& symlink_path, FilePath* target_path);

enum FilePermissionBits {
  FILE_PERMISSION_MASK = 0777,
  FILE_PERMISSION_USER_MASK = 0700,
  FILE_PERMISSION_GROUP_MASK = 0070,
  FILE_PERMISSION_OTHERS_MASK = 0007,
  FILE_PERMISSION_READ_BY_USER = 0400,
  FILE_PERMISSION_WRITE_BY_USER = 0200,
  FILE_PERMISSION_EXECUTE_BY_USER = 0100,
  FILE_PERMISSION_READ_BY_GROUP = 0040,
  FILE_PERMISSION_WRITE_BY_GROUP = 0020,
  FILE_PERMISSION_EXECUTE_BY_GROUP = 0010,
  FILE_PERMISSION_READ_BY_OTHERS = 0004,
  FILE_PERMISSION_WRITE_BY_OTHERS = 0002,
  FILE_PERMISSION_EXECUTE_BY_OTHERS = 0001,
};
// The rwx bits (FILE_PERMISSION_MASK) of |path|.
BASE_EXPORT bool GetPosixFilePermissions(const FilePath& path, int* mode);
// Sets the rwx bits of |path|; bits outside FILE_PERMISSION_MASK are a fault.
BASE_EXPORT bool SetPosixFilePermissions(const FilePath& path, int mode);
#endif

}  // namespace base

#endif  // BASE_FILES_FILE_UTIL_H_
