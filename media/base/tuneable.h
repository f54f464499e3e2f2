#ifndef MEDIA_BASE_TUNEABLE_H_
#define MEDIA_BASE_TUNEABLE_H_

#include <cstddef>

#include "base/time/time.h"
#include "media/base/media_export.h"

namespace media {

// A constant that experiments may change: read once, at construction, from
// the parameter `name` of kMediaOptimizer, clamped to [minimum, maximum].
// Durations are configured in whole milliseconds.
template <typename T>
class MEDIA_EXPORT Tuneable {
 public:
  Tuneable(const char* name, T minimum, T default_value, T maximum);
  ~Tuneable();

  T value() const { return t_; }
  // Stored unclamped.
  void set_for_testing(T value);

 private:
  T t_;
};

extern template class MEDIA_EXPORT Tuneable<int>;
extern template class MEDIA_EXPORT Tuneable<base::TimeDelta>;
extern template class MEDIA_EXPORT Tuneable<size_t>;

}  // namespace media

#endif  // MEDIA_BASE_TUNEABLE_H_
