// Feeds arbitrary messages to receivers of the generated interfaces of
// everything.wirram, through the pipe, router, validators and stubs, as a
// hostile peer would. Input: one byte choosing the interface (Everything,
// Echo, Versioned, Sink, Fleet, Relay), then repeated {u16 size, size bytes of message
// data, u8 number of message pipe handles to attach (0 to 3), u8 id count,
// that many u32 endpoint ids}.
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "tools/wirram_bindings/tests/cpp/everything.wirram.h"
#include "wirra/public/cpp/bindings/interface_endpoint_client.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace {

namespace e = ::wirram_test::everything;

// Implementations that answer every call and keep every endpoint they are
// given, so the inputs reach replies and bound endpoints too.
class SinkImpl : public e::Sink {
 public:
  // The count is unsigned, so it wraps on overflow instead of being undefined. Count replies with
  // it.
  void Put(int32_t value) override { ++puts; }
  void Count(CountCallback callback) override { std::move(callback).Run(puts); }
  uint32_t puts = 0;
};

class EverythingImpl : public e::Everything {
 public:
  void Tell(const std::string& text, e::Everything_Mood mood) override {}
  void Roundtrip(e::BagPtr bag, RoundtripCallback callback) override {
    std::move(callback).Run(std::move(bag));
  }
  void Add(int32_t a, int32_t b, AddCallback callback) override {
    // Adds as unsigned because the peer picks both operands and signed overflow is undefined.
    // 2147483647 + 1 wraps to -2147483648.
    std::move(callback).Run(static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)));
  }
  void Quiet(const std::string& text, QuietCallback callback) override {
    std::move(callback).Run(text, true);
  }
  void Flagged(const std::vector<uint8_t>& data) override {}
  void Hold(e::HolderPtr holder, HoldCallback callback) override {
    // Keeping the holder keeps the endpoints inside it open after the reply, so later messages can
    // still reach them.
    holders.push_back(std::move(holder));
    std::move(callback).Run(true);
  }
  void PassRemote(wirra::PendingRemote<e::Sink> sink, PassRemoteCallback callback) override {
    remotes.emplace_back(std::move(sink));
    // The remote may have arrived without a pipe, and calling through an unbound one is not
    // allowed.
    if (remotes.back().is_bound())
      remotes.back()->Put(1);
    std::move(callback).Run();
  }
  void PassReceiver(wirra::PendingReceiver<e::Sink> sink) override {
    // Held by pointer so that a receiver keeps its address while the vector grows. They share
    // sink_, so its count covers the calls from all of them.
    receivers.push_back(std::make_unique<wirra::Receiver<e::Sink>>(&sink_, std::move(sink)));
  }
  void PassAssociatedRemote(wirra::PendingAssociatedRemote<e::Sink> sink) override {
    associated_remotes.emplace_back(std::move(sink));
  }
  void PassAssociatedReceiver(wirra::PendingAssociatedReceiver<e::Sink> sink) override {
    associated_receivers.push_back(
        std::make_unique<wirra::AssociatedReceiver<e::Sink>>(&sink_, std::move(sink)));
  }
  void TakeHandle(wirra::ScopedMessagePipeHandle pipe, TakeHandleCallback callback) override {
    // The handle is not stored, so it closes when this call ends; just its validity goes back.
    std::move(callback).Run(pipe.is_valid());
  }
  void Newer(const std::optional<std::string>& extra, NewerCallback callback) override {
    std::move(callback).Run(0);
  }

  // Declared before the receivers that point at it. Members are destroyed in reverse order, so the
  // receivers go first and don't outlive their implementation.
  SinkImpl sink_;
  std::vector<e::HolderPtr> holders;
  std::vector<wirra::Remote<e::Sink>> remotes;
  std::vector<std::unique_ptr<wirra::Receiver<e::Sink>>> receivers;
  std::vector<wirra::AssociatedRemote<e::Sink>> associated_remotes;
  std::vector<std::unique_ptr<wirra::AssociatedReceiver<e::Sink>>> associated_receivers;
};

class EchoImpl : public e::Echo {
 public:
  void EchoBag(e::BagPtr bag, EchoBagCallback callback) override {
    std::move(callback).Run(std::move(bag));
  }
  // Sends both arguments back: value is moved into the reply, packed is passed on by reference.
  void EchoValue(e::ValuePtr value, const e::PackedPtr& packed, EchoValueCallback callback) override {
    std::move(callback).Run(std::move(value), packed);
  }
};

