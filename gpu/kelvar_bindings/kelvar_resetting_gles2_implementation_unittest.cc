/*
 * Checks which state groups each GL call reports to an attached 2D context, and that the call
 * still reaches the client underneath. Calls go into the client under test, come out as text in a
 * recording executor's log, and leave their masks in the context's list of resets. A table covers
 * the marking methods one by one, and separate tests cover attaching, the begin and end notices, a
 * method with a return value, and calls made through the 2D library's own GL interface. The reset
 * list keeps growing for the life of a context, so the tests compare either the whole list or just
 * its new tail.
 */
#include "gpu/kelvar_bindings/kelvar_resetting_gles2_implementation.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gpu/kelvar_bindings/gl_bindings_kelvar_cmd_buffer.h"
#include "gpu/test/recording_gles2_interface.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace gpu {
namespace {

using Masks = std::vector<uint32_t>;

// Wires a real client to a recording executor and makes a context that is left unattached, so each
// test decides when marking starts.
class KelvarResettingGLES2ImplementationTest : public ::testing::Test {
 protected:
  // The helper gets the executor, so what the client issues ends up in the executor's log. The
  // transfer buffer and the GPU control are null, as the calls made here do not depend on them.
  KelvarResettingGLES2ImplementationTest()
      : helper_(&executor_),
        gl_(&helper_, base::MakeRefCounted<gles2::ShareGroup>(), nullptr, false, false, false,
            nullptr),
        context_(ZkxDirectContext::MakeInProcess()) {}

