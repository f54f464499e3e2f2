/*
 * Decides whether a cue start time is new by following one range of delivered times through a
 * pass. The first cue after a reset finds or opens a range; later cues extend it, repeat within it
 * or join it to the range that follows. At a range's last start time, a count for this pass is
 * held against a kept maximum to tell repeats from new cues.
 */
#include "media/base/text_ranges.h"

#include "base/check.h"

namespace media {

TextRanges::TextRanges() = default;
TextRanges::~TextRanges() = default;

void TextRanges::Reset() {
  curr_range_.reset();
}

bool TextRanges::AddCue(base::TimeDelta start_time) {
  if (!curr_range_) {
    // A start time at or past the first key puts upper_bound() after begin(), so std::prev() is
    // valid.
    if (!range_map_.empty() && start_time >= range_map_.begin()->first) {
      auto it = std::prev(range_map_.upper_bound(start_time));
      if (start_time <= it->second.last_time) {
        curr_range_ = it;
        it->second.ResetCount(start_time);
        return false;
      }
    }
    NewRange(start_time);
    return true;
  }

  const RangeMap::iterator curr = *curr_range_;
  Range& range = curr->second;
  if (start_time > range.last_time) {
    const auto next = std::next(curr);
    if (next != range_map_.end() && next->first == start_time) {
      Merge(curr, next);
      return false;
    }
    range.last_time = start_time;
    range.max_count = 1;
    range.count = 1;
    return true;
  }
  if (start_time < range.last_time)
    return false;
  // Another cue at the latest start time of this range.
  const int old_count = range.count++;
  // After two cues at 5 s max_count is 2. In the next pass the first two at 5 s are repeats; the
  // third finds old_count 2 and is new.
  if (old_count < range.max_count)
    return false;
  ++range.max_count;
  return true;
}

void TextRanges::NewRange(base::TimeDelta start_time) {
  Range range;
  range.last_time = start_time;
  range.max_count = 1;
  range.count = 1;
  auto [it, inserted] = range_map_.emplace(start_time, range);
  CHECK(inserted);
  curr_range_ = it;
}

void TextRanges::Merge(RangeMap::iterator curr, RangeMap::iterator next) {
  curr->second.last_time = next->second.last_time;
  curr->second.max_count = next->second.max_count;
  // Must follow the change of last_time, which ResetCount() compares with: the count becomes 1 if
  // the joined range holds a single start time, else 0.
  curr->second.ResetCount(next->first);
  range_map_.erase(next);
}

}  // namespace media
