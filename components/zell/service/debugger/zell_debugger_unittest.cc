/*
 * Drives the process-wide debugger the way a client and the display do: start a stream, set
 * filters, submit draws, text and logs, then complete a frame and read its JSON document. The
 * fixture starts a stream into `sent_` before each test and stops it afterwards. Most tests get
 * the document straight from CompleteFrameForTesting; those about delivery use CompleteFrame and
 * run the task environment, since its sends are posted. The debugger outlives each test, so
 * registered sources carry over from one to the next, and the fixture's first frame absorbs them.
 */
#include "components/zell/service/debugger/zell_debugger.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "wirra/public/cpp/bindings/receiver.h"

namespace zell {

class ZellDebuggerTest : public testing::Test {
 protected:
  // Starting the stream makes the debugger list its known sources again, so a frame is completed
  // here to use that list up. Without it, a test that counts new_sources would also see the
  // sources of tests that ran before it.
  void SetUp() override {
    debugger_ = ZellDebugger::GetInstance();
    debugger_->StartDebugStream(base::BindRepeating(
        [](std::vector<base::Value::Dict>* sent, base::Value::Dict frame) {
          // The stream's callback is bound to the address of `sent_`, so the stream must not
          // outlive the fixture; TearDown stops it before the members are destroyed.
          sent->push_back(std::move(frame));
        },
        &sent_));
    // Every source registered by earlier tests is listed once here.
    debugger_->CompleteFrameForTesting(0, gfx::Size(), base::TimeTicks());
  }
  void TearDown() override { debugger_->StopDebugStream(); }

  // Only hands the filters over. They stay pending until a frame is completed, so a test calls
  // Frame() before it looks at a source's flags.
  void SetFilters(const std::string& json) {
    std::optional<base::Value> value = base::JSONReader::Read(json);
    // ASSERT_TRUE returns from this helper only; the calling test goes on after a failure.
    ASSERT_TRUE(value) << json;
    debugger_->FilterDebugStream(std::move(*value));
  }

  // Completes a frame with fixed arguments. The document test expects these same values back:
  // frame 7, a 640 by 480 window and a time of 123456 microseconds.
  base::Value::Dict Frame() {
    return debugger_->CompleteFrameForTesting(7, gfx::Size(640, 480),
                                              base::TimeTicks() + base::Microseconds(123456));
  }

  // Round trip through the JSON writer and reader, as the client sees it.
  static base::Value::Dict Reparse(const base::Value::Dict& frame) {
    std::string json;
    EXPECT_TRUE(base::JSONWriter::Write(base::Value(frame.Clone()), &json));
    std::optional<base::Value> value = base::JSONReader::Read(json);
    EXPECT_TRUE(value && value->is_dict());
    return std::move(value->GetDict());
  }

  bool PendingFilters() const { return debugger_->filters_pending_; }
  size_t PendingFilterCount() const { return debugger_->pending_filters_.size(); }

