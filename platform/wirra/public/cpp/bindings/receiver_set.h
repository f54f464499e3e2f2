/*
 * Keeps many bound receivers of one interface in a map keyed by id; one template serves pipe and
 * associated endpoints, with raw or owned implementations. Adding wraps the implementation in a
 * heap-allocated Entry and binds the endpoint to that Entry, so a message first marks the Entry
 * current, then goes through its stub to the implementation. Removal, clearing and disconnection
 * take entries out of the map before destroying them, so code run by that destruction finds a
 * consistent set.
 */
#ifndef WIRRA_PUBLIC_CPP_BINDINGS_RECEIVER_SET_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_RECEIVER_SET_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/check.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "wirra/public/cpp/bindings/lib/binding_state.h"
#include "wirra/public/cpp/bindings/pending_associated_receiver.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"

namespace wirra {

using ReceiverId = uint64_t;

namespace internal {

struct NoContext {};

// A kind supplies Pending, State and a static Bind with the same parameters, which lets AddImpl
// handle both endpoint types with one body. |stub| is the set's Entry, so dispatch passes through
// it first.
template <typename Interface>
struct PrimaryReceiverKind {
  using Pending = PendingReceiver<Interface>;
  using State = BindingStateBase;
  static void Bind(State& state,
                   Pending pending,
                   MessageReceiverWithResponder* stub,
                   scoped_refptr<base::SequencedTaskRunner> runner) {
    state.BindInternal(pending.PassPipe(), std::move(runner), Interface::Name_,
                       std::make_unique<typename Interface::RequestValidator_>(),
                       Interface::PassesAssociatedKinds_, Interface::kSyncMethodNames_, stub,
                       Interface::Version_, &Interface::MethodInfoForMessage,
                       &Interface::MethodNameForMessage);
  }
};

template <typename Interface>
struct AssociatedReceiverKind {
  using Pending = PendingAssociatedReceiver<Interface>;
  using State = AssociatedReceiverBase;
  static void Bind(State& state,
                   Pending pending,
                   MessageReceiverWithResponder* stub,
                   scoped_refptr<base::SequencedTaskRunner> runner) {
    state.BindImpl(pending.PassHandle(), stub,
                   std::make_unique<typename Interface::RequestValidator_>(),
                   Interface::kSyncMethodNames_, std::move(runner), Interface::Version_,
                   Interface::Name_, &Interface::MethodInfoForMessage,
                   &Interface::MethodNameForMessage);
  }
};

// Receivers of one interface, each with its implementation (a raw pointer
// or, for the unique sets, owned) and a context. An entry whose pipe
// disconnects is removed (its owned implementation destroyed) and then the
// set's disconnect handler runs; current_receiver() and current_context()
// name the entry during its dispatches and during that handler.
template <typename Interface, typename Kind, typename ImplPointer, typename ContextType>
class ReceiverSetBase {
 public:
  using Context = std::conditional_t<std::is_void_v<ContextType>, NoContext, ContextType>;

  ReceiverSetBase() = default;
  ReceiverSetBase(const ReceiverSetBase&) = delete;
  ReceiverSetBase& operator=(const ReceiverSetBase&) = delete;
  ~ReceiverSetBase() { Clear(); }

  ReceiverId Add(ImplPointer impl,
                 typename Kind::Pending pending,
                 scoped_refptr<base::SequencedTaskRunner> runner = nullptr)
    requires std::is_void_v<ContextType>
  {
    return AddImpl(std::move(impl), std::move(pending), Context(), std::move(runner));
  }
  // A template, so that a void ContextType doesn't form a parameter of type void when the class is
  // instantiated. C is deduced from the argument; conversion to Context happens in the AddImpl
  // call.
  template <typename C = ContextType>
    requires(!std::is_void_v<C>)
  ReceiverId Add(ImplPointer impl,
                 typename Kind::Pending pending,
                 C context,
                 scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    return AddImpl(std::move(impl), std::move(pending), std::move(context), std::move(runner));
  }

  // False when |id| is not in the set. The entry's pipe is closed.
  bool Remove(ReceiverId id) {
    auto it = entries_.find(id);
    if (it == entries_.end())
      return false;
    std::unique_ptr<Entry> entry = std::move(it->second);
    entries_.erase(it);
    return true;
  }
  bool RemoveWithReason(ReceiverId id, uint32_t custom_reason, const std::string& description) {
    auto it = entries_.find(id);
    if (it == entries_.end())
      return false;
    std::unique_ptr<Entry> entry = std::move(it->second);
    entries_.erase(it);
    // The reason must be given while the state still exists, before |entry| is destroyed on
    // return.
    entry->state.ResetWithReason(custom_reason, description);
    return true;
  }
  void Clear() {
    std::map<ReceiverId, std::unique_ptr<Entry>> entries = std::move(entries_);
    // A moved-from map is valid but its content is unspecified, so it is emptied explicitly before
    // the local map destroys the entries.
    entries_.clear();
  }

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  bool HasReceiver(ReceiverId id) const { return entries_.count(id) != 0; }

  void set_disconnect_handler(base::RepeatingClosure handler) {
    disconnect_handler_ = std::move(handler);
  }

  // Only during a dispatch of the set or its disconnect handler.
  ReceiverId current_receiver() const {
    DCHECK(current_entry_) << "no dispatch of this set is running";
    return current_id_;
  }
  const Context& current_context() const {
    DCHECK(current_entry_) << "no dispatch of this set is running";
    return current_entry_->context;
  }
  // Reports the message being dispatched as bad and closes its pipe.
  void ReportBadMessage(const std::string& error) {
    DCHECK(current_entry_) << "no dispatch of this set is running";
    if (current_entry_)
      current_entry_->state.ReportBadMessage(error);
  }

