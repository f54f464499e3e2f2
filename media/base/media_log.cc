/*
 * Routes log records from a log and its clones to one target. They share a reference-counted
 * parent record holding a lock and a raw pointer to the original log. Public calls take the lock,
 * check the pointer and forward to the target's *Locked methods; once the original has cleared the
 * pointer, clones find null and their records are dropped. LogHelper gathers streamed text and
 * sends it as one message.
 */
#include "media/base/media_log.h"

#include <atomic>

#include "base/strings/string_util.h"

namespace media {

MediaLogRecord::MediaLogRecord() = default;
MediaLogRecord::~MediaLogRecord() = default;

std::string MediaLogMessageLevelToString(MediaLogMessageLevel level) {
  switch (level) {
    case MediaLogMessageLevel::kERROR:
      return "error";
    case MediaLogMessageLevel::kWARNING:
      return "warning";
    case MediaLogMessageLevel::kINFO:
      return "info";
    case MediaLogMessageLevel::kDEBUG:
      return "debug";
  }
  return "";
}

std::string MediaLogPropertyKeyToString(MediaLogProperty property) {
  switch (property) {
// Stringizing the enumerator keeps text and name identical: kBitrate yields "kBitrate".
#define NV_CASE(x)          \
  case MediaLogProperty::x: \
    return #x;
    NV_CASE(kResolution)
    NV_CASE(kTotalBytes)
    NV_CASE(kBitrate)
    NV_CASE(kMaxDuration)
    NV_CASE(kStartTime)
    NV_CASE(kIsStreaming)
    NV_CASE(kFrameUrl)
    NV_CASE(kFrameTitle)
    NV_CASE(kIsSingleOrigin)
    NV_CASE(kIsRangeHeaderSupported)
    NV_CASE(kRendererName)
    NV_CASE(kVideoDecoderName)
    NV_CASE(kAudioDecoderName)
    NV_CASE(kIsPlatformVideoDecoder)
    NV_CASE(kIsPlatformAudioDecoder)
    NV_CASE(kVideoEncoderName)
    NV_CASE(kIsPlatformVideoEncoder)
    NV_CASE(kAudioTracks)
    NV_CASE(kTextTracks)
    NV_CASE(kVideoTracks)
    NV_CASE(kFramerate)
    NV_CASE(kVideoPlaybackRoughness)
    NV_CASE(kVideoPlaybackFreezing)
#undef NV_CASE
  }
  return "";
}

std::string TruncateUrlString(const std::string& url) {
  constexpr size_t kMaxUrlLength = 1000;
  if (url.size() <= kMaxUrlLength)
    return url;
  return url.substr(0, kMaxUrlLength - 3) + "...";
}

int32_t GetNextMediaPlayerLoggingID() {
  static std::atomic<int32_t> next_id{0};
  return next_id.fetch_add(1);
}

MediaLog::MediaLog() : parent_log_record_(base::MakeRefCounted<ParentLogRecord>(this)) {}

MediaLog::MediaLog(scoped_refptr<ParentLogRecord> parent_log_record)
    : parent_log_record_(std::move(parent_log_record)) {}

MediaLog::~MediaLog() {
  // By now a derived log's members are gone, so a derived class with sinks must already have
  // detached in its own destructor; repeating it does nothing.
  InvalidateLog();
}

std::unique_ptr<MediaLog> MediaLog::Clone() {
  // The constructor is private, which rules out make_unique.
  return std::unique_ptr<MediaLog>(new MediaLog(parent_log_record_));
}

void MediaLog::Stop() {}

void MediaLog::InvalidateLog() {
  // Waits for a delivery in progress on another thread, so the target is not torn down under a
  // running sink.
  base::AutoLock lock(parent_log_record_->lock);
  // A clone never matches here, so destroying it leaves the original attached.
  if (parent_log_record_->media_log == this)
    parent_log_record_->media_log = nullptr;
}

void MediaLog::AddLogRecord(std::unique_ptr<MediaLogRecord> record) {
  base::AutoLock lock(parent_log_record_->lock);
  if (parent_log_record_->media_log)
    parent_log_record_->media_log->AddLogRecordLocked(std::move(record));
}

void MediaLog::AddMessage(MediaLogMessageLevel level, std::string message) {
  auto record = CreateRecord(MediaLogRecord::Type::kMessage);
  // Dictionary values must be valid UTF-8, so other bytes are replaced by a fixed text.
  if (!base::IsStringUTF8AllowingNoncharacters(message))
    message = "WARNING: system message could not be rendered!";
  record->params.Set(MediaLogMessageLevelToString(level), std::move(message));
  AddLogRecord(std::move(record));
}

void MediaLog::OnWebMediaPlayerDestroyed() {
  auto record = CreateRecord(MediaLogRecord::Type::kMediaEventTriggered);
  record->params.Set(kEventKey, "kWebMediaPlayerDestroyed");
  AddLogRecord(std::move(record));
  // Taken only after AddLogRecord has released it, because the lock is not recursive. The target
  // may have gone in between, hence the second check.
  base::AutoLock lock(parent_log_record_->lock);
  if (parent_log_record_->media_log)
    parent_log_record_->media_log->OnWebMediaPlayerDestroyedLocked();
}

std::string MediaLog::GetErrorMessage() {
  base::AutoLock lock(parent_log_record_->lock);
  return parent_log_record_->media_log ? parent_log_record_->media_log->GetErrorMessageLocked()
                                       : std::string();
}

void MediaLog::AddLogRecordLocked(std::unique_ptr<MediaLogRecord>) {}

void MediaLog::OnWebMediaPlayerDestroyedLocked() {}

std::string MediaLog::GetErrorMessageLocked() {
  return "";
}

std::unique_ptr<MediaLogRecord> MediaLog::CreateRecord(MediaLogRecord::Type type) {
  auto record = std::make_unique<MediaLogRecord>();
  // The id is left at its default of 0.
  record->type = type;
  record->time = base::TimeTicks::Now();
  return record;
}

LogHelper::LogHelper(MediaLogMessageLevel level, MediaLog* media_log)
    : level_(level), media_log_(media_log) {}

LogHelper::LogHelper(MediaLogMessageLevel level, const std::unique_ptr<MediaLog>& media_log)
    : LogHelper(level, media_log.get()) {}

LogHelper::~LogHelper() {
  // The log is borrowed: it must be non-null and outlive the helper.
  media_log_->AddMessage(level_, stream_.str());
}

}  // namespace media
