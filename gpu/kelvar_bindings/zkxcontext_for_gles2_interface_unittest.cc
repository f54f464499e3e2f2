/*
 * Checks the life of a context holder: creation, options, loss, purging, shader errors and
 * destruction. A support object records each attach and detach with the context's condition at
 * that moment, which turns the required order of steps into strings that can be compared.
 */
#include "gpu/kelvar_bindings/zkxcontext_for_gles2_interface.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/logging.h"
#include "base/test/mock_log.h"
#include "base/test/trace_recorder.h"
#include "base/trace_event/trace_event.h"
#include "gpu/capabilities.h"
#include "gpu/gpu_context_support.h"
#include "gpu/test/recording_gles2_interface.h"

namespace gpu {
namespace {

constexpr GLenum kExtensions = 0x1F03;

// Logs what it is told together with the state of the context concerned,
// and keeps a reference to the last attached context so its fate shows.
class ObservingSupport : public GpuContextSupport {
 public:
  // Asks for begin and end notices, which this class then ignores; the tests here look only at
  // attaching.
  bool TracksKelvarGLCalls() const override { return true; }
  void BeginKelvarGLCall() override {}
  void EndKelvarGLCall() override {}
  void AttachZkxContext(ZkxDirectContext* context) override {
    if (context) {
      // This extra reference keeps the context readable after the holder is gone, and adds one to
      // the count reported on detach.
      attached = kv_ref_sp(context);
      events.push_back("attach cache=" + std::to_string(context->getResourceCacheLimit()) +
                       (context->abandoned() ? " abandoned" : " live"));
    } else {
      events.push_back(std::string("detach") +
                       (attached && attached->abandoned() ? " abandoned" : " live") +
                       " refs=" + std::to_string(attached ? attached->getRefCntForTesting() : 0));
    }
  }

  std::vector<std::string> events;
  kv_sp<ZkxDirectContext> attached;
};

class ZkxContextForGLES2InterfaceTest : public ::testing::Test {
 protected:
  // The string must be in place before a holder is made, or creation fails.
  ZkxContextForGLES2InterfaceTest() { gl_.SetString(kExtensions, "GL_EXT_texture_storage"); }

  // The cache limit 1234 and the other budget 5678 differ, so swapped arguments would show up in
  // the tests.
  std::unique_ptr<ZkxContextForGLES2Interface> MakeHolder(bool norm16 = true, bool flag = true) {
    Capabilities capabilities;
    capabilities.texture_norm16 = norm16;
    return std::make_unique<ZkxContextForGLES2Interface>(&gl_, &support_, capabilities, 1234, 5678,
                                                         flag);
  }

