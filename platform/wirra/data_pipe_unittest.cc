/*
 * Checks a data pipe as a bounded ring of bytes that moves whole elements from a producer end to a
 * consumer end. Small helpers create pipes and wrap plain reads and writes; the tests follow the
 * ring's positions through partial, all-or-none and two-phase transfers, then look at closing,
 * watchers and moving the ends inside messages. Reads and writes answer at once, while watch
 * callbacks arrive as tasks and need a running loop. A begun two-phase operation has to be ended
 * before the same end can transfer again, and even a refused end call finishes it.
 */
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "wirra/public/cpp/bindings/lib/data_pipe_serialization.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/system/data_pipe.h"
#include "wirra/public/cpp/system/message_pipe.h"

namespace wirra {
namespace {

struct Pipe {
  ScopedDataPipeProducerHandle producer;
  ScopedDataPipeConsumerHandle consumer;
};

Pipe MakePipe(uint32_t capacity, uint32_t element = 1) {
  DataPipeOptions options;
  options.element_num_bytes = element;
  options.capacity_num_bytes = capacity;
  Pipe pipe;
  // ASSERT returns without a value and so cannot be used in a function that returns one; after a
  // failure here the caller still carries on.
  EXPECT_EQ(CreateDataPipe(&options, pipe.producer, pipe.consumer), WirraResult::kOk);
  return pipe;
}

WirraResult Write(const Pipe& pipe, const std::string& text, uint32_t* written,
                  WriteDataFlags flags = kWriteDataFlagNone) {
  *written = static_cast<uint32_t>(text.size());
  // The count goes in as the size offered and comes back as the bytes taken, so a partial write
  // shows as a smaller number: ten bytes offered to an empty pipe of eight give 8.
  return WriteData(pipe.producer.get(), text.data(), written, flags);
}

// Reads up to |max| bytes; "" on any result but kOk.
std::string Read(const Pipe& pipe, uint32_t max, ReadDataFlags flags = kReadDataFlagNone,
                 WirraResult* result = nullptr) {
  std::string out(max, '\0');
  // Room offered going in, bytes read coming out. The string is cut to it so that no zero padding
  // remains. Since several failures look alike as an empty string, callers that need to tell them
  // apart pass result.
  uint32_t n = max;
  WirraResult r = ReadData(pipe.consumer.get(), out.data(), &n, flags);
  if (result)
    *result = r;
  if (r != WirraResult::kOk)
    return "";
  out.resize(n);
  return out;
}

uint32_t Available(const Pipe& pipe) {
  uint32_t n = 0;
  EXPECT_EQ(ReadData(pipe.consumer.get(), nullptr, &n, kReadDataFlagQuery), WirraResult::kOk);
  return n;
}

TEST(WirraDataPipeTest, CreateOptions) {
  struct Case {
    uint32_t element;
    uint32_t capacity;
    WirraResult expected;
  } cases[] = {
      {1, 0, WirraResult::kOk},
      {4, 16, WirraResult::kOk},
      {3, 0, WirraResult::kOk},  // default rounded down to whole elements
      {0, 16, WirraResult::kInvalidArgument},
      {4, 10, WirraResult::kInvalidArgument},
      {1, kMaxDataPipeCapacity + 1, WirraResult::kResourceExhausted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.element << "/" << c.capacity);
    DataPipeOptions options{c.element, c.capacity};
    ScopedDataPipeProducerHandle producer;
    ScopedDataPipeConsumerHandle consumer;
    EXPECT_EQ(CreateDataPipe(&options, producer, consumer), c.expected);
    EXPECT_EQ(producer.is_valid(), c.expected == WirraResult::kOk);
    EXPECT_EQ(consumer.is_valid(), c.expected == WirraResult::kOk);
    if (c.expected != WirraResult::kOk)
      continue;
    EXPECT_EQ(GetHandleKind(producer.get()), HandleKind::kDataPipeProducer);
    EXPECT_EQ(GetHandleKind(consumer.get()), HandleKind::kDataPipeConsumer);
    // The pipe takes exactly its capacity.
    const uint32_t capacity =
        c.capacity ? c.capacity : kDefaultDataPipeCapacity / c.element * c.element;
    // One element more than fits is offered: 20 bytes for element 4 and capacity 16. All-or-none
    // refuses them and stores nothing, so the plain write after it can still take the full 16.
    std::vector<uint8_t> bytes(capacity + c.element, 7);
    uint32_t n = static_cast<uint32_t>(bytes.size());
    EXPECT_EQ(WriteData(producer.get(), bytes.data(), &n, kWriteDataFlagAllOrNone),
              WirraResult::kOutOfRange);
    EXPECT_EQ(WriteData(producer.get(), bytes.data(), &n, kWriteDataFlagNone), WirraResult::kOk);
    EXPECT_EQ(n, capacity);
  }
}

TEST(WirraDataPipeTest, PartialAndAllOrNone) {
  Pipe pipe = MakePipe(8);
  uint32_t n;
  EXPECT_EQ(Write(pipe, "0123456789", &n, kWriteDataFlagAllOrNone), WirraResult::kOutOfRange);
  EXPECT_EQ(Available(pipe), 0u);
  EXPECT_EQ(Write(pipe, "0123456789", &n), WirraResult::kOk);
  EXPECT_EQ(n, 8u);
  // A plain write to a full pipe is told to wait; kOutOfRange is the answer when an all-or-none
  // request exceeds the space at hand.
  EXPECT_EQ(Write(pipe, "x", &n), WirraResult::kShouldWait);
  EXPECT_FALSE(QueryDataPipeSignals(pipe.producer.get()).writable);

  WirraResult r;
  EXPECT_EQ(Read(pipe, 9, kReadDataFlagAllOrNone, &r), "");
  EXPECT_EQ(r, WirraResult::kOutOfRange);
  // A peek copies without consuming, so eight bytes stay. The discard then drops "01" without
  // copying and frees the two slots that "ab" fills exactly.
  EXPECT_EQ(Read(pipe, 3, kReadDataFlagPeek), "012");
  EXPECT_EQ(Available(pipe), 8u);
  uint32_t discard = 2;
  EXPECT_EQ(ReadData(pipe.consumer.get(), nullptr, &discard, kReadDataFlagDiscard),
            WirraResult::kOk);
  EXPECT_EQ(discard, 2u);
  EXPECT_TRUE(QueryDataPipeSignals(pipe.producer.get()).writable);
  // Bytes written after wrapping come out after the older ones.
  EXPECT_EQ(Write(pipe, "ab", &n, kWriteDataFlagAllOrNone), WirraResult::kOk);
  EXPECT_EQ(Read(pipe, 100), "234567ab");
  EXPECT_EQ(Read(pipe, 1, kReadDataFlagNone, &r), "");
  EXPECT_EQ(r, WirraResult::kShouldWait);
  EXPECT_FALSE(QueryDataPipeSignals(pipe.consumer.get()).readable);

  // A copying write and read that straddle the end of the buffer.
  ASSERT_EQ(Write(pipe, "012", &n), WirraResult::kOk);
  EXPECT_EQ(Read(pipe, 3), "012");
  EXPECT_EQ(Write(pipe, "abcdef", &n), WirraResult::kOk);
  EXPECT_EQ(Read(pipe, 3, kReadDataFlagPeek), "abc");
  EXPECT_EQ(Read(pipe, 100), "abcdef");
}

TEST(WirraDataPipeTest, RefusedArguments) {
  Pipe pipe = MakePipe(16, 4);
  char bytes[16] = {};
  uint32_t n = 6;  // not a whole number of elements
  EXPECT_EQ(WriteData(pipe.producer.get(), bytes, &n, kWriteDataFlagNone),
            WirraResult::kInvalidArgument);
  EXPECT_EQ(Available(pipe), 0u);
  n = 8;
  EXPECT_EQ(WriteData(pipe.producer.get(), bytes, &n, kWriteDataFlagNone), WirraResult::kOk);
  // Two bytes are half an element, and that is refused in the three modes alike, even where
  // nothing would be copied.
  for (ReadDataFlags flags : {kReadDataFlagNone, kReadDataFlagPeek, kReadDataFlagDiscard}) {
    n = 2;
    EXPECT_EQ(ReadData(pipe.consumer.get(), bytes, &n, flags), WirraResult::kInvalidArgument);
  }
  n = 4;
  // Discard and peek contradict each other, since one consumes and the other must not. The call
  // after this one sets a flag bit that the read does not accept.
  EXPECT_EQ(ReadData(pipe.consumer.get(), bytes, &n, kReadDataFlagDiscard | kReadDataFlagPeek),
            WirraResult::kInvalidArgument);
  EXPECT_EQ(ReadData(pipe.consumer.get(), bytes, &n, 1u << 9), WirraResult::kInvalidArgument);

  void* wbuf;
  uint32_t wsize;
  ASSERT_EQ(BeginWriteData(pipe.producer.get(), &wbuf, &wsize), WirraResult::kOk);
  EXPECT_EQ(EndWriteData(pipe.producer.get(), 2), WirraResult::kInvalidArgument);
  // The refused end finished the operation and committed nothing.
  EXPECT_EQ(EndWriteData(pipe.producer.get(), 0), WirraResult::kFailedPrecondition);
  EXPECT_EQ(Available(pipe), 8u);

  // Ends of the wrong kind, closed ends and other handles.
  n = 4;
  EXPECT_EQ(WriteData(pipe.consumer.get(), bytes, &n, kWriteDataFlagNone),
            WirraResult::kInvalidArgument);
  EXPECT_EQ(ReadData(pipe.producer.get(), bytes, &n, kReadDataFlagNone),
            WirraResult::kInvalidArgument);
  MessagePipe message_pipe;
  EXPECT_EQ(ReadData(message_pipe.handle0.get(), bytes, &n, kReadDataFlagQuery),
            WirraResult::kInvalidArgument);
  EXPECT_FALSE(WatchDataPipe(message_pipe.handle0.get(), nullptr, base::DoNothing()));
  // This value outlives the handle it came from. After the reset it names nothing, so it is
  // refused as a bad argument and not as a closed peer.
  Handle stale = pipe.producer.get();
  pipe.producer.reset();
  EXPECT_EQ(WriteData(stale, bytes, &n, kWriteDataFlagNone), WirraResult::kInvalidArgument);
}

TEST(WirraDataPipeTest, TwoPhaseWrapsAround) {
  Pipe pipe = MakePipe(8);
  uint32_t n;
  ASSERT_EQ(Write(pipe, "abcdef", &n), WirraResult::kOk);
  ASSERT_EQ(Read(pipe, 4), "abcd");  // held: "ef" at 4..5

  // The free region ends at the buffer's end, then continues at its start.
  void* wbuf;
  uint32_t wsize;
  // Six slots are free, but a region has to be contiguous: it covers slots 6 and 7, size 2, and
  // slots 0 to 3 need another begin after this one is ended.
  ASSERT_EQ(BeginWriteData(pipe.producer.get(), &wbuf, &wsize), WirraResult::kOk);
  EXPECT_EQ(wsize, 2u);
  // While a two-phase write is open, both a plain write and a second begin on the producer are
  // turned away until EndWriteData.
  EXPECT_EQ(Write(pipe, "z", &n), WirraResult::kBusy);
  void* again;
  EXPECT_EQ(BeginWriteData(pipe.producer.get(), &again, &wsize), WirraResult::kBusy);
  memcpy(wbuf, "gh", 2);
  EXPECT_EQ(EndWriteData(pipe.producer.get(), 2), WirraResult::kOk);
  ASSERT_EQ(BeginWriteData(pipe.producer.get(), &wbuf, &wsize), WirraResult::kOk);
  EXPECT_EQ(wsize, 4u);
  // Five exceeds the region of four. The refused call still finishes the operation, so a new begin
  // has to come before the copy.
  EXPECT_EQ(EndWriteData(pipe.producer.get(), 5), WirraResult::kInvalidArgument);
  ASSERT_EQ(BeginWriteData(pipe.producer.get(), &wbuf, &wsize), WirraResult::kOk);
  memcpy(wbuf, "ijk", 3);
  // Committing less than the region is allowed: slots 0 to 2 are filled and slot 3 stays free, the
  // one byte that "lm" finds later.
  EXPECT_EQ(EndWriteData(pipe.producer.get(), 3), WirraResult::kOk);

  // Reading in two phases: "efgh" up to the end, then "ijk".
  const void* rbuf;
  uint32_t rsize;
  ASSERT_EQ(BeginReadData(pipe.consumer.get(), &rbuf, &rsize), WirraResult::kOk);
  EXPECT_EQ(std::string(static_cast<const char*>(rbuf), rsize), "efgh");
  WirraResult r;
  EXPECT_EQ(Read(pipe, 1, kReadDataFlagNone, &r), "");
  EXPECT_EQ(r, WirraResult::kBusy);
  EXPECT_EQ(Available(pipe), 7u);  // a query is answered during a two-phase read
  // A write during a two-phase read fills the one free byte, not the region.
  EXPECT_EQ(Write(pipe, "lm", &n), WirraResult::kOk);
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(std::string(static_cast<const char*>(rbuf), rsize), "efgh");
  // Taking three of the four leaves "h" in the last slot. The next region is that single byte,
  // although "ijkl" follows it at the start of the buffer.
  EXPECT_EQ(EndReadData(pipe.consumer.get(), 3), WirraResult::kOk);
  EXPECT_EQ(EndReadData(pipe.consumer.get(), 0), WirraResult::kFailedPrecondition);
  ASSERT_EQ(BeginReadData(pipe.consumer.get(), &rbuf, &rsize), WirraResult::kOk);
  EXPECT_EQ(std::string(static_cast<const char*>(rbuf), rsize), "h");
  // Two exceeds the region of one, so nothing is consumed and the operation ends. The plain read
  // after it is therefore not busy and still gets "h".
  EXPECT_EQ(EndReadData(pipe.consumer.get(), 2), WirraResult::kInvalidArgument);
  EXPECT_EQ(Read(pipe, 100), "hijkl");
  // Empty with the producer open means wait; with the producer closed the same call fails for
  // good, as ProducerClosed shows.
  EXPECT_EQ(BeginReadData(pipe.consumer.get(), &rbuf, &rsize), WirraResult::kShouldWait);
}

TEST(WirraDataPipeTest, ProducerClosed) {
  Pipe pipe = MakePipe(8);
  uint32_t n;
  ASSERT_EQ(Write(pipe, "abc", &n), WirraResult::kOk);
  pipe.producer.reset();
  DataPipeSignals signals = QueryDataPipeSignals(pipe.consumer.get());
  EXPECT_TRUE(signals.readable);
  EXPECT_TRUE(signals.peer_closed);
  // What was written stays readable; a short all-or-none read can never
  // be satisfied now.
  WirraResult r;
  EXPECT_EQ(Read(pipe, 4, kReadDataFlagAllOrNone, &r), "");
  EXPECT_EQ(r, WirraResult::kFailedPrecondition);
  EXPECT_EQ(Read(pipe, 4), "abc");
  // Once the held bytes are drained, the answer is kFailedPrecondition and not kShouldWait, which
  // is how a reader recognises the end of the stream.
  EXPECT_EQ(Read(pipe, 4, kReadDataFlagNone, &r), "");
  EXPECT_EQ(r, WirraResult::kFailedPrecondition);
  const void* rbuf;
  uint32_t rsize;
  EXPECT_EQ(BeginReadData(pipe.consumer.get(), &rbuf, &rsize), WirraResult::kFailedPrecondition);
}

TEST(WirraDataPipeTest, ConsumerClosed) {
  Pipe pipe = MakePipe(8);
  uint32_t n;
  void* wbuf;
  uint32_t wsize;
  // Begun before the consumer goes, so that the peer vanishes while the region is still open.
  // Ending the write is then reported as a failure, as are the later attempts to write.
  ASSERT_EQ(BeginWriteData(pipe.producer.get(), &wbuf, &wsize), WirraResult::kOk);
  pipe.consumer.reset();
  EXPECT_EQ(EndWriteData(pipe.producer.get(), 1), WirraResult::kFailedPrecondition);
  EXPECT_EQ(Write(pipe, "a", &n), WirraResult::kFailedPrecondition);
  EXPECT_EQ(BeginWriteData(pipe.producer.get(), &wbuf, &wsize), WirraResult::kFailedPrecondition);
  DataPipeSignals signals = QueryDataPipeSignals(pipe.producer.get());
  EXPECT_TRUE(signals.peer_closed);
  EXPECT_FALSE(signals.writable);
}

TEST(WirraDataPipeTest, WatchersHearOfChanges) {
  base::test::TaskEnvironment env;
  auto runner = base::SequencedTaskRunner::GetCurrentDefault();
  Pipe pipe = MakePipe(4);
  int consumer_calls = 0;
  int producer_calls = 0;
  ASSERT_TRUE(WatchDataPipe(pipe.consumer.get(), runner,
                            base::BindRepeating([](int* c) { ++*c; }, &consumer_calls)));
  ASSERT_TRUE(WatchDataPipe(pipe.producer.get(), runner,
                            base::BindRepeating([](int* c) { ++*c; }, &producer_calls)));
  // Callbacks are delivered as tasks on runner, so the loop has to run before the counts are
  // compared.
  base::RunLoop().RunUntilIdle();
  // An empty pipe: the producer is writable at once, the consumer not.
  EXPECT_EQ(consumer_calls, 0);
  EXPECT_EQ(producer_calls, 1);

  uint32_t n;
  // Filling the pipe gives the consumer something to read but the producer no new room, so one
  // count moves and the other does not.
  ASSERT_EQ(Write(pipe, "abcd", &n), WirraResult::kOk);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(consumer_calls, 1);
  EXPECT_EQ(producer_calls, 1);
  // Peeking and querying free nothing.
  Read(pipe, 2, kReadDataFlagPeek);
  Available(pipe);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(producer_calls, 1);
  // Taking two bytes out of a full pipe makes it writable again, and that is the change the
  // producer hears of.
  EXPECT_EQ(Read(pipe, 2), "ab");
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(producer_calls, 2);

  // Closing the producer tells the consumer; a closed end hears nothing.
  pipe.producer.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(consumer_calls, 2);
  EXPECT_EQ(producer_calls, 2);

  // Watching a pipe that is already peer-closed signals once now; a null
  // callback stops watching.
  Pipe other = MakePipe(4);
  other.consumer.reset();
  int calls = 0;
  ASSERT_TRUE(
      WatchDataPipe(other.producer.get(), runner, base::BindRepeating([](int* c) { ++*c; }, &calls)));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(calls, 1);
  Pipe third = MakePipe(4);
  // The counter is shared with the previous watcher and already stands at 1. It has to stay there
  // after the write, because a null callback replaces this watcher before there is data.
  ASSERT_TRUE(
      WatchDataPipe(third.consumer.get(), runner, base::BindRepeating([](int* c) { ++*c; }, &calls)));
  ASSERT_TRUE(WatchDataPipe(third.consumer.get(), runner, base::RepeatingClosure()));
  ASSERT_EQ(Write(third, "x", &n), WirraResult::kOk);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(calls, 1);
}

// A watcher is dropped outside the pipe's lock, whether it is replaced or
// its end closes, so its bound state may use the pipe as it goes.
TEST(WirraDataPipeTest, DroppedWatcherMayUseThePipe) {
  base::test::TaskEnvironment env;
  const auto runner = base::SequencedTaskRunner::GetCurrentDefault();
  enum class Drop { kReplaced, kEndClosed };
  enum class Act { kCloseProducer, kWrite, kQuery };
  const struct {
    Drop drop;
    Act act;
  } kCases[] = {
      {Drop::kReplaced, Act::kCloseProducer},  {Drop::kReplaced, Act::kWrite},
      {Drop::kReplaced, Act::kQuery},          {Drop::kEndClosed, Act::kCloseProducer},
      {Drop::kEndClosed, Act::kWrite},         {Drop::kEndClosed, Act::kQuery},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "drop " << static_cast<int>(c.drop) << ", act "
                                    << static_cast<int>(c.act));
    Pipe pipe = MakePipe(4);
    // Raw values are kept because the owning handles may be moved into the action or reset before
    // the checks use them.
    const Handle consumer = pipe.consumer.get();
    const Handle producer = pipe.producer.get();
    bool acted = false;
    WirraResult result = WirraResult::kOk;
    DataPipeSignals signals;
    base::OnceClosure action;
    switch (c.act) {
      case Act::kCloseProducer:
        action = base::BindOnce([](ScopedDataPipeProducerHandle end) { end.reset(); },
                                std::move(pipe.producer));
        break;
      case Act::kWrite:
        action = base::BindOnce(
            [](Handle producer, WirraResult* result) {
              uint32_t n = 2;
              *result = WriteData(producer, "xy", &n, kWriteDataFlagNone);
            },
            producer, &result);
        break;
      case Act::kQuery:
        action = base::BindOnce(
            [](Handle producer, DataPipeSignals* signals) {
              *signals = QueryDataPipeSignals(producer);
            },
            producer, &signals);
        break;
    }
    // Set after the action has returned, so the check on acted shows that it ran to its end while
    // the watcher was being dropped.
    action = std::move(action).Then(base::BindOnce([](bool* acted) { *acted = true; }, &acted));
    // The callback does nothing when called; it owns the closure runner, so the action runs when
    // the callback's bound state is destroyed.
    ASSERT_TRUE(WatchDataPipe(consumer, runner,
                              base::BindRepeating([](base::ScopedClosureRunner*) {},
                                                  base::Owned(new base::ScopedClosureRunner(
                                                      std::move(action))))));
    if (c.drop == Drop::kReplaced) {
      ASSERT_TRUE(WatchDataPipe(consumer, runner, base::RepeatingClosure()));
    } else {
      pipe.consumer.reset();
    }
    base::RunLoop().RunUntilIdle();
    ASSERT_TRUE(acted);
    const bool open = c.drop == Drop::kReplaced;
    switch (c.act) {
      case Act::kCloseProducer:
        // Asked through an open consumer, the closed producer shows as peer_closed. A consumer
        // handle that is itself closed reports false.
        EXPECT_EQ(QueryDataPipeSignals(consumer).peer_closed, open);
        break;
      case Act::kWrite:
        // Written while the consumer is open, refused once it is closed.
        EXPECT_EQ(result, open ? WirraResult::kOk : WirraResult::kFailedPrecondition);
        // Available goes through pipe.consumer, which has been reset in the other case.
        if (open) {
          EXPECT_EQ(Available(pipe), 2u);
        }
        break;
      case Act::kQuery:
        // The consumer is closed before its watcher goes.
        EXPECT_EQ(signals.peer_closed, !open);
        break;
    }
  }
}

// Writes |total| bytes of a pattern on its own thread, driven by the
// producer's watch, then closes the producer.
class PatternWriter {
 public:
  PatternWriter(ScopedDataPipeProducerHandle producer, uint32_t total)
      : producer_(std::move(producer)), total_(total) {}

