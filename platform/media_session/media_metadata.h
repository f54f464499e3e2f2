/*
 * A plain value made of UTF-16 texts, each empty until set.
 */
#ifndef MEDIA_SESSION_MEDIA_METADATA_H_
#define MEDIA_SESSION_MEDIA_METADATA_H_

#include <string>

namespace media_session {

// What a media session says it plays.
struct MediaMetadata {
  MediaMetadata();
  MediaMetadata(const MediaMetadata&);
  MediaMetadata(MediaMetadata&&) noexcept;
  MediaMetadata& operator=(const MediaMetadata&);
  MediaMetadata& operator=(MediaMetadata&&) noexcept;
  ~MediaMetadata();

  // Compares the texts exactly, field by field, so a difference in letter case alone makes two
  // values unequal.
  friend bool operator==(const MediaMetadata&, const MediaMetadata&) = default;

  std::u16string title;
  std::u16string artist;
  std::u16string album;
  std::u16string source_title;
};

}  // namespace media_session

#endif  // MEDIA_SESSION_MEDIA_METADATA_H_
