// Feeds arbitrary messages to receivers of the generated interfaces of
// everything.wirram, through the pipe, router, validators and stubs, as a
// hostile peer would. Input: one byte choosing the interface (Everything,
// Echo, Versioned, Sink, Fleet), then repeated {u16 size, size bytes of message
// data, u8 number of message pipe handles to attach (0 to 3), u8 id count,
// that many u32 endpoint ids}.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "tools/wirram_bindings/tests/cpp/everything.wirram.h"
#include "wirra/public/cpp/bindings/interface_endpoint_client.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/system/message_pipe.h"

namespace {

namespace e = ::wirram_test::everything;

class QuietSink : public wirra::internal::ValidationReportSink {
 public:
  void OnValidationReport(const wirra::internal::ValidationReport&) override {}
};

// Implementations that answer every call and keep every endpoint they are
// given, so the inputs reach replies and bound endpoints too.
class SinkImpl : public e::Sink {
 public:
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
    std::move(callback).Run(static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)));
  }
  void Quiet(const std::string& text, QuietCallback callback) override {
    std::move(callback).Run(text, true);
  }
  void Flagged(const std::vector<uint8_t>& data) override {}
  void Hold(e::HolderPtr holder, HoldCallback callback) override {
    holders.push_back(std::move(holder));
    std::move(callback).Run(true);
  }
  void PassRemote(wirra::PendingRemote<e::Sink> sink, PassRemoteCallback callback) override {
    remotes.emplace_back(std::move(sink));
    if (remotes.back().is_bound())
      remotes.back()->Put(1);
    std::move(callback).Run();
  }
  void PassReceiver(wirra::PendingReceiver<e::Sink> sink) override {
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
    std::move(callback).Run(pipe.is_valid());
  }
  void Newer(const std::optional<std::string>& extra, NewerCallback callback) override {
    std::move(callback).Run(0);
  }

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
  void Deploy(e::EndpointsPtr endpoints, e::EndpointPtr single, DeployCallback callback) override {
    uint32_t valid = 0;
    for (auto& remote : endpoints->remotes) {
      remotes.emplace_back(std::move(remote));
      if (remotes.back().is_bound()) {
        remotes.back()->Put(1);
        ++valid;
      }
    }
    kept.push_back(std::move(endpoints));
    kept_single.push_back(std::move(single));
    std::move(callback).Run(valid);
  }

  std::vector<wirra::Remote<e::Sink>> remotes;
  std::vector<e::EndpointsPtr> kept;
  std::vector<e::EndpointPtr> kept_single;
};

std::vector<wirra::Message> ParseMessages(const uint8_t* data, size_t size) {
  std::vector<wirra::Message> messages;
  size_t at = 0;
  while (at + 2 <= size && messages.size() < 32) {
    uint16_t length;
    memcpy(&length, data + at, 2);
    at += 2;
    length = static_cast<uint16_t>(std::min<size_t>(length, size - at));
    base::span<const uint8_t> bytes(data + at, length);
    at += length;
    std::vector<wirra::ScopedHandle> handles;
    std::vector<uint32_t> ids;
    if (at < size) {
      // The other ends close at once: bound endpoints see a disconnection.
      for (int i = data[at++] & 3; i > 0; --i)
        handles.push_back(std::move(wirra::MessagePipe().handle0));
    }
    if (at < size) {
      const size_t count = std::min<size_t>(data[at++], 8);
      for (size_t i = 0; i < count && at + 4 <= size; ++i, at += 4) {
        uint32_t id;
        memcpy(&id, data + at, 4);
        ids.push_back(id);
      }
    }
    messages.push_back(
        wirra::Message::CreateFromReceivedData(bytes, std::move(handles), std::move(ids)));
  }
  return messages;
}

template <typename Interface, typename Impl>
void RunOne(std::vector<wirra::Message> messages) {
  Impl impl;
  wirra::MessagePipe pipe;
  auto receiver = std::make_unique<wirra::Receiver<Interface>>(
      &impl, wirra::PendingReceiver<Interface>(std::move(pipe.handle1)));
  for (wirra::Message& message : messages)
    wirra::WriteMessage(pipe.handle0.get(), std::move(message));
  // Closed before anything runs: a synchronous call the input provokes ends
  // with the disconnection instead of waiting for an answer.
  pipe.handle0.reset();
  base::RunLoop(base::RunLoop::Type::kNestableTasksAllowed).RunUntilIdle();
  receiver.reset();
  base::RunLoop(base::RunLoop::Type::kNestableTasksAllowed).RunUntilIdle();
}

void Run(uint8_t target, std::vector<wirra::Message> messages) {
  switch (target % 5) {
    case 0:
      RunOne<e::Everything, EverythingImpl>(std::move(messages));
      break;
    case 1:
      RunOne<e::Echo, EchoImpl>(std::move(messages));
      break;
    case 2:
      RunOne<e::Versioned, VersionedImpl>(std::move(messages));
      break;
    case 4:
      RunOne<e::Fleet, FleetImpl>(std::move(messages));
      break;
    default:
      RunOne<e::Sink, SinkImpl>(std::move(messages));
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietSink sink;
  static bool once = [] {
    wirra::internal::SetValidationReportSink(&sink);
    wirra::SetDefaultProcessErrorHandler(base::BindRepeating([](const std::string&) {}));
    return true;
  }();
  (void)once;
  if (size == 0)
    return 0;
  static base::NoDestructor<base::Thread> thread("fuzz");
  if (!thread->IsRunning())
    thread->Start();
  base::WaitableEvent done;
  thread->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](uint8_t target, std::vector<wirra::Message> messages, base::WaitableEvent* done) {
                       Run(target, std::move(messages));
                       done->Signal();
                     },
                     data[0], ParseMessages(data + 1, size - 1), &done));
  done.Wait();
  return 0;
}
