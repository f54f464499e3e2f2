#ifndef WIRRA_PUBLIC_CPP_BINDINGS_ASSOCIATED_GROUP_CONTROLLER_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_ASSOCIATED_GROUP_CONTROLLER_H_

#include <stdint.h>

#include <optional>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "wirra/public/cpp/bindings/disconnect_reason.h"

namespace wirra {

class InterfaceEndpointClient;
class Message;
class ScopedInterfaceEndpointHandle;

// Interface id 0 is the pipe's primary interface; ids with the top bit set
// were allocated by the side that holds the primary remote.
inline constexpr uint32_t kPrimaryInterfaceId = 0;
inline constexpr uint32_t kInterfaceIdNamespaceMask = 0x80000000u;

inline bool IsPrimaryInterfaceId(uint32_t id) {
  return id == kPrimaryInterfaceId;
}
inline bool IsValidInterfaceId(uint32_t id) {
  return id != 0xFFFFFFFFu;
}

// Owns the endpoints that share one pipe (the primary interface and the
// associated ones) and routes messages between them and the pipe. All
// members are thread-safe unless noted.
class AssociatedGroupController
    : public base::RefCountedThreadSafe<AssociatedGroupController> {
 public:
  // Gives |handle| (pending association) an id on this pipe; the handle's
  // peer becomes the local endpoint of that id. kInvalidInterfaceId when it
  // cannot be associated.
  virtual uint32_t AssociateInterface(ScopedInterfaceEndpointHandle handle) = 0;
  // A handle for the local endpoint |id| that the peer announced (or the
  // primary one); an invalid handle when |id| cannot be taken.
  virtual ScopedInterfaceEndpointHandle CreateLocalEndpointHandle(uint32_t id) = 0;
  // The local handle of |id| went away.
  virtual void CloseEndpointHandle(uint32_t id, const std::optional<DisconnectReason>& reason) = 0;

  // Attaches the client that dispatches |id|'s messages on |runner|; queued
  // messages are then delivered there.
  virtual void AttachEndpointClient(uint32_t id,
                                    InterfaceEndpointClient* client,
                                    scoped_refptr<base::SequencedTaskRunner> runner) = 0;
  virtual void DetachEndpointClient(uint32_t id) = 0;

  // Sends a message of endpoint |id|; false when the pipe is gone.
  virtual bool SendMessage(uint32_t id, Message* message) = 0;
  // Closes the pipe (a refused message, a dropped reply callback ...): every
  // endpoint on both sides is disconnected.
  virtual void RaiseError() = 0;

  // For a thread blocked in a synchronous call of |id|'s client: reads what
  // has arrived and dispatches the next synchronous message of |id| (a reply
  // always; a request only when |allow_requests|). True when something was
  // read or dispatched.
  virtual bool PumpSyncMessages(uint32_t id, bool allow_requests) = 0;
  // Whether |id| can still hear from its peer (false once disconnected).
  virtual bool IsPeerConnected(uint32_t id) = 0;

 protected:
  friend class base::RefCountedThreadSafe<AssociatedGroupController>;
  virtual ~AssociatedGroupController() = default;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_ASSOCIATED_GROUP_CONTROLLER_H_
