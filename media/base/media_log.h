#ifndef MEDIA_BASE_MEDIA_LOG_H_
#define MEDIA_BASE_MEDIA_LOG_H_

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "base/time/time.h"
#include "base/values.h"
#include "media/base/media_export.h"

namespace media {

struct MEDIA_EXPORT MediaLogRecord {
  enum class Type : int32_t {
    kMessage = 0,
    kMediaPropertyChange = 1,
    kMediaEventTriggered = 2,
    kMediaStatus = 3,
  };

  MediaLogRecord();
  MediaLogRecord(const MediaLogRecord&) = delete;
  MediaLogRecord& operator=(const MediaLogRecord&) = delete;
  ~MediaLogRecord();

  int32_t id = 0;
  Type type = Type::kMessage;
  base::Value::Dict params;
  base::TimeTicks time;
};

enum class MediaLogMessageLevel : int32_t { kERROR = 0, kWARNING = 1, kINFO = 2, kDEBUG = 3 };

enum class MediaLogProperty : int32_t {
  kResolution = 0,
  kTotalBytes = 1,
  kBitrate = 2,
  kMaxDuration = 3,
  kStartTime = 4,
  kIsStreaming = 6,
  kFrameUrl = 7,
  kFrameTitle = 8,
  kIsSingleOrigin = 9,
  kIsRangeHeaderSupported = 10,
  kRendererName = 11,
  kVideoDecoderName = 12,
  kAudioDecoderName = 13,
  kIsPlatformVideoDecoder = 14,
  kIsPlatformAudioDecoder = 15,
  kVideoEncoderName = 16,
  kIsPlatformVideoEncoder = 17,
  kAudioTracks = 20,
  kTextTracks = 21,
  kVideoTracks = 22,
  kFramerate = 23,
  kVideoPlaybackRoughness = 24,
  kVideoPlaybackFreezing = 25,
};

// "error", "warning", "info", "debug"; empty otherwise.
MEDIA_EXPORT std::string MediaLogMessageLevelToString(MediaLogMessageLevel level);
// The enumerator's name; empty otherwise.
MEDIA_EXPORT std::string MediaLogPropertyKeyToString(MediaLogProperty property);
// At most 1000 characters: longer URLs keep 997 and end in "...".
MEDIA_EXPORT std::string TruncateUrlString(const std::string& url);
// 0, 1, 2 ... per process; any thread.
MEDIA_EXPORT int32_t GetNextMediaPlayerLoggingID();

// The log every media component writes to. The base delivers nothing: a
// derived log overrides the *Locked sinks. Clones share the original's
// target and drop their records once it is gone. Any thread.
class MEDIA_EXPORT MediaLog {
 public:
  static constexpr size_t kLogLimit = 512;
  static constexpr char kEventKey[] = "event";

  MediaLog(const MediaLog&) = delete;
  MediaLog& operator=(const MediaLog&) = delete;
  virtual ~MediaLog();

  virtual std::unique_ptr<MediaLog> Clone();
  virtual void Stop();

  void AddLogRecord(std::unique_ptr<MediaLogRecord> record);
  void AddMessage(MediaLogMessageLevel level, std::string message);
  void OnWebMediaPlayerDestroyed();
  std::string GetErrorMessage();

 protected:
  MediaLog();
  // Detaches this log from its clones; call before tearing down members
  // that the *Locked sinks use.
  void InvalidateLog();

  // Called with the parent record's lock held; must not call back into
  // AddLogRecord.
  virtual void AddLogRecordLocked(std::unique_ptr<MediaLogRecord> record);
  virtual void OnWebMediaPlayerDestroyedLocked();
  virtual std::string GetErrorMessageLocked();

 private:
  struct ParentLogRecord : base::RefCountedThreadSafe<ParentLogRecord> {
    explicit ParentLogRecord(MediaLog* log) : media_log(log) {}
    base::Lock lock;
    MediaLog* media_log;

   private:
    friend class base::RefCountedThreadSafe<ParentLogRecord>;
    ~ParentLogRecord() = default;
  };

  explicit MediaLog(scoped_refptr<ParentLogRecord> parent_log_record);
  static std::unique_ptr<MediaLogRecord> CreateRecord(MediaLogRecord::Type type);

  scoped_refptr<ParentLogRecord> parent_log_record_;
};

// Collects a message and adds it to `log` when destroyed.
class MEDIA_EXPORT LogHelper {
 public:
  LogHelper(MediaLogMessageLevel level, MediaLog* media_log);
  LogHelper(MediaLogMessageLevel level, const std::unique_ptr<MediaLog>& media_log);
  LogHelper(const LogHelper&) = delete;
  LogHelper& operator=(const LogHelper&) = delete;
  ~LogHelper();

  std::ostream& stream() { return stream_; }

 private:
  const MediaLogMessageLevel level_;
  MediaLog* const media_log_;
  std::stringstream stream_;
};

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_LOG_H_
