// The stable decoder types carried as the media library's own: each enum
// through a conversion that never depends on the build, each record through
// getters for the writer and a Read that builds the library value.

#ifndef MEDIA_WIRRA_WIRRAM_STABLE_STABLE_VIDEO_DECODER_TYPES_WIRRAM_TRAITS_H_
#define MEDIA_WIRRA_WIRRAM_STABLE_STABLE_VIDEO_DECODER_TYPES_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "base/values.h"
#include "gfx/color_space.h"
#include "gfx/gpu_memory_buffer.h"
#include "gfx/hdr_metadata.h"
#include "media/base/decoder.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_log.h"
#include "media/base/status.h"
#include "media/base/supported_video_decoder_config.h"
#include "media/base/video_codecs.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_frame.h"
#include "media/base/video_frame_metadata.h"
#include "media/base/video_types.h"
#include "media/base/waiting.h"
#include "media/wirra/wirram/media_wirram_export.h"
#include "media/wirra/wirram/stable/stable_video_decoder_types.wirram-shared.h"
#include "ui/gfx/wirram/color_space_wirram_traits.h"
#include "ui/gfx/wirram/gfx_enum_wirram_traits.h"
#include "wirra/public/cpp/bindings/struct_ptr.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace gfx::wirram {
class GpuMemoryBufferId;
}  // namespace gfx::wirram

namespace media::stable::wirram {
class NativePixmapHandle;
class VideoFrameData;
}  // namespace media::stable::wirram

namespace media {

// The largest payload a stable decoder buffer may announce: its bytes are
// set aside when the record is read, before they arrive.
inline constexpr uint32_t kMaxStableDecoderBufferSize = 256u << 20;

}  // namespace media

