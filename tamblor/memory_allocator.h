#ifndef TAMBLOR_MEMORY_ALLOCATOR_H_
#define TAMBLOR_MEMORY_ALLOCATOR_H_

// Byte blocks for stream buffers: small ones from the heap, large ones (or
// any the heap refuses) from a memory-mapped temporary file.
//
// Each block is preceded by a tag byte: 0xF0 for a heap block, 0x0F for a
// file block. A file block's file starts with the owner's address, then the
// tag, then the caller's bytes. The owner address in the file is never
// trusted on release: the owner is found through a process-local registry of
// live file blocks, so a rewritten temporary file cannot steer a free.

#include <stddef.h>
#include <stdint.h>

#include "base/files/file.h"

namespace tamblor {

inline constexpr uint8_t kHeapBlockTag = 0xF0;
inline constexpr uint8_t kFileBlockTag = 0x0F;
// Largest heap block tried first, tag byte included.
inline constexpr size_t kLargestHeapBlock = 0x4FFFFF;

// A read-write mapping of a whole file: mmap on POSIX, a file-mapping object
// and view on Windows.
class FileMapping {
 public:
  FileMapping() = default;
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;
  ~FileMapping() { Close(); }

  // Maps the first |size| bytes of |file| read-write. False on failure, with
  // nothing left open.
  bool Create(base::PlatformFile file, size_t size);
  void Close();
  bool IsValid() const { return view_ != nullptr; }
  void* View() const { return view_; }

 private:
  void* handle_ = nullptr;  // The mapping object (Windows only).
  void* view_ = nullptr;
  size_t size_ = 0;
};

// A temporary file of a block's size plus 8, removed when closed.
class TempFileMapping {
 public:
  // Null when the object cannot be allocated.
  static TempFileMapping* Create();
  // Destroys and releases an object from Create.
  static void Destroy(TempFileMapping* mapping);

  TempFileMapping(const TempFileMapping&) = delete;
  TempFileMapping& operator=(const TempFileMapping&) = delete;

  // Creates, sizes and maps a file of |size| + 8 bytes; stores this object's
  // address in its first 8 bytes.
  bool Initialize(size_t size);
  // The first byte after the owner address, or null without a view.
  uint8_t* Memory() const;
  bool IsValid() const { return mapping_.IsValid(); }
  // The owner address stored in the 8 bytes before |tag_byte|; null for null.
  // Informational only: Free does not rely on it.
  static TempFileMapping* FromBlock(const uint8_t* tag_byte);
  int64_t FileLength() { return file_.GetLength(); }

 private:
  TempFileMapping() = default;
  ~TempFileMapping();

  base::File file_;
  FileMapping mapping_;
};

class HeapOrFileAllocator {
 public:
  // A pointer to |size| writable bytes, or null when the heap and a temporary
  // file both failed.
  uint8_t* Allocate(size_t size);
  // Releases a block from Allocate; |size| is not needed. Null is ignored.
  void Free(uint8_t* block, size_t size = 0);
};

namespace internal {
// True when |block| was returned by Allocate from a temporary file and has
// not been released.
bool IsLiveFileBlock(const uint8_t* block);
// The length of a live file block's temporary file, or -1.
int64_t FileBlockFileLengthForTesting(const uint8_t* block);
// Test hooks: make heap blocks or temporary files fail.
void SetHeapFailsForTesting(bool fails);
void SetTempFileFailsForTesting(bool fails);
}  // namespace internal

}  // namespace tamblor

#endif  // TAMBLOR_MEMORY_ALLOCATOR_H_
