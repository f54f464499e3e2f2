/*
 * Turns video encoder records into wire values and rebuilds them from data views on the receiving
 * side. Writing uses the enum ToWirram functions and the accessors that do more than return a
 * field. Reading uses FromWirram and Read, where false refuses the value and, through the
 * enclosing Read, the record that holds it. Nested fields go through the view's own Read calls: a
 * config reads its bitrate union, which picks the constant or the variable bitrate reader. No
 * state is kept between calls. Several readers fill their output as they go, so it counts only
 * once true is returned.
 */
#include "media/gpu/wirram/video_encoder_wirram_traits.h"

#include <stddef.h>

#include <optional>
#include <utility>

#include "media/gpu/wirram/video_encode_accelerator.wirram.h"

namespace wirra {

namespace {

using media::wirram::SVCScalabilityMode;
using WireConfig = media::wirram::VideoEncodeAcceleratorConfig;
using WireRateControlMode = media::wirram::VideoEncodeAcceleratorSupportedRateControlMode;

// One place for each pair of spatial and temporal layer. The allocation reader holds the flat
// bitrate list to this length before it turns list positions into layer numbers.
constexpr size_t kMaxBitrates =
    media::VideoBitrateAllocation::kMaxSpatialLayers * media::VideoBitrateAllocation::kMaxTemporalLayers;

// The media modes the wire names, at wire value 1 to 6.
constexpr media::SVCScalabilityMode kNamedModes[] = {
    media::SVCScalabilityMode::kL1T2,    media::SVCScalabilityMode::kL1T3,
    media::SVCScalabilityMode::kL2T2Key, media::SVCScalabilityMode::kL2T3Key,
    media::SVCScalabilityMode::kL3T2Key, media::SVCScalabilityMode::kL3T3Key,
};

}  // namespace

// Searches kNamedModes and sends the index plus 1: kL2T2Key sits at index 2 and goes out as 3. The
// order of the table is therefore part of the wire format, and both ends must agree on it.
SVCScalabilityMode EnumTraits<SVCScalabilityMode, media::SVCScalabilityMode>::ToWirram(
    media::SVCScalabilityMode mode) {
  for (size_t i = 0; i < std::size(kNamedModes); ++i) {
    if (kNamedModes[i] == mode)
      return static_cast<SVCScalabilityMode>(i + 1);
  }
  return SVCScalabilityMode::kUnsupportedMode;
}

// The inverse lookup: 1 gives the first table entry, 3 gives kL2T2Key and 6 the last. A refused
// value leaves the output untouched.
bool EnumTraits<SVCScalabilityMode, media::SVCScalabilityMode>::FromWirram(
    SVCScalabilityMode input,
    media::SVCScalabilityMode* out) {
  const int32_t value = static_cast<int32_t>(input);
  // The lower bound keeps value - 1 from going negative. The upper bound follows the table, so a
  // new entry at its end is accepted without a change here.
  if (value < 1 || value > static_cast<int32_t>(std::size(kNamedModes)))
    return false;
  *out = kNamedModes[value - 1];
  return true;
}

// The number is carried over as it is, with no mapping by name, so the two enums must number their
// errors alike.
media::wirram::VideoEncodeAccelerator_Error
EnumTraits<media::wirram::VideoEncodeAccelerator_Error, VEA::Error>::ToWirram(VEA::Error error) {
  return static_cast<media::wirram::VideoEncodeAccelerator_Error>(error);
}

bool EnumTraits<media::wirram::VideoEncodeAccelerator_Error, VEA::Error>::FromWirram(
    media::wirram::VideoEncodeAccelerator_Error input,
    VEA::Error* out) {
  const int32_t value = static_cast<int32_t>(input);
  // The integer is checked before the cast, with kPlatformFailureError as the highest number
  // accepted. An error added above it would be refused until this bound moves.
  if (value < 0 || value > VEA::kPlatformFailureError)
    return false;
  *out = static_cast<VEA::Error>(value);
  return true;
}

// Unpacks the mask into a list: both bits set give two entries, and a mask of 0 gives an empty
// list, which Read turns back into 0.
std::vector<WireRateControlMode>
StructTraits<media::wirram::VideoEncodeAcceleratorSupportedProfileDataView,
             VEA::SupportedProfile>::rate_control_modes(const P& p) {
  std::vector<WireRateControlMode> modes;
  if (p.rate_control_modes & VEA::kConstantMode)
    modes.push_back(WireRateControlMode::kConstantMode);
  if (p.rate_control_modes & VEA::kVariableMode)
    modes.push_back(WireRateControlMode::kVariableMode);
  return modes;
}

bool StructTraits<media::wirram::VideoEncodeAcceleratorSupportedProfileDataView,
                  VEA::SupportedProfile>::Read(
    media::wirram::VideoEncodeAcceleratorSupportedProfileDataView data,
    P* out) {
  // The chain stops at the first field that fails, so the fields after it are not read.
  if (!data.ReadMinResolution(&out->min_resolution) ||
      !data.ReadMaxResolution(&out->max_resolution) || !data.ReadProfile(&out->profile)) {
    return false;
  }
  out->max_framerate_numerator = data.max_framerate_numerator();
  out->max_framerate_denominator = data.max_framerate_denominator();
  std::vector<WireRateControlMode> modes;
  if (!data.ReadRateControlModes(&modes))
    return false;
  // The wire numbers are ORed together as they are, so each must equal the native bit it stands
  // for: 1 and 2 give a mask of 3. A repeated mode changes nothing, and 0 is accepted but adds no
  // bit.
  uint8_t mask = 0;
  for (WireRateControlMode mode : modes) {
    // Must come before the OR: a single entry of 3 would set both bits, and a larger number could
    // lose its high bits in the cast to uint8_t.
    if (static_cast<int32_t>(mode) < 0 || static_cast<int32_t>(mode) > 2)
      return false;
    mask |= static_cast<uint8_t>(mode);
  }
  out->rate_control_modes = mask;
  // Read into a local list, so a list that fails leaves the output's scalability modes as they
  // were. The sizes, frame rate and mask have already been replaced by then.
  std::vector<media::SVCScalabilityMode> scalability_modes;
  if (!data.ReadScalabilityModes(&scalability_modes))
    return false;
  out->scalability_modes = std::move(scalability_modes);
  return true;
}

// A rate's position in the list is what names its layer, so zeros before the last needed rate are
// sent too. If the first three places hold 100, 0 and 200 and the rest are 0, the sum is 300 and
// the list is 100, 0, 200; the trailing zeros are dropped.
std::vector<uint32_t> StructTraits<media::wirram::VideoBitrateAllocationDataView,
                                   media::VideoBitrateAllocation>::bitrates(const A& a) {
  std::vector<uint32_t> bitrates;
  // 64 bits wide, so that adding up 32-bit rates cannot wrap. Both loops test it, since ending the
  // inner loop alone would go on to the next spatial layer.
  uint64_t listed = 0;
  for (size_t s = 0; s < A::kMaxSpatialLayers && listed < a.GetSumBps(); ++s) {
    for (size_t t = 0; t < A::kMaxTemporalLayers && listed < a.GetSumBps(); ++t) {
      bitrates.push_back(a.GetBitrateBps(s, t));
      listed += bitrates.back();
    }
  }
  return bitrates;
}

// The peak also carries the mode: null tells the reader that the allocation is constant, and a
// value tells it that it is variable.
InlinedStructPtr<media::wirram::VariableBitratePeak>
StructTraits<media::wirram::VideoBitrateAllocationDataView,
             media::VideoBitrateAllocation>::variable_bitrate_peak(const A& a) {
  if (a.GetMode() == media::Bitrate::Mode::kConstant)
    return nullptr;
  return media::wirram::VariableBitratePeak::New(a.GetSumBitrate().peak_bps());
}

bool StructTraits<media::wirram::VideoBitrateAllocationDataView,
                  media::VideoBitrateAllocation>::Read(
    media::wirram::VideoBitrateAllocationDataView data,
    A* out) {
  media::wirram::VariableBitratePeakPtr peak;
  if (!data.ReadVariableBitratePeak(&peak))
    return false;
  if (peak && peak->bps == 0)
    return false;
  // The mode comes from the presence of the peak alone. The work is done on a local allocation, so
  // the output changes only after every rate and the peak have been accepted.
  A allocation(peak ? media::Bitrate::Mode::kVariable : media::Bitrate::Mode::kConstant);
  std::vector<uint32_t> bitrates;
  if (!data.ReadBitrates(&bitrates) || bitrates.size() > kMaxBitrates)
    return false;
  // Undoes the writer's nested loops: position 0 is spatial layer 0, temporal layer 0, and
  // position kMaxTemporalLayers is spatial layer 1, temporal layer 0. An empty list is valid and
  // sets no layer; a short one leaves the remaining layers unset.
  for (size_t i = 0; i < bitrates.size(); ++i) {
    if (!allocation.SetBitrate(i / A::kMaxTemporalLayers, i % A::kMaxTemporalLayers, bitrates[i]))
      return false;
  }
  // Set after the layer rates, so that SetPeakBps meets the finished allocation.
  if (peak && !allocation.SetPeakBps(peak->bps))
    return false;
  *out = allocation;
  return true;
}

// A plain copy that accepts any value the fields can hold, so it never fails.
bool StructTraits<media::wirram::SpatialLayerDataView, VEA::Config::SpatialLayer>::Read(
    media::wirram::SpatialLayerDataView data,
    L* out) {
  out->width = data.width();
  out->height = data.height();
  out->bitrate_bps = data.bitrate_bps();
  out->framerate = data.framerate();
  out->max_qp = data.max_qp();
  out->num_of_temporal_layers = data.num_of_temporal_layers();
  return true;
}

bool StructTraits<media::wirram::ConstantBitrateDataView, media::Bitrate>::Read(
    media::wirram::ConstantBitrateDataView data,
    media::Bitrate* out) {
  *out = media::Bitrate::ConstantBitrate(data.target_bps());
  return true;
}

bool StructTraits<media::wirram::VariableBitrateDataView, media::Bitrate>::Read(
    media::wirram::VariableBitrateDataView data,
    media::Bitrate* out) {
  // The test for 0 is needed on its own, because a target and peak of 0 would pass the comparison.
  // A target of 500 with a peak of 400 is refused, while a peak equal to its target is accepted.
  if (data.peak_bps() == 0 || data.peak_bps() < data.target_bps())
    return false;
  *out = media::Bitrate::VariableBitrate(data.target_bps(), data.peak_bps());
  return true;
}

// Only kVariable gets the variable tag; any other mode is sent as a constant bitrate, which
// carries just the target.
media::wirram::BitrateDataView::Tag UnionTraits<media::wirram::BitrateDataView,
                                                media::Bitrate>::GetTag(const media::Bitrate& b) {
  return b.mode() == media::Bitrate::Mode::kVariable ? media::wirram::BitrateDataView::Tag::kVariable
                                                     : media::wirram::BitrateDataView::Tag::kConstant;
}

// The tag decides which struct reader fills the same output object, and that reader's result is
// passed on. A tag that matches neither member ends in false.
bool UnionTraits<media::wirram::BitrateDataView, media::Bitrate>::Read(
    media::wirram::BitrateDataView data,
    media::Bitrate* out) {
  if (data.is_constant())
    return data.ReadConstant(out);
  if (data.is_variable())
    return data.ReadVariable(out);
  return false;
}

// An empty optional compares unequal to kGpuMemoryBuffer, so it is sent as kShmem without being
// dereferenced. has_storage_type tells that case from a real choice.
media::wirram::VideoEncodeAcceleratorConfig_StorageType StructTraits<
    media::wirram::VideoEncodeAcceleratorConfigDataView,
    VEA::Config>::storage_type(const C& c) {
  return c.storage_type == C::StorageType::kGpuMemoryBuffer
             ? WireConfig::StorageType::kGpuMemoryBuffer
             : WireConfig::StorageType::kShmem;
}

media::wirram::VideoEncodeAcceleratorConfig_ContentType StructTraits<
    media::wirram::VideoEncodeAcceleratorConfigDataView,
    VEA::Config>::content_type(const C& c) {
  return c.content_type == C::ContentType::kDisplay ? WireConfig::ContentType::kDisplay
                                                     : WireConfig::ContentType::kCamera;
}

// Written by name, while Read casts the number back, so the wire and native enums must agree in
// their values as well as their names. Anything that is not kOn or kOnKeyPic goes out as kOff.
media::wirram::VideoEncodeAcceleratorConfig_InterLayerPredMode StructTraits<
    media::wirram::VideoEncodeAcceleratorConfigDataView,
    VEA::Config>::inter_layer_pred(const C& c) {
  switch (c.inter_layer_pred) {
    case C::InterLayerPredMode::kOn:
      return WireConfig::InterLayerPredMode::kOn;
    case C::InterLayerPredMode::kOnKeyPic:
      return WireConfig::InterLayerPredMode::kOnKeyPic;
    default:
      return WireConfig::InterLayerPredMode::kOff;
  }
}

// Hardware is the fallback for any value the cases don't name. As with inter-layer prediction,
// Read casts the number straight back to the native enum.
media::wirram::VideoEncodeAcceleratorConfig_EncoderType StructTraits<
    media::wirram::VideoEncodeAcceleratorConfigDataView,
    VEA::Config>::required_encoder_type(const C& c) {
  switch (c.required_encoder_type) {
    case C::EncoderType::kSoftware:
      return WireConfig::EncoderType::kSoftware;
    case C::EncoderType::kNoPreference:
      return WireConfig::EncoderType::kNoPreference;
    default:
      return WireConfig::EncoderType::kHardware;
  }
}

// Gathers and checks all fields in locals and assigns the output only when nothing can fail any
// more, so a refused config leaves the caller's object as it was.
bool StructTraits<media::wirram::VideoEncodeAcceleratorConfigDataView, VEA::Config>::Read(
    media::wirram::VideoEncodeAcceleratorConfigDataView data,
    C* out) {
  media::VideoPixelFormat input_format;
  gfx::Size input_visible_size;
  media::VideoCodecProfile output_profile;
  media::Bitrate bitrate;
  if (!data.ReadInputFormat(&input_format) || !data.ReadInputVisibleSize(&input_visible_size) ||
      !data.ReadOutputProfile(&output_profile) || !data.ReadBitrate(&bitrate)) {
    return false;
  }
  // These stay empty unless their flag is set, and the number sent beside a cleared flag is
  // ignored. A flag that is set with a value of 0 gives an optional holding 0, not an empty one.
  std::optional<uint32_t> initial_framerate, gop_length;
  std::optional<uint8_t> h264_output_level;
  if (data.has_initial_framerate())
    initial_framerate = data.initial_framerate();
  if (data.has_gop_length())
    gop_length = data.gop_length();
  if (data.has_h264_output_level())
    h264_output_level = data.h264_output_level();

  // A given storage type of kShmem reads as none.
  std::optional<C::StorageType> storage_type;
  // The number is checked even when the flag says there is no storage type, so a writer must send
  // 0 or 1 in either case.
  const int32_t storage = static_cast<int32_t>(data.storage_type());
  if (storage != 0 && storage != 1)
    return false;
  // Both conditions are needed: flag set with 1 gives kGpuMemoryBuffer, while flag set with 0, or
  // flag cleared with 1, leaves the optional empty.
  if (data.has_storage_type() && storage == 1)
    storage_type = C::StorageType::kGpuMemoryBuffer;

  const int32_t content = static_cast<int32_t>(data.content_type());
  if (content < 0 || content > 1)
    return false;
  std::vector<C::SpatialLayer> spatial_layers;
  if (!data.ReadSpatialLayers(&spatial_layers))
    return false;
  // Held as integers so that the range check comes before the casts to the native enums; both
  // accept 0 to 2.
  const int32_t inter_layer_pred = static_cast<int32_t>(data.inter_layer_pred());
  const int32_t encoder_type = static_cast<int32_t>(data.required_encoder_type());
  if (inter_layer_pred < 0 || inter_layer_pred > 2 || encoder_type < 0 || encoder_type > 2)
    return false;

  *out = C(input_format, input_visible_size, output_profile, bitrate, initial_framerate,
           gop_length, h264_output_level, data.is_constrained_h264(), storage_type,
           static_cast<C::ContentType>(content), spatial_layers,
           static_cast<C::InterLayerPredMode>(inter_layer_pred));
  // These two are not passed to the constructor call above, so they have to be set after the
  // assignment, which would otherwise overwrite them.
  out->require_low_delay = data.require_low_delay();
  out->required_encoder_type = static_cast<C::EncoderType>(encoder_type);
  return true;
}

bool StructTraits<media::wirram::H264MetadataDataView, media::H264Metadata>::Read(
    media::wirram::H264MetadataDataView data,
    media::H264Metadata* out) {
  out->temporal_idx = data.temporal_idx();
  out->layer_sync = data.layer_sync();
  return true;
}

bool StructTraits<media::wirram::H265MetadataDataView, media::H265Metadata>::Read(
    media::wirram::H265MetadataDataView data,
    media::H265Metadata* out) {
  out->temporal_idx = data.temporal_idx();
  out->spatial_idx = data.spatial_idx();
  out->layer_sync = data.layer_sync();
  return true;
}

bool StructTraits<media::wirram::Vp8MetadataDataView, media::Vp8Metadata>::Read(
    media::wirram::Vp8MetadataDataView data,
    media::Vp8Metadata* out) {
  out->non_reference = data.non_reference();
  out->temporal_idx = data.temporal_idx();
  out->layer_sync = data.layer_sync();
  return true;
}

// The flags and layer indices are copied first and cannot fail; only the two lists can. The diffs
// are not read when the resolutions fail.
bool StructTraits<media::wirram::Vp9MetadataDataView, media::Vp9Metadata>::Read(
    media::wirram::Vp9MetadataDataView data,
    M* out) {
  out->inter_pic_predicted = data.inter_pic_predicted();
  out->temporal_up_switch = data.temporal_up_switch();
  out->referenced_by_upper_spatial_layers = data.referenced_by_upper_spatial_layers();
  out->reference_lower_spatial_layers = data.reference_lower_spatial_layers();
  out->end_of_picture = data.end_of_picture();
  out->temporal_idx = data.temporal_idx();
  out->spatial_idx = data.spatial_idx();
  return data.ReadSpatialLayerResolutions(&out->spatial_layer_resolutions) &&
         data.ReadPDiffs(&out->p_diffs);
}

bool StructTraits<media::wirram::Av1MetadataDataView, media::Av1Metadata>::Read(
    media::wirram::Av1MetadataDataView data,
    M* out) {
  out->inter_pic_predicted = data.inter_pic_predicted();
  out->switch_frame = data.switch_frame();
  out->end_of_picture = data.end_of_picture();
  out->temporal_idx = data.temporal_idx();
  out->spatial_idx = data.spatial_idx();
  return data.ReadSpatialLayerResolutions(&out->spatial_layer_resolutions) &&
         data.ReadFDiffs(&out->f_diffs);
}

// The wire holds a single codec record, so the order of these tests decides which one is sent if
// several are set; the others are not sent.
StructPtr<media::wirram::CodecMetadata> StructTraits<
    media::wirram::BitstreamBufferMetadataDataView,
    media::BitstreamBufferMetadata>::codec_metadata(const M& m) {
  using media::wirram::CodecMetadata;
  if (m.h264)
    return CodecMetadata::NewH264(*m.h264);
  if (m.vp8)
    return CodecMetadata::NewVp8(*m.vp8);
  if (m.vp9)
    return CodecMetadata::NewVp9(*m.vp9);
  if (m.av1)
    return CodecMetadata::NewAv1(*m.av1);
  if (m.h265)
    return CodecMetadata::NewH265(*m.h265);
  return nullptr;
}

bool StructTraits<media::wirram::BitstreamBufferMetadataDataView,
                  media::BitstreamBufferMetadata>::Read(
    media::wirram::BitstreamBufferMetadataDataView data,
    M* out) {
  out->payload_size_bytes = data.payload_size_bytes();
  out->key_frame = data.key_frame();
  if (!data.ReadTimestamp(&out->timestamp))
    return false;
  out->qp = data.qp();
  // The view is tested for null before its tag is used. A null record is valid and clears all five
  // codec fields, so no record from an earlier use of the output object remains.
  media::wirram::CodecMetadataDataView codec;
  data.GetCodecMetadataDataView(&codec);
  if (codec.is_null()) {
    out->h264.reset();
    out->vp8.reset();
    out->vp9.reset();
    out->av1.reset();
    out->h265.reset();
    return true;
  }
  // The member's record is filled in place; a record that fails keeps what
  // was read before it.
  switch (codec.tag()) {
    // emplace replaces any earlier record of this codec with a new one and hands its address to
    // the codec's own reader, whose result becomes the result for the whole metadata.
    case media::wirram::CodecMetadataDataView::Tag::kH264:
      return codec.ReadH264(&out->h264.emplace());
    case media::wirram::CodecMetadataDataView::Tag::kH265:
      return codec.ReadH265(&out->h265.emplace());
    case media::wirram::CodecMetadataDataView::Tag::kVp8:
      return codec.ReadVp8(&out->vp8.emplace());
    case media::wirram::CodecMetadataDataView::Tag::kVp9:
      return codec.ReadVp9(&out->vp9.emplace());
    case media::wirram::CodecMetadataDataView::Tag::kAv1:
      return codec.ReadAv1(&out->av1.emplace());
  }
  // The switch has no default, so a tag outside the five codecs arrives here and is refused.
  return false;
}

// Only the frame size can make this fail, and it is read first, so a failure leaves the three
// bitrates unchanged. The bitrates are not compared with one another.
bool StructTraits<media::wirram::ResolutionBitrateLimitDataView,
                  media::ResolutionBitrateLimit>::Read(
    media::wirram::ResolutionBitrateLimitDataView data,
    L* out) {
  if (!data.ReadFrameSize(&out->frame_size))
    return false;
  out->min_start_bitrate_bps = data.min_start_bitrate_bps();
  out->min_bitrate_bps = data.min_bitrate_bps();
  out->max_bitrate_bps = data.max_bitrate_bps();
  return true;
}

// The flags and the alignment are stored before anything can fail, so a false result may leave the
// output with a mix of new and old values.
bool StructTraits<media::wirram::VideoEncoderInfoDataView, media::VideoEncoderInfo>::Read(
    media::wirram::VideoEncoderInfoDataView data,
    I* out) {
  out->supports_native_handle = data.supports_native_handle();
  out->has_trusted_rate_controller = data.has_trusted_rate_controller();
  out->is_hardware_accelerated = data.is_hardware_accelerated();
  out->supports_simulcast = data.supports_simulcast();
  out->reports_average_qp = data.reports_average_qp();
  out->apply_alignment_to_all_simulcast_layers = data.apply_alignment_to_all_simulcast_layers();
  out->requested_resolution_alignment = data.requested_resolution_alignment();
  if (!data.ReadImplementationName(&out->implementation_name))
    return false;
  std::vector<std::vector<uint8_t>> fps_allocation;
  // The count is checked before the loop because it indexes the output's per-layer lists directly.
  // Fewer lists than kMaxSpatialLayers are accepted, and so is none.
  if (!data.ReadFpsAllocation(&fps_allocation) || fps_allocation.size() > I::kMaxSpatialLayers)
    return false;
  for (size_t i = 0; i < fps_allocation.size(); ++i)
    out->fps_allocation[i] = std::move(fps_allocation[i]);
  return data.ReadResolutionBitrateLimits(&out->resolution_bitrate_limits);
}

}  // namespace wirra
