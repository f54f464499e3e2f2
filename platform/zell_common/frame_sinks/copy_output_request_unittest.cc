/*
 * Tests that a copy request answers exactly once, on the right sequence, and that its settings are
 * stored and checked. Each test binds a request to a Recorder, ends the request in some way, lets
 * the task environment run queued tasks, and then looks at the recorded deliveries. Fatal misuse
 * is covered by death tests.
 */
#include "zell_common/frame_sinks/copy_output_request.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"

namespace zell {
namespace {

using Format = CopyOutputResult::Format;
using Destination = CopyOutputResult::Destination;

// Records each delivered result and whether it arrived on `expected_runner`.
struct Recorder {
  struct Delivery {
    std::unique_ptr<CopyOutputResult> result;
    bool on_expected_sequence = false;
  };

  CopyOutputRequest::CopyOutputRequestCallback Callback() {
    // The callback holds an unretained pointer, so a Recorder must outlive the request and any
    // posted delivery. The tests declare it before the request, which is therefore destroyed
    // first, and drain the queue before it goes out of scope.
    return base::BindOnce(
        [](Recorder* self, std::unique_ptr<CopyOutputResult> result) {
          // Without an expected runner any sequence counts as the right one.
          const bool on_expected = !self->expected_runner ||
                                   self->expected_runner->RunsTasksInCurrentSequence();
          self->deliveries.push_back({std::move(result), on_expected});
        },
        base::Unretained(this));
  }

