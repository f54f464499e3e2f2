#include "media/base/tuneable.h"

#include <algorithm>

#include "base/check.h"
#include "base/metrics/field_trial_params.h"
#include "media/base/media_switches.h"

namespace media {
namespace {

int GetParam(const char* name, int minimum, int default_value, int maximum) {
  CHECK(!(maximum < minimum));
  const int value = base::FeatureParam<int>(&kMediaOptimizer, name, default_value).Get();
  return std::clamp(value, minimum, maximum);
}

// The experiment parameter is a 32-bit integer: durations in whole
// milliseconds, sizes by their low 32 bits (sign-extended back).
int ToParam(int v) {
  return v;
}
int ToParam(base::TimeDelta v) {
  return static_cast<int>(v.InMilliseconds());
}
int ToParam(size_t v) {
  return static_cast<int>(v);
}
void FromParam(int p, int* out) {
  *out = p;
}
void FromParam(int p, base::TimeDelta* out) {
  *out = base::Milliseconds(p);
}
void FromParam(int p, size_t* out) {
  *out = static_cast<size_t>(static_cast<int64_t>(p));
}

}  // namespace

template <typename T>
Tuneable<T>::Tuneable(const char* name, T minimum, T default_value, T maximum) {
  FromParam(GetParam(name, ToParam(minimum), ToParam(default_value), ToParam(maximum)), &t_);
}

template <typename T>
Tuneable<T>::~Tuneable() = default;

template class Tuneable<int>;
template class Tuneable<base::TimeDelta>;
template class Tuneable<size_t>;

}  // namespace media
