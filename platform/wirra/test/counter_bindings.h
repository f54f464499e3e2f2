/*
 * Carries calls on two interfaces across a message pipe and back. A proxy writes the arguments
 * into a fixed-layout record inside a Message and sends it; on the other side a validator checks
 * the record, and a stub switches on the message name, reads the record and calls the
 * implementation. For methods with a reply, the stub wraps the responder in a callback, and
 * running that callback writes a response record which travels back to a reply receiver made by
 * the proxy. That receiver either runs the caller's callback or stores the result in the stack
 * frame of a waiting synchronous call. Stubs read payloads without checks of their own, so
 * validation has to come first.
 */
#ifndef WIRRA_TEST_COUNTER_BINDINGS_H_
#define WIRRA_TEST_COUNTER_BINDINGS_H_

// Bindings of a small interface, written by hand in the form the IDL
// compiler emits (see "Generated interface form" in docs/ipc.md):
//
//   module wirra.test;
//
//   interface CounterObserver {
//     OnTotal(int32 total);
//     [Sync] Ping() => ();
//   };
//
//   interface Counter {
//     Add(int32 value);
//     GetTotal() => (int32 total);
//     [Sync] Echo(int32 value) => (int32 value);
//     [Sync, NoInterrupt] EchoNoInterrupt(int32 value) => (int32 value);
//     [Sync] Relay(int32 value) => (int32 value);
//     BindObserver(pending_associated_remote<CounterObserver> observer);
//     BindChild(pending_associated_receiver<Counter> child);
//     BindObserverPipe(pending_remote<CounterObserver> observer);
//   };
//
// Message names and IPC hashes are those the compiler derives from the
// full method names.

#include <stdint.h>

#include <array>
#include <memory>
#include <utility>

#include "base/debug/alias.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/run_loop.h"
#include "base/trace_event/trace_event.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/interface_endpoint_client.h"
#include "wirra/public/cpp/bindings/lib/associated_endpoint_serialization.h"
#include "wirra/public/cpp/bindings/lib/bindings_internal.h"
#include "wirra/public/cpp/bindings/lib/handle_serialization.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/send_message.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"
#include "wirra/public/cpp/bindings/lib/validation_util.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/message_receiver.h"
#include "wirra/public/cpp/bindings/pending_associated_receiver.h"
#include "wirra/public/cpp/bindings/pending_associated_remote.h"
#include "wirra/public/cpp/bindings/pending_remote.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace wirra::test::wirram {

// ---------------------------------------------------------------------------
// Shared half: wire records and their validators.
namespace internal {

namespace wi = ::wirra::internal;

// These names are the dispatch keys. The proxy puts one into each message, and the validation
// tables, the hash lookup and the stub's switch all compare against the same constant, so both
// ends of a pipe must agree on the values. A reply reuses the name of its request and is told
// apart by its flags.
inline constexpr uint32_t kCounterObserver_OnTotal_Name = 0x4fdb449bu;
inline constexpr uint32_t kCounterObserver_Ping_Name = 0xb2632534u;
inline constexpr uint32_t kCounter_Add_Name = 0xbf9956e3u;
inline constexpr uint32_t kCounter_GetTotal_Name = 0x8721085du;
inline constexpr uint32_t kCounter_Echo_Name = 0xa53ccd9eu;
inline constexpr uint32_t kCounter_EchoNoInterrupt_Name = 0xd4d2e4f6u;
inline constexpr uint32_t kCounter_Relay_Name = 0x7bfe3499u;
inline constexpr uint32_t kCounter_BindObserver_Name = 0x16d7bc8cu;
inline constexpr uint32_t kCounter_BindChild_Name = 0x23df38b5u;
inline constexpr uint32_t kCounter_BindObserverPipe_Name = 0x16fd8bf2u;

// Records of one int32 field (16 bytes) and of none (8 bytes).
#define WIRRA_TEST_INT32_RECORD(Name, field)                                              \
  struct Name {                                                                           \
    Name() { wi::WriteStructHeader(this, 16, 0); }                                        \
    static bool Validate(const void* data, wi::ValidationContext* context) {              \
      return !data || wi::ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, 16, \
                                                                                context); \
    }                                                                                     \
    wi::StructHeader header_;                                                             \
    int32_t field;                                                                        \
    uint8_t pad0_[4];                                                                     \
  };                                                                                      \
  static_assert(sizeof(Name) == 16)
// A record without fields is just the 8-byte header. It still has a size to check, so a method
// with no arguments or no results is validated in the same way as the others. As in the int32
// form, a null pointer is accepted, since there is nothing to read.
#define WIRRA_TEST_EMPTY_RECORD(Name)                                                    \
  struct Name {                                                                          \
    Name() { wi::WriteStructHeader(this, 8, 0); }                                        \
    static bool Validate(const void* data, wi::ValidationContext* context) {             \
      return !data || wi::ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, 8, \
                                                                                context); \
    }                                                                                    \
    wi::StructHeader header_;                                                            \
  };                                                                                     \
  static_assert(sizeof(Name) == 8)

// The int32 layout is an 8-byte header at offset 0, the field at offset 8 and four bytes of
// padding at 12, which makes 16. The explicit padding keeps the size a multiple of eight, and the
// size written into the header, the size that Validate expects and the static_assert must change
// together.
WIRRA_TEST_INT32_RECORD(CounterObserver_OnTotal_Params_Data, total);
WIRRA_TEST_EMPTY_RECORD(CounterObserver_Ping_Params_Data);
// Ping returns no values, but its reply has a record of its own; the arrival of that reply is what
// tells the caller that the call completed.
WIRRA_TEST_EMPTY_RECORD(CounterObserver_Ping_ResponseParams_Data);
WIRRA_TEST_INT32_RECORD(Counter_Add_Params_Data, value);
// The request has no fields while the response below has one, so the two directions need separate
// records and separate validators.
WIRRA_TEST_EMPTY_RECORD(Counter_GetTotal_Params_Data);
WIRRA_TEST_INT32_RECORD(Counter_GetTotal_ResponseParams_Data, total);
WIRRA_TEST_INT32_RECORD(Counter_Echo_Params_Data, value);
WIRRA_TEST_INT32_RECORD(Counter_Echo_ResponseParams_Data, value);
// The record is the same as Echo's. Only the message name and the flags set by the sender tell the
// two methods apart.
WIRRA_TEST_INT32_RECORD(Counter_EchoNoInterrupt_Params_Data, value);
WIRRA_TEST_INT32_RECORD(Counter_EchoNoInterrupt_ResponseParams_Data, value);
WIRRA_TEST_INT32_RECORD(Counter_Relay_Params_Data, value);
WIRRA_TEST_INT32_RECORD(Counter_Relay_ResponseParams_Data, value);

#undef WIRRA_TEST_INT32_RECORD
#undef WIRRA_TEST_EMPTY_RECORD

