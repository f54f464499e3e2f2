#ifndef MEDIA_BASE_TEXT_RANGES_H_
#define MEDIA_BASE_TEXT_RANGES_H_

#include <map>
#include <optional>

#include "base/time/time.h"
#include "media/base/media_export.h"

namespace media {

// Remembers, for one track, which cue start times were delivered, as spans
// of media time, so that re-reading after a seek delivers no cue twice
// (several cues may share a start time: each is counted).
class MEDIA_EXPORT TextRanges {
 public:
  TextRanges();
  TextRanges(const TextRanges&) = delete;
  TextRanges& operator=(const TextRanges&) = delete;
  ~TextRanges();

  // Starts a new pass (after a seek); the ranges stay.
  void Reset();
  // True when a cue starting at `start_time` is new and must be delivered.
  bool AddCue(base::TimeDelta start_time);
  size_t RangeCountForTesting() const { return range_map_.size(); }

 private:
  struct Range {
    base::TimeDelta last_time;
    int max_count = 0;
    int count = 0;
    void ResetCount(base::TimeDelta start_time) { count = start_time == last_time ? 1 : 0; }
  };
  using RangeMap = std::map<base::TimeDelta, Range>;

  void NewRange(base::TimeDelta start_time);
  void Merge(RangeMap::iterator curr, RangeMap::iterator next);

  RangeMap range_map_;
  std::optional<RangeMap::iterator> curr_range_;
};

}  // namespace media

#endif  // MEDIA_BASE_TEXT_RANGES_H_
