#ifndef GPU_INTERFACE_BASE_H_
#define GPU_INTERFACE_BASE_H_

#include "gpu/gl_types.h"

namespace gpu {

// The sync-token operations common to the GPU command interfaces: write a
// fresh token, or make later commands wait for one.
class InterfaceBase {
 public:
  virtual ~InterfaceBase() = default;

  virtual void GenSyncTokenTAVORIN(GLbyte* sync_token) = 0;
  virtual void WaitSyncTokenTAVORIN(const GLbyte* sync_token) = 0;
};

}  // namespace gpu

#endif  // GPU_INTERFACE_BASE_H_
