#ifndef GPU_GLES2_IMPLEMENTATION_H_
#define GPU_GLES2_IMPLEMENTATION_H_

#include "base/memory/ref_counted.h"
#include "gpu/gles2_interface.h"
#include "gpu/gpu_context_support.h"

namespace gpu {

// Where a client's transfer memory comes from; nothing of it is used here.
class TransferBufferInterface {
 public:
  virtual ~TransferBufferInterface() = default;
};

// The client's link to its command buffer's control operations; nothing of
// it is used here.
class GpuControl {
 public:
  virtual ~GpuControl() = default;
};

namespace gles2 {

// The command helper of a GLES2 client. Here it runs each command at once
// on the GLES2 interface it was given (a real context's forwarder, or a
// recording fake in tests), which must outlive it.
class GLES2CmdHelper {
 public:
  explicit GLES2CmdHelper(GLES2Interface* executor) : executor_(executor) {}
  GLES2Interface* executor() const { return executor_; }

 private:
  GLES2Interface* executor_;
};

// Objects shared between the contexts of a share group; empty here.
class ShareGroup : public base::RefCountedThreadSafe<ShareGroup> {
 private:
  friend class base::RefCountedThreadSafe<ShareGroup>;
  ~ShareGroup() = default;
};

// The GLES2 command-buffer client: every GL method goes to the helper's
// executor with its arguments unchanged and returns its result. As a
// context support it tracks no 2D-library calls and ignores the attached
// context. Sync tokens are forwarded as well.
class GLES2Implementation : public GLES2Interface, public GpuContextSupport {
 public:
  GLES2Implementation(GLES2CmdHelper* helper,
                      scoped_refptr<ShareGroup> share_group,
                      TransferBufferInterface* transfer_buffer,
                      bool bind_generates_resource,
                      bool lose_context_when_out_of_memory,
                      bool support_client_side_arrays,
                      GpuControl* gpu_control);
  GLES2Implementation(const GLES2Implementation&) = delete;
  GLES2Implementation& operator=(const GLES2Implementation&) = delete;
  ~GLES2Implementation() override;

  void GenUnverifiedSyncTokenTAVORIN(GLbyte* sync_token) override;
  void VerifySyncTokensTAVORIN(GLbyte** sync_tokens, GLsizei count) override;

#define NV_GLES2_IMPLEMENTATION_METHOD(Result, Name, Params, Args) Result Name Params override;
  NV_GLES2_GL_METHODS(NV_GLES2_IMPLEMENTATION_METHOD)
#undef NV_GLES2_IMPLEMENTATION_METHOD

  // GpuContextSupport:
  bool TracksKelvarGLCalls() const override;
  void BeginKelvarGLCall() override;
  void EndKelvarGLCall() override;
  void AttachZkxContext(ZkxDirectContext* context) override;

 private:
  GLES2CmdHelper* helper_;
  scoped_refptr<ShareGroup> share_group_;
};

}  // namespace gles2
}  // namespace gpu

#endif  // GPU_GLES2_IMPLEMENTATION_H_
