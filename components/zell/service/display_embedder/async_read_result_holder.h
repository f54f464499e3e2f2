#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_ASYNC_READ_RESULT_HOLDER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_ASYNC_READ_RESULT_HOLDER_H_

#include <memory>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/synchronization/lock.h"
#include "kelvar/core/kv_image.h"

namespace zell {

class AsyncReadResultHolder;

// The one lock shared by a GPU half and every copy-output result that wraps
// one of its 2D-library readbacks. The results travel to other threads; when
// the GPU half loses its context or goes, it detaches them all here, after
// which they read as absent.
class AsyncReadResultLock
    : public base::RefCountedThreadSafe<AsyncReadResultLock> {
 public:
  AsyncReadResultLock();
  AsyncReadResultLock(const AsyncReadResultLock&) = delete;
  AsyncReadResultLock& operator=(const AsyncReadResultLock&) = delete;

  // Drops the result of every live holder and forgets the holders.
  void DetachAll();

 private:
  friend class base::RefCountedThreadSafe<AsyncReadResultLock>;
  friend class AsyncReadResultHolder;
  ~AsyncReadResultLock();

  base::Lock lock_;
  // Live holders, sorted by address; guarded by lock_.
  std::vector<AsyncReadResultHolder*> holders_;
};

// Owns one readback's result until it is destroyed or detached. Readers
// take a reference (under the lock) and read through it: the pixels stay
// alive while read even if the GPU half detaches the result meanwhile, and
// no lock is held while the caller works, so reads of several results of
// one GPU half may nest.
class AsyncReadResultHolder {
 public:
  using Result = KvImage::AsyncReadResult;

  AsyncReadResultHolder(scoped_refptr<AsyncReadResultLock> lock,
                        std::unique_ptr<const Result> result);
  AsyncReadResultHolder(const AsyncReadResultHolder&) = delete;
  AsyncReadResultHolder& operator=(const AsyncReadResultHolder&) = delete;
  ~AsyncReadResultHolder();

  // The result, or null once detached.
  std::shared_ptr<const Result> Get() const;

 private:
  friend class AsyncReadResultLock;

  const scoped_refptr<AsyncReadResultLock> lock_;
  // Guarded by the shared lock.
  std::shared_ptr<const Result> result_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_ASYNC_READ_RESULT_HOLDER_H_
