/*
 * Turns codec and profile values into short names, and codec id strings into codec values. The two
 * directions are not inverses: kAC3 is named "ac3", but the parser accepts "ac-3", so "ac3" parses
 * to kUnknown.
 */
#include "media/base/audio_codecs.h"

namespace media {

std::string GetCodecName(AudioCodec codec) {
  // There is no default label, so a compiler that warns about unhandled enumerators points here
  // when a codec is added.
  switch (codec) {
    case AudioCodec::kUnknown:
      return "unknown";
    case AudioCodec::kAAC:
      return "aac";
    case AudioCodec::kMP3:
      return "mp3";
    case AudioCodec::kVorbis:
      return "vorbis";
    case AudioCodec::kFLAC:
      return "flac";
    case AudioCodec::kAMR_NB:
      return "amr_nb";
    case AudioCodec::kAMR_WB:
      return "amr_wb";
    case AudioCodec::kPCM_MULAW:
      return "pcm_mulaw";
    case AudioCodec::kGSM_MS:
      return "gsm_ms";
    case AudioCodec::kOpus:
      return "opus";
    case AudioCodec::kEAC3:
      return "eac3";
    case AudioCodec::kPCM_ALAW:
      return "pcm_alaw";
    case AudioCodec::kALAC:
      return "alac";
    case AudioCodec::kAC3:
      return "ac3";
    case AudioCodec::kMpegHAudio:
      return "mpeg-h-audio";
    case AudioCodec::kDTS:
      return "dts";
    case AudioCodec::kDTSXP2:
      return "dtsx-p2";
    case AudioCodec::kPCM:
    case AudioCodec::kPCM_S16BE:
    case AudioCodec::kPCM_S24BE:
      break;
  }
  return "pcm";
}

std::string GetProfileName(AudioCodecProfile profile) {
  // Tests only for kUnknown, so a further profile would be named "xhe-aac" until it gets a case of
  // its own.
  return profile == AudioCodecProfile::kUnknown ? "unknown" : "xhe-aac";
}

std::ostream& operator<<(std::ostream& os, const AudioCodec& codec) {
  return os << GetCodecName(codec);
}

AudioCodec StringToAudioCodec(std::string_view id) {
  if (id == "aac")
    return AudioCodec::kAAC;
  // Matching is case-sensitive, so both spellings of the hex digit are listed.
  if (id == "ac-3" || id == "mp4a.A5" || id == "mp4a.a5")
    return AudioCodec::kAC3;
  if (id == "ec-3" || id == "mp4a.A6" || id == "mp4a.a6")
    return AudioCodec::kEAC3;
  if (id == "dtsc")
    return AudioCodec::kDTS;
  if (id == "dtsx")
    return AudioCodec::kDTSXP2;
  if (id == "mp3" || id == "mp4a.69" || id == "mp4a.6B")
    return AudioCodec::kMP3;
  if (id == "alac")
    return AudioCodec::kALAC;
  if (id == "flac")
    return AudioCodec::kFLAC;
  // The dot is part of the prefix: "mhm1.0x0D" matches, a bare "mhm1" does not.
  if (id.starts_with("mhm1.") || id.starts_with("mha1."))
    return AudioCodec::kMpegHAudio;
  if (id == "opus")
    return AudioCodec::kOpus;
  if (id == "vorbis")
    return AudioCodec::kVorbis;
  // What follows the prefix is ignored, so "mp4a.40.2" and "mp4a.40.5" both give kAAC.
  if (id.starts_with("mp4a.40."))
    return AudioCodec::kAAC;
  return AudioCodec::kUnknown;
}

}  // namespace media
