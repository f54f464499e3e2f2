#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_FRAME_COUNTER_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_FRAME_COUNTER_H_

#include <stdint.h>

#include <vector>

#include "base/containers/flat_map.h"
#include "base/time/time.h"
#include "components/zell/service/service_export.h"
#include "services/zell/privileged/wirram/compositing/frame_sink_manager.wirram.h"
#include "services/zell/public/wirram/compositing/compositor_frame_sink.wirram.h"
#include "zell_common/surfaces/frame_sink_id.h"

namespace zell {

// Counts presented frames per frame sink in buckets of whole seconds since
// construction, for test frame counting. The bucket size is at least one
// second (the frame sink manager refuses smaller ones); presentations
// before the start and sinks without a record are ignored.
class ZELL_SERVICE_EXPORT FrameCounter {
 public:
  explicit FrameCounter(base::TimeDelta bucket_size);
  FrameCounter(const FrameCounter&) = delete;
  FrameCounter& operator=(const FrameCounter&) = delete;
  ~FrameCounter();

  void AddFrameSink(const FrameSinkId& frame_sink_id,
                    wirram::CompositorFrameSinkType type,
                    bool is_root);
  void SetFrameSinkType(const FrameSinkId& frame_sink_id, wirram::CompositorFrameSinkType type);
  void AddPresentedFrame(const FrameSinkId& frame_sink_id, base::TimeTicks present_timestamp);
  // Every record in ascending frame sink id order; the counter is left empty.
  wirra::StructPtr<wirram::FrameCountingData> TakeData();

 private:
  const base::TimeTicks start_time_;
  const base::TimeDelta bucket_size_;
  base::flat_map<FrameSinkId, wirra::StructPtr<wirram::PerSinkFrameCount>> frame_sink_data_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_FRAME_COUNTER_H_
