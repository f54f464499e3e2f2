/*
 * Binds each media enum listed here to the code that pickles it, by specializing
 * NativeEnumParamTraits. Most specializations only inherit Write, Read and Log from a range
 * template and supply the largest accepted number. Two kinds of enum need their own Read: pipeline
 * status codes, which occupy half of the int, and colour-space ids, whose defined values are
 * checked by a lookup instead of by a range. Nothing here keeps state; the enum type alone selects
 * the reader at compile time. A specialization must be declared before the first use that would
 * instantiate it, so code that serializes these enums has to include this header.
 */
#ifndef MEDIA_WIRRA_WIRRAM_MEDIA_PARAM_TRAITS_H_
#define MEDIA_WIRRA_WIRRAM_MEDIA_PARAM_TRAITS_H_

#include "gfx/color_space.h"
#include "media/base/audio_codecs.h"
#include "media/base/audio_parameters.h"
#include "media/base/buffering_state.h"
#include "media/base/channel_layout.h"
#include "media/base/container_names.h"
#include "media/base/decoder.h"
#include "media/base/demuxer_stream.h"
#include "media/base/media_log.h"
#include "media/base/media_types.h"
#include "media/base/media_util.h"
#include "media/base/output_device_info.h"
#include "media/base/pipeline_status.h"
#include "media/base/sample_format.h"
#include "media/base/video_codecs.h"
#include "media/base/video_color_space.h"
#include "media/base/video_transformation.h"
#include "media/base/video_types.h"
#include "media/base/waiting.h"
#include "media/base/watch_time_keys.h"
#include "wirra/public/cpp/bindings/lib/native_enum_serialization.h"

