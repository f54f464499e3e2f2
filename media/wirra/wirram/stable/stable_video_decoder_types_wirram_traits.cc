/*
 * Converts decoder configs, statuses, buffers, frames and log records between the media library's
 * types and their stable message form. When writing, ToWirram and the getters turn library values
 * into fields; when reading, FromWirram and Read rebuild them and return false to refuse the
 * message. Nested fields pass through further conversions here: an HDR record reads its colour
 * volume, a status reads its cause. The functions share no state and work only on their arguments.
 * The larger records are built in locals and handed to the output last, so a refused one leaves
 * the caller's value alone.
 */
#include "media/wirra/wirram/stable/stable_video_decoder_types_wirram_traits.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "media/base/video_color_space.h"
#include "media/base/video_transformation.h"
#include "media/wirra/wirram/stable/native_pixmap_handle.wirram.h"
#include "media/wirra/wirram/stable/stable_video_decoder_types.wirram.h"
#include "ui/gfx/wirram/buffer_types.wirram.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"
#include "wirra/public/cpp/base/values_wirram_traits.h"

namespace wirra {

namespace {

// Used right after a size is read, within the same condition, so a negative width or height ends
// the read before later fields are touched. Zero passes: 0x0 is accepted here, and any stricter
// demand has to come from the caller.
bool NonNegative(const gfx::Size& size) {
  return size.width() >= 0 && size.height() >= 0;
}

}  // namespace

// The range test starts at 0 because -1 is also the fallback: a profile of -1 fails the test and
// still comes out as -1. A value one past VIDEO_CODEC_PROFILE_MAX becomes -1 too, so the writer
// never emits a number that FromWirram would refuse.
stable::VideoCodecProfile EnumTraits<stable::VideoCodecProfile, media::VideoCodecProfile>::ToWirram(
    media::VideoCodecProfile profile) {
  const int v = static_cast<int>(profile);
  return static_cast<stable::VideoCodecProfile>(v >= 0 && v <= media::VIDEO_CODEC_PROFILE_MAX ? v
                                                                                            : -1);
}

// Stricter than ToWirram: an out-of-range number is refused instead of being turned into -1, and
// the output is not written. The lower bound is -1 so that the writer's fallback value can be read
// back.
bool EnumTraits<stable::VideoCodecProfile, media::VideoCodecProfile>::FromWirram(
    stable::VideoCodecProfile input,
    media::VideoCodecProfile* out) {
  const int v = static_cast<int>(input);
  if (v < -1 || v > media::VIDEO_CODEC_PROFILE_MAX)
    return false;
  *out = static_cast<media::VideoCodecProfile>(v);
  return true;
}

// Matched name by name instead of by casting the number, so the two enums may be numbered
// differently. A decoder type added to the library falls into the default until it gets a case
// here and one in FromWirram.
stable::VideoDecoderType EnumTraits<stable::VideoDecoderType, media::VideoDecoderType>::ToWirram(
    media::VideoDecoderType type) {
  switch (type) {
    case media::VideoDecoderType::kVaapi:
      return stable::VideoDecoderType::kVaapi;
    case media::VideoDecoderType::kVda:
      return stable::VideoDecoderType::kVda;
    case media::VideoDecoderType::kV4L2:
      return stable::VideoDecoderType::kV4L2;
    case media::VideoDecoderType::kTesting:
      return stable::VideoDecoderType::kTesting;
    default:
      return stable::VideoDecoderType::kUnknown;
  }
}

// This conversion never fails: a value without a case of its own is read as kUnknown, where the
// profile and pixel format readers return false.
bool EnumTraits<stable::VideoDecoderType, media::VideoDecoderType>::FromWirram(
    stable::VideoDecoderType input,
    media::VideoDecoderType* out) {
  switch (input) {
    case stable::VideoDecoderType::kVaapi:
      *out = media::VideoDecoderType::kVaapi;
      break;
    case stable::VideoDecoderType::kVda:
      *out = media::VideoDecoderType::kVda;
      break;
    case stable::VideoDecoderType::kV4L2:
      *out = media::VideoDecoderType::kV4L2;
      break;
    case stable::VideoDecoderType::kTesting:
      *out = media::VideoDecoderType::kTesting;
      break;
    default:
      *out = media::VideoDecoderType::kUnknown;
      break;
  }
  return true;
}

namespace {

// Both pixel format conversions ask this, so the gaps in the numbering stay the same for writing
// and reading. The range test alone would let these three through, since they lie below
// PIXEL_FORMAT_MAX.
bool IsUnusedPixelFormatNumber(int v) {
  return v == 13 || v == 15 || v == 25;
}

}  // namespace

// A number inside the range keeps its value unless it is one of the gaps: 14 is sent as 14, while
// 15 is sent as kPixelFormatUnknown.
stable::VideoPixelFormat EnumTraits<stable::VideoPixelFormat, media::VideoPixelFormat>::ToWirram(
    media::VideoPixelFormat format) {
  const int v = static_cast<int>(format);
  if (v < 0 || v > media::PIXEL_FORMAT_MAX || IsUnusedPixelFormatNumber(v))
    return stable::VideoPixelFormat::kPixelFormatUnknown;
  return static_cast<stable::VideoPixelFormat>(v);
}

// A gap or an out-of-range number fails the read instead of becoming the unknown format. The cast
// is reached only after the test, so the output never holds a number the library does not use.
bool EnumTraits<stable::VideoPixelFormat, media::VideoPixelFormat>::FromWirram(
    stable::VideoPixelFormat input,
    media::VideoPixelFormat* out) {
  const int v = static_cast<int>(input);
  if (v < 0 || v > media::PIXEL_FORMAT_MAX || IsUnusedPixelFormatNumber(v))
    return false;
  *out = static_cast<media::VideoPixelFormat>(v);
  return true;
}

// Detail is lost on purpose of the three-way split: a library code of 7 is sent as kError, and
// StatusCodeFromWirram gives it back as 1. Only 0, 1 and 2 survive the round trip unchanged.
stable::StatusCode StatusCodeToWirram(uint16_t code) {
  switch (code) {
    case 0:
      return stable::StatusCode::kOk;
    case 2:
      return stable::StatusCode::kAborted;
    default:
      return stable::StatusCode::kError;
  }
}

// The default also takes in any value without a case, so an unfamiliar code is read as an error
// and never as success.
uint16_t StatusCodeFromWirram(stable::StatusCode code) {
  switch (code) {
    case stable::StatusCode::kOk:
      return 0;
    case stable::StatusCode::kAborted:
      return 2;
    default:
      return 1;
  }
}

// All four points are read before the output is touched, so a failed point leaves it unchanged.
bool StructTraits<stable::ColorVolumeMetadataDataView, gfx::ColorVolumeMetadata>::Read(
    stable::ColorVolumeMetadataDataView data,
    M* out) {
  gfx::PointF r, g, b, w;
  if (!data.ReadPrimaryR(&r) || !data.ReadPrimaryG(&g) || !data.ReadPrimaryB(&b) ||
      !data.ReadWhitePoint(&w)) {
    return false;
  }
  // The values are assigned by position, in the order red, green, blue, white with x before y.
  // This must match the member order the primary_r to white_point getters rely on; a swap would
  // still compile and give wrong colours.
  out->primaries = {r.x(), r.y(), g.x(), g.y(), b.x(), b.y(), w.x(), w.y()};
  out->luminance_max = data.luminance_max();
  out->luminance_min = data.luminance_min();
  return true;
}

// The two light levels are plain numbers and go straight into the output before the nested read.
// If the colour volume then fails, the output is already partly changed, so callers must not use
// it after false.
bool StructTraits<stable::HDRMetadataDataView, gfx::HDRMetadata>::Read(
    stable::HDRMetadataDataView data,
    gfx::HDRMetadata* out) {
  out->max_content_light_level = data.max_content_light_level();
  out->max_frame_average_light_level = data.max_frame_average_light_level();
  return data.ReadColorVolumeMetadata(&out->color_volume_metadata);
}

bool StructTraits<stable::VideoDecoderConfigDataView, media::VideoDecoderConfig>::Read(
    stable::VideoDecoderConfigDataView data,
    C* out) {
  media::VideoCodec codec;
  media::VideoCodecProfile profile;
  gfx::Size coded_size, natural_size;
  gfx::Rect visible_rect;
  std::vector<uint8_t> extra_data;
  gfx::ColorSpace color_space;
  std::optional<gfx::HDRMetadata> hdr_metadata;
  // The chain stops at the first failure, and each size is tested only after its own read has
  // filled it. Only the size of the visible rectangle is tested here, not its origin; the finished
  // config still has to pass IsValidConfig below.
  if (!data.ReadProfile(&profile) || !data.ReadCodedSize(&coded_size) ||
      !NonNegative(coded_size) || !data.ReadVisibleRect(&visible_rect) ||
      !NonNegative(visible_rect.size()) || !data.ReadNaturalSize(&natural_size) ||
      !NonNegative(natural_size) || !data.ReadExtraData(&extra_data) ||
      !data.ReadColorSpaceInfo(&color_space) || !data.ReadHdrMetadata(&hdr_metadata) ||
      !data.ReadCodec(&codec)) {
    return false;
  }
  C config;
  // The HDR metadata and level are not among Initialize's arguments, so they are set afterwards.
  // The validity test comes last, when the config is complete, and only a config that passes is
  // copied out.
  config.Initialize(codec, profile,
                    data.has_alpha() ? C::AlphaMode::kHasAlpha : C::AlphaMode::kIsOpaque,
                    media::VideoColorSpace::FromGfxColorSpace(color_space),
                    media::VideoTransformation(), coded_size, visible_rect, natural_size,
                    extra_data);
  if (hdr_metadata)
    config.set_hdr_metadata(hdr_metadata);
  config.set_level(data.level());
  if (!config.IsValidConfig())
    return false;
  *out = config;
  return true;
}

// Fields other than the two profiles and two sizes keep what the default constructor gives them.
// Working on a local means a failure halfway does not leave the caller with a new minimum beside
// an old maximum.
bool StructTraits<stable::SupportedVideoDecoderConfigDataView, media::SupportedVideoDecoderConfig>::
    Read(stable::SupportedVideoDecoderConfigDataView data, C* out) {
  C config;
  if (!data.ReadProfileMin(&config.profile_min) || !data.ReadProfileMax(&config.profile_max) ||
      !data.ReadCodedSizeMin(&config.coded_size_min) || !NonNegative(config.coded_size_min) ||
      !data.ReadCodedSizeMax(&config.coded_size_max) || !NonNegative(config.coded_size_max)) {
    return false;
  }
  *out = config;
  return true;
}

// The cause chain travels whole: a status keeps what led to it.
std::optional<media::internal::StatusData>
StructTraits<stable::StatusDataDataView, media::internal::StatusData>::cause(const S& s) {
  // The cause is held by pointer and may be absent. Dereferencing it returns a copy, so the status
  // being written keeps its own chain.
  if (!s.cause)
    return std::nullopt;
  return *s.cause;
}

bool StructTraits<stable::StatusDataDataView, media::internal::StatusData>::Read(
    stable::StatusDataDataView data,
    S* out) {
  S status;
  // The group is set here, and the one in the message is not consulted. ReadCause comes back into
  // this same function for a nested status, so every link of the chain gets the same group.
  status.group = "DecoderStatus";
  status.code = StatusCodeFromWirram(data.code());
  std::optional<S> cause;
  if (!data.ReadMessage(&status.message) || !data.ReadFrames(&status.frames) ||
      !data.ReadCause(&cause) || !data.ReadData(&status.data)) {
    return false;
  }
  // The cause was read into an optional, but the status owns its cause through a pointer, so the
  // value is moved to the heap. Without a cause the pointer stays null, which the cause getter
  // writes as absent again.
  if (cause)
    status.cause = std::make_unique<S>(std::move(*cause));
  *out = std::move(status);
  return true;
}

// A status without data is written as an absent payload, and Read turns an absent payload back
// into OkStatus. The two must agree, because success has no other mark in this record.
std::optional<media::internal::StatusData> StructTraits<stable::StatusDataView, media::DecoderStatus>::
    internal(const media::DecoderStatus& status) {
  if (!status.data())
    return std::nullopt;
  return *status.data();
}

bool StructTraits<stable::StatusDataView, media::DecoderStatus>::Read(
    stable::StatusDataView data,
    std::optional<media::DecoderStatus>* out) {
  std::optional<media::internal::StatusData> payload;
  if (!data.ReadInternal(&payload))
    return false;
  if (payload)
    out->emplace(payload->copy());
  else
    out->emplace(media::OkStatus());
  return true;
}

// An end-of-stream buffer is never asked for its timestamp; zero is written in its place. The
// other getters for times, sizes and side data make the same test first, and it must stay ahead of
// the accessor call.
base::TimeDelta StructTraits<stable::DecoderBufferDataView, scoped_refptr<media::DecoderBuffer>>::
    timestamp(const B& b) {
  return b->end_of_stream() ? base::TimeDelta() : b->timestamp();
}

base::TimeDelta StructTraits<stable::DecoderBufferDataView, scoped_refptr<media::DecoderBuffer>>::
    duration(const B& b) {
  return b->end_of_stream() ? base::TimeDelta() : b->duration();
}

uint32_t StructTraits<stable::DecoderBufferDataView, scoped_refptr<media::DecoderBuffer>>::data_size(
    const B& b) {
  return b->end_of_stream() ? 0 : static_cast<uint32_t>(b->data_size());
}

std::vector<uint8_t> StructTraits<stable::DecoderBufferDataView,
                                  scoped_refptr<media::DecoderBuffer>>::side_data(const B& b) {
  // Missing side data is written as an empty list, and Read skips the copy for an empty list, so a
  // buffer without side data comes back without any.
  if (b->end_of_stream() || !b->side_data())
    return {};
  return {b->side_data(), b->side_data() + b->side_data_size()};
}

base::TimeDelta StructTraits<stable::DecoderBufferDataView, scoped_refptr<media::DecoderBuffer>>::
    front_discard(const B& b) {
  return b->end_of_stream() ? base::TimeDelta() : b->discard_padding().first;
}

base::TimeDelta StructTraits<stable::DecoderBufferDataView, scoped_refptr<media::DecoderBuffer>>::
    back_discard(const B& b) {
  return b->end_of_stream() ? base::TimeDelta() : b->discard_padding().second;
}

bool StructTraits<stable::DecoderBufferDataView, scoped_refptr<media::DecoderBuffer>>::Read(
    stable::DecoderBufferDataView data,
    B* out) {
  // Tested first because an end-of-stream record needs nothing else: its remaining fields are
  // neither read nor checked.
  if (data.is_end_of_stream()) {
    B eos = media::DecoderBuffer::CreateEOSBuffer();
    if (!eos)
      return false;
    *out = std::move(eos);
    return true;
  }
  // The room is set aside before the bytes arrive: a peer may not make it
  // reserve more than any stream needs.
  if (data.data_size() > media::kMaxStableDecoderBufferSize)
    return false;
  // The size has passed the limit by now: 256u << 20 is 268435456 bytes, which is itself allowed,
  // while one byte more is refused. If a later field fails, the buffer is released when this
  // reference goes out of scope.
  auto buffer = base::MakeRefCounted<media::DecoderBuffer>(data.data_size());
  base::TimeDelta timestamp, duration, front, back;
  std::vector<uint8_t> side_data;
  if (!data.ReadTimestamp(&timestamp) || !data.ReadDuration(&duration) ||
      !data.ReadSideData(&side_data) || !data.ReadFrontDiscard(&front) ||
      !data.ReadBackDiscard(&back)) {
    return false;
  }
  buffer->set_timestamp(timestamp);
  buffer->set_duration(duration);
  buffer->set_is_key_frame(data.is_key_frame());
  if (!side_data.empty())
    buffer->CopySideDataFrom(side_data.data(), side_data.size());
  buffer->set_discard_padding({front, back});
  *out = std::move(buffer);
  return true;
}

InlinedStructPtr<gfx::wirram::GpuMemoryBufferId>
StructTraits<stable::NativeGpuMemoryBufferHandleDataView, gfx::GpuMemoryBufferHandle>::id(
    const gfx::GpuMemoryBufferHandle& h) {
  // The id is sent as its bare number, taken out of its typed wrapper.
  return gfx::wirram::GpuMemoryBufferId::New(h.id.GetUnsafeValue());
}

StructPtr<stable::NativePixmapHandle>
StructTraits<stable::NativeGpuMemoryBufferHandleDataView, gfx::GpuMemoryBufferHandle>::
    platform_handle(const gfx::GpuMemoryBufferHandle&) {
  return stable::NativePixmapHandle::New();
}

bool StructTraits<stable::NativeGpuMemoryBufferHandleDataView, gfx::GpuMemoryBufferHandle>::Read(
    stable::NativeGpuMemoryBufferHandleDataView,
    gfx::GpuMemoryBufferHandle*) {
  // No native pixmap can be imported on this platform: every handle is
  // refused, and the output is left as it was.
  return false;
}

// These are plain flags with nothing to validate, so the read cannot fail. Metadata fields not
// listed here keep whatever the output already held.
bool StructTraits<stable::VideoFrameMetadataDataView, media::VideoFrameMetadata>::Read(
    stable::VideoFrameMetadataDataView data,
    M* out) {
  out->allow_overlay = data.allow_overlay();
  out->end_of_stream = data.end_of_stream();
  out->read_lock_fences_enabled = data.read_lock_fences_enabled();
  out->power_efficient = data.power_efficient();
  return true;
}

// Uses the same end-of-stream test as WriteRefusal, so the null returned for other frames goes
// with a refused write. Change one and the other must follow.
StructPtr<stable::VideoFrameData> StructTraits<stable::VideoFrameDataView,
                                               scoped_refptr<media::VideoFrame>>::data(const F& f) {
  if (f->metadata().end_of_stream)
    return stable::VideoFrameData::NewEosData(stable::EosVideoFrameData::New());
  return nullptr;
}

bool StructTraits<stable::VideoFrameDataView, scoped_refptr<media::VideoFrame>>::Read(
    stable::VideoFrameDataView data,
    F* out) {
  stable::VideoFrameDataDataView storage;
  // The storage kind is looked at before the frame's own fields, because it decides whether they
  // matter: absent storage is refused, and an end-of-stream frame is created without reading
  // format, sizes or timestamp.
  data.GetDataDataView(&storage);
  if (storage.is_null())
    return false;
  if (storage.is_eos_data()) {
    F eos = media::VideoFrame::CreateEOSFrame();
    if (!eos)
      return false;
    *out = std::move(eos);
    return true;
  }
  media::VideoPixelFormat format;
  gfx::Size coded_size, natural_size;
  gfx::Rect visible_rect;
  base::TimeDelta timestamp;
  // The visible rectangle must lie inside the coded area: with a coded size of 640x480, a
  // rectangle at 0,0 of 650x480 is refused. The containment test has to follow both reads, since
  // it uses both values.
  if (!data.ReadFormat(&format) || !data.ReadCodedSize(&coded_size) || !NonNegative(coded_size) ||
      !data.ReadVisibleRect(&visible_rect) || !NonNegative(visible_rect.size()) ||
      !gfx::Rect(coded_size).Contains(visible_rect) || !data.ReadNaturalSize(&natural_size) ||
      !NonNegative(natural_size) || !data.ReadTimestamp(&timestamp) ||
      !storage.is_gpu_memory_buffer_data()) {
    return false;
  }
  // The buffer's handle is refused on this platform, and with it the frame.
  stable::GpuMemoryBufferVideoFrameDataPtr gmb;
  storage.ReadGpuMemoryBufferData(&gmb);
  return false;
}

// The record is filled on the heap and its ownership passes to the output only once type, params
// and time have all been read. On failure the partial record is freed and the output keeps what it
// had.
bool StructTraits<stable::MediaLogRecordDataView, std::unique_ptr<media::MediaLogRecord>>::Read(
    stable::MediaLogRecordDataView data,
    R* out) {
  auto record = std::make_unique<media::MediaLogRecord>();
  record->id = data.id();
  if (!data.ReadType(&record->type) || !data.ReadParams(&record->params) ||
      !data.ReadTime(&record->time)) {
    return false;
  }
  *out = std::move(record);
  return true;
}

}  // namespace wirra
