/*
 * Describes the GL entry points, extension list and standard of one context, gathered in a
 * reference-counted object. ZKX_GL_FUNCTIONS is the single list of functions: each use supplies a
 * macro X, and the Functions struct expands it into one callable member per row. Whoever builds an
 * interface sets the standard, runs init on the extensions and fills the entries; init takes its
 * functions as arguments, so it does not need the entries filled first. After that validate()
 * tells whether it can be used, and an optional entry is tested through its bool before a call.
 */
#ifndef KELVAR_GPU_GL_ZKX_GL_INTERFACE_H_
#define KELVAR_GPU_GL_ZKX_GL_INTERFACE_H_

#include <string>
#include <string_view>
#include <vector>

#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/gpu/gl/zkx_gl_function.h"
#include "kelvar/gpu/gl/zkx_gl_types.h"

// Names the kind of GL an interface speaks. ZkxGLInterface keeps one as its standard, and
// ZkxGLExtensions::init takes one as an argument. The two places treat it differently: validate()
// refuses kNone alone, while init refuses everything but kGLES, so in effect the extension list
// decides which standards get through.
enum class ZkxGLStandard {
  // The value a new interface starts with. validate() returns false on it before looking at
  // extensions or entries, so an interface whose standard was forgotten is rejected even when
  // every function is filled.
  kNone = 0,
  // init returns false for this standard and leaves the list empty, so extensions read under it do
  // not count as initialized and validate() fails on them.
  kGL = 1,
  // The standard init accepts. The version text must still agree: "OpenGL ES 2.0" leads to the
  // space-separated extension text, "OpenGL ES 3.1" to the indexed names when both getStringi and
  // getIntegerv are given, and a major version below 2 is refused.
  kGLES = 2,
  // Kept apart from kGLES even though init parses ES version texts: passing this value makes init
  // return before it calls any GL function.
  kWebGL = 3,
};

