#include "base/memory/page_size.h"

#include <windows.h>

namespace base {

size_t GetPageSize() {
  static const size_t page_size = [] {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return static_cast<size_t>(info.dwPageSize);
  }();
  return page_size;
}

}  // namespace base
