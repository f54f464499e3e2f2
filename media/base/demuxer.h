#ifndef MEDIA_BASE_DEMUXER_H_
#define MEDIA_BASE_DEMUXER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "media/base/demuxer_stream.h"
#include "media/base/media_export.h"
#include "media/base/media_resource.h"
#include "media/base/pipeline_status.h"
#include "media/base/ranges.h"

namespace media {

// Demuxers other than the URL demuxer live outside this library; they
// report 0 or their own values.
enum class DemuxerType : int32_t {
  kUnknownDemuxer = 0,
  kMediaUrlDemuxer = 3,
};

// What a demuxer reports back to the pipeline.
class MEDIA_EXPORT DemuxerHost {
 public:
  virtual void OnBufferedRangesChanged(const Ranges<base::TimeDelta>& ranges) = 0;
  virtual void SetDuration(base::TimeDelta duration) = 0;
  virtual void OnDemuxerError(PipelineStatus error) = 0;

 protected:
  virtual ~DemuxerHost();
};

// Opens media, reports its duration and buffered ranges to a host and
// exposes one stream per elementary stream.
class MEDIA_EXPORT Demuxer : public MediaResource {
 public:
  using DemuxerTypes = DemuxerType;
  using TrackChangeCB =
      base::OnceCallback<void(DemuxerStream::Type, const std::vector<DemuxerStream*>&)>;
  using MediaTrackId = std::string;

  Demuxer();
  ~Demuxer() override;

  virtual std::string GetDisplayName() const = 0;
  virtual DemuxerType GetDemuxerType() const = 0;
  virtual void Initialize(DemuxerHost* host, PipelineStatusCallback status_cb) = 0;
  virtual void AbortPendingReads() = 0;
  virtual void StartWaitingForSeek(base::TimeDelta seek_time) = 0;
  virtual void CancelPendingSeek(base::TimeDelta seek_time) = 0;
  virtual void Seek(base::TimeDelta time, PipelineStatusCallback status_cb) = 0;
  virtual void Stop() = 0;
  virtual base::TimeDelta GetStartTime() const = 0;
  virtual base::Time GetTimelineOffset() const = 0;
  virtual int64_t GetMemoryUsage() const = 0;
  virtual std::optional<std::string> GetContainerForMetrics() const = 0;
  virtual void OnEnabledAudioTracksChanged(const std::vector<MediaTrackId>& track_ids,
                                           base::TimeDelta curr_time,
                                           TrackChangeCB change_completed_cb) = 0;
  virtual void OnSelectedVideoTrackChanged(const std::vector<MediaTrackId>& track_ids,
                                           base::TimeDelta curr_time,
                                           TrackChangeCB change_completed_cb) = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_DEMUXER_H_
