/*
 * Records the size and identity of an allocated buffer and reports them to memory tracing. The
 * constructor extracts what is needed from the handle, so a later dump does not need the handle
 * any more.
 */
#include "gpu/gpu_memory_buffer_manager.h"

#include <inttypes.h>

#include "base/strings/stringprintf.h"
#include "base/trace_event/memory_allocator_dump.h"
#include "base/trace_event/process_memory_dump.h"
#include "gfx/buffer_format_util.h"

namespace gpu {

GpuMemoryBufferManager::AllocatedBufferInfo::AllocatedBufferInfo(
    const gfx::GpuMemoryBufferHandle& handle,
    const gfx::Size& size,
    gfx::BufferFormat format)
    : buffer_id_(handle.id), type_(handle.type) {
  if (!gfx::BufferSizeForBufferFormatChecked(size, format, &size_in_bytes_))
    size_in_bytes_ = 0;
  // For other kinds of buffer the token stays empty, which OnMemoryDump() takes as having no
  // region to link to.
  if (type_ == gfx::SHARED_MEMORY_BUFFER && handle.region.IsValid())
    shared_memory_guid_ = handle.region.GetGUID();
}

GpuMemoryBufferManager::AllocatedBufferInfo::~AllocatedBufferInfo() = default;

bool GpuMemoryBufferManager::AllocatedBufferInfo::OnMemoryDump(
    base::trace_event::ProcessMemoryDump* pmd,
    int /*client_id*/,
    uint64_t client_tracing_process_id) const {
  using base::trace_event::MemoryAllocatorDump;
  // Tracing process id 0x1F and buffer 5 give "gpumemorybuffer/client_0x1F/buffer_5".
  base::trace_event::MemoryAllocatorDump* dump = pmd->CreateAllocatorDump(
      base::StringPrintf("gpumemorybuffer/client_0x%" PRIX64 "/buffer_%d",
                         client_tracing_process_id, buffer_id_.GetUnsafeValue()));
  if (!dump)
    return false;
  dump->AddScalar(MemoryAllocatorDump::kNameSize, MemoryAllocatorDump::kUnitsBytes,
                  size_in_bytes_);
  // The edge ties this dump to the region's shared one, so memory that several processes report is
  // not counted once for each.
  if (!shared_memory_guid_.is_empty())
    pmd->CreateSharedMemoryOwnershipEdge(dump->guid(), shared_memory_guid_, /*importance=*/0);
  return true;
}

}  // namespace gpu
