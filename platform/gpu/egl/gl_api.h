/*
 * Gives the GL layer one spelling of GL on both platforms. On Windows one macro list generates the
 * members of a table of function pointers, and a macro for each gl name redirects calls to the
 * matching member; elsewhere the system's GL ES header declares the functions. The table has to be
 * filled with a context current before the first call through a gl name, since a call goes
 * straight through the pointer without a null check. The helpers at the end are declared for both
 * platforms and cover lookup by name, context strings and the 2D library's own function set.
 */
#ifndef GPU_EGL_GL_API_H_
#define GPU_EGL_GL_API_H_

#include <string>

#include "kelvar/core/kv_ref_cnt.h"

// The GL ES 3.2 functions the GL layer calls, under their GL names.
//
// On Linux they are the GL ES library's own. On Windows opengl32.dll exports
// GL 1.1 only, and the rest exist once a context is current: every name
// below is an entry of one table (gl::GLApi), filled once per process by
// gl::init::InitializeGLOneOff with its first context current, from
// wglGetProcAddress (GL 1.1 functions from opengl32.dll). All contexts of
// the process share one pixel format, so the table serves each of them.
// Before a display exists the entries are null.

#if defined(_WIN32)
// The desktop core header, without the <windows.h> it would include for
// the calling convention (and whose macros would reach every includer).
#if !defined(APIENTRY)
#define APIENTRY __stdcall
#define NV_GL_API_APIENTRY
#endif
#include <GL/glcorearb.h>

// GL ES names that the desktop core header leaves out.
#define GL_LUMINANCE 0x1909
// The GL ES header of the other branch already supplies these tokens, so they are defined for
// Windows alone, and shared code can name the same formats on both platforms.
#define GL_LUMINANCE_ALPHA 0x190A
// Has to stand before the block below that undefines APIENTRYP, which it uses. The typedef fixes
// the calling convention here, so the table's member types keep it after the macros are gone. On
// 32-bit Windows a pointer type without that convention would leave the stack unbalanced after a
// call.
typedef void(APIENTRYP PFNGLBLENDBARRIERPROC)(void);

#if defined(NV_GL_API_APIENTRY)
#undef APIENTRY
#undef APIENTRYP
#undef NV_GL_API_APIENTRY
#endif

