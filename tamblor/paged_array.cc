/*
 * Builds the page table first and then each page, undoing everything if an allocation fails.
 */
#include "tamblor/paged_array.h"

#include "base/process/memory.h"

namespace tamblor {

bool PagedIntArray::Allocate(size_t size) {
  Clear();
  size_ = size;
  // Rounds up to whole pages: 262144 entries need one page, 262145 need two.
  const size_t pages = (size + kPagedIntArrayPageMask) >> kPagedIntArrayPageShift;
  void* table = nullptr;
  if (!base::UncheckedMalloc(pages * sizeof(int32_t*), &table)) {
    Clear();
    return false;
  }
  pages_ = static_cast<int32_t**>(table);
  for (size_t i = 0; i < pages; ++i) {
    void* page = nullptr;
    if (!base::UncheckedMalloc(kPagedIntArrayPageSize * sizeof(int32_t), &page)) {
      Clear();
      return false;
    }
    pages_[i] = static_cast<int32_t*>(page);
    // Counted page by page, so Clear after a failure frees only the table slots already filled.
    page_count_ = i + 1;
  }
  return true;
}

void PagedIntArray::Clear() {
  if (pages_) {
    for (size_t i = page_count_; i-- > 0;)
      base::UncheckedFree(pages_[i]);
    base::UncheckedFree(pages_);
  }
  pages_ = nullptr;
  size_ = 0;
  page_count_ = 0;
}

}  // namespace tamblor
