/*
 * Checks the rules of begin-frame ids, args, deadlines and acks: how ids follow each other, what
 * counts as valid, what Create() refuses, and what the text forms contain. Most cases build small
 * values by hand and compare fields, while the dump test parses the JSON back so that it does not
 * depend on key order. The CHECKs are covered by death tests, which run the failing call in a
 * child process.
 */
#include "zell_common/frame_sinks/begin_frame_args.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/json/json_reader.h"
#include "base/trace_event/traced_value.h"
#include "base/values.h"

namespace zell {
namespace {

// Counts from the zero origin, so Us(100) is dumped as "100" in the JSON test below.
base::TimeTicks Us(int64_t us) {
  return base::TimeTicks() + base::Microseconds(us);
}

TEST(BeginFrameIdTest, NextInSequenceAndValidity) {
  // The largest number is used to show that the comparison is plain: max follows max - 1, but 0
  // does not follow max.
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  struct Case {
    BeginFrameId id, previous;
    bool next;
  } cases[] = {
      {{1, 2}, {1, 1}, true},
      {{1, 9}, {1, 1}, true},  // any later number, not just +1
      {{1, 1}, {1, 1}, false},
      {{1, 1}, {1, 2}, false},
      {{2, 5}, {1, 1}, false},  // another source never follows
      {{1, kMax}, {1, kMax - 1}, true},
      {{1, 0}, {1, kMax}, false},  // numbers do not wrap
  };
  for (const Case& c : cases) {
    // Both ids are streamed into the message, since a failure in a loop would not otherwise show
    // which row it came from.
    EXPECT_EQ(c.id.IsNextInSequenceTo(c.previous), c.next)
        << c.id << " after " << c.previous;
  }
  EXPECT_FALSE(BeginFrameId().IsSequenceValid());
  EXPECT_FALSE(BeginFrameId(7, BeginFrameArgs::kInvalidFrameNumber).IsSequenceValid());
  EXPECT_TRUE(BeginFrameId(0, BeginFrameArgs::kStartingFrameNumber).IsSequenceValid());
  // Ordering compares the source id first, so the largest number of source 1 still sorts before
  // number 0 of source 2. This is unlike IsNextInSequenceTo(), which relates only ids of one
  // source.
  EXPECT_LT(BeginFrameId(1, kMax), BeginFrameId(2, 0));
  EXPECT_EQ(BeginFrameId(3, 4).ToString(), "BeginFrameId(3, 4)");
}

// Pins the defaults that Create() leaves in place for the fields it does not take.
TEST(BeginFrameArgsTest, DefaultsAreInvalid) {
  const BeginFrameArgs args;
  EXPECT_FALSE(args.IsValid());
  EXPECT_LT(args.interval, base::TimeDelta());
  EXPECT_EQ(args.type, BeginFrameArgs::INVALID);
  EXPECT_EQ(args.frame_id, BeginFrameId());
  EXPECT_EQ(args.trace_id, -1);
  EXPECT_TRUE(args.on_critical_path);
  EXPECT_FALSE(args.animate_only);
  EXPECT_EQ(args.frames_throttled_since_last, 0u);
  EXPECT_FALSE(args.possible_deadlines);
  EXPECT_EQ(BeginFrameArgs::DefaultInterval(), base::Microseconds(16666));
}

TEST(BeginFrameArgsTest, CreateAndValidity) {
  // The five numbers all differ, so two swapped arguments or assignments would make a comparison
  // below fail.
  const BeginFrameArgs args = BeginFrameArgs::Create(
      5, 9, Us(1000), Us(9000), BeginFrameArgs::DefaultInterval(),
      BeginFrameArgs::MISSED);
  EXPECT_TRUE(args.IsValid());
  EXPECT_EQ(args.frame_id, BeginFrameId(5, 9));
  EXPECT_EQ(args.frame_time, Us(1000));
  EXPECT_EQ(args.deadline, Us(9000));
  EXPECT_EQ(args.type, BeginFrameArgs::MISSED);

  // Validity is the interval alone: zero passes, below zero does not, and a
  // zero sequence number (as a client may send) does not matter.
  BeginFrameArgs copy = args;
  copy.interval = base::TimeDelta();
  EXPECT_TRUE(copy.IsValid());
  copy.interval = base::Microseconds(-1);
  EXPECT_FALSE(copy.IsValid());
  copy = args;
  copy.frame_id.sequence_number = 0;
  EXPECT_TRUE(copy.IsValid());
  // Equality covers every field, so the changed sequence number makes the copies differ although
  // both are valid.
  EXPECT_NE(copy, args);
}

// The first pattern pins the type number in the message, which shows that the type check is the
// one that fired. In the second call the type is NORMAL, so only the number check can fail.
TEST(BeginFrameArgsDeathTest, CreateRefusesInvalidTypeAndNumber) {
  EXPECT_DEATH(BeginFrameArgs::Create(1, 1, Us(0), Us(0), base::Milliseconds(16),
                                      BeginFrameArgs::INVALID),
               "begin frame of type 0");
  EXPECT_DEATH(BeginFrameArgs::Create(1, BeginFrameArgs::kInvalidFrameNumber,
                                      Us(0), Us(0), base::Milliseconds(16),
                                      BeginFrameArgs::NORMAL),
               "");
}

TEST(BeginFrameArgsTest, TypeNames) {
  EXPECT_STREQ(BeginFrameArgs::TypeToString(BeginFrameArgs::INVALID), "INVALID");
  EXPECT_STREQ(BeginFrameArgs::TypeToString(BeginFrameArgs::NORMAL), "NORMAL");
  EXPECT_STREQ(BeginFrameArgs::TypeToString(BeginFrameArgs::MISSED), "MISSED");
  // The enum has a fixed underlying type of int32_t, so holding 3 is well defined although no
  // enumerator has that value.
  EXPECT_STREQ(BeginFrameArgs::TypeToString(
                   static_cast<BeginFrameArgs::BeginFrameArgsType>(3)),
               "UNKNOWN");
}

TEST(BeginFrameArgsTest, AsValueWritesEveryFieldExactly) {
  // The extreme source id and trace id would be rounded if they were written as JSON doubles,
  // which hold whole numbers exactly only up to 2^53. Matching them digit for digit shows that
  // they travel as strings.
  BeginFrameArgs args = BeginFrameArgs::Create(
      std::numeric_limits<uint64_t>::max(), 7, Us(100), Us(200),
      base::Microseconds(16666), BeginFrameArgs::NORMAL);
  args.trace_id = std::numeric_limits<int64_t>::min();
  // Both flags are set against their defaults, so a dump that ignored the fields would be noticed.
  args.on_critical_path = false;
  args.animate_only = true;
  args.frames_throttled_since_last = 3;
  // The argument is the preferred index, not a count; the list starts empty and gets its two
  // entries next.
  args.possible_deadlines.emplace(1);
  args.possible_deadlines->deadlines.emplace_back(10, base::Microseconds(4000),
                                                  base::Microseconds(16000));
  args.possible_deadlines->deadlines.emplace_back(11, base::Microseconds(8000),
                                                  base::Microseconds(32000));

  const std::string json = args.ToString();
  std::optional<base::Value> parsed = base::JSONReader::Read(json);
  ASSERT_TRUE(parsed) << json;
  const base::Value::Dict& dict = parsed->GetDict();
  // A missing key, or one whose value is not a string, yields "<missing>" instead of a null
  // dereference, so it shows as a readable mismatch.
  auto str = [&](const char* key) {
    const std::string* s = dict.FindString(key);
    return s ? *s : std::string("<missing>");
  };
  EXPECT_EQ(str("type"), "BeginFrameArgs");
  EXPECT_EQ(str("subtype"), "NORMAL");
  EXPECT_EQ(str("source_id"), "18446744073709551615");
  EXPECT_EQ(str("sequence_number"), "7");
  EXPECT_EQ(str("frame_time_us"), "100");
  EXPECT_EQ(str("deadline_us"), "200");
  EXPECT_EQ(str("interval_us"), "16666");
  EXPECT_EQ(str("trace_id"), "-9223372036854775808");
  EXPECT_EQ(str("frames_throttled_since_last"), "3");
  EXPECT_EQ(dict.FindBool("on_critical_path"), false);
  EXPECT_EQ(dict.FindBool("animate_only"), true);
  const base::Value::Dict* deadlines = dict.FindDict("possible_deadlines");
  // ASSERT and not EXPECT, because the pointer is dereferenced next and the test has to stop if it
  // is null.
  ASSERT_TRUE(deadlines);
  const base::Value::List* list = deadlines->FindList("deadlines");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  // The second entry is read, which also shows that the deadlines keep their order.
  EXPECT_EQ(*(*list)[1].GetDict().FindString("present_delta_us"), "32000");

  // AsValueInto appends to a dictionary the caller already filled.
  base::trace_event::TracedValue value;
  // Adds a key first, to show that AsValueInto() neither clears nor replaces the caller's
  // dictionary.
  value.SetInteger("before", 1);
  args.AsValueInto(&value);
  EXPECT_NE(value.ToJSON().find("\"before\":1"), std::string::npos);
}

TEST(PossibleDeadlinesTest, PreferredDeadline) {
  // Index 1 selects the second entry, whose v-sync id is 2, so an index mistaken for a v-sync id
  // would be caught.
  PossibleDeadlines deadlines(1);
  deadlines.deadlines.emplace_back(1, base::Microseconds(1), base::Microseconds(2));
  deadlines.deadlines.emplace_back(2, base::Microseconds(3), base::Microseconds(4));
  EXPECT_EQ(deadlines.GetPreferredDeadline().vsync_id, 2);

  // With two entries, 2 is the first index out of range, the edge where an off-by-one in the check
  // would show.
  PossibleDeadlines out_of_range(2);
  out_of_range.deadlines = deadlines.deadlines;
  EXPECT_DEATH(out_of_range.GetPreferredDeadline(), "");
  // An empty list has no valid index, not even 0.
  EXPECT_DEATH(PossibleDeadlines(0).GetPreferredDeadline(), "");
}

TEST(BeginFrameAckTest, Constructors) {
  const BeginFrameAck none;
  EXPECT_EQ(none.frame_id, BeginFrameId());
  EXPECT_EQ(none.trace_id, -1);
  EXPECT_FALSE(none.has_damage);

  // The trace id is not passed and must come out as -1, in the field and in the text.
  const BeginFrameAck negative(4, 8, false);
  EXPECT_EQ(negative.frame_id, BeginFrameId(4, 8));
  EXPECT_EQ(negative.trace_id, -1);
  EXPECT_EQ(negative.ToString(), "BeginFrameAck(4, 8, damage: false, trace: -1)");

  BeginFrameArgs args = BeginFrameArgs::Create(
      2, 3, Us(0), Us(0), BeginFrameArgs::DefaultInterval(), BeginFrameArgs::NORMAL);
  // Set after Create(), which has no parameter for it, and before the ack copies it.
  args.trace_id = 77;
  const BeginFrameAck answer(args, true);
  EXPECT_EQ(answer, BeginFrameAck(2, 3, true, 77));

  const BeginFrameAck manual = BeginFrameAck::CreateManualAckWithDamage();
  EXPECT_TRUE(manual.has_damage);
  EXPECT_EQ(manual.frame_id,
            BeginFrameId(BeginFrameArgs::kManualSourceId,
                         BeginFrameArgs::kStartingFrameNumber));
  // A manual ack carries a valid sequence number, so a reader that refuses
  // number 0 accepts it.
  EXPECT_TRUE(manual.frame_id.IsSequenceValid());
}

}  // namespace
}  // namespace zell