  // Has to run on the thread that is to do the writing, because the watch is tied to the current
  // default task runner. The callback holds an unretained pointer, so the writer must outlive the
  // tasks that may call it.
  void Start() {
    WatchDataPipe(producer_.get(), base::SequencedTaskRunner::GetCurrentDefault(),
                  base::BindRepeating(&PatternWriter::OnSignal, base::Unretained(this)));
  }

 private:
  // Writes until the pipe refuses, then returns and goes on from sent_ at the next signal. After
  // the last byte it closes the producer, which tells the reader that the stream is over; a signal
  // arriving later finds the handle invalid and does nothing.
  void OnSignal() {
    while (producer_.is_valid()) {
      if (sent_ == total_) {
        producer_.reset();
        return;
      }
      // Alternate copying writes with two-phase writes.
      if (sent_ % 2 == 0) {
        uint8_t chunk[333];
        // Cut near the end so that exactly total_ bytes are sent. If the first write is taken
        // whole, sent_ becomes 333, which is odd, and the next turn uses the two-phase path.
        uint32_t n = std::min<uint32_t>(sizeof(chunk), total_ - sent_);
        // A byte's value comes from its place in the stream, position times 7 modulo 256: position
        // 40 gives 280 - 256 = 24. The reader can thus check content and order without a copy of
        // the data.
        for (uint32_t i = 0; i < n; ++i)
          chunk[i] = static_cast<uint8_t>((sent_ + i) * 7);
        if (WriteData(producer_.get(), chunk, &n, kWriteDataFlagNone) != WirraResult::kOk)
          return;
        // The pipe may have taken less than the chunk; n holds the real count, and the remainder
        // is generated again from the new sent_.
        sent_ += n;
      } else {
        void* buffer;
        uint32_t size;
        if (BeginWriteData(producer_.get(), &buffer, &size) != WirraResult::kOk)
          return;
        // The free region can be larger than what is left to send, so it is cut before it is
        // filled and committed.
        size = std::min(size, total_ - sent_);
        for (uint32_t i = 0; i < size; ++i)
          static_cast<uint8_t*>(buffer)[i] = static_cast<uint8_t>((sent_ + i) * 7);
        EndWriteData(producer_.get(), size);
        sent_ += size;
      }
    }
  }

