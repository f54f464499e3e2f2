#ifndef MEDIA_BASE_TEXT_TRACK_H_
#define MEDIA_BASE_TEXT_TRACK_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "media/base/text_track_config.h"

namespace media {

// A text track of the player, which shows the cues it is given.
class TextTrack {
 public:
  virtual ~TextTrack() = default;
  virtual void AddCue(base::TimeDelta start,
                      base::TimeDelta end,
                      const std::string& id,
                      const std::string& content,
                      const std::string& settings) = 0;
};

using AddTextTrackDoneCB = base::OnceCallback<void(std::unique_ptr<TextTrack>)>;
using AddTextTrackCB =
    base::RepeatingCallback<void(const TextTrackConfig& config, AddTextTrackDoneCB done_cb)>;

}  // namespace media

#endif  // MEDIA_BASE_TEXT_TRACK_H_
