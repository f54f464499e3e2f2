#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FAKE_DC_LAYER_PLATFORM_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FAKE_DC_LAYER_PLATFORM_H_

#include <stdint.h>

#include <vector>

#include "components/zell/service/display/dc_layer_overlay_processor.h"

namespace zell {

// Overlay capabilities scripted by a test; installed as the process-wide
// platform while it lives.
class FakeDCLayerPlatform : public DCLayerPlatform {
 public:
  FakeDCLayerPlatform();
  ~FakeDCLayerPlatform() override;

  // Tells every observer that the capabilities changed.
  void NotifyCapsChanged();

  bool OverlaysSupported() override { return overlays_supported; }
  bool SystemHDREnabled() override { return system_hdr_enabled; }
  uint32_t GetOverlaySupportFlags(uint32_t dxgi_format) override;
  bool SupportMediaFoundationClearPlayback() override { return mf_clear_playback; }
  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;

  bool overlays_supported = true;
  bool system_hdr_enabled = false;
  uint32_t rgb10_overlay_support_flags = 0;
  bool mf_clear_playback = false;
  std::vector<Observer*> observers;

 private:
  DCLayerPlatform* previous_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FAKE_DC_LAYER_PLATFORM_H_
