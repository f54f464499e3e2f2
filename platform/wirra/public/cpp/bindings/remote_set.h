/*
 * Holds bound remotes in a map keyed by an increasing id, for both pipe and associated remotes.
 * Adding a remote sets its disconnect handler to a callback with a weak pointer to the set and the
 * id; when that runs, the remote is erased and the set's own handler is told the id. Callers reach
 * the proxies by id or by iterating.
 */
#ifndef WIRRA_PUBLIC_CPP_BINDINGS_REMOTE_SET_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_REMOTE_SET_H_

#include <stdint.h>

#include <map>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace wirra {

using RemoteSetElementId = uint64_t;

namespace internal {

// Remotes of one interface. A remote whose pipe disconnects leaves the set,
// then the disconnect handler runs with its id. Iterating gives the
// proxies, in the order the remotes were added.
template <typename Interface, template <typename> class RemoteType, template <typename> class PendingType>
class RemoteSetBase {
 public:
  using Proxy = typename Interface::Proxy_;
  using DisconnectHandler = base::RepeatingCallback<void(RemoteSetElementId)>;

  RemoteSetBase() = default;
  RemoteSetBase(const RemoteSetBase&) = delete;
  RemoteSetBase& operator=(const RemoteSetBase&) = delete;
  ~RemoteSetBase() = default;

  RemoteSetElementId Add(PendingType<Interface> pending) {
    return Add(RemoteType<Interface>(std::move(pending)));
  }
  RemoteSetElementId Add(RemoteType<Interface> remote) {
    const RemoteSetElementId id = next_id_++;
    // The callback carries the id rather than a pointer to |remote|, which is about to be moved
    // into the map. The weak pointer is tested by hand because binding it to a lambda doesn't
    // cancel the call.
    remote.set_disconnect_handler(base::BindOnce(
        [](base::WeakPtr<RemoteSetBase> set, RemoteSetElementId id) {
          if (set)
            set->OnDisconnect(id);
        },
        weak_factory_.GetWeakPtr(), id));
    remotes_.emplace(id, std::move(remote));
    return id;
  }

  void Remove(RemoteSetElementId id) { remotes_.erase(id); }
  bool Contains(RemoteSetElementId id) const { return remotes_.count(id) != 0; }
  // Null when |id| is not in the set.
  Proxy* Get(RemoteSetElementId id) {
    auto it = remotes_.find(id);
    return it == remotes_.end() ? nullptr : it->second.get();
  }
  void Clear() { remotes_.clear(); }
  bool empty() const { return remotes_.empty(); }
  size_t size() const { return remotes_.size(); }

  void set_disconnect_handler(DisconnectHandler handler) { disconnect_handler_ = std::move(handler); }

  void FlushForTesting() {
    for (auto& [id, remote] : remotes_)
      remote.FlushForTesting();
  }

  // Wraps the map iterator to yield proxies, so it-> calls an interface method directly and the
  // key needs id(). As with std::map, erasing the element an iterator points to invalidates it,
  // while adding others doesn't.
  class Iterator {
   public:
    using Inner = typename std::map<RemoteSetElementId, RemoteType<Interface>>::iterator;
    explicit Iterator(Inner it) : it_(it) {}
    Proxy* operator*() const { return it_->second.get(); }
    Proxy* operator->() const { return it_->second.get(); }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return it_ == other.it_; }
    RemoteSetElementId id() const { return it_->first; }

   private:
    Inner it_;
  };
  Iterator begin() { return Iterator(remotes_.begin()); }
  Iterator end() { return Iterator(remotes_.end()); }

 private:
  void OnDisconnect(RemoteSetElementId id) {
    // Erased first, so Contains(id) is false inside the handler. |id| is a by-value copy and stays
    // usable after the remote, with the callback it held, is destroyed.
    remotes_.erase(id);
    if (disconnect_handler_)
      disconnect_handler_.Run(id);
  }

  std::map<RemoteSetElementId, RemoteType<Interface>> remotes_;
  RemoteSetElementId next_id_ = 1;
  DisconnectHandler disconnect_handler_;
  // Last member, so weak pointers are invalidated before remotes_ is destroyed.
  base::WeakPtrFactory<RemoteSetBase> weak_factory_{this};
};

}  // namespace internal

template <typename Interface>
using RemoteSet = internal::RemoteSetBase<Interface, Remote, PendingRemote>;
template <typename Interface>
using AssociatedRemoteSet =
    internal::RemoteSetBase<Interface, AssociatedRemote, PendingAssociatedRemote>;

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_REMOTE_SET_H_