// The legacy pickles of the media library's [Native] enums: one int unit,
// refused outside the range the library defines.
namespace wirra {

// Shorthand for a range that starts at 0. kMax is inclusive: with kMax 3, the units 0, 1, 2 and 3
// are accepted, and 4 and -1 are refused. The bound is a literal that nothing ties to the enum's
// definition, so an enumerator added above it is refused by every reader until the number here is
// raised too.
template <typename E, int kMax>
struct MediaEnumParamTraits : RangedNativeEnumParamTraits<E, static_cast<E>(0), static_cast<E>(kMax)> {};

// The enum appears twice in each of these specializations: first as the key that selects it, then
// as the type the bounds are cast to. Both must name the same enum.
template <>
struct NativeEnumParamTraits<media::AudioCodec> : MediaEnumParamTraits<media::AudioCodec, 19> {};
template <>
struct NativeEnumParamTraits<media::AudioCodecProfile>
    : MediaEnumParamTraits<media::AudioCodecProfile, 1> {};
template <>
struct NativeEnumParamTraits<media::ChannelLayout> : MediaEnumParamTraits<media::ChannelLayout, 33> {};
template <>
struct NativeEnumParamTraits<media::SampleFormat> : MediaEnumParamTraits<media::SampleFormat, 15> {};
template <>
struct NativeEnumParamTraits<media::VideoCodec> : MediaEnumParamTraits<media::VideoCodec, 10> {};
template <>
struct NativeEnumParamTraits<media::VideoPixelFormat>
    : MediaEnumParamTraits<media::VideoPixelFormat, 39> {};
template <>
struct NativeEnumParamTraits<media::VideoDecoderType>
    : MediaEnumParamTraits<media::VideoDecoderType, 17> {};
template <>
struct NativeEnumParamTraits<media::AudioDecoderType>
    : MediaEnumParamTraits<media::AudioDecoderType, 9> {};
// Unlike the primary, transfer and matrix ids at the end of this header, the fourth part of a
// colour space is checked by a plain range.
template <>
struct NativeEnumParamTraits<gfx::ColorSpace::RangeID>
    : MediaEnumParamTraits<gfx::ColorSpace::RangeID, 3> {};
template <>
struct NativeEnumParamTraits<media::AudioLatency::Type>
    : MediaEnumParamTraits<media::AudioLatency::Type, 4> {};
// Only the two ends are compared, so every int from 0 to 256 passes, whether or not an enumerator
// has that value.
template <>
struct NativeEnumParamTraits<media::AudioParameters::Format>
    : MediaEnumParamTraits<media::AudioParameters::Format, 256> {};
template <>
struct NativeEnumParamTraits<media::BufferingState> : MediaEnumParamTraits<media::BufferingState, 1> {};
template <>
struct NativeEnumParamTraits<media::BufferingStateChangeReason>
    : MediaEnumParamTraits<media::BufferingStateChangeReason, 3> {};
template <>
struct NativeEnumParamTraits<media::DemuxerStream::Status>
    : MediaEnumParamTraits<media::DemuxerStream::Status, 3> {};
template <>
struct NativeEnumParamTraits<media::DemuxerStream::Type>
    : MediaEnumParamTraits<media::DemuxerStream::Type, 3> {};
// The player observer's test pins this bound from both sides: 3 is dispatched, 4 is refused.
template <>
struct NativeEnumParamTraits<media::MediaContentType>
    : MediaEnumParamTraits<media::MediaContentType, 3> {};
template <>
struct NativeEnumParamTraits<media::MediaStatus::PlayState>
    : MediaEnumParamTraits<media::MediaStatus::PlayState, 4> {};
// The same 0..3 that the pickle of a whole MediaLogRecord applies to its type.
template <>
struct NativeEnumParamTraits<media::MediaLogRecord::Type>
    : MediaEnumParamTraits<media::MediaLogRecord::Type, 3> {};
template <>
struct NativeEnumParamTraits<media::OutputDeviceStatus>
    : MediaEnumParamTraits<media::OutputDeviceStatus, 4> {};
template <>
struct NativeEnumParamTraits<media::WaitingReason> : MediaEnumParamTraits<media::WaitingReason, 2> {};
template <>
struct NativeEnumParamTraits<media::WatchTimeKey> : MediaEnumParamTraits<media::WatchTimeKey, 65> {};
template <>
struct NativeEnumParamTraits<media::container_names::MediaContainerName>
    : MediaEnumParamTraits<media::container_names::MediaContainerName, 39> {};
// Every angle up to 270, not only the four rotations.
template <>
struct NativeEnumParamTraits<media::VideoRotation> : MediaEnumParamTraits<media::VideoRotation, 270> {};

// Stored in 16 bits: the unit's upper half is ignored, the lower must be at
// most 24.
template <>
struct NativeEnumParamTraits<media::PipelineStatusCodes> {
  // The cast to uint16_t comes before the widening to int, so the upper half of the written unit
  // is zero.
  static void Write(base::Pickle* pickle, media::PipelineStatusCodes value) {
    pickle->WriteInt(static_cast<int>(static_cast<uint16_t>(value)));
  }
  // The bound is tested on the low 16 bits. 65560 (65536 + 24) therefore reads as 24 and is
  // accepted, while 25 is refused, and so is -1, whose low half is 65535. The output is untouched
  // on refusal.
  static bool Read(base::PickleIterator* iter, media::PipelineStatusCodes* output) {
    int value;
    if (!iter->ReadInt(&value) || static_cast<uint16_t>(value) > 24u)
      return false;
    *output = static_cast<media::PipelineStatusCodes>(static_cast<uint16_t>(value));
    return true;
  }
  // Logs the number, not a name, as the colour-space ids do.
  static void Log(media::PipelineStatusCodes value, std::string* out) {
    LogNativeEnumValue(static_cast<int32_t>(value), out);
  }
};

// -1 (unknown) to 36.
template <>
struct NativeEnumParamTraits<media::VideoCodecProfile>
    : RangedNativeEnumParamTraits<media::VideoCodecProfile, static_cast<media::VideoCodecProfile>(-1),
                                  static_cast<media::VideoCodecProfile>(36)> {};

// The colour-space ids, stored in 8 bits: a unit is accepted only when it is
// a code point the library defines (its invalid value included).
template <typename E, E (*kGet)(int)>
struct ColorSpaceIdParamTraits {
  // Widens the 8-bit id to a full int unit; Read undoes this only after checking the whole int.
  static void Write(base::Pickle* pickle, E value) { pickle->WriteInt(static_cast<int>(value)); }
  // kGet maps a number to an id, and the number is accepted only if it comes back unchanged. The
  // comparison is made on ints, before narrowing: 300 cannot equal any 8-bit id and is refused,
  // whereas casting first would have turned it into 44.
  static bool Read(base::PickleIterator* iter, E* output) {
    int value;
    if (!iter->ReadInt(&value) || value != static_cast<int>(kGet(value)))
      return false;
    *output = static_cast<E>(value);
    return true;
  }
  static void Log(E value, std::string* out) { LogNativeEnumValue(static_cast<int32_t>(value), out); }
};

// The lookup is a template argument of type E (*)(int), so pairing an id with the lookup of
// another id type does not compile.
template <>
struct NativeEnumParamTraits<media::VideoColorSpace::PrimaryID>
    : ColorSpaceIdParamTraits<media::VideoColorSpace::PrimaryID, &media::VideoColorSpace::GetPrimaryID> {};
template <>
struct NativeEnumParamTraits<media::VideoColorSpace::TransferID>
    : ColorSpaceIdParamTraits<media::VideoColorSpace::TransferID,
                              &media::VideoColorSpace::GetTransferID> {};
template <>
struct NativeEnumParamTraits<media::VideoColorSpace::MatrixID>
    : ColorSpaceIdParamTraits<media::VideoColorSpace::MatrixID, &media::VideoColorSpace::GetMatrixID> {};

}  // namespace wirra

#endif  // MEDIA_WIRRA_WIRRAM_MEDIA_PARAM_TRAITS_H_
