/*
 * Answers "where is path X" for integer keys from a process-wide table guarded by one mutex. A
 * lookup tries overrides, then the cache, then the registered providers, newest first, and caches
 * what a provider finds. Changing overrides or providers drops the whole cache, since one answer
 * may have been built from another.
 */
#include "base/path_service.h"

#include <map>
#include <mutex>
#include <vector>

#include "base/check.h"
#include "base/check_op.h"
#include "base/files/file_util.h"

namespace base {

namespace {

struct Provider {
  PathService::ProviderFunc func;
  int key_start;
  // Exclusive: a provider is asked only for key_start <= key < key_end.
  int key_end;
};

struct PathData {
  std::mutex lock;
  std::map<int, FilePath> cache;
  std::map<int, FilePath> overrides;
#if defined(_WIN32)
  std::vector<Provider> providers{{&PathProvider, PATH_START, PATH_END},
                                  {&PathProviderWin, PATH_WIN_START, PATH_WIN_END}};
#else
  std::vector<Provider> providers{{&PathProvider, PATH_START, PATH_END}};
#endif
  bool cache_disabled = false;
};

PathData& GetPathData() {
  static PathData* data = new PathData();  // Never destroyed: used at exit.
  return *data;
}

// These keys name a file, so Override must not create a directory at their path.
bool IsFileKey(int key) {
  return key == FILE_EXE || key == FILE_MODULE;
}

}  // namespace

// static
bool PathService::Get(int key, FilePath* path) {
  DCHECK(path);
  if (key == PATH_START)
    return false;
  PathData& data = GetPathData();
  // Providers are copied out and called without the lock. std::mutex is not recursive, so a
  // provider that itself calls Get would otherwise deadlock.
  std::vector<Provider> providers;
  {
    std::lock_guard<std::mutex> guard(data.lock);
    // Checked before the cache and before the DIR_CURRENT case, so an override wins for that key
    // too.
    if (auto it = data.overrides.find(key); it != data.overrides.end()) {
      *path = it->second;
      return true;
    }
    if (auto it = data.cache.find(key); it != data.cache.end()) {
      *path = it->second;
      return true;
    }
    providers = data.providers;
  }
  // The current directory changes under us: always ask.
  if (key == DIR_CURRENT)
    return GetCurrentDirectory(path);
  FilePath result;
  bool found = false;
  for (const Provider& p : providers) {
    // A provider that fails or returns an empty path does not end the search; an older one
    // covering the same key still gets its turn.
    if (key >= p.key_start && key < p.key_end && p.func(key, &result) && !result.empty()) {
      found = true;
      break;
    }
  }
  if (!found)
    return false;
  {
    std::lock_guard<std::mutex> guard(data.lock);
    if (!data.cache_disabled)
      data.cache[key] = result;
  }
  *path = result;
  return true;
}

// static
FilePath PathService::CheckedGet(int key) {
  FilePath path;
  CHECK(Get(key, &path)) << "no path for key " << key;
  return path;
}

// static
bool PathService::Override(int key, const FilePath& path) {
  return OverrideAndCreateIfNeeded(key, path, false, !IsFileKey(key));
}

// static
bool PathService::OverrideAndCreateIfNeeded(int key,
                                            const FilePath& path,
                                            bool is_absolute,
                                            bool create) {
  if (key <= PATH_START || path.empty())
    return false;
  FilePath file_path = path;
  if (create && !PathExists(file_path) && !CreateDirectory(file_path))
    return false;
  if (!is_absolute) {
    const FilePath resolved = MakeAbsoluteFilePath(file_path);
    if (!resolved.empty()) {
      // A path that could not be resolved is kept if already absolute, otherwise joined to the
      // current directory: "out" under "/work" becomes "/work/out".
      file_path = resolved;
    } else if (!file_path.IsAbsolute()) {
      FilePath cwd;
      if (!GetCurrentDirectory(&cwd))
        return false;
      file_path = cwd.Append(file_path);
    }
  }
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> guard(data.lock);
  // Cached answers may derive from the old value (DIR_EXE from FILE_EXE).
  data.cache.clear();
  data.overrides[key] = file_path;
  return true;
}

// static
bool PathService::RemoveOverrideForTests(int key) {
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> guard(data.lock);
  if (data.overrides.erase(key) == 0)
    return false;
  data.cache.clear();
  return true;
}

// static
bool PathService::IsOverriddenForTesting(int key) {
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> guard(data.lock);
  return data.overrides.count(key) != 0;
}

// static
void PathService::RegisterProvider(ProviderFunc provider, int key_start, int key_end) {
  DCHECK(provider);
  DCHECK_LT(key_start, key_end);
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> guard(data.lock);
  // Newer providers are asked first.
  data.providers.insert(data.providers.begin(), Provider{provider, key_start, key_end});
  // An answer cached from an older provider would otherwise keep hiding the new one.
  data.cache.clear();
}

// static
void PathService::DisableCache() {
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> guard(data.lock);
  data.cache.clear();
  // Clearing alone would not last, as the next Get would fill the cache again; Get tests this flag
  // before storing.
  data.cache_disabled = true;
}

}  // namespace base
