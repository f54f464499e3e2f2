#include "wirra/public/cpp/bindings/sync_handle_registry.h"

#include <algorithm>

#include "wirra/public/cpp/bindings/interface_endpoint_client.h"
#include "wirra/public/cpp/bindings/lib/multiplex_router.h"

namespace wirra {

// static
scoped_refptr<SyncHandleRegistry> SyncHandleRegistry::current() {
  static thread_local scoped_refptr<SyncHandleRegistry> registry;
  if (!registry)
    registry = base::WrapRefCounted(new SyncHandleRegistry());
  return registry;
}

SyncHandleRegistry::SyncHandleRegistry()
    : event_(std::make_shared<base::WaitableEvent>(base::WaitableEvent::ResetPolicy::AUTOMATIC)) {}

SyncHandleRegistry::~SyncHandleRegistry() = default;

void SyncHandleRegistry::AddRouter(scoped_refptr<internal::MultiplexRouter> router) {
  base::AutoLock guard(lock_);
  routers_.push_back(std::move(router));
}

void SyncHandleRegistry::RemoveRouter(internal::MultiplexRouter* router) {
  scoped_refptr<internal::MultiplexRouter> removed;
  {
    base::AutoLock guard(lock_);
    auto it = std::find_if(routers_.begin(), routers_.end(),
                           [router](const auto& r) { return r.get() == router; });
    if (it == routers_.end())
      return;
    removed = std::move(*it);
    routers_.erase(it);
  }
  // The last reference may go here, outside the lock.
}

void SyncHandleRegistry::AddClient(InterfaceEndpointClient* client) {
  base::AutoLock guard(lock_);
  clients_.push_back(client);
}

void SyncHandleRegistry::RemoveClient(InterfaceEndpointClient* client) {
  base::AutoLock guard(lock_);
  auto it = std::find(clients_.begin(), clients_.end(), client);
  if (it != clients_.end())
    clients_.erase(it);
}

bool SyncHandleRegistry::HasClient(InterfaceEndpointClient* client) {
  base::AutoLock guard(lock_);
  return std::find(clients_.begin(), clients_.end(), client) != clients_.end();
}

void SyncHandleRegistry::Wait(InterfaceEndpointClient* waiter,
                              bool no_interrupt,
                              const std::function<bool()>& done) {
  scoped_refptr<SyncHandleRegistry> keep_alive(this);
  while (!done()) {
    std::vector<scoped_refptr<internal::MultiplexRouter>> routers;
    std::vector<InterfaceEndpointClient*> clients;
    {
      base::AutoLock guard(lock_);
      routers = routers_;
      clients = clients_;
    }
    bool progress = false;
    for (const auto& router : routers)
      progress |= router->ReadIncoming();
    if (done())
      return;
    if (no_interrupt) {
      progress |= HasClient(waiter) && waiter->DispatchSyncMessage(/*allow_requests=*/false);
    } else {
      for (InterfaceEndpointClient* client : clients) {
        if (HasClient(client) && client->DispatchSyncMessage(/*allow_requests=*/true)) {
          progress = true;
          break;  // The dispatch may have changed everything: look again.
        }
      }
    }
    if (!progress && !done())
      event_->Wait();
  }
}

}  // namespace wirra
