#include "components/zell/service/display_embedder/server_shared_bitmap_manager.h"

#include <stdint.h>

#include <optional>
#include <string>
#include <utility>

#include "base/memory/ref_counted.h"
#include "base/numerics/checked_math.h"
#include "base/strings/string_number_conversions.h"
#include "base/trace_event/memory_allocator_dump.h"
#include "base/trace_event/process_memory_dump.h"
#include "kelvar/core/kv_image_info.h"
#include "zell_common/resources/resource_format_utils.h"

namespace zell {

// The memory under one id: a bitmap the service allocated, or a mapping of a
// client's shared memory with the frame sink that lent it.
class ServerSharedBitmapManager::SharedBitmapRecord : public base::RefCounted<SharedBitmapRecord> {
 public:
  explicit SharedBitmapRecord(KvBitmap bitmap)
      : bitmap_(std::move(bitmap)), guid_(base::UnguessableToken::Create()) {}
  SharedBitmapRecord(base::ReadOnlySharedMemoryMapping mapping, const FrameSinkId& owner)
      : mapping_(std::move(mapping)), owner_(owner), guid_(mapping_.guid()) {}

  uint8_t* memory() const {
    if (mapping_.IsValid())
      return static_cast<uint8_t*>(const_cast<void*>(mapping_.memory()));
    return static_cast<uint8_t*>(bitmap_.getPixels());
  }
  size_t size() const {
    if (mapping_.IsValid())
      return mapping_.size();
    const size_t byte_size = bitmap_.info().computeByteSize(bitmap_.rowBytes());
    return byte_size == SIZE_MAX ? 0 : byte_size;
  }
  const base::UnguessableToken& guid() const { return guid_; }
  // The service's own bitmaps (no owner) may be drawn in any frame.
  bool UsableBy(const FrameSinkId& frame_sink_id) const {
    return !owner_ || *owner_ == frame_sink_id;
  }

 private:
  friend class base::RefCounted<SharedBitmapRecord>;
  ~SharedBitmapRecord() = default;

  KvBitmap bitmap_;
  base::ReadOnlySharedMemoryMapping mapping_;
  const std::optional<FrameSinkId> owner_;
  const base::UnguessableToken guid_;
};

namespace {

// Keeps the record (and so the pixels) alive while it lives.
template <typename Record>
class ServerSharedBitmap : public SharedBitmap {
 public:
  ServerSharedBitmap(scoped_refptr<Record> record, const SharedBitmapId& id)
      : SharedBitmap(record->memory(), id), record_(std::move(record)) {}
  ~ServerSharedBitmap() override = default;

 private:
  const scoped_refptr<Record> record_;
};

}  // namespace

ServerSharedBitmapManager::ServerSharedBitmapManager() = default;

ServerSharedBitmapManager::~ServerSharedBitmapManager() = default;

std::unique_ptr<SharedBitmap> ServerSharedBitmapManager::GetSharedBitmapFromId(
    const gfx::Size& size,
    ResourceFormat format,
    const SharedBitmapId& id,
    const FrameSinkId& frame_sink_id) {
  auto it = handle_map_.find(id);
  if (it == handle_map_.end() || !it->second->UsableBy(frame_sink_id))
    return nullptr;
  if (size.IsEmpty())
    return nullptr;
  const int bits_per_pixel = BitsPerPixel(format);
  if (bits_per_pixel < 0)
    return nullptr;
  base::CheckedNumeric<size_t> row_bits = static_cast<size_t>(size.width());
  row_bits *= static_cast<size_t>(bits_per_pixel);
  base::CheckedNumeric<size_t> bytes = (row_bits + 7) / 8;
  bytes *= static_cast<size_t>(size.height());
  size_t needed = 0;
  if (!bytes.AssignIfValid(&needed))
    return nullptr;
  SharedBitmapRecord* record = it->second.get();
  if (record->size() < needed || !record->memory())
    return nullptr;
  return std::make_unique<ServerSharedBitmap<SharedBitmapRecord>>(it->second, id);
}

base::UnguessableToken ServerSharedBitmapManager::GetSharedBitmapTracingGUIDFromId(
    const SharedBitmapId& id) {
  auto it = handle_map_.find(id);
  if (it == handle_map_.end())
    return base::UnguessableToken();
  return it->second->guid();
}

bool ServerSharedBitmapManager::LocalAllocatedSharedBitmap(KvBitmap bitmap,
                                                           const SharedBitmapId& id) {
  if (handle_map_.contains(id))
    return false;
  handle_map_.emplace(id, base::MakeRefCounted<SharedBitmapRecord>(std::move(bitmap)));
  return true;
}

bool ServerSharedBitmapManager::ChildAllocatedSharedBitmap(
    base::ReadOnlySharedMemoryMapping mapping,
    const SharedBitmapId& id,
    const FrameSinkId& owner) {
  if (handle_map_.contains(id) || !mapping.IsValid())
    return false;
  handle_map_.emplace(id, base::MakeRefCounted<SharedBitmapRecord>(std::move(mapping), owner));
  return true;
}

void ServerSharedBitmapManager::ChildDeletedSharedBitmap(const SharedBitmapId& id) {
  handle_map_.erase(id);
}

bool ServerSharedBitmapManager::OnMemoryDump(const base::trace_event::MemoryDumpArgs& args,
                                             base::trace_event::ProcessMemoryDump* pmd) {
  for (const auto& [id, record] : handle_map_) {
    const std::string dump_str = "sharedbitmap/" + base::HexEncode(id.name, sizeof(id.name));
    base::trace_event::MemoryAllocatorDump* dump = pmd->CreateAllocatorDump(dump_str);
    if (!dump)
      return false;
    dump->AddScalar(base::trace_event::MemoryAllocatorDump::kNameSize,
                    base::trace_event::MemoryAllocatorDump::kUnitsBytes, record->size());
    pmd->CreateSharedMemoryOwnershipEdge(dump->guid(), record->guid(), 0);
  }
  return true;
}

}  // namespace zell
