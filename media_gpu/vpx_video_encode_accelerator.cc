/*
 * Encodes frames synchronously with libvpx as VP8 or VP9, with optional temporal layers and, for
 * VP9, spatial ones. Initialize checks the configuration, plans the layers, starts the codec and
 * tells the client which buffers it needs. Encode wraps or converts a frame, encodes it and queues
 * the resulting packets; Deliver then pairs queued outputs with the client's buffers, oldest
 * first, whichever of the two arrives later. The first error sets failed_, which empties the
 * output queue and ends all further work.
 */
#include "media_gpu/vpx_video_encode_accelerator.h"

#include <string.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include "libyuv/convert.h"

#include "media/base/bitstream_buffer.h"
#include "media/base/video_encoder_info.h"
#include "gfx/gpu_memory_buffer.h"
#include "media/base/video_frame.h"

namespace media {
namespace {

constexpr int kMinSide = 2;
constexpr int kMaxSide = 4096;
// libvpx keeps the target in kbit/s in an unsigned int.
constexpr uint32_t kMinBitrate = 1000;

// libvpx's time stamps are in microseconds; a frame lasts one frame
// interval at the current rate.
constexpr int kTimebase = 1000000;

bool IsSupportedProfile(VideoCodecProfile profile) {
  return profile == VP8PROFILE_ANY || profile == VP9PROFILE_PROFILE0;
}

// The temporal layer of each picture of the pattern, and how long the
// pattern is.
constexpr unsigned int kLayerIds[4][4] = {{0}, {0}, {0, 1}, {0, 2, 1, 2}};
// Both tables are indexed by the number of temporal layers, where 0 counts as 1. With three layers
// the pictures cycle through layers 0, 2, 1 and 2, a period of four.
constexpr unsigned int kPeriodicity[4] = {1, 1, 2, 4};

// VP8's references of each picture of the pattern: the base layer refers to
// and refreshes the last frame only; the middle layer refers to it and
// refreshes the golden frame; the top layer refers to both and refreshes
// nothing.
unsigned int Vp8PatternFlags(size_t layers, uint64_t index) {
  // GF is the golden frame and ARF the alternate reference. None of the four flag sets refers to
  // or refreshes the latter.
  constexpr unsigned int kBase = VP8_EFLAG_NO_REF_GF | VP8_EFLAG_NO_REF_ARF |
                                 VP8_EFLAG_NO_UPD_GF | VP8_EFLAG_NO_UPD_ARF;
  // With three layers this is the top picture that comes before the middle one. The golden frame
  // then still belongs to the previous round, so it is not referred to, and a receiver can join
  // the layer here.
  constexpr unsigned int kTopOverBase = VP8_EFLAG_NO_REF_GF | VP8_EFLAG_NO_REF_ARF |
                                        VP8_EFLAG_NO_UPD_LAST | VP8_EFLAG_NO_UPD_GF |
                                        VP8_EFLAG_NO_UPD_ARF;
  constexpr unsigned int kMiddle = VP8_EFLAG_NO_REF_GF | VP8_EFLAG_NO_REF_ARF |
                                   VP8_EFLAG_NO_UPD_LAST | VP8_EFLAG_NO_UPD_ARF;
  // Follows the middle picture, so the golden frame refreshed by that picture can be used as a
  // reference.
  constexpr unsigned int kTop = VP8_EFLAG_NO_REF_ARF | VP8_EFLAG_NO_UPD_LAST |
                                VP8_EFLAG_NO_UPD_GF | VP8_EFLAG_NO_UPD_ARF;
  if (layers == 2)
    return index % 2 == 0 ? kBase : kTopOverBase;
  if (layers == 3) {
    // The order must match kLayerIds for three layers. Picture 6, for example, has 6 % 4 = 2 and
    // is a middle picture.
    constexpr unsigned int kFlags[4] = {kBase, kTopOverBase, kMiddle, kTop};
    return kFlags[index % 4];
  }
  // Without temporal layers libvpx chooses the references itself.
  return 0;
}

// The share of a spatial layer's bitrate that each of its temporal layers
// adds, in percent.
constexpr unsigned int kTemporalShares[4][3] = {{100}, {100}, {60, 40}, {40, 20, 40}};

// The frames of a VP9 superframe, in order; the whole buffer when it has no
// index.
std::vector<std::pair<size_t, size_t>> SplitSuperframe(const uint8_t* data, size_t size) {
  if (size > 0) {
    // The last byte tells whether there is an index and how it is laid out. A marker of 0xc9 means
    // two frames with sizes of two bytes each, so the index takes 2 + 2 * 2 = 6 bytes.
    const uint8_t marker = data[size - 1];
    if ((marker & 0xe0) == 0xc0) {
      const size_t frames = (marker & 0x7) + 1;
      const size_t magnitude = ((marker >> 3) & 0x3) + 1;
      const size_t index_size = 2 + magnitude * frames;
      // The index must begin with the same marker it ends with; otherwise the last byte is taken
      // for ordinary picture data.
      if (size >= index_size && data[size - index_size] == marker) {
        std::vector<std::pair<size_t, size_t>> parts;
        const uint8_t* entry = data + size - index_size + 1;
        size_t offset = 0;
        for (size_t i = 0; i < frames; ++i) {
          // Sizes are stored low byte first: the bytes 0x34 0x12 give 0x1234, or 4660.
          size_t frame_size = 0;
          for (size_t b = 0; b < magnitude; ++b)
            frame_size |= static_cast<size_t>(*entry++) << (8 * b);
          // The offset stays within the bytes before the index, so the subtraction cannot wrap. A
          // size that runs past them makes the whole buffer one part, which TakeOutputs then
          // refuses, as it splits only pictures of several spatial layers.
          if (frame_size > size - index_size - offset)
            return {{0, size}};
          parts.emplace_back(offset, frame_size);
          offset += frame_size;
        }
        return parts;
      }
    }
  }
  return {{0, size}};
}

}  // namespace

struct VpxVideoEncodeAccelerator::Context {
  ~Context() {
    if (initialized)
      vpx_codec_destroy(&codec);
  }
  vpx_codec_ctx_t codec = {};
  vpx_codec_enc_cfg_t config = {};
  // Set by StartCodec once libvpx runs. It guards the destructor and tells the rate functions
  // whether to hand a changed configuration to the codec or just fill it in.
  bool initialized = false;
};

VideoEncodeAccelerator::SupportedProfiles VpxVideoEncodeAccelerator::GetSupportedProfilesStatic() {
  SupportedProfiles profiles;
  for (VideoCodecProfile profile : {VP8PROFILE_ANY, VP9PROFILE_PROFILE0}) {
    SupportedProfile supported;
    supported.profile = profile;
    supported.min_resolution = gfx::Size(kMinSide, kMinSide);
    supported.max_resolution = gfx::Size(kMaxSide, kMaxSide);
    supported.max_framerate_numerator = kMaxFramerate;
    supported.max_framerate_denominator = 1;
    supported.rate_control_modes = kConstantMode | kVariableMode;
    supported.scalability_modes = {SVCScalabilityMode::kL1T2, SVCScalabilityMode::kL1T3};
    // Spatial layers are offered for VP9 alone, in line with PlanLayers, which takes no more than
    // one for VP8.
    if (profile == VP9PROFILE_PROFILE0) {
      for (SVCScalabilityMode mode :
           {SVCScalabilityMode::kL2T2Key, SVCScalabilityMode::kL2T3Key,
            SVCScalabilityMode::kL3T2Key, SVCScalabilityMode::kL3T3Key}) {
        supported.scalability_modes.push_back(mode);
      }
    }
    profiles.push_back(std::move(supported));
  }
  return profiles;
}

VpxVideoEncodeAccelerator::VpxVideoEncodeAccelerator() = default;

VpxVideoEncodeAccelerator::~VpxVideoEncodeAccelerator() {
  // A flush still waiting is answered; the client hears nothing more.
  if (flush_callback_)
    std::move(flush_callback_).Run(false);
}

VideoEncodeAccelerator::SupportedProfiles VpxVideoEncodeAccelerator::GetSupportedProfiles() {
  return GetSupportedProfilesStatic();
}

// Why the encoder cannot take `config` before its layers are looked at, or
// empty.
std::string VpxVideoEncodeAccelerator::CheckConfig(const Config& config) {
  if (config.input_format != PIXEL_FORMAT_I420 && config.input_format != PIXEL_FORMAT_NV12)
    return "input format is neither I420 nor NV12";
  if (!IsSupportedProfile(config.output_profile))
    return "unsupported profile " + GetProfileName(config.output_profile);
  const gfx::Size& size = config.input_visible_size;
  if (size.width() < kMinSide || size.height() < kMinSide || size.width() > kMaxSide ||
      size.height() > kMaxSide) {
    return "unsupported size " + size.ToString();
  }
  if (config.required_encoder_type == Config::EncoderType::kHardware)
    return "a hardware encoder was required";
  // The default used for a missing frame rate must be the same here as in StartCodec, so that the
  // value checked is the value applied.
  const uint32_t framerate = config.initial_framerate.value_or(kDefaultFramerate);
  if (framerate == 0 || framerate > kMaxFramerate)
    return "unsupported frame rate " + std::to_string(framerate);
  // Anything lower would round down to 0 kbit/s, which ApplyRates refuses.
  if (config.bitrate.target_bps() < kMinBitrate)
    return "bitrate below " + std::to_string(kMinBitrate) + " bps";
  return {};
}

// Fills `plan` with the size and bitrates of each spatial layer, smallest first, and returns the
// reason for a refusal, or empty. It changes no member of the encoder. The profile and input size
// must have passed CheckConfig.
std::string VpxVideoEncodeAccelerator::PlanLayers(const Config& config, LayerPlan* plan) {
  const gfx::Size& size = config.input_visible_size;
  const bool vp9 = config.output_profile == VP9PROFILE_PROFILE0;
  std::vector<gfx::Size>& layers = plan->sizes;
  if (config.spatial_layers.size() > (vp9 ? kMaxSpatialLayers : 1)) {
    return std::to_string(config.spatial_layers.size()) + " spatial layers, more than " +
           std::to_string(vp9 ? kMaxSpatialLayers : 1);
  }
  // None given is one layer of the input's size.
  if (config.spatial_layers.empty()) {
    layers.push_back(size);
    plan->bitrates[0][0] = config.bitrate.target_bps();
  }
  for (size_t s = 0; s < config.spatial_layers.size(); ++s) {
    const Config::SpatialLayer& layer = config.spatial_layers[s];
    // A count of zero is read as one layer.
    const size_t temporal = std::max<size_t>(layer.num_of_temporal_layers, 1);
    if (temporal > kMaxTemporalLayers) {
      return std::to_string(temporal) + " temporal layers, more than " +
             std::to_string(kMaxTemporalLayers);
    }
    // One temporal pattern is set for the whole stream, so the spatial layers have to agree on it.
    if (s > 0 && temporal != plan->temporal_layers)
      return "spatial layers with different numbers of temporal layers";
    plan->temporal_layers = temporal;
    const gfx::Size layer_size(layer.width, layer.height);
    // For an input of 1280x720 the layers 320x180, 640x360 and 1280x720 pass: 320 * 720 equals 180
    // * 1280. The cross products compare the ratios without rounding, and widths must grow from
    // layer to layer.
    const bool top = s + 1 == config.spatial_layers.size();
    // Each layer is the input scaled by width / input width, which libvpx
    // must give exactly: the same aspect ratio, even sides below the top.
    if (layer_size.width() < kMinSide || layer_size.height() < kMinSide ||
        (top && layer_size != size) ||
        (!top && (layer_size.width() % 2 != 0 || layer_size.height() % 2 != 0)) ||
        int64_t{layer_size.width()} * size.height() != int64_t{layer_size.height()} * size.width() ||
        (!layers.empty() && layer_size.width() <= layers.back().width())) {
      return "spatial layer " + std::to_string(s) + " of " + layer_size.ToString() +
             " is not a downscale of " + size.ToString();
    }
    if (layer.bitrate_bps < kMinBitrate)
      return "spatial layer " + std::to_string(s) + " below " + std::to_string(kMinBitrate) +
             " bps";
    layers.push_back(layer_size);
    // The last temporal layer takes what is left, so rounding loses nothing. For three layers,
    // 100001 bps is split into 40000, 20000 and 40001.
    uint32_t given = 0;
    for (size_t t = 0; t < temporal; ++t) {
      plan->bitrates[s][t] = t + 1 == temporal
                                 ? layer.bitrate_bps - given
                                 : static_cast<uint32_t>(uint64_t{layer.bitrate_bps} *
                                                         kTemporalShares[temporal][t] / 100);
      given += plan->bitrates[s][t];
    }
  }
  // Summed in 64 bits, because bitrates that each fit 32 bits may not do so together.
  uint64_t total = 0;
  for (const auto& spatial : plan->bitrates) {
    for (uint32_t bps : spatial)
      total += bps;
  }
  if (total > std::numeric_limits<uint32_t>::max())
    return "the layers' bitrates add up past 32 bits";
  return {};
}

namespace {

// libvpx's settings for one real-time stream of `config`, the layers aside.
void FillStreamConfig(const VideoEncodeAccelerator::Config& config, bool layered,
                      vpx_codec_enc_cfg_t& cfg) {
  cfg.g_w = static_cast<unsigned int>(config.input_visible_size.width());
  cfg.g_h = static_cast<unsigned int>(config.input_visible_size.height());
  cfg.g_threads = 1;
  // Without look-ahead a picture comes out of the same call that takes its frame in, which Encode
  // and Flush both rely on.
  cfg.g_lag_in_frames = 0;
  // Layers are dropped by whoever forwards them: no picture may leave state
  // that later pictures of other layers need.
  cfg.g_error_resilient = layered ? VPX_ERROR_RESILIENT_DEFAULT : 0;
  cfg.g_pass = VPX_RC_ONE_PASS;
  // With frame dropping and resizing off, a low bitrate shows as lower quality, not as missing or
  // smaller pictures.
  cfg.rc_dropframe_thresh = 0;
  cfg.rc_resize_allowed = 0;
  cfg.rc_end_usage =
      config.bitrate.mode() == Bitrate::Mode::kVariable ? VPX_VBR : VPX_CBR;
  cfg.rc_min_quantizer = 2;
  cfg.rc_max_quantizer = 56;
  // libvpx may place key pictures on its own, so TakeOutputs has to handle ones that nobody asked
  // for. Without a given length, at most 3000 frames pass between them.
  cfg.kf_mode = VPX_KF_AUTO;
  cfg.kf_min_dist = 0;
  cfg.kf_max_dist = config.gop_length.value_or(3000);
  cfg.g_timebase.num = 1;
  cfg.g_timebase.den = kTimebase;
}

// libvpx's layer settings: the spatial layers (VP9 only) and the temporal
// pattern.
void FillLayerConfig(bool vp9, size_t spatial_layers, size_t temporal_layers,
                     vpx_codec_enc_cfg_t& cfg) {
  cfg.ss_number_layers = vp9 ? static_cast<unsigned int>(spatial_layers) : 1;
  cfg.ts_number_layers = static_cast<unsigned int>(temporal_layers);
  cfg.ts_periodicity = kPeriodicity[temporal_layers];
  for (unsigned int i = 0; i < cfg.ts_periodicity; ++i)
    cfg.ts_layer_id[i] = kLayerIds[temporal_layers][i];
  // A layer's decimator divides the frame rate as it stands with that layer and those below. Three
  // layers get 4, 2 and 1, so the base layer alone has a quarter of the rate.
  for (size_t t = 0; t < temporal_layers; ++t)
    cfg.ts_rate_decimator[t] = 1u << (temporal_layers - 1 - t);
  // The mode must describe the same pattern as the layer ids set above.
  cfg.temporal_layering_mode = temporal_layers == 3   ? VP9E_TEMPORAL_LAYERING_MODE_0212
                               : temporal_layers == 2 ? VP9E_TEMPORAL_LAYERING_MODE_0101
                                                      : VP9E_TEMPORAL_LAYERING_MODE_NOLAYERING;
}

}  // namespace

// Sets up libvpx in `vpx`, not in vpx_, so a failed start leaves the encoder uninitialized. The
// order counts: the layer members come first because the rate functions read them, the rates must
// be in the configuration before the codec starts from it, and the controls need a started codec.
std::string VpxVideoEncodeAccelerator::StartCodec(const Config& config, const LayerPlan& plan,
                                                  Context& vpx) {
  const uint32_t framerate = config.initial_framerate.value_or(kDefaultFramerate);
  vp9_ = config.output_profile == VP9PROFILE_PROFILE0;
  spatial_layers_ = plan.sizes;
  temporal_layers_ = plan.temporal_layers;
  inter_layer_pred_ = config.inter_layer_pred;
  vpx_codec_iface_t* iface = vp9_ ? vpx_codec_vp9_cx() : vpx_codec_vp8_cx();
  if (vpx_codec_enc_config_default(iface, &vpx.config, 0) != VPX_CODEC_OK)
    return "libvpx has no default configuration";
  FillStreamConfig(config, layered(), vpx.config);
  mode_ = config.bitrate.mode();
  size_ = config.input_visible_size;
  if (layered()) {
    FillLayerConfig(vp9_, spatial_layers_.size(), temporal_layers_, vpx.config);
    if (!ApplyLayerRates(vpx, plan.bitrates, framerate))
      return "bitrate out of range";
  } else if (!ApplyRates(vpx, config.bitrate, framerate)) {
    return "bitrate out of range";
  }
  if (vpx_codec_enc_init(&vpx.codec, iface, &vpx.config, 0) != VPX_CODEC_OK)
    return "libvpx did not start";
  vpx.initialized = true;
  // Higher values make libvpx faster at the cost of quality.
  vpx_codec_control(&vpx.codec, VP8E_SET_CPUUSED, vp9_ ? 7 : 8);
  if (vp9_ && layered())
    return StartSpatialLayers(config, vpx);
  return {};
}

std::string VpxVideoEncodeAccelerator::StartSpatialLayers(const Config& config, Context& vpx) {
  vpx_svc_extra_cfg_t svc = {};
  for (size_t s = 0; s < spatial_layers_.size(); ++s) {
    const uint8_t max_qp = config.spatial_layers.empty() ? 0 : config.spatial_layers[s].max_qp;
    for (size_t t = 0; t < temporal_layers_; ++t) {
      // Spatial layers are the outer index, as in ApplyLayerRates. With three temporal layers,
      // spatial layer 1 and temporal layer 2 share entry 1 * 3 + 2 = 5.
      const size_t i = s * temporal_layers_ + t;
      // A limit of 0, or of 63 and more, falls back to 56, the maximum set for the stream as a
      // whole.
      svc.max_quantizers[i] = max_qp > 0 && max_qp < 63 ? max_qp : 56;
      svc.min_quantizers[i] = 2;
    }
    // A layer 640 wide in an input 1280 wide is scaled by 640/1280. Only widths are given, so the
    // height follows from the same fraction.
    svc.scaling_factor_num[s] = spatial_layers_[s].width();
    svc.scaling_factor_den[s] = size_.width();
    svc.speed_per_layer[s] = 7;
  }
  svc.temporal_layering_mode = vpx.config.temporal_layering_mode;
  // libvpx: 0 predicts from the layer below always, 1 never, 2 only in
  // key pictures.
  const unsigned int inter_layer = inter_layer_pred_ == Config::InterLayerPredMode::kOn    ? 0
                                   : inter_layer_pred_ == Config::InterLayerPredMode::kOff ? 1
                                                                                           : 2;
  if (vpx_codec_control(&vpx.codec, VP9E_SET_SVC, 1) != VPX_CODEC_OK ||
      vpx_codec_control(&vpx.codec, VP9E_SET_SVC_PARAMETERS, &svc) != VPX_CODEC_OK ||
      vpx_codec_control(&vpx.codec, VP9E_SET_SVC_INTER_LAYER_PRED, inter_layer) !=
          VPX_CODEC_OK) {
    return std::string("libvpx refused the layers: ") + vpx_codec_error(&vpx.codec);
  }
  return {};
}

void VpxVideoEncodeAccelerator::AnnounceEncoder() {
  // An encoded frame fits the raw frame's size with room to spare.
  output_buffer_size_ =
      std::max<size_t>(VideoFrame::AllocationSize(PIXEL_FORMAT_I420, size_) + 4096, 16384);
  // The floor matters for small pictures: 64x64 needs 6144 + 4096 = 10240 bytes and is given
  // 16384. UseOutputBitstreamBuffer later refuses buffers below this size.
  client_->RequireBitstreamBuffers(kInputFrameCount, size_, output_buffer_size_);

  VideoEncoderInfo info;
  info.implementation_name = vp9_ ? "VpxVideoEncodeAccelerator VP9" : "VpxVideoEncodeAccelerator VP8";
  info.supports_native_handle = false;
  info.is_hardware_accelerated = false;
  info.reports_average_qp = false;
  // The share of the frame rate up to each temporal layer, of 255.
  for (size_t s = 0; s < spatial_layers_.size(); ++s) {
    // Each step down halves the share: three temporal layers give 63, 127 and 255.
    for (size_t t = 0; t < temporal_layers_; ++t)
      info.fps_allocation[s].push_back(static_cast<uint8_t>(255 >> (temporal_layers_ - 1 - t)));
  }
  client_->NotifyEncoderInfoChange(info);
}

// Returns false with the reason in the media log; the client is not called on a refusal. The codec
// is held in a local until it has started, so vpx_ being set is what marks the encoder as
// initialized for the other methods.
bool VpxVideoEncodeAccelerator::Initialize(const Config& config,
                                           Client* client,
                                           std::unique_ptr<MediaLog> media_log) {
  media_log_ = std::move(media_log);
  auto refuse = [&](const std::string& why) {
    if (media_log_)
      media_log_->AddMessage(MediaLogMessageLevel::kERROR, "Encoder not initialized: " + why);
    return false;
  };
  if (vpx_ || !client)
    return refuse("initialized twice or without a client");
  std::string why = CheckConfig(config);
  LayerPlan plan;
  // The layers are planned only after the basic checks, as PlanLayers uses the size and profile
  // without testing them again.
  if (why.empty())
    why = PlanLayers(config, &plan);
  if (!why.empty())
    return refuse(why);
  auto vpx = std::make_unique<Context>();
  why = StartCodec(config, plan, *vpx);
  if (!why.empty())
    return refuse(why);
  // Kept because a later change of the total bitrate is shared out in these proportions.
  std::copy(&plan.bitrates[0][0], &plan.bitrates[0][0] + kMaxSpatialLayers * kMaxTemporalLayers,
            &layer_bitrates_[0][0]);
  vpx_ = std::move(vpx);
  client_ = client;
  // Comes last, since the client may hand in output buffers from inside the announcement and those
  // calls need vpx_ and client_ in place.
  AnnounceEncoder();
  return true;
}

// Sets the target of a stream without layers, in whole kbit/s rounded down: 1999 bps becomes 1.
// Before the codec has started this just fills the configuration; afterwards libvpx takes it over
// at once and may refuse it.
bool VpxVideoEncodeAccelerator::ApplyRates(Context& vpx,
                                           const Bitrate& bitrate,
                                           uint32_t framerate) {
  const uint32_t kbps = bitrate.target_bps() / 1000;
  if (kbps == 0)
    return false;
  framerate_ = framerate;
  vpx.config.rc_target_bitrate = kbps;
  if (vpx.initialized)
    return vpx_codec_enc_config_set(&vpx.codec, &vpx.config) == VPX_CODEC_OK;
  return true;
}

// Callers give each temporal layer's own share, while libvpx expects a layer's rate to include
// those below it, hence the running sum. Shares of 40000, 20000 and 40000 bps become 40, 60 and
// 100 kbit/s.
bool VpxVideoEncodeAccelerator::ApplyLayerRates(Context& vpx,
                                                const LayerBitrates& bitrates,
                                                uint32_t framerate) {
  vpx_codec_enc_cfg_t& cfg = vpx.config;
  uint64_t total_kbps = 0;
  for (size_t s = 0; s < spatial_layers_.size(); ++s) {
    uint64_t cumulative = 0;
    for (size_t t = 0; t < temporal_layers_; ++t) {
      cumulative += bitrates[s][t];
      const auto kbps = static_cast<unsigned int>(cumulative / 1000);
      cfg.layer_target_bitrate[s * temporal_layers_ + t] = kbps;
      // VP8 takes its temporal targets from this separate array. It has a single spatial layer, so
      // the temporal index is enough.
      if (!vp9_)
        cfg.ts_target_bitrate[t] = kbps;
    }
    cfg.ss_target_bitrate[s] = static_cast<unsigned int>(cumulative / 1000);
    // A spatial layer whose sum rounds down to 0 kbit/s is refused before libvpx sees the new
    // rates.
    if (cfg.ss_target_bitrate[s] == 0)
      return false;
    total_kbps += cumulative / 1000;
  }
  framerate_ = framerate;
  cfg.rc_target_bitrate = static_cast<unsigned int>(total_kbps);
  if (vpx.initialized)
    return vpx_codec_enc_config_set(&vpx.codec, &cfg) == VPX_CODEC_OK;
  return true;
}

// Stops the encoder for good and reports the first error alone. The flag is set before anyone is
// called, so calls made from inside the callbacks find the encoder stopped. Outputs not yet
// delivered are dropped, and a waiting flush is answered with false before the client hears of the
// error.
void VpxVideoEncodeAccelerator::NotifyError(Error error, const char* why) {
  if (failed_)
    return;
  failed_ = true;
  if (media_log_)
    media_log_->AddMessage(MediaLogMessageLevel::kERROR, std::string("Encoder error: ") + why);
  outputs_.clear();
  if (flush_callback_)
    std::move(flush_callback_).Run(false);
  if (client_)
    client_->NotifyError(error);
}

// Points `image` at I420 pixels without owning them: at the frame's own planes if it is mappable
// I420, otherwise at scratch_ after a conversion from NV12. The image is therefore good only while
// the frame lives and until the next conversion, which is enough for the encode call that follows.
bool VpxVideoEncodeAccelerator::ReadFrame(const VideoFrame& frame, vpx_image_t* image) {
  if (frame.visible_rect().size() != size_ ||
      (frame.format() != PIXEL_FORMAT_I420 && frame.format() != PIXEL_FORMAT_NV12)) {
    return false;
  }
  const int width = size_.width(), height = size_.height();
  const int chroma_width = (width + 1) / 2, chroma_height = (height + 1) / 2;
  // The image wraps memory it does not own: given no memory, libvpx would
  // allocate some for it, which nothing here frees.
  auto wrap = [&](uint8_t* first_plane) {
    vpx_img_wrap(image, VPX_IMG_FMT_I420, static_cast<unsigned int>(width),
                 static_cast<unsigned int>(height), 1, first_plane);
  };
  if (frame.format() == PIXEL_FORMAT_I420 && frame.IsMappable()) {
    wrap(const_cast<uint8_t*>(frame.visible_data(VideoFrame::kYPlane)));
    // Wrapping assumes planes that follow each other in memory. The frame's planes and strides can
    // differ, so they replace the computed ones. The casts drop const for libvpx's image type; the
    // encoder reads its input and does not write it.
    for (size_t plane = 0; plane < 3; ++plane) {
      image->planes[plane] = const_cast<uint8_t*>(frame.visible_data(plane));
      image->stride[plane] = frame.stride(plane);
    }
    return true;
  }
  // NV12, in memory or in a GPU memory buffer: converted to I420 here.
  const uint8_t* y = nullptr;
  const uint8_t* uv = nullptr;
  int y_stride = 0, uv_stride = 0;
  gfx::GpuMemoryBuffer* buffer = nullptr;
  const gfx::Rect& visible = frame.visible_rect();
  if (frame.format() == PIXEL_FORMAT_NV12 && frame.IsMappable()) {
    y = frame.visible_data(VideoFrame::kYPlane);
    uv = frame.visible_data(VideoFrame::kUVPlane);
    y_stride = frame.stride(VideoFrame::kYPlane);
    uv_stride = frame.stride(VideoFrame::kUVPlane);
  } else if (frame.format() == PIXEL_FORMAT_NV12 && frame.HasGpuMemoryBuffer()) {
    // Map is the last condition below, so it runs only when the others hold and a refusal leaves
    // nothing mapped.
    buffer = frame.GetGpuMemoryBuffer();
    // The buffer must hold the visible rect, on even coordinates.
    if (buffer->GetFormat() != gfx::BufferFormat::YUV_420_BIPLANAR ||
        visible.x() % 2 != 0 || visible.y() % 2 != 0 ||
        !gfx::Rect(buffer->GetSize()).Contains(visible) || !buffer->Map()) {
      return false;
    }
    y_stride = buffer->stride(0);
    uv_stride = buffer->stride(1);
    y = static_cast<const uint8_t*>(buffer->memory(0)) +
        static_cast<ptrdiff_t>(visible.y()) * y_stride + visible.x();
    // Chroma has half the rows, but x needs no halving: U and V lie side by side, so 4 pixels
    // across are 2 pairs of 2 bytes.
    uv = static_cast<const uint8_t*>(buffer->memory(1)) +
         static_cast<ptrdiff_t>(visible.y() / 2) * uv_stride + visible.x();
  } else {
    return false;
  }
  const size_t y_bytes = static_cast<size_t>(width) * height;
  const size_t chroma_bytes = static_cast<size_t>(chroma_width) * chroma_height;
  // The three planes are packed one after another. A 5x3 picture needs 15 bytes of luma and two
  // chroma planes of 3x2, 27 bytes in all.
  scratch_.resize(y_bytes + 2 * chroma_bytes);
  uint8_t* out = scratch_.data();
  const bool converted =
      libyuv::NV12ToI420(y, y_stride, uv, uv_stride, out, width, out + y_bytes, chroma_width,
                         out + y_bytes + chroma_bytes, chroma_width, width, height) == 0;
  // Done before the result is looked at, so that a failed conversion unmaps the buffer too.
  if (buffer)
    buffer->Unmap();
  if (!converted)
    return false;
  wrap(out);
  image->planes[0] = out;
  image->planes[1] = out + y_bytes;
  image->planes[2] = out + y_bytes + chroma_bytes;
  image->stride[0] = width;
  image->stride[1] = image->stride[2] = chroma_width;
  return true;
}

void VpxVideoEncodeAccelerator::Encode(scoped_refptr<VideoFrame> frame, bool force_keyframe) {
  if (failed_)
    return;
  if (!vpx_)
    return NotifyError(kIllegalStateError, "a frame before initialization");
  vpx_image_t image;
  if (!frame || !ReadFrame(*frame, &image)) {
    return NotifyError(kInvalidArgumentError,
                       "a frame that is not readable I420 or NV12 of the size");
  }
  // VP8's temporal layers follow the pattern, which a key picture restarts.
  if (force_keyframe || next_pts_ == 0)
    pattern_index_ = 0;
  unsigned int flags = force_keyframe ? VPX_EFLAG_FORCE_KF : 0;
  // The layer expected from the pattern: with three layers, index 5 has 5 % 4 = 1 and belongs to
  // layer 2. For layered VP9 the codec's own answer replaces it after encoding.
  int temporal_index = static_cast<int>(kLayerIds[temporal_layers_][pattern_index_ %
                                                                    kPeriodicity[temporal_layers_]]);
  if (!vp9_ && temporal_layers_ > 1) {
    // VP8 gets its temporal structure through these flags on each frame, so they and the layer id
    // must come from the same pattern index.
    flags |= Vp8PatternFlags(temporal_layers_, pattern_index_);
    vpx_codec_control(&vpx_->codec, VP8E_SET_TEMPORAL_LAYER_ID, temporal_index);
  }
  // At 30 frames per second this is 33333 microseconds. The rate cannot be 0 here, as both
  // initialization and rate changes refuse that.
  const unsigned long duration = kTimebase / framerate_;
  // Time stamps for libvpx are counted up from the durations, so frame timestamps that repeat or
  // jump do not reach it. The frame's own timestamp goes into the metadata instead.
  const vpx_codec_pts_t pts = next_pts_;
  next_pts_ += static_cast<vpx_codec_pts_t>(duration);
  if (vpx_codec_encode(&vpx_->codec, &image, pts, duration, flags, VPX_DL_REALTIME) !=
      VPX_CODEC_OK) {
    return NotifyError(kPlatformFailureError, vpx_codec_error(&vpx_->codec));
  }
  if (vp9_ && layered()) {
    // libvpx runs the VP9 pattern itself, so it is asked which layer the picture went into.
    vpx_svc_layer_id_t layer_id = {};
    if (vpx_codec_control(&vpx_->codec, VP9E_GET_SVC_LAYER_ID, &layer_id) == VPX_CODEC_OK)
      temporal_index = layer_id.temporal_layer_id;
  }
  TakeOutputs(frame->timestamp(), temporal_index, flags);
  // Advanced after TakeOutputs, which sets the index to 0 for a key picture; the picture after a
  // key picture thus has index 1.
  ++pattern_index_;
  Deliver();
}

// Moves the pictures of the last encode call into outputs_, one entry per spatial layer, and
// derives their metadata. `temporal_index` and `vp8_flags` must be those of that same call.
void VpxVideoEncodeAccelerator::TakeOutputs(base::TimeDelta timestamp,
                                            int temporal_index,
                                            unsigned int vp8_flags) {
  // Read once per picture, so all its spatial layers report the same value; it stays -1 if libvpx
  // gives none.
  int quantizer = -1;
  vpx_codec_control(&vpx_->codec, VP8E_GET_LAST_QUANTIZER_64, &quantizer);
  const bool inter_layer_always = inter_layer_pred_ == Config::InterLayerPredMode::kOn;
  const bool inter_layer_on_key = inter_layer_pred_ == Config::InterLayerPredMode::kOnKeyPic;
  vpx_codec_iter_t iter = nullptr;
  while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&vpx_->codec, &iter)) {
    // libvpx can also return packets that hold no picture, such as statistics.
    if (packet->kind != VPX_CODEC_CX_FRAME_PKT)
      continue;
    const auto* bytes = static_cast<const uint8_t*>(packet->data.frame.buf);
    const bool key = (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0;
    // Covers key pictures libvpx placed by itself, which Encode could not foresee; the pattern
    // starts again from them.
    if (key)
      pattern_index_ = 0;
    // A layered VP9 picture: one buffer per spatial layer.
    std::vector<std::pair<size_t, size_t>> parts = {{0, packet->data.frame.sz}};
    if (vp9_ && spatial_layers_.size() > 1)
      parts = SplitSuperframe(bytes, packet->data.frame.sz);
    // The position of a part is used as its spatial index, so a missing layer would give the
    // others wrong numbers.
    if (vp9_ && spatial_layers_.size() > 1 && parts.size() != spatial_layers_.size()) {
      return NotifyError(kPlatformFailureError, "a picture without every spatial layer");
    }
    // A key picture belongs to the base layer, whatever position in the pattern was expected for
    // it.
    const int temporal = key ? 0 : temporal_index;
    for (size_t s = 0; s < parts.size(); ++s) {
      Output output;
      // Copied because the packet's memory belongs to libvpx and lasts only until the codec is
      // used again, while an output may wait for a buffer.
      output.data.assign(bytes + parts[s].first, bytes + parts[s].first + parts[s].second);
      output.metadata.payload_size_bytes = parts[s].second;
      output.metadata.key_frame = key && s == 0;
      output.metadata.timestamp = timestamp;
      output.metadata.qp = quantizer;
      if (vp9_ && layered()) {
        Vp9Metadata vp9;
        // With prediction on key pictures only, a two-layer key picture has layer 0 marked as
        // referenced and layer 1 as referring to it; in the pictures between key pictures neither
        // mark is set.
        const bool inter_layer = inter_layer_always || (inter_layer_on_key && key);
        vp9.inter_pic_predicted = !key;
        vp9.temporal_up_switch = temporal > 0;
        vp9.referenced_by_upper_spatial_layers = inter_layer && s + 1 < parts.size();
        vp9.reference_lower_spatial_layers = inter_layer && s > 0;
        vp9.end_of_picture = s + 1 == parts.size();
        vp9.temporal_idx = static_cast<uint8_t>(temporal);
        vp9.spatial_idx = static_cast<uint8_t>(s);
        if (key && s == 0)
          vp9.spatial_layer_resolutions = spatial_layers_;
        if (!key) {
          // The picture each layer refers to: the base layer's previous
          // picture, otherwise the nearest picture of a lower layer.
          const unsigned int period = kPeriodicity[temporal_layers_];
          vp9.p_diffs.push_back(static_cast<uint8_t>(
              temporal == 0 ? period : temporal == 1 && temporal_layers_ == 3 ? 2 : 1));
        }
        output.metadata.vp9 = std::move(vp9);
      } else if (!vp9_ && temporal_layers_ > 1) {
        Vp8Metadata vp8;
        constexpr unsigned int kNoUpdates =
            VP8_EFLAG_NO_UPD_LAST | VP8_EFLAG_NO_UPD_GF | VP8_EFLAG_NO_UPD_ARF;
        // A picture that refreshes no reference can be left out without harm to later ones. In
        // both patterns that holds for the top layer, but not for the middle one, which refreshes
        // the golden frame.
        vp8.non_reference = !key && (vp8_flags & kNoUpdates) == kNoUpdates;
        vp8.temporal_idx = static_cast<uint8_t>(temporal);
        // The layer can be switched to here: the picture refers only to the
        // base layer.
        vp8.layer_sync = !key && temporal > 0 && (vp8_flags & VP8_EFLAG_NO_REF_GF) != 0;
        output.metadata.vp8 = vp8;
      }
      outputs_.push_back(std::move(output));
    }
  }
}

