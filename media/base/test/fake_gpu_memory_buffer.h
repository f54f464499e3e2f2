/*
 * Stands in for a GPU buffer with plain heap memory, so that mapping code can be tested for both
 * success and failure. Map stores its outcome in a flag owned by the test, and memory() consults
 * that flag before handing out plane addresses.
 */
#ifndef MEDIA_BASE_TEST_FAKE_GPU_MEMORY_BUFFER_H_
#define MEDIA_BASE_TEST_FAKE_GPU_MEMORY_BUFFER_H_

#include <cstdint>
#include <vector>

#include "gfx/buffer_format_util.h"
#include "gfx/gpu_memory_buffer.h"

namespace media::test {

// A CPU-memory buffer whose mapping can be made to fail; `*mapped` follows
// Map and Unmap. Plane p starts at p x plane_bytes with stride `stride`.
class FakeGpuMemoryBuffer : public gfx::GpuMemoryBuffer {
 public:
  // `mapped` must be non-null and outlive the buffer. Room is made for four planes of full height,
  // whatever the format: stride 64 and height 16 give 4096 bytes, with plane 1 at offset 1024.
  FakeGpuMemoryBuffer(gfx::Size size,
                      gfx::BufferFormat format,
                      int stride,
                      bool map_succeeds,
                      bool* mapped)
      : size_(size),
        format_(format),
        stride_(stride),
        map_succeeds_(map_succeeds),
        mapped_(mapped),
        memory_(static_cast<size_t>(stride) * static_cast<size_t>(size.height()) * 4) {}
  // The assignment is intended: the flag is written on failure too, then returned.
  bool Map() override { return *mapped_ = map_succeeds_; }
  void* memory(size_t plane) override {
    // Null unless mapped, so use without a successful Map shows up in a test.
    return *mapped_ ? memory_.data() + plane * plane_bytes() : nullptr;
  }
  void Unmap() override { *mapped_ = false; }
  gfx::Size GetSize() const override { return size_; }
  gfx::BufferFormat GetFormat() const override { return format_; }
  int stride(size_t) const override { return stride_; }
  gfx::GpuMemoryBufferId GetId() const override {
    // Every instance has the same id, so ids cannot tell two of these buffers apart.
    return gfx::GpuMemoryBufferId::FromUnsafeValue(1);
  }
  gfx::GpuMemoryBufferType GetType() const override { return gfx::SHARED_MEMORY_BUFFER; }
  gfx::GpuMemoryBufferHandle CloneHandle() const override { return {}; }

  // Reaches the bytes whether mapped or not, for filling or checking them.
  std::vector<uint8_t>& bytes() { return memory_; }
  size_t plane_bytes() const {
    return static_cast<size_t>(stride_) * static_cast<size_t>(size_.height());
  }

 private:
  gfx::Size size_;
  gfx::BufferFormat format_;
  int stride_;
  bool map_succeeds_;
  bool* mapped_;
  std::vector<uint8_t> memory_;
};

}  // namespace media::test

#endif  // MEDIA_BASE_TEST_FAKE_GPU_MEMORY_BUFFER_H_
