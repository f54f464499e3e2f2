/*
 * Keeps one record per frame sink and turns each presentation time into an index into that sink's
 * list of counts. Records start empty, grow as later buckets are hit, and are handed over together
 * by TakeData.
 */
#include "components/zell/service/frame_sinks/frame_counter.h"

#include <utility>

#include "base/check.h"

namespace zell {
namespace {
constexpr size_t kReservedBuckets = 1800;
}  // namespace

FrameCounter::FrameCounter(base::TimeDelta bucket_size)
    : start_time_(base::TimeTicks::Now()), bucket_size_(bucket_size) {
  DCHECK_GE(bucket_size_.InSeconds(), 1);
}

FrameCounter::~FrameCounter() = default;

void FrameCounter::AddFrameSink(const FrameSinkId& frame_sink_id,
                                wirram::CompositorFrameSinkType type,
                                bool is_root) {
  auto record = wirram::PerSinkFrameCount::New(type, is_root, std::vector<uint16_t>());
  // Reserves capacity only; the list stays empty until a frame is presented.
  record->presented_frames.reserve(kReservedBuckets);
  frame_sink_data_[frame_sink_id] = std::move(record);
}

void FrameCounter::SetFrameSinkType(const FrameSinkId& frame_sink_id,
                                    wirram::CompositorFrameSinkType type) {
  auto it = frame_sink_data_.find(frame_sink_id);
  if (it != frame_sink_data_.end())
    it->second->type = type;
}

void FrameCounter::AddPresentedFrame(const FrameSinkId& frame_sink_id,
                                     base::TimeTicks present_timestamp) {
  auto it = frame_sink_data_.find(frame_sink_id);
  const int64_t bucket_seconds = bucket_size_.InSeconds();
  const int64_t elapsed_seconds = (present_timestamp - start_time_).InSeconds();
  // The bucket check also prevents a division by zero below where DCHECKs are compiled out.
  if (it == frame_sink_data_.end() || bucket_seconds < 1 || elapsed_seconds < 0)
    return;
  // With 5 second buckets, a frame 12.9 seconds after the start gives 12 / 5 = 2, so the list
  // grows to three entries and the last is incremented.
  const size_t bucket = static_cast<size_t>(elapsed_seconds / bucket_seconds);
  std::vector<uint16_t>& counts = it->second->presented_frames;
  if (bucket >= counts.size())
    counts.resize(bucket + 1, 0);
  ++counts[bucket];
}

wirra::StructPtr<wirram::FrameCountingData> FrameCounter::TakeData() {
  auto data = wirram::FrameCountingData::New();
  data->per_sink_data.reserve(frame_sink_data_.size());
  for (auto& entry : frame_sink_data_)
    data->per_sink_data.push_back(std::move(entry.second));
  // The loop left null records behind. Clearing them makes AddPresentedFrame ignore these sinks
  // until they are added again.
  frame_sink_data_.clear();
  return data;
}

}  // namespace zell