// X(name without "gl", function pointer type).
#define NV_GL_API_FUNCTIONS(X) \
  X(ActiveTexture, PFNGLACTIVETEXTUREPROC) \
  X(AttachShader, PFNGLATTACHSHADERPROC) \
  X(BeginQuery, PFNGLBEGINQUERYPROC) \
  X(BindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC) \
  X(BindBuffer, PFNGLBINDBUFFERPROC) \
  X(BindBufferBase, PFNGLBINDBUFFERBASEPROC) \
  X(BindBufferRange, PFNGLBINDBUFFERRANGEPROC) \
  X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC) \
  X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC) \
  X(BindSampler, PFNGLBINDSAMPLERPROC) \
  X(BindTexture, PFNGLBINDTEXTUREPROC) \
  X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC) \
  X(BlendBarrier, PFNGLBLENDBARRIERPROC) \
  X(BlendColor, PFNGLBLENDCOLORPROC) \
  X(BlendEquation, PFNGLBLENDEQUATIONPROC) \
  X(BlendEquationSeparate, PFNGLBLENDEQUATIONSEPARATEPROC) \
  X(BlendEquationi, PFNGLBLENDEQUATIONIPROC) \
  X(BlendFunc, PFNGLBLENDFUNCPROC) \
  X(BlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC) \
  X(BlendFunci, PFNGLBLENDFUNCIPROC) \
  X(BlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC) \
  X(BufferData, PFNGLBUFFERDATAPROC) \
  X(BufferSubData, PFNGLBUFFERSUBDATAPROC) \
  X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC) \
  X(Clear, PFNGLCLEARPROC) \
  X(ClearColor, PFNGLCLEARCOLORPROC) \
  X(ClearStencil, PFNGLCLEARSTENCILPROC) \
  X(ClientWaitSync, PFNGLCLIENTWAITSYNCPROC) \
  X(ColorMask, PFNGLCOLORMASKPROC) \
  X(ColorMaski, PFNGLCOLORMASKIPROC) \
  X(CompileShader, PFNGLCOMPILESHADERPROC) \
  X(CompressedTexImage2D, PFNGLCOMPRESSEDTEXIMAGE2DPROC) \
  X(CompressedTexSubImage2D, PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC) \
  X(CopyBufferSubData, PFNGLCOPYBUFFERSUBDATAPROC) \
  X(CopyTexSubImage2D, PFNGLCOPYTEXSUBIMAGE2DPROC) \
  X(CreateProgram, PFNGLCREATEPROGRAMPROC) \
  X(CreateShader, PFNGLCREATESHADERPROC) \
  X(CullFace, PFNGLCULLFACEPROC) \
  X(DeleteBuffers, PFNGLDELETEBUFFERSPROC) \
  X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC) \
  X(DeleteProgram, PFNGLDELETEPROGRAMPROC) \
  X(DeleteQueries, PFNGLDELETEQUERIESPROC) \
  X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC) \
  X(DeleteSamplers, PFNGLDELETESAMPLERSPROC) \
  X(DeleteShader, PFNGLDELETESHADERPROC) \
  X(DeleteSync, PFNGLDELETESYNCPROC) \
  X(DeleteTextures, PFNGLDELETETEXTURESPROC) \
  X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC) \
  X(DepthFunc, PFNGLDEPTHFUNCPROC) \
  X(DepthMask, PFNGLDEPTHMASKPROC) \
  X(Disable, PFNGLDISABLEPROC) \
  X(DisableVertexAttribArray, PFNGLDISABLEVERTEXATTRIBARRAYPROC) \
  X(Disablei, PFNGLDISABLEIPROC) \
  X(DrawArrays, PFNGLDRAWARRAYSPROC) \
  X(DrawArraysInstanced, PFNGLDRAWARRAYSINSTANCEDPROC) \
  X(DrawBuffers, PFNGLDRAWBUFFERSPROC) \
  X(DrawElements, PFNGLDRAWELEMENTSPROC) \
  X(DrawElementsInstanced, PFNGLDRAWELEMENTSINSTANCEDPROC) \
  X(DrawRangeElements, PFNGLDRAWRANGEELEMENTSPROC) \
  X(Enable, PFNGLENABLEPROC) \
  X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC) \
  X(Enablei, PFNGLENABLEIPROC) \
  X(EndQuery, PFNGLENDQUERYPROC) \
  X(FenceSync, PFNGLFENCESYNCPROC) \
  X(Finish, PFNGLFINISHPROC) \
  X(Flush, PFNGLFLUSHPROC) \
  X(FlushMappedBufferRange, PFNGLFLUSHMAPPEDBUFFERRANGEPROC) \
  X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC) \
  X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC) \
  X(FramebufferTextureLayer, PFNGLFRAMEBUFFERTEXTURELAYERPROC) \
  X(FrontFace, PFNGLFRONTFACEPROC) \
  X(GenBuffers, PFNGLGENBUFFERSPROC) \
  X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC) \
  X(GenQueries, PFNGLGENQUERIESPROC) \
  X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC) \
  X(GenSamplers, PFNGLGENSAMPLERSPROC) \
  X(GenTextures, PFNGLGENTEXTURESPROC) \
  X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC) \
  X(GenerateMipmap, PFNGLGENERATEMIPMAPPROC) \
  X(GetBufferParameteriv, PFNGLGETBUFFERPARAMETERIVPROC) \
  X(GetError, PFNGLGETERRORPROC) \
  X(GetFloatv, PFNGLGETFLOATVPROC) \
  X(GetFramebufferAttachmentParameteriv, PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC) \
  X(GetIntegerv, PFNGLGETINTEGERVPROC) \
  X(GetInternalformativ, PFNGLGETINTERNALFORMATIVPROC) \
  X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC) \
  X(GetProgramiv, PFNGLGETPROGRAMIVPROC) \
  X(GetQueryObjectuiv, PFNGLGETQUERYOBJECTUIVPROC) \
  X(GetQueryiv, PFNGLGETQUERYIVPROC) \
  X(GetRenderbufferParameteriv, PFNGLGETRENDERBUFFERPARAMETERIVPROC) \
  X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC) \
  X(GetShaderPrecisionFormat, PFNGLGETSHADERPRECISIONFORMATPROC) \
  X(GetShaderiv, PFNGLGETSHADERIVPROC) \
  X(GetString, PFNGLGETSTRINGPROC) \
  X(GetStringi, PFNGLGETSTRINGIPROC) \
  X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC) \
  X(Hint, PFNGLHINTPROC) \
  X(InvalidateFramebuffer, PFNGLINVALIDATEFRAMEBUFFERPROC) \
  X(InvalidateSubFramebuffer, PFNGLINVALIDATESUBFRAMEBUFFERPROC) \
  X(IsSync, PFNGLISSYNCPROC) \
  X(IsTexture, PFNGLISTEXTUREPROC) \
  X(LineWidth, PFNGLLINEWIDTHPROC) \
  X(LinkProgram, PFNGLLINKPROGRAMPROC) \
  X(MapBufferRange, PFNGLMAPBUFFERRANGEPROC) \
  X(PixelStorei, PFNGLPIXELSTOREIPROC) \
  X(PolygonOffset, PFNGLPOLYGONOFFSETPROC) \
  X(ReadBuffer, PFNGLREADBUFFERPROC) \
  X(ReadPixels, PFNGLREADPIXELSPROC) \
  X(RenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC) \
  X(RenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC) \
  X(SamplerParameterf, PFNGLSAMPLERPARAMETERFPROC) \
  X(SamplerParameteri, PFNGLSAMPLERPARAMETERIPROC) \
  X(SamplerParameteriv, PFNGLSAMPLERPARAMETERIVPROC) \
  X(Scissor, PFNGLSCISSORPROC) \
  X(ShaderSource, PFNGLSHADERSOURCEPROC) \
  X(StencilFunc, PFNGLSTENCILFUNCPROC) \
  X(StencilFuncSeparate, PFNGLSTENCILFUNCSEPARATEPROC) \
  X(StencilMask, PFNGLSTENCILMASKPROC) \
  X(StencilMaskSeparate, PFNGLSTENCILMASKSEPARATEPROC) \
  X(StencilOp, PFNGLSTENCILOPPROC) \
  X(StencilOpSeparate, PFNGLSTENCILOPSEPARATEPROC) \
  X(TexImage2D, PFNGLTEXIMAGE2DPROC) \
  X(TexParameterf, PFNGLTEXPARAMETERFPROC) \
  X(TexParameterfv, PFNGLTEXPARAMETERFVPROC) \
  X(TexParameteri, PFNGLTEXPARAMETERIPROC) \
  X(TexParameteriv, PFNGLTEXPARAMETERIVPROC) \
  X(TexStorage2D, PFNGLTEXSTORAGE2DPROC) \
  X(TexSubImage2D, PFNGLTEXSUBIMAGE2DPROC) \
  X(Uniform1f, PFNGLUNIFORM1FPROC) \
  X(Uniform1fv, PFNGLUNIFORM1FVPROC) \
  X(Uniform1i, PFNGLUNIFORM1IPROC) \
  X(Uniform1iv, PFNGLUNIFORM1IVPROC) \
  X(Uniform2f, PFNGLUNIFORM2FPROC) \
  X(Uniform2fv, PFNGLUNIFORM2FVPROC) \
  X(Uniform2i, PFNGLUNIFORM2IPROC) \
  X(Uniform2iv, PFNGLUNIFORM2IVPROC) \
  X(Uniform3f, PFNGLUNIFORM3FPROC) \
  X(Uniform3fv, PFNGLUNIFORM3FVPROC) \
  X(Uniform3i, PFNGLUNIFORM3IPROC) \
  X(Uniform3iv, PFNGLUNIFORM3IVPROC) \
  X(Uniform4f, PFNGLUNIFORM4FPROC) \
  X(Uniform4fv, PFNGLUNIFORM4FVPROC) \
  X(Uniform4i, PFNGLUNIFORM4IPROC) \
  X(Uniform4iv, PFNGLUNIFORM4IVPROC) \
  X(UniformMatrix2fv, PFNGLUNIFORMMATRIX2FVPROC) \
  X(UniformMatrix3fv, PFNGLUNIFORMMATRIX3FVPROC) \
  X(UniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC) \
  X(UseProgram, PFNGLUSEPROGRAMPROC) \
  X(VertexAttrib1f, PFNGLVERTEXATTRIB1FPROC) \
  X(VertexAttrib1fv, PFNGLVERTEXATTRIB1FVPROC) \
  X(VertexAttrib2f, PFNGLVERTEXATTRIB2FPROC) \
  X(VertexAttrib2fv, PFNGLVERTEXATTRIB2FVPROC) \
  X(VertexAttrib3f, PFNGLVERTEXATTRIB3FPROC) \
  X(VertexAttrib3fv, PFNGLVERTEXATTRIB3FVPROC) \
  X(VertexAttrib4f, PFNGLVERTEXATTRIB4FPROC) \
  X(VertexAttrib4fv, PFNGLVERTEXATTRIB4FVPROC) \
  X(VertexAttribDivisor, PFNGLVERTEXATTRIBDIVISORPROC) \
  X(VertexAttribI4i, PFNGLVERTEXATTRIBI4IPROC) \
  X(VertexAttribI4iv, PFNGLVERTEXATTRIBI4IVPROC) \
  X(VertexAttribI4ui, PFNGLVERTEXATTRIBI4UIPROC) \
  X(VertexAttribI4uiv, PFNGLVERTEXATTRIBI4UIVPROC) \
  X(VertexAttribIPointer, PFNGLVERTEXATTRIBIPOINTERPROC) \
  X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC) \
  X(Viewport, PFNGLVIEWPORTPROC) \
  X(WaitSync, PFNGLWAITSYNCPROC)

