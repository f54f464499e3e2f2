/*
 * Rebuilds begin-frame arguments and acks from wire records, and converts the argument type in
 * both directions. A reader returns false to refuse a record, and writes to the caller's object
 * only once nothing more can fail. ReadType leads to the enum conversion, so an unknown wire type
 * fails the whole args read.
 */
#include "services/zell/public/cpp/compositing/begin_frame_args_wirram_traits.h"

#include "services/zell/public/cpp/compositing/deserialization_crash_key.h"
#include "services/zell/public/wirram/compositing/begin_frame_args.wirram.h"

namespace wirra {

using WireType = zell::wirram::BeginFrameArgsType;
using Type = zell::BeginFrameArgs::BeginFrameArgsType;

// static
WireType EnumTraits<WireType, Type>::ToWirram(Type type) {
  switch (type) {
    case zell::BeginFrameArgs::NORMAL:
      return WireType::NORMAL;
    case zell::BeginFrameArgs::MISSED:
      return WireType::MISSED;
    // An out-of-range value such as 7 lands here and is sent as INVALID, so writing cannot fail.
    default:
      return WireType::INVALID;
  }
}

// static
bool EnumTraits<WireType, Type>::FromWirram(WireType input, Type* out) {
  switch (input) {
    // INVALID is a legal wire value and reads back successfully.
    case WireType::INVALID:
      *out = zell::BeginFrameArgs::INVALID;
      return true;
    case WireType::NORMAL:
      *out = zell::BeginFrameArgs::NORMAL;
      return true;
    case WireType::MISSED:
      *out = zell::BeginFrameArgs::MISSED;
      return true;
  }
  // Reached only for a number that matches none of the enumerators, such as 3; |out| is then left
  // alone.
  return false;
}

// static
bool StructTraits<zell::wirram::BeginFrameArgsDataView, zell::BeginFrameArgs>::Read(
    zell::wirram::BeginFrameArgsDataView data,
    zell::BeginFrameArgs* out) {
  // Filled separately so that a failure halfway leaves |out| as it was.
  zell::BeginFrameArgs args;
  if (!data.ReadFrameTime(&args.frame_time) || !data.ReadDeadline(&args.deadline) ||
      !data.ReadInterval(&args.interval) || !data.ReadType(&args.type)) {
    return false;
  }
  args.frame_id.source_id = data.source_id();
  // Sequence number 0 is accepted here, unlike in the ack reader below.
  args.frame_id.sequence_number = data.sequence_number();
  args.frames_throttled_since_last = data.frames_throttled_since_last();
  args.trace_id = data.trace_id();
  args.on_critical_path = data.on_critical_path();
  args.animate_only = data.animate_only();
  *out = std::move(args);
  return true;
}

// static
bool StructTraits<zell::wirram::BeginFrameAckDataView, zell::BeginFrameAck>::Read(
    zell::wirram::BeginFrameAckDataView data,
    zell::BeginFrameAck* out) {
  // Must precede the writes to |out|. 0 is refused and 1 is the lowest number accepted.
  if (data.sequence_number() < zell::BeginFrameArgs::kStartingFrameNumber) {
    zell::SetDeserializationCrashKeyString("Invalid begin frame ack sequence number");
    return false;
  }
  out->frame_id.source_id = data.source_id();
  out->frame_id.sequence_number = data.sequence_number();
  out->trace_id = data.trace_id();
  out->has_damage = data.has_damage();
  return true;
}

}  // namespace wirra
