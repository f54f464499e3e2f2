/*
 * Walks a directory tree breadth first, reading one directory at a time and handing out one entry
 * per call. The constructors just queue the root in pending_; the disk is first touched by Next(),
 * which takes a directory from the front of the queue, has the platform's ReadDirectory() fill
 * entries_, and steps current_ through them. Subdirectories met on the way join the back of the
 * queue. GetInfo() reads current_ and entries_ as Next() left them, so it has to be called before
 * the following Next().
 */
#include "base/files/file_enumerator.h"

#include <algorithm>

#include "base/files/file_path_rules.h"

namespace base {

FileEnumerator::FileInfo::FileInfo() = default;
FileEnumerator::FileInfo::FileInfo(const FileInfo&) = default;
FileEnumerator::FileInfo& FileEnumerator::FileInfo::operator=(const FileInfo&) = default;
FileEnumerator::FileInfo::~FileInfo() = default;

FileEnumerator::FileEnumerator(const FilePath& root_path, bool recursive, int file_type)
    : FileEnumerator(root_path, recursive, file_type, FilePath::StringType()) {}

FileEnumerator::FileEnumerator(const FilePath& root_path,
                               bool recursive,
                               int file_type,
                               const FilePath::StringType& pattern)
    : FileEnumerator(root_path, recursive, file_type, pattern, FolderSearchPolicy::MATCH_ONLY) {}

FileEnumerator::FileEnumerator(const FilePath& root_path,
                               bool recursive,
                               int file_type,
                               const FilePath::StringType& pattern,
                               FolderSearchPolicy folder_search_policy)
    : FileEnumerator(root_path,
                     recursive,
                     file_type,
                     pattern,
                     folder_search_policy,
                     ErrorPolicy::IGNORE_ERRORS) {}

FileEnumerator::FileEnumerator(const FilePath& root_path,
                               bool recursive,
                               int file_type,
                               const FilePath::StringType& pattern,
                               FolderSearchPolicy folder_search_policy,
                               ErrorPolicy error_policy)
    : root_path_(root_path),
      recursive_(recursive),
      file_type_(file_type),
      pattern_(pattern),
      folder_search_policy_(folder_search_policy),
      error_policy_(error_policy) {
  // The root is queued like a subdirectory found later, so its contents are listed but the root
  // itself is not returned.
  pending_.push_back(root_path_);
}

FileEnumerator::~FileEnumerator() = default;

FilePath FileEnumerator::Next() {
  for (;;) {
    while (current_ < entries_.size()) {
      // current_ moves on before the tests, so a returned entry sits at current_ - 1, where
      // GetInfo() looks for it.
      const FileInfo& entry = entries_[current_++];
      const FilePath path = current_dir_.Append(entry.name_);
      const bool is_dot_dot = entry.name_.value() == FilePath::kParentDirectory;
      const bool matches = pattern_.empty() || MatchesPattern(pattern_, entry.name_.value(),
                                                              internal::kNativePathStyle ==
                                                                  internal::PathStyle::kWindows);
      // Queueing does not depend on the type filter, so a walk for FILES still descends into
      // directories it does not return. Entering ".." would climb out of the root. is_link_ stays
      // set even when info_ describes the link's target, so a link to a directory is stopped here
      // too.
      if (recursive_ && !is_dot_dot && entry.info_.is_directory && !entry.is_link_ &&
          (matches || folder_search_policy_ == FolderSearchPolicy::ALL)) {
        pending_.push_back(path);
      }
      if (matches && IsTypeMatched(entry.info_.is_directory))
        return path;
    }
    if (pending_.empty() ||
        (error_ != File::FILE_OK && error_policy_ == ErrorPolicy::STOP_ENUMERATION)) {
      entries_.clear();
      current_ = 0;
      return FilePath();
    }
    current_dir_ = pending_.front();
    pending_.pop_front();
    entries_.clear();
    current_ = 0;
    // With IGNORE_ERRORS a failed read just continues the loop, and entries read before the
    // failure are still handed out. STOP_ENUMERATION drops them and the queue, so later calls keep
    // returning an empty path.
    if (!ReadDirectory(current_dir_) && error_policy_ == ErrorPolicy::STOP_ENUMERATION) {
      entries_.clear();
      pending_.clear();
      return FilePath();
    }
  }
}

FileEnumerator::FileInfo FileEnumerator::GetInfo() const {
  // current_ is 0 before the first Next() and after the end, when there is no entry to describe.
  if (current_ == 0 || current_ > entries_.size())
    return FileInfo();
  return entries_[current_ - 1];
}

bool FileEnumerator::IsTypeMatched(bool is_dir) const {
  // ".." counts as a directory, so listing it takes DIRECTORIES as well as INCLUDE_DOT_DOT.
  return (file_type_ & (is_dir ? DIRECTORIES : FILES)) != 0;
}

// static
bool FileEnumerator::MatchesPattern(FilePath::StringPieceType pattern,
                                    FilePath::StringPieceType name,
                                    bool ignore_case) {
  auto same = [ignore_case](FilePath::CharType a, FilePath::CharType b) {
    if (!ignore_case)
      return a == b;
    return internal::PathRules<FilePath::CharType>::CompareIgnoreCase(
               FilePath::StringPieceType(&a, 1), FilePath::StringPieceType(&b, 1)) == 0;
  };
  // Greedy matching with one backtrack point: linear in practice, and never
  // worse than |pattern| * |name|.
  size_t p = 0, n = 0;
  size_t star = FilePath::StringPieceType::npos, star_n = 0;
  while (n < name.size()) {
    // The star test comes first so that a '*' in the name cannot consume the pattern's star as an
    // ordinary character.
    if (p < pattern.size() && pattern[p] == FilePath::CharType('*')) {
      star = p++;
      star_n = n;
    } else if (p < pattern.size() &&
               (pattern[p] == FilePath::CharType('?') || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (star != FilePath::StringPieceType::npos) {
      // Let the latest star swallow one more character and retry. For "a*c" on "abcc", the star
      // first takes "b", the 'c' matches too early, and the retry with "bc" succeeds. Earlier
      // stars need no retry, as the latest one can absorb whatever they would.
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  // Stars left over match the empty string, so "a**" matches "a".
  while (p < pattern.size() && pattern[p] == FilePath::CharType('*'))
    ++p;
  return p == pattern.size();
}

}  // namespace base
