#ifndef MEDIA_BASE_TEXT_TRACK_CONFIG_H_
#define MEDIA_BASE_TEXT_TRACK_CONFIG_H_

#include <cstdint>
#include <string>

#include "media/base/media_export.h"

namespace media {

enum TextKind : int32_t {
  kTextSubtitles = 0,
  kTextCaptions = 1,
  kTextDescriptions = 2,
  kTextMetadata = 3,
  kTextChapters = 4,
  kTextNone = 5,
};

// Describes a text track: its kind, label, language and id.
class MEDIA_EXPORT TextTrackConfig {
 public:
  TextTrackConfig();
  TextTrackConfig(TextKind kind,
                  const std::string& label,
                  const std::string& language,
                  const std::string& id);
  TextTrackConfig(const TextTrackConfig&);
  TextTrackConfig& operator=(const TextTrackConfig&);
  ~TextTrackConfig();

  // Kind and all three strings equal.
  bool Matches(const TextTrackConfig& config) const;
  // "subtitles", "captions", "descriptions", "metadata", "chapters"
  // (case-sensitive); anything else is kTextNone.
  static TextKind ConvertKind(const std::string& kind);

  TextKind kind() const { return kind_; }
  const std::string& label() const { return label_; }
  const std::string& language() const { return language_; }
  const std::string& id() const { return id_; }

 private:
  TextKind kind_ = kTextNone;
  std::string label_;
  std::string language_;
  std::string id_;
};

}  // namespace media

#endif  // MEDIA_BASE_TEXT_TRACK_CONFIG_H_
