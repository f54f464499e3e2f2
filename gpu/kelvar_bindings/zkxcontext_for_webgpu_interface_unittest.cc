/*
 * Runs the holder against an in-process WebGPU device and a support object that records what is
 * attached to it. The fakes keep their state outside the holder, so a test can end the holder's
 * scope and then look at what its destructor did. The cases cover a working device, dropped errors
 * and a destroyed device.
 */
#include "gpu/kelvar_bindings/zkxcontext_for_webgpu_interface.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/mock_log.h"
#include "gpu/capabilities.h"
#include "gpu/gpu_context_support.h"
#include "gpu/webgpu_client_interface.h"
#include "webgpu/webgpu.h"

namespace gpu {
namespace {

class OneDeviceClient : public WebGPUClientInterface {
 public:
  // The client owns the device until its own destructor runs, so the tests declare it before the
  // holder and it outlives the holder.
  OneDeviceClient() : device_(wgpuCreateInProcessDevice()) {}
  ~OneDeviceClient() override { wgpuDeviceRelease(device_); }
  WGPUDevice CurrentDevice() override { return device_; }

 private:
  WGPUDevice device_;
};

class AttachLoggingSupport : public GpuContextSupport {
 public:
  bool TracksKelvarGLCalls() const override { return false; }
  void BeginKelvarGLCall() override {}
  void EndKelvarGLCall() override {}
  void AttachZkxContext(ZkxDirectContext* context) override {
    // The cache limit is read at the moment of attaching, so the logged text also shows that the
    // limit was set first.
    events.push_back(context ? "attach cache=" + std::to_string(context->getResourceCacheLimit())
                             : std::string("detach"));
  }

  std::vector<std::string> events;
};

void CountError(WGPUErrorType type, const char* message, void* userdata) {
  ++*static_cast<int*>(userdata);
}

TEST(ZkxContextForWebGPUDeviceTest, ContextOnTheCurrentDeviceWithItsOptions) {
  OneDeviceClient webgpu;
  AttachLoggingSupport support;
  Capabilities capabilities;
  capabilities.texture_norm16 = true;
  {
    ZkxContextForWebGPUDevice holder(&webgpu, &support, capabilities, 1234, 5678);
    ASSERT_TRUE(holder.context());
    EXPECT_EQ(holder.context()->webGpuDevice(), webgpu.CurrentDevice());
    const ZkxContextOptions& options = holder.context()->options();
    EXPECT_EQ(options.fShaderErrorSink, &holder);
    EXPECT_FALSE(options.fCacheCoverageMasks);
    EXPECT_EQ(options.fAtlasTextureBudgetBytes, 5678u);
    EXPECT_TRUE(options.fAllowNorm16Textures);
    EXPECT_EQ(options.fOffscreenSampleCount, 0);
    // Compared with a default-built options object, so the check holds whatever the library's
    // default is.
    EXPECT_EQ(options.fPrecompileShaders, ZkxContextOptions().fPrecompileShaders);
    EXPECT_EQ(support.events, std::vector<std::string>{"attach cache=1234"});
  }
  EXPECT_EQ(support.events, (std::vector<std::string>{"attach cache=1234", "detach"}));
}

TEST(ZkxContextForWebGPUDeviceTest, UncapturedErrorsAndShaderErrorsAreDropped) {
  OneDeviceClient webgpu;
  AttachLoggingSupport support;
  int errors = 0;
  wgpuDeviceSetUncapturedErrorCallback(webgpu.CurrentDevice(), &CountError, &errors);
  // Proves that the counter is wired up; without this step an unchanged count later would mean
  // nothing.
  wgpuDeviceInjectError(webgpu.CurrentDevice(), WGPUErrorType_Validation, "before");
  ASSERT_EQ(errors, 1);

  // Construction replaces CountError on the same device, so the second injected error leaves
  // errors at 1.
  ZkxContextForWebGPUDevice holder(&webgpu, &support, Capabilities(), 1234, 5678);
  wgpuDeviceInjectError(webgpu.CurrentDevice(), WGPUErrorType_Validation, "after");
  EXPECT_EQ(errors, 1);

  base::test::ScopedLogCapture log;
  holder.ReportShaderCompileError("void main() {}", "0:1: bad");
  EXPECT_TRUE(log.entries().empty());
}

TEST(ZkxContextForWebGPUDeviceTest, LostDeviceGivesNoContextAndTellsNobody) {
  OneDeviceClient webgpu;
  AttachLoggingSupport support;
  wgpuDeviceDestroy(webgpu.CurrentDevice());
  {
    ZkxContextForWebGPUDevice holder(&webgpu, &support, Capabilities(), 1234, 5678);
    EXPECT_EQ(holder.context(), nullptr);
  }
  // A failed creation attaches nothing, and the destructor then sends no detach either, since it
  // tests context_ first.
  EXPECT_TRUE(support.events.empty());
}

}  // namespace
}  // namespace gpu
