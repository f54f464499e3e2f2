#include "components/zell/service/display_embedder/software_output_device_win.h"

#include <memory>
#include <utility>

#include "services/zell/privileged/wirram/compositing/display_private.wirram.h"

namespace zell {

// Apart from the devices: the choice asks the host's display client, whose
// interface comes with the service's whole IDL, while the devices need the
// layered window updater's module alone.

std::unique_ptr<SoftwareOutputDevice> CreateSoftwareOutputDeviceWin(
    gpu::SurfaceHandle window,
    OutputDeviceBacking* backing,
    wirram::DisplayClient* display_client,
    SoftwareWindowSystem* window_system,
    scoped_refptr<base::SequencedTaskRunner> task_runner) {
  if (window_system->NeedsToUseLayerWindow(window)) {
    wirra::PendingRemote<wirram::LayeredWindowUpdater> updater;
    wirra::PendingReceiver<wirram::LayeredWindowUpdater> receiver =
        updater.InitWithNewPipeAndPassReceiver();
    // Without a display client the receiver closes, and the device
    // acknowledges its swaps at once.
    if (display_client)
      display_client->CreateLayeredWindowUpdater(std::move(receiver));
    return std::make_unique<SoftwareOutputDeviceWinProxy>(window, window_system, std::move(updater),
                                                          std::move(task_runner));
  }
  return std::make_unique<SoftwareOutputDeviceWinDirect>(window, window_system, backing,
                                                         std::move(task_runner));
}

}  // namespace zell