  // Runs the sends that CompleteFrame posts; they are delivered when a test calls RunUntilIdle.
  base::test::TaskEnvironment task_environment_;
  ZellDebugger* debugger_ = nullptr;
  std::vector<base::Value::Dict> sent_;
};

namespace {

// Alpha is 128 rather than 255, so that a document that lost it or mixed it up with the red
// channel would fail the checks.
ZellDebugger::DrawOption Red() {
  return {255, 0, 0, 128};
}

TEST_F(ZellDebuggerTest, FiltersDecideWhichSourcesAreActive) {
  // The sources are static because the debugger keeps registered sources from test to test and
  // must not be left with one that has gone out of scope.
  static ZellDebugger::StaticSource quads("frame.root.quad", "components/zell/display.cc", 10,
                                          "DebugDrawFrame");
  static ZellDebugger::StaticSource logs("frame.root.numquads", "components/zell/display.cc", 11,
                                         "DebugDrawFrame");
  static ZellDebugger::StaticSource other("agg.surface", "components/zell/aggregator.cc", 12,
                                          "Aggregate");
  // After the start, no filter: everything is inactive.
  Frame();
  EXPECT_FALSE(quads.active);
  EXPECT_FALSE(other.active);

  // Selectors match parts of a string: "display" picks display.cc but not aggregator.cc. When
  // several filters match, the last one decides: in the third case "root" turns the quad source
  // on, then "quad" turns it off. A filter without "enabled" leaves the source enabled, so the
  // first case expects true and only the second, which says false, expects false.
  struct Case {
    const char* json;
    bool quads_active, quads_enabled, other_active;
  } cases[] = {
      {R"({"filters":[{"selector":{},"active":true}]})", true, true, true},
      {R"({"filters":[{"selector":{"file":"display"},"active":true,"enabled":false}]})", true,
       false, false},
      {R"({"filters":[{"selector":{"anno":"root"},"active":true},
                      {"selector":{"anno":"quad"},"active":false}]})",
       false, true, false},
      {R"({"filters":[{"selector":{"func":"Aggr"},"active":true}]})", false, false, true},
  };
  for (const Case& c : cases) {
    SetFilters(c.json);
    // Filters apply at the next frame.
    Frame();
    EXPECT_EQ(c.quads_active, quads.active) << c.json;
    EXPECT_EQ(c.quads_enabled, quads.enabled) << c.json;
    EXPECT_EQ(c.other_active, other.active) << c.json;
  }
  // The last case selects functions containing "Aggr". This source is in DebugDrawFrame, so it
  // ends up inactive like `quads`.
  EXPECT_FALSE(logs.active);
}

TEST_F(ZellDebuggerTest, MalformedFilterListsAreRefusedAndLeaveTheLockFree) {
  SetFilters(R"({"filters":[{"selector":{},"active":true}]})");
  // Applies the valid filter and clears the pending flag, which gives the checks below a known
  // starting point.
  Frame();
  // Not a list: nothing changes.
  SetFilters(R"({"filter":[]})");
  EXPECT_FALSE(PendingFilters());
  // The second element lacks "active": the first stays pending, and the
  // earlier pending flag (cleared by the frame) keeps its value.
  SetFilters(R"({"filters":[{"selector":{"file":"a"},"active":true},{"selector":{}}]})");
  EXPECT_EQ(1u, PendingFilterCount());
  EXPECT_FALSE(PendingFilters());
  // A wrongly typed element is skipped, the rest taken.
  SetFilters(
      R"({"filters":[{"selector":{"file":3},"active":true},{"selector":{},"active":"yes"},
                     {"selector":{"func":"F"},"active":true}]})");
  // One and not two: the filter left over from the refused list above was dropped before this list
  // was read.
  EXPECT_EQ(1u, PendingFilterCount());
  EXPECT_TRUE(PendingFilters());
  // The lock is free: a submission and a frame go through.
  static ZellDebugger::StaticSource source("lock", "lock.cc", 1, "F");
  debugger_->AddLogMessage("after", &source, Red());
  EXPECT_EQ(1u, Frame().FindList("logs")->size());
}

