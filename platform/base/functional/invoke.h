#ifndef BASE_FUNCTIONAL_INVOKE_H_
#define BASE_FUNCTIONAL_INVOKE_H_

#include <functional>
#include <type_traits>

namespace base {

using std::invoke;
using std::invoke_result;
using std::invoke_result_t;

}  // namespace base

#endif  // BASE_FUNCTIONAL_INVOKE_H_
