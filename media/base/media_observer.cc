#include "media/base/media_observer.h"

namespace media {

MediaObserver::MediaObserver() = default;
MediaObserver::~MediaObserver() = default;

void MediaObserver::OnBecameDominantVisibleContent(bool is_dominant) {}

}  // namespace media