void VpxVideoEncodeAccelerator::UseOutputBitstreamBuffer(BitstreamBuffer buffer) {
  if (failed_)
    return;
  if (!vpx_)
    return NotifyError(kIllegalStateError, "an output buffer before initialization");
  // The offset has to be 0 because the mapping below starts at the beginning of the region. The
  // region's real size is tested as well as the size the buffer claims.
  if (buffer.id() < 0 || !buffer.region().IsValid() || buffer.offset() != 0 ||
      buffer.size() < output_buffer_size_ || buffer.region().GetSize() < buffer.size()) {
    return NotifyError(kInvalidArgumentError, "an output buffer that is too small");
  }
  base::WritableSharedMemoryMapping mapping = buffer.region().MapAt(0, buffer.size());
  if (!mapping.IsValid())
    return NotifyError(kPlatformFailureError, "an output buffer that cannot be mapped");
  // The mapping is kept with the id until an output is written into it; buffers are used in the
  // order they were given.
  buffers_.push_back({buffer.id(), std::move(mapping)});
  Deliver();
}

void VpxVideoEncodeAccelerator::RequestEncodingParametersChange(const Bitrate& bitrate,
                                                                uint32_t framerate) {
  if (failed_)
    return;
  if (!vpx_)
    return NotifyError(kIllegalStateError, "a rate change before initialization");
  // The rate control mode is fixed at initialization; a change of mode is an error here, not a
  // reconfiguration.
  if (framerate == 0 || framerate > kMaxFramerate || bitrate.mode() != mode_ ||
      bitrate.target_bps() < kMinBitrate) {
    return NotifyError(kInvalidArgumentError, "an unsupported rate change");
  }
  if (layered()) {
    // The new total, shared over the layers as the current one is.
    uint64_t current = 0;
    for (const auto& spatial : layer_bitrates_) {
      for (uint32_t bps : spatial)
        current += bps;
    }
    LayerBitrates scaled = {};
    for (size_t s = 0; s < kMaxSpatialLayers; ++s) {
      for (size_t t = 0; t < kMaxTemporalLayers; ++t) {
        // Multiplied before dividing, in 64 bits, to keep the proportions. Going from 40000, 20000
        // and 40000 to a total of 50000 gives 20000, 10000 and 20000; rounding down may lose a
        // little of the total.
        scaled[s][t] = current ? static_cast<uint32_t>(uint64_t{layer_bitrates_[s][t]} *
                                                       bitrate.target_bps() / current)
                               : 0;
      }
    }
    // The new shares are stored only once they have been accepted, so later changes scale from
    // rates that were applied.
    if (!ApplyLayerRates(*vpx_, scaled, framerate))
      return NotifyError(kInvalidArgumentError, "a bitrate too low for the layers");
    std::copy(&scaled[0][0], &scaled[0][0] + kMaxSpatialLayers * kMaxTemporalLayers,
              &layer_bitrates_[0][0]);
    return;
  }
  if (!ApplyRates(*vpx_, bitrate, framerate))
    NotifyError(kPlatformFailureError, vpx_codec_error(&vpx_->codec));
}

