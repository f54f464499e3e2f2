/*
 * Maps bitmap ids to records that hold either a local bitmap or a child's read-only mapping, plus
 * a tracing guid. Both allocation methods refuse an id already present, so reusing one takes a
 * deletion first.
 */
#include "components/zell/service/frame_sinks/server_shared_bitmap_manager.h"

#include <optional>
#include <utility>

namespace zell {

struct ServerSharedBitmapManager::BitmapData {
  base::ReadOnlySharedMemoryMapping mapping;
  std::optional<KvBitmap> local_bitmap;
  base::UnguessableToken tracing_guid;
};

ServerSharedBitmapManager::ServerSharedBitmapManager() = default;
ServerSharedBitmapManager::~ServerSharedBitmapManager() = default;

base::UnguessableToken ServerSharedBitmapManager::GetSharedBitmapTracingGUIDFromId(
    const SharedBitmapId& id) {
  auto it = handle_map_.find(id);
  // An unknown id gives an empty token.
  return it == handle_map_.end() ? base::UnguessableToken() : it->second->tracing_guid;
}

bool ServerSharedBitmapManager::LocalAllocatedSharedBitmap(KvBitmap bitmap,
                                                           const SharedBitmapId& id) {
  // On refusal the existing entry stays, and the bitmap passed by value is dropped.
  if (handle_map_.contains(id))
    return false;
  auto data = std::make_shared<BitmapData>();
  data->local_bitmap = std::move(bitmap);
  data->tracing_guid = base::UnguessableToken::Create();
  handle_map_.emplace(id, std::move(data));
  return true;
}

bool ServerSharedBitmapManager::ChildAllocatedSharedBitmap(
    base::ReadOnlySharedMemoryMapping mapping,
    const SharedBitmapId& id) {
  if (handle_map_.contains(id) || !mapping.IsValid())
    return false;
  auto data = std::make_shared<BitmapData>();
  // Read before the move below, which leaves the mapping without its guid.
  data->tracing_guid = mapping.guid();
  data->mapping = std::move(mapping);
  handle_map_.emplace(id, std::move(data));
  return true;
}

void ServerSharedBitmapManager::ChildDeletedSharedBitmap(const SharedBitmapId& id) {
  // Erasing an unknown id does nothing.
  handle_map_.erase(id);
}

}  // namespace zell
