/*
 * Turns a flat byte string into messages and runs a fuzz target on them. RunFuzzInput takes the
 * first byte as the target, gives the rest to ParseFuzzMessages and hands both to RunOnFuzzThread,
 * which blocks until the target returns. WriteFuzzInput goes the other way, from messages to such
 * a byte string. The two threads are function statics, made on first use and not destroyed, so
 * they carry over from one input to the next.
 */
#include "wirra/public/cpp/test/message_fuzzing.h"

#include <string.h>

#include <algorithm>
#include <string>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/threading/thread.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"

namespace wirra::test {
namespace {

class QuietSink : public internal::ValidationReportSink {
 public:
  void OnValidationReport(const internal::ValidationReport&) override {}
};

}  // namespace

std::vector<Message> ParseFuzzMessages(const uint8_t* data, size_t size) {
  std::vector<Message> messages;
  size_t at = 0;
  while (at + 2 <= size && messages.size() < 32) {
    uint16_t length;
    memcpy(&length, data + at, 2);
    at += 2;
    // A length beyond the end is cut to what is left, so a short input still parses: the bytes 05
    // 00 AA give a message of one byte.
    length = static_cast<uint16_t>(std::min<size_t>(length, size - at));
    base::span<const uint8_t> bytes(data + at, length);
    at += length;
    std::vector<ScopedHandle> handles;
    std::vector<uint32_t> ids;
    if (at < size) {
      // The other ends close at once: bound endpoints see a disconnection.
      for (int i = data[at++] & 3; i > 0; --i)
        handles.push_back(std::move(MessagePipe().handle0));
    }
    if (at < size) {
      const size_t count = std::min<size_t>(data[at++], 8);
      // Stops early when fewer than four bytes remain. With a count of 2 and six bytes left, one
      // id is read and the last two bytes become the next message's length.
      for (size_t i = 0; i < count && at + 4 <= size; ++i, at += 4) {
        uint32_t id;
        memcpy(&id, data + at, 4);
        ids.push_back(id);
      }
    }
    messages.push_back(Message::CreateFromReceivedData(bytes, std::move(handles), std::move(ids)));
  }
  return messages;
}

std::vector<uint8_t> WriteFuzzInput(uint8_t target, const std::vector<Message>& messages) {
  std::vector<uint8_t> out = {target};
  for (const Message& m : messages) {
    // Capped to what the two length bytes can hold, low byte first: 300 is written as 2c 01.
    const auto size = static_cast<uint16_t>(std::min<size_t>(m.data_num_bytes(), 0xffff));
    out.push_back(static_cast<uint8_t>(size & 0xff));
    out.push_back(static_cast<uint8_t>(size >> 8));
    out.insert(out.end(), m.data(), m.data() + size);
    out.push_back(static_cast<uint8_t>(std::min<size_t>(m.handles().size(), 3)));
    const size_t ids = std::min<size_t>(m.associated_endpoint_ids().size(), 8);
    out.push_back(static_cast<uint8_t>(ids));
    for (size_t i = 0; i < ids; ++i) {
      const uint32_t id = m.associated_endpoint_ids()[i];
      const auto* bytes = reinterpret_cast<const uint8_t*>(&id);
      out.insert(out.end(), bytes, bytes + 4);
    }
  }
  return out;
}

void RunOnFuzzThread(base::OnceClosure task) {
  static QuietSink sink;
  static bool once = [] {
    internal::SetValidationReportSink(&sink);
    SetDefaultProcessErrorHandler(base::BindRepeating([](const std::string&) {}));
    return true;
  }();
  (void)once;
  static base::NoDestructor<base::Thread> thread("fuzz");
  if (!thread->IsRunning())
    thread->Start();
  // The task holds a pointer to this local, so the wait also keeps it alive until Signal. Called
  // on the fuzz thread itself, this would wait for ever, as the posted task could not start.
  base::WaitableEvent done;
  thread->task_runner()->PostTask(FROM_HERE, base::BindOnce(
                                                 [](base::OnceClosure task, base::WaitableEvent* done) {
                                                   std::move(task).Run();
                                                   done->Signal();
                                                 },
                                                 std::move(task), &done));
  done.Wait();
}

base::Thread* FuzzIoThread() {
  static base::NoDestructor<base::Thread> thread("FuzzIO");
  static const bool started = thread->Start();
  CHECK(started);
  return thread.get();
}

void SettleFuzzThreads() {
  for (int i = 0; i < 3; ++i) {
    base::RunLoop(base::RunLoop::Type::kNestableTasksAllowed).RunUntilIdle();
    FuzzIoThread()->FlushForTesting();
    if (base::ThreadPoolInstance* pool = base::ThreadPoolInstance::Get())
      pool->FlushForTesting();
  }
  base::RunLoop(base::RunLoop::Type::kNestableTasksAllowed).RunUntilIdle();
}

void RunFuzzInput(const uint8_t* data,
                  size_t size,
                  void (*run)(uint8_t target, std::vector<Message> messages)) {
  // An empty input has no target byte, and size - 1 below would wrap.
  if (size == 0)
    return;
  RunOnFuzzThread(base::BindOnce(run, data[0], ParseFuzzMessages(data + 1, size - 1)));
}

}  // namespace wirra::test
