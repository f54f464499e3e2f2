/*
 * Hands out byte blocks that carry a one-byte tag in front of the caller's pointer, from the heap
 * or from a mapped temporary file. Allocate picks the source by size and tries the other one when
 * the first fails. File blocks are entered in a mutex-guarded registry keyed by the caller's
 * pointer, and Free looks there first; a pointer it does not find must carry the heap tag. The
 * registry and the two failure switches are shared by every allocator object, so a block may be
 * released through a different object from the one that allocated it.
 */
#include "tamblor/memory_allocator.h"

#include <string.h>

#include <atomic>
#include <map>
#include <mutex>
#include <new>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/process/memory.h"

namespace tamblor {
namespace {

constexpr size_t kOwnerSize = sizeof(uint64_t);
// Open or create, read and write, temporary, delete on close.
constexpr uint32_t kTempFileFlags = 0x2864;
// Others may neither read nor write the file (Windows).
constexpr uint32_t kTempFileExclusive =
    base::File::FLAG_WIN_EXCLUSIVE_READ | base::File::FLAG_WIN_EXCLUSIVE_WRITE;

std::atomic<bool> g_heap_fails{false};
std::atomic<bool> g_temp_file_fails{false};

// Live file blocks, by the caller's pointer.
struct Registry {
  std::mutex lock;
  std::map<const uint8_t*, TempFileMapping*> blocks;
};

// NoDestructor keeps the registry alive through process exit, so blocks released by late static
// destructors can still be looked up.
Registry& GetRegistry() {
  static base::NoDestructor<Registry> registry;
  return *registry;
}

uint8_t* HeapBlock(size_t total) {
  if (g_heap_fails.load(std::memory_order_relaxed))
    return nullptr;
  void* memory = nullptr;
  if (!base::UncheckedMalloc(total, &memory))
    return nullptr;
  uint8_t* block = static_cast<uint8_t*>(memory);
  block[0] = kHeapBlockTag;
  // The caller's pointer is one past what the heap returned, so it is odd-aligned and Free must
  // step back one byte before releasing it.
  return block + 1;
}

}  // namespace

TempFileMapping* TempFileMapping::Create() {
  void* memory = nullptr;
  if (!base::UncheckedMalloc(sizeof(TempFileMapping), &memory))
    return nullptr;
  // Placement new on unchecked memory means plain delete does not fit: Destroy runs the destructor
  // by hand and returns the memory with UncheckedFree.
  return new (memory) TempFileMapping();
}

void TempFileMapping::Destroy(TempFileMapping* mapping) {
  if (!mapping)
    return;
  mapping->~TempFileMapping();
  base::UncheckedFree(mapping);
}

TempFileMapping::~TempFileMapping() {
  // The view goes first, while the file behind it is still open; closing the file then removes it.
  mapping_.Close();
  file_.Close();
}

bool TempFileMapping::Initialize(size_t size) {
  if (g_temp_file_fails.load(std::memory_order_relaxed))
    return false;
  // Keeps size + 8 from wrapping and within the signed 64-bit length that SetLength takes.
  if (size > static_cast<size_t>(INT64_MAX) - kOwnerSize)
    return false;
  base::FilePath path;
  if (base::CreateTemporaryFile(&path))
    file_ = base::File(path, kTempFileFlags | kTempFileExclusive);
  if (!file_.IsValid()) {
    // The temporary file was created but not opened with delete on close, so it has to be removed
    // by name.
    if (!path.empty())
      base::DeleteFile(path);
    return false;
  }
  const size_t total = size + kOwnerSize;
  if (!file_.SetLength(static_cast<int64_t>(total))) {
    file_.Close();
    return false;
  }
  if (!mapping_.Create(file_.GetPlatformFile(), total)) {
    file_.Close();
    return false;
  }
  // Widened to 64 bits so that the prefix is 8 bytes on 32-bit builds too.
  const uint64_t self = reinterpret_cast<uintptr_t>(this);
  memcpy(mapping_.View(), &self, kOwnerSize);
  return true;
}

uint8_t* TempFileMapping::Memory() const {
  if (!mapping_.IsValid())
    return nullptr;
  return static_cast<uint8_t*>(mapping_.View()) + kOwnerSize;
}

// static
TempFileMapping* TempFileMapping::FromBlock(const uint8_t* tag_byte) {
  if (!tag_byte)
    return nullptr;
  uint64_t owner = 0;
  // Valid for the tag byte of a file block only: a heap block has no 8 bytes of its own in front
  // of the tag.
  memcpy(&owner, tag_byte - kOwnerSize, kOwnerSize);
  return reinterpret_cast<TempFileMapping*>(static_cast<uintptr_t>(owner));
}

uint8_t* HeapOrFileAllocator::Allocate(size_t size) {
  // Leaves room for the tag and the owner address, so neither addition can wrap.
  if (size >= SIZE_MAX - kOwnerSize - 1)
    return nullptr;
  const size_t total = size + 1;
  // The tag counts towards the limit: a request of 5242878 bytes makes 5242879 and tries the heap,
  // while 5242879 makes 5242880 and goes straight to a file.
  if (total <= kLargestHeapBlock) {
    if (uint8_t* block = HeapBlock(total))
      return block;
  }
  if (TempFileMapping* mapping = TempFileMapping::Create()) {
    if (mapping->Initialize(total)) {
      uint8_t* memory = mapping->Memory();
      memory[0] = kFileBlockTag;
      uint8_t* block = memory + 1;
      Registry& registry = GetRegistry();
      std::lock_guard<std::mutex> hold(registry.lock);
      registry.blocks[block] = mapping;
      return block;
    }
    TempFileMapping::Destroy(mapping);
  }
  // Last resort: the first heap attempt for a large block, a second one for a small block.
  return HeapBlock(total);
}

void HeapOrFileAllocator::Free(uint8_t* block, size_t /*size*/) {
  if (!block)
    return;
  TempFileMapping* owner = nullptr;
  {
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    auto it = registry.blocks.find(block);
    if (it != registry.blocks.end()) {
      owner = it->second;
      // The entry is erased before the mapping is destroyed. Once unmapped, the address could be
      // given to another thread's new block, whose entry a later erase would remove. The slower
      // unmapping and closing also stay outside the lock.
      registry.blocks.erase(it);
    }
  }
  if (owner) {
    TempFileMapping::Destroy(owner);
    return;
  }
  // Not a live file block: it must be a heap block.
  if (block[-1] != kHeapBlockTag)
    LOG(FATAL) << "Bad block tag " << static_cast<int>(block[-1]);
  base::UncheckedFree(block - 1);
}

namespace internal {

bool IsLiveFileBlock(const uint8_t* block) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  return registry.blocks.count(block) != 0;
}

int64_t FileBlockFileLengthForTesting(const uint8_t* block) {
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  auto it = registry.blocks.find(block);
  // The length is read under the lock, since Free must take the same lock to erase the entry
  // before it destroys the mapping.
  return it == registry.blocks.end() ? -1 : it->second->FileLength();
}

void SetHeapFailsForTesting(bool fails) {
  g_heap_fails.store(fails);
}

void SetTempFileFailsForTesting(bool fails) {
  g_temp_file_fails.store(fails);
}

}  // namespace internal
}  // namespace tamblor
