#ifndef GPU_GPU_CONTEXT_SUPPORT_H_
#define GPU_GPU_CONTEXT_SUPPORT_H_

class ZkxDirectContext;

// The context-support object beside a GLES2 interface, as far as the 2D
// library's GL bindings use it. A support that answers TracksKelvarGLCalls()
// with true is given BeginKelvarGLCall() right before and EndKelvarGLCall()
// right after each GL call of the 2D library; AttachZkxContext() names the
// 2D GPU context that draws on the GLES2 context (null detaches it).
class GpuContextSupport {
 public:
  virtual ~GpuContextSupport() = default;

  virtual bool TracksKelvarGLCalls() const = 0;
  virtual void BeginKelvarGLCall() = 0;
  virtual void EndKelvarGLCall() = 0;
  virtual void AttachZkxContext(ZkxDirectContext* context) = 0;
};

#endif  // GPU_GPU_CONTEXT_SUPPORT_H_