void VpxVideoEncodeAccelerator::RequestEncodingParametersChange(
    const VideoBitrateAllocation& allocation,
    uint32_t framerate) {
  if (failed_)
    return;
  if (!vpx_)
    return NotifyError(kIllegalStateError, "a rate change before initialization");
  // Only the configured layers may have a bitrate, and every spatial layer
  // needs one.
  LayerBitrates bitrates = {};
  // Walks the allocation's full range, not just the configured layers, so that a bitrate given to
  // a layer outside them is noticed.
  for (size_t s = 0; s < VideoBitrateAllocation::kMaxSpatialLayers; ++s) {
    uint64_t spatial_total = 0;
    for (size_t t = 0; t < VideoBitrateAllocation::kMaxTemporalLayers; ++t) {
      const uint32_t bps = allocation.GetBitrateBps(s, t);
      if (bps == 0)
        continue;
      // This also keeps the write below inside the array.
      if (s >= spatial_layers_.size() || t >= temporal_layers_)
        return NotifyError(kInvalidArgumentError, "an allocation for layers the encoder lacks");
      bitrates[s][t] = bps;
      spatial_total += bps;
    }
    // The minimum applies to a spatial layer's sum, so a single temporal layer in it may be given
    // nothing.
    if (s < spatial_layers_.size() && spatial_total < kMinBitrate)
      return NotifyError(kInvalidArgumentError, "an allocation without a spatial layer");
  }
  // Without layers the sum is all that matters, and the other overload checks the frame rate and
  // mode.
  if (!layered())
    return RequestEncodingParametersChange(allocation.GetSumBitrate(), framerate);
  if (framerate == 0 || framerate > kMaxFramerate || allocation.GetMode() != mode_)
    return NotifyError(kInvalidArgumentError, "an unsupported rate change");
  if (!ApplyLayerRates(*vpx_, bitrates, framerate))
    return NotifyError(kPlatformFailureError, vpx_codec_error(&vpx_->codec));
  // These shares become the proportions for a later change that names only a total.
  std::copy(&bitrates[0][0], &bitrates[0][0] + kMaxSpatialLayers * kMaxTemporalLayers,
            &layer_bitrates_[0][0]);
}