// Submits one record of each kind and a buffer from a single thread, then checks the document
// field by field.
TEST_F(ZellDebuggerTest, FrameDocumentHasTheRecordsOfTheFrame) {
  static ZellDebugger::StaticSource source("doc.source", "doc.cc", 42, "DocFunc");
  // Gives the submitting thread a known name for the check of the threads list below.
  base::PlatformThread::SetName("DocThread");
  // Sizes are reported as whole numbers that are not negative: 10.7 becomes 10 and -3 becomes 0.
  // Positions keep their fraction, so 1.5 stays 1.5.
  debugger_->Draw(gfx::SizeF(10.7f, -3.0f), gfx::Vector2dF(1.5f, 2.5f), &source, Red());
  int buffer_id = -5;
  // This overload takes the address of `buffer_id`; the same id then goes to SubmitBuffer and is
  // the key looked up in buff_map. The last rect gives uv_pos from its origin (0.25, 0) and
  // uv_size from its extent (0.5, 1).
  debugger_->Draw(gfx::Size(4, 5), gfx::Vector2dF(), &source, Red(), &buffer_id,
                  gfx::RectF(0.25f, 0, 0.5f, 1));
  KvBitmap bitmap;
  bitmap.allocN32Pixels(1, 1);
  *bitmap.getAddr32(0, 0) = (128u << 24) | (255u << 16) | (32u << 8) | 16u;
  debugger_->SubmitBuffer(buffer_id, {bitmap});
  debugger_->DrawTextW(gfx::Point(3, 4), "hello", &source, Red());
  debugger_->AddLogMessage("log line", &source, {0, 255, 16, 255});

  base::Value::Dict frame = Reparse(Frame());
  EXPECT_EQ(1, frame.FindInt("version"));
  // The counter is a 64-bit number and base::Value integers have 32 bits, so the document carries
  // it as a string. The time below is a string too.
  EXPECT_EQ("7", *frame.FindString("frame"));
  EXPECT_EQ(640, frame.FindInt("windowx"));
  EXPECT_EQ(480, frame.FindInt("windowy"));
  EXPECT_EQ("123456", *frame.FindString("time"));

  const base::Value::List& sources = *frame.FindList("new_sources");
  // Exactly one, because the frame completed in SetUp already listed the sources known before this
  // test.
  ASSERT_EQ(1u, sources.size());
  EXPECT_EQ("doc.source", *sources[0].GetDict().FindString("anno"));
  EXPECT_EQ(42, sources[0].GetDict().FindInt("line"));
  EXPECT_EQ(source.index, sources[0].GetDict().FindInt("index"));

  const base::Value::List& draws = *frame.FindList("drawcalls");
  ASSERT_EQ(2u, draws.size());
  const base::Value::Dict& first = draws[0].GetDict();
  EXPECT_EQ(0, first.FindInt("drawindex"));
  EXPECT_EQ(source.index, first.FindInt("source_index"));
  EXPECT_EQ("#ff0000", *first.FindStringByDottedPath("option.color"));
  EXPECT_EQ(128, first.FindIntByDottedPath("option.alpha"));
  EXPECT_EQ(10, (*first.FindList("size"))[0].GetInt());
  EXPECT_EQ(0, (*first.FindList("size"))[1].GetInt());
  EXPECT_EQ(1.5, (*first.FindList("pos"))[0].GetDouble());
  // A draw without a uv rect leaves both keys out instead of writing zeros, and its buffer id is
  // -1.
  EXPECT_FALSE(first.Find("uv_size"));
  EXPECT_FALSE(first.Find("uv_pos"));
  EXPECT_EQ(-1, first.FindInt("buff_id"));
  const base::Value::Dict& second = draws[1].GetDict();
  EXPECT_EQ(buffer_id, second.FindInt("buff_id"));
  EXPECT_EQ(0.5, (*second.FindList("uv_size"))[0].GetDouble());
  EXPECT_EQ(0.25, (*second.FindList("uv_pos"))[0].GetDouble());

  const base::Value::Dict* buffer =
      frame.FindDictByDottedPath("buff_map." + std::to_string(buffer_id));
  ASSERT_TRUE(buffer);
  EXPECT_EQ(1, buffer->FindInt("width"));
  std::vector<int> pixels;
  for (const base::Value& v : *buffer->FindList("buffer"))
    pixels.push_back(v.GetInt());
  // Each pixel becomes four numbers in the order red, green, blue, alpha. The value written above
  // holds alpha 128 in its top byte, then 255, 32 and 16, so alpha moves from first to last.
  EXPECT_EQ((std::vector<int>{255, 32, 16, 128}), pixels);

  ASSERT_EQ(1u, frame.FindList("logs")->size());
  EXPECT_EQ("log line", *(*frame.FindList("logs"))[0].GetDict().FindString("value"));
  // Each channel takes two hex digits, so 0, 255, 16 gives 00, ff, 10 with the leading zeros kept.
  EXPECT_EQ("#00ff10", *(*frame.FindList("logs"))[0].GetDict().FindStringByDottedPath(
                           "option.color"));
  ASSERT_EQ(1u, frame.FindList("text")->size());
  EXPECT_EQ("hello", *(*frame.FindList("text"))[0].GetDict().FindString("text"));
  EXPECT_EQ(3.0, (*(*frame.FindList("text"))[0].GetDict().FindList("pos"))[0].GetDouble());
  // Draw indexes follow one order over the three kinds.
  EXPECT_EQ(2, (*frame.FindList("text"))[0].GetDict().FindInt("drawindex"));
  EXPECT_EQ(3, (*frame.FindList("logs"))[0].GetDict().FindInt("drawindex"));

  const base::Value::List& threads = *frame.FindList("threads");
  // The four submissions came from one thread, which is listed once and not once per record.
  ASSERT_EQ(1u, threads.size());
  EXPECT_EQ("DocThread", *threads[0].GetDict().FindString("thread_name"));

  // The next frame is empty and lists no source again.
  base::Value::Dict next = Frame();
  EXPECT_TRUE(next.FindList("drawcalls")->empty());
  EXPECT_TRUE(next.FindList("new_sources")->empty());
  EXPECT_TRUE(next.FindDict("buff_map")->empty());
}

