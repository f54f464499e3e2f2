#include "gpu/kelvar_bindings/gl_bindings_kelvar_cmd_buffer.h"

#include <type_traits>

#include "base/check.h"
#include "base/logging.h"
#include "gpu/gles2_interface.h"
#include "gpu/gpu_context_support.h"

namespace gpu {
namespace {

using gles2::GLES2Interface;

constexpr GLenum kGLVersion = 0x1F02;

// The forwarded entries, as X(interface entry, GLES2 method), except
// GetStringi and GetIntegerv, which the extension read makes first.
#define NV_FORWARDED_GL_ENTRIES(X) \
  X(ActiveTexture, ActiveTexture) \
  X(AttachShader, AttachShader) \
  X(BeginQuery, BeginQueryEXT) \
  X(BindAttribLocation, BindAttribLocation) \
  X(BindBuffer, BindBuffer) \
  X(BindFragDataLocation, BindFragDataLocationEXT) \
  X(BindFragDataLocationIndexed, BindFragDataLocationIndexedEXT) \
  X(BindFramebuffer, BindFramebuffer) \
  X(BindRenderbuffer, BindRenderbuffer) \
  X(BindSampler, BindSampler) \
  X(BindTexture, BindTexture) \
  X(BindUniformLocation, BindUniformLocationTAVORIN) \
  X(BindVertexArray, BindVertexArrayOES) \
  X(BlendBarrier, BlendBarrierKHR) \
  X(BlendColor, BlendColor) \
  X(BlendEquation, BlendEquation) \
  X(BlendFunc, BlendFunc) \
  X(BlitFramebuffer, BlitFramebufferTAVORIN) \
  X(BufferData, BufferData) \
  X(BufferSubData, BufferSubData) \
  X(CheckFramebufferStatus, CheckFramebufferStatus) \
  X(Clear, Clear) \
  X(ClearColor, ClearColor) \
  X(ClearStencil, ClearStencil) \
  X(ClientWaitSync, ClientWaitSync) \
  X(ColorMask, ColorMask) \
  X(CompileShader, CompileShader) \
  X(CompressedTexImage2D, CompressedTexImage2D) \
  X(CompressedTexSubImage2D, CompressedTexSubImage2D) \
  X(CopyBufferSubData, CopyBufferSubData) \
  X(CopyTexSubImage2D, CopyTexSubImage2D) \
  X(CreateProgram, CreateProgram) \
  X(CreateShader, CreateShader) \
  X(CullFace, CullFace) \
  X(DeleteBuffers, DeleteBuffers) \
  X(DeleteFramebuffers, DeleteFramebuffers) \
  X(DeleteProgram, DeleteProgram) \
  X(DeleteQueries, DeleteQueriesEXT) \
  X(DeleteRenderbuffers, DeleteRenderbuffers) \
  X(DeleteSamplers, DeleteSamplers) \
  X(DeleteShader, DeleteShader) \
  X(DeleteSync, DeleteSync) \
  X(DeleteTextures, DeleteTextures) \
  X(DeleteVertexArrays, DeleteVertexArraysOES) \
  X(DepthMask, DepthMask) \
  X(Disable, Disable) \
  X(DisableVertexAttribArray, DisableVertexAttribArray) \
  X(DiscardFramebuffer, DiscardFramebufferEXT) \
  X(DrawArrays, DrawArrays) \
  X(DrawArraysInstanced, DrawArraysInstancedSLANT) \
  X(DrawBuffers, DrawBuffersEXT) \
  X(DrawElements, DrawElements) \
  X(DrawElementsInstanced, DrawElementsInstancedSLANT) \
  X(DrawRangeElements, DrawRangeElements) \
  X(Enable, Enable) \
  X(EnableVertexAttribArray, EnableVertexAttribArray) \
  X(EndQuery, EndQueryEXT) \
  X(FenceSync, FenceSync) \
  X(Finish, Finish) \
  X(Flush, Flush) \
  X(FlushMappedBufferRange, FlushMappedBufferRange) \
  X(FramebufferRenderbuffer, FramebufferRenderbuffer) \
  X(FramebufferTexture2D, FramebufferTexture2D) \
  X(FramebufferTexture2DMultisample, FramebufferTexture2DMultisampleEXT) \
  X(FrontFace, FrontFace) \
  X(GenBuffers, GenBuffers) \
  X(GenerateMipmap, GenerateMipmap) \
  X(GenFramebuffers, GenFramebuffers) \
  X(GenQueries, GenQueriesEXT) \
  X(GenRenderbuffers, GenRenderbuffers) \
  X(GenSamplers, GenSamplers) \
  X(GenTextures, GenTextures) \
  X(GenVertexArrays, GenVertexArraysOES) \
  X(GetBufferParameteriv, GetBufferParameteriv) \
  X(GetError, GetError) \
  X(GetFloatv, GetFloatv) \
  X(GetFramebufferAttachmentParameteriv, GetFramebufferAttachmentParameteriv) \
  X(GetInternalformativ, GetInternalformativ) \
  X(GetProgramInfoLog, GetProgramInfoLog) \
  X(GetProgramiv, GetProgramiv) \
  X(GetQueryiv, GetQueryivEXT) \
  X(GetQueryObjectuiv, GetQueryObjectuivEXT) \
  X(GetRenderbufferParameteriv, GetRenderbufferParameteriv) \
  X(GetShaderInfoLog, GetShaderInfoLog) \
  X(GetShaderiv, GetShaderiv) \
  X(GetShaderPrecisionFormat, GetShaderPrecisionFormat) \
  X(GetUniformLocation, GetUniformLocation) \
  X(InsertEventMarker, InsertEventMarkerEXT) \
  X(InvalidateFramebuffer, InvalidateFramebuffer) \
  X(InvalidateSubFramebuffer, InvalidateSubFramebuffer) \
  X(IsSync, IsSync) \
  X(IsTexture, IsTexture) \
  X(LineWidth, LineWidth) \
  X(LinkProgram, LinkProgram) \
  X(MapBufferRange, MapBufferRange) \
  X(MapBufferSubData, MapBufferSubDataTAVORIN) \
  X(MapTexSubImage2D, MapTexSubImage2DTAVORIN) \
  X(PixelStorei, PixelStorei) \
  X(PopGroupMarker, PopGroupMarkerEXT) \
  X(PushGroupMarker, PushGroupMarkerEXT) \
  X(ReadBuffer, ReadBuffer) \
  X(ReadPixels, ReadPixels) \
  X(RenderbufferStorage, RenderbufferStorage) \
  X(RenderbufferStorageMultisampleES2EXT, RenderbufferStorageMultisampleEXT) \
  X(RenderbufferStorageMultisample, RenderbufferStorageMultisampleTAVORIN) \
  X(SamplerParameterf, SamplerParameterf) \
  X(SamplerParameteri, SamplerParameteri) \
  X(SamplerParameteriv, SamplerParameteriv) \
  X(Scissor, Scissor) \
  X(ShaderSource, ShaderSource) \
  X(StencilFunc, StencilFunc) \
  X(StencilFuncSeparate, StencilFuncSeparate) \
  X(StencilMask, StencilMask) \
  X(StencilMaskSeparate, StencilMaskSeparate) \
  X(StencilOp, StencilOp) \
  X(StencilOpSeparate, StencilOpSeparate) \
  X(TexImage2D, TexImage2D) \
  X(TexParameterf, TexParameterf) \
  X(TexParameterfv, TexParameterfv) \
  X(TexParameteri, TexParameteri) \
  X(TexParameteriv, TexParameteriv) \
  X(TexStorage2D, TexStorage2DEXT) \
  X(TexSubImage2D, TexSubImage2D) \
  X(Uniform1f, Uniform1f) \
  X(Uniform1fv, Uniform1fv) \
  X(Uniform1i, Uniform1i) \
  X(Uniform1iv, Uniform1iv) \
  X(Uniform2f, Uniform2f) \
  X(Uniform2fv, Uniform2fv) \
  X(Uniform2i, Uniform2i) \
  X(Uniform2iv, Uniform2iv) \
  X(Uniform3f, Uniform3f) \
  X(Uniform3fv, Uniform3fv) \
  X(Uniform3i, Uniform3i) \
  X(Uniform3iv, Uniform3iv) \
  X(Uniform4f, Uniform4f) \
  X(Uniform4fv, Uniform4fv) \
  X(Uniform4i, Uniform4i) \
  X(Uniform4iv, Uniform4iv) \
  X(UniformMatrix2fv, UniformMatrix2fv) \
  X(UniformMatrix3fv, UniformMatrix3fv) \
  X(UniformMatrix4fv, UniformMatrix4fv) \
  X(UnmapBufferSubData, UnmapBufferSubDataTAVORIN) \
  X(UnmapTexSubImage2D, UnmapTexSubImage2DTAVORIN) \
  X(UseProgram, UseProgram) \
  X(VertexAttrib1f, VertexAttrib1f) \
  X(VertexAttrib2fv, VertexAttrib2fv) \
  X(VertexAttrib3fv, VertexAttrib3fv) \
  X(VertexAttrib4fv, VertexAttrib4fv) \
  X(VertexAttribDivisor, VertexAttribDivisorSLANT) \
  X(VertexAttribIPointer, VertexAttribIPointer) \
  X(VertexAttribPointer, VertexAttribPointer) \
  X(Viewport, Viewport) \
  X(WaitSync, WaitSync) \
  X(WindowRectangles, WindowRectanglesEXT)

template <typename R, typename... A>
struct ForwardToGLES2 {
  R (GLES2Interface::*method)(A...);
  GLES2Interface* gl;