  // Declaration order matters: the helper points at the executor and the client at the helper, so
  // each has to be built before, and destroyed after, the one that uses it.
  gles2::RecordingGLES2Interface executor_;
  gles2::GLES2CmdHelper helper_;
  KelvarResettingGLES2Implementation gl_;
  // Destroyed before gl_, which may still hold its address; that works because the client leaves
  // the attached context alone on destruction.
  kv_sp<ZkxDirectContext> context_;
};

// One table row: a call, the name it should be logged under, and the masks it should produce.
struct MarkCase {
  const char* method;
  // Takes the interface type, so the call is dispatched virtually, just as it is for code that
  // knows nothing of the marking client.
  std::function<void(gles2::GLES2Interface*)> call;
  // One element per notice, not per group: {0x420} is a single notice naming two groups, and {}
  // means that no notice is sent.
  Masks marks;
};

// Has rows for each method of NV_KELVAR_MARKING_GL_METHODS except LockDiscardableTextureTAVORIN,
// whose return value gets a test of its own. Methods that choose their group by argument have
// several rows, including ones that expect no mark. A method added to the macro should get a row
// here too.
std::vector<MarkCase> MarkCases() {
  // The lambdas that use these arrays capture with [=], which copies the whole array into the
  // closure. Capturing by reference would leave dangling pointers, since the calls run after this
  // function has returned.
  const GLuint ids[1] = {1};
  const GLfloat v[4] = {};
  const GLint iv[4] = {};
  const GLuint uiv[4] = {};
  const GLint box[4] = {};
  const GLenum attachments[1] = {0x8CE0};
  return {
      {"BindFramebuffer", [](auto* gl) { gl->BindFramebuffer(0x8D40, 1); }, {0x001}},
      {"BindRenderbuffer", [](auto* gl) { gl->BindRenderbuffer(0x8D41, 1); }, {0x001}},
      {"DeleteFramebuffers", [=](auto* gl) { gl->DeleteFramebuffers(1, ids); }, {0x001}},
      {"DeleteRenderbuffers", [=](auto* gl) { gl->DeleteRenderbuffers(1, ids); }, {0x001}},
      {"DiscardFramebufferEXT",
       [=](auto* gl) { gl->DiscardFramebufferEXT(0x8D40, 1, attachments); },
       {0x001}},
      {"FramebufferTexture2D",
       [](auto* gl) { gl->FramebufferTexture2D(0x8D40, 0x8CE0, 0x0DE1, 1, 0); },
       {0x001}},
      {"FramebufferTextureLayer",
       [](auto* gl) { gl->FramebufferTextureLayer(0x8D40, 0x8CE0, 1, 0, 0); },
       {0x001}},
      {"ActiveTexture", [](auto* gl) { gl->ActiveTexture(0x84C0); }, {0x002}},
      {"BindTexture", [](auto* gl) { gl->BindTexture(0x0DE1, 1); }, {0x002}},
      {"DeleteTextures", [=](auto* gl) { gl->DeleteTextures(1, ids); }, {0x002}},
      {"UnlockDiscardableTextureTAVORIN",
       [](auto* gl) { gl->UnlockDiscardableTextureTAVORIN(1); },
       {0x002}},
      {"Scissor", [](auto* gl) { gl->Scissor(0, 0, 1, 1); }, {0x004}},
      {"Viewport", [](auto* gl) { gl->Viewport(0, 0, 1, 1); }, {0x004}},
      {"WindowRectanglesEXT", [=](auto* gl) { gl->WindowRectanglesEXT(0x8F12, 1, box); }, {0x004}},
      {"BlendColor", [](auto* gl) { gl->BlendColor(0, 0, 0, 0); }, {0x008}},
      {"BlendEquation", [](auto* gl) { gl->BlendEquation(0x8006); }, {0x008}},
      {"BlendEquationSeparate", [](auto* gl) { gl->BlendEquationSeparate(0x8006, 0x8006); }, {0x008}},
      {"BlendFunc", [](auto* gl) { gl->BlendFunc(1, 0); }, {0x008}},
      {"BlendFuncSeparate", [](auto* gl) { gl->BlendFuncSeparate(1, 0, 1, 0); }, {0x008}},
      {"BindVertexArrayOES", [](auto* gl) { gl->BindVertexArrayOES(1); }, {0x020}},
      {"DeleteVertexArraysOES", [=](auto* gl) { gl->DeleteVertexArraysOES(1, ids); }, {0x020}},
      {"VertexAttribDivisorSLANT", [](auto* gl) { gl->VertexAttribDivisorSLANT(0, 1); }, {0x020}},
      {"EnableVertexAttribArray", [](auto* gl) { gl->EnableVertexAttribArray(0); }, {0x020}},
      {"DisableVertexAttribArray", [](auto* gl) { gl->DisableVertexAttribArray(0); }, {0x020}},
      {"VertexAttrib1f", [](auto* gl) { gl->VertexAttrib1f(0, 1); }, {0x020}},
      {"VertexAttrib1fv", [=](auto* gl) { gl->VertexAttrib1fv(0, v); }, {0x020}},
      {"VertexAttrib2f", [](auto* gl) { gl->VertexAttrib2f(0, 1, 2); }, {0x020}},
      {"VertexAttrib2fv", [=](auto* gl) { gl->VertexAttrib2fv(0, v); }, {0x020}},
      {"VertexAttrib3f", [](auto* gl) { gl->VertexAttrib3f(0, 1, 2, 3); }, {0x020}},
      {"VertexAttrib3fv", [=](auto* gl) { gl->VertexAttrib3fv(0, v); }, {0x020}},
      {"VertexAttrib4f", [](auto* gl) { gl->VertexAttrib4f(0, 1, 2, 3, 4); }, {0x020}},
      {"VertexAttrib4fv", [=](auto* gl) { gl->VertexAttrib4fv(0, v); }, {0x020}},
      {"VertexAttribI4i", [](auto* gl) { gl->VertexAttribI4i(0, 1, 2, 3, 4); }, {0x020}},
      {"VertexAttribI4iv", [=](auto* gl) { gl->VertexAttribI4iv(0, iv); }, {0x020}},
      {"VertexAttribI4ui", [](auto* gl) { gl->VertexAttribI4ui(0, 1, 2, 3, 4); }, {0x020}},
      {"VertexAttribI4uiv", [=](auto* gl) { gl->VertexAttribI4uiv(0, uiv); }, {0x020}},
      {"VertexAttribIPointer",
       [](auto* gl) { gl->VertexAttribIPointer(0, 2, 0x1404, 0, nullptr); },
       {0x020}},
      {"VertexAttribPointer",
       [](auto* gl) { gl->VertexAttribPointer(0, 2, 0x1406, 0, 0, nullptr); },
       {0x020}},
      {"StencilFunc", [](auto* gl) { gl->StencilFunc(0x0207, 0, 0xFF); }, {0x040}},
      {"StencilFuncSeparate", [](auto* gl) { gl->StencilFuncSeparate(0x0408, 0x0207, 0, 0xFF); }, {0x040}},
      {"StencilMask", [](auto* gl) { gl->StencilMask(0xFF); }, {0x040}},
      {"StencilMaskSeparate", [](auto* gl) { gl->StencilMaskSeparate(0x0408, 0xFF); }, {0x040}},
      {"StencilOp", [](auto* gl) { gl->StencilOp(0x1E00, 0x1E00, 0x1E00); }, {0x040}},
      {"StencilOpSeparate",
       [](auto* gl) { gl->StencilOpSeparate(0x0408, 0x1E00, 0x1E00, 0x1E00); },
       {0x040}},
      {"PixelStorei", [](auto* gl) { gl->PixelStorei(0x0CF5, 1); }, {0x080}},
      {"UseProgram", [](auto* gl) { gl->UseProgram(1); }, {0x100}},
      {"ColorMask", [](auto* gl) { gl->ColorMask(1, 1, 1, 0); }, {0x400}},
      {"DepthMask", [](auto* gl) { gl->DepthMask(0); }, {0x400}},
      {"FrontFace", [](auto* gl) { gl->FrontFace(0x0901); }, {0x400}},
      {"LineWidth", [](auto* gl) { gl->LineWidth(2); }, {0x400}},
      // Vertex input and other state in one call.
      {"DeleteBuffers", [=](auto* gl) { gl->DeleteBuffers(1, ids); }, {0x420}},
      // Buffer bindings by target.
      {"BindBuffer", [](auto* gl) { gl->BindBuffer(0x8892, 1); }, {0x020}},
      {"BindBuffer", [](auto* gl) { gl->BindBuffer(0x8893, 1); }, {0x020}},
      {"BindBuffer", [](auto* gl) { gl->BindBuffer(0x88EB, 1); }, {0x400}},
      {"BindBuffer", [](auto* gl) { gl->BindBuffer(0x88EC, 1); }, {0x400}},
      {"BindBuffer", [](auto* gl) { gl->BindBuffer(0x8C2A, 1); }, {0x400}},
      {"BindBuffer", [](auto* gl) { gl->BindBuffer(0x8A11, 1); }, {}},  // uniform buffer
      {"BindBufferBase", [](auto* gl) { gl->BindBufferBase(0x8892, 0, 1); }, {0x020}},
      {"BindBufferBase", [](auto* gl) { gl->BindBufferBase(0x88EC, 0, 1); }, {0x400}},
      {"BindBufferBase", [](auto* gl) { gl->BindBufferBase(0x8C8E, 0, 1); }, {}},  // feedback
      {"BindBufferRange", [](auto* gl) { gl->BindBufferRange(0x8893, 0, 1, 0, 4); }, {0x020}},
      {"BindBufferRange", [](auto* gl) { gl->BindBufferRange(0x88EB, 0, 1, 0, 4); }, {0x400}},
      {"BindBufferRange", [](auto* gl) { gl->BindBufferRange(0x8A11, 0, 1, 0, 4); }, {}},
      // Capabilities.
      {"Enable", [](auto* gl) { gl->Enable(0x0B44); }, {0x400}},
      {"Enable", [](auto* gl) { gl->Enable(0x0B71); }, {0x400}},
      {"Enable", [](auto* gl) { gl->Enable(0x0BD0); }, {0x400}},
      {"Enable", [](auto* gl) { gl->Enable(0x8037); }, {0x400}},
      {"Enable", [](auto* gl) { gl->Enable(0x8F65); }, {0x400}},
      {"Enable", [](auto* gl) { gl->Enable(0x0B90); }, {0x040}},
      {"Enable", [](auto* gl) { gl->Enable(0x0BE2); }, {0x008}},
      {"Enable", [](auto* gl) { gl->Enable(0x0C11); }, {0x004}},
      {"Enable", [](auto* gl) { gl->Enable(0x809D); }, {0x010}},
      {"Enable", [](auto* gl) { gl->Enable(0x8D69); }, {0x020}},
      {"Enable", [](auto* gl) { gl->Enable(0x8DB9); }, {0x001}},
      {"Enable", [](auto* gl) { gl->Enable(0x809E); }, {}},  // sample alpha to coverage
      {"Disable", [](auto* gl) { gl->Disable(0x0BE2); }, {0x008}},
      {"Disable", [](auto* gl) { gl->Disable(0x0B90); }, {0x040}},
      {"Disable", [](auto* gl) { gl->Disable(0x8DB9); }, {0x001}},
      {"Disable", [](auto* gl) { gl->Disable(0x809E); }, {}},
      // State the 2D library keeps that is changed beside the table above.
      {"CullFace", [](auto* gl) { gl->CullFace(0x0405); }, {0x400}},
      {"DepthFunc", [](auto* gl) { gl->DepthFunc(0x0201); }, {0x400}},
      {"PolygonOffset", [](auto* gl) { gl->PolygonOffset(1, 1); }, {0x400}},
      {"ColorMaskiOES", [](auto* gl) { gl->ColorMaskiOES(0, 1, 1, 1, 1); }, {0x400}},
      {"TexParameterf", [](auto* gl) { gl->TexParameterf(0x0DE1, 0x2801, 0x2601); }, {0x002}},
      {"TexParameterfv", [=](auto* gl) { gl->TexParameterfv(0x0DE1, 0x2801, v); }, {0x002}},
      {"TexParameteri", [](auto* gl) { gl->TexParameteri(0x0DE1, 0x2801, 0x2601); }, {0x002}},
      {"TexParameteriv", [=](auto* gl) { gl->TexParameteriv(0x0DE1, 0x2801, iv); }, {0x002}},
      {"SamplerParameterf", [](auto* gl) { gl->SamplerParameterf(1, 0x2801, 0x2601); }, {0x002}},
      {"SamplerParameteri", [](auto* gl) { gl->SamplerParameteri(1, 0x2801, 0x2601); }, {0x002}},
      {"SamplerParameteriv", [=](auto* gl) { gl->SamplerParameteriv(1, 0x2801, iv); }, {0x002}},
      {"BindSampler", [](auto* gl) { gl->BindSampler(0, 1); }, {0x002}},
      {"ReadBuffer", [](auto* gl) { gl->ReadBuffer(0x8CE0); }, {0x001}},
      {"DrawBuffersEXT", [=](auto* gl) { gl->DrawBuffersEXT(1, attachments); }, {0x001}},
      {"BlendEquationiOES", [](auto* gl) { gl->BlendEquationiOES(0, 0x8006); }, {0x008}},
      {"BlendFunciOES", [](auto* gl) { gl->BlendFunciOES(0, 1, 0); }, {0x008}},
      {"EnableiOES", [](auto* gl) { gl->EnableiOES(0x0BE2, 0); }, {0x008}},
      {"DisableiOES", [](auto* gl) { gl->DisableiOES(0x0BE2, 1); }, {0x008}},
      {"EnableiOES", [](auto* gl) { gl->EnableiOES(0x809E, 0); }, {}},
      // Methods that change no state the 2D library keeps.
      {"ClearColor", [](auto* gl) { gl->ClearColor(0, 0, 0, 0); }, {}},
      {"ClearStencil", [](auto* gl) { gl->ClearStencil(0); }, {}},
      {"Hint", [](auto* gl) { gl->Hint(0x8192, 0x1100); }, {}},
      {"BlendBarrierKHR", [](auto* gl) { gl->BlendBarrierKHR(); }, {}},
      {"DrawArrays", [](auto* gl) { gl->DrawArrays(0x0004, 0, 3); }, {}},
      {"Flush", [](auto* gl) { gl->Flush(); }, {}},
  };
}

// Cuts a log entry down to the method, so "BindTexture(...)" gives "BindTexture" and the table
// need not spell out arguments. An entry without a parenthesis comes back whole, because find then
// returns npos.
std::string MethodName(const std::string& logged) {
  return logged.substr(0, logged.find('('));
}

TEST_F(KelvarResettingGLES2ImplementationTest, EachCallReachesTheBaseAndMarksItsGroups) {
  // Attaching must not mark anything itself: the first row compares from index 0, so an extra
  // notice from here would show up there.
  gl_.AttachZkxContext(context_.get());
  // The number of resets already accounted for. The context's list is never cleared, so each row
  // looks only at what lies beyond this index.
  size_t marks_so_far = 0;
  for (const MarkCase& c : MarkCases()) {
    SCOPED_TRACE(c.method);
    // Drops earlier entries, so the log read after the call holds that call alone.
    executor_.TakeLog();
    c.call(&gl_);
    std::vector<std::string> log = executor_.TakeLog();
    // Stops the test unless there is exactly one entry: none would make log[0] invalid, and two
    // would mean the call was forwarded twice.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(MethodName(log[0]), c.method);
    // Copied into a local so that both iterators below come from the same vector.
    Masks all = context_->resetStatesForTesting();
    // If three resets were known and the row adds 0x002, the slice is {0x002}; if the row adds
    // none, the slice is empty and matches {}.
    EXPECT_EQ(Masks(all.begin() + marks_so_far, all.end()), c.marks);
    // Moves on even when the comparison failed, so one wrong row does not make the following rows
    // fail as well.
    marks_so_far = all.size();
  }
}

// Walks one client through its gating states: detached, attached inside a library call, attached
// outside one, and detached again.
TEST_F(KelvarResettingGLES2ImplementationTest, NothingIsMarkedWithoutContextOrDuringA2DLibraryCall) {
  EXPECT_TRUE(gl_.TracksKelvarGLCalls());
  gl_.Viewport(0, 0, 1, 1);  // nothing attached yet

  gl_.AttachZkxContext(context_.get());
  // The library's notices are sent by hand here, without its GL interface.
  gl_.BeginKelvarGLCall();
  gl_.BeginKelvarGLCall();  // not counted
  gl_.Viewport(0, 0, 1, 1);
  gl_.DeleteBuffers(0, nullptr);
  // Empty for two reasons: the Viewport call made before the attach was not remembered, and the
  // two calls after the begins were held back.
  EXPECT_EQ(context_->resetStatesForTesting(), Masks{});
  gl_.EndKelvarGLCall();  // one end clears it
  gl_.Viewport(0, 0, 1, 1);
  // The braces make a list with the single element 0x004, not a vector of that length. A counted
  // begin would still be open here and the list would be empty.
  EXPECT_EQ(context_->resetStatesForTesting(), Masks{0x004});

  // Detaches the context, which context_ keeps alive so that its list can still be read.
  gl_.AttachZkxContext(nullptr);
  gl_.UseProgram(1);
  // Unchanged, as UseProgram would otherwise have added 0x100.
  EXPECT_EQ(context_->resetStatesForTesting(), Masks{0x004});
  // Three Viewport calls, one DeleteBuffers and one UseProgram: suppressing a mark must never
  // suppress the call itself.
  EXPECT_EQ(executor_.log().size(), 5u);  // every call still reached the base
}

// Covers the one marking method that returns a value, which has to survive the marking step that
// follows the base's call.
TEST_F(KelvarResettingGLES2ImplementationTest, LockDiscardableTextureAnswersAsTheBaseAndMarksEitherWay) {
  gl_.AttachZkxContext(context_.get());
  for (bool locks : {true, false}) {
    // Sets what the executor returns, so both a successful and a refused lock are passed up
    // through the client.
    executor_.SetAnswer("LockDiscardableTextureTAVORIN", locks);
    EXPECT_EQ(gl_.LockDiscardableTextureTAVORIN(3), locks);
  }
  EXPECT_EQ(executor_.log(), (std::vector<std::string>{"LockDiscardableTextureTAVORIN(3)",
                                                       "LockDiscardableTextureTAVORIN(3)"}));
  // Two separate notices: the refused lock marks as well, and equal masks in a row are not folded
  // into one.
  EXPECT_EQ(context_->resetStatesForTesting(), (Masks{0x002, 0x002}));
}

// The 2D library's GL interface over this client: its own calls mark
// nothing, the same calls made by others do.
TEST_F(KelvarResettingGLES2ImplementationTest, OnlyCallsFromOutsideThe2DLibraryMark) {
  // Must come before the interface is created, which does not validate without an extension
  // string.
  executor_.SetString(0x1F03, "GL_EXT_texture_storage");
  // The client is passed twice, once as the GL to call and once as the support object that
  // receives the begin and end notices.
  kv_sp<ZkxGLInterface> interface = CreateZkxGLInterfaceForGLES2(&gl_, &gl_);
  gl_.AttachZkxContext(context_.get());
  // A reference into the interface, valid while the local smart pointer holds it.
  const ZkxGLInterface::Functions& f = interface->fFunctions;
  // These go through the library's function table, which brackets them with the notices, so the
  // client sees them as the library's own.
  f.fBindFramebuffer(0x8D40, 1);
  f.fEnable(0x0BE2);
  f.fUseProgram(2);
  f.fDeleteBuffers(0, nullptr);
  EXPECT_EQ(context_->resetStatesForTesting(), Masks{});
  // Made directly on the client. That they mark also shows that the bracketed calls above closed
  // their last begin. Enable(0x0BE2) is used on both routes, so only the route can explain the
  // difference.
  gl_.BindFramebuffer(0x8D40, 0);
  gl_.Enable(0x0BE2);
  EXPECT_EQ(context_->resetStatesForTesting(), (Masks{0x001, 0x008}));
}

}  // namespace
}  // namespace gpu
