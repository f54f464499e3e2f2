#ifndef GPU_SHARED_CONTEXT_STATE_H_
#define GPU_SHARED_CONTEXT_STATE_H_

#include <optional>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "gpu/context_lost_reason.h"
#include "gpu/memory_tracking.h"
#include "kelvar/core/kv_ref_cnt.h"

class ZkxDirectContext;

namespace gpu {

// The GPU context that the display compositor and the GPU clients of one
// thread share. There is no real context here: it can be made current until
// it is lost, and tests can make MakeCurrent fail. Thread-safe; observers
// are told on the thread that marks the loss, without the lock held.
class SharedContextState : public base::RefCountedThreadSafe<SharedContextState> {
 public:
  class ContextLostObserver {
   public:
    virtual void OnContextLost() = 0;

   protected:
    virtual ~ContextLostObserver() = default;
  };

  // |memory_tracker| may be null.
  explicit SharedContextState(scoped_refptr<MemoryTracker> memory_tracker = nullptr);
  SharedContextState(const SharedContextState&) = delete;
  SharedContextState& operator=(const SharedContextState&) = delete;

  // False once the context is lost, and while failures are injected (a
  // failed make-current loses the context with kMakeCurrentFailed).
  bool MakeCurrent(bool needs_gl = false);
  void ReleaseCurrent();
  bool IsCurrent() const;

  // The first call records |reason| and tells every observer once; later
  // calls do nothing.
  void MarkContextLost(error::ContextLostReason reason = error::kUnknown);
  bool context_lost() const;
  // The reason of the loss; none while the context lives.
  std::optional<error::ContextLostReason> context_lost_reason() const;

  // The context's state was changed behind the 2D library's back.
  bool need_context_state_reset() const;
  void set_need_context_state_reset(bool reset);

  void AddContextLostObserver(ContextLostObserver* observer);
  void RemoveContextLostObserver(ContextLostObserver* observer);

  MemoryTracker* memory_tracker() const { return memory_tracker_.get(); }

  // Makes the 2D library's GPU context (in process: its textures are CPU
  // pixel stores). False when the context is lost. A second call keeps the
  // first context.
  bool InitializeZkxContext();
  // Null until InitializeZkxContext succeeded. Used on the context's thread.
  ZkxDirectContext* zkx_context() const { return zkx_context_.get(); }

  void set_make_current_fails_for_testing(bool fails);

 private:
  friend class base::RefCountedThreadSafe<SharedContextState>;
  ~SharedContextState();

  const scoped_refptr<MemoryTracker> memory_tracker_;
  mutable base::Lock lock_;
  bool current_ = false;
  bool make_current_fails_ = false;
  bool need_context_state_reset_ = false;
  std::optional<error::ContextLostReason> lost_reason_;
  std::vector<ContextLostObserver*> observers_;
  kv_sp<ZkxDirectContext> zkx_context_;
};

}  // namespace gpu

#endif  // GPU_SHARED_CONTEXT_STATE_H_