  R operator()(A... args) const { return (gl->*method)(args...); }
};

template <typename R, typename... A>
struct ForwardToGLES2WithNotice {
  R (GLES2Interface::*method)(A...);
  GpuContextSupport* support;
  GLES2Interface* gl;

  R operator()(A... args) const {
    support->BeginKelvarGLCall();
    if constexpr (std::is_void_v<R>) {
      (gl->*method)(args...);
      support->EndKelvarGLCall();
    } else {
      R result = (gl->*method)(args...);
      support->EndKelvarGLCall();
      return result;
    }
  }
};

struct GetStringReportingES2 {
  GLES2Interface* gl;

  const GLubyte* operator()(GLenum name) const {
    static const char kVersion[] = "OpenGL ES 2.0 Tavorin";
    if (name == kGLVersion)
      return reinterpret_cast<const GLubyte*>(kVersion);
    return gl->GetString(name);
  }
};

template <typename... A>
void RefuseProgramBinariesCall(A...) {
  LOG(FATAL) << "Kelvar shouldn't use program binaries over the command buffer";
}

// The entry of `method`, asking `support` anew whether it wants notices.
template <typename R, typename... A>
ZkxGLFunction<R(A...)> Bind(R (GLES2Interface::*method)(A...),
                            GLES2Interface* gl,
                            GpuContextSupport* support) {
  if (support->TracksKelvarGLCalls())
    return ForwardToGLES2WithNotice<R, A...>{method, support, gl};
  return ForwardToGLES2<R, A...>{method, gl};
}

}  // namespace

kv_sp<ZkxGLInterface> CreateZkxGLInterfaceForGLES2(GLES2Interface* gl, GpuContextSupport* support) {
  CHECK(support);
  kv_sp<ZkxGLInterface> interface(new ZkxGLInterface);
  interface->fStandard = ZkxGLStandard::kGLES;
  ZkxGLInterface::Functions* functions = &interface->fFunctions;

  ZkxGLFunction<ZkxGLGetStringFn> get_string = GetStringReportingES2{gl};
  functions->fGetStringi = Bind(&GLES2Interface::GetStringi, gl, support);
  functions->fGetIntegerv = Bind(&GLES2Interface::GetIntegerv, gl, support);
  interface->fExtensions.init(ZkxGLStandard::kGLES, get_string, functions->fGetStringi,
                              functions->fGetIntegerv, nullptr, nullptr);

#define NV_BIND_GL_ENTRY(Entry, Method) functions->f##Entry = Bind(&GLES2Interface::Method, gl, support);
  NV_FORWARDED_GL_ENTRIES(NV_BIND_GL_ENTRY)
#undef NV_BIND_GL_ENTRY

  functions->fGetString = get_string;
  functions->fGetProgramBinary = RefuseProgramBinariesCall<GLuint, GLsizei, GLsizei*, GLenum*, void*>;
  functions->fProgramBinary = RefuseProgramBinariesCall<GLuint, GLenum, const void*, GLsizei>;
  functions->fProgramParameteri = RefuseProgramBinariesCall<GLuint, GLenum, GLint>;
  return interface;
}

}  // namespace gpu
