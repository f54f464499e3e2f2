#ifndef MEDIA_BASE_RANGES_H_
#define MEDIA_BASE_RANGES_H_

#include <cstddef>
#include <utility>
#include <vector>

namespace media {

// An ordered list of [start, end) ranges, kept exactly as its producer
// added them: no merging or reordering.
template <typename T>
class Ranges {
 public:
  void Add(T start, T end) { ranges_.emplace_back(start, end); }
  size_t size() const { return ranges_.size(); }
  T start(size_t i) const { return ranges_[i].first; }
  T end(size_t i) const { return ranges_[i].second; }
  void clear() { ranges_.clear(); }

  friend bool operator==(const Ranges& a, const Ranges& b) { return a.ranges_ == b.ranges_; }

 private:
  std::vector<std::pair<T, T>> ranges_;
};

}  // namespace media

#endif  // MEDIA_BASE_RANGES_H_
