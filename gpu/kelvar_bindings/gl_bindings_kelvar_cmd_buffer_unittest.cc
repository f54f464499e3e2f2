/*
 * Checks the GL interface built over a recording fake: which GLES2 method each entry reaches, with
 * what arguments, result and notices, and which entries stay empty or end the process. The fake
 * and the support object write to one log, so a test can compare the order of notices and calls as
 * a list of strings. The broad tests expand the library's own entry list through macros, so an
 * entry added to that list is covered without a change to the loops. Building an interface already
 * logs an extension read, so a test that inspects later calls empties the log first.
 */
#include "gpu/kelvar_bindings/gl_bindings_kelvar_cmd_buffer.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "gpu/gpu_context_support.h"
#include "gpu/test/recording_gles2_interface.h"

namespace gpu {
namespace {

constexpr GLenum kVersion = 0x1F02;
constexpr GLenum kRenderer = 0x1F01;
constexpr GLenum kExtensions = 0x1F03;

// Notes each notice in the GL fake's log, so notices and calls show in order.
class NoticeLoggingSupport : public GpuContextSupport {
 public:
  // `gl` is the same fake the interface calls, and it must outlive this object, which keeps only
  // the pointer.
  NoticeLoggingSupport(gles2::RecordingGLES2Interface* gl, bool tracks) : gl_(gl), tracks_(tracks) {}

  bool TracksKelvarGLCalls() const override { return tracks_; }
  void BeginKelvarGLCall() override { gl_->Note("Begin"); }
  void EndKelvarGLCall() override { gl_->Note("End"); }
  // The tests here build only the interface, so there is no context to keep.
  void AttachZkxContext(ZkxDirectContext* context) override {}

