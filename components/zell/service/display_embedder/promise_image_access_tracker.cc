#include "components/zell/service/display_embedder/promise_image_access_tracker.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace zell {

PromiseImageAccessTracker::PromiseImageAccessTracker() = default;

PromiseImageAccessTracker::~PromiseImageAccessTracker() = default;

std::vector<ImageContextImpl*> PromiseImageAccessTracker::Add(
    const std::vector<ImageContextImpl*>& contexts) {
  std::vector<ImageContextImpl*> added;
  for (ImageContextImpl* context : contexts) {
    auto it = std::lower_bound(contexts_.begin(), contexts_.end(), context,
                               std::less<ImageContextImpl*>());
    if (it != contexts_.end() && *it == context)
      continue;
    contexts_.insert(it, context);
    added.push_back(context);
  }
  return added;
}

std::vector<ImageContextImpl*> PromiseImageAccessTracker::TakeAll() {
  return std::exchange(contexts_, {});
}

void PromiseImageAccessTracker::Remove(ImageContextImpl* context) {
  auto it =
      std::lower_bound(contexts_.begin(), contexts_.end(), context, std::less<ImageContextImpl*>());
  if (it != contexts_.end() && *it == context)
    contexts_.erase(it);
}

bool PromiseImageAccessTracker::Contains(ImageContextImpl* context) const {
  return std::binary_search(contexts_.begin(), contexts_.end(), context,
                            std::less<ImageContextImpl*>());
}

}  // namespace zell