// The GL functions the library draws with, one entry each, sorted by name:
// X(result type, name, (parameters)). Entries of extension and command-buffer
// functions are named without their suffix.
#define ZKX_GL_FUNCTIONS(X) \
  X(void, ActiveTexture, (ZkxGLenum texture)) \
  X(void, AttachShader, (ZkxGLuint program, ZkxGLuint shader)) \
  X(void, BeginQuery, (ZkxGLenum target, ZkxGLuint id)) \
  X(void, BindAttribLocation, (ZkxGLuint program, ZkxGLuint index, const ZkxGLchar* name)) \
  X(void, BindBuffer, (ZkxGLenum target, ZkxGLuint buffer)) \
  X(void, BindFragDataLocation, (ZkxGLuint program, ZkxGLuint color, const ZkxGLchar* name)) \
  X(void, BindFragDataLocationIndexed, (ZkxGLuint program, ZkxGLuint colorNumber, ZkxGLuint index, const ZkxGLchar* name)) \
  X(void, BindFramebuffer, (ZkxGLenum target, ZkxGLuint framebuffer)) \
  X(void, BindRenderbuffer, (ZkxGLenum target, ZkxGLuint renderbuffer)) \
  X(void, BindSampler, (ZkxGLuint unit, ZkxGLuint sampler)) \
  X(void, BindTexture, (ZkxGLenum target, ZkxGLuint texture)) \
  X(void, BindUniformLocation, (ZkxGLuint program, ZkxGLint location, const char* name)) \
  X(void, BindVertexArray, (ZkxGLuint array)) \
  X(void, BlendBarrier, ()) \
  X(void, BlendColor, (ZkxGLfloat red, ZkxGLfloat green, ZkxGLfloat blue, ZkxGLfloat alpha)) \
  X(void, BlendEquation, (ZkxGLenum mode)) \
  X(void, BlendFunc, (ZkxGLenum sfactor, ZkxGLenum dfactor)) \
  X(void, BlitFramebuffer, (ZkxGLint srcX0, ZkxGLint srcY0, ZkxGLint srcX1, ZkxGLint srcY1, ZkxGLint dstX0, ZkxGLint dstY0, ZkxGLint dstX1, ZkxGLint dstY1, ZkxGLbitfield mask, ZkxGLenum filter)) \
  X(void, BufferData, (ZkxGLenum target, ZkxGLsizeiptr size, const void* data, ZkxGLenum usage)) \
  X(void, BufferSubData, (ZkxGLenum target, ZkxGLintptr offset, ZkxGLsizeiptr size, const void* data)) \
  X(ZkxGLenum, CheckFramebufferStatus, (ZkxGLenum target)) \
  X(void, Clear, (ZkxGLbitfield mask)) \
  X(void, ClearColor, (ZkxGLfloat red, ZkxGLfloat green, ZkxGLfloat blue, ZkxGLfloat alpha)) \
  X(void, ClearStencil, (ZkxGLint s)) \
  X(ZkxGLenum, ClientWaitSync, (ZkxGLsync sync, ZkxGLbitfield flags, ZkxGLuint64 timeout)) \
  X(void, ColorMask, (ZkxGLboolean red, ZkxGLboolean green, ZkxGLboolean blue, ZkxGLboolean alpha)) \
  X(void, CompileShader, (ZkxGLuint shader)) \
  X(void, CompressedTexImage2D, (ZkxGLenum target, ZkxGLint level, ZkxGLenum internalformat, ZkxGLsizei width, ZkxGLsizei height, ZkxGLint border, ZkxGLsizei imageSize, const void* data)) \
  X(void, CompressedTexSubImage2D, (ZkxGLenum target, ZkxGLint level, ZkxGLint xoffset, ZkxGLint yoffset, ZkxGLsizei width, ZkxGLsizei height, ZkxGLenum format, ZkxGLsizei imageSize, const void* data)) \
  X(void, CopyBufferSubData, (ZkxGLenum readTarget, ZkxGLenum writeTarget, ZkxGLintptr readOffset, ZkxGLintptr writeOffset, ZkxGLsizeiptr size)) \
  X(void, CopyTexSubImage2D, (ZkxGLenum target, ZkxGLint level, ZkxGLint xoffset, ZkxGLint yoffset, ZkxGLint x, ZkxGLint y, ZkxGLsizei width, ZkxGLsizei height)) \
  X(ZkxGLuint, CreateProgram, ()) \
  X(ZkxGLuint, CreateShader, (ZkxGLenum type)) \
  X(void, CullFace, (ZkxGLenum mode)) \
  X(void, DeleteBuffers, (ZkxGLsizei n, const ZkxGLuint* buffers)) \
  X(void, DeleteFramebuffers, (ZkxGLsizei n, const ZkxGLuint* framebuffers)) \
  X(void, DeleteProgram, (ZkxGLuint program)) \
  X(void, DeleteQueries, (ZkxGLsizei n, const ZkxGLuint* ids)) \
  X(void, DeleteRenderbuffers, (ZkxGLsizei n, const ZkxGLuint* renderbuffers)) \
  X(void, DeleteSamplers, (ZkxGLsizei count, const ZkxGLuint* samplers)) \
  X(void, DeleteShader, (ZkxGLuint shader)) \
  X(void, DeleteSync, (ZkxGLsync sync)) \
  X(void, DeleteTextures, (ZkxGLsizei n, const ZkxGLuint* textures)) \
  X(void, DeleteVertexArrays, (ZkxGLsizei n, const ZkxGLuint* arrays)) \
  X(void, DepthMask, (ZkxGLboolean flag)) \
  X(void, Disable, (ZkxGLenum cap)) \
  X(void, DisableVertexAttribArray, (ZkxGLuint index)) \
  X(void, DiscardFramebuffer, (ZkxGLenum target, ZkxGLsizei numAttachments, const ZkxGLenum* attachments)) \
  X(void, DrawArrays, (ZkxGLenum mode, ZkxGLint first, ZkxGLsizei count)) \
  X(void, DrawArraysIndirect, (ZkxGLenum mode, const void* indirect)) \
  X(void, DrawArraysInstanced, (ZkxGLenum mode, ZkxGLint first, ZkxGLsizei count, ZkxGLsizei instancecount)) \
  X(void, DrawBuffers, (ZkxGLsizei n, const ZkxGLenum* bufs)) \
  X(void, DrawElements, (ZkxGLenum mode, ZkxGLsizei count, ZkxGLenum type, const void* indices)) \
  X(void, DrawElementsIndirect, (ZkxGLenum mode, ZkxGLenum type, const void* indirect)) \
  X(void, DrawElementsInstanced, (ZkxGLenum mode, ZkxGLsizei count, ZkxGLenum type, const void* indices, ZkxGLsizei instancecount)) \
  X(void, DrawRangeElements, (ZkxGLenum mode, ZkxGLuint start, ZkxGLuint end, ZkxGLsizei count, ZkxGLenum type, const void* indices)) \
  X(void, Enable, (ZkxGLenum cap)) \
  X(void, EnableVertexAttribArray, (ZkxGLuint index)) \
  X(void, EndQuery, (ZkxGLenum target)) \
  X(ZkxGLsync, FenceSync, (ZkxGLenum condition, ZkxGLbitfield flags)) \
  X(void, Finish, ()) \
  X(void, Flush, ()) \
  X(void, FlushMappedBufferRange, (ZkxGLenum target, ZkxGLintptr offset, ZkxGLsizeiptr length)) \
  X(void, FramebufferRenderbuffer, (ZkxGLenum target, ZkxGLenum attachment, ZkxGLenum renderbuffertarget, ZkxGLuint renderbuffer)) \
  X(void, FramebufferTexture2D, (ZkxGLenum target, ZkxGLenum attachment, ZkxGLenum textarget, ZkxGLuint texture, ZkxGLint level)) \
  X(void, FramebufferTexture2DMultisample, (ZkxGLenum target, ZkxGLenum attachment, ZkxGLenum textarget, ZkxGLuint texture, ZkxGLint level, ZkxGLsizei samples)) \
  X(void, FrontFace, (ZkxGLenum mode)) \
  X(void, GenBuffers, (ZkxGLsizei n, ZkxGLuint* buffers)) \
  X(void, GenerateMipmap, (ZkxGLenum target)) \
  X(void, GenFramebuffers, (ZkxGLsizei n, ZkxGLuint* framebuffers)) \
  X(void, GenQueries, (ZkxGLsizei n, ZkxGLuint* ids)) \
  X(void, GenRenderbuffers, (ZkxGLsizei n, ZkxGLuint* renderbuffers)) \
  X(void, GenSamplers, (ZkxGLsizei count, ZkxGLuint* samplers)) \
  X(void, GenTextures, (ZkxGLsizei n, ZkxGLuint* textures)) \
  X(void, GenVertexArrays, (ZkxGLsizei n, ZkxGLuint* arrays)) \
  X(void, GetBufferParameteriv, (ZkxGLenum target, ZkxGLenum pname, ZkxGLint* params)) \
  X(ZkxGLenum, GetError, ()) \
  X(void, GetFloatv, (ZkxGLenum pname, ZkxGLfloat* data)) \
  X(void, GetFramebufferAttachmentParameteriv, (ZkxGLenum target, ZkxGLenum attachment, ZkxGLenum pname, ZkxGLint* params)) \
  X(void, GetIntegerv, (ZkxGLenum pname, ZkxGLint* data)) \
  X(void, GetInternalformativ, (ZkxGLenum target, ZkxGLenum internalformat, ZkxGLenum pname, ZkxGLsizei bufSize, ZkxGLint* params)) \
  X(void, GetProgramBinary, (ZkxGLuint program, ZkxGLsizei bufSize, ZkxGLsizei* length, ZkxGLenum* binaryFormat, void* binary)) \
  X(void, GetProgramInfoLog, (ZkxGLuint program, ZkxGLsizei bufSize, ZkxGLsizei* length, ZkxGLchar* infoLog)) \
  X(void, GetProgramiv, (ZkxGLuint program, ZkxGLenum pname, ZkxGLint* params)) \
  X(void, GetQueryiv, (ZkxGLenum target, ZkxGLenum pname, ZkxGLint* params)) \
  X(void, GetQueryObjectuiv, (ZkxGLuint id, ZkxGLenum pname, ZkxGLuint* params)) \
  X(void, GetRenderbufferParameteriv, (ZkxGLenum target, ZkxGLenum pname, ZkxGLint* params)) \
  X(void, GetShaderInfoLog, (ZkxGLuint shader, ZkxGLsizei bufSize, ZkxGLsizei* length, ZkxGLchar* infoLog)) \
  X(void, GetShaderiv, (ZkxGLuint shader, ZkxGLenum pname, ZkxGLint* params)) \
  X(void, GetShaderPrecisionFormat, (ZkxGLenum shadertype, ZkxGLenum precisiontype, ZkxGLint* range, ZkxGLint* precision)) \
  X(const ZkxGLubyte*, GetString, (ZkxGLenum name)) \
  X(const ZkxGLubyte*, GetStringi, (ZkxGLenum name, ZkxGLuint index)) \
  X(ZkxGLint, GetUniformLocation, (ZkxGLuint program, const ZkxGLchar* name)) \
  X(void, InsertEventMarker, (ZkxGLsizei length, const ZkxGLchar* marker)) \
  X(void, InvalidateFramebuffer, (ZkxGLenum target, ZkxGLsizei numAttachments, const ZkxGLenum* attachments)) \
  X(void, InvalidateSubFramebuffer, (ZkxGLenum target, ZkxGLsizei numAttachments, const ZkxGLenum* attachments, ZkxGLint x, ZkxGLint y, ZkxGLsizei width, ZkxGLsizei height)) \
  X(ZkxGLboolean, IsSync, (ZkxGLsync sync)) \
  X(ZkxGLboolean, IsTexture, (ZkxGLuint texture)) \
  X(void, LineWidth, (ZkxGLfloat width)) \
  X(void, LinkProgram, (ZkxGLuint program)) \
  X(void*, MapBufferRange, (ZkxGLenum target, ZkxGLintptr offset, ZkxGLsizeiptr length, ZkxGLbitfield access)) \
  X(void*, MapBufferSubData, (ZkxGLuint target, ZkxGLintptr offset, ZkxGLsizeiptr size, ZkxGLenum access)) \
  X(void*, MapTexSubImage2D, (ZkxGLenum target, ZkxGLint level, ZkxGLint xoffset, ZkxGLint yoffset, ZkxGLsizei width, ZkxGLsizei height, ZkxGLenum format, ZkxGLenum type, ZkxGLenum access)) \
  X(void, PixelStorei, (ZkxGLenum pname, ZkxGLint param)) \
  X(void, PopGroupMarker, ()) \
  X(void, ProgramBinary, (ZkxGLuint program, ZkxGLenum binaryFormat, const void* binary, ZkxGLsizei length)) \
  X(void, ProgramParameteri, (ZkxGLuint program, ZkxGLenum pname, ZkxGLint value)) \
  X(void, PushGroupMarker, (ZkxGLsizei length, const ZkxGLchar* marker)) \
  X(void, ReadBuffer, (ZkxGLenum src)) \
  X(void, ReadPixels, (ZkxGLint x, ZkxGLint y, ZkxGLsizei width, ZkxGLsizei height, ZkxGLenum format, ZkxGLenum type, void* pixels)) \
  X(void, RenderbufferStorage, (ZkxGLenum target, ZkxGLenum internalformat, ZkxGLsizei width, ZkxGLsizei height)) \
  X(void, RenderbufferStorageMultisample, (ZkxGLenum target, ZkxGLsizei samples, ZkxGLenum internalformat, ZkxGLsizei width, ZkxGLsizei height)) \
  X(void, RenderbufferStorageMultisampleES2EXT, (ZkxGLenum target, ZkxGLsizei samples, ZkxGLenum internalformat, ZkxGLsizei width, ZkxGLsizei height)) \
  X(void, SamplerParameterf, (ZkxGLuint sampler, ZkxGLenum pname, ZkxGLfloat param)) \
  X(void, SamplerParameteri, (ZkxGLuint sampler, ZkxGLenum pname, ZkxGLint param)) \
  X(void, SamplerParameteriv, (ZkxGLuint sampler, ZkxGLenum pname, const ZkxGLint* param)) \
  X(void, Scissor, (ZkxGLint x, ZkxGLint y, ZkxGLsizei width, ZkxGLsizei height)) \
  X(void, ShaderSource, (ZkxGLuint shader, ZkxGLsizei count, const ZkxGLchar* const* string, const ZkxGLint* length)) \
  X(void, StencilFunc, (ZkxGLenum func, ZkxGLint ref, ZkxGLuint mask)) \
  X(void, StencilFuncSeparate, (ZkxGLenum face, ZkxGLenum func, ZkxGLint ref, ZkxGLuint mask)) \
  X(void, StencilMask, (ZkxGLuint mask)) \
  X(void, StencilMaskSeparate, (ZkxGLenum face, ZkxGLuint mask)) \
  X(void, StencilOp, (ZkxGLenum fail, ZkxGLenum zfail, ZkxGLenum zpass)) \
  X(void, StencilOpSeparate, (ZkxGLenum face, ZkxGLenum sfail, ZkxGLenum dpfail, ZkxGLenum dppass)) \
  X(void, TexImage2D, (ZkxGLenum target, ZkxGLint level, ZkxGLint internalformat, ZkxGLsizei width, ZkxGLsizei height, ZkxGLint border, ZkxGLenum format, ZkxGLenum type, const void* pixels)) \
  X(void, TexParameterf, (ZkxGLenum target, ZkxGLenum pname, ZkxGLfloat param)) \
  X(void, TexParameterfv, (ZkxGLenum target, ZkxGLenum pname, const ZkxGLfloat* params)) \
  X(void, TexParameteri, (ZkxGLenum target, ZkxGLenum pname, ZkxGLint param)) \
  X(void, TexParameteriv, (ZkxGLenum target, ZkxGLenum pname, const ZkxGLint* params)) \
  X(void, TexStorage2D, (ZkxGLenum target, ZkxGLsizei levels, ZkxGLenum internalformat, ZkxGLsizei width, ZkxGLsizei height)) \
  X(void, TexSubImage2D, (ZkxGLenum target, ZkxGLint level, ZkxGLint xoffset, ZkxGLint yoffset, ZkxGLsizei width, ZkxGLsizei height, ZkxGLenum format, ZkxGLenum type, const void* pixels)) \
  X(void, TextureBarrier, ()) \
  X(void, Uniform1f, (ZkxGLint location, ZkxGLfloat v0)) \
  X(void, Uniform1fv, (ZkxGLint location, ZkxGLsizei count, const ZkxGLfloat* value)) \
  X(void, Uniform1i, (ZkxGLint location, ZkxGLint v0)) \
  X(void, Uniform1iv, (ZkxGLint location, ZkxGLsizei count, const ZkxGLint* value)) \
  X(void, Uniform2f, (ZkxGLint location, ZkxGLfloat v0, ZkxGLfloat v1)) \
  X(void, Uniform2fv, (ZkxGLint location, ZkxGLsizei count, const ZkxGLfloat* value)) \
  X(void, Uniform2i, (ZkxGLint location, ZkxGLint v0, ZkxGLint v1)) \
  X(void, Uniform2iv, (ZkxGLint location, ZkxGLsizei count, const ZkxGLint* value)) \
  X(void, Uniform3f, (ZkxGLint location, ZkxGLfloat v0, ZkxGLfloat v1, ZkxGLfloat v2)) \
  X(void, Uniform3fv, (ZkxGLint location, ZkxGLsizei count, const ZkxGLfloat* value)) \
  X(void, Uniform3i, (ZkxGLint location, ZkxGLint v0, ZkxGLint v1, ZkxGLint v2)) \
  X(void, Uniform3iv, (ZkxGLint location, ZkxGLsizei count, const ZkxGLint* value)) \
  X(void, Uniform4f, (ZkxGLint location, ZkxGLfloat v0, ZkxGLfloat v1, ZkxGLfloat v2, ZkxGLfloat v3)) \
  X(void, Uniform4fv, (ZkxGLint location, ZkxGLsizei count, const ZkxGLfloat* value)) \
  X(void, Uniform4i, (ZkxGLint location, ZkxGLint v0, ZkxGLint v1, ZkxGLint v2, ZkxGLint v3)) \
  X(void, Uniform4iv, (ZkxGLint location, ZkxGLsizei count, const ZkxGLint* value)) \
  X(void, UniformMatrix2fv, (ZkxGLint location, ZkxGLsizei count, ZkxGLboolean transpose, const ZkxGLfloat* value)) \
  X(void, UniformMatrix3fv, (ZkxGLint location, ZkxGLsizei count, ZkxGLboolean transpose, const ZkxGLfloat* value)) \
  X(void, UniformMatrix4fv, (ZkxGLint location, ZkxGLsizei count, ZkxGLboolean transpose, const ZkxGLfloat* value)) \
  X(void, UnmapBufferSubData, (const void* mem)) \
  X(void, UnmapTexSubImage2D, (const void* mem)) \
  X(void, UseProgram, (ZkxGLuint program)) \
  X(void, VertexAttrib1f, (ZkxGLuint index, ZkxGLfloat x)) \
  X(void, VertexAttrib2fv, (ZkxGLuint index, const ZkxGLfloat* v)) \
  X(void, VertexAttrib3fv, (ZkxGLuint index, const ZkxGLfloat* v)) \
  X(void, VertexAttrib4fv, (ZkxGLuint index, const ZkxGLfloat* v)) \
  X(void, VertexAttribDivisor, (ZkxGLuint index, ZkxGLuint divisor)) \
  X(void, VertexAttribIPointer, (ZkxGLuint index, ZkxGLint size, ZkxGLenum type, ZkxGLsizei stride, const void* pointer)) \
  X(void, VertexAttribPointer, (ZkxGLuint index, ZkxGLint size, ZkxGLenum type, ZkxGLboolean normalized, ZkxGLsizei stride, const void* pointer)) \
  X(void, Viewport, (ZkxGLint x, ZkxGLint y, ZkxGLsizei width, ZkxGLsizei height)) \
  X(void, WaitSync, (ZkxGLsync sync, ZkxGLbitfield flags, ZkxGLuint64 timeout)) \
  X(void, WindowRectangles, (ZkxGLenum mode, ZkxGLsizei count, const ZkxGLint* box))