 private:
  gles2::RecordingGLES2Interface* gl_;
  bool tracks_;
};

// The GLES2 method behind each entry whose name differs from it.
const std::map<std::string, std::string>& RenamedEntries() {
  // Built once and returned by reference. The lookup in the forwarding test compares find() and
  // end() from separate calls, which is valid only because both come from this one map.
  static const std::map<std::string, std::string> kRenamed = {
      {"BeginQuery", "BeginQueryEXT"},
      {"EndQuery", "EndQueryEXT"},
      {"GenQueries", "GenQueriesEXT"},
      {"DeleteQueries", "DeleteQueriesEXT"},
      {"GetQueryiv", "GetQueryivEXT"},
      {"GetQueryObjectuiv", "GetQueryObjectuivEXT"},
      {"BindVertexArray", "BindVertexArrayOES"},
      {"GenVertexArrays", "GenVertexArraysOES"},
      {"DeleteVertexArrays", "DeleteVertexArraysOES"},
      {"DrawArraysInstanced", "DrawArraysInstancedSLANT"},
      {"DrawElementsInstanced", "DrawElementsInstancedSLANT"},
      {"VertexAttribDivisor", "VertexAttribDivisorSLANT"},
      {"BlitFramebuffer", "BlitFramebufferTAVORIN"},
      {"RenderbufferStorageMultisample", "RenderbufferStorageMultisampleTAVORIN"},
      {"RenderbufferStorageMultisampleES2EXT", "RenderbufferStorageMultisampleEXT"},
      {"FramebufferTexture2DMultisample", "FramebufferTexture2DMultisampleEXT"},
      {"TexStorage2D", "TexStorage2DEXT"},
      {"DiscardFramebuffer", "DiscardFramebufferEXT"},
      {"DrawBuffers", "DrawBuffersEXT"},
      {"BindFragDataLocation", "BindFragDataLocationEXT"},
      {"BindFragDataLocationIndexed", "BindFragDataLocationIndexedEXT"},
      {"BlendBarrier", "BlendBarrierKHR"},
      {"InsertEventMarker", "InsertEventMarkerEXT"},
      {"PushGroupMarker", "PushGroupMarkerEXT"},
      {"PopGroupMarker", "PopGroupMarkerEXT"},
      {"WindowRectangles", "WindowRectanglesEXT"},
      {"BindUniformLocation", "BindUniformLocationTAVORIN"},
      {"MapBufferSubData", "MapBufferSubDataTAVORIN"},
      {"UnmapBufferSubData", "UnmapBufferSubDataTAVORIN"},
      {"MapTexSubImage2D", "MapTexSubImage2DTAVORIN"},
      {"UnmapTexSubImage2D", "UnmapTexSubImage2DTAVORIN"},
  };
  return kRenamed;
}

// Entries that are filled but do not forward.
bool IsOwnEntry(const std::string& entry) {
  // These cannot go through the zero-argument sweep: GetString gives no notices, so its log would
  // not match, and the other three would end the test process.
  return entry == "GetString" || entry == "GetProgramBinary" || entry == "ProgramBinary" ||
         entry == "ProgramParameteri";
}

std::string MethodName(const std::string& logged) {
  // "Scissor(-1, 2, 300, 4)" gives "Scissor". A notice such as "Begin" has no parenthesis, so
  // find() returns npos and the whole text is kept.
  return logged.substr(0, logged.find('('));
}

// `entry` comes first so that the sweep can build a call from the name alone. `has_result` stays
// false for a void entry, whose `result` then means nothing.
struct ForwardedCall {
  std::string entry;
  std::vector<std::string> log;
  bool has_result = false;
  uint64_t result = 0;
};

// Calls `entry` with zero arguments and keeps its result's bits.
template <typename R, typename... A>
void CallWithZeros(const ZkxGLFunction<R(A...)>& entry, ForwardedCall* call) {
  // R and A are deduced from the entry's signature, so one template serves them all. A{} gives 0,
  // 0.0f or a null pointer, depending on the parameter type.
  if constexpr (std::is_void_v<R>) {
    entry(A{}...);
  } else {
    R result = entry(A{}...);
    call->has_result = true;
    // A pointer cannot be converted to an integer with static_cast, so it goes through uintptr_t.
    // Either way the result can be compared with the 64-bit answer set for the method.
    if constexpr (std::is_pointer_v<R>)
      call->result = reinterpret_cast<uintptr_t>(result);
    else
      call->result = static_cast<uint64_t>(result);
  }
}

// Calls every forwarding entry of `interface` with zero arguments, each
// method answering a value of its own (its index + 2, so also nonzero as a
// GLboolean), and returns what each call logged and answered.
std::vector<ForwardedCall> CallEveryForwardingEntry(const ZkxGLInterface& interface,
                                                    gles2::RecordingGLES2Interface* gl,
                                                    std::map<std::string, uint64_t>* answers) {
  // Separate values make a mix-up visible: an entry bound to another method of the same signature
  // would return that method's number.
  uint64_t next = 2;
// The method name is the key both in the fake and in `answers`, so the caller can look up what a
// method was told to return.
#define NV_SET_ANSWER(Result, Name, Params, Args) \
  (*answers)[#Name] = next;                       \
  gl->SetAnswer(#Name, next++);
  NV_GLES2_GL_METHODS(NV_SET_ANSWER)
#undef NV_SET_ANSWER
  std::vector<ForwardedCall> calls;
// The first TakeLog drops whatever was logged before, such as the extension read made while
// building. The second then holds this call alone. Empty entries are skipped here and checked by
// EntriesOutsideTheListStayEmpty.
#define NV_CALL_ENTRY(Result, Name, Params)                 \
  if (interface.fFunctions.f##Name && !IsOwnEntry(#Name)) { \
    gl->TakeLog();                                          \
    ForwardedCall call{#Name};                              \
    CallWithZeros(interface.fFunctions.f##Name, &call);     \
    call.log = gl->TakeLog();                               \
    calls.push_back(std::move(call));                       \
  }
  ZKX_GL_FUNCTIONS(NV_CALL_ENTRY)
#undef NV_CALL_ENTRY
  return calls;
}

TEST(GLBindingsKelvarCmdBufferTest, ForwardingEntriesReachTheirMethodBracketedByNotices) {
  // Holds GLES2 method names, not entry names: the TexStorage2D entry is listed as
  // TexStorage2DEXT. A change to a binding needs the same change here and, where the two names
  // differ, in RenamedEntries.
  const std::set<std::string> kBoundMethods = {
      "ActiveTexture", "AttachShader", "BeginQueryEXT", "BindAttribLocation", "BindBuffer",
      "BindFragDataLocationEXT", "BindFragDataLocationIndexedEXT", "BindFramebuffer",
      "BindRenderbuffer", "BindSampler", "BindTexture", "BindUniformLocationTAVORIN",
      "BindVertexArrayOES", "BlendBarrierKHR", "BlendColor", "BlendEquation", "BlendFunc",
      "BlitFramebufferTAVORIN", "BufferData", "BufferSubData", "CheckFramebufferStatus", "Clear",
      "ClearColor", "ClearStencil", "ClientWaitSync", "ColorMask", "CompileShader",
      "CompressedTexImage2D", "CompressedTexSubImage2D", "CopyBufferSubData", "CopyTexSubImage2D",
      "CreateProgram", "CreateShader", "CullFace", "DeleteBuffers", "DeleteFramebuffers",
      "DeleteProgram", "DeleteQueriesEXT", "DeleteRenderbuffers", "DeleteSamplers", "DeleteShader",
      "DeleteSync", "DeleteTextures", "DeleteVertexArraysOES", "DepthMask", "Disable",
      "DisableVertexAttribArray", "DiscardFramebufferEXT", "DrawArrays", "DrawArraysInstancedSLANT",
      "DrawBuffersEXT", "DrawElements", "DrawElementsInstancedSLANT", "DrawRangeElements", "Enable",
      "EnableVertexAttribArray", "EndQueryEXT", "FenceSync", "Finish", "Flush",
      "FlushMappedBufferRange", "FramebufferRenderbuffer", "FramebufferTexture2D",
      "FramebufferTexture2DMultisampleEXT", "FrontFace", "GenBuffers", "GenerateMipmap",
      "GenFramebuffers", "GenQueriesEXT", "GenRenderbuffers", "GenSamplers", "GenTextures",
      "GenVertexArraysOES", "GetBufferParameteriv", "GetError", "GetFloatv",
      "GetFramebufferAttachmentParameteriv", "GetIntegerv", "GetInternalformativ",
      "GetProgramInfoLog", "GetProgramiv", "GetQueryivEXT", "GetQueryObjectuivEXT",
      "GetRenderbufferParameteriv", "GetShaderInfoLog", "GetShaderiv", "GetShaderPrecisionFormat",
      "GetStringi", "GetUniformLocation", "InsertEventMarkerEXT", "InvalidateFramebuffer",
      "InvalidateSubFramebuffer", "IsSync", "IsTexture", "LineWidth", "LinkProgram",
      "MapBufferRange", "MapBufferSubDataTAVORIN", "MapTexSubImage2DTAVORIN", "PixelStorei",
      "PopGroupMarkerEXT", "PushGroupMarkerEXT", "ReadBuffer", "ReadPixels", "RenderbufferStorage",
      "RenderbufferStorageMultisampleTAVORIN", "RenderbufferStorageMultisampleEXT",
      "SamplerParameterf", "SamplerParameteri", "SamplerParameteriv", "Scissor", "ShaderSource",
      "StencilFunc", "StencilFuncSeparate", "StencilMask", "StencilMaskSeparate", "StencilOp",
      "StencilOpSeparate", "TexImage2D", "TexParameterf", "TexParameterfv", "TexParameteri",
      "TexParameteriv", "TexStorage2DEXT", "TexSubImage2D", "Uniform1f", "Uniform1fv", "Uniform1i",
      "Uniform1iv", "Uniform2f", "Uniform2fv", "Uniform2i", "Uniform2iv", "Uniform3f", "Uniform3fv",
      "Uniform3i", "Uniform3iv", "Uniform4f", "Uniform4fv", "Uniform4i", "Uniform4iv",
      "UniformMatrix2fv", "UniformMatrix3fv", "UniformMatrix4fv", "UnmapBufferSubDataTAVORIN",
      "UnmapTexSubImage2DTAVORIN", "UseProgram", "VertexAttrib1f", "VertexAttrib2fv",
      "VertexAttrib3fv", "VertexAttrib4fv", "VertexAttribDivisorSLANT", "VertexAttribIPointer",
      "VertexAttribPointer", "Viewport", "WaitSync", "WindowRectanglesEXT"};
  // A set drops duplicates, so a name typed twice above would leave 156 and stop the test here.
  ASSERT_EQ(kBoundMethods.size(), 157u);

  for (bool tracks : {false, true}) {
    SCOPED_TRACE(tracks ? "support tracks calls" : "support does not track calls");
    // A new fake for each pass, so no log or answer carries over from the untracked run to the
    // tracked one.
    gles2::RecordingGLES2Interface gl;
    NoticeLoggingSupport support(&gl, tracks);
    kv_sp<ZkxGLInterface> interface = CreateZkxGLInterfaceForGLES2(&gl, &support);
    ASSERT_TRUE(interface);
    EXPECT_EQ(interface->fStandard, ZkxGLStandard::kGLES);

    std::map<std::string, uint64_t> answers;
    std::set<std::string> reached;
    for (const ForwardedCall& call : CallEveryForwardingEntry(*interface, &gl, &answers)) {
      SCOPED_TRACE(call.entry);
      auto renamed = RenamedEntries().find(call.entry);
      // An entry missing from the map is expected to reach a method of its own name.
      const std::string method = renamed == RenamedEntries().end() ? call.entry : renamed->second;
      std::vector<std::string> expected_log = {method};
      if (tracks)
        expected_log = {"Begin", method, "End"};
      std::vector<std::string> log = call.log;
      for (std::string& entry : log)
        entry = MethodName(entry);
      // Compares the whole log, so an entry that calls nothing, calls twice or puts a notice on
      // the wrong side fails. Arguments are cut off here and checked in ArgumentsPassUnchanged.
      EXPECT_EQ(log, expected_log);
      if (call.has_result) {
        // `answers` is keyed by method name, so the renamed form has to be used. A missing key
        // would read as 0, which is never set as an answer.
        EXPECT_EQ(call.result, answers[method]);
      }
      reached.insert(method);
    }
    // Equality works both ways: a method in the list that no entry reaches fails, and so does a
    // reached method that is not in the list.
    EXPECT_EQ(reached, kBoundMethods);
  }
}

TEST(GLBindingsKelvarCmdBufferTest, ArgumentsPassUnchanged) {
  gles2::RecordingGLES2Interface gl;
  NoticeLoggingSupport support(&gl, false);
  kv_sp<ZkxGLInterface> interface = CreateZkxGLInterfaceForGLES2(&gl, &support);
  // Drops the extension read made while building, so the log below holds just the four calls.
  gl.TakeLog();
  const ZkxGLInterface::Functions& f = interface->fFunctions;
  const GLchar* sources[] = {"void main() {}"};
  // The length of the source text without its terminator.
  const GLint lengths[] = {14};
  // The values differ from one another, so swapped arguments would show. The negative one would
  // show a lost sign.
  f.fScissor(-1, 2, 300, 4);
  f.fBlendColor(0.25f, 0.5f, 1.0f, 0.0f);
  f.fRenderbufferStorageMultisampleES2EXT(0x8D41, 4, 0x8058, 16, 8);
  f.fShaderSource(7, 1, sources, lengths);
  char expected_source[64];
  // The expected text holds the addresses of the two arrays, so it matches only if the entry
  // passes on the very same pointers and not copies of the arrays.
  std::snprintf(expected_source, sizeof(expected_source), "ShaderSource(7, 1, %p, %p)",
                static_cast<const void*>(sources), static_cast<const void*>(lengths));
  // The fake writes enums in decimal: 0x8D41 appears as 36161 and 0x8058 as 32856.
  EXPECT_EQ(gl.log(), (std::vector<std::string>{
                          "Scissor(-1, 2, 300, 4)",
                          "BlendColor(0.25, 0.5, 1, 0)",
                          "RenderbufferStorageMultisampleEXT(36161, 4, 32856, 16, 8)",
                          expected_source,
                      }));
}

TEST(GLBindingsKelvarCmdBufferTest, GetStringReportsES2ItselfAndAsksGlForOtherNames) {
  gles2::RecordingGLES2Interface gl;
  // Differs from the text the entry must return, so an answer taken from `gl` would fail the
  // comparison.
  gl.SetString(kVersion, "OpenGL ES 3.2 real");
  gl.SetString(kRenderer, "recorder");
  gl.SetString(kExtensions, "GL_EXT_one GL_OES_two");
  NoticeLoggingSupport support(&gl, true);
  kv_sp<ZkxGLInterface> interface = CreateZkxGLInterfaceForGLES2(&gl, &support);
  gl.TakeLog();

  const auto& get_string = interface->fFunctions.fGetString;
  EXPECT_STREQ(reinterpret_cast<const char*>(get_string(kVersion)), "OpenGL ES 2.0 Tavorin");
  // No call and no notice, although this support tracks calls: the version is answered without
  // touching `gl`.
  EXPECT_TRUE(gl.log().empty());
  EXPECT_STREQ(reinterpret_cast<const char*>(get_string(kRenderer)), "recorder");
  EXPECT_STREQ(reinterpret_cast<const char*>(get_string(kExtensions)), "GL_EXT_one GL_OES_two");
  // 0x1F01 is 7937 and 0x1F03 is 7939. The list has no Begin or End, since forwarded names are not
  // bracketed either.
  EXPECT_EQ(gl.log(), (std::vector<std::string>{"GetString(7937)", "GetString(7939)"}));
}

TEST(GLBindingsKelvarCmdBufferTest, ExtensionsAreReadAtBuildTimeAndAFailedReadStillGivesARecord) {
  {
    gles2::RecordingGLES2Interface gl;
    gl.SetString(kExtensions, "GL_OES_two GL_EXT_one");
    NoticeLoggingSupport support(&gl, true);
    kv_sp<ZkxGLInterface> interface = CreateZkxGLInterfaceForGLES2(&gl, &support);
    // The version is reported as GL ES 2.0, so the list comes from one string.
    EXPECT_EQ(gl.log(), (std::vector<std::string>{"GetString(7939)"}));
    EXPECT_TRUE(interface->fExtensions.isInitialized());
    EXPECT_TRUE(interface->fExtensions.has("GL_EXT_one"));
    EXPECT_TRUE(interface->fExtensions.has("GL_OES_two"));
    // A name absent from the string, so that has() is also seen to answer false.
    EXPECT_FALSE(interface->fExtensions.has("GL_EXT_three"));
    EXPECT_TRUE(interface->validate());
  }
  {
    gles2::RecordingGLES2Interface gl;  // no extension string
    NoticeLoggingSupport support(&gl, true);
    kv_sp<ZkxGLInterface> interface = CreateZkxGLInterfaceForGLES2(&gl, &support);
    // The failed read does not show in the returned pointer. A caller has to ask validate() to
    // notice it.
    ASSERT_TRUE(interface);
    EXPECT_FALSE(interface->fExtensions.isInitialized());
    EXPECT_FALSE(interface->validate());
    // Entries are filled whether or not the extension read succeeded.
    EXPECT_TRUE(interface->fFunctions.fDrawArrays);
  }
}

TEST(GLBindingsKelvarCmdBufferTest, EntriesOutsideTheListStayEmpty) {
  gles2::RecordingGLES2Interface gl;
  NoticeLoggingSupport support(&gl, true);
  kv_sp<ZkxGLInterface> interface = CreateZkxGLInterfaceForGLES2(&gl, &support);
  std::vector<std::string> empty;
  int filled = 0;
// Tests each entry as a bool and collects the names of empty ones in the order of
// ZKX_GL_FUNCTIONS, which the expected list below has to follow.
#define NV_SORT_ENTRY(Result, Name, Params) \
  if (interface->fFunctions.f##Name)        \
    ++filled;                               \
  else                                      \
    empty.push_back(#Name);
  ZKX_GL_FUNCTIONS(NV_SORT_ENTRY)
#undef NV_SORT_ENTRY
  EXPECT_EQ(filled, 161);
  // The filled count is the 157 forwarding entries plus the four in IsOwnEntry. With these three
  // the library's list has 164 entries, so one added there without a binding fails here by name.
  EXPECT_EQ(empty,
            (std::vector<std::string>{"DrawArraysIndirect", "DrawElementsIndirect", "TextureBarrier"}));
}

using GLBindingsKelvarCmdBufferDeathTest = ::testing::Test;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why this test
// uses the alias and not the main suite name.
TEST_F(GLBindingsKelvarCmdBufferDeathTest, ProgramBinaryEntriesEndTheProcess) {
  // In this style the child process starts the test binary again and runs this test from its top,
  // so the set-up below is repeated for each EXPECT_DEATH.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  gles2::RecordingGLES2Interface gl;
  NoticeLoggingSupport support(&gl, true);
  kv_sp<ZkxGLInterface> interface = CreateZkxGLInterfaceForGLES2(&gl, &support);
  const ZkxGLInterface::Functions& f = interface->fFunctions;
  // EXPECT_DEATH treats this as a pattern to find in the child's error output. It has no special
  // characters, so it matches literally.
  const char kText[] = "Kelvar shouldn't use program binaries over the command buffer";
  GLsizei length = 0;
  GLenum format = 0;
  char binary[4];
  EXPECT_DEATH(f.fGetProgramBinary(1, 4, &length, &format, binary), kText);
  EXPECT_DEATH(f.fProgramBinary(1, 2, binary, 4), kText);
  EXPECT_DEATH(f.fProgramParameteri(1, 0x8257, 1), kText);
  // Nothing reached gl before the process ended.
  EXPECT_EQ(gl.log(), std::vector<std::string>{"GetString(7939)"});
}

}  // namespace
}  // namespace gpu