  gles2::RecordingGLES2Interface gl_;
  ObservingSupport support_;
};

TEST_F(ZkxContextForGLES2InterfaceTest, CreationSetsTheCacheLimitThenAttachesAndDestructionDetaches) {
  auto holder = MakeHolder();
  ASSERT_TRUE(holder->context());
  EXPECT_EQ(support_.events, std::vector<std::string>{"attach cache=1234 live"});
  EXPECT_EQ(support_.attached.get(), holder->context());
  // The context draws through the GL interface over gl and support.
  ASSERT_TRUE(holder->context()->glInterface());
  // Discards whatever was logged while the context was being created.
  gl_.TakeLog();
  holder->context()->glInterface()->fFunctions.fFlush();
  EXPECT_EQ(gl_.log(), std::vector<std::string>{"Flush()"});

  holder.reset();
  // Abandoned before the detach, while the holder still held its reference;
  // released after it.
  EXPECT_EQ(support_.events,
            (std::vector<std::string>{"attach cache=1234 live", "detach abandoned refs=2"}));
  // Only the support object's reference is left, so the holder has let go of its own.
  EXPECT_TRUE(support_.attached->unique());
}

TEST_F(ZkxContextForGLES2InterfaceTest, OptionsOfTheContext) {
  struct {
    bool norm16;
    bool flag;
  } cases[] = {{true, true}, {false, false}, {true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "norm16 " << c.norm16 << ", flag " << c.flag);
    auto holder = MakeHolder(c.norm16, c.flag);
    ASSERT_TRUE(holder->context());
    const ZkxContextOptions& options = holder->context()->options();
    EXPECT_EQ(options.fShaderErrorSink, holder.get());
    EXPECT_FALSE(options.fCacheCoverageMasks);
    EXPECT_EQ(options.fAtlasTextureBudgetBytes, 5678u);
    EXPECT_EQ(options.fAllowNorm16Textures, c.norm16);
    EXPECT_EQ(options.fOffscreenSampleCount, 0);
    EXPECT_EQ(options.fPrecompileShaders, c.flag);
  }
}

// Runs the whole public surface of a holder without a context, including its destructor, which
// runs when the inner block ends.
TEST_F(ZkxContextForGLES2InterfaceTest, FailedCreationLeavesNoContextAndTellsNobody) {
  gles2::RecordingGLES2Interface gl;  // no extension string: the interface does not validate
  base::test::TraceRecorder recorder("gpu");
  {
    ZkxContextForGLES2Interface holder(&gl, &support_, Capabilities(), 1234, 5678, true);
    EXPECT_EQ(holder.context(), nullptr);
    holder.HandleContextLost();
    holder.PurgeGpuResources();
  }
  EXPECT_TRUE(support_.events.empty());
  // No event at all: the purge returned before it reached the trace call.
  EXPECT_EQ(recorder.size(), 0u);
}

// Losing the context abandons it but keeps the pointer, so callers of context() still get the same
// object and a purge is still passed on to it.
TEST_F(ZkxContextForGLES2InterfaceTest, LostContextStaysHeldAndIsStillPurged) {
  auto holder = MakeHolder();
  ZkxDirectContext* context = holder->context();
  holder->HandleContextLost();
  EXPECT_TRUE(context->abandoned());
  EXPECT_EQ(holder->context(), context);

  // Started after the loss, so it sees only what the purge emits.
  base::test::TraceRecorder recorder("gpu");
  holder->PurgeGpuResources();
  EXPECT_EQ(context->freeGpuResourcesCountForTesting(), 1);
  auto events = recorder.GetEventsByName("ZkxContext::freeGpuResources");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, TRACE_EVENT_PHASE_INSTANT);
  EXPECT_EQ(events[0].category, "gpu");
}

TEST_F(ZkxContextForGLES2InterfaceTest, ShaderCompileErrorIsOneErrorRecord) {
  auto holder = MakeHolder();
  {
    base::test::ScopedLogCapture log;
    // Goes through the sink stored in the context's options, the route the context itself would
    // use, and not through the holder directly.
    holder->context()->options().fShaderErrorSink->ReportShaderCompileError("void main() {}",
                                                                            "0:1: bad");
    auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].severity, logging::LOGGING_ERROR);
    EXPECT_EQ(entries[0].message,
              "Kelvar shader compilation error\n------------------------\nvoid main() {}\n"
              "Errors:\n0:1: bad");
    // The record's source file is matched without its extension.
    EXPECT_NE(entries[0].file.find("gpu/kelvar_bindings/zkxcontext_for_gles2_interface"),
              std::string::npos);
  }
  {
    base::test::ScopedLogCapture log;
    logging::LogSeverity previous = logging::GetMinLogLevel();
    // Raises the threshold above the error level, so the report is dropped; the old level is put
    // back before the check so that other tests are not affected.
    logging::SetMinLogLevel(logging::LOGGING_FATAL);
    holder->ReportShaderCompileError("s", "e");
    logging::SetMinLogLevel(previous);
    EXPECT_TRUE(log.entries().empty());
  }
}

}  // namespace
}  // namespace gpu
