#ifndef GFX_VSYNC_PROVIDER_H_
#define GFX_VSYNC_PROVIDER_H_

#include "base/functional/callback.h"
#include "base/time/time.h"

namespace gfx {

// Tells the timebase and interval of a display's vertical sync.
class VSyncProvider {
 public:
  using UpdateVSyncCallback =
      base::OnceCallback<void(const base::TimeTicks timebase, const base::TimeDelta interval)>;

  virtual ~VSyncProvider() = default;

  // Runs |callback| with the parameters, now or later, on the caller's
  // sequence.
  virtual void GetVSyncParameters(UpdateVSyncCallback callback) = 0;
  // The parameters at once, when the provider has them; false otherwise.
  virtual bool GetVSyncParametersIfAvailable(base::TimeTicks* timebase,
                                             base::TimeDelta* interval) = 0;
  virtual bool SupportGetVSyncParametersIfAvailable() const = 0;
  // The timebase comes from the display hardware's clock.
  virtual bool IsHWClock() const = 0;
};

}  // namespace gfx

#endif  // GFX_VSYNC_PROVIDER_H_
