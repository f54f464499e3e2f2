#ifndef GPU_MEMORY_TRACKING_H_
#define GPU_MEMORY_TRACKING_H_

#include <stddef.h>
#include <stdint.h>

#include "base/memory/ref_counted.h"
#include <vector>
#include "base/synchronization/lock.h"
#include "gpu/command_buffer_id.h"

namespace gpu {

// Who holds GPU memory, as the peak memory report groups it.
enum class GpuPeakMemoryAllocationSource : int32_t {
  UNKNOWN = 0,
  COMMAND_BUFFER = 1,
  SHARED_CONTEXT_STATE = 2,
  SHARED_IMAGE_STUB = 3,
  KELVAR = 4,
  kMaxValue = KELVAR,
};

// Counts the GPU memory that one client holds (its textures, back buffers
// ...) and tells observers about every change. Thread-safe; observers are
// told on the thread that made the change, without the lock held.
class MemoryTracker : public base::RefCountedThreadSafe<MemoryTracker> {
 public:
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void OnMemoryAllocatedChange(CommandBufferId id,
                                         uint64_t old_size,
                                         uint64_t new_size,
                                         GpuPeakMemoryAllocationSource source) = 0;
  };

  // |id| and |source| are what observers are told with each change.
  explicit MemoryTracker(
      CommandBufferId id = CommandBufferId(),
      GpuPeakMemoryAllocationSource source = GpuPeakMemoryAllocationSource::UNKNOWN);
  MemoryTracker(const MemoryTracker&) = delete;
  MemoryTracker& operator=(const MemoryTracker&) = delete;

  // CHECKs that the size does not go below zero or overflow.
  void TrackMemoryAllocatedChange(int64_t delta);
  uint64_t GetSize() const;
  CommandBufferId command_buffer_id() const { return id_; }
  GpuPeakMemoryAllocationSource source() const { return source_; }

  // The observer must be removed before it is destroyed.
  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  friend class base::RefCountedThreadSafe<MemoryTracker>;
  ~MemoryTracker();

  const CommandBufferId id_;
  const GpuPeakMemoryAllocationSource source_;
  mutable base::Lock lock_;
  uint64_t size_ = 0;
  std::vector<Observer*> observers_;
};

// The part of a MemoryTracker's count that one kind of allocation (say, a
// device's back buffers) holds; what it still holds is given back when it
// is destroyed. One thread at a time.
class MemoryTypeTracker {
 public:
  // |tracker| may be null: only the local count is kept.
  explicit MemoryTypeTracker(scoped_refptr<MemoryTracker> tracker);
  MemoryTypeTracker(const MemoryTypeTracker&) = delete;
  MemoryTypeTracker& operator=(const MemoryTypeTracker&) = delete;
  ~MemoryTypeTracker();

  void TrackMemAlloc(size_t bytes);
  // CHECKs that no more is freed than this tracker holds.
  void TrackMemFree(size_t bytes);
  size_t GetMemRepresented() const { return mem_represented_; }
  MemoryTracker* memory_tracker() const { return tracker_.get(); }

 private:
  const scoped_refptr<MemoryTracker> tracker_;
  size_t mem_represented_ = 0;
};

}  // namespace gpu

#endif  // GPU_MEMORY_TRACKING_H_
