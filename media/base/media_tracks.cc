/*
 * Stores the tracks of a stream next to their decoder configurations. Adding a track appends it to
 * one shared list and files its configuration in a map for its type, and the getters look that map
 * up by bytestream track id. The two maps are separate, so an audio and a video track may have the
 * same id.
 */
#include "media/base/media_tracks.h"

#include "base/check.h"
#include "base/no_destructor.h"

namespace media {

// `id_` is not a parameter: it starts empty and stays so until set_id.
MediaTrack::MediaTrack(Type type,
                       int32_t bytestream_track_id,
                       const Kind& kind,
                       const Label& label,
                       const Language& lang)
    : type_(type),
      bytestream_track_id_(bytestream_track_id),
      kind_(kind),
      label_(label),
      language_(lang) {}

MediaTrack::~MediaTrack() = default;

const char* TrackTypeToStr(MediaTrack::Type type) {
  switch (type) {
    case MediaTrack::Type::kText:
      return "text";
    case MediaTrack::Type::kAudio:
      return "audio";
    case MediaTrack::Type::kVideo:
      return "video";
  }
  // Reached by a value cast from outside the enumerators, such as 3.
  return "INVALID";
}

MediaTracks::MediaTracks() = default;
MediaTracks::~MediaTracks() = default;

MediaTrack* MediaTracks::AddAudioTrack(const AudioDecoderConfig& config,
                                       int32_t bytestream_track_id,
                                       const MediaTrack::Kind& kind,
                                       const MediaTrack::Label& label,
                                       const MediaTrack::Language& language) {
  // Runs before either container changes. For a repeated id, emplace would keep the old
  // configuration while the list gained a second track, so a duplicate ends the process instead.
  CHECK(audio_configs_.find(bytestream_track_id) == audio_configs_.end());
  tracks_.push_back(std::make_unique<MediaTrack>(MediaTrack::Type::kAudio, bytestream_track_id,
                                                 kind, label, language));
  audio_configs_.emplace(bytestream_track_id, config);
  // Still owned by this object. The pointer survives later additions, since growth of the vector
  // moves the unique_ptrs and not the tracks.
  return tracks_.back().get();
}

MediaTrack* MediaTracks::AddVideoTrack(const VideoDecoderConfig& config,
                                       int32_t bytestream_track_id,
                                       const MediaTrack::Kind& kind,
                                       const MediaTrack::Label& label,
                                       const MediaTrack::Language& language) {
  CHECK(video_configs_.find(bytestream_track_id) == video_configs_.end());
  tracks_.push_back(std::make_unique<MediaTrack>(MediaTrack::Type::kVideo, bytestream_track_id,
                                                 kind, label, language));
  video_configs_.emplace(bytestream_track_id, config);
  return tracks_.back().get();
}

const AudioDecoderConfig& MediaTracks::getAudioConfig(int32_t bytestream_track_id) const {
  auto it = audio_configs_.find(bytestream_track_id);
  if (it != audio_configs_.end())
    return it->second;
  // Built on the first miss and never destroyed, so this reference stays good even after the
  // MediaTracks is gone.
  static const base::NoDestructor<AudioDecoderConfig> invalid_config;
  return *invalid_config;
}

const VideoDecoderConfig& MediaTracks::getVideoConfig(int32_t bytestream_track_id) const {
  auto it = video_configs_.find(bytestream_track_id);
  if (it != video_configs_.end())
    return it->second;
  static const base::NoDestructor<VideoDecoderConfig> invalid_config;
  return *invalid_config;
}

}  // namespace media
