/*
 * Carries out the file system operations of file_util.h with POSIX calls: queries, recursive
 * create, copy and delete, renames, temporary names, links and permissions. Deletion walks the
 * tree by descriptor through DeleteTreeAt(), while copying walks it by path with a FileEnumerator
 * and hands each regular file to CopyRegularFile(). Move() joins the two when a rename cannot
 * cross file systems. Success is decided from errno in many places, so it is read before another
 * call can change it.
 */
#include "base/files/file_util.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/check.h"
#include "base/check_op.h"
#include "base/files/file_enumerator.h"
#include "base/files/scoped_file.h"
#include "base/posix/eintr_wrapper.h"

namespace base {

namespace {

// Describes a link itself rather than its target.
bool Lstat(const FilePath& path, struct stat* st) {
  return lstat(path.value().c_str(), st) == 0;
}

// Removes |name| in the directory |parent_fd|; a directory is emptied first.
// Directories are opened with O_NOFOLLOW relative to their parent, so a
// directory swapped for a link during the walk is never followed.
bool DeleteTreeAt(int parent_fd, const char* name, int depth) {
  struct stat st;
  // An entry that has already vanished counts as deleted, here and at the removals below.
  if (fstatat(parent_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT;
  if (!S_ISDIR(st.st_mode))
    return unlinkat(parent_fd, name, 0) == 0 || errno == ENOENT;
  // A tree deeper than this runs out of descriptors anyway.
  if (depth > 4096)
    return false;
  const int fd = openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return false;
  // On success dir owns fd and closedir() closes it; only when fdopendir fails must fd be closed
  // by hand.
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return false;
  }
  // The names are gathered before anything is removed, because POSIX leaves open what readdir
  // returns for entries changed during the scan.
  std::vector<std::string> names;
  while (struct dirent* ent = readdir(dir)) {
    const std::string child = ent->d_name;
    if (child != "." && child != "..")
      names.push_back(child);
  }
  bool ok = true;
  // The call stands before "&& ok" so that siblings are still deleted after one failure.
  for (const std::string& child : names)
    ok = DeleteTreeAt(dirfd(dir), child.c_str(), depth + 1) && ok;
  // Must come after the loop, which uses dirfd(dir) as the parent of each child.
  closedir(dir);
  if (!ok)
    return false;
  // Fails if an entry appeared after the scan, since only an empty directory can be removed.
  return unlinkat(parent_fd, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
}

// Copies the contents of the regular file |from| to |to| (created or
// truncated, with |from|'s permission bits).
bool CopyRegularFile(const FilePath& from, const FilePath& to) {
  ScopedFD in(RetryOnEintr([&] { return open(from.value().c_str(), O_RDONLY | O_CLOEXEC); }));
  if (!in.is_valid())
    return false;
  struct stat from_st;
  // Tests the opened descriptor, not the path, so the file checked is the one that is read.
  if (fstat(in.get(), &from_st) != 0 || !S_ISREG(from_st.st_mode))
    return false;
  // Copying a file onto itself would truncate it first: refuse.
  struct stat to_st;
  // Device and inode together identify a file, so hard links and symbolic links to the source are
  // caught as well as equal paths.
  if (stat(to.value().c_str(), &to_st) == 0 && to_st.st_dev == from_st.st_dev &&
      to_st.st_ino == from_st.st_ino) {
    return false;
  }
  // The owner always gets read and write: a 0444 source asks for 0644. The mode takes effect only
  // when open() creates the file, less the umask.
  const mode_t mode = (from_st.st_mode & 0777) | S_IRUSR | S_IWUSR;
  ScopedFD out(RetryOnEintr(
      [&] { return open(to.value().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode); }));
  if (!out.is_valid())
    return false;
  char buf[64 * 1024];
  for (;;) {
    const ssize_t n = RetryOnEintr([&] { return read(in.get(), buf, sizeof(buf)); });
    if (n < 0)
      return false;
    if (n == 0)
      return true;
    // write() may accept less than asked; if 4096 of 10000 bytes go out, the next round sends the
    // remaining 5904 from offset 4096.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = RetryOnEintr([&] { return write(out.get(), buf + done, n - done); });
      if (w <= 0)
        return false;
      done += w;
    }
  }
}

// mkostemp and mkdtemp need the six X at the very end and replace them in place. An empty prefix
// in /tmp gives "/tmp/.tmp_XXXXXX".
FilePath::StringType TempTemplate(const FilePath& dir, const FilePath::StringType& prefix) {
  FilePath::StringType name = prefix.empty() ? FilePath::StringType(".tmp_") : prefix;
  name.append("XXXXXX");
  return dir.Append(name).value();
}

}  // namespace

bool PathExists(const FilePath& path) {
  return access(path.value().c_str(), F_OK) == 0;
}

bool DirectoryExists(const FilePath& path) {
  struct stat st;
  return stat(path.value().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathIsWritable(const FilePath& path) {
  // access() judges by the real user and group IDs, not the effective ones.
  return access(path.value().c_str(), W_OK) == 0;
}

bool GetFileInfo(const FilePath& path, File::Info* info) {
  struct stat st;
  if (stat(path.value().c_str(), &st) != 0)
    return false;
  info->FromStat(st);
  return true;
}

FilePath MakeAbsoluteFilePath(const FilePath& input) {
  // realpath requires room for PATH_MAX bytes when the caller supplies the buffer.
  char buf[PATH_MAX];
  if (!realpath(input.value().c_str(), buf))
    return FilePath();
  return FilePath(buf);
}

bool NormalizeFilePath(const FilePath& path, FilePath* real_path) {
  const FilePath resolved = MakeAbsoluteFilePath(path);
  if (resolved.empty() || DirectoryExists(resolved))
    return false;
  *real_path = resolved;
  return true;
}

bool CreateDirectoryAndGetError(const FilePath& full_path, File::Error* error) {
  // Collect the missing ancestors, nearest the root last.
  std::vector<FilePath> missing;
  // If only /a exists, asking for /a/b/c collects c, then b; the reverse loop below makes b first,
  // as mkdir needs an existing parent.
  for (FilePath path = full_path; !DirectoryExists(path); path = path.DirName()) {
    missing.push_back(path);
    // The root is its own DirName, so without this test the loop would never end there.
    if (path.DirName() == path)
      break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (mkdir(it->value().c_str(), 0700) == 0)
      continue;
    // Saved because DirectoryExists() makes a system call that may overwrite errno.
    const int saved = errno;
    // Someone else may have made it meanwhile.
    if (DirectoryExists(*it))
      continue;
    // EEXIST on something that is no directory means a file or other entry occupies the name.
    if (error)
      *error = saved == EEXIST ? File::FILE_ERROR_NOT_A_DIRECTORY : File::OSErrorToFileError(saved);
    return false;
  }
  if (error)
    *error = File::FILE_OK;
  return true;
}

bool DeleteFile(const FilePath& path) {
  struct stat st;
  // ENOTDIR means that a parent component is not a directory, so the path cannot exist and the
  // goal is already met.
  if (!Lstat(path, &st))
    return errno == ENOENT || errno == ENOTDIR;
  if (S_ISDIR(st.st_mode))
    return rmdir(path.value().c_str()) == 0;
  return unlink(path.value().c_str()) == 0;
}

bool DeletePathRecursively(const FilePath& path) {
  if (path.empty())
    return false;
  struct stat st;
  if (!Lstat(path, &st))
    return errno == ENOENT || errno == ENOTDIR;
  // Files and links need no walk and are unlinked directly.
  if (!S_ISDIR(st.st_mode))
    return unlink(path.value().c_str()) == 0;
  const FilePath parent = path.DirName();
  const FilePath base = path.BaseName();
  // Refuses the root, and names that stand for a directory itself or its parent rather than an
  // entry that could be removed.
  if (base.value() == "/" || base.value() == "//" || base.value() == "." || base.value() == "..")
    return false;
  // Descriptor-relative deletion needs the parent open, since the last step removes base from it.
  ScopedFD parent_fd(open(parent.value().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!parent_fd.is_valid())
    return false;
  return DeleteTreeAt(parent_fd.get(), base.value().c_str(), 0);
}

bool CopyFile(const FilePath& from_path, const FilePath& to_path) {
  return CopyRegularFile(from_path, to_path);
}

bool CopyDirectory(const FilePath& from_path, const FilePath& to_path, bool recursive) {
  struct stat from_st;
  // Because the link itself is examined, a from_path that is a link matches neither type test
  // below and fails.
  if (!Lstat(from_path, &from_st))
    return false;
  if (S_ISREG(from_st.st_mode))
    return CopyRegularFile(from_path, to_path);
  if (!S_ISDIR(from_st.st_mode))
    return false;

  // Refuse to copy a directory onto itself or into its own subtree.
  const FilePath real_from = MakeAbsoluteFilePath(from_path);
  FilePath real_to = MakeAbsoluteFilePath(to_path);
  if (real_to.empty()) {
    // A destination that does not exist yet cannot be resolved, so its parent is resolved and the
    // last name appended. Copying /src to /src/copy gives /src/copy here, which the IsParent test
    // then rejects.
    real_to = MakeAbsoluteFilePath(to_path.DirName());
    if (!real_to.empty())
      real_to = real_to.Append(to_path.BaseName());
  }
  if (real_from.empty() || real_to.empty() || real_from == real_to || real_from.IsParent(real_to))
    return false;

  // An existing destination directory receives the tree under its name.
  FilePath target_root = to_path;
  if (recursive && DirectoryExists(to_path))
    target_root = to_path.Append(from_path.BaseName());

  // Keeps the rwx and sticky bits but drops setuid and setgid. S_IRWXU lets the process fill the
  // directory even if the source was read-only.
  const mode_t dir_mode = (from_st.st_mode & 01777) | S_IRWXU;
  if (mkdir(target_root.value().c_str(), dir_mode) != 0 &&
      !(errno == EEXIST && DirectoryExists(target_root))) {
    return false;
  }
  // Links are requested as links so that the loop can recognise and skip them.
  int types = FileEnumerator::FILES | FileEnumerator::SHOW_SYM_LINKS;
  if (recursive)
    types |= FileEnumerator::DIRECTORIES;
  FileEnumerator entries(from_path, recursive, types);
  for (FilePath current = entries.Next(); !current.empty(); current = entries.Next()) {
    FilePath target = target_root;
    // Rebases the entry: with /src as the source and /dst as the root, /src/d/f goes to /dst/d/f.
    // Its directory must have been made by then, so the loop relies on the enumerator returning a
    // directory before its contents.
    if (!from_path.AppendRelativePath(current, &target))
      return false;
    const FileEnumerator::FileInfo info = entries.GetInfo();
    if (info.IsDirectory()) {
      struct stat dir_st;
      // If the entry can no longer be examined, the new directory falls back to mode 0700.
      const mode_t mode = Lstat(current, &dir_st) ? (dir_st.st_mode & 01777) | S_IRWXU : S_IRWXU;
      if (mkdir(target.value().c_str(), mode) != 0 &&
          !(errno == EEXIST && DirectoryExists(target))) {
        return false;
      }
    } else if (!info.info().is_symbolic_link) {
      // The first failure stops the copy and leaves what was copied so far in place.
      if (!CopyRegularFile(current, target))
        return false;
    }
    // Links are skipped.
  }
  return true;
}

bool Move(const FilePath& from_path, const FilePath& to_path) {
  if (rename(from_path.value().c_str(), to_path.value().c_str()) == 0)
    return true;
  // Only EXDEV, a rename between file systems, is worth the copy; other errors would not be cured
  // by it.
  if (errno != EXDEV)
    return false;
  if (!CopyDirectory(from_path, to_path, true))
    return false;
  // Reached only when the copy returned true, so a failed copy leaves the source alone.
  return DeletePathRecursively(from_path);
}

bool ReplaceFile(const FilePath& from_path, const FilePath& to_path, File::Error* error) {
  if (rename(from_path.value().c_str(), to_path.value().c_str()) == 0)
    return true;
  if (error)
    *error = File::GetLastFileError();
  return false;
}

bool GetTempDir(FilePath* path) {
  const char* tmp = getenv("TMPDIR");
  *path = FilePath(tmp && *tmp ? tmp : "/tmp");
  return true;
}

bool CreateTemporaryFileInDir(const FilePath& dir, FilePath* temp_file) {
  // The descriptor closes on return while the file stays, which leaves the name reserved for the
  // caller.
  File file = CreateAndOpenTemporaryFileInDir(dir, temp_file);
  return file.IsValid();
}

File CreateAndOpenTemporaryFileInDir(const FilePath& dir, FilePath* temp_file) {
  std::string name = TempTemplate(dir, std::string());
  // Creates and opens in one step, so the name cannot be taken by another process in between; name
  // then holds the real path.
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0)
    return File(File::GetLastFileError());
  *temp_file = FilePath(name);
  return File(fd);
}

bool CreateTemporaryDirInDir(const FilePath& base_dir,
                             const FilePath::StringType& prefix,
                             FilePath* new_dir) {
  std::string name = TempTemplate(base_dir, prefix);
  // Makes the directory with mode 0700 and writes its final name into the string.
  if (!mkdtemp(name.data()))
    return false;
  *new_dir = FilePath(name);
  return true;
}

bool GetCurrentDirectory(FilePath* path) {
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof(buf)))
    return false;
  *path = FilePath(buf);
  return true;
}

bool SetCurrentDirectory(const FilePath& path) {
  // The current directory belongs to the whole process, so relative paths in all threads are
  // affected.
  return chdir(path.value().c_str()) == 0;
}

bool IsLink(const FilePath& file_path) {
  struct stat st;
  return Lstat(file_path, &st) && S_ISLNK(st.st_mode);
}

bool CreateSymbolicLink(const FilePath& target_path, const FilePath& symlink_path) {
  // The target is stored as text and need not exist; a relative one is resolved from the directory
  // holding the link.
  return symlink(target_path.value().c_str(), symlink_path.value().c_str()) == 0;
}

bool ReadSymbolicLink(const FilePath& symlink_path, FilePath* target_path) {
  char buf[PATH_MAX];
  const ssize_t n = readlink(symlink_path.value().c_str(), buf, sizeof(buf));
  // readlink neither terminates the text nor reports truncation, so a completely filled buffer is
  // treated as too long.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof(buf)) {
    *target_path = FilePath();
    return false;
  }
  *target_path = FilePath(FilePath::StringType(buf, static_cast<size_t>(n)));
  return true;
}

bool GetPosixFilePermissions(const FilePath& path, int* mode) {
  struct stat st;
  if (stat(path.value().c_str(), &st) != 0)
    return false;
  *mode = static_cast<int>(st.st_mode) & FILE_PERMISSION_MASK;
  return true;
}

bool SetPosixFilePermissions(const FilePath& path, int mode) {
  DCHECK_EQ(mode & ~FILE_PERMISSION_MASK, 0);
  struct stat st;
  if (stat(path.value().c_str(), &st) != 0)
    return false;
  // Replaces only the rwx bits and keeps the rest: a sticky 01755 directory set to 0700 becomes
  // 01700.
  const mode_t updated =
      (st.st_mode & ~static_cast<mode_t>(FILE_PERMISSION_MASK)) | (mode & FILE_PERMISSION_MASK);
  return chmod(path.value().c_str(), updated) == 0;
}

}  // namespace base
