#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_PROMISE_IMAGE_ACCESS_TRACKER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_PROMISE_IMAGE_ACCESS_TRACKER_H_

#include <vector>

#include "components/zell/service/service_export.h"

namespace zell {

class ImageContextImpl;

// The image contexts opened for the paints of the frame in progress, each
// once: kept sorted by address, without duplicates, until the frame's
// submit ends their access. GPU thread only; the contexts are not owned.
class ZELL_SERVICE_EXPORT PromiseImageAccessTracker {
 public:
  PromiseImageAccessTracker();
  PromiseImageAccessTracker(const PromiseImageAccessTracker&) = delete;
  PromiseImageAccessTracker& operator=(const PromiseImageAccessTracker&) = delete;
  ~PromiseImageAccessTracker();

  // Adds `contexts`; answers those not opened yet, in the order given and
  // each once, which the caller then opens.
  std::vector<ImageContextImpl*> Add(const std::vector<ImageContextImpl*>& contexts);
  // Every context opened since the last call; the record is emptied.
  std::vector<ImageContextImpl*> TakeAll();
  // Forgets a context that goes away before its access ended.
  void Remove(ImageContextImpl* context);
  bool Contains(ImageContextImpl* context) const;
  bool empty() const { return contexts_.empty(); }

 private:
  std::vector<ImageContextImpl*> contexts_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_PROMISE_IMAGE_ACCESS_TRACKER_H_
