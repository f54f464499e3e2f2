#ifndef ZELL_COMMON_GPU_RASTER_CONTEXT_PROVIDER_H_
#define ZELL_COMMON_GPU_RASTER_CONTEXT_PROVIDER_H_

#include "gpu/capabilities.h"
#include "gpu/raster_interface.h"
#include "gpu/shared_image_interface.h"

namespace zell {

// A GPU context with a raster interface, shared by reference count (hold it
// in a scoped_refptr; AddRef and Release are the reference operations).
class RasterContextProvider {
 public:
  virtual void AddRef() const = 0;
  virtual void Release() const = 0;

  virtual gpu::raster::RasterInterface* RasterInterface() = 0;
  virtual const gpu::Capabilities& ContextCapabilities() const = 0;
  // May be null for contexts that make no shared images.
  virtual gpu::SharedImageInterface* SharedImageInterface() = 0;

 protected:
  virtual ~RasterContextProvider() = default;
};

}  // namespace zell

#endif  // ZELL_COMMON_GPU_RASTER_CONTEXT_PROVIDER_H_
