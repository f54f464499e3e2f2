/*
 * Answers whether an audio or video type can be played, first asking the registered media client
 * and falling back on built-in rules. The video rules combine the codec, colour space and profile
 * with two outside facts: what the linked VP9 decoder can do and a process-wide set of HEVC
 * profiles. UpdateDefaultSupportedVideoProfiles writes that set and IsDefaultSupportedVideoType
 * reads it, both under one lock.
 */
#include "media/base/supported_types.h"

#include "base/no_destructor.h"
#include "base/synchronization/lock.h"
#include "media/base/media_client.h"
#include "vpx/vp8dx.h"
#include "vpx/vpx_codec.h"
#include "vpx/vpx_decoder.h"

namespace media {
namespace {

// `lock` guards `profiles`; hold it for a lookup as well as for a replacement. The set starts
// empty, so HEVC is refused until profiles are supplied.
struct SupportedProfiles {
  base::Lock lock;
  base::flat_set<VideoCodecProfile> profiles;
};

// Built on the first call and never destroyed, so a query during process exit still finds a live
// lock and set.
SupportedProfiles& GetSupportedProfiles() {
  static base::NoDestructor<SupportedProfiles> profiles;
  return *profiles;
}

bool IsVp9HighBitDepthSupported() {
  // Queried once and cached.
  static const bool supported =
      (vpx_codec_get_caps(vpx_codec_vp9_dx()) & VPX_CODEC_CAP_HIGHBITDEPTH) != 0;
  return supported;
}

bool IsColorSpaceSupported(const VideoColorSpace& cs) {
  return cs.primaries != VideoColorSpace::PrimaryID::INVALID &&
         cs.primaries != VideoColorSpace::PrimaryID::EBU_3213_E &&
         cs.transfer != VideoColorSpace::TransferID::INVALID &&
         cs.matrix != VideoColorSpace::MatrixID::INVALID &&
         cs.range != gfx::ColorSpace::RangeID::INVALID;
}

}  // namespace

bool IsSupportedAudioType(const AudioType& type) {
  if (MediaClient* client = GetMediaClient())
    return client->IsSupportedAudioType(type);
  return IsDefaultSupportedAudioType(type);
}

bool IsSupportedVideoType(const VideoType& type) {
  if (MediaClient* client = GetMediaClient())
    return client->IsSupportedVideoType(type);
  return IsDefaultSupportedVideoType(type);
}

bool IsDefaultSupportedAudioType(const AudioType& type) {
  if (type.spatial_rendering)
    return false;
  switch (type.codec) {
    case AudioCodec::kAAC:
      // Only xHE-AAC is refused; an AAC type with an unknown profile passes.
      return type.profile != AudioCodecProfile::kXHE_AAC;
    case AudioCodec::kMP3:
    case AudioCodec::kPCM:
    case AudioCodec::kVorbis:
    case AudioCodec::kFLAC:
    case AudioCodec::kPCM_MULAW:
    case AudioCodec::kPCM_S16BE:
    case AudioCodec::kPCM_S24BE:
    case AudioCodec::kOpus:
    case AudioCodec::kPCM_ALAW:
      return true;
    default:
      return false;
  }
}

bool IsDefaultSupportedVideoType(const VideoType& type) {
  if (type.hdr_metadata_type != 0)
    return false;
  switch (type.codec) {
    case VideoCodec::kH264:
    case VideoCodec::kTheora:
    case VideoCodec::kVP8:
      return true;
    case VideoCodec::kVP9:
      // This comes before the profile checks, so even profile 0 is refused when a colour field is
      // INVALID.
      if (!IsColorSpaceSupported(type.color_space))
        return false;
      if (type.profile == VP9PROFILE_PROFILE0 || type.profile == VP9PROFILE_PROFILE1)
        return true;
      if (type.profile == VP9PROFILE_PROFILE2 || type.profile == VP9PROFILE_PROFILE3)
        return IsVp9HighBitDepthSupported();
      return false;
    case VideoCodec::kHEVC: {
      if (!IsColorSpaceSupported(type.color_space))
        return false;
      SupportedProfiles& supported = GetSupportedProfiles();
      // Held until the lookup returns, because another thread may be replacing the set.
      base::AutoLock lock(supported.lock);
      return supported.profiles.contains(type.profile);
    }
    case VideoCodec::kAV1:
      return IsColorSpaceSupported(type.color_space);
    default:
      return false;
  }
}

bool IsBuiltInVideoCodec(VideoCodec codec) {
  return codec == VideoCodec::kH264 || codec == VideoCodec::kTheora || codec == VideoCodec::kVP8 ||
         codec == VideoCodec::kVP9 || codec == VideoCodec::kAV1;
}

void UpdateDefaultSupportedVideoProfiles(const base::flat_set<VideoCodecProfile>& profiles) {
  SupportedProfiles& supported = GetSupportedProfiles();
  base::AutoLock lock(supported.lock);
  // Replaces the set and does not merge: passing {} turns HEVC off again.
  supported.profiles = profiles;
}

}  // namespace media
