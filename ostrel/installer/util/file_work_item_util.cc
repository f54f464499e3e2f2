#include "ostrel/installer/util/file_work_item_util.h"

#include <set>
#include <utility>
#include <vector>

#include "base/files/file.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"

namespace {

// The names of the direct entries of |dir|, links included; false when one
// of them is a link.
bool ListEntries(const base::FilePath& dir, std::set<base::FilePath::StringType>* names) {
  base::FileEnumerator entries(dir, false,
                               base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES |
                                   base::FileEnumerator::SHOW_SYM_LINKS);
  for (base::FilePath entry = entries.Next(); !entry.empty(); entry = entries.Next()) {
    if (IsLinkOrReparsePoint(entry))
      return false;
    names->insert(entry.BaseName().value());
  }
  return true;
}

}  // namespace

bool TreesLookIdentical(const base::FilePath& a, const base::FilePath& b) {
  // An explicit stack: a deep tree cannot exhaust the thread's.
  std::vector<std::pair<base::FilePath, base::FilePath>> pending = {{a, b}};
  while (!pending.empty()) {
    const auto [left, right] = std::move(pending.back());
    pending.pop_back();
    base::File::Info left_info;
    base::File::Info right_info;
    if (IsLinkOrReparsePoint(left) || IsLinkOrReparsePoint(right) || !base::GetFileInfo(left, &left_info) ||
        !base::GetFileInfo(right, &right_info)) {
      return false;
    }
    if (left_info.is_directory != right_info.is_directory)
      return false;
    if (!left_info.is_directory) {
      if (left_info.size != right_info.size || !base::ContentsEqual(left, right))
        return false;
      continue;
    }
    std::set<base::FilePath::StringType> left_names;
    std::set<base::FilePath::StringType> right_names;
    if (!ListEntries(left, &left_names) || !ListEntries(right, &right_names) ||
        left_names != right_names) {
      return false;
    }
    for (const auto& name : left_names)
      pending.emplace_back(left.Append(name), right.Append(name));
  }
  return true;
}
