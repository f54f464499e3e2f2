// File tests shared by the file-system work items.

#ifndef OSTREL_INSTALLER_UTIL_FILE_WORK_ITEM_UTIL_H_
#define OSTREL_INSTALLER_UTIL_FILE_WORK_ITEM_UTIL_H_

#include "base/files/file_path.h"

// True when |path| exists and cannot be opened for writing.
bool IsFileInUse(const base::FilePath& path);

// True when |path| is a symbolic link, a junction or another reparse point.
bool IsLinkOrReparsePoint(const base::FilePath& path);

// Removes |path| when it is an empty directory (RemoveDirectoryW, rmdir).
bool RemoveEmptyDirectory(const base::FilePath& path);

// True when the trees at |a| and |b| hold the same entries: the same names
// and types on both sides and files of equal contents. A symbolic link or
// junction on either side is never identical (links are not followed).
bool TreesLookIdentical(const base::FilePath& a, const base::FilePath& b);

#endif  // OSTREL_INSTALLER_UTIL_FILE_WORK_ITEM_UTIL_H_
