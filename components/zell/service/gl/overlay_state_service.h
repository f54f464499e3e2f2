#ifndef COMPONENTS_ZELL_SERVICE_GL_OVERLAY_STATE_SERVICE_H_
#define COMPONENTS_ZELL_SERVICE_GL_OVERLAY_STATE_SERVICE_H_

#include <optional>

#include "base/containers/flat_map.h"
#include "base/memory/scoped_refptr.h"
#include "base/no_destructor.h"
#include "base/synchronization/lock.h"
#include "base/task/sequenced_task_runner.h"
#include "components/zell/service/service_export.h"
#include "gpu/mailbox.h"

namespace zell {

// Tells the producers of textures that asked for it whether the display
// promoted their texture to an overlay. One per process, set up by the GPU
// service when the platform plays clear media through its own engine.
//
// Hints may be given on any thread; they reach the observers on the task
// runner given to Initialize, and only when a mailbox's state changes. A hint
// for a mailbox that nobody observes, or given before Initialize, is
// dropped, so nothing is kept for mailboxes that no one asked about.
class ZELL_SERVICE_EXPORT OverlayStateService {
 public:
  // Hears the promotion state of one mailbox.
  class PromotionHintObserver {
   public:
    virtual void OnPromotionHint(bool promoted) = 0;

   protected:
    virtual ~PromotionHintObserver() = default;
  };

  static OverlayStateService* GetInstance();

  OverlayStateService(const OverlayStateService&) = delete;
  OverlayStateService& operator=(const OverlayStateService&) = delete;

  // The sequence that observers live on. Only the first call counts.
  void Initialize(scoped_refptr<base::SequencedTaskRunner> task_runner);
  bool IsInitialized() const;

  // Any thread: |mailbox| was (not) promoted to an overlay in the frame just
  // processed.
  void SetPromotionHint(const gpu::Mailbox& mailbox, bool promoted);

  // On the task runner. One observer per mailbox; a second replaces the
  // first. Removing names the observer so a replaced one removes nothing.
  void AddObserver(const gpu::Mailbox& mailbox, PromotionHintObserver* observer);
  void RemoveObserver(const gpu::Mailbox& mailbox, PromotionHintObserver* observer);
  // On the task runner: the last state told for an observed mailbox.
  std::optional<bool> GetPromotionHint(const gpu::Mailbox& mailbox) const;

  // Forgets the task runner and every observer.
  void ResetForTesting();

 private:
  friend class base::NoDestructor<OverlayStateService>;

  struct Entry {
    PromotionHintObserver* observer = nullptr;
    std::optional<bool> promoted;
  };

  OverlayStateService();
  ~OverlayStateService();

  void OnPromotionHint(const gpu::Mailbox& mailbox, bool promoted);

  // Guards the task runner and the entries.
  mutable base::Lock lock_;
  scoped_refptr<base::SequencedTaskRunner> task_runner_;
  base::flat_map<gpu::Mailbox, Entry> entries_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_GL_OVERLAY_STATE_SERVICE_H_
