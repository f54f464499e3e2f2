#ifndef BASE_FUNCTIONAL_IDENTITY_H_
#define BASE_FUNCTIONAL_IDENTITY_H_

#include <functional>

namespace base {

// Returns its argument unchanged (a default projection).
using identity = std::identity;

}  // namespace base

#endif  // BASE_FUNCTIONAL_IDENTITY_H_
