#include "media/base/tuneable.h"

namespace media {

template <typename T>
void Tuneable<T>::set_for_testing(T value) {
  t_ = value;
}

template void Tuneable<int>::set_for_testing(int);
template void Tuneable<base::TimeDelta>::set_for_testing(base::TimeDelta);
template void Tuneable<size_t>::set_for_testing(size_t);

}  // namespace media
