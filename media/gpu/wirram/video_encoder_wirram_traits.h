/*
 * Maps the encoder's profiles, configs, bitrates, bitstream metadata and encoder info to and from
 * their wire form. Each struct specialisation ties a wire data view to a media type: static
 * accessors hand out one field at a time for writing, and Read fills a media object from the view.
 * They nest, so a field that is itself a record or a list of records is handled by the
 * specialisation for its own type. Nothing here holds state. Accessors that return a reference
 * point into the object being sent, which must stay alive and unchanged until it has been written.
 */
#ifndef MEDIA_GPU_WIRRAM_VIDEO_ENCODER_WIRRAM_TRAITS_H_
#define MEDIA_GPU_WIRRAM_VIDEO_ENCODER_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <vector>

#include "base/time/time.h"
#include "gfx/geometry/size.h"
#include "media/base/bitrate.h"
#include "media/base/video_encode_accelerator.h"
#include "media/base/video_encoder_info.h"
#include "media/gpu/wirram/video_encode_accelerator.wirram-shared.h"
#include "media/gpu/wirram/video_encoder_info.wirram-shared.h"
#include "media/wirra/wirram/media_wirram_export.h"
#include "wirra/public/cpp/bindings/struct_ptr.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace media::wirram {
// Declarations are enough here, because the accessors below only return smart pointers to these
// classes. The source file includes the full definitions, which it needs to create the objects.
class CodecMetadata;
class VariableBitratePeak;
}  // namespace media::wirram

