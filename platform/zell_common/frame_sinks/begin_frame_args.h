#ifndef ZELL_COMMON_FRAME_SINKS_BEGIN_FRAME_ARGS_H_
#define ZELL_COMMON_FRAME_SINKS_BEGIN_FRAME_ARGS_H_

#include <stddef.h>
#include <stdint.h>

#include <compare>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time/time.h"

namespace base::trace_event {
class TracedValue;
}

namespace zell {

// Names one begin frame: the source that issued it and its number there.
// Numbers of one source grow by one per frame from kStartingFrameNumber; 0 is
// the invalid number.
struct BeginFrameId {
  constexpr BeginFrameId() = default;
  constexpr BeginFrameId(uint64_t source_id, uint64_t sequence_number)
      : source_id(source_id), sequence_number(sequence_number) {}

  // A later frame of the same source than |previous|.
  constexpr bool IsNextInSequenceTo(const BeginFrameId& previous) const {
    return source_id == previous.source_id &&
           sequence_number > previous.sequence_number;
  }
  // The number is not the invalid one.
  constexpr bool IsSequenceValid() const;

  // "BeginFrameId(<source id>, <sequence number>)".
  std::string ToString() const;

  friend constexpr bool operator==(const BeginFrameId&, const BeginFrameId&) =
      default;
  friend constexpr auto operator<=>(const BeginFrameId&, const BeginFrameId&) =
      default;

  uint64_t source_id = 0;
  uint64_t sequence_number = 0;
};

std::ostream& operator<<(std::ostream& out, const BeginFrameId& id);

// One presentation deadline that the display may aim for: the v-sync it
// belongs to, the time by which a frame must be latched, and the time at
// which it would be presented, both counted from the frame time.
struct PossibleDeadline {
  PossibleDeadline(int64_t vsync_id,
                   base::TimeDelta latch_delta,
                   base::TimeDelta present_delta)
      : vsync_id(vsync_id), latch_delta(latch_delta), present_delta(present_delta) {}

  friend bool operator==(const PossibleDeadline&, const PossibleDeadline&) =
      default;

  int64_t vsync_id;
  base::TimeDelta latch_delta;
  base::TimeDelta present_delta;
};

// The deadlines a begin frame offers, with the one the source prefers.
struct PossibleDeadlines {
  explicit PossibleDeadlines(size_t preferred_index)
      : preferred_index(preferred_index) {}

  // CHECK-fails when the preferred index is not an index of |deadlines|.
  const PossibleDeadline& GetPreferredDeadline() const;

  friend bool operator==(const PossibleDeadlines&, const PossibleDeadlines&) =
      default;

  size_t preferred_index;
  std::vector<PossibleDeadline> deadlines;
};

// One tick of a begin-frame source: the notice that a frame may be produced
// now, for display at about frame_time + interval, with the work due by
// |deadline|. Default args are not valid (their interval is negative).
struct BeginFrameArgs {
  // Wire values 0 to 2; the in-memory type may hold other values, which
  // writers send as INVALID.
  enum BeginFrameArgsType : int32_t {
    INVALID = 0,
    NORMAL = 1,
    // A tick an observer missed, delivered late when it starts observing.
    MISSED = 2,
  };

  // The source id of acknowledgements made without a source.
  static constexpr uint64_t kManualSourceId = 0;
  static constexpr uint64_t kInvalidFrameNumber = 0;
  static constexpr uint64_t kStartingFrameNumber = 1;

  // The interval used wherever none is known yet.
  static constexpr base::TimeDelta DefaultInterval() {
    return base::Microseconds(16666);
  }

  // "INVALID", "NORMAL", "MISSED", or "UNKNOWN" for any other value.
  static const char* TypeToString(BeginFrameArgsType type);

  // Args of a real tick. |type| must be NORMAL or MISSED and the sequence
  // number not kInvalidFrameNumber (CHECKed); the interval may be any value.
  static BeginFrameArgs Create(uint64_t source_id,
                               uint64_t sequence_number,
                               base::TimeTicks frame_time,
                               base::TimeTicks deadline,
                               base::TimeDelta interval,
                               BeginFrameArgsType type);

  BeginFrameArgs();
  BeginFrameArgs(const BeginFrameArgs&);
  BeginFrameArgs& operator=(const BeginFrameArgs&);
  ~BeginFrameArgs();

  // A non-negative interval. The frame id and type are not looked at: args
  // read from a client may carry sequence number 0 and still count as valid.
  bool IsValid() const { return interval >= base::TimeDelta(); }

  // Every field as a traced dictionary; 64-bit numbers are written as
  // decimal strings so they stay exact.
  std::unique_ptr<base::trace_event::TracedValue> AsValue() const;
  void AsValueInto(base::trace_event::TracedValue* value) const;
  // The JSON text of AsValue().
  std::string ToString() const;

  friend bool operator==(const BeginFrameArgs&, const BeginFrameArgs&) =
      default;

  BeginFrameId frame_id;
  base::TimeTicks frame_time;
  base::TimeTicks deadline;
  base::TimeDelta interval = base::Microseconds(-1);
  int64_t trace_id = -1;
  BeginFrameArgsType type = INVALID;
  // False for ticks whose frames nobody waits for (a hidden output, say).
  bool on_critical_path = true;
  // The client may only run animations, not produce a frame.
  bool animate_only = false;
  // Ticks withheld from the client since the last one it got.
  uint64_t frames_throttled_since_last = 0;
  std::optional<PossibleDeadlines> possible_deadlines;
};

std::ostream& operator<<(std::ostream& out, const BeginFrameArgs& args);

// A client's answer to a begin frame: which frame, and whether it produced
// damage. Sequence number 0 is never a real answer.
struct BeginFrameAck {
  BeginFrameAck() = default;
  BeginFrameAck(uint64_t source_id,
                uint64_t sequence_number,
                bool has_damage,
                int64_t trace_id = -1);
  // The answer to |args|, with its frame id and trace id.
  BeginFrameAck(const BeginFrameArgs& args, bool has_damage);

  // An answer with damage to no particular source, for frames submitted
  // without a begin frame (tests, clients that draw on their own).
  static BeginFrameAck CreateManualAckWithDamage();

  // "BeginFrameAck(<source id>, <sequence number>, damage: <true|false>,
  // trace: <trace id>)".
  std::string ToString() const;

  friend bool operator==(const BeginFrameAck&, const BeginFrameAck&) = default;

  BeginFrameId frame_id;
  int64_t trace_id = -1;
  bool has_damage = false;
};

std::ostream& operator<<(std::ostream& out, const BeginFrameAck& ack);

constexpr bool BeginFrameId::IsSequenceValid() const {
  return sequence_number != BeginFrameArgs::kInvalidFrameNumber;
}

}  // namespace zell

#endif  // ZELL_COMMON_FRAME_SINKS_BEGIN_FRAME_ARGS_H_
