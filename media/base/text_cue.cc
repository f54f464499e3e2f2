/*
 * Keeps the values of one cue as given at construction; with const members and no setters, they
 * never change afterwards.
 */
#include "media/base/text_cue.h"

namespace media {

TextCue::TextCue(base::TimeDelta timestamp,
                 base::TimeDelta duration,
                 const std::string& id,
                 const std::string& settings,
                 const std::string& text)
    : timestamp_(timestamp), duration_(duration), id_(id), settings_(settings), text_(text) {}

TextCue::~TextCue() = default;

}  // namespace media
