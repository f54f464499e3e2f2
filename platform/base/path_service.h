#ifndef BASE_PATH_SERVICE_H_
#define BASE_PATH_SERVICE_H_

#include "base/base_export.h"
#include "base/base_paths.h"
#include "base/files/file_path.h"

namespace base {

// Well-known paths by key (base_paths.h), with per-key overrides. Results
// are cached (except DIR_CURRENT). Thread-safe.
class BASE_EXPORT PathService {
 public:
  PathService() = delete;

  // False, with |*path| untouched, when the key is unknown or the path
  // cannot be found out.
  static bool Get(int key, FilePath* path);
  // As Get, but a failure is a CHECK failure.
  static FilePath CheckedGet(int key);

  // Makes Get(key) return |path| (made absolute). For directory keys a
  // missing directory is created; FILE_ keys never create anything.
  static bool Override(int key, const FilePath& path);
  // |is_absolute| skips making the path absolute; |create| creates a missing
  // directory at |path| first.
  static bool OverrideAndCreateIfNeeded(int key,
                                        const FilePath& path,
                                        bool is_absolute,
                                        bool create);
  // Drops an override; false when there was none.
  static bool RemoveOverrideForTests(int key);
  static bool IsOverriddenForTesting(int key);

  // A provider answers the keys in [key_start, key_end).
  using ProviderFunc = bool (*)(int, FilePath*);
  static void RegisterProvider(ProviderFunc provider, int key_start, int key_end);

  // Clears the cache and stops caching (for tests that change the
  // environment).
  static void DisableCache();
};

// The base library's own provider (base_paths_*.cc).
BASE_EXPORT bool PathProvider(int key, FilePath* result);
#if defined(_WIN32)
// The keys of base_paths_win.h.
BASE_EXPORT bool PathProviderWin(int key, FilePath* result);
#endif

}  // namespace base

#endif  // BASE_PATH_SERVICE_H_
