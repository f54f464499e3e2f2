#include "media/base/media_url_demuxer.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"

namespace media {

MediaUrlDemuxer::MediaUrlDemuxer(scoped_refptr<base::SequencedTaskRunner> task_runner,
                                 const GURL& media_url,
                                 const net::SiteForCookies& site_for_cookies,
                                 const url::Origin& top_frame_origin,
                                 bool allow_credentials,
                                 bool is_hls)
    : params_(media_url, site_for_cookies, top_frame_origin, allow_credentials, is_hls),
      task_runner_(std::move(task_runner)) {}

MediaUrlDemuxer::~MediaUrlDemuxer() = default;

MediaResource::Type MediaUrlDemuxer::GetType() const {
  return URL;
}

std::vector<DemuxerStream*> MediaUrlDemuxer::GetAllStreams() {
  return {};
}

const MediaUrlParams& MediaUrlDemuxer::GetMediaUrlParams() const {
  return params_;
}

void MediaUrlDemuxer::ForwardDurationChangeToDemuxerHost(base::TimeDelta duration) {
  CHECK(host_);
  host_->SetDuration(duration);
}

std::string MediaUrlDemuxer::GetDisplayName() const {
  return "MediaUrlDemuxer";
}

DemuxerType MediaUrlDemuxer::GetDemuxerType() const {
  return DemuxerType::kMediaUrlDemuxer;
}

void MediaUrlDemuxer::Initialize(DemuxerHost* host, PipelineStatusCallback status_cb) {
  host_ = host;
  task_runner_->PostTask(base::Location::Current("Initialize"),
                         base::BindOnce(std::move(status_cb), PipelineStatus(PIPELINE_OK)));
}

void MediaUrlDemuxer::AbortPendingReads() {}
void MediaUrlDemuxer::StartWaitingForSeek(base::TimeDelta) {}
void MediaUrlDemuxer::CancelPendingSeek(base::TimeDelta) {}

void MediaUrlDemuxer::Seek(base::TimeDelta, PipelineStatusCallback status_cb) {
  task_runner_->PostTask(base::Location::Current("Seek"),
                         base::BindOnce(std::move(status_cb), PipelineStatus(PIPELINE_OK)));
}

void MediaUrlDemuxer::Stop() {}

base::TimeDelta MediaUrlDemuxer::GetStartTime() const {
  return base::TimeDelta();
}

base::Time MediaUrlDemuxer::GetTimelineOffset() const {
  return base::Time();
}

int64_t MediaUrlDemuxer::GetMemoryUsage() const {
  return 0;
}

std::optional<std::string> MediaUrlDemuxer::GetContainerForMetrics() const {
  return std::nullopt;
}

void MediaUrlDemuxer::OnEnabledAudioTracksChanged(const std::vector<MediaTrackId>&,
                                                  base::TimeDelta,
                                                  TrackChangeCB change_completed_cb) {
  std::move(change_completed_cb).Run(DemuxerStream::AUDIO, {});
}

void MediaUrlDemuxer::OnSelectedVideoTrackChanged(const std::vector<MediaTrackId>&,
                                                  base::TimeDelta,
                                                  TrackChangeCB change_completed_cb) {
  std::move(change_completed_cb).Run(DemuxerStream::VIDEO, {});
}

}  // namespace media
