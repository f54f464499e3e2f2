#ifndef KELVAR_CORE_KV_OWNED_MEMORY_H_
#define KELVAR_CORE_KV_OWNED_MEMORY_H_

#include <atomic>
#include <cstddef>
#include <utility>

#include "kelvar/core/kv_ref_cnt.h"

// What the library holds for itself on behalf of one GPU context: the
// memory it allocates, beyond what callers asked for, for the surfaces over
// the context's textures and render targets (their scratch copies, flipped
// stores, framebuffer pixels and open layers). A count of allocations and
// their bytes; thread-safe, shared by the context and every holder, so
// either may go first.
class KvOwnedMemory : public KvNVRefCnt<KvOwnedMemory> {
 public:
  // One allocation, counted while the hold lives; an empty hold counts
  // nothing.
  class Hold {
   public:
    Hold() = default;
    Hold(kv_sp<KvOwnedMemory> account, size_t bytes) : fAccount(std::move(account)), fBytes(bytes) {
      if (fAccount) fAccount->add(fBytes);
    }
    Hold(Hold&& other) noexcept
        : fAccount(std::move(other.fAccount)), fBytes(std::exchange(other.fBytes, 0)) {}
    Hold& operator=(Hold&& other) noexcept {
      if (this != &other) {
        reset();
        fAccount = std::move(other.fAccount);
        fBytes = std::exchange(other.fBytes, 0);
      }
      return *this;
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() { reset(); }

    void reset() {
      if (fAccount) fAccount->remove(fBytes);
      fAccount.reset();
      fBytes = 0;
    }

   private:
    kv_sp<KvOwnedMemory> fAccount;
    size_t fBytes = 0;
  };

  int count() const { return fCount.load(std::memory_order_relaxed); }
  size_t bytes() const { return fBytes.load(std::memory_order_relaxed); }

 private:
  void add(size_t bytes) {
    fCount.fetch_add(1, std::memory_order_relaxed);
    fBytes.fetch_add(bytes, std::memory_order_relaxed);
  }
  void remove(size_t bytes) {
    fCount.fetch_sub(1, std::memory_order_relaxed);
    fBytes.fetch_sub(bytes, std::memory_order_relaxed);
  }

  std::atomic<int> fCount{0};
  std::atomic<size_t> fBytes{0};
};

#endif  // KELVAR_CORE_KV_OWNED_MEMORY_H_
