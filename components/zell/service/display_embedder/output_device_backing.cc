/*
 * Sizes, creates and drops one memory region shared by the registered clients. The region is made
 * on the first valid request, at the byte size of the largest eligible viewport, which
 * created_size_ records. When a resize or unregistration changes that maximum, the remaining
 * clients release their canvases before the region goes, and the next request makes a new one.
 */
#include "components/zell/service/display_embedder/output_device_backing.h"

#include <algorithm>

#include "base/logging.h"
#include "base/numerics/checked_math.h"

namespace zell {

std::optional<size_t> ViewportByteSize(const gfx::Size& size) {
  if (size.width() <= 0 || size.height() <= 0)
    return std::nullopt;
  // 32 bits per pixel: whole bytes per row.
  base::CheckedNumeric<size_t> bytes = size.width();
  bytes *= 4;
  bytes *= size.height();
  if (!bytes.IsValid())
    return std::nullopt;
  return bytes.ValueOrDie();
}

OutputDeviceBacking::OutputDeviceBacking() = default;

OutputDeviceBacking::~OutputDeviceBacking() = default;

void OutputDeviceBacking::RegisterClient(Client* client) {
  clients_.push_back(client);
}

void OutputDeviceBacking::UnregisterClient(Client* client) {
  // Erased first, so the departing client neither counts towards the new maximum nor gets a
  // ReleaseCanvas() call.
  std::erase(clients_, client);
  if (last_painter_ == client)
    last_painter_ = nullptr;
  ClientResized();
}

void OutputDeviceBacking::ClientResized() {
  // Compares bytes, not dimensions: a sole client going from 200x100 to 100x200 stays at 80000 and
  // keeps the region.
  if (GetMaxViewportBytes() == created_size_)
    return;
  for (Client* client : clients_)
    client->ReleaseCanvas();
  region_ = base::UnsafeSharedMemoryRegion();
  created_size_ = 0;
  last_painter_ = nullptr;
}

const base::UnsafeSharedMemoryRegion* OutputDeviceBacking::GetSharedMemoryRegion(
    const gfx::Size& viewport_size) {
  const std::optional<size_t> bytes = ViewportByteSize(viewport_size);
  if (!bytes || *bytes > kMaxBackingViewportBytes)
    return nullptr;
  // No size check here, so a client that grew must call ClientResized() first.
  if (region_.IsValid())
    return &region_;
  const size_t max_bytes = GetMaxViewportBytes();
  region_ = base::UnsafeSharedMemoryRegion::Create(max_bytes);
  if (!region_.IsValid()) {
    LOG(ERROR) << "Shared memory region create failed on " << max_bytes << " bytes";
    return nullptr;
  }
  created_size_ = max_bytes;
  last_painter_ = nullptr;
  return &region_;
}

size_t OutputDeviceBacking::GetMaxViewportBytes() const {
  // Starts at 1 so that Create() is never asked for zero bytes.
  size_t max_bytes = 1;
  for (const Client* client : clients_) {
    const std::optional<size_t> bytes = ViewportByteSize(client->GetViewportPixelSize());
    if (bytes && *bytes <= kMaxBackingViewportBytes)
      max_bytes = std::max(max_bytes, *bytes);
  }
  return max_bytes;
}

}  // namespace zell
