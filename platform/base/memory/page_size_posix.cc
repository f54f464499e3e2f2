#include "base/memory/page_size.h"

#include <unistd.h>

namespace base {

size_t GetPageSize() {
  static const size_t page_size = [] {
    const long rv = sysconf(_SC_PAGESIZE);
    return rv > 0 ? static_cast<size_t>(rv) : static_cast<size_t>(4096);
  }();
  return page_size;
}

}  // namespace base
