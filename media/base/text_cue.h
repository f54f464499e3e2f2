/*
 * Holds the timing and strings of one cue in const members, so threads that share a cue can read
 * it without a lock. The reference count decides when it is destroyed.
 */
#ifndef MEDIA_BASE_TEXT_CUE_H_
#define MEDIA_BASE_TEXT_CUE_H_

#include <string>

#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/media_export.h"

namespace media {

// One timed-text cue; immutable and shared.
class MEDIA_EXPORT TextCue : public base::RefCountedThreadSafe<TextCue> {
 public:
  // The last three arguments are all strings, so a swapped pair still compiles: settings come
  // before text.
  TextCue(base::TimeDelta timestamp,
          base::TimeDelta duration,
          const std::string& id,
          const std::string& settings,
          const std::string& text);
  TextCue(const TextCue&) = delete;
  TextCue& operator=(const TextCue&) = delete;

  base::TimeDelta timestamp() const { return timestamp_; }
  base::TimeDelta duration() const { return duration_; }
  const std::string& id() const { return id_; }
  const std::string& settings() const { return settings_; }
  const std::string& text() const { return text_; }

 private:
  // Only the base class may delete a cue, when its last reference goes; the private destructor
  // stops other code from doing so.
  friend class base::RefCountedThreadSafe<TextCue>;
  ~TextCue();

  const base::TimeDelta timestamp_;
  const base::TimeDelta duration_;
  const std::string id_;
  const std::string settings_;
  const std::string text_;
};

}  // namespace media

#endif  // MEDIA_BASE_TEXT_CUE_H_
