#ifndef ZELL_COMMON_GPU_CONTEXT_LOST_OBSERVER_H_
#define ZELL_COMMON_GPU_CONTEXT_LOST_OBSERVER_H_

namespace zell {

// Told when the GPU context it watches is lost.
class ContextLostObserver {
 public:
  virtual void OnContextLost() = 0;

 protected:
  virtual ~ContextLostObserver() = default;
};

}  // namespace zell

#endif  // ZELL_COMMON_GPU_CONTEXT_LOST_OBSERVER_H_