// The 8-byte header is followed by 8 bytes for the observer, which holds an endpoint handle and an
// interface version. That already adds up to 16, so no padding member is needed.
struct Counter_BindObserver_Params_Data {
  Counter_BindObserver_Params_Data() { wi::WriteStructHeader(this, 16, 0); }
  static bool Validate(const void* data, wi::ValidationContext* context) {
    if (!data)
      return true;
    // This has to come before the cast is used: until the header and size are accepted, nothing
    // shows that the bytes of observer belong to the record.
    if (!wi::ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, 16, context))
      return false;
    const auto* object = static_cast<const Counter_BindObserver_Params_Data*>(data);
    // The interface declares the observer as non-nullable, so a missing one is rejected first, and
    // only a present one goes on to the general handle check.
    return wi::ValidateHandleOrInterfaceNonNullable(object->observer, 1, context) &&
           wi::ValidateHandleOrInterface(object->observer, context);
  }
  wi::StructHeader header_;
  wi::AssociatedInterface_Data observer;
};
static_assert(sizeof(Counter_BindObserver_Params_Data) == 16);

// A receiver travels without a version, so the field is a bare handle of 4 bytes and the record is
// padded: 8 + 4 + 4 = 16.
struct Counter_BindChild_Params_Data {
  Counter_BindChild_Params_Data() { wi::WriteStructHeader(this, 16, 0); }
  static bool Validate(const void* data, wi::ValidationContext* context) {
    if (!data)
      return true;
    if (!wi::ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, 16, context))
      return false;
    // The field is read only after the header check above succeeded; the order is the same as in
    // the observer record.
    const auto* object = static_cast<const Counter_BindChild_Params_Data*>(data);
    return wi::ValidateHandleOrInterfaceNonNullable(object->child, 1, context) &&
           wi::ValidateHandleOrInterface(object->child, context);
  }
  wi::StructHeader header_;
  wi::AssociatedEndpointHandle_Data child;
  uint8_t pad0_[4];
};
static_assert(sizeof(Counter_BindChild_Params_Data) == 16);

// This has the same shape as the associated variant, but the field refers to a message pipe handle
// instead of an endpoint handle.
struct Counter_BindObserverPipe_Params_Data {
  Counter_BindObserverPipe_Params_Data() { wi::WriteStructHeader(this, 16, 0); }
  static bool Validate(const void* data, wi::ValidationContext* context) {
    if (!data)
      return true;
    if (!wi::ValidateUnversionedStructHeaderAndSizeAndClaimMemory(data, 16, context))
      return false;
    const auto* object = static_cast<const Counter_BindObserverPipe_Params_Data*>(data);
    // An absent pipe fails here, so a request that passed validation names a handle for the
    // observer.
    return wi::ValidateHandleOrInterfaceNonNullable(object->observer, 1, context) &&
           wi::ValidateHandleOrInterface(object->observer, context);
  }
  wi::StructHeader header_;
  wi::Interface_Data observer;
};
static_assert(sizeof(Counter_BindObserverPipe_Params_Data) == 16);

// Each entry pairs a message name with two functions, the request check first and the response
// check second. A null second slot marks a one-way method: OnTotal has no response record. The
// request and response validators below share this table.
inline constexpr std::pair<uint32_t, wi::GenericValidationInfo> kCounterObserverValidationInfo[] = {
    {kCounterObserver_OnTotal_Name, {&CounterObserver_OnTotal_Params_Data::Validate, nullptr}},
    {kCounterObserver_Ping_Name,
     {&CounterObserver_Ping_Params_Data::Validate, &CounterObserver_Ping_ResponseParams_Data::Validate}},
};

// A new method needs an entry here as well as a case in the stub and in the hash lookup. Add and
// the three Bind methods are one-way and therefore have no response check.
inline constexpr std::pair<uint32_t, wi::GenericValidationInfo> kCounterValidationInfo[] = {
    {kCounter_Add_Name, {&Counter_Add_Params_Data::Validate, nullptr}},
    {kCounter_GetTotal_Name,
     {&Counter_GetTotal_Params_Data::Validate, &Counter_GetTotal_ResponseParams_Data::Validate}},
    {kCounter_Echo_Name, {&Counter_Echo_Params_Data::Validate, &Counter_Echo_ResponseParams_Data::Validate}},
    {kCounter_EchoNoInterrupt_Name,
     {&Counter_EchoNoInterrupt_Params_Data::Validate,
      &Counter_EchoNoInterrupt_ResponseParams_Data::Validate}},
    {kCounter_Relay_Name, {&Counter_Relay_Params_Data::Validate, &Counter_Relay_ResponseParams_Data::Validate}},
    {kCounter_BindObserver_Name, {&Counter_BindObserver_Params_Data::Validate, nullptr}},
    {kCounter_BindChild_Name, {&Counter_BindChild_Params_Data::Validate, nullptr}},
    {kCounter_BindObserverPipe_Name, {&Counter_BindObserverPipe_Params_Data::Validate, nullptr}},
};

}  // namespace internal

// ---------------------------------------------------------------------------
// Bindings half.

class CounterObserverProxy;
// These classes are declared early because the interface names them in its aliases, while they in
// turn derive from the interface or use it and can only be defined later.
class CounterObserverStubDispatch;
class CounterObserverRequestValidator;
class CounterObserverResponseValidator;

// This is the abstract interface together with its compile-time description. The nested aliases
// let generic code start from the interface type alone and find the matching proxy, stub and
// validators. Implementations and the proxy derive from it, so a caller can use either through the
// same methods.
class CounterObserver {
 public:
  static constexpr char Name_[] = "wirra.test.CounterObserver";
  static constexpr uint32_t Version_ = 0;
  // Neither method takes an associated endpoint as a parameter, in contrast to Counter.
  static constexpr bool PassesAssociatedKinds_ = false;
  // Methods that have a blocking form are listed here. The list must agree with the flag below and
  // with the sync bit that the proxy sets when it sends.
  static constexpr std::array<uint32_t, 1> kSyncMethodNames_ = {internal::kCounterObserver_Ping_Name};
  static constexpr bool HasSyncMethods_ = true;
  // Ping is sent without the no-interrupt flag, so this stays false.
  static constexpr bool HasUninterruptableSyncMethods_ = false;

  using Proxy_ = CounterObserverProxy;
  using StubDispatch_ = CounterObserverStubDispatch;
  using RequestValidator_ = CounterObserverRequestValidator;
  using ResponseValidator_ = CounterObserverResponseValidator;

  // Returns a pointer to the hash function of the method, not the hash itself, and null for a name
  // that does not belong to this interface.
  static ::wirra::IPCStableHashFunction MethodInfoForMessage(const ::wirra::Message& message);
  static const char* MethodNameForMessage(const ::wirra::Message& message);
  static uint32_t OnTotal_StableHash();
  static uint32_t Ping_StableHash();

  virtual ~CounterObserver() = default;

  // One-way: the caller gets no sign that the call was handled.
  virtual void OnTotal(int32_t total) = 0;

  using PingCallback = base::OnceCallback<void()>;
  // An implementation answers by running the callback, either before it returns or later. The
  // callback can be run once, and running it is what sends the reply.
  virtual void Ping(PingCallback callback) = 0;
  // The synchronous form; only proxies implement it.
  virtual bool Ping() { return false; }
};

// Counter is declared ahead of its definition so that the helper classes and the aliases can refer
// to one another.
class Counter;
class CounterProxy;
class CounterStubDispatch;
class CounterRequestValidator;
class CounterResponseValidator;

