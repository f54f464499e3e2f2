#ifndef MEDIA_BASE_MEDIA_OBSERVER_H_
#define MEDIA_BASE_MEDIA_OBSERVER_H_

#include <string>

#include "media/base/media_export.h"
#include "url/gurl.h"

namespace media {

// What a media player tells the observer; the observer answers through it.
class MEDIA_EXPORT MediaObserverClient {
 public:
  virtual ~MediaObserverClient() = default;
  virtual void SwitchToRemoteRenderer(const std::string& remote_device_friendly_name) = 0;
  virtual void SwitchToLocalRenderer() = 0;
};

// Notifications of a media player's life, implemented outside this library.
class MEDIA_EXPORT MediaObserver {
 public:
  MediaObserver();
  MediaObserver(const MediaObserver&) = delete;
  MediaObserver& operator=(const MediaObserver&) = delete;
  virtual ~MediaObserver();

  // Does nothing by default.
  virtual void OnBecameDominantVisibleContent(bool is_dominant);
  virtual void OnRemotePlaybackDisabled(bool disabled) = 0;
  virtual void OnMediaRemotingRequested() = 0;
  virtual void OnPlaying() = 0;
  virtual void OnPaused() = 0;
  virtual void OnFrozen() = 0;
  virtual void OnDataSourceInitialized(const GURL& url_after_redirects) = 0;
  virtual void OnHlsManifestDetected() = 0;
  virtual void OnMetadataChanged(bool has_audio, bool has_video) = 0;
  virtual void SetClient(MediaObserverClient* client) = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_OBSERVER_H_
