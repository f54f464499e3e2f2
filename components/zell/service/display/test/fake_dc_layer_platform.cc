/*
 * Swaps itself in as the overlay platform on construction and puts the former one back on
 * destruction, so nested fakes must end in reverse order of creation.
 */
#include "components/zell/service/display/test/fake_dc_layer_platform.h"

#include <algorithm>

namespace zell {

FakeDCLayerPlatform::FakeDCLayerPlatform() : previous_(DCLayerPlatform::SetForTesting(this)) {}

FakeDCLayerPlatform::~FakeDCLayerPlatform() {
  DCLayerPlatform::SetForTesting(previous_);
}

void FakeDCLayerPlatform::NotifyCapsChanged() {
  // Walks a copy, since an observer that removes itself when told would otherwise disturb the
  // loop.
  for (Observer* observer : std::vector<Observer*>(observers))
    observer->OnOverlayCapsChanged();
}

uint32_t FakeDCLayerPlatform::GetOverlaySupportFlags(uint32_t dxgi_format) {
  return dxgi_format == kFormatR10G10B10A2 ? rgb10_overlay_support_flags : 0;
}

void FakeDCLayerPlatform::AddObserver(Observer* observer) {
  observers.push_back(observer);
}

void FakeDCLayerPlatform::RemoveObserver(Observer* observer) {
  std::erase(observers, observer);
}

}  // namespace zell
