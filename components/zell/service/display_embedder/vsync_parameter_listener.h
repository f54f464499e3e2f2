#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_VSYNC_PARAMETER_LISTENER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_VSYNC_PARAMETER_LISTENER_H_

#include "base/time/time.h"
#include "components/zell/service/service_export.h"
#include "services/zell/privileged/wirram/compositing/vsync_parameter_observer.wirram.h"
#include "wirra/public/cpp/bindings/pending_remote.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace zell {

// Forwards a display's v-sync timebase and interval to an observer in
// another process, but only when the interval changed or the phase of the
// timebase moved noticeably.
class ZELL_SERVICE_EXPORT VSyncParameterListener {
 public:
  // A phase change below this is not forwarded.
  static constexpr base::TimeDelta kMaxTimebaseSkew = base::Microseconds(25);

  explicit VSyncParameterListener(wirra::PendingRemote<wirram::VSyncParameterObserver> observer);
  VSyncParameterListener(const VSyncParameterListener&) = delete;
  VSyncParameterListener& operator=(const VSyncParameterListener&) = delete;
  ~VSyncParameterListener();

  void OnVSyncParametersUpdated(base::TimeTicks timebase, base::TimeDelta interval);

 private:
  bool ShouldSendUpdate(base::TimeTicks timebase, base::TimeDelta interval);

  wirra::Remote<wirram::VSyncParameterObserver> observer_;
  base::TimeDelta last_interval_;
  base::TimeTicks last_phase_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_VSYNC_PARAMETER_LISTENER_H_
