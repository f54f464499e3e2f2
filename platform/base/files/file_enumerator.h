#ifndef BASE_FILES_FILE_ENUMERATOR_H_
#define BASE_FILES_FILE_ENUMERATOR_H_

#include <stdint.h>

#include <deque>
#include <string>
#include <vector>

#include "base/base_export.h"
#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/time/time.h"

namespace base {

// Lists the entries of a directory, optionally of its whole subtree. Each
// directory's entries come sorted by name; with recursion a directory's
// subdirectories are listed after it. "." is never listed. Recursion never
// enters a link, even one to a directory, so links cannot cause cycles or
// lead outside the root. Not thread-safe.
class BASE_EXPORT FileEnumerator {
 public:
  class BASE_EXPORT FileInfo {
   public:
    FileInfo();
    FileInfo(const FileInfo&);
    FileInfo& operator=(const FileInfo&);
    ~FileInfo();

    bool IsDirectory() const { return info_.is_directory; }
    // The entry's name within its directory.
    FilePath GetName() const { return name_; }
    int64_t GetSize() const { return info_.size; }
    Time GetLastModifiedTime() const { return info_.last_modified; }
    const File::Info& info() const { return info_; }

   private:
    friend class FileEnumerator;
    FilePath name_;
    File::Info info_;
    bool is_link_ = false;  // Never recursed into.
  };

  enum FileType {
    FILES = 1 << 0,
    DIRECTORIES = 1 << 1,
    // Also lists ".." (of the root and, with recursion, of every directory).
    INCLUDE_DOT_DOT = 1 << 2,
    NAMES_ONLY = 1 << 3,  // Accepted; information is always filled in.
    // Reports links as themselves (is_symbolic_link, the link's own size)
    // and lists them among FILES. Without it a link is described by its
    // target (a dangling link by itself).
    SHOW_SYM_LINKS = 1 << 4,
  };

  // Whether recursion enters only the directories that match the pattern
  // or all of them (always listing only the matching entries).
  enum class FolderSearchPolicy { MATCH_ONLY, ALL };
  // Whether an unreadable directory is skipped or ends the enumeration
  // (GetError() then tells why).
  enum class ErrorPolicy { IGNORE_ERRORS, STOP_ENUMERATION };

  // |pattern| matches base names: '*' any run of characters, '?' any one
  // character, everything else itself (case-insensitively on Windows). An
  // empty pattern matches everything.
  FileEnumerator(const FilePath& root_path, bool recursive, int file_type);
  FileEnumerator(const FilePath& root_path,
                 bool recursive,
                 int file_type,
                 const FilePath::StringType& pattern);
  FileEnumerator(const FilePath& root_path,
                 bool recursive,
                 int file_type,
                 const FilePath::StringType& pattern,
                 FolderSearchPolicy folder_search_policy);
  FileEnumerator(const FilePath& root_path,
                 bool recursive,
                 int file_type,
                 const FilePath::StringType& pattern,
                 FolderSearchPolicy folder_search_policy,
                 ErrorPolicy error_policy);
  FileEnumerator(const FileEnumerator&) = delete;
  FileEnumerator& operator=(const FileEnumerator&) = delete;
  ~FileEnumerator();

  // The next entry's full path (root joined with the relative path), or an
  // empty path when there are no more.
  FilePath Next();
  // Information about the entry Next() returned last.
  FileInfo GetInfo() const;
  // FILE_OK, or the error that stopped the enumeration.
  File::Error GetError() const { return error_; }

  // Matches |name| against a pattern of '*' and '?'. Exposed for tests.
  static bool MatchesPattern(FilePath::StringPieceType pattern,
                             FilePath::StringPieceType name,
                             bool ignore_case);

 private:
  bool ShouldSkip(const FilePath& path) const;
  bool IsTypeMatched(bool is_dir) const;
  // Reads one directory into |entries_|; false on an error.
  bool ReadDirectory(const FilePath& dir);

  FilePath root_path_;
  bool recursive_;
  int file_type_;
  FilePath::StringType pattern_;
  FolderSearchPolicy folder_search_policy_;
  ErrorPolicy error_policy_;
  File::Error error_ = File::FILE_OK;

  // Entries of the directory being listed, and the next one to hand out.
  std::vector<FileInfo> entries_;
  size_t current_ = 0;
  FilePath current_dir_;
  // Directories still to list, in the order found.
  std::deque<FilePath> pending_;
};

}  // namespace base

#endif  // BASE_FILES_FILE_ENUMERATOR_H_