using ZkxGLGetStringFn = const ZkxGLubyte*(ZkxGLenum name);
using ZkxGLGetStringiFn = const ZkxGLubyte*(ZkxGLenum name, ZkxGLuint index);
using ZkxGLGetIntegervFn = void(ZkxGLenum pname, ZkxGLint* params);

// The extensions a GL context offers.
class ZkxGLExtensions {
 public:
  // Reads the extension list: for GL ES 3.0 and later (by the version text
  // of getString) through getIntegerv's extension count and getStringi,
  // otherwise by splitting getString's extension text; then, when
  // eglQueryString is given with a display, the display's EGL extensions.
  // False (and no extensions) when the version text is missing or not
  // "OpenGL ES N.M..." for GL ES, or the list cannot be read.
  bool init(ZkxGLStandard standard,
            const ZkxGLFunction<ZkxGLGetStringFn>& getString,
            const ZkxGLFunction<ZkxGLGetStringiFn>& getStringi,
            const ZkxGLFunction<ZkxGLGetIntegervFn>& getIntegerv,
            const ZkxGLFunction<ZkxEGLQueryStringFn>& eglQueryString,
            ZkxEGLDisplay eglDisplay);
  // Tells a context that offers no extensions from one that was not read: in both cases strings()
  // is empty and has() is false, but only a successful init makes this true. validate() requires
  // it.
  bool isInitialized() const { return fInitialized; }
  // Looks up one whole name, case-sensitively, by binary search in the sorted list. A prefix does
  // not match: with only GL_OES_rgb8_rgba8 in the list, asking for GL_OES_rgb8 gives false. GL and
  // EGL names share the list, so one call serves for both. Before a successful init the answer is
  // false for every name; code that must tell "absent" from "unknown" asks isInitialized() as
  // well.
  bool has(std::string_view extension) const;
  // The names in sorted order, not in the order the driver gave them. Duplicates are kept, so a
  // name reported by both GL and EGL appears twice. The reference is to the member itself: it
  // lasts as long as this object, and another init replaces the contents, which invalidates
  // iterators and pointers to the strings.
  const std::vector<std::string>& strings() const { return fStrings; }

