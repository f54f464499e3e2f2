#ifndef MEDIA_BASE_MEDIA_PERMISSION_H_
#define MEDIA_BASE_MEDIA_PERMISSION_H_

#include <cstdint>

#include "base/functional/callback.h"
#include "media/base/media_export.h"

namespace media {

// Permission queries of media features, answered by the embedder.
class MEDIA_EXPORT MediaPermission {
 public:
  enum class Type : int32_t { kAudioCapture = 0, kVideoCapture = 1 };
  using PermissionStatusCB = base::OnceCallback<void(bool granted)>;

  MediaPermission();
  MediaPermission(const MediaPermission&) = delete;
  MediaPermission& operator=(const MediaPermission&) = delete;
  virtual ~MediaPermission();

  virtual void HasPermission(Type type, PermissionStatusCB permission_status_cb) = 0;
  virtual void RequestPermission(Type type, PermissionStatusCB permission_status_cb) = 0;
  virtual bool IsEncryptedMediaEnabled() = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_PERMISSION_H_