// Draw i has size i by i, so the last of the 65 records must read 64. That shows the draw that
// caused the growth kept its own data and its place in the order.
TEST_F(ZellDebuggerTest, The65thDrawGrowsTheSlotsAndAllAreReported) {
  static ZellDebugger::StaticSource source("grow", "grow.cc", 1, "Grow");
  for (int i = 0; i < 65; ++i)
    debugger_->Draw(gfx::Size(i, i), gfx::Vector2dF(), &source, Red());
  base::Value::Dict frame = Frame();
  const base::Value::List& draws = *frame.FindList("drawcalls");
  ASSERT_EQ(65u, draws.size());
  EXPECT_EQ(64, (*draws[64].GetDict().FindList("size"))[0].GetInt());
}

// CompleteFrame posts each send instead of making it, so `sent_` is filled only by RunUntilIdle.
// It is cleared first because starting the stream in SetUp already put a connection record there.
TEST_F(ZellDebuggerTest, CompletedFramesAreSentInOrderAndNoneIsLost) {
  // Two frames completed before the posted sends run: both arrive.
  sent_.clear();
  debugger_->CompleteFrame(1, gfx::Size(1, 1), base::TimeTicks());
  debugger_->CompleteFrame(2, gfx::Size(1, 1), base::TimeTicks());
  task_environment_.RunUntilIdle();
  ASSERT_EQ(2u, sent_.size());
  EXPECT_EQ("1", *sent_[0].FindString("frame"));
  EXPECT_EQ("2", *sent_[1].FindString("frame"));

  // Client gone: frames are built but not sent.
  debugger_->OnClientGone();
  EXPECT_TRUE(ZellDebugger::IsEnabled());
  debugger_->CompleteFrame(3, gfx::Size(1, 1), base::TimeTicks());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2u, sent_.size());
  // TearDown stops the stream once more, so stopping a stream that is already stopped has to work.
  debugger_->StopDebugStream();
  EXPECT_FALSE(ZellDebugger::IsEnabled());
}

// Starts a second time without a stop in between. The connection record is expected before any
// task runs, so it is sent directly from the call and not posted like the frames.
TEST_F(ZellDebuggerTest, StartSendsConnectionOkAndListsSourcesAgain) {
  static ZellDebugger::StaticSource source("again", "again.cc", 1, "Again");
  sent_.clear();
  debugger_->StartDebugStream(base::BindRepeating(
      [](std::vector<base::Value::Dict>* sent, base::Value::Dict frame) {
        sent->push_back(std::move(frame));
      },
      &sent_));
  ASSERT_EQ(1u, sent_.size());
  EXPECT_EQ("ok", *sent_[0].FindString("connection"));
  // At least one and not an exact number: the sources of tests that ran earlier in the process are
  // listed again too.
  EXPECT_GE(Frame().FindList("new_sources")->size(), 1u);
}

