/*
 * Maps begin-frame args and acks to their wire records for serialization. The static getters feed
 * the writer one wire field at a time, and each Read does the reverse from a data view, returning
 * false to refuse. Both structs flatten the nested frame id into separate source id and sequence
 * number fields, which Read joins again. The getters test nothing, so a value that Read refuses
 * can still be written.
 */
#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_BEGIN_FRAME_ARGS_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_BEGIN_FRAME_ARGS_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "base/time/time.h"
#include "services/zell/public/wirram/compositing/begin_frame_args.wirram-shared.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/frame_sinks/begin_frame_args.h"

namespace wirra {

// An in-memory type other than NORMAL and MISSED is written as INVALID; a
// wire value outside the three is refused.
template <>
struct EnumTraits<zell::wirram::BeginFrameArgsType, zell::BeginFrameArgs::BeginFrameArgsType> {
  static zell::wirram::BeginFrameArgsType ToWirram(zell::BeginFrameArgs::BeginFrameArgsType type);
  // |out| is written only when the result is true.
  static bool FromWirram(zell::wirram::BeginFrameArgsType input,
                         zell::BeginFrameArgs::BeginFrameArgsType* out);
};

// Reading refuses a wire type outside the enumeration (silently); nothing
// else of the args is tested.
template <>
struct StructTraits<zell::wirram::BeginFrameArgsDataView, zell::BeginFrameArgs> {
  static base::TimeTicks frame_time(const zell::BeginFrameArgs& args) { return args.frame_time; }
  static base::TimeTicks deadline(const zell::BeginFrameArgs& args) { return args.deadline; }
  static base::TimeDelta interval(const zell::BeginFrameArgs& args) { return args.interval; }
  static uint64_t source_id(const zell::BeginFrameArgs& args) { return args.frame_id.source_id; }
  static uint64_t sequence_number(const zell::BeginFrameArgs& args) {
    return args.frame_id.sequence_number;
  }
  static uint64_t frames_throttled_since_last(const zell::BeginFrameArgs& args) {
    return args.frames_throttled_since_last;
  }
  static int64_t trace_id(const zell::BeginFrameArgs& args) { return args.trace_id; }
  // Returns the in-memory enum; the EnumTraits above turn it into the wire value, so an unknown
  // one is written as INVALID.
  static zell::BeginFrameArgs::BeginFrameArgsType type(const zell::BeginFrameArgs& args) {
    return args.type;
  }
  static bool on_critical_path(const zell::BeginFrameArgs& args) { return args.on_critical_path; }
  static bool animate_only(const zell::BeginFrameArgs& args) { return args.animate_only; }
  // |out| is replaced in one step after all fields have been read, and keeps its old value on
  // failure.
  static bool Read(zell::wirram::BeginFrameArgsDataView data, zell::BeginFrameArgs* out);
};

// Reading refuses a sequence number of 0, recording why in the
// deserialization crash key.
template <>
struct StructTraits<zell::wirram::BeginFrameAckDataView, zell::BeginFrameAck> {
  static uint64_t source_id(const zell::BeginFrameAck& ack) { return ack.frame_id.source_id; }
  // An ack with sequence number 0 is written without complaint; the refusal comes at the receiving
  // end.
  static uint64_t sequence_number(const zell::BeginFrameAck& ack) {
    return ack.frame_id.sequence_number;
  }
  static int64_t trace_id(const zell::BeginFrameAck& ack) { return ack.trace_id; }
  static bool has_damage(const zell::BeginFrameAck& ack) { return ack.has_damage; }
  // The sequence number is tested before |out| is touched.
  static bool Read(zell::wirram::BeginFrameAckDataView data, zell::BeginFrameAck* out);
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_BEGIN_FRAME_ARGS_WIRRAM_TRAITS_H_
