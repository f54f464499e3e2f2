// Feeds a receiver's pipe with arbitrary messages, as a hostile peer
// would: header fields, flags, interface ids (pipe control, interface
// control, unknown and associated ids) and endpoint id lists are all taken
// from the input. Input: repeated {u16 size, size bytes of message data,
// u8 id count, that many u32 endpoint ids}.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/no_destructor.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "platform/wirra/test/counter.wirram.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/test/counter_impl.h"

namespace {

class QuietSink : public wirra::internal::ValidationReportSink {
 public:
  void OnValidationReport(const wirra::internal::ValidationReport&) override {}
};

std::vector<wirra::Message> ParseMessages(const uint8_t* data, size_t size) {
  std::vector<wirra::Message> messages;
  size_t at = 0;
  while (at + 2 <= size && messages.size() < 64) {
    uint16_t length;
    memcpy(&length, data + at, 2);
    at += 2;
    length = static_cast<uint16_t>(std::min<size_t>(length, size - at));
    base::span<const uint8_t> bytes(data + at, length);
    at += length;
    std::vector<uint32_t> ids;
    if (at < size) {
      const size_t count = std::min<size_t>(data[at++], 8);
      for (size_t i = 0; i < count && at + 4 <= size; ++i, at += 4) {
        uint32_t id;
        memcpy(&id, data + at, 4);
        ids.push_back(id);
      }
    }
    messages.push_back(wirra::Message::CreateFromReceivedData(bytes, {}, std::move(ids)));
  }
  return messages;
}

void RunOne(std::vector<wirra::Message> messages) {
  wirra::test::CounterImpl impl;
  wirra::MessagePipe pipe;
  auto receiver = std::make_unique<wirra::Receiver<wirra::test::wirram::Counter>>(
      &impl, wirra::PendingReceiver<wirra::test::wirram::Counter>(std::move(pipe.handle1)));
  for (wirra::Message& message : messages)
    wirra::WriteMessage(pipe.handle0.get(), std::move(message));
  // Closed before anything runs: a synchronous call the input provokes
  // ends with the disconnection instead of waiting for an answer.
  pipe.handle0.reset();
  base::RunLoop(base::RunLoop::Type::kNestableTasksAllowed).RunUntilIdle();
  receiver.reset();
  impl.child_receivers.clear();
  impl.observer.reset();
  impl.pipe_observer.reset();
  base::RunLoop(base::RunLoop::Type::kNestableTasksAllowed).RunUntilIdle();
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
  static base::NoDestructor<base::Thread> thread("fuzz");
  if (!thread->IsRunning())
    thread->Start();
  base::WaitableEvent done;
  thread->task_runner()->PostTask(FROM_HERE, base::BindOnce(
                                                 [](std::vector<wirra::Message> messages,
                                                    base::WaitableEvent* done) {
                                                   RunOne(std::move(messages));
                                                   done->Signal();
                                                 },
                                                 ParseMessages(data, size), &done));
  done.Wait();
  return 0;
}