// The layout follows CounterObserver, with methods that also carry endpoints and pipes. Methods
// with a blocking form have two overloads: one takes a callback and is pure virtual, the other
// takes an output pointer and has a default body.
class Counter {
 public:
  static constexpr char Name_[] = "wirra.test.Counter";
  static constexpr uint32_t Version_ = 0;
  // BindObserver and BindChild move associated endpoints inside their messages, which makes this
  // true.
  static constexpr bool PassesAssociatedKinds_ = true;
  // GetTotal is absent because it has only the callback form, even though it has a reply.
  static constexpr std::array<uint32_t, 3> kSyncMethodNames_ = {
      internal::kCounter_Echo_Name, internal::kCounter_EchoNoInterrupt_Name,
      internal::kCounter_Relay_Name};
  static constexpr bool HasSyncMethods_ = true;
  // EchoNoInterrupt makes this true: its blocking form is sent with the flag that keeps other
  // synchronous requests from being dispatched during the wait.
  static constexpr bool HasUninterruptableSyncMethods_ = true;

  using Proxy_ = CounterProxy;
  using StubDispatch_ = CounterStubDispatch;
  using RequestValidator_ = CounterRequestValidator;
  using ResponseValidator_ = CounterResponseValidator;

  // As in the observer interface, an unknown name gives null, so the result has to be checked
  // before it is called.
  static ::wirra::IPCStableHashFunction MethodInfoForMessage(const ::wirra::Message& message);
  static const char* MethodNameForMessage(const ::wirra::Message& message);
  static uint32_t Add_StableHash();
  static uint32_t GetTotal_StableHash();
  static uint32_t Echo_StableHash();
  static uint32_t EchoNoInterrupt_StableHash();
  static uint32_t Relay_StableHash();
  static uint32_t BindObserver_StableHash();
  static uint32_t BindChild_StableHash();
  static uint32_t BindObserverPipe_StableHash();

  // The destructor is virtual because implementations may be destroyed through a pointer to the
  // interface.
  virtual ~Counter() = default;

  virtual void Add(int32_t value) = 0;

  using GetTotalCallback = base::OnceCallback<void(int32_t total)>;
  // The total is delivered through the callback, so an implementation may keep the callback and
  // answer after this method has returned.
  virtual void GetTotal(GetTotalCallback callback) = 0;

  using EchoCallback = base::OnceCallback<void(int32_t value)>;
  virtual void Echo(int32_t value, EchoCallback callback) = 0;
  // The default reports failure and leaves out_value untouched; the proxy overrides it with the
  // real blocking call. A subclass that overrides only the callback form hides this overload for
  // calls made through its own type.
  virtual bool Echo(int32_t value, int32_t* out_value) { return false; }

  using EchoNoInterruptCallback = base::OnceCallback<void(int32_t value)>;
  virtual void EchoNoInterrupt(int32_t value, EchoNoInterruptCallback callback) = 0;
  // Same contract as the blocking Echo: the output is meaningful only when the result is true.
  virtual bool EchoNoInterrupt(int32_t value, int32_t* out_value) { return false; }

  using RelayCallback = base::OnceCallback<void(int32_t value)>;
  virtual void Relay(int32_t value, RelayCallback callback) = 0;
  // While this call waits, the implementation may call back into the caller's thread before it
  // answers; the nested-call test relies on that.
  virtual bool Relay(int32_t value, int32_t* out_value) { return false; }

  // The argument is taken by value and moved, so the implementation becomes the owner of the
  // endpoint and decides how long it lives.
  virtual void BindObserver(::wirra::PendingAssociatedRemote<CounterObserver> observer) = 0;
  // Here the endpoint runs the other way: the implementation receives the receiving end and serves
  // another Counter on it, while the caller keeps the remote end.
  virtual void BindChild(::wirra::PendingAssociatedReceiver<Counter> child) = 0;
  // The observer comes with a message pipe of its own instead of an endpoint associated with this
  // interface's pipe.
  virtual void BindObserverPipe(::wirra::PendingRemote<CounterObserver> observer) = 0;
};

// -- CounterObserver --------------------------------------------------------

inline uint32_t CounterObserver::OnTotal_StableHash() {
  // The hash is held in a local whose address is passed to Alias, which stops the optimiser from
  // dropping it. The value therefore remains on the stack, where a crash dump taken inside this
  // function can show it.
  uint32_t value = 0x834a1c57u;
  base::debug::Alias(&value);
  return value;
}
inline uint32_t CounterObserver::Ping_StableHash() {
  uint32_t value = 0xe37e30c7u;
  base::debug::Alias(&value);
  return value;
}

inline ::wirra::IPCStableHashFunction CounterObserver::MethodInfoForMessage(
    const ::wirra::Message& message) {
  // The lookup uses only the name, so a request and its reply lead to the same hash function.
  switch (message.name()) {
    case internal::kCounterObserver_OnTotal_Name:
      return &CounterObserver::OnTotal_StableHash;
    case internal::kCounterObserver_Ping_Name:
      return &CounterObserver::Ping_StableHash;
  }
  // Reached for a name that is not listed above, for example one that belongs to Counter.
  return nullptr;
}

// Despite the name, the text depends only on the direction: it tells a reply from a request and
// does not identify the method.
inline const char* CounterObserver::MethodNameForMessage(const ::wirra::Message& message) {
  return message.has_flag(::wirra::kMessageIsResponse) ? "Receive wirra reply"
                                                       : "Receive wirra message";
}

// This is the sending half. Each method builds a message on the stack, fills its record and passes
// it to receiver_. The methods are final, so calls through the concrete type can be resolved
// without virtual dispatch.
class CounterObserverProxy : public CounterObserver {
 public:
  using InterfaceType = CounterObserver;
  // The receiver is borrowed and must outlive the proxy. In the registry test it is a local
  // capture object declared just before the proxy.
  explicit CounterObserverProxy(::wirra::MessageReceiverWithResponder* receiver)
      : receiver_(receiver) {}

  void OnTotal(int32_t in_total) final;
  void Ping(PingCallback callback) final;
  bool Ping() final;

 private:
  ::wirra::MessageReceiverWithResponder* receiver_;
};

// Receives the reply to the callback form of Ping. The response record has no fields, so the
// payload is not looked at and the arrival of the message is the whole result.
class CounterObserver_Ping_ForwardToCallback : public ::wirra::MessageReceiver {
 public:
  explicit CounterObserver_Ping_ForwardToCallback(CounterObserver::PingCallback callback)
      : callback_(std::move(callback)) {}
  bool Accept(::wirra::Message* message) override {
    // Running a null OnceCallback would crash, so a caller that passed none is tolerated. Running
    // it through std::move also leaves it null, which means a second Accept would do nothing.
    if (!callback_.is_null())
      std::move(callback_).Run();
    return true;
  }

 private:
  CounterObserver::PingCallback callback_;
};

// Receives the reply to the blocking form. The pointer refers to a local variable of
// CounterObserverProxy::Ping, so Accept may run only while that call is still on the stack.
class CounterObserver_Ping_HandleSyncResponse : public ::wirra::MessageReceiver {
 public:
  explicit CounterObserver_Ping_HandleSyncResponse(bool* result) : result_(result) {}
  bool Accept(::wirra::Message* message) override {
    *result_ = true;
    return true;
  }

 private:
  bool* result_;
};