// The hardware video encoder's records as the media library's types.
// Readers refuse, and the message then fails: a negative size, a native
// value out of range, a scalability mode the wire cannot name, a
// rate-control mode above 2, more than 20 layer bitrates or a bitrate the
// allocation cannot hold, a variable peak of 0 or below its target, a
// storage type other than 0 or 1, an unknown union tag, and more than 5
// frame-rate allocation lists.
namespace wirra {

using VEA = media::VideoEncodeAccelerator;

// The wire names six of the media library's 31 modes; the others travel as
// kUnsupportedMode, which no reader accepts.
template <>
struct MEDIA_WIRRAM_EXPORT
    EnumTraits<media::wirram::SVCScalabilityMode, media::SVCScalabilityMode> {
  // Cannot fail: a mode without a wire name still gets a value, so the refusal happens at the
  // reader and not at the sender.
  static media::wirram::SVCScalabilityMode ToWirram(media::SVCScalabilityMode mode);
  // Returns false for any number outside the named range and writes the output only on success.
  static bool FromWirram(media::wirram::SVCScalabilityMode input, media::SVCScalabilityMode* out);
};

// Errors keep their number in both directions. Writing accepts any error, while reading accepts
// only 0 up to kPlatformFailureError.
template <>
struct MEDIA_WIRRAM_EXPORT EnumTraits<media::wirram::VideoEncodeAccelerator_Error, VEA::Error> {
  static media::wirram::VideoEncodeAccelerator_Error ToWirram(VEA::Error error);
  static bool FromWirram(media::wirram::VideoEncodeAccelerator_Error input, VEA::Error* out);
};

// Describes one codec profile an encoder supports. The rate-control modes are a bit mask in the
// media type but a list on the wire, so they are converted both ways. The other fields keep their
// shape.
template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<media::wirram::VideoEncodeAcceleratorSupportedProfileDataView,
                 VEA::SupportedProfile> {
  using P = VEA::SupportedProfile;
  static media::VideoCodecProfile profile(const P& p) { return p.profile; }
  static const gfx::Size& min_resolution(const P& p) { return p.min_resolution; }
  static const gfx::Size& max_resolution(const P& p) { return p.max_resolution; }
  // The frame rate limit travels as two integers and is never divided here, so a rate such as
  // 30000 over 1001 arrives without rounding.
  static uint32_t max_framerate_numerator(const P& p) { return p.max_framerate_numerator; }
  static uint32_t max_framerate_denominator(const P& p) { return p.max_framerate_denominator; }
  // kConstantMode, then kVariableMode, for the bits of the mask.
  static std::vector<media::wirram::VideoEncodeAcceleratorSupportedRateControlMode>
  rate_control_modes(const P& p);
  // Hands out the media library's own list; its entries become wire modes through the enum
  // specialisation above.
  static const std::vector<media::SVCScalabilityMode>& scalability_modes(const P& p) {
    return p.scalability_modes;
  }
  // The resolutions, profile, frame rate and mask are written before the scalability modes are
  // read, so a false result can leave the output partly changed.
  static bool Read(media::wirram::VideoEncodeAcceleratorSupportedProfileDataView data, P* out);
};

// On the wire an allocation is a flat list of rates and an optional peak. There is no mode field:
// a peak means variable bitrate, and its absence means constant.
template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<media::wirram::VideoBitrateAllocationDataView, media::VideoBitrateAllocation> {
  using A = media::VideoBitrateAllocation;
  // Layer by layer (spatial, then temporal), up to the last one the sum
  // needs: an allocation whose sum is 0 gives an empty list.
  static std::vector<uint32_t> bitrates(const A& a);
  // Null for a constant allocation; otherwise the peak of the summed bitrate.
  static InlinedStructPtr<media::wirram::VariableBitratePeak> variable_bitrate_peak(const A& a);
  // Accepts a list shorter than the number of layers, since the writer leaves out trailing zeros.
  // The output is assigned only on success.
  static bool Read(media::wirram::VideoBitrateAllocationDataView data, A* out);
};

// One entry of a config's spatial_layers list. All six fields are plain numbers of the same width
// on both sides, so nothing is converted.
template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<media::wirram::SpatialLayerDataView, VEA::Config::SpatialLayer> {
  using L = VEA::Config::SpatialLayer;
  static int32_t width(const L& l) { return l.width; }
  static int32_t height(const L& l) { return l.height; }
  static uint32_t bitrate_bps(const L& l) { return l.bitrate_bps; }
  static uint32_t framerate(const L& l) { return l.framerate; }
  static uint8_t max_qp(const L& l) { return l.max_qp; }
  static uint8_t num_of_temporal_layers(const L& l) { return l.num_of_temporal_layers; }
  static bool Read(media::wirram::SpatialLayerDataView data, L* out);
};

// The same media::Bitrate serves this view and the variable one below. This one carries the target
// alone, and reading it always gives a constant bitrate.
template <>
struct MEDIA_WIRRAM_EXPORT StructTraits<media::wirram::ConstantBitrateDataView, media::Bitrate> {
  static uint32_t target_bps(const media::Bitrate& b) { return b.target_bps(); }
  static bool Read(media::wirram::ConstantBitrateDataView data, media::Bitrate* out);
};

// Carries the peak beside the target, and reading it gives a variable bitrate.
template <>
struct MEDIA_WIRRAM_EXPORT StructTraits<media::wirram::VariableBitrateDataView, media::Bitrate> {
  static uint32_t target_bps(const media::Bitrate& b) { return b.target_bps(); }
  static uint32_t peak_bps(const media::Bitrate& b) { return b.peak_bps(); }
  // Refused: a peak of 0 or below the target.
  static bool Read(media::wirram::VariableBitrateDataView data, media::Bitrate* out);
};

// Chooses between the two bitrate views. media::Bitrate is one class with a mode, not a union, so
// GetTag derives the member from the mode.
template <>
struct MEDIA_WIRRAM_EXPORT UnionTraits<media::wirram::BitrateDataView, media::Bitrate> {
  static media::wirram::BitrateDataView::Tag GetTag(const media::Bitrate& b);
  // Both members return the whole object unchanged. The struct specialisation for the chosen
  // member then takes the target, or the target and peak, from it.
  static const media::Bitrate& constant(const media::Bitrate& b) { return b; }
  static const media::Bitrate& variable(const media::Bitrate& b) { return b; }
  static bool Read(media::wirram::BitrateDataView data, media::Bitrate* out);
};

// The settings an encoder is started with. Optional numbers are sent as a value and a has_ flag,
// and both must be kept in step, because the reader trusts the flag and not the number.
template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<media::wirram::VideoEncodeAcceleratorConfigDataView, VEA::Config> {
  using C = VEA::Config;
  static media::VideoPixelFormat input_format(const C& c) { return c.input_format; }
  static const gfx::Size& input_visible_size(const C& c) { return c.input_visible_size; }
  static media::VideoCodecProfile output_profile(const C& c) { return c.output_profile; }
  static const media::Bitrate& bitrate(const C& c) { return c.bitrate; }
  // The 0 only fills the field when nothing is set. has_initial_framerate separates that from a
  // frame rate really set to 0; the GOP length and H.264 level work the same way.
  static uint32_t initial_framerate(const C& c) { return c.initial_framerate.value_or(0); }
  static bool has_initial_framerate(const C& c) { return c.initial_framerate.has_value(); }
  static uint32_t gop_length(const C& c) { return c.gop_length.value_or(0); }
  static bool has_gop_length(const C& c) { return c.gop_length.has_value(); }
  static uint8_t h264_output_level(const C& c) { return c.h264_output_level.value_or(0); }
  static bool has_h264_output_level(const C& c) { return c.h264_output_level.has_value(); }
  static bool is_constrained_h264(const C& c) { return c.is_constrained_h264; }
  // Gives kShmem both for shared memory and for an empty optional, so the value has meaning only
  // together with has_storage_type.
  static media::wirram::VideoEncodeAcceleratorConfig_StorageType storage_type(const C& c);
  static bool has_storage_type(const C& c) { return c.storage_type.has_value(); }
  static media::wirram::VideoEncodeAcceleratorConfig_ContentType content_type(const C& c);
  // Each layer is written through the spatial layer specialisation above; an empty list is valid.
  static const std::vector<C::SpatialLayer>& spatial_layers(const C& c) {
    return c.spatial_layers;
  }
  static media::wirram::VideoEncodeAcceleratorConfig_InterLayerPredMode inter_layer_pred(
      const C& c);
  static bool require_low_delay(const C& c) { return c.require_low_delay; }
  static media::wirram::VideoEncodeAcceleratorConfig_EncoderType required_encoder_type(
      const C& c);
  // Checks the enum numbers itself before casting them and leaves the output alone unless the
  // whole config is accepted.
  static bool Read(media::wirram::VideoEncodeAcceleratorConfigDataView data, C* out);
};

// Per-frame H.264 layer data. It has no nested fields, so its reader has nothing to refuse and
// returns true for any values.
template <>
struct MEDIA_WIRRAM_EXPORT StructTraits<media::wirram::H264MetadataDataView, media::H264Metadata> {
  static uint8_t temporal_idx(const media::H264Metadata& m) { return m.temporal_idx; }
  static bool layer_sync(const media::H264Metadata& m) { return m.layer_sync; }
  static bool Read(media::wirram::H264MetadataDataView data, media::H264Metadata* out);
};

// Like the H.264 record with a spatial layer index added; its reader also accepts any values.
template <>
struct MEDIA_WIRRAM_EXPORT StructTraits<media::wirram::H265MetadataDataView, media::H265Metadata> {
  static uint8_t temporal_idx(const media::H265Metadata& m) { return m.temporal_idx; }
  static uint8_t spatial_idx(const media::H265Metadata& m) { return m.spatial_idx; }
  static bool layer_sync(const media::H265Metadata& m) { return m.layer_sync; }
  static bool Read(media::wirram::H265MetadataDataView data, media::H265Metadata* out);
};

// The VP8 record carries no spatial index, only the temporal one and two flags, and its reader
// cannot fail.
template <>
struct MEDIA_WIRRAM_EXPORT StructTraits<media::wirram::Vp8MetadataDataView, media::Vp8Metadata> {
  static bool non_reference(const media::Vp8Metadata& m) { return m.non_reference; }
  static uint8_t temporal_idx(const media::Vp8Metadata& m) { return m.temporal_idx; }
  static bool layer_sync(const media::Vp8Metadata& m) { return m.layer_sync; }
  static bool Read(media::wirram::Vp8MetadataDataView data, media::Vp8Metadata* out);
};

// The VP9 record holds two lists of variable length besides its flags and indices, so unlike the
// three records above its reader can fail.
template <>
struct MEDIA_WIRRAM_EXPORT StructTraits<media::wirram::Vp9MetadataDataView, media::Vp9Metadata> {
  using M = media::Vp9Metadata;
  static bool inter_pic_predicted(const M& m) { return m.inter_pic_predicted; }
  static bool temporal_up_switch(const M& m) { return m.temporal_up_switch; }
  static bool referenced_by_upper_spatial_layers(const M& m) {
    return m.referenced_by_upper_spatial_layers;
  }
  static bool reference_lower_spatial_layers(const M& m) {
    return m.reference_lower_spatial_layers;
  }
  static bool end_of_picture(const M& m) { return m.end_of_picture; }
  static uint8_t temporal_idx(const M& m) { return m.temporal_idx; }
  static uint8_t spatial_idx(const M& m) { return m.spatial_idx; }
  static const std::vector<gfx::Size>& spatial_layer_resolutions(const M& m) {
    return m.spatial_layer_resolutions;
  }
  // Sent as a list of bytes whose length is not checked by this specialisation.
  static const std::vector<uint8_t>& p_diffs(const M& m) { return m.p_diffs; }
  static bool Read(media::wirram::Vp9MetadataDataView data, M* out);
};

// Built like the VP9 record, with its own flags and with f_diffs in place of p_diffs. Its reader
// fails when either list fails.
template <>
struct MEDIA_WIRRAM_EXPORT StructTraits<media::wirram::Av1MetadataDataView, media::Av1Metadata> {
  using M = media::Av1Metadata;
  static bool inter_pic_predicted(const M& m) { return m.inter_pic_predicted; }
  static bool switch_frame(const M& m) { return m.switch_frame; }
  static bool end_of_picture(const M& m) { return m.end_of_picture; }
  static uint8_t temporal_idx(const M& m) { return m.temporal_idx; }
  static uint8_t spatial_idx(const M& m) { return m.spatial_idx; }
  static const std::vector<gfx::Size>& spatial_layer_resolutions(const M& m) {
    return m.spatial_layer_resolutions;
  }
  static const std::vector<uint8_t>& f_diffs(const M& m) { return m.f_diffs; }
  static bool Read(media::wirram::Av1MetadataDataView data, M* out);
};

// Describes one encoded output buffer. The media type has a separate optional for each codec,
// while the wire has one nullable union, so writing picks a single record and reading puts it back
// in the field its tag names.
template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<media::wirram::BitstreamBufferMetadataDataView, media::BitstreamBufferMetadata> {
  using M = media::BitstreamBufferMetadata;
  // The low 32 bits; reading widens them again.
  static uint32_t payload_size_bytes(const M& m) {
    return static_cast<uint32_t>(m.payload_size_bytes);
  }
  static bool key_frame(const M& m) { return m.key_frame; }
  static base::TimeDelta timestamp(const M& m) { return m.timestamp; }
  static int32_t qp(const M& m) { return m.qp; }
  // The first record present in the order H.264, VP8, VP9, AV1, H.265;
  // null without any.
  static StructPtr<media::wirram::CodecMetadata> codec_metadata(const M& m);
  // A null codec record is accepted and clears the codec fields; an unknown tag is refused. Size,
  // key-frame flag and timestamp are stored before the codec record is looked at.
  static bool Read(media::wirram::BitstreamBufferMetadataDataView data, M* out);
};

// Bitrate limits for one frame size, sent as entries of the encoder info's
// resolution_bitrate_limits list. The rates are signed, and the reader accepts negative ones.
template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<media::wirram::ResolutionBitrateLimitDataView, media::ResolutionBitrateLimit> {
  using L = media::ResolutionBitrateLimit;
  static const gfx::Size& frame_size(const L& l) { return l.frame_size; }
  static int32_t min_start_bitrate_bps(const L& l) { return l.min_start_bitrate_bps; }
  static int32_t min_bitrate_bps(const L& l) { return l.min_bitrate_bps; }
  static int32_t max_bitrate_bps(const L& l) { return l.max_bitrate_bps; }
  static bool Read(media::wirram::ResolutionBitrateLimitDataView data, L* out);
};

// What an encoder reports about itself. Most fields are copied directly; the frame-rate allocation
// changes from per-layer storage to a list of lists.
template <>
struct MEDIA_WIRRAM_EXPORT
    StructTraits<media::wirram::VideoEncoderInfoDataView, media::VideoEncoderInfo> {
  using I = media::VideoEncoderInfo;
  static const std::string& implementation_name(const I& i) { return i.implementation_name; }
  static bool supports_native_handle(const I& i) { return i.supports_native_handle; }
  static bool has_trusted_rate_controller(const I& i) { return i.has_trusted_rate_controller; }
  static bool is_hardware_accelerated(const I& i) { return i.is_hardware_accelerated; }
  static bool supports_simulcast(const I& i) { return i.supports_simulcast; }
  static bool reports_average_qp(const I& i) { return i.reports_average_qp; }
  static uint32_t requested_resolution_alignment(const I& i) {
    return i.requested_resolution_alignment;
  }
  static bool apply_alignment_to_all_simulcast_layers(const I& i) {
    return i.apply_alignment_to_all_simulcast_layers;
  }
  // Copies every per-layer list into a new vector, empty ones included, so that a list's position
  // still tells its spatial layer.
  static std::vector<std::vector<uint8_t>> fps_allocation(const I& i) {
    return {i.fps_allocation.begin(), i.fps_allocation.end()};
  }
  static const std::vector<media::ResolutionBitrateLimit>& resolution_bitrate_limits(const I& i) {
    return i.resolution_bitrate_limits;
  }
  // Lists beyond those that arrived keep what they held.
  static bool Read(media::wirram::VideoEncoderInfoDataView data, I* out);
};

}  // namespace wirra

#endif  // MEDIA_GPU_WIRRAM_VIDEO_ENCODER_WIRRAM_TRAITS_H_
