/*
 * Lends out mapped buffers and takes them back for reuse. A request is served from the idle list
 * when the size matches, and otherwise creates and maps new memory; destroying the Handle sends
 * the buffer back through ReleaseBuffer(). The idle list, its current size and the shutdown flag
 * are shared between threads and are touched only under lock_.
 */
#include "base/memory/unsafe_shared_memory_pool.h"

namespace base {

UnsafeSharedMemoryPool::Handle::Handle(UnsafeSharedMemoryRegion region,
                                       WritableSharedMemoryMapping mapping,
                                       scoped_refptr<UnsafeSharedMemoryPool> pool)
    : region_(std::move(region)), mapping_(std::move(mapping)), pool_(std::move(pool)) {}

UnsafeSharedMemoryPool::Handle::~Handle() {
  // pool_ is still held here, so the pool outlives this call even when the handle has the last
  // reference.
  pool_->ReleaseBuffer(std::move(region_), std::move(mapping_));
}

UnsafeSharedMemoryPool::UnsafeSharedMemoryPool() = default;
UnsafeSharedMemoryPool::~UnsafeSharedMemoryPool() = default;

std::unique_ptr<UnsafeSharedMemoryPool::Handle> UnsafeSharedMemoryPool::MaybeAllocateBuffer(
    size_t region_size) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (is_shutdown_)
      return nullptr;
    if (region_size != region_size_) {
      // Idle buffers all have region_size_ bytes, so they must go before the size changes.
      buffers_.clear();
      region_size_ = region_size;
    }
    if (!buffers_.empty()) {
      auto buffer = std::move(buffers_.back());
      buffers_.pop_back();
      // The Handle constructor is private, which rules out std::make_unique. Passing this adds a
      // reference to the pool.
      return std::unique_ptr<Handle>(
          new Handle(std::move(buffer.first), std::move(buffer.second), this));
    }
  }
  // New memory is made outside the lock.
  UnsafeSharedMemoryRegion region = UnsafeSharedMemoryRegion::Create(region_size);
  if (!region.IsValid())
    return nullptr;
  WritableSharedMemoryMapping mapping = region.Map();
  if (!mapping.IsValid())
    return nullptr;
  // Shutdown() or a request of another size may have run since the lock was released; the buffer
  // is still lent out, and ReleaseBuffer() checks again on return.
  return std::unique_ptr<Handle>(new Handle(std::move(region), std::move(mapping), this));
}

void UnsafeSharedMemoryPool::Shutdown() {
  std::lock_guard<std::mutex> guard(lock_);
  is_shutdown_ = true;
  buffers_.clear();
}

void UnsafeSharedMemoryPool::ReleaseBuffer(UnsafeSharedMemoryRegion region,
                                           WritableSharedMemoryMapping mapping) {
  std::lock_guard<std::mutex> guard(lock_);
  // Buffers of a size no longer asked for, or after shutdown, just go.
  if (is_shutdown_ || region.GetSize() != region_size_)
    return;
  buffers_.emplace_back(std::move(region), std::move(mapping));
}

}  // namespace base