TEST_F(ZellDebuggerTest, FramesTravelOverTheClientsPipe) {
  // Stands in for the client's end of the pipe and keeps each record it receives, in order of
  // arrival.
  struct Output : wirram::ZellDebugOutput {
    void LogFrame(base::Value record) override { records.push_back(std::move(record)); }
    std::vector<base::Value> records;
  } output;
  wirra::Receiver<wirram::ZellDebugOutput> receiver(&output);
  // Replaces the callback stream that SetUp started, so from here on records go to `output` and
  // not to `sent_`.
  debugger_->StartDebugStream(receiver.BindNewPipeAndPassRemote());
  debugger_->CompleteFrame(5, gfx::Size(2, 2), base::TimeTicks());
  task_environment_.RunUntilIdle();
  // The connection record comes first, then frame 5.
  ASSERT_EQ(2u, output.records.size());
  EXPECT_EQ("ok", *output.records[0].GetDict().FindString("connection"));
  EXPECT_EQ("5", *output.records[1].GetDict().FindString("frame"));

  // The client goes away: the stream stays enabled, nothing is sent.
  receiver.reset();
  // Lets the disconnect be handled before frame 6 is completed.
  task_environment_.RunUntilIdle();
  debugger_->CompleteFrame(6, gfx::Size(2, 2), base::TimeTicks());
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(ZellDebugger::IsEnabled());
  EXPECT_EQ(2u, output.records.size());
}

// Each thread makes 500 submissions spread over the three kinds: 167 draws, 167 texts and 166
// logs. With 8 threads the frame must hold 4000 records, none lost and none counted twice.
TEST_F(ZellDebuggerTest, EightThreadsSubmitConcurrently) {
  static ZellDebugger::StaticSource source("stress", "stress.cc", 1, "Stress");
  constexpr int kThreads = 8;
  constexpr int kPerThread = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // `t` is captured by value because the loop changes it while earlier threads are still
    // running.
    threads.emplace_back([this, t] {
      for (int i = 0; i < kPerThread; ++i) {
        switch (i % 3) {
          case 0:
            debugger_->Draw(gfx::Size(t, i), gfx::Vector2dF(), &source, Red());
            break;
          case 1:
            debugger_->DrawTextW(gfx::Point(t, i), "text", &source, Red());
            break;
          default:
            debugger_->AddLogMessage("log", &source, Red());
            break;
        }
      }
    });
  }
  // The threads are joined before the frame is completed, so the one document below has to contain
  // every submission.
  for (std::thread& thread : threads)
    thread.join();
  base::Value::Dict frame = Frame();
  const size_t total = frame.FindList("drawcalls")->size() + frame.FindList("text")->size() +
                       frame.FindList("logs")->size();
  EXPECT_EQ(static_cast<size_t>(kThreads * kPerThread), total);
  // Draw indexes are a permutation of 0 .. total - 1.
  std::vector<bool> seen(total, false);
  // The three lists share one sequence of indexes. As there are `total` records, each with a
  // different index below `total`, no index can be missing.
  for (const char* key : {"drawcalls", "text", "logs"}) {
    for (const base::Value& record : *frame.FindList(key)) {
      const int index = *record.GetDict().FindInt("drawindex");
      ASSERT_LT(static_cast<size_t>(index), total);
      EXPECT_FALSE(seen[static_cast<size_t>(index)]);
      seen[static_cast<size_t>(index)] = true;
    }
  }
  // One entry per submitting thread, however many records it made.
  EXPECT_EQ(static_cast<size_t>(kThreads), frame.FindList("threads")->size());
}

}  // namespace
}  // namespace zell
