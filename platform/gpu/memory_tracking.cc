/*
 * Keeps a byte count of GPU memory and reports its changes to observers. A MemoryTypeTracker holds
 * one share of a MemoryTracker's count: it checks an allocation or free against its own count,
 * then forwards it as a signed delta, and its destructor returns what is left. MemoryTracker
 * applies the delta under its lock and calls the observers after releasing it.
 */
#include "gpu/memory_tracking.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/check.h"

namespace gpu {

MemoryTracker::MemoryTracker(CommandBufferId id, GpuPeakMemoryAllocationSource source)
    : id_(id), source_(source) {}

MemoryTracker::~MemoryTracker() {
  DCHECK(observers_.empty()) << "memory tracker destroyed with observers";
}

void MemoryTracker::TrackMemoryAllocatedChange(int64_t delta) {
  uint64_t old_size;
  uint64_t new_size;
  std::vector<Observer*> observers;
  {
    base::AutoLock lock(lock_);
    old_size = size_;
    if (delta < 0) {
      // Negating the lowest int64_t directly would overflow, so one is added first and given back
      // after the cast: -5 becomes 4, then 5.
      const uint64_t freed = static_cast<uint64_t>(-(delta + 1)) + 1;
      CHECK(freed <= size_) << "more GPU memory freed than allocated";
      size_ -= freed;
    } else {
      // Compares with the room left, because the sum itself could wrap around and look small.
      CHECK(static_cast<uint64_t>(delta) <= std::numeric_limits<uint64_t>::max() - size_)
          << "GPU memory count overflows";
      size_ += static_cast<uint64_t>(delta);
    }
    new_size = size_;
    // Copied so that the calls below run unlocked; an observer may then call GetSize or
    // RemoveObserver, which take lock_ themselves.
    observers = observers_;
  }
  if (old_size == new_size)
    return;
  for (Observer* observer : observers)
    observer->OnMemoryAllocatedChange(id_, old_size, new_size, source_);
}

uint64_t MemoryTracker::GetSize() const {
  base::AutoLock lock(lock_);
  return size_;
}

void MemoryTracker::AddObserver(Observer* observer) {
  CHECK(observer);
  base::AutoLock lock(lock_);
  // A second entry would be told of each change twice, and RemoveObserver erases just one.
  CHECK(std::find(observers_.begin(), observers_.end(), observer) == observers_.end());
  observers_.push_back(observer);
}

void MemoryTracker::RemoveObserver(Observer* observer) {
  base::AutoLock lock(lock_);
  auto it = std::find(observers_.begin(), observers_.end(), observer);
  CHECK(it != observers_.end()) << "removing an observer that was not added";
  observers_.erase(it);
}

MemoryTypeTracker::MemoryTypeTracker(scoped_refptr<MemoryTracker> tracker)
    : tracker_(std::move(tracker)) {}

MemoryTypeTracker::~MemoryTypeTracker() {
  if (mem_represented_ > 0)
    TrackMemFree(mem_represented_);
}

void MemoryTypeTracker::TrackMemAlloc(size_t bytes) {
  CHECK(bytes <= std::numeric_limits<size_t>::max() - mem_represented_);
  // The amount travels on as an int64_t delta, so it must fit one.
  CHECK(bytes <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
  mem_represented_ += bytes;
  if (tracker_ && bytes)
    tracker_->TrackMemoryAllocatedChange(static_cast<int64_t>(bytes));
}

void MemoryTypeTracker::TrackMemFree(size_t bytes) {
  CHECK(bytes <= mem_represented_) << "more memory freed than this tracker holds";
  mem_represented_ -= bytes;
  if (tracker_ && bytes)
    tracker_->TrackMemoryAllocatedChange(-static_cast<int64_t>(bytes));
}

}  // namespace gpu