  ScopedDataPipeProducerHandle producer_;
  const uint32_t total_;
  uint32_t sent_ = 0;
};

TEST(WirraDataPipeTest, StreamAcrossThreads) {
  base::test::TaskEnvironment env;
  // This is 200 times the capacity of the pipe, so the buffer is refilled and wrapped many times
  // over.
  constexpr uint32_t kTotal = 200 * 1000;
  Pipe pipe = MakePipe(1000);
  base::Thread thread("data pipe writer");
  ASSERT_TRUE(thread.Start());
  auto writer = std::make_unique<PatternWriter>(std::move(pipe.producer), kTotal);
  thread.task_runner()->PostTask(FROM_HERE,
                                 base::BindOnce(&PatternWriter::Start, base::Unretained(writer.get())));

  std::vector<uint8_t> received;
  base::RunLoop run_loop;
  // Drains the pipe until it has nothing more to give, since a signal reports a change and is not
  // repeated for bytes left behind.
  auto on_readable = [&]() {
    for (;;) {
      const void* buffer;
      uint32_t size;
      WirraResult r = BeginReadData(pipe.consumer.get(), &buffer, &size);
      // Reported once the producer is closed and the pipe is empty, so leaving here loses no
      // bytes.
      if (r == WirraResult::kFailedPrecondition) {
        run_loop.Quit();
        return;
      }
      if (r != WirraResult::kOk)
        return;
      // Consume part of each region to exercise partial ends.
      uint32_t take = size > 1 ? size / 2 : size;
      const auto* bytes = static_cast<const uint8_t*>(buffer);
      received.insert(received.end(), bytes, bytes + take);
      ASSERT_EQ(EndReadData(pipe.consumer.get(), take), WirraResult::kOk);
    }
  };
  ASSERT_TRUE(WatchDataPipe(pipe.consumer.get(), base::SequencedTaskRunner::GetCurrentDefault(),
                            base::BindLambdaForTesting(on_readable)));
  run_loop.Run();
  // Joins the thread while writer still exists, because the tasks on it use an unretained pointer
  // to it.
  thread.Stop();

  ASSERT_EQ(received.size(), kTotal);
  for (uint32_t i = 0; i < kTotal; ++i)
    ASSERT_EQ(received[i], static_cast<uint8_t>(i * 7)) << i;
}

TEST(WirraDataPipeTest, EndsTravelInMessages) {
  Pipe pipe = MakePipe(16);
  uint32_t n;
  ASSERT_EQ(Write(pipe, "sent before", &n), WirraResult::kOk);

  Message message(1, 0, 0, 0, nullptr);
  internal::Handle_Data consumer_field;
  internal::Handle_Data producer_field;
  // Writing moves the handle into the message and leaves a reference in the field, so the field
  // has meaning together with the message that holds the handles. That is why the reads further
  // down pass received, into which the message has travelled.
  internal::WriteHandle<DataPipeConsumerHandleDataView>(pipe.consumer, &consumer_field, message);
  internal::WriteHandle<DataPipeProducerHandleDataView>(pipe.producer, &producer_field, message);
  EXPECT_FALSE(pipe.consumer.is_valid());
  EXPECT_FALSE(pipe.producer.is_valid());
  ScopedDataPipeConsumerHandle empty;
  internal::Handle_Data empty_field;
  // An empty handle may be written too: it gives an invalid field, and reading that back below
  // succeeds and yields an empty handle.
  internal::WriteHandle<DataPipeConsumerHandleDataView>(empty, &empty_field, message);
  EXPECT_FALSE(empty_field.is_valid());

  MessagePipe message_pipe;
  ASSERT_TRUE(WriteMessage(message_pipe.handle0.get(), std::move(message)));
  Message received;
  ASSERT_TRUE(ReadMessage(message_pipe.handle1.get(), &received));

  // A field of the other kind refuses the handle (and closes it).
  Message wrong(1, 0, 0, 0, nullptr);
  ScopedDataPipeConsumerHandle as_consumer;
  {
    Pipe spare = MakePipe(4);
    internal::Handle_Data field;
    internal::WriteHandle<DataPipeProducerHandleDataView>(spare.producer, &field, wrong);
    // The spare producer belongs to wrong by now, and wrong is still alive at the next check, so
    // the closed peer seen there comes from the refused read itself.
    EXPECT_FALSE(
        internal::ReadHandle<DataPipeConsumerHandleDataView>(&field, &as_consumer, &wrong));
    EXPECT_TRUE(QueryDataPipeSignals(spare.consumer.get()).peer_closed);
  }

  Pipe out;
  ASSERT_TRUE(internal::ReadHandle<DataPipeConsumerHandleDataView>(&consumer_field, &out.consumer,
                                                                   &received));
  ASSERT_TRUE(internal::ReadHandle<DataPipeProducerHandleDataView>(&producer_field, &out.producer,
                                                                   &received));
  ScopedDataPipeConsumerHandle none;
  ASSERT_TRUE(
      internal::ReadHandle<DataPipeConsumerHandleDataView>(&empty_field, &none, &received));
  EXPECT_FALSE(none.is_valid());
  // The same pipe: its bytes and its state moved with the ends.
  EXPECT_EQ(Read(out, 100), "sent before");
  ASSERT_EQ(Write(out, "after", &n), WirraResult::kOk);
  EXPECT_EQ(Read(out, 100), "after");
}

TEST(WirraDataPipeTest, UnreadEndsInDroppedMessageClose) {
  Pipe pipe = MakePipe(4);
  {
    // The message owns the consumer once it is written, so leaving this block destroys the end
    // although nobody has taken it out.
    Message message(1, 0, 0, 0, nullptr);
    internal::Handle_Data field;
    internal::WriteHandle<DataPipeConsumerHandleDataView>(pipe.consumer, &field, message);
  }
  DataPipeSignals signals = QueryDataPipeSignals(pipe.producer.get());
  EXPECT_TRUE(signals.peer_closed);
  EXPECT_FALSE(signals.writable);
}

}  // namespace
}  // namespace wirra
