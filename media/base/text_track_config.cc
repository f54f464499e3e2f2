#include "media/base/text_track_config.h"

namespace media {

TextTrackConfig::TextTrackConfig() = default;
TextTrackConfig::TextTrackConfig(TextKind kind,
                                 const std::string& label,
                                 const std::string& language,
                                 const std::string& id)
    : kind_(kind), label_(label), language_(language), id_(id) {}
TextTrackConfig::TextTrackConfig(const TextTrackConfig&) = default;
TextTrackConfig& TextTrackConfig::operator=(const TextTrackConfig&) = default;
TextTrackConfig::~TextTrackConfig() = default;

bool TextTrackConfig::Matches(const TextTrackConfig& config) const {
  return kind_ == config.kind_ && label_ == config.label_ && language_ == config.language_ &&
         id_ == config.id_;
}

// static
TextKind TextTrackConfig::ConvertKind(const std::string& kind) {
  if (kind == "subtitles")
    return kTextSubtitles;
  if (kind == "captions")
    return kTextCaptions;
  if (kind == "descriptions")
    return kTextDescriptions;
  if (kind == "metadata")
    return kTextMetadata;
  if (kind == "chapters")
    return kTextChapters;
  return kTextNone;
}

}  // namespace media