// This is the answering side of Ping. It turns the responder that came with a request into an
// ordinary callback, so implementations need not know about messages at all.
class CounterObserver_Ping_ProxyToResponder : public ::wirra::internal::ProxyToResponder {
 public:
  // The constructor receives the request because the reply has to match it: a request with id 7 is
  // answered by a message with id 7, as the registry test checks.
  static CounterObserver::PingCallback CreateCallback(
      ::wirra::Message& message,
      std::unique_ptr<::wirra::MessageReceiver> responder) {
    std::unique_ptr<CounterObserver_Ping_ProxyToResponder> proxy(
        new CounterObserver_Ping_ProxyToResponder(message, std::move(responder)));
    // Owned ties the object's lifetime to the callback. Destroying the callback without running it
    // therefore also destroys this object and the responder it was given, and no response is sent
    // from Run.
    return base::BindOnce(&CounterObserver_Ping_ProxyToResponder::Run, base::Owned(std::move(proxy)));
  }
  void Run() {
    ::wirra::Message message(internal::kCounterObserver_Ping_Name, reply_flags(), 0, 0, nullptr);
    ::wirra::internal::MessageFragment<internal::CounterObserver_Ping_ResponseParams_Data> params(message);
    // There is no field to fill in, but the record is still allocated so that the reply carries
    // the 8-byte header described above.
    params.Allocate();
    // The flags passed to the message above come from the base class and reflect the request; a
    // synchronous request gets a reply that is marked synchronous too.
    SendResponse(message);
  }

 private:
  using ::wirra::internal::ProxyToResponder::ProxyToResponder;
};

inline void CounterObserverProxy::OnTotal(int32_t in_total) {
  ::wirra::Message message(internal::kCounterObserver_OnTotal_Name, 0, 0, 0, nullptr);
  ::wirra::internal::MessageFragment<internal::CounterObserver_OnTotal_Params_Data> params(message);
  // The record must be allocated inside the message before a field can be written through the
  // fragment.
  params.Allocate();
  // With OnTotal(7) the four bytes after the 8-byte header hold 7. The flags are 0 and no
  // responder is passed, because nothing comes back.
  params->total = in_total;
  ::wirra::internal::SendWirraMessage(receiver_, message);
}

inline void CounterObserverProxy::Ping(PingCallback callback) {
  ::wirra::Message message(internal::kCounterObserver_Ping_Name, ::wirra::kMessageExpectsResponse, 0, 0,
                           nullptr);
  ::wirra::internal::MessageFragment<internal::CounterObserver_Ping_Params_Data> params(message);
  params.Allocate();
  // The callback moves into the responder, and the responder moves into the send call. From then
  // on the proxy keeps no trace of the request, and several Ping calls can be pending at the same
  // time.
  std::unique_ptr<::wirra::MessageReceiver> responder(
      new CounterObserver_Ping_ForwardToCallback(std::move(callback)));
  ::wirra::internal::SendWirraMessage(receiver_, message, std::move(responder));
}

// The blocking form sends the same record as the callback form with the sync flag added. The reply
// does not pass through a caller's callback but ends in the local variable below.
inline bool CounterObserverProxy::Ping() {
  TRACE_EVENT0("wirram", "CounterObserver::Ping");
  ::wirra::Message message(internal::kCounterObserver_Ping_Name,
                           ::wirra::kMessageExpectsResponse | ::wirra::kMessageIsSync, 0, 0, nullptr);
  ::wirra::internal::MessageFragment<internal::CounterObserver_Ping_Params_Data> params(message);
  params.Allocate();
  // It starts as false and only an accepted reply sets it. A closed connection, or a receiver that
  // drops the responder, therefore shows up as a false return without any further error path.
  bool result = false;
  std::unique_ptr<::wirra::MessageReceiver> responder(new CounterObserver_Ping_HandleSyncResponse(&result));
  ::wirra::internal::SendWirraMessage(receiver_, message, std::move(responder));
  // This is read straight after the send, so by then the reply must have been handled or the
  // responder given up; the responder's pointer to result is invalid once this function returns.
  return result;
}

// This is the receiving half, split by whether a request wants a reply. Both functions are static
// and keep no state: the implementation is passed in with every message.
class CounterObserverStubDispatch {
 public:
  // Returns true once the implementation has been called. A name without a case here gives false,
  // and that includes Ping, because it cannot be answered without a responder.
  static bool Accept(CounterObserver* impl, ::wirra::Message* message) {
    switch (message->name()) {
      case internal::kCounterObserver_OnTotal_Name: {
        // The cast trusts the payload to be at least as large as the record.
        // CounterObserverRequestValidator must have accepted the message before it gets here.
        auto* params =
            reinterpret_cast<internal::CounterObserver_OnTotal_Params_Data*>(message->mutable_payload());
        bool success = true;
        // The value is copied out of the payload first, so the implementation receives a plain
        // integer and not a reference into the message.
        int32_t p_total = params->total;
        if (!success) {
          ::wirra::internal::ReportValidationErrorForMessage(
              message, ::wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED,
              CounterObserver::Name_, 0, false);
          return false;
        }
        impl->OnTotal(std::move(p_total));
        return true;
      }
    }
    return false;
  }

  // The responder is owned by this function. If no case matches, it is destroyed on return without
  // having been used.
  static bool AcceptWithResponder(CounterObserver* impl,
                                  ::wirra::Message* message,
                                  std::unique_ptr<::wirra::MessageReceiver> responder) {
    switch (message->name()) {
      case internal::kCounterObserver_Ping_Name: {
        // The callback is built before the implementation runs and takes over the responder. The
        // implementation may run it during the call or keep it for later; after this point the
        // stub has no further part in the reply.
        CounterObserver::PingCallback callback =
            CounterObserver_Ping_ProxyToResponder::CreateCallback(*message, std::move(responder));
        impl->Ping(std::move(callback));
        return true;
      }
    }
    return false;
  }
};

// Checks incoming requests against the first function of the matching table entry. It does not
// change or dispatch the message; a false result means that it must not reach the stub.
class CounterObserverRequestValidator : public ::wirra::MessageReceiver {
 public:
  bool Accept(::wirra::Message* message) override {
    return ::wirra::internal::ValidateRequestGeneric(message, CounterObserver::Name_,
                                                     internal::kCounterObserverValidationInfo);
  }
};

// Checks replies with the second function of each entry. It belongs on the proxy's side, ahead of
// the reply receivers, which read the payload without checks.
class CounterObserverResponseValidator : public ::wirra::MessageReceiver {
 public:
  bool Accept(::wirra::Message* message) override {
    return ::wirra::internal::ValidateResponseGeneric(message, CounterObserver::Name_,
                                                      internal::kCounterObserverValidationInfo);
  }
};

// Base for tests that want to replace some methods and pass the rest on. Overriding a method
// intercepts it, and the others go to the interface returned by GetForwardingInterface.
class CounterObserverInterceptorForTesting : public CounterObserver {
 public:
  // Asked again on every forwarded call, so a subclass may change the target between calls. It
  // must not return null, because the result is dereferenced directly.
  virtual CounterObserver* GetForwardingInterface() = 0;
  void OnTotal(int32_t total) override { GetForwardingInterface()->OnTotal(std::move(total)); }
  // Only the callback form is forwarded. The blocking overload keeps the default from the
  // interface and returns false.
  void Ping(PingCallback callback) override { GetForwardingInterface()->Ping(std::move(callback)); }
};

