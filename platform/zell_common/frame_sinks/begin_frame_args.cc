/*
 * Builds begin-frame args and their acknowledgements and renders them as text for logs and traces.
 * Create() is the checked way to make args for a real tick; an ack then copies the frame id and
 * trace id from those args, so the answer can be matched to its tick. For args, all text output
 * goes through AsValueInto(), which ToString() and the stream operator reach by way of AsValue().
 */
#include "zell_common/frame_sinks/begin_frame_args.h"

#include <ostream>

#include "base/check.h"
#include "base/check_op.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/stringprintf.h"
#include "base/trace_event/traced_value.h"

namespace zell {

std::string BeginFrameId::ToString() const {
  // The casts fit the arguments to %llu, since uint64_t is unsigned long on some platforms and
  // unsigned long long on others.
  return base::StringPrintf("BeginFrameId(%llu, %llu)",
                            static_cast<unsigned long long>(source_id),
                            static_cast<unsigned long long>(sequence_number));
}

std::ostream& operator<<(std::ostream& out, const BeginFrameId& id) {
  return out << id.ToString();
}

const PossibleDeadline& PossibleDeadlines::GetPreferredDeadline() const {
  // With an empty list even index 0 fails here, as 0 < 0 is false, so the returned reference is
  // always to a real element. It lives only as long as |deadlines| is left unchanged.
  CHECK_LT(preferred_index, deadlines.size());
  return deadlines[preferred_index];
}

// static
const char* BeginFrameArgs::TypeToString(BeginFrameArgsType type) {
  // Without a default label the compiler can warn when a new enumerator is not handled. Values
  // outside the enumerators, such as a cast 3, fall out of the switch to "UNKNOWN".
  switch (type) {
    case INVALID:
      return "INVALID";
    case NORMAL:
      return "NORMAL";
    case MISSED:
      return "MISSED";
  }
  return "UNKNOWN";
}

// static
BeginFrameArgs BeginFrameArgs::Create(uint64_t source_id,
                                      uint64_t sequence_number,
                                      base::TimeTicks frame_time,
                                      base::TimeTicks deadline,
                                      base::TimeDelta interval,
                                      BeginFrameArgsType type) {
  // The type is logged as a number, so an INVALID argument dies with "begin frame of type 0".
  CHECK(type == NORMAL || type == MISSED) << "begin frame of type "
                                          << static_cast<int>(type);
  CHECK_NE(sequence_number, kInvalidFrameNumber);
  // Fields that are not parameters keep their defaults: trace id -1, on the critical path, not
  // animate-only, no possible deadlines. Callers that need others set them on the result.
  BeginFrameArgs args;
  args.frame_id = BeginFrameId(source_id, sequence_number);
  args.frame_time = frame_time;
  args.deadline = deadline;
  args.interval = interval;
  args.type = type;
  return args;
}

// Leaves the interval at -1 microsecond, so IsValid() is false until an interval is set.
BeginFrameArgs::BeginFrameArgs() = default;
BeginFrameArgs::BeginFrameArgs(const BeginFrameArgs&) = default;
BeginFrameArgs& BeginFrameArgs::operator=(const BeginFrameArgs&) = default;
BeginFrameArgs::~BeginFrameArgs() = default;

std::unique_ptr<base::trace_event::TracedValue> BeginFrameArgs::AsValue()
    const {
  auto value = std::make_unique<base::trace_event::TracedValue>();
  AsValueInto(value.get());
  return value;
}

// Writes into whatever dictionary is open in |value| and opens none for itself, so the caller
// chooses the nesting and must avoid clashes with keys such as "type".
void BeginFrameArgs::AsValueInto(base::trace_event::TracedValue* value) const {
  value->SetString("type", "BeginFrameArgs");
  value->SetString("subtype", TypeToString(type));
  value->SetString("source_id", base::NumberToString(frame_id.source_id));
  value->SetString("sequence_number",
                   base::NumberToString(frame_id.sequence_number));
  // Times are written as whole microseconds from the TimeTicks origin, so finer parts are lost in
  // the text.
  value->SetString("frame_time_us",
                   base::NumberToString(frame_time.since_origin().InMicroseconds()));
  value->SetString("deadline_us",
                   base::NumberToString(deadline.since_origin().InMicroseconds()));
  value->SetString("interval_us", base::NumberToString(interval.InMicroseconds()));
  value->SetString("trace_id", base::NumberToString(trace_id));
  value->SetBoolean("on_critical_path", on_critical_path);
  value->SetBoolean("animate_only", animate_only);
  value->SetString("frames_throttled_since_last",
                   base::NumberToString(frames_throttled_since_last));
  // The key is left out when no deadlines are offered. The index is written raw, not through
  // GetPreferredDeadline(), so args with an index out of range can still be dumped without a CHECK
  // failure.
  if (possible_deadlines) {
    value->BeginDictionary("possible_deadlines");
    value->SetString("preferred_index",
                     base::NumberToString(possible_deadlines->preferred_index));
    value->BeginArray("deadlines");
    for (const PossibleDeadline& d : possible_deadlines->deadlines) {
      // Array elements have no key, hence the unnamed dictionary for each deadline.
      value->BeginDictionary();
      value->SetString("vsync_id", base::NumberToString(d.vsync_id));
      value->SetString("latch_delta_us",
                       base::NumberToString(d.latch_delta.InMicroseconds()));
      value->SetString("present_delta_us",
                       base::NumberToString(d.present_delta.InMicroseconds()));
      value->EndDictionary();
    }
    value->EndArray();
    value->EndDictionary();
  }
}

std::string BeginFrameArgs::ToString() const {
  return AsValue()->ToJSON();
}

std::ostream& operator<<(std::ostream& out, const BeginFrameArgs& args) {
  return out << args.ToString();
}

BeginFrameAck::BeginFrameAck(uint64_t source_id,
                             uint64_t sequence_number,
                             bool has_damage,
                             int64_t trace_id)
    : frame_id(source_id, sequence_number),
      trace_id(trace_id),
      has_damage(has_damage) {}

// Args with id (2, 3) and trace id 77 give an ack with the same id and trace id; only the damage
// comes from the caller.
BeginFrameAck::BeginFrameAck(const BeginFrameArgs& args, bool has_damage)
    : frame_id(args.frame_id), trace_id(args.trace_id), has_damage(has_damage) {}

// static
BeginFrameAck BeginFrameAck::CreateManualAckWithDamage() {
  // The starting number 1 is used because 0 would fail IsSequenceValid(). The trace id is left at
  // its default of -1.
  return BeginFrameAck(BeginFrameArgs::kManualSourceId,
                       BeginFrameArgs::kStartingFrameNumber,
                       /*has_damage=*/true);
}

std::string BeginFrameAck::ToString() const {
  return base::StringPrintf(
      "BeginFrameAck(%llu, %llu, damage: %s, trace: %lld)",
      static_cast<unsigned long long>(frame_id.source_id),
      static_cast<unsigned long long>(frame_id.sequence_number),
      has_damage ? "true" : "false", static_cast<long long>(trace_id));
}

std::ostream& operator<<(std::ostream& out, const BeginFrameAck& ack) {
  return out << ack.ToString();
}

}  // namespace zell
