/*
 * Lets readback results be read on several threads and dropped all at once: holders register with
 * a shared lock object, whose DetachAll empties them.
 */
#include "components/zell/service/display_embedder/async_read_result_holder.h"

#include <algorithm>
#include <utility>

namespace zell {

AsyncReadResultLock::AsyncReadResultLock() = default;

AsyncReadResultLock::~AsyncReadResultLock() = default;

void AsyncReadResultLock::DetachAll() {
  std::vector<std::shared_ptr<const AsyncReadResultHolder::Result>> dropped;
  {
    base::AutoLock hold(lock_);
    for (AsyncReadResultHolder* holder : holders_)
      dropped.push_back(std::move(holder->result_));
    holders_.clear();
  }
  // The results' memory goes outside the lock.
}

AsyncReadResultHolder::AsyncReadResultHolder(scoped_refptr<AsyncReadResultLock> lock,
                                             std::unique_ptr<const Result> result)
    : lock_(std::move(lock)), result_(std::move(result)) {
  base::AutoLock hold(lock_->lock_);
  auto& holders = lock_->holders_;
  // Insertion at the lower bound keeps the address order that the destructor's binary search
  // relies on.
  holders.insert(std::lower_bound(holders.begin(), holders.end(), this), this);
}

AsyncReadResultHolder::~AsyncReadResultHolder() {
  // Declared before the lock guard, so it is destroyed after it: the result's memory is released
  // with the lock free.
  std::shared_ptr<const Result> result;
  base::AutoLock hold(lock_->lock_);
  auto& holders = lock_->holders_;
  auto it = std::lower_bound(holders.begin(), holders.end(), this);
  // After DetachAll the list no longer has this holder, so not finding it is normal.
  if (it != holders.end() && *it == this)
    holders.erase(it);
  result = std::move(result_);
}

std::shared_ptr<const AsyncReadResultHolder::Result> AsyncReadResultHolder::Get() const {
  base::AutoLock hold(lock_->lock_);
  return result_;
}

}  // namespace zell