bool VpxVideoEncodeAccelerator::IsFlushSupported() {
  return true;
}

void VpxVideoEncodeAccelerator::Flush(FlushCallback flush_callback) {
  // One flush can wait at a time. A second one is answered with false at once and does not disturb
  // the first.
  if (failed_ || !vpx_ || flush_callback_) {
    std::move(flush_callback).Run(false);
    return;
  }
  // Without look-ahead every frame given has been encoded; what is left
  // waits for output buffers.
  flush_callback_ = std::move(flush_callback);
  // If nothing is queued, the callback runs with true before this returns.
  Deliver();
}

// Called after anything that may let an output or a flush go out. Output and buffer leave their
// queues before the client is told, so calls it makes from inside the notification find the queues
// in order; failed_ is read again in each round because such a call may have stopped the encoder.
void VpxVideoEncodeAccelerator::Deliver() {
  while (!failed_ && !outputs_.empty() && !buffers_.empty()) {
    Output output = std::move(outputs_.front());
    outputs_.pop_front();
    OutputBuffer buffer = std::move(buffers_.front());
    buffers_.pop_front();
    // The copy below has no other bound, so an oversized picture ends encoding instead of being
    // cut short.
    if (output.data.size() > buffer.mapping.size())
      return NotifyError(kPlatformFailureError, "an encoded frame larger than its buffer");
    memcpy(buffer.mapping.memory(), output.data.data(), output.data.size());
    client_->BitstreamBufferReady(buffer.id, output.metadata);
  }
  // Answered only with the output queue empty, so the client has every earlier picture before it
  // learns that the flush is done.
  if (!failed_ && outputs_.empty() && flush_callback_)
    std::move(flush_callback_).Run(true);
}

}  // namespace media