namespace wirra {

namespace stable = ::media::stable::wirram;

// Numbered as the library's codecs (0..10).
template <>
struct EnumTraits<stable::VideoCodec, media::VideoCodec>
    : SameNumberEnumTraits<stable::VideoCodec, media::VideoCodec,
                           static_cast<int>(media::VideoCodec::kMaxValue)> {};

// Profiles -1..36 keep their number; any other library value is sent as the
// unknown profile.
template <>
struct MEDIA_WIRRAM_EXPORT EnumTraits<stable::VideoCodecProfile, media::VideoCodecProfile> {
  static stable::VideoCodecProfile ToWirram(media::VideoCodecProfile profile);
  static bool FromWirram(stable::VideoCodecProfile input, media::VideoCodecProfile* out);
};

// The four library decoder types the stable list names; every other one
// travels as unknown.
template <>
struct MEDIA_WIRRAM_EXPORT EnumTraits<stable::VideoDecoderType, media::VideoDecoderType> {
  static stable::VideoDecoderType ToWirram(media::VideoDecoderType type);
  static bool FromWirram(stable::VideoDecoderType input, media::VideoDecoderType* out);
};

template <>
struct EnumTraits<stable::ColorSpacePrimaryID, gfx::ColorSpace::PrimaryID>
    : SameNumberEnumTraits<stable::ColorSpacePrimaryID, gfx::ColorSpace::PrimaryID,
                           static_cast<int>(gfx::ColorSpace::PrimaryID::kMaxValue)> {};
template <>
struct EnumTraits<stable::ColorSpaceTransferID, gfx::ColorSpace::TransferID>
    : SameNumberEnumTraits<stable::ColorSpaceTransferID, gfx::ColorSpace::TransferID,
                           static_cast<int>(gfx::ColorSpace::TransferID::kMaxValue)> {};
template <>
struct EnumTraits<stable::ColorSpaceMatrixID, gfx::ColorSpace::MatrixID>
    : SameNumberEnumTraits<stable::ColorSpaceMatrixID, gfx::ColorSpace::MatrixID,
                           static_cast<int>(gfx::ColorSpace::MatrixID::kMaxValue)> {};
template <>
struct EnumTraits<stable::ColorSpaceRangeID, gfx::ColorSpace::RangeID>
    : SameNumberEnumTraits<stable::ColorSpaceRangeID, gfx::ColorSpace::RangeID,
                           static_cast<int>(gfx::ColorSpace::RangeID::kMaxValue)> {};

// Numbered as the library's formats; the unused numbers 13, 15 and 25 and
// anything past 39 are the unknown format.
template <>
struct MEDIA_WIRRAM_EXPORT EnumTraits<stable::VideoPixelFormat, media::VideoPixelFormat> {
  static stable::VideoPixelFormat ToWirram(media::VideoPixelFormat format);
  static bool FromWirram(stable::VideoPixelFormat input, media::VideoPixelFormat* out);
};

template <>
struct EnumTraits<stable::WaitingReason, media::WaitingReason>
    : SameNumberEnumTraits<stable::WaitingReason, media::WaitingReason,
                           static_cast<int>(media::WaitingReason::kMaxValue)> {};

template <>
struct EnumTraits<stable::MediaLogRecord_Type, media::MediaLogRecord::Type>
    : SameNumberEnumTraits<stable::MediaLogRecord_Type, media::MediaLogRecord::Type,
                           static_cast<int>(media::MediaLogRecord::Type::kMediaStatus)> {};

// A decoder status code: 0 is success, 2 aborted, anything else an error.
MEDIA_WIRRAM_EXPORT stable::StatusCode StatusCodeToWirram(uint16_t code);
MEDIA_WIRRAM_EXPORT uint16_t StatusCodeFromWirram(stable::StatusCode code);

template <>
struct StructTraits<stable::ColorSpaceDataView, gfx::ColorSpace>
    : ColorSpaceStructTraitsBase<stable::ColorSpaceDataView> {};

template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<stable::ColorVolumeMetadataDataView, gfx::ColorVolumeMetadata> {
  using M = gfx::ColorVolumeMetadata;
  static gfx::PointF primary_r(const M& m) { return {m.primaries.fRX, m.primaries.fRY}; }
  static gfx::PointF primary_g(const M& m) { return {m.primaries.fGX, m.primaries.fGY}; }
  static gfx::PointF primary_b(const M& m) { return {m.primaries.fBX, m.primaries.fBY}; }
  static gfx::PointF white_point(const M& m) { return {m.primaries.fWX, m.primaries.fWY}; }
  static float luminance_max(const M& m) { return m.luminance_max; }
  static float luminance_min(const M& m) { return m.luminance_min; }
  static bool Read(stable::ColorVolumeMetadataDataView data, M* out);
};

template <>
struct MEDIA_WIRRAM_EXPORT StructTraits<stable::HDRMetadataDataView, gfx::HDRMetadata> {
  static const gfx::ColorVolumeMetadata& color_volume_metadata(const gfx::HDRMetadata& m) {
    return m.color_volume_metadata;
  }
  static uint32_t max_content_light_level(const gfx::HDRMetadata& m) {
    return m.max_content_light_level;
  }
  static uint32_t max_frame_average_light_level(const gfx::HDRMetadata& m) {
    return m.max_frame_average_light_level;
  }
  static bool Read(stable::HDRMetadataDataView data, gfx::HDRMetadata* out);
};

// Sent with its colour space as the graphics colour space and no
// transformation; read back through the library's validity test.
template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<stable::VideoDecoderConfigDataView, media::VideoDecoderConfig> {
  using C = media::VideoDecoderConfig;
  static media::VideoCodec codec(const C& c) { return c.codec(); }
  static media::VideoCodecProfile profile(const C& c) { return c.profile(); }
  static uint32_t level(const C& c) { return c.level(); }
  static bool has_alpha(const C& c) { return c.alpha_mode() == C::AlphaMode::kHasAlpha; }
  static const gfx::Size& coded_size(const C& c) { return c.coded_size(); }
  static const gfx::Rect& visible_rect(const C& c) { return c.visible_rect(); }
  static const gfx::Size& natural_size(const C& c) { return c.natural_size(); }
  static const std::vector<uint8_t>& extra_data(const C& c) { return c.extra_data(); }
  static int64_t reserved_9(const C&) { return 0; }
  static gfx::ColorSpace color_space_info(const C& c) {
    return c.color_space_info().ToGfxColorSpace();
  }
  static const std::optional<gfx::HDRMetadata>& hdr_metadata(const C& c) {
    return c.hdr_metadata();
  }
  static bool Read(stable::VideoDecoderConfigDataView data, C* out);
};

template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<stable::SupportedVideoDecoderConfigDataView, media::SupportedVideoDecoderConfig> {
  using C = media::SupportedVideoDecoderConfig;
  static media::VideoCodecProfile profile_min(const C& c) { return c.profile_min; }
  static media::VideoCodecProfile profile_max(const C& c) { return c.profile_max; }
  static const gfx::Size& coded_size_min(const C& c) { return c.coded_size_min; }
  static const gfx::Size& coded_size_max(const C& c) { return c.coded_size_max; }
  static bool reserved_5(const C&) { return false; }
  static bool reserved_6(const C&) { return false; }
  static bool Read(stable::SupportedVideoDecoderConfigDataView data, C* out);
};

// A decoder status payload with its whole cause chain. Its group is always
// "DecoderStatus" when read.
template <>
struct MEDIA_WIRRAM_EXPORT StructTraits<stable::StatusDataDataView, media::internal::StatusData> {
  using S = media::internal::StatusData;
  static const std::string& group(const S& s) { return s.group; }
  static stable::StatusCode code(const S& s) { return StatusCodeToWirram(s.code); }
  static const std::string& message(const S& s) { return s.message; }
  static const std::vector<base::Value>& frames(const S& s) { return s.frames; }
  static std::optional<S> cause(const S& s);
  static const base::Value& data(const S& s) { return s.data; }
  static bool Read(stable::StatusDataDataView data, S* out);
};

template <>
struct MEDIA_WIRRAM_EXPORT StructTraits<stable::StatusDataView, media::DecoderStatus> {
  static std::optional<media::internal::StatusData> internal(const media::DecoderStatus& status);
  static bool Read(stable::StatusDataView data, std::optional<media::DecoderStatus>* out);
};

// The record of a buffer; its bytes travel beside it. Reading sets aside
// room for data_size bytes, to be filled from the data pipe.
template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<stable::DecoderBufferDataView, scoped_refptr<media::DecoderBuffer>> {
  using B = scoped_refptr<media::DecoderBuffer>;
  static bool IsNull(const B& b) { return !b; }
  static void SetToNull(B* b) { b->reset(); }
  static base::TimeDelta timestamp(const B& b);
  static base::TimeDelta duration(const B& b);
  static bool is_end_of_stream(const B& b) { return b->end_of_stream(); }
  static uint32_t data_size(const B& b);
  static bool is_key_frame(const B& b) { return !b->end_of_stream() && b->is_key_frame(); }
  static std::vector<uint8_t> side_data(const B& b);
  static int64_t reserved_7(const B&) { return 0; }
  static base::TimeDelta front_discard(const B& b);
  static base::TimeDelta back_discard(const B& b);
  static bool Read(stable::DecoderBufferDataView data, B* out);
};

// This platform has no native pixmaps: the handle is written without planes
// and always refused when read.
template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<stable::NativeGpuMemoryBufferHandleDataView, gfx::GpuMemoryBufferHandle> {
  static InlinedStructPtr<gfx::wirram::GpuMemoryBufferId> id(const gfx::GpuMemoryBufferHandle& h);
  static StructPtr<stable::NativePixmapHandle> platform_handle(const gfx::GpuMemoryBufferHandle& h);
  static bool Read(stable::NativeGpuMemoryBufferHandleDataView data, gfx::GpuMemoryBufferHandle* out);
};

template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<stable::VideoFrameMetadataDataView, media::VideoFrameMetadata> {
  using M = media::VideoFrameMetadata;
  static bool allow_overlay(const M& m) { return m.allow_overlay; }
  static bool end_of_stream(const M& m) { return m.end_of_stream; }
  static bool read_lock_fences_enabled(const M& m) { return m.read_lock_fences_enabled; }
  static bool reserved_4(const M&) { return false; }
  static bool reserved_5(const M&) { return false; }
  static bool power_efficient(const M& m) { return m.power_efficient; }
  static bool Read(stable::VideoFrameMetadataDataView data, M* out);
};

// Only end-of-stream frames can be described here (other frames would need
// a native pixmap): a message holding any other frame is refused while it
// is written and never sent.
template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<stable::VideoFrameDataView, scoped_refptr<media::VideoFrame>> {
  using F = scoped_refptr<media::VideoFrame>;
  static bool IsNull(const F& f) { return !f; }
  static void SetToNull(F* f) { f->reset(); }
  static media::VideoPixelFormat format(const F& f) { return f->format(); }
  static const gfx::Size& coded_size(const F& f) { return f->coded_size(); }
  static const gfx::Rect& visible_rect(const F& f) { return f->visible_rect(); }
  static const gfx::Size& natural_size(const F& f) { return f->natural_size(); }
  static base::TimeDelta timestamp(const F& f) { return f->timestamp(); }
  static const char* WriteRefusal(const F& f) {
    return f->metadata().end_of_stream
               ? nullptr
               : "only end-of-stream video frames have a stable form on this platform";
  }
  static StructPtr<stable::VideoFrameData> data(const F& f);
  static const media::VideoFrameMetadata& metadata(const F& f) { return f->metadata(); }
  static gfx::ColorSpace color_space(const F& f) { return f->ColorSpace(); }
  static const std::optional<gfx::HDRMetadata>& hdr_metadata(const F& f) {
    return f->hdr_metadata();
  }
  static bool Read(stable::VideoFrameDataView data, F* out);
};

// Carried owned: the library's record neither copies nor moves.
template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<stable::MediaLogRecordDataView, std::unique_ptr<media::MediaLogRecord>> {
  using R = std::unique_ptr<media::MediaLogRecord>;
  static int32_t id(const R& r) { return r->id; }
  static media::MediaLogRecord::Type type(const R& r) { return r->type; }
  static const base::Value::Dict& params(const R& r) { return r->params; }
  static base::TimeTicks time(const R& r) { return r->time; }
  static bool Read(stable::MediaLogRecordDataView data, R* out);
};

}  // namespace wirra

#endif  // MEDIA_WIRRA_WIRRAM_STABLE_STABLE_VIDEO_DECODER_TYPES_WIRRAM_TRAITS_H_
