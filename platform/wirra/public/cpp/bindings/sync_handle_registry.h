#ifndef WIRRA_PUBLIC_CPP_BINDINGS_SYNC_HANDLE_REGISTRY_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_SYNC_HANDLE_REGISTRY_H_

#include <functional>
#include <memory>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"

namespace wirra {

namespace internal {
class MultiplexRouter;
}
class InterfaceEndpointClient;

// Per thread: what a synchronous call blocked on this thread may read and
// dispatch while it waits. Pipes of the thread's routers and endpoints
// bound on the thread signal its event when something arrives.
class SyncHandleRegistry : public base::RefCountedThreadSafe<SyncHandleRegistry> {
 public:
  static scoped_refptr<SyncHandleRegistry> current();

  const std::shared_ptr<base::WaitableEvent>& event() const { return event_; }

  // A router whose pipe is read on this thread; kept alive until removed
  // (from any thread).
  void AddRouter(scoped_refptr<internal::MultiplexRouter> router);
  void RemoveRouter(internal::MultiplexRouter* router);
  // Endpoints bound on this thread; added and removed on it.
  void AddClient(InterfaceEndpointClient* client);
  void RemoveClient(InterfaceEndpointClient* client);

  // Blocks until |done| returns true: meanwhile reads the routers' pipes
  // and dispatches synchronous messages: replies of |waiter|, and, unless
  // |no_interrupt|, synchronous requests of every endpoint of the thread.
  // |done| is asked after every step.
  void Wait(InterfaceEndpointClient* waiter,
            bool no_interrupt,
            const std::function<bool()>& done);

 private:
  friend class base::RefCountedThreadSafe<SyncHandleRegistry>;
  SyncHandleRegistry();
  ~SyncHandleRegistry();

  bool HasClient(InterfaceEndpointClient* client);

  base::Lock lock_;
  std::vector<scoped_refptr<internal::MultiplexRouter>> routers_;
  std::vector<InterfaceEndpointClient*> clients_;
  std::shared_ptr<base::WaitableEvent> event_;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_SYNC_HANDLE_REGISTRY_H_
