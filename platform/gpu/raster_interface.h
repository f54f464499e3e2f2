#ifndef GPU_RASTER_INTERFACE_H_
#define GPU_RASTER_INTERFACE_H_

#include "gpu/gl_types.h"

namespace gpu::raster {

// The raster command interface of a GPU context, as far as compositor
// clients use it; its sync-token operations are those of the GLES2
// interface, in the same places.
class RasterInterface {
 public:
  virtual ~RasterInterface() = default;

  virtual void GenUnverifiedSyncTokenTAVORIN(GLbyte* sync_token) = 0;
  virtual void VerifySyncTokensTAVORIN(GLbyte** sync_tokens, GLsizei count) = 0;
};

}  // namespace gpu::raster

#endif  // GPU_RASTER_INTERFACE_H_