// Lets a test write a callback method as if it were blocking, by running a nested loop until the
// reply arrives. Unlike the synchronous proxy call, it sends an ordinary asynchronous request, and
// other tasks of this thread can run in the meantime.
class CounterObserverAsyncWaiter {
 public:
  // The interface is borrowed and must outlive the waiter. It can be a proxy or an implementation,
  // since only the abstract type is used.
  explicit CounterObserverAsyncWaiter(CounterObserver* proxy) : proxy_(proxy) {}
  CounterObserverAsyncWaiter(const CounterObserverAsyncWaiter&) = delete;
  CounterObserverAsyncWaiter& operator=(const CounterObserverAsyncWaiter&) = delete;
  ~CounterObserverAsyncWaiter() = default;

  void Ping() {
    base::RunLoop loop;
    // The callback holds a plain pointer to the loop on this stack frame, which stays valid
    // because Run returns only after Quit. If the reply comes before Run has started, the early
    // Quit makes Run return at once.
    proxy_->Ping(base::BindOnce([](base::RunLoop* loop) { loop->Quit(); }, &loop));
    // The location names the method in the interface description, so a report about a stuck loop
    // points to the call that was waited for and not to this helper.
    loop.Run(base::Location::Current("Ping", "gen/wirra/test/counter.wirram", 12));
  }

 private:
  CounterObserver* const proxy_;
};

// -- Counter ----------------------------------------------------------------

#define WIRRA_TEST_STABLE_HASH(Method, value) \
  inline uint32_t Counter::Method##_StableHash() { \
    uint32_t hash = value;                         \
    base::debug::Alias(&hash);                     \
    return hash;                                   \
  }
// Each line defines one of the hash functions declared in Counter, in the same form as the two
// written out for the observer. The local and its Alias call come with the macro, so only the
// method and its value differ.
WIRRA_TEST_STABLE_HASH(Add, 0x0d847d39u)
WIRRA_TEST_STABLE_HASH(GetTotal, 0x96088df1u)
WIRRA_TEST_STABLE_HASH(Echo, 0x5924342bu)
WIRRA_TEST_STABLE_HASH(EchoNoInterrupt, 0x9ac93cd2u)
WIRRA_TEST_STABLE_HASH(Relay, 0xa9ea889du)
WIRRA_TEST_STABLE_HASH(BindObserver, 0xb5c15c77u)
WIRRA_TEST_STABLE_HASH(BindChild, 0xa67761c3u)
WIRRA_TEST_STABLE_HASH(BindObserverPipe, 0x0f629fedu)
#undef WIRRA_TEST_STABLE_HASH

inline ::wirra::IPCStableHashFunction Counter::MethodInfoForMessage(const ::wirra::Message& message) {
  // The cases must cover the same methods as the validation table above; a method left out here
  // would have no hash to report although its messages were dispatched.
  switch (message.name()) {
    case internal::kCounter_Add_Name:
      return &Counter::Add_StableHash;
    case internal::kCounter_GetTotal_Name:
      return &Counter::GetTotal_StableHash;
    case internal::kCounter_Echo_Name:
      return &Counter::Echo_StableHash;
    case internal::kCounter_EchoNoInterrupt_Name:
      return &Counter::EchoNoInterrupt_StableHash;
    case internal::kCounter_Relay_Name:
      return &Counter::Relay_StableHash;
    case internal::kCounter_BindObserver_Name:
      return &Counter::BindObserver_StableHash;
    case internal::kCounter_BindChild_Name:
      return &Counter::BindChild_StableHash;
    case internal::kCounter_BindObserverPipe_Name:
      return &Counter::BindObserverPipe_StableHash;
  }
  // Names of other interfaces end here, for example that of the observer's Ping.
  return nullptr;
}

// As with the observer, only the response flag matters, so every request of this interface yields
// the same text.
inline const char* Counter::MethodNameForMessage(const ::wirra::Message& message) {
  return message.has_flag(::wirra::kMessageIsResponse) ? "Receive wirra reply"
                                                       : "Receive wirra message";
}

// Works like the observer's proxy. The callback and blocking overloads of a method share one
// request record and differ in their flags and in the kind of reply receiver they create.
class CounterProxy : public Counter {
 public:
  using InterfaceType = Counter;
  // The receiver is not owned, so whoever creates the proxy has to keep it alive for as long as
  // calls may be made.
  explicit CounterProxy(::wirra::MessageReceiverWithResponder* receiver) : receiver_(receiver) {}

  void Add(int32_t in_value) final;
  void GetTotal(GetTotalCallback callback) final;
  void Echo(int32_t in_value, EchoCallback callback) final;
  // When it returns false, out_value has not been written, so a caller's initial value survives;
  // the test for a broken connection checks this with -3.
  bool Echo(int32_t in_value, int32_t* out_value) final;
  void EchoNoInterrupt(int32_t in_value, EchoNoInterruptCallback callback) final;
  bool EchoNoInterrupt(int32_t in_value, int32_t* out_value) final;
  void Relay(int32_t in_value, RelayCallback callback) final;
  bool Relay(int32_t in_value, int32_t* out_value) final;
  // The pending remote is consumed by the call, and its endpoint leaves with the message.
  void BindObserver(::wirra::PendingAssociatedRemote<CounterObserver> in_observer) final;
  void BindChild(::wirra::PendingAssociatedReceiver<Counter> in_child) final;
  void BindObserverPipe(::wirra::PendingRemote<CounterObserver> in_observer) final;

 private:
  ::wirra::MessageReceiverWithResponder* receiver_;
};

// Reply receivers of the methods whose reply is one int32 (GetTotal, Echo,
// EchoNoInterrupt, Relay): the generator writes one class per method.
#define WIRRA_TEST_INT32_REPLY_RECEIVERS(Method, field, ordinal)                                    \
  class Counter_##Method##_ForwardToCallback : public ::wirra::MessageReceiver {                  \
   public:                                                                                         \
    explicit Counter_##Method##_ForwardToCallback(Counter::Method##Callback callback)             \
        : callback_(std::move(callback)) {}                                                        \
    bool Accept(::wirra::Message* message) override {                                              \
      auto* params = reinterpret_cast<internal::Counter_##Method##_ResponseParams_Data*>(         \
          message->mutable_payload());                                                             \
      bool success = true;                                                                         \
      int32_t p_##field = params->field;                                                           \
      if (!success) {                                                                              \
        ::wirra::internal::ReportValidationErrorForMessage(                                        \
            message, ::wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED, Counter::Name_,   \
            ordinal, true);                                                                        \
        return false;                                                                              \
      }                                                                                            \
      if (!callback_.is_null())                                                                    \
        std::move(callback_).Run(std::move(p_##field));                                            \
      return true;                                                                                 \
    }                                                                                              \
                                                                                                   \
   private:                                                                                        \
    Counter::Method##Callback callback_;                                                           \
  };                                                                                               \
  class Counter_##Method##_ProxyToResponder : public ::wirra::internal::ProxyToResponder {        \
   public:                                                                                         \
    static Counter::Method##Callback CreateCallback(                                               \
        ::wirra::Message& message,                                                                 \
        std::unique_ptr<::wirra::MessageReceiver> responder) {                                     \
      std::unique_ptr<Counter_##Method##_ProxyToResponder> proxy(                                 \
          new Counter_##Method##_ProxyToResponder(message, std::move(responder)));                 \
      return base::BindOnce(&Counter_##Method##_ProxyToResponder::Run,                             \
                            base::Owned(std::move(proxy)));                                        \
    }                                                                                              \
    void Run(int32_t in_##field) {                                                                 \
      ::wirra::Message message(internal::kCounter_##Method##_Name, reply_flags(), 0, 0, nullptr); \
      ::wirra::internal::MessageFragment<internal::Counter_##Method##_ResponseParams_Data> params( \
          message);                                                                                \
      params.Allocate();                                                                           \
      params->field = in_##field;                                                                  \
      SendResponse(message);                                                                       \
    }                                                                                              \
                                                                                                   \
   private:                                                                                        \
    using ::wirra::internal::ProxyToResponder::ProxyToResponder;                                   \
  };