 private:
  // init sets this to false on entry and to true as its last step, after the list is in place. A
  // failed init leaves it false, whatever an earlier call achieved.
  bool fInitialized = false;
  // Kept sorted by std::string's order, which has() relies on; anything that adds a name must keep
  // that order or sort again. The strings are copies, so the driver's text need not outlive init.
  // init fills a local vector and moves it in here at the end, so a failure partway, such as a
  // null name from getStringi, leaves this empty and not half filled.
  std::vector<std::string> fStrings;
};

// The library's GL interface: the standard, the extensions and one entry per
// GL function, all empty at construction.
class ZkxGLInterface : public KvRefCnt {
 public:
  // Makes an object that is not yet usable: the standard is kNone and the extensions are unread,
  // so validate() is false until both are set and the required entries filled. Calling an entry
  // before it is filled ends the process through the CHECK in ZkxGLFunction.
  ZkxGLInterface() = default;

  // True when the standard is known, the extensions were read and the
  // entries the library cannot draw without are filled.
  bool validate() const;

  // Set by whoever fills the interface. init neither reads nor writes this field, so the value
  // passed to init and the value stored here have to be kept in step by hand.
  ZkxGLStandard fStandard = ZkxGLStandard::kNone;
  // init wants GetString, GetStringi and GetIntegerv as ZkxGLFunction objects, and the entries of
  // the same names below have exactly those types, so they can be passed straight from fFunctions
  // once filled. The EGL query function has no entry there and has to come from elsewhere; an
  // empty one just leaves EGL names out.
  ZkxGLExtensions fExtensions;

  // Holds the entries by value, so copying the struct copies each call routine with its bound
  // bytes. Those bytes are copied flat: when a closure captured a pointer, the copies share its
  // target, which must live as long as an entry may be called. An empty entry takes as much room
  // as a filled one.
  struct Functions {
// Turns a row into a member: X(void, Clear, (ZkxGLbitfield mask)) becomes a ZkxGLFunction named
// fClear with the signature void (ZkxGLbitfield mask). The parentheses round the parameters in the
// table do two jobs: they keep the commas inside one macro argument, and they complete the
// function type. A row without parameters therefore still needs (), as Flush has.
#define ZKX_GL_DECLARE_ENTRY(Result, Name, Params) ZkxGLFunction<Result Params> f##Name;
    // Members follow the order of the table. A new row adds an empty entry and nothing more: code
    // that binds functions must fill it, and validate() names its required entries by hand, so a
    // function that drawing cannot do without has to be added there too. Two rows with one name
    // would fail to compile as duplicate members.
    ZKX_GL_FUNCTIONS(ZKX_GL_DECLARE_ENTRY)
#undef ZKX_GL_DECLARE_ENTRY
  } fFunctions;
};

#endif  // KELVAR_GPU_GL_ZKX_GL_INTERFACE_H_