  scoped_refptr<base::SequencedTaskRunner> expected_runner;
  std::vector<Delivery> deliveries;
};

// The two-argument gfx::Rect used by the callers gives a size at origin (0, 0).
std::unique_ptr<CopyOutputResult> MakeResult(const gfx::Rect& rect) {
  return std::make_unique<CopyOutputResult>(Format::RGBA, Destination::kSystemMemory, rect,
                                            /*needs_lock_for_bitmap=*/false);
}

class CopyOutputRequestTest : public testing::Test {
 protected:
  // Supplies the main thread task runner and the thread pool; posted tasks wait until a test runs
  // them.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
};

// Every way a request ends gives exactly one result; with a result task
// runner it arrives only through a posted task.
TEST_F(CopyOutputRequestTest, CallbackRunsExactlyOnce) {
  struct Case {
    const char* name;
    bool with_runner;
    bool answer;
  } cases[] = {
      {"direct, answered", false, true},
      {"direct, dropped", false, false},
      {"posted, answered", true, true},
      {"posted, dropped", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    // Format and destination differ from those in MakeResult(), so the dropped cases can tell that
    // the empty result took its values from the request.
    auto request = std::make_unique<CopyOutputRequest>(Format::I420_PLANES,
                                                       Destination::kNativeTextures,
                                                       recorder.Callback());
    if (c.with_runner) {
      request->set_result_task_runner(task_environment_.GetMainThreadTaskRunner());
    }
    if (c.answer) {
      // Delivers inline or posts a task, but in both cases the callback has left the request by
      // the time this returns.
      request->SendResult(MakeResult(gfx::Rect(2, 3)));
      EXPECT_FALSE(request->has_result_callback());
    }
    // In the dropped cases the destructor sends the empty result here; in the answered cases it
    // must add nothing.
    request.reset();
    // The runner belongs to this very thread, yet the delivery is still posted and not run inline,
    // so the count stays 0 until the queue is drained.
    EXPECT_EQ(recorder.deliveries.size(), c.with_runner ? 0u : 1u);
    task_environment_.RunUntilIdle();
    // An ASSERT, because the next line indexes the first delivery.
    ASSERT_EQ(recorder.deliveries.size(), 1u);
    const CopyOutputResult& result = *recorder.deliveries[0].result;
    if (c.answer) {
      EXPECT_EQ(result.size(), gfx::Size(2, 3));
    } else {
      // The empty answer keeps the request's format and destination.
      EXPECT_TRUE(result.IsEmpty());
      EXPECT_EQ(result.format(), Format::I420_PLANES);
      EXPECT_EQ(result.destination(), Destination::kNativeTextures);
    }
  }
}

// A request answered, or dropped, on a pool sequence reports back on the
// requester's sequence.
TEST_F(CopyOutputRequestTest, ResultComesBackOnRequesterSequence) {
  for (bool answer : {true, false}) {
    SCOPED_TRACE(answer ? "answered" : "dropped");
    Recorder recorder;
    recorder.expected_runner = base::SequencedTaskRunner::GetCurrentDefault();
    // The request is created here but handed to a pool sequence, which ends it there.
    auto request = std::make_unique<CopyOutputRequest>(Format::RGBA, Destination::kSystemMemory,
                                                       recorder.Callback());
    request->set_result_task_runner(base::SequencedTaskRunner::GetCurrentDefault());

    base::RunLoop run_loop;
    base::ThreadPool::CreateSequencedTaskRunner({})->PostTaskAndReply(
        FROM_HERE,
        base::BindOnce(
            [](std::unique_ptr<CopyOutputRequest> request, bool answer) {
              // When not answering, the lambda just lets its owned request go, so the destructor
              // and its empty result run on the pool sequence.
              if (answer) {
                request->SendResult(MakeResult(gfx::Rect(4, 4)));
              }
            },
            std::move(request), answer),
        run_loop.QuitClosure());
    // Waits for the reply, which is posted back here only after the pool task has finished.
    run_loop.Run();
    // Drains whatever delivery may still be queued on this sequence.
    task_environment_.RunUntilIdle();

    ASSERT_EQ(recorder.deliveries.size(), 1u);
    EXPECT_TRUE(recorder.deliveries[0].on_expected_sequence);
    EXPECT_EQ(recorder.deliveries[0].result->IsEmpty(), !answer);
  }
}

TEST_F(CopyOutputRequestTest, TakenCallbackIsNotRunByTheRequest) {
  Recorder recorder;
  auto request = std::make_unique<CopyOutputRequest>(Format::RGBA, Destination::kSystemMemory,
                                                     recorder.Callback());
  // From here on the test owes the answer, not the request.
  CopyOutputRequest::CopyOutputRequestCallback callback = request->TakeResultCallback();
  EXPECT_FALSE(request->has_result_callback());
  request.reset();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(recorder.deliveries.empty());
  // The callback is bound to the recorder and not to the request, so it still works after the
  // request is gone.
  std::move(callback).Run(MakeResult(gfx::Rect(1, 1)));
  EXPECT_EQ(recorder.deliveries.size(), 1u);
}

TEST_F(CopyOutputRequestTest, Properties) {
  Recorder recorder;
  // Stays unanswered, so its destructor delivers an empty result into `recorder` at the end of the
  // test.
  CopyOutputRequest request(Format::NV12_PLANES, Destination::kSystemMemory, recorder.Callback());
  EXPECT_EQ(request.result_format(), Format::NV12_PLANES);
  EXPECT_FALSE(request.has_area());
  EXPECT_FALSE(request.has_result_selection());
  EXPECT_FALSE(request.has_source());
  EXPECT_FALSE(request.has_result_task_runner());
  // The scale starts as 1:1 on both axes, which counts as unscaled.
  EXPECT_FALSE(request.is_scaled());

  const base::UnguessableToken source = base::UnguessableToken::Create();
  request.set_source(source);
  request.set_area(gfx::Rect(1, 2, 3, 4));
  request.set_result_selection(gfx::Rect(5, 6));
  ASSERT_TRUE(request.has_source());
  EXPECT_EQ(request.source(), source);
  EXPECT_EQ(request.area(), gfx::Rect(1, 2, 3, 4));
  EXPECT_EQ(request.result_selection(), gfx::Rect(5, 6));
}

TEST_F(CopyOutputRequestTest, ScaleRatios) {
  // The invalid rows put a zero or a negative number in different components. The row with 1 << 30
  // shows that large values pass, since only the sign of each component is checked.
  struct Case {
    gfx::Vector2d from;
    gfx::Vector2d to;
    bool valid;
  } cases[] = {
      {{1, 1}, {1, 1}, true},    {{3, 2}, {1, 5}, true},   {{0, 1}, {1, 1}, false},
      {{1, 0}, {1, 1}, false},   {{1, 1}, {0, 1}, false},  {{1, 1}, {1, -1}, false},
      {{-1, -1}, {1, 1}, false}, {{1 << 30, 1}, {1, 1 << 30}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.ToString() + " -> " + c.to.ToString());
    EXPECT_EQ(CopyOutputRequest::IsValidScaleRatio(c.from, c.to), c.valid);
    Recorder recorder;
    CopyOutputRequest request(Format::RGBA, Destination::kSystemMemory, recorder.Callback());
    if (c.valid) {
      request.SetScaleRatio(c.from, c.to);
      EXPECT_EQ(request.scale_from(), c.from);
      EXPECT_EQ(request.scale_to(), c.to);
      // Equal vectors such as {1, 1} and {1, 1} mean no scaling.
      EXPECT_EQ(request.is_scaled(), c.from != c.to);
    } else {
      // The statement runs in a child process, so the request in this process keeps its default
      // scale.
      EXPECT_DEATH(request.SetScaleRatio(c.from, c.to), "scale from");
    }
  }

  Recorder recorder;
  CopyOutputRequest request(Format::RGBA, Destination::kSystemMemory, recorder.Callback());
  request.SetUniformScaleRatio(4, 3);
  EXPECT_EQ(request.scale_from(), gfx::Vector2d(4, 4));
  EXPECT_EQ(request.scale_to(), gfx::Vector2d(3, 3));
  // The uniform setter passes through SetScaleRatio(), so it dies with the same message.
  EXPECT_DEATH(request.SetUniformScaleRatio(0, 3), "scale from");
}

TEST_F(CopyOutputRequestTest, SecondResultIsFatal) {
  Recorder recorder;
  CopyOutputRequest request(Format::RGBA, Destination::kSystemMemory, recorder.Callback());
  request.SendResult(MakeResult(gfx::Rect(1, 1)));
  // The first result emptied the callback, and the CHECK on it stops the second.
  EXPECT_DEATH(request.SendResult(MakeResult(gfx::Rect(1, 1))), "sent twice");
}

}  // namespace
}  // namespace zell