// Each use creates both ends of one reply. ProxyToResponder sits with the implementation and
// writes the value into the response record, and ForwardToCallback sits with the caller, reads it
// and runs the callback if there is one. For a total of 12, Run(12) stores 12 at offset 8 of the
// record, and the caller's callback is run with 12. The last argument is the method's zero-based
// position in the interface, so Add is 0 and GetTotal is 1.
WIRRA_TEST_INT32_REPLY_RECEIVERS(GetTotal, total, 1)
WIRRA_TEST_INT32_REPLY_RECEIVERS(Echo, value, 2)
WIRRA_TEST_INT32_REPLY_RECEIVERS(EchoNoInterrupt, value, 3)
WIRRA_TEST_INT32_REPLY_RECEIVERS(Relay, value, 4)
#undef WIRRA_TEST_INT32_REPLY_RECEIVERS

#define WIRRA_TEST_INT32_SYNC_HANDLER(Method, field, ordinal)                                     \
  class Counter_##Method##_HandleSyncResponse : public ::wirra::MessageReceiver {                \
   public:                                                                                         \
    Counter_##Method##_HandleSyncResponse(bool* result, int32_t* out_##field)                     \
        : result_(result), out_##field##_(out_##field) {}                                          \
    bool Accept(::wirra::Message* message) override {                                              \
      auto* params = reinterpret_cast<internal::Counter_##Method##_ResponseParams_Data*>(         \
          message->mutable_payload());                                                             \
      bool success = true;                                                                         \
      int32_t p_##field = params->field;                                                           \
      if (!success) {                                                                              \
        ::wirra::internal::ReportValidationErrorForMessage(                                        \
            message, ::wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED, Counter::Name_,   \
            ordinal, true);                                                                        \
        return false;                                                                              \
      }                                                                                            \
      *out_##field##_ = std::move(p_##field);                                                      \
      *result_ = true;                                                                             \
      return true;                                                                                 \
    }                                                                                              \
                                                                                                   \
   private:                                                                                        \
    bool* result_;                                                                                 \
    int32_t* out_##field##_;                                                                       \
  };
WIRRA_TEST_INT32_SYNC_HANDLER(Echo, value, 2)
WIRRA_TEST_INT32_SYNC_HANDLER(EchoNoInterrupt, value, 3)
WIRRA_TEST_INT32_SYNC_HANDLER(Relay, value, 4)
#undef WIRRA_TEST_INT32_SYNC_HANDLER

inline void CounterProxy::Add(int32_t in_value) {
  ::wirra::Message message(internal::kCounter_Add_Name, 0, 0, 0, nullptr);
  ::wirra::internal::MessageFragment<internal::Counter_Add_Params_Data> params(message);
  // Allocation comes first here too, because the fragment has no record to write to until then.
  params.Allocate();
  // No validation of the value is needed on either side: the record check concerns the layout, and
  // any int32 is a legal argument.
  params->value = in_value;
  ::wirra::internal::SendWirraMessage(receiver_, message);
}

// This sender is written out because it fits neither pattern: the request has no argument, and
// there is no blocking overload.
inline void CounterProxy::GetTotal(GetTotalCallback callback) {
  ::wirra::Message message(internal::kCounter_GetTotal_Name, ::wirra::kMessageExpectsResponse, 0, 0,
                           nullptr);
  ::wirra::internal::MessageFragment<internal::Counter_GetTotal_Params_Data> params(message);
  // The request record consists of the header only, so there is nothing to assign after this.
  params.Allocate();
  // The responder owns the callback until the reply arrives. If the responder is destroyed first,
  // the callback is destroyed with it and does not run.
  std::unique_ptr<::wirra::MessageReceiver> responder(
      new Counter_GetTotal_ForwardToCallback(std::move(callback)));
  ::wirra::internal::SendWirraMessage(receiver_, message, std::move(responder));
}

