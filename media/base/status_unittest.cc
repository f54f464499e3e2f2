/*
 * Checks the status types from both sides: what an OK status leaves out, and what a failed one
 * records and how its payload is copied. Most cases go through the typed wrappers, while the last
 * one assigns raw payloads to reach frames and causes directly.
 */
#include "media/base/status.h"

#include <gtest/gtest.h>

namespace media {
namespace {

TEST(StatusTest, OkHoldsNoPayload) {
  DecoderStatus ok(DecoderStatus::Codes::kOk, "ignored");
  EXPECT_TRUE(ok.is_ok());
  EXPECT_EQ(ok.data(), nullptr);
  EXPECT_EQ(ok.code(), DecoderStatus::Codes::kOk);
  DecoderStatus implicit = OkStatus();
  EXPECT_TRUE(implicit.is_ok());
}

TEST(StatusTest, FailureRecordsGroupCodeAndLocation) {
  DecoderStatus aborted(DecoderStatus::Codes::kAborted);
  ASSERT_FALSE(aborted.is_ok());
  EXPECT_EQ(aborted.group(), "DecoderStatus");
  EXPECT_EQ(aborted.message(), "");
  ASSERT_EQ(aborted.data()->frames.size(), 1u);
  // The recorded line is that of the constructor call, five lines above this one. Adding or
  // removing a line in between breaks the expectation.
  EXPECT_EQ(*aborted.data()->frames[0].GetDict().FindInt("line"), __LINE__ - 5);
  EXPECT_EQ(DecoderStatusTraits::ReadableCodeName(DecoderStatus::Codes::kAborted),
            "DecoderStatus::Codes::kAborted");

  DecoderStatus no_file(DecoderStatus::Codes::kFailed, "", base::Location(nullptr, nullptr, 9));
  EXPECT_EQ(*no_file.data()->frames[0].GetDict().FindString("file"), "unknown");
}

TEST(StatusTest, CopiesAreDeep) {
  EncoderStatus first(EncoderStatus::Codes::kScalingError, "scale");
  EncoderStatus second = first;
  // The std::move just selects the rvalue overload. The returned reference is dropped, so second
  // keeps its payload.
  std::move(second).AttachData("key", 1);
  EXPECT_EQ(first.data()->data.GetDict().Find("key"), nullptr);
}

TEST(StatusTest, PayloadAssignmentReplacesFramesAndCause) {
  internal::StatusData target("A", 1, "a", 0);
  target.AddLocation(base::Location("f", "a.cc", 1));
  // The target starts with a frame and a cause of its own, so an assignment that merged would
  // leave two frames and a cause behind.
  target.cause = std::make_unique<internal::StatusData>("C", 3, "old cause", 0);
  internal::StatusData source("B", 2, "b", 0);
  source.AddLocation(base::Location("f", "b.cc", 2));

  target = source;
  EXPECT_EQ(target.group, "B");
  ASSERT_EQ(target.frames.size(), 1u);
  EXPECT_EQ(*target.frames[0].GetDict().FindString("file"), "b.cc");
  EXPECT_EQ(target.cause, nullptr);
}

}  // namespace
}  // namespace media
