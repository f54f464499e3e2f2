/*
 * Records trace events and compares them, in order, with the expected sequence. Describe flattens
 * each event to a short string, so a test can check phase, name and one argument with a single
 * vector comparison. The recorder's filter string decides which categories are on.
 */
#include "media/base/media_traces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/test/trace_recorder.h"

namespace media {
namespace {

// "B:name" / "E:name", with the value of `arg` when the event has it.
std::vector<std::string> Describe(const base::test::TraceRecorder& recorder, const char* arg = "") {
  // Nestable async events carry the phases 'b' and 'e', so a finished decode reads as
  // "e:Decode=DecoderStatus::Codes::kOk".
  std::vector<std::string> out;
  for (const auto& e : recorder.events()) {
    std::string text = std::string(1, e.phase) + ":" + e.name;
    for (const auto& a : e.args) {
      if (a.name == arg)
        text += "=" + a.string_value;
    }
    out.push_back(text);
  }
  return out;
}

TEST(ScopedDecodeTraceTest, EndsOnceWithTheDecodeStatusOrAborted) {
  base::test::TraceRecorder recorder("media");
  EXPECT_TRUE(ScopedDecodeTrace::IsEnabled());
  {
    ScopedDecodeTrace trace("Decode", true, base::Milliseconds(5));
    trace.EndTrace(DecoderStatus::Codes::kOk);
  }
  {
    auto buffer = base::MakeRefCounted<DecoderBuffer>(3);
    // EndTrace is not called, so leaving the block makes the destructor end it as aborted.
    ScopedDecodeTrace trace("DecodeBuffer", *buffer);
  }
  EXPECT_EQ(Describe(recorder, "status"),
            (std::vector<std::string>{"b:Decode", "e:Decode=DecoderStatus::Codes::kOk",
                                      "b:DecodeBuffer",
                                      "e:DecodeBuffer=DecoderStatus::Codes::kAborted"}));
  const auto events = recorder.events();
  EXPECT_EQ(events[0].id, events[1].id);
  EXPECT_EQ(events[2].args.front().name, "decoder_buffer");
}

TEST(ScopedDecodeTraceTest, NothingIsRecordedWithTheCategoryOff) {
  base::test::TraceRecorder recorder("-media");
  EXPECT_FALSE(ScopedDecodeTrace::IsEnabled());
  { ScopedDecodeTrace trace("Decode", false, base::TimeDelta()); }
  EXPECT_EQ(recorder.size(), 0u);
  EXPECT_EQ(ScopedAsyncTrace::CreateIfEnabled("Op"), nullptr);
}

TEST(ScopedAsyncTraceTest, StepsFollowEachOtherInsideTheTrace) {
  {
    base::test::TraceRecorder recorder("media");
    // Disabled-by-default categories have to be named in the filter; "media" alone leaves this one
    // off, and the result is null.
    EXPECT_EQ(TypedScopedAsyncTrace<TraceCategory::kMediaStream>::CreateIfEnabled("Op"), nullptr);
  }
  base::test::TraceRecorder recorder("media,disabled-by-default-mediastream");
  {
    auto trace = TypedScopedAsyncTrace<TraceCategory::kMediaStream>::CreateIfEnabled("Op");
    ASSERT_TRUE(trace);
    trace->AddStep("one");
    trace->AddStep("two");
  }
  // The second AddStep ends "one" before beginning "two". "e:Op" precedes "e:two" because the
  // destructor emits the trace's own end before it resets the last step.
  EXPECT_EQ(Describe(recorder),
            (std::vector<std::string>{"b:Op", "b:one", "e:one", "b:two", "e:Op", "e:two"}));
  // Steps are built with the outer trace's address as their id, which is what nests them under it.
  for (const auto& e : recorder.events())
    EXPECT_EQ(e.id, recorder.events()[0].id);
  EXPECT_EQ(recorder.events()[0].category, "disabled-by-default-mediastream");
}

}  // namespace
}  // namespace media