// Writes both overloads of a method with one integer in and one out. The callback form sends only
// the expects-response flag. The blocking form sends the flags given here and makes a
// HandleSyncResponse that points at the local result and at the caller's out_value. That receiver
// stores the value first and then sets result, so a true return means that out_value has been
// filled. The flags argument applies to the blocking overload alone.
#define WIRRA_TEST_INT32_SENDERS(Method, flags)                                                    \
  inline void CounterProxy::Method(int32_t in_value, Method##Callback callback) {                  \
    ::wirra::Message message(internal::kCounter_##Method##_Name, ::wirra::kMessageExpectsResponse, \
                             0, 0, nullptr);                                                       \
    ::wirra::internal::MessageFragment<internal::Counter_##Method##_Params_Data> params(message);  \
    params.Allocate();                                                                             \
    params->value = in_value;                                                                      \
    std::unique_ptr<::wirra::MessageReceiver> responder(                                           \
        new Counter_##Method##_ForwardToCallback(std::move(callback)));                            \
    ::wirra::internal::SendWirraMessage(receiver_, message, std::move(responder));                 \
  }                                                                                                \
  inline bool CounterProxy::Method(int32_t in_value, int32_t* out_value) {                         \
    TRACE_EVENT0("wirram", "Counter::" #Method);                                                   \
    ::wirra::Message message(internal::kCounter_##Method##_Name, flags, 0, 0, nullptr);            \
    ::wirra::internal::MessageFragment<internal::Counter_##Method##_Params_Data> params(message);  \
    params.Allocate();                                                                             \
    params->value = in_value;                                                                      \
    bool result = false;                                                                           \
    std::unique_ptr<::wirra::MessageReceiver> responder(                                           \
        new Counter_##Method##_HandleSyncResponse(&result, out_value));                            \
    ::wirra::internal::SendWirraMessage(receiver_, message, std::move(responder));                 \
    return result;                                                                                 \
  }
// All the blocking forms expect a response and carry the sync flag; EchoNoInterrupt adds the flag
// that holds back other synchronous requests during the wait. In the registry test a queued ping
// is therefore dispatched during Echo but only after EchoNoInterrupt has returned.
WIRRA_TEST_INT32_SENDERS(Echo, ::wirra::kMessageExpectsResponse | ::wirra::kMessageIsSync)
WIRRA_TEST_INT32_SENDERS(EchoNoInterrupt,
                         ::wirra::kMessageExpectsResponse | ::wirra::kMessageIsSync |
                             ::wirra::kMessageNoInterrupt)
WIRRA_TEST_INT32_SENDERS(Relay, ::wirra::kMessageExpectsResponse | ::wirra::kMessageIsSync)
#undef WIRRA_TEST_INT32_SENDERS

inline void CounterProxy::BindObserver(::wirra::PendingAssociatedRemote<CounterObserver> in_observer) {
  ::wirra::Message message(internal::kCounter_BindObserver_Name, 0, 0, 0, nullptr);
  ::wirra::internal::MessageFragment<internal::Counter_BindObserver_Params_Data> params(message);
  // The record has to exist before serialization, which writes into its observer field through the
  // pointer passed below.
  params.Allocate();
  // The version is read before PassHandle takes the handle out of in_observer. Reading it inside
  // the same call would leave the order of the two to the compiler, because C++ does not fix the
  // order in which arguments are evaluated.
  const uint32_t version = in_observer.version();
  ::wirra::internal::SerializeAssociatedInterfaceInfo(in_observer.PassHandle(), version, message,
                                                      &params->observer);
  ::wirra::internal::SendWirraMessage(receiver_, message);
}

// This is simpler than the observer case, since a pending receiver has no version to send. The
// endpoint handle is moved into the message, and the record's child field refers to it.
inline void CounterProxy::BindChild(::wirra::PendingAssociatedReceiver<Counter> in_child) {
  ::wirra::Message message(internal::kCounter_BindChild_Name, 0, 0, 0, nullptr);
  ::wirra::internal::MessageFragment<internal::Counter_BindChild_Params_Data> params(message);
  // Allocated first, so that the address of the child field is available to the serializer.
  params.Allocate();
  ::wirra::internal::SerializeAssociatedEndpoint(in_child.PassHandle(), message, &params->child);
  ::wirra::internal::SendWirraMessage(receiver_, message);
}

// Does for a whole message pipe what BindObserver does for an associated endpoint, with PassPipe
// in place of PassHandle and the matching serializer.
inline void CounterProxy::BindObserverPipe(::wirra::PendingRemote<CounterObserver> in_observer) {
  ::wirra::Message message(internal::kCounter_BindObserverPipe_Name, 0, 0, 0, nullptr);
  ::wirra::internal::MessageFragment<internal::Counter_BindObserverPipe_Params_Data> params(message);
  params.Allocate();
  // Taken out ahead of PassPipe for the same reason as in BindObserver.
  const uint32_t version = in_observer.version();
  ::wirra::internal::SerializeInterfaceInfo(in_observer.PassPipe(), version, message, &params->observer);
  ::wirra::internal::SendWirraMessage(receiver_, message);
}

// Receiving half of Counter. Requests that carry handles are rebuilt into owned objects here
// before the implementation sees them.
class CounterStubDispatch {
 public:
  // Handles Add and the three Bind methods. The methods with a reply have no case here, so one
  // that arrives without a responder is refused with false.
  static bool Accept(Counter* impl, ::wirra::Message* message) {
    switch (message->name()) {
      case internal::kCounter_Add_Name: {
        // Like the other casts in this class, this depends on CounterRequestValidator having
        // accepted the message beforehand.
        auto* params = reinterpret_cast<internal::Counter_Add_Params_Data*>(message->mutable_payload());
        bool success = true;
        int32_t p_value = params->value;
        if (!success) {
          ::wirra::internal::ReportValidationErrorForMessage(
              message, ::wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED, Counter::Name_, 0,
              false);
          return false;
        }
        // The call runs directly on the dispatching thread, so true is returned only after the
        // implementation has finished with the value.
        impl->Add(std::move(p_value));
        return true;
      }
      // The record holds only a reference to the endpoint. The handle itself is taken from the
      // message and then belongs to the local variable, so it is released if it is not passed on.
      case internal::kCounter_BindObserver_Name: {
        auto* params =
            reinterpret_cast<internal::Counter_BindObserver_Params_Data*>(message->mutable_payload());
        bool success = true;
        ::wirra::ScopedInterfaceEndpointHandle handle;
        ::wirra::internal::DeserializeAssociatedEndpointHandle(params->observer.handle, *message, &handle);
        // The version means something only together with an endpoint, so without a valid handle it
        // is set to 0 and the value from the record is ignored.
        const uint32_t version = handle.is_valid() ? params->observer.version : 0;
        ::wirra::PendingAssociatedRemote<CounterObserver> p_observer(std::move(handle), version);
        if (!success) {
          ::wirra::internal::ReportValidationErrorForMessage(
              message, ::wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED, Counter::Name_, 5,
              false);
          return false;
        }
        // Ownership passes to the implementation here. An implementation that does not keep the
        // observer closes its endpoint when the argument is destroyed.
        impl->BindObserver(std::move(p_observer));
        return true;
      }
      // The mirror image of BindObserver: the rebuilt object is a receiver, so no version is read
      // and the handle alone is enough.
      case internal::kCounter_BindChild_Name: {
        auto* params =
            reinterpret_cast<internal::Counter_BindChild_Params_Data*>(message->mutable_payload());
        bool success = true;
        ::wirra::ScopedInterfaceEndpointHandle handle;
        ::wirra::internal::DeserializeAssociatedEndpointHandle(params->child, *message, &handle);
        ::wirra::PendingAssociatedReceiver<Counter> p_child(std::move(handle));
        if (!success) {
          ::wirra::internal::ReportValidationErrorForMessage(
              message, ::wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED, Counter::Name_, 6,
              false);
          return false;
        }
        // The implementation has to bind or store the receiver during this call, as nothing else
        // holds the endpoint afterwards.
        impl->BindChild(std::move(p_child));
        return true;
      }
      // Takes a pipe handle out of the message instead of an associated endpoint; the remaining
      // steps match BindObserver.
      case internal::kCounter_BindObserverPipe_Name: {
        auto* params = reinterpret_cast<internal::Counter_BindObserverPipe_Params_Data*>(
            message->mutable_payload());
        bool success = true;
        ::wirra::ScopedHandle pipe =
            ::wirra::internal::DeserializeHandle(params->observer.handle, *message);
        // The same rule as for the associated observer: a version is used only if the pipe came
        // through.
        const uint32_t version = pipe.is_valid() ? params->observer.version : 0;
        ::wirra::PendingRemote<CounterObserver> p_observer(std::move(pipe), version);
        if (!success) {
          ::wirra::internal::ReportValidationErrorForMessage(
              message, ::wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED, Counter::Name_, 7,
              false);
          return false;
        }
        impl->BindObserverPipe(std::move(p_observer));
        return true;
      }
    }
    // The caller is told that nothing was dispatched, and the implementation has not been touched.
    return false;
  }

  // Handles the requests that need an answer: GetTotal, Echo, EchoNoInterrupt and Relay. A
  // synchronous request takes the same path as an asynchronous one, so an implementation has to
  // provide only the callback form.
  static bool AcceptWithResponder(Counter* impl,
                                  ::wirra::Message* message,
                                  std::unique_ptr<::wirra::MessageReceiver> responder) {
    switch (message->name()) {
      case internal::kCounter_GetTotal_Name: {
        // The payload has no fields, so it is not read. The message is needed all the same,
        // because the reply object takes the details of its answer from the request.
        Counter::GetTotalCallback callback =
            Counter_GetTotal_ProxyToResponder::CreateCallback(*message, std::move(responder));
        // The implementation now owns the only way to answer. If it drops the callback without
        // running it, a blocked caller can end its wait only through a failure, as the test with
        // dropped replies shows.
        impl->GetTotal(std::move(callback));
        return true;
      }
// Writes the case for a method with one integer argument. The argument is copied out of the record
// before the responder is wrapped and the implementation is called. For Echo(41) the stub reads 41
// from the record and passes it on with a callback, and the value given to that callback becomes
// the reply.
#define WIRRA_TEST_INT32_DISPATCH(Method, ordinal)                                                   \
  case internal::kCounter_##Method##_Name: {                                                         \
    auto* params =                                                                                   \
        reinterpret_cast<internal::Counter_##Method##_Params_Data*>(message->mutable_payload());     \
    bool success = true;                                                                             \
    int32_t p_value = params->value;                                                                 \
    if (!success) {                                                                                  \
      ::wirra::internal::ReportValidationErrorForMessage(                                            \
          message, ::wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED, Counter::Name_,       \
          ordinal, false);                                                                           \
      return false;                                                                                  \
    }                                                                                                \
    Counter::Method##Callback callback =                                                             \
        Counter_##Method##_ProxyToResponder::CreateCallback(*message, std::move(responder));         \
    impl->Method(std::move(p_value), std::move(callback));                                           \
    return true;                                                                                     \
  }
      // The numbers are the same zero-based positions as those given to the reply receivers above
      // and must be kept in step with them.
      WIRRA_TEST_INT32_DISPATCH(Echo, 2)
      WIRRA_TEST_INT32_DISPATCH(EchoNoInterrupt, 3)
      WIRRA_TEST_INT32_DISPATCH(Relay, 4)
#undef WIRRA_TEST_INT32_DISPATCH
    }
    // Also reached when a one-way method such as Add arrives with a responder. The responder is
    // then destroyed unused.
    return false;
  }
};

// Guards the stub: the name selects an entry in Counter's table, and the entry's request function
// checks the layout of the record.
class CounterRequestValidator : public ::wirra::MessageReceiver {
 public:
  bool Accept(::wirra::Message* message) override {
    return ::wirra::internal::ValidateRequestGeneric(message, Counter::Name_,
                                                     internal::kCounterValidationInfo);
  }
};

// Guards the reply receivers of CounterProxy, using the response functions of the same table. The
// one-way methods have null in that slot, so no layout exists for a reply to them.
class CounterResponseValidator : public ::wirra::MessageReceiver {
 public:
  bool Accept(::wirra::Message* message) override {
    return ::wirra::internal::ValidateResponseGeneric(message, Counter::Name_,
                                                      internal::kCounterValidationInfo);
  }
};

// Forwards calls in the same way as the observer's interceptor. The blocking overloads of Echo,
// EchoNoInterrupt and Relay are not overridden and keep the interface defaults.
class CounterInterceptorForTesting : public Counter {
 public:
  // The result is used without a null check and is not owned by the interceptor, so the subclass
  // has to keep the target alive.
  virtual Counter* GetForwardingInterface() = 0;
  void Add(int32_t value) override { GetForwardingInterface()->Add(std::move(value)); }
  // The callback is moved on unchanged, so the reply goes from the target straight to the caller.
  // To alter a reply, a subclass has to override this method and wrap the callback.
  void GetTotal(GetTotalCallback callback) override {
    GetForwardingInterface()->GetTotal(std::move(callback));
  }
  void Echo(int32_t value, EchoCallback callback) override {
    GetForwardingInterface()->Echo(std::move(value), std::move(callback));
  }
  void EchoNoInterrupt(int32_t value, EchoNoInterruptCallback callback) override {
    GetForwardingInterface()->EchoNoInterrupt(std::move(value), std::move(callback));
  }
  void Relay(int32_t value, RelayCallback callback) override {
    GetForwardingInterface()->Relay(std::move(value), std::move(callback));
  }
  // The observer can only be moved, so an override that also wants to forward it has to give it
  // up; it cannot keep a second copy.
  void BindObserver(::wirra::PendingAssociatedRemote<CounterObserver> observer) override {
    GetForwardingInterface()->BindObserver(std::move(observer));
  }
  void BindChild(::wirra::PendingAssociatedReceiver<Counter> child) override {
    GetForwardingInterface()->BindChild(std::move(child));
  }
  void BindObserverPipe(::wirra::PendingRemote<CounterObserver> observer) override {
    GetForwardingInterface()->BindObserverPipe(std::move(observer));
  }
};

// Turns the callback forms of GetTotal and Echo into blocking calls with a nested run loop. Each
// comes in two shapes, one that writes through a pointer and one that returns the value by calling
// the first.
class CounterAsyncWaiter {
 public:
  explicit CounterAsyncWaiter(Counter* proxy) : proxy_(proxy) {}
  CounterAsyncWaiter(const CounterAsyncWaiter&) = delete;
  CounterAsyncWaiter& operator=(const CounterAsyncWaiter&) = delete;
  ~CounterAsyncWaiter() = default;

  void GetTotal(int32_t* out_total) {
    // A fresh loop is made for each call, because a RunLoop can be run only once.
    base::RunLoop loop;
    // The callback receives pointers to the loop and to the caller's output. Both remain valid
    // because this function does not return before the loop has been quit.
    proxy_->GetTotal(base::BindOnce(
        [](base::RunLoop* loop, int32_t* out_total, int32_t total) {
          *out_total = std::move(total);
          // Quit comes after the output is stored, so the value is in place by the time Run
          // returns.
          loop->Quit();
        },
        &loop, out_total));
    loop.Run(base::Location::Current("GetTotal", "gen/wirra/test/counter.wirram", 18));
  }
  int32_t GetTotal() {
    // Initialized to 0 so that the result is defined even if the loop ends without the callback
    // having run.
    int32_t async_wait_result{};
    GetTotal(&async_wait_result);
    return async_wait_result;
  }

  void Echo(int32_t value, int32_t* out_value) {
    base::RunLoop loop;
    // This picks the callback overload by its argument types. The request therefore goes out
    // without the sync flag, and the waiting is done by the loop below and not by the bindings.
    proxy_->Echo(std::move(value), base::BindOnce(
                                       [](base::RunLoop* loop, int32_t* out_value, int32_t value) {
                                         *out_value = std::move(value);
                                         loop->Quit();
                                       },
                                       &loop, out_value));
    // Blocks until the reply has been stored. The implementation may live on this same thread,
    // since the nested loop continues to dispatch its messages.
    loop.Run(base::Location::Current("Echo", "gen/wirra/test/counter.wirram", 19));
  }
  int32_t Echo(int32_t value) {
    int32_t async_wait_result{};
    // Resolves to the overload with the output pointer; Echo(5) returns the 5 that the callback
    // stored there.
    Echo(std::move(value), &async_wait_result);
    return async_wait_result;
  }

 private:
  // The pointer itself is const, so a waiter stays with one interface for its whole life. The
  // object behind it is not owned.
  Counter* const proxy_;
};

}  // namespace wirra::test::wirram

#endif  // WIRRA_TEST_COUNTER_BINDINGS_H_
