#ifndef GPU_ZKX_SHADER_CACHE_H_
#define GPU_ZKX_SHADER_CACHE_H_

#include <stddef.h>
#include <stdint.h>

#include <list>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/functional/callback.h"
#include "base/synchronization/lock.h"

namespace gpu::raster {

// The 2D library's compiled shader blobs, kept per client: the blobs the
// host loaded from a client's disk cache and those compiled for it since.
// A blob is served back only to the client it belongs to. Stores are
// handed to `store_to_disk` so that the host writes them to that client's
// disk cache. The cache holds at most `max_bytes` of keys and blobs,
// evicting the least recently used; a blob larger than that is refused.
//
// Thread-safe: the shared contexts of the GPU main thread and of the
// compositor GPU thread use one cache.
class ZkxShaderCache {
 public:
  using StoreToDiskCallback = base::RepeatingCallback<
      void(int32_t client_id, const std::string& key, const std::string& blob)>;

  // The client whose blobs the 2D library loads and stores on this thread
  // while the scope lives; scopes nest.
  class ScopedCacheUse {
   public:
    ScopedCacheUse(ZkxShaderCache* cache, int32_t client_id);
    ScopedCacheUse(const ScopedCacheUse&) = delete;
    ScopedCacheUse& operator=(const ScopedCacheUse&) = delete;
    ~ScopedCacheUse();

   private:
    friend class ZkxShaderCache;
    ZkxShaderCache* const cache_;
    const int32_t client_id_;
    const ScopedCacheUse* const previous_;
  };

  ZkxShaderCache(size_t max_bytes, StoreToDiskCallback store_to_disk);
  ZkxShaderCache(const ZkxShaderCache&) = delete;
  ZkxShaderCache& operator=(const ZkxShaderCache&) = delete;
  ~ZkxShaderCache();

  // A blob the host loaded from `client_id`'s disk cache; replaces the
  // blob of the same key. False, and nothing kept, when it cannot fit.
  bool PopulateCache(int32_t client_id, const std::string& key, const std::string& blob);

  // The 2D library's side, within a ScopedCacheUse of this cache on the
  // calling thread (outside one nothing is found and nothing is stored).
  std::optional<std::string> Load(const std::string& key);
  // Keeps the blob for the scope's client and has it written to disk.
  bool Store(const std::string& key, const std::string& blob);

  size_t max_bytes() const { return max_bytes_; }
  size_t bytes_for_testing() const;

 private:
  using EntryKey = std::pair<int32_t, std::string>;
  struct Entry {
    std::string blob;
    std::list<EntryKey>::iterator use;
  };

  // The client of this thread's innermost scope of this cache.
  std::optional<int32_t> CurrentClient() const;
  bool Insert(int32_t client_id, const std::string& key, const std::string& blob);

  const size_t max_bytes_;
  const StoreToDiskCallback store_to_disk_;
  mutable base::Lock lock_;
  std::map<EntryKey, Entry> entries_;
  // Least recently used first.
  std::list<EntryKey> uses_;
  size_t bytes_ = 0;
};

}  // namespace gpu::raster

#endif  // GPU_ZKX_SHADER_CACHE_H_