  void FlushForTesting() {
    // Flushing can dispatch messages and disconnect entries, which changes entries_. The ids are
    // copied first and looked up again, so an entry removed midway is skipped and one added midway
    // is not flushed.
    std::vector<ReceiverId> ids;
    for (const auto& [id, entry] : entries_)
      ids.push_back(id);
    for (ReceiverId id : ids) {
      auto it = entries_.find(id);
      if (it != entries_.end())
        it->second->state.FlushForTesting();
    }
  }

 private:
  // Dispatches to the implementation with the entry marked current.
  struct Entry : public MessageReceiverWithResponder {
    Entry(ReceiverSetBase* set, ReceiverId id, ImplPointer impl, Context context)
        : set(set), id(id), impl(std::move(impl)), context(std::move(context)) {
      // &* yields a plain pointer from a raw pointer and a unique_ptr alike, so the implementation
      // must not be null. The parameter of the same name has been moved from, hence |this->|.
      stub.set_sink(&*this->impl);
    }
    bool Accept(Message* message) override {
      Scope scope(set, this);
      return stub.Accept(message);
    }
    // The scope ends when this call returns. A reply sent later through |responder| runs outside
    // it, so an implementation that replies asynchronously has to read the current id or context
    // before returning.
    bool AcceptWithResponder(Message* message, std::unique_ptr<MessageReceiver> responder) override {
      Scope scope(set, this);
      return stub.AcceptWithResponder(message, std::move(responder));
    }

    ReceiverSetBase* set;
    ReceiverId id;
    ImplPointer impl;
    Context context;
    InterfaceStub<Interface> stub;
    // Declared last so that it is destroyed first: the endpoint goes away before the stub, context
    // and implementation it dispatches to.
    typename Kind::State state;
  };

  // Saves the previous entry and id and puts them back, so dispatches can nest. If a method of
  // entry 1 causes a dispatch to entry 2, current_id_ goes 0, 1, 2, then back to 1 and 0.
  class Scope {
   public:
    Scope(ReceiverSetBase* set, Entry* entry)
        : set_(set),
          previous_entry_(std::exchange(set->current_entry_, entry)),
          previous_id_(std::exchange(set->current_id_, entry->id)) {}
    ~Scope() {
      set_->current_entry_ = previous_entry_;
      set_->current_id_ = previous_id_;
    }

   private:
    ReceiverSetBase* set_;
    Entry* previous_entry_;
    ReceiverId previous_id_;
  };

  ReceiverId AddImpl(ImplPointer impl,
                     typename Kind::Pending pending,
                     Context context,
                     scoped_refptr<base::SequencedTaskRunner> runner) {
    // Ids count up from 1 and are not reused, so an id kept after removal doesn't match a later
    // entry.
    const ReceiverId id = next_id_++;
    auto entry = std::make_unique<Entry>(this, id, std::move(impl), std::move(context));
    Kind::Bind(entry->state, std::move(pending), entry.get(), std::move(runner));
    // A weak pointer passed to a lambda doesn't cancel the callback by itself, as it would for a
    // bound method, hence the test inside.
    entry->state.set_disconnect_handler(base::BindOnce(
        [](base::WeakPtr<ReceiverSetBase> set, ReceiverId id) {
          if (set)
            set->OnDisconnect(id);
        },
        weak_factory_.GetWeakPtr(), id));
    entries_.emplace(id, std::move(entry));
    return id;
  }

  void OnDisconnect(ReceiverId id) {
    auto it = entries_.find(id);
    if (it == entries_.end())
      return;
    std::unique_ptr<Entry> entry = std::move(it->second);
    entries_.erase(it);
    if (!disconnect_handler_)
      return;
    // |entry| has left the map but is still alive, so the handler can read its id and context
    // while HasReceiver() is already false. An owned implementation is destroyed after the handler
    // returns. |scope|, declared after |entry|, restores the previous entry first.
    Scope scope(this, entry.get());
    disconnect_handler_.Run();
  }

  std::map<ReceiverId, std::unique_ptr<Entry>> entries_;
  ReceiverId next_id_ = 1;
  base::RepeatingClosure disconnect_handler_;
  Entry* current_entry_ = nullptr;
  ReceiverId current_id_ = 0;
  base::WeakPtrFactory<ReceiverSetBase> weak_factory_{this};
};

}  // namespace internal

// Doesn't own the implementations: each must outlive its entry. One object may serve several
// entries and tell them apart by current_receiver() or current_context().
template <typename Interface, typename ContextType = void>
using ReceiverSet =
    internal::ReceiverSetBase<Interface, internal::PrimaryReceiverKind<Interface>, Interface*, ContextType>;

template <typename Interface, typename ContextType = void>
using UniqueReceiverSet = internal::ReceiverSetBase<Interface,
                                                    internal::PrimaryReceiverKind<Interface>,
                                                    std::unique_ptr<Interface>,
                                                    ContextType>;

template <typename Interface, typename ContextType = void>
using AssociatedReceiverSet = internal::
    ReceiverSetBase<Interface, internal::AssociatedReceiverKind<Interface>, Interface*, ContextType>;

template <typename Interface, typename ContextType = void>
using UniqueAssociatedReceiverSet = internal::ReceiverSetBase<Interface,
                                                              internal::AssociatedReceiverKind<Interface>,
                                                              std::unique_ptr<Interface>,
                                                              ContextType>;

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_RECEIVER_SET_H_