namespace gl {

// One pointer per entry of the list above, named without the gl prefix. To add a function, add a
// line to the list, which creates the member, and a macro below, which lets callers reach it under
// its GL name. A macro without a list entry fails to compile where it is used, as the member does
// not exist.
struct GLApi {
// Turns a list entry into a member that starts out null: X(Clear, PFNGLCLEARPROC) becomes
// PFNGLCLEARPROC Clear = nullptr.
#define NV_GL_API_ENTRY(Name, Type) Type Name = nullptr;
  // Members are declared in list order. The same list can be expanded again with another X to
  // visit each entry together with its name and type, which keeps such code in step with the
  // struct.
  NV_GL_API_FUNCTIONS(NV_GL_API_ENTRY)
#undef NV_GL_API_ENTRY
};

// The process's table.
const GLApi& GetGLApi();
// Fills the table from the context current on this thread, once per
// process; false (the table left empty, the first missing function's name
// in `missing`) when the driver lacks one.
bool LoadGLApi(std::string* missing);

}  // namespace gl

// These macros take no parameters, so a name works both as a call and as a plain function pointer:
// glActiveTexture(GL_TEXTURE0) becomes (::gl::GetGLApi().ActiveTexture)(GL_TEXTURE0). The leading
// :: finds the global gl namespace even from code that has a nested namespace of that name. The
// preprocessor rewrites every later identifier with such a spelling, so a GL header that declares
// these functions must not be included after this one. String literals such as "glClear" are left
// alone, which lookups by name depend on.
#define glActiveTexture (::gl::GetGLApi().ActiveTexture)
#define glAttachShader (::gl::GetGLApi().AttachShader)
#define glBeginQuery (::gl::GetGLApi().BeginQuery)
// Takes effect at the next glLinkProgram, so bind locations before linking; a program that is
// already linked keeps its old ones.
#define glBindAttribLocation (::gl::GetGLApi().BindAttribLocation)
#define glBindBuffer (::gl::GetGLApi().BindBuffer)
#define glBindBufferBase (::gl::GetGLApi().BindBufferBase)
// For uniform buffers the offset must be a multiple of GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT. With an
// alignment of 256, offsets 0, 256 and 512 are accepted and 300 raises GL_INVALID_VALUE.
#define glBindBufferRange (::gl::GetGLApi().BindBufferRange)
#define glBindFramebuffer (::gl::GetGLApi().BindFramebuffer)
#define glBindRenderbuffer (::gl::GetGLApi().BindRenderbuffer)
#define glBindSampler (::gl::GetGLApi().BindSampler)
#define glBindTexture (::gl::GetGLApi().BindTexture)
#define glBindVertexArray (::gl::GetGLApi().BindVertexArray)
// The desktop driver may know this entry only with the KHR suffix, which is why the lookup by name
// tries both spellings and why the pointer type is declared above.
#define glBlendBarrier (::gl::GetGLApi().BlendBarrier)
#define glBlendColor (::gl::GetGLApi().BlendColor)
#define glBlendEquation (::gl::GetGLApi().BlendEquation)
#define glBlendEquationSeparate (::gl::GetGLApi().BlendEquationSeparate)
// The forms ending in i set one draw buffer, while the plain form sets all of them. A later plain
// call therefore overwrites what an indexed call chose.
#define glBlendEquationi (::gl::GetGLApi().BlendEquationi)
#define glBlendFunc (::gl::GetGLApi().BlendFunc)
#define glBlendFuncSeparate (::gl::GetGLApi().BlendFuncSeparate)
#define glBlendFunci (::gl::GetGLApi().BlendFunci)
#define glBlitFramebuffer (::gl::GetGLApi().BlitFramebuffer)
#define glBufferData (::gl::GetGLApi().BufferData)
#define glBufferSubData (::gl::GetGLApi().BufferSubData)
#define glCheckFramebufferStatus (::gl::GetGLApi().CheckFramebufferStatus)
#define glClear (::gl::GetGLApi().Clear)
#define glClearColor (::gl::GetGLApi().ClearColor)
#define glClearStencil (::gl::GetGLApi().ClearStencil)
// Blocks the calling thread for at most the timeout, which is in nanoseconds: 16 ms is 16000000.
// Pass GL_SYNC_FLUSH_COMMANDS_BIT unless the fence was flushed already, or the wait may be for a
// command the driver has not submitted.
#define glClientWaitSync (::gl::GetGLApi().ClientWaitSync)
#define glColorMask (::gl::GetGLApi().ColorMask)
#define glColorMaski (::gl::GetGLApi().ColorMaski)
// A source that does not compile raises no GL error. The result has to be read with glGetShaderiv
// and GL_COMPILE_STATUS, and the text with glGetShaderInfoLog.
#define glCompileShader (::gl::GetGLApi().CompileShader)
#define glCompressedTexImage2D (::gl::GetGLApi().CompressedTexImage2D)
#define glCompressedTexSubImage2D (::gl::GetGLApi().CompressedTexSubImage2D)
#define glCopyBufferSubData (::gl::GetGLApi().CopyBufferSubData)
#define glCopyTexSubImage2D (::gl::GetGLApi().CopyTexSubImage2D)
#define glCreateProgram (::gl::GetGLApi().CreateProgram)
#define glCreateShader (::gl::GetGLApi().CreateShader)
#define glCullFace (::gl::GetGLApi().CullFace)
#define glDeleteBuffers (::gl::GetGLApi().DeleteBuffers)
#define glDeleteFramebuffers (::gl::GetGLApi().DeleteFramebuffers)
// Deleting the program in use only marks it; it goes away once it is no longer current in any
// context.
#define glDeleteProgram (::gl::GetGLApi().DeleteProgram)
#define glDeleteQueries (::gl::GetGLApi().DeleteQueries)
#define glDeleteRenderbuffers (::gl::GetGLApi().DeleteRenderbuffers)
#define glDeleteSamplers (::gl::GetGLApi().DeleteSamplers)
#define glDeleteShader (::gl::GetGLApi().DeleteShader)
#define glDeleteSync (::gl::GetGLApi().DeleteSync)
#define glDeleteTextures (::gl::GetGLApi().DeleteTextures)
#define glDeleteVertexArrays (::gl::GetGLApi().DeleteVertexArrays)
#define glDepthFunc (::gl::GetGLApi().DepthFunc)
#define glDepthMask (::gl::GetGLApi().DepthMask)
#define glDisable (::gl::GetGLApi().Disable)
#define glDisableVertexAttribArray (::gl::GetGLApi().DisableVertexAttribArray)
#define glDisablei (::gl::GetGLApi().Disablei)
#define glDrawArrays (::gl::GetGLApi().DrawArrays)
#define glDrawArraysInstanced (::gl::GetGLApi().DrawArraysInstanced)
#define glDrawBuffers (::gl::GetGLApi().DrawBuffers)
#define glDrawElements (::gl::GetGLApi().DrawElements)
#define glDrawElementsInstanced (::gl::GetGLApi().DrawElementsInstanced)
// Start and end are a promise about the index values, both inclusive: for indices 4, 5, 6, 4 they
// are 4 and 6. An index outside that range gives undefined results.
#define glDrawRangeElements (::gl::GetGLApi().DrawRangeElements)
#define glEnable (::gl::GetGLApi().Enable)
#define glEnableVertexAttribArray (::gl::GetGLApi().EnableVertexAttribArray)
#define glEnablei (::gl::GetGLApi().Enablei)
#define glEndQuery (::gl::GetGLApi().EndQuery)
#define glFenceSync (::gl::GetGLApi().FenceSync)
#define glFinish (::gl::GetGLApi().Finish)
#define glFlush (::gl::GetGLApi().Flush)
// Works on a range mapped with GL_MAP_FLUSH_EXPLICIT_BIT. The offset counts from the start of the
// mapping and not of the buffer: with a mapping that begins at byte 256, a change at buffer byte
// 300 is flushed at offset 44.
#define glFlushMappedBufferRange (::gl::GetGLApi().FlushMappedBufferRange)
#define glFramebufferRenderbuffer (::gl::GetGLApi().FramebufferRenderbuffer)
#define glFramebufferTexture2D (::gl::GetGLApi().FramebufferTexture2D)
#define glFramebufferTextureLayer (::gl::GetGLApi().FramebufferTextureLayer)
#define glFrontFace (::gl::GetGLApi().FrontFace)
#define glGenBuffers (::gl::GetGLApi().GenBuffers)
#define glGenFramebuffers (::gl::GetGLApi().GenFramebuffers)
#define glGenQueries (::gl::GetGLApi().GenQueries)
#define glGenRenderbuffers (::gl::GetGLApi().GenRenderbuffers)
#define glGenSamplers (::gl::GetGLApi().GenSamplers)
#define glGenTextures (::gl::GetGLApi().GenTextures)
#define glGenVertexArrays (::gl::GetGLApi().GenVertexArrays)
#define glGenerateMipmap (::gl::GetGLApi().GenerateMipmap)
#define glGetBufferParameteriv (::gl::GetGLApi().GetBufferParameteriv)
// Returns one recorded error and clears it. An error left unread by earlier code shows up at the
// next check, so clear old ones before testing a particular call.
#define glGetError (::gl::GetGLApi().GetError)
#define glGetFloatv (::gl::GetGLApi().GetFloatv)
#define glGetFramebufferAttachmentParameteriv (::gl::GetGLApi().GetFramebufferAttachmentParameteriv)
#define glGetIntegerv (::gl::GetGLApi().GetIntegerv)
#define glGetInternalformativ (::gl::GetGLApi().GetInternalformativ)
#define glGetProgramInfoLog (::gl::GetGLApi().GetProgramInfoLog)
#define glGetProgramiv (::gl::GetGLApi().GetProgramiv)
// Asking for GL_QUERY_RESULT waits until the GPU has finished the query. Poll
// GL_QUERY_RESULT_AVAILABLE first where the thread must not stall.
#define glGetQueryObjectuiv (::gl::GetGLApi().GetQueryObjectuiv)
#define glGetQueryiv (::gl::GetGLApi().GetQueryiv)
#define glGetRenderbufferParameteriv (::gl::GetGLApi().GetRenderbufferParameteriv)
#define glGetShaderInfoLog (::gl::GetGLApi().GetShaderInfoLog)
#define glGetShaderPrecisionFormat (::gl::GetGLApi().GetShaderPrecisionFormat)
#define glGetShaderiv (::gl::GetGLApi().GetShaderiv)
// Can return null, for example for an unknown name; GetGLString turns that into an empty string.
#define glGetString (::gl::GetGLApi().GetString)
// Reads extension names one at a time, with indices from 0 to GL_NUM_EXTENSIONS - 1. A desktop
// core profile offers the list in this form only, since glGetString no longer accepts
// GL_EXTENSIONS there.
#define glGetStringi (::gl::GetGLApi().GetStringi)
// Gives -1 for a name that is not an active uniform, which includes one the linker removed as
// unused. The glUniform calls ignore location -1, so such a result needs no special case.
#define glGetUniformLocation (::gl::GetGLApi().GetUniformLocation)
#define glHint (::gl::GetGLApi().Hint)
#define glInvalidateFramebuffer (::gl::GetGLApi().InvalidateFramebuffer)
#define glInvalidateSubFramebuffer (::gl::GetGLApi().InvalidateSubFramebuffer)
#define glIsSync (::gl::GetGLApi().IsSync)
#define glIsTexture (::gl::GetGLApi().IsTexture)
#define glLineWidth (::gl::GetGLApi().LineWidth)
#define glLinkProgram (::gl::GetGLApi().LinkProgram)
// Returns null on failure, and a length of zero counts as an error, so skip the call for empty
// ranges.
#define glMapBufferRange (::gl::GetGLApi().MapBufferRange)
// Row alignment defaults to 4 bytes and applies to uploads and reads alike. An RGB image 3 pixels
// wide has 9 bytes per row, but GL steps 12 bytes from row to row unless the alignment is set to
// 1.
#define glPixelStorei (::gl::GetGLApi().PixelStorei)
#define glPolygonOffset (::gl::GetGLApi().PolygonOffset)
#define glReadBuffer (::gl::GetGLApi().ReadBuffer)
// With a buffer bound to GL_PIXEL_PACK_BUFFER the last argument is a byte offset into that buffer
// and not a client address.
#define glReadPixels (::gl::GetGLApi().ReadPixels)
#define glRenderbufferStorage (::gl::GetGLApi().RenderbufferStorage)
#define glRenderbufferStorageMultisample (::gl::GetGLApi().RenderbufferStorageMultisample)
#define glSamplerParameterf (::gl::GetGLApi().SamplerParameterf)
#define glSamplerParameteri (::gl::GetGLApi().SamplerParameteri)
#define glSamplerParameteriv (::gl::GetGLApi().SamplerParameteriv)
#define glScissor (::gl::GetGLApi().Scissor)
#define glShaderSource (::gl::GetGLApi().ShaderSource)
#define glStencilFunc (::gl::GetGLApi().StencilFunc)
#define glStencilFuncSeparate (::gl::GetGLApi().StencilFuncSeparate)
// Also limits which stencil bits glClear writes, so a narrow mask left over from drawing makes a
// later stencil clear incomplete.
#define glStencilMask (::gl::GetGLApi().StencilMask)
#define glStencilMaskSeparate (::gl::GetGLApi().StencilMaskSeparate)
#define glStencilOp (::gl::GetGLApi().StencilOp)
#define glStencilOpSeparate (::gl::GetGLApi().StencilOpSeparate)
#define glTexImage2D (::gl::GetGLApi().TexImage2D)
#define glTexParameterf (::gl::GetGLApi().TexParameterf)
#define glTexParameterfv (::gl::GetGLApi().TexParameterfv)
#define glTexParameteri (::gl::GetGLApi().TexParameteri)
#define glTexParameteriv (::gl::GetGLApi().TexParameteriv)
// Fixes size, format and level count for the texture's lifetime; a later glTexImage2D on it fails,
// while glTexSubImage2D still works. A full mip chain has floor(log2(larger side)) + 1 levels, so
// 256 x 64 allows at most 9.
#define glTexStorage2D (::gl::GetGLApi().TexStorage2D)
#define glTexSubImage2D (::gl::GetGLApi().TexSubImage2D)
// The glUniform calls write to the program currently in use, so glUseProgram has to come first.
// Values stay with that program until it is linked again.
#define glUniform1f (::gl::GetGLApi().Uniform1f)
#define glUniform1fv (::gl::GetGLApi().Uniform1fv)
#define glUniform1i (::gl::GetGLApi().Uniform1i)
#define glUniform1iv (::gl::GetGLApi().Uniform1iv)
#define glUniform2f (::gl::GetGLApi().Uniform2f)
#define glUniform2fv (::gl::GetGLApi().Uniform2fv)
#define glUniform2i (::gl::GetGLApi().Uniform2i)
#define glUniform2iv (::gl::GetGLApi().Uniform2iv)
#define glUniform3f (::gl::GetGLApi().Uniform3f)
#define glUniform3fv (::gl::GetGLApi().Uniform3fv)
#define glUniform3i (::gl::GetGLApi().Uniform3i)
#define glUniform3iv (::gl::GetGLApi().Uniform3iv)
#define glUniform4f (::gl::GetGLApi().Uniform4f)
#define glUniform4fv (::gl::GetGLApi().Uniform4fv)
#define glUniform4i (::gl::GetGLApi().Uniform4i)
#define glUniform4iv (::gl::GetGLApi().Uniform4iv)
#define glUniformMatrix2fv (::gl::GetGLApi().UniformMatrix2fv)
#define glUniformMatrix3fv (::gl::GetGLApi().UniformMatrix3fv)
// The count is in matrices, not floats: a count of 2 reads 32 floats, column by column when
// transpose is GL_FALSE.
#define glUniformMatrix4fv (::gl::GetGLApi().UniformMatrix4fv)
#define glUseProgram (::gl::GetGLApi().UseProgram)
// Sets the constant value an attribute has while its array is disabled. Components not given
// become 0, 0 and 1, so glVertexAttrib2f with 5 and 6 is read as (5, 6, 0, 1).
#define glVertexAttrib1f (::gl::GetGLApi().VertexAttrib1f)
#define glVertexAttrib1fv (::gl::GetGLApi().VertexAttrib1fv)
#define glVertexAttrib2f (::gl::GetGLApi().VertexAttrib2f)
#define glVertexAttrib2fv (::gl::GetGLApi().VertexAttrib2fv)
#define glVertexAttrib3f (::gl::GetGLApi().VertexAttrib3f)
#define glVertexAttrib3fv (::gl::GetGLApi().VertexAttrib3fv)
#define glVertexAttrib4f (::gl::GetGLApi().VertexAttrib4f)
#define glVertexAttrib4fv (::gl::GetGLApi().VertexAttrib4fv)
// Zero advances the attribute per vertex, and n advances it once every n instances. With a divisor
// of 2, instances 0 and 1 read element 0 and instances 2 and 3 read element 1.
#define glVertexAttribDivisor (::gl::GetGLApi().VertexAttribDivisor)
#define glVertexAttribI4i (::gl::GetGLApi().VertexAttribI4i)
#define glVertexAttribI4iv (::gl::GetGLApi().VertexAttribI4iv)
#define glVertexAttribI4ui (::gl::GetGLApi().VertexAttribI4ui)
#define glVertexAttribI4uiv (::gl::GetGLApi().VertexAttribI4uiv)
// Keeps integers as integers for integer shader inputs. The plain pointer form below converts to
// float: an unsigned byte of 255 arrives as 1.0 when normalized and as 255.0 otherwise.
#define glVertexAttribIPointer (::gl::GetGLApi().VertexAttribIPointer)
#define glVertexAttribPointer (::gl::GetGLApi().VertexAttribPointer)
// Does not limit glClear; the scissor rectangle does that when its test is enabled.
#define glViewport (::gl::GetGLApi().Viewport)
// Makes the GL server wait rather than the calling thread, and takes zero flags with
// GL_TIMEOUT_IGNORED.
#define glWaitSync (::gl::GetGLApi().WaitSync)
#else
#include <GLES3/gl32.h>
#endif

// Declared outside namespace gl because the class is a global one; inside, the name would denote a
// different type. The declaration is enough for the return type below and spares includers the 2D
// library's header, while the source file that creates the object includes it.
class ZkxGLInterface;

namespace gl {

// The driver's function `name` (a GL or an extension function) for the
// current context; null when it has none. On Windows a GL ES name that the
// driver knows only by the extension it came from (glBlendBarrier as
// glBlendBarrierKHR) is looked up under that name too.
void* GetGLProcAddress(const char* name);

// The current context's string `name` (GL_VENDOR ...); empty without one.
std::string GetGLString(GLenum name);

// The 2D library's GL functions, each looked up by its core name, for the
// GL ES context current on this thread; null when one it needs is missing.
kv_sp<ZkxGLInterface> MakeZkxGLInterface();

}  // namespace gl

#endif  // GPU_EGL_GL_API_H_
