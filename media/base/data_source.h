#ifndef MEDIA_BASE_DATA_SOURCE_H_
#define MEDIA_BASE_DATA_SOURCE_H_

#include <cstdint>

#include "base/functional/callback.h"
#include "media/base/media_export.h"
#include "url/gurl.h"

namespace media {

class CrossOriginDataSource;

// Where a demuxer reads bytes from. The first eight operations belong to
// the data sources; the rest have defaults.
class MEDIA_EXPORT DataSource {
 public:
  enum { kReadError = -1, kAborted = -2 };
  enum class Preload : int32_t { NONE = 0, METADATA = 1, AUTO = 2 };
  using ReadCB = base::OnceCallback<void(int)>;

  DataSource();
  DataSource(const DataSource&) = delete;
  DataSource& operator=(const DataSource&) = delete;
  virtual ~DataSource();

  virtual void Read(int64_t position, int size, uint8_t* data, ReadCB read_cb) = 0;
  virtual void Stop() = 0;
  virtual void Abort() = 0;
  // False when the total size is not known.
  virtual bool GetSize(int64_t* size_out) = 0;
  virtual bool IsStreaming() = 0;
  virtual void SetBitrate(int bitrate) = 0;
  virtual bool PassedTimingAllowOriginCheck() = 0;
  virtual bool WouldTaintOrigin() = 0;

  virtual bool AssumeFullyBuffered() const;
  // The total size when known, else 0.
  virtual int64_t GetMemoryUsage();
  virtual void SetPreload(Preload preload);
  virtual GURL GetUrlAfterRedirects() const;
  virtual void OnBufferingHaveEnough(bool must_cancel_netops);
  virtual void OnMediaPlaybackRateChanged(double playback_rate);
  virtual void OnMediaIsPlaying();
  virtual CrossOriginDataSource* GetAsCrossOriginDataSource();
};

}  // namespace media

#endif  // MEDIA_BASE_DATA_SOURCE_H_
