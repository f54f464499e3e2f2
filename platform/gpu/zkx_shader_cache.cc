/*
 * Keeps shader blobs in a map under client id and key, with a list of the same pairs in order of
 * use and a running byte total. Load and Store take the client from the calling thread's innermost
 * scope, while PopulateCache is told it. Both ways of adding a blob end in Insert, which needs the
 * lock held and keeps map, list and total in step.
 */
#include "gpu/zkx_shader_cache.h"

#include <iterator>

namespace gpu::raster {

namespace {

// This thread's innermost scope, of whichever cache.
thread_local const ZkxShaderCache::ScopedCacheUse* g_current_use = nullptr;

}  // namespace

ZkxShaderCache::ScopedCacheUse::ScopedCacheUse(ZkxShaderCache* cache, int32_t client_id)
    : cache_(cache), client_id_(client_id), previous_(g_current_use) {
  g_current_use = this;
}

// Scopes must end on their own thread in reverse order of creation, or the pointer put back here
// could name a scope already destroyed.
ZkxShaderCache::ScopedCacheUse::~ScopedCacheUse() {
  g_current_use = previous_;
}

ZkxShaderCache::ZkxShaderCache(size_t max_bytes, StoreToDiskCallback store_to_disk)
    : max_bytes_(max_bytes), store_to_disk_(std::move(store_to_disk)) {}

ZkxShaderCache::~ZkxShaderCache() = default;

std::optional<int32_t> ZkxShaderCache::CurrentClient() const {
  // Only the innermost scope counts: a scope of another cache hides this one.
  if (!g_current_use || g_current_use->cache_ != this)
    return std::nullopt;
  return g_current_use->client_id_;
}

bool ZkxShaderCache::PopulateCache(int32_t client_id,
                                   const std::string& key,
                                   const std::string& blob) {
  base::AutoLock hold(lock_);
  return Insert(client_id, key, blob);
}

std::optional<std::string> ZkxShaderCache::Load(const std::string& key) {
  const std::optional<int32_t> client = CurrentClient();
  if (!client)
    return std::nullopt;
  base::AutoLock hold(lock_);
  auto it = entries_.find(EntryKey(*client, key));
  if (it == entries_.end())
    return std::nullopt;
  // Splicing moves the node to the recently used end without copying it, so the iterator kept in
  // the entry stays valid.
  uses_.splice(uses_.end(), uses_, it->second.use);
  return it->second.blob;
}

bool ZkxShaderCache::Store(const std::string& key, const std::string& blob) {
  const std::optional<int32_t> client = CurrentClient();
  if (!client)
    return false;
  {
    base::AutoLock hold(lock_);
    if (!Insert(*client, key, blob))
      return false;
  }
  // Outside the lock: the callback may come back into the cache.
  if (store_to_disk_)
    store_to_disk_.Run(*client, key, blob);
  return true;
}

size_t ZkxShaderCache::bytes_for_testing() const {
  base::AutoLock hold(lock_);
  return bytes_;
}

bool ZkxShaderCache::Insert(int32_t client_id, const std::string& key, const std::string& blob) {
  const size_t size = key.size() + blob.size();
  // Refused before anything is removed, so an older blob of the same key stays.
  if (size > max_bytes_ || blob.empty())
    return false;
  const EntryKey entry_key(client_id, key);
  auto it = entries_.find(entry_key);
  // The old entry is taken off first so that a replacement counts once: at 30 of 30 bytes, a
  // 6-byte entry replacing a 10-byte one gives 20 + 6 = 26 and evicts nothing.
  if (it != entries_.end()) {
    bytes_ -= size_t{key.size()} + it->second.blob.size();
    uses_.erase(it->second.use);
    entries_.erase(it);
  }
  // Stops at the latest when the cache is empty, since size alone fits by the check above; front()
  // is thus never called on an empty list.
  while (bytes_ + size > max_bytes_) {
    auto oldest = entries_.find(uses_.front());
    bytes_ -= oldest->first.second.size() + oldest->second.blob.size();
    entries_.erase(oldest);
    uses_.pop_front();
  }
  // The list node comes first because the entry stores an iterator to it.
  uses_.push_back(entry_key);
  entries_.emplace(entry_key, Entry{blob, std::prev(uses_.end())});
  bytes_ += size;
  return true;
}

}  // namespace gpu::raster
