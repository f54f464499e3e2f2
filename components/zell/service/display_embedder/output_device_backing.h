#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_OUTPUT_DEVICE_BACKING_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_OUTPUT_DEVICE_BACKING_H_

#include <cstddef>
#include <optional>
#include <vector>

#include "base/memory/unsafe_shared_memory_region.h"
#include "components/zell/service/service_export.h"
#include "gfx/geometry/size.h"

namespace zell {

// The largest viewport a backing serves, in bytes.
inline constexpr size_t kMaxBackingViewportBytes = 536870912;  // 512 MiB

// Bytes of an RGBA_8888 viewport; none for an empty size or an overflow.
ZELL_SERVICE_EXPORT std::optional<size_t> ViewportByteSize(const gfx::Size& size);

// The one shared pixel store of the direct Windows software devices of an
// output surface provider, sized for the largest of their viewports. The
// devices paint into it one after the other on the display compositor
// thread (no lock).
class ZELL_SERVICE_EXPORT OutputDeviceBacking {
 public:
  class Client {
   public:
    virtual const gfx::Size& GetViewportPixelSize() const = 0;
    // Drops any canvas over the backing's memory.
    virtual void ReleaseCanvas() = 0;

   protected:
    virtual ~Client() = default;
  };

  OutputDeviceBacking();
  OutputDeviceBacking(const OutputDeviceBacking&) = delete;
  OutputDeviceBacking& operator=(const OutputDeviceBacking&) = delete;
  ~OutputDeviceBacking();

  void RegisterClient(Client* client);
  // Removes every registration of `client`.
  void UnregisterClient(Client* client);
  // Drops the region (after every client released its canvas) when the
  // largest viewport's byte size changed.
  void ClientResized();
  // The region for a viewport of `viewport_size`, made for the largest
  // viewport when there is none; null for a viewport without byte size or
  // above the limit, or when the region cannot be made.
  const base::UnsafeSharedMemoryRegion* GetSharedMemoryRegion(const gfx::Size& viewport_size);

  // Which client painted into the region last (null: none since it was
  // made). A client whose canvas holds another's pixels repaints it.
  const Client* last_painter() const { return last_painter_; }
  void set_last_painter(const Client* client) { last_painter_ = client; }

  size_t created_size_for_testing() const { return created_size_; }

 private:
  size_t GetMaxViewportBytes() const;

  std::vector<Client*> clients_;
  base::UnsafeSharedMemoryRegion region_;
  size_t created_size_ = 0;
  const Client* last_painter_ = nullptr;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_OUTPUT_DEVICE_BACKING_H_