class VersionedImpl : public e::Versioned {
 public:
  void Reset() override {}
  void Lookup(const std::string& key, LookupCallback callback) override {
    std::move(callback).Run(key);
  }
  void Flush(FlushCallback callback) override { std::move(callback).Run(); }
};

// Keeps every endpoint of the containers and unions it is given.
class FleetImpl : public e::Fleet {
 public:
  // Takes the remotes out of the container, calls the bound ones and replies with their number:
  // three remotes of which one is unbound give 2. The emptied container is stored afterwards,
  // together with the other endpoints it came with.
  void Deploy(e::EndpointsPtr endpoints, e::EndpointPtr single, DeployCallback callback) override {
    uint32_t valid = 0;
    for (auto& remote : endpoints->remotes) {
      remotes.emplace_back(std::move(remote));
      if (remotes.back().is_bound()) {
        remotes.back()->Put(1);
        ++valid;
      }
    }
    // Must follow the loop, which still goes through endpoints->remotes.
    kept.push_back(std::move(endpoints));
    kept_single.push_back(std::move(single));
    std::move(callback).Run(valid);
  }

  std::vector<wirra::Remote<e::Sink>> remotes;
  std::vector<e::EndpointsPtr> kept;
  std::vector<e::EndpointPtr> kept_single;
};

// Keeps the untyped endpoints it is given, binding the remotes as sinks.
class RelayImpl : public e::Relay {
 public:
  void Forward(wirra::UntypedPendingRemote remote, wirra::UntypedPendingReceiver receiver,
               ForwardCallback callback) override {
    // Both flags are taken before the moves below, which leave remote and receiver empty.
    const bool remote_valid = remote.is_valid();
    const bool receiver_valid = receiver.is_valid();
    // An untyped remote doesn't say which interface it belongs to; it is treated as a Sink
    // whatever the peer meant.
    remotes.emplace_back(wirra::AsTyped<e::Sink>(std::move(remote)));
    if (remotes.back().is_bound())
      remotes.back()->Put(1);
    receivers.push_back(std::move(receiver));
    std::move(callback).Run(remote_valid, receiver_valid);
  }
  void Keep(e::UntypedPtr untyped, KeepCallback callback) override {
    // Read before the move, after which untyped is null.
    const uint32_t n = static_cast<uint32_t>(untyped->remotes.size());
    kept.push_back(std::move(untyped));
    std::move(callback).Run(n);
  }

  std::vector<wirra::Remote<e::Sink>> remotes;
  std::vector<wirra::UntypedPendingReceiver> receivers;
  std::vector<e::UntypedPtr> kept;
};

// Gives the messages to a new receiver of the chosen interface, so nothing is carried over between
// inputs through these implementations.
void Run(uint8_t target, std::vector<wirra::Message> messages) {
  // Maps the byte onto six targets. Value 3 has no case and lands in default, which is Sink: 9 % 6
  // is 3, for instance. A further interface needs a case and a larger divisor, and changing the
  // divisor sends existing inputs to other targets.
  switch (target % 6) {
    case 0:
      wirra::test::FeedNewReceiver<e::Everything, EverythingImpl>(std::move(messages));
      break;
    case 1:
      wirra::test::FeedNewReceiver<e::Echo, EchoImpl>(std::move(messages));
      break;
    case 2:
      wirra::test::FeedNewReceiver<e::Versioned, VersionedImpl>(std::move(messages));
      break;
    case 4:
      wirra::test::FeedNewReceiver<e::Fleet, FleetImpl>(std::move(messages));
      break;
    case 5:
      wirra::test::FeedNewReceiver<e::Relay, RelayImpl>(std::move(messages));
      break;
    default:
      wirra::test::FeedNewReceiver<e::Sink, SinkImpl>(std::move(messages));
      break;
  }
}

}  // namespace

// Entry point called by the fuzzing engine for each input. RunFuzzInput takes the raw bytes and is
// given Run to call with the target and messages. The return value is 0 even for malformed input,
// so that such inputs are still eligible for the corpus.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wirra::test::RunFuzzInput(data, size, &Run);
  return 0;
}
