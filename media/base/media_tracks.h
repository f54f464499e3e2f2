/*
 * Describes the tracks found in a stream and pairs each audio or video track with its decoder
 * configuration. MediaTracks creates and owns the MediaTrack objects and hands out plain pointers
 * to them, so those pointers must not outlive it. A track holds no link to its configuration: its
 * type selects the map and its bytestream track id the entry.
 */
#ifndef MEDIA_BASE_MEDIA_TRACKS_H_
#define MEDIA_BASE_MEDIA_TRACKS_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/types/strong_alias.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/media_export.h"
#include "media/base/video_decoder_config.h"

namespace media {

// A track a demuxer found.
class MEDIA_EXPORT MediaTrack {
 public:
  // The fixed underlying type makes a cast from any int32_t well defined, so a Type can hold a
  // value that is none of these.
  enum class Type : int32_t { kText = 0, kAudio = 1, kVideo = 2 };
  using Id = base::StrongAlias<class IdTag, std::string>;
  using Kind = base::StrongAlias<class KindTag, std::string>;
  using Label = base::StrongAlias<class LabelTag, std::string>;
  using Language = base::StrongAlias<class LanguageTag, std::string>;

  MediaTrack(Type type,
             int32_t bytestream_track_id,
             const Kind& kind,
             const Label& label,
             const Language& lang);
  ~MediaTrack();

  Type type() const { return type_; }
  int32_t bytestream_track_id() const { return bytestream_track_id_; }
  const Id& id() const { return id_; }
  // The one attribute with a setter, since the constructor takes no id and leaves it empty.
  void set_id(const Id& id) { id_ = id; }
  const Kind& kind() const { return kind_; }
  const Label& label() const { return label_; }
  const Language& language() const { return language_; }

 private:
  Type type_;
  int32_t bytestream_track_id_;
  Id id_;
  Kind kind_;
  Label label_;
  Language language_;
};

// "text", "audio", "video"; "INVALID" for other values.
MEDIA_EXPORT const char* TrackTypeToStr(MediaTrack::Type type);

// The tracks of one stream with their decoder configurations, by
// bytestream track id.
class MEDIA_EXPORT MediaTracks {
 public:
  using MediaTracksCollection = std::vector<std::unique_ptr<MediaTrack>>;

  MediaTracks();
  // The unique_ptrs in the list rule out copying. Declaring this also leaves the class without a
  // move, so the configurations keep their addresses.
  MediaTracks(const MediaTracks&) = delete;
  MediaTracks& operator=(const MediaTracks&) = delete;
  ~MediaTracks();

  // The id must be new among the audio (or video) tracks.
  MediaTrack* AddAudioTrack(const AudioDecoderConfig& config,
                            int32_t bytestream_track_id,
                            const MediaTrack::Kind& kind,
                            const MediaTrack::Label& label,
                            const MediaTrack::Language& language);
  MediaTrack* AddVideoTrack(const VideoDecoderConfig& config,
                            int32_t bytestream_track_id,
                            const MediaTrack::Kind& kind,
                            const MediaTrack::Label& label,
                            const MediaTrack::Language& language);

  // In the order they were added, audio and video mixed.
  const MediaTracksCollection& tracks() const { return tracks_; }
  // A shared default configuration for unknown ids.
  const AudioDecoderConfig& getAudioConfig(int32_t bytestream_track_id) const;
  // For a known id the reference points into the map and lives as long as this object.
  const VideoDecoderConfig& getVideoConfig(int32_t bytestream_track_id) const;

 private:
  MediaTracksCollection tracks_;
  // Gains an entry with each audio track, so its keys are exactly the ids of the audio tracks in
  // the list.
  std::map<int32_t, AudioDecoderConfig> audio_configs_;
  std::map<int32_t, VideoDecoderConfig> video_configs_;
};

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_TRACKS_H_
