#ifndef BASE_MEMORY_PAGE_SIZE_H_
#define BASE_MEMORY_PAGE_SIZE_H_

#include <stddef.h>

#include "base/base_export.h"

namespace base {

// The virtual memory page size (a power of two), as mappings are aligned.
BASE_EXPORT size_t GetPageSize();

}  // namespace base

#endif  // BASE_MEMORY_PAGE_SIZE_H_
