/*
 * Keeps the GL method list as preprocessor data, so that the declarations, the zero-returning
 * defaults and the forwarders are all generated from the same rows and cannot drift apart. A user
 * defines a four-parameter macro, passes its name to the table, and undefines it afterwards. The
 * comma helper covers methods without arguments: `Call(first NV_GLES2_AFTER_COMMA Args)` becomes
 * `Call(first , target, id)` for the arguments `(target, id)`, but `Call(first )` for `()`,
 * because `__VA_OPT__` drops the comma when nothing follows it.
 */
#ifndef GPU_GLES2_INTERFACE_METHODS_H_
#define GPU_GLES2_INTERFACE_METHODS_H_

#include "gpu/gl_types.h"

// The GL methods of gpu::gles2::GLES2Interface, one row each, sorted by
// name: X(result type, name, (parameters), (arguments)). Everything that
// implements or records the interface expands this one table.
// `Call(first NV_GLES2_AFTER_COMMA Args)` passes a row's arguments after
// another one.
#define NV_GLES2_AFTER_COMMA(...) __VA_OPT__(, ) __VA_ARGS__

// Adding a row adds a virtual method to the interface, its default body and its forwarder at once.
// The parentheses around parameters and arguments hide their commas, so X receives exactly four
// arguments; names in the last group must match the parameters, in the same order. A result type
// must be void or allow `T{}`, as the defaults need it. Sorting ignores case: BlendEquationiOES
// precedes BlendEquationSeparate. Each row but the last ends in a backslash with nothing after it,
// and a `//` comment inside the table would swallow the rows below, because lines are joined
// before comments are removed.
#define NV_GLES2_GL_METHODS(X) \
  X(void, ActiveTexture, (GLenum texture), (texture)) \
  X(void, AttachShader, (GLuint program, GLuint shader), (program, shader)) \
  X(void, BeginQueryEXT, (GLenum target, GLuint id), (target, id)) \
  X(void, BindAttribLocation, (GLuint program, GLuint index, const GLchar* name), (program, index, name)) \
  X(void, BindBuffer, (GLenum target, GLuint buffer), (target, buffer)) \
  X(void, BindBufferBase, (GLenum target, GLuint index, GLuint buffer), (target, index, buffer)) \
  X(void, BindBufferRange, (GLenum target, GLuint index, GLuint buffer, GLintptr offset, GLsizeiptr size), (target, index, buffer, offset, size)) \
  X(void, BindFragDataLocationEXT, (GLuint program, GLuint color, const GLchar* name), (program, color, name)) \
  X(void, BindFragDataLocationIndexedEXT, (GLuint program, GLuint colorNumber, GLuint index, const GLchar* name), (program, colorNumber, index, name)) \
  X(void, BindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer)) \
  X(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer)) \
  X(void, BindSampler, (GLuint unit, GLuint sampler), (unit, sampler)) \
  X(void, BindTexture, (GLenum target, GLuint texture), (target, texture)) \
  X(void, BindUniformLocationTAVORIN, (GLuint program, GLint location, const char* name), (program, location, name)) \
  X(void, BindVertexArrayOES, (GLuint array), (array)) \
  X(void, BlendBarrierKHR, (), ()) \
  X(void, BlendColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
  X(void, BlendEquation, (GLenum mode), (mode)) \
  X(void, BlendEquationiOES, (GLuint buf, GLenum mode), (buf, mode)) \
  X(void, BlendEquationSeparate, (GLenum modeRGB, GLenum modeAlpha), (modeRGB, modeAlpha)) \
  X(void, BlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor)) \
  X(void, BlendFunciOES, (GLuint buf, GLenum src, GLenum dst), (buf, src, dst)) \
  X(void, BlendFuncSeparate, (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha), (sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha)) \
  X(void, BlitFramebufferTAVORIN, (GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter), (srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter)) \
  X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage), (target, size, data, usage)) \
  X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data), (target, offset, size, data)) \
  X(GLenum, CheckFramebufferStatus, (GLenum target), (target)) \
  X(void, Clear, (GLbitfield mask), (mask)) \
  X(void, ClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
  X(void, ClearStencil, (GLint s), (s)) \
  X(GLenum, ClientWaitSync, (GLsync sync, GLbitfield flags, GLuint64 timeout), (sync, flags, timeout)) \
  X(void, ColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha), (red, green, blue, alpha)) \
  X(void, ColorMaskiOES, (GLuint index, GLboolean r, GLboolean g, GLboolean b, GLboolean a), (index, r, g, b, a)) \
  X(void, CompileShader, (GLuint shader), (shader)) \
  X(void, CompressedTexImage2D, (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border, GLsizei imageSize, const void* data), (target, level, internalformat, width, height, border, imageSize, data)) \
  X(void, CompressedTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLsizei imageSize, const void* data), (target, level, xoffset, yoffset, width, height, format, imageSize, data)) \
  X(void, CopyBufferSubData, (GLenum readTarget, GLenum writeTarget, GLintptr readOffset, GLintptr writeOffset, GLsizeiptr size), (readTarget, writeTarget, readOffset, writeOffset, size)) \
  X(void, CopyTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height), (target, level, xoffset, yoffset, x, y, width, height)) \
  X(GLuint, CreateProgram, (), ()) \
  X(GLuint, CreateShader, (GLenum type), (type)) \
  X(void, CullFace, (GLenum mode), (mode)) \
  X(void, DeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers)) \
  X(void, DeleteFramebuffers, (GLsizei n, const GLuint* framebuffers), (n, framebuffers)) \
  X(void, DeleteProgram, (GLuint program), (program)) \
  X(void, DeleteQueriesEXT, (GLsizei n, const GLuint* ids), (n, ids)) \
  X(void, DeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers)) \
  X(void, DeleteSamplers, (GLsizei count, const GLuint* samplers), (count, samplers)) \
  X(void, DeleteShader, (GLuint shader), (shader)) \
  X(void, DeleteSync, (GLsync sync), (sync)) \
  X(void, DeleteTextures, (GLsizei n, const GLuint* textures), (n, textures)) \
  X(void, DeleteVertexArraysOES, (GLsizei n, const GLuint* arrays), (n, arrays)) \
  X(void, DepthFunc, (GLenum func), (func)) \
  X(void, DepthMask, (GLboolean flag), (flag)) \
  X(void, Disable, (GLenum cap), (cap)) \
  X(void, DisableiOES, (GLenum target, GLuint index), (target, index)) \
  X(void, DisableVertexAttribArray, (GLuint index), (index)) \
  X(void, DiscardFramebufferEXT, (GLenum target, GLsizei numAttachments, const GLenum* attachments), (target, numAttachments, attachments)) \
  X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count)) \
  X(void, DrawArraysInstancedSLANT, (GLenum mode, GLint first, GLsizei count, GLsizei instancecount), (mode, first, count, instancecount)) \
  X(void, DrawBuffersEXT, (GLsizei n, const GLenum* bufs), (n, bufs)) \
  X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices), (mode, count, type, indices)) \
  X(void, DrawElementsInstancedSLANT, (GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instancecount), (mode, count, type, indices, instancecount)) \
  X(void, DrawRangeElements, (GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices), (mode, start, end, count, type, indices)) \
  X(void, Enable, (GLenum cap), (cap)) \
  X(void, EnableiOES, (GLenum target, GLuint index), (target, index)) \
  X(void, EnableVertexAttribArray, (GLuint index), (index)) \
  X(void, EndQueryEXT, (GLenum target), (target)) \
  X(GLsync, FenceSync, (GLenum condition, GLbitfield flags), (condition, flags)) \
  X(void, Finish, (), ()) \
  X(void, Flush, (), ()) \
  X(void, FlushMappedBufferRange, (GLenum target, GLintptr offset, GLsizeiptr length), (target, offset, length)) \
  X(void, FramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer), (target, attachment, renderbuffertarget, renderbuffer)) \
  X(void, FramebufferTexture2D, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level), (target, attachment, textarget, texture, level)) \
  X(void, FramebufferTexture2DMultisampleEXT, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level, GLsizei samples), (target, attachment, textarget, texture, level, samples)) \
  X(void, FramebufferTextureLayer, (GLenum target, GLenum attachment, GLuint texture, GLint level, GLint layer), (target, attachment, texture, level, layer)) \
  X(void, FrontFace, (GLenum mode), (mode)) \
  X(void, GenBuffers, (GLsizei n, GLuint* buffers), (n, buffers)) \
  X(void, GenerateMipmap, (GLenum target), (target)) \
  X(void, GenFramebuffers, (GLsizei n, GLuint* framebuffers), (n, framebuffers)) \
  X(void, GenQueriesEXT, (GLsizei n, GLuint* ids), (n, ids)) \
  X(void, GenRenderbuffers, (GLsizei n, GLuint* renderbuffers), (n, renderbuffers)) \
  X(void, GenSamplers, (GLsizei count, GLuint* samplers), (count, samplers)) \
  X(void, GenTextures, (GLsizei n, GLuint* textures), (n, textures)) \
  X(void, GenVertexArraysOES, (GLsizei n, GLuint* arrays), (n, arrays)) \
  X(void, GetBufferParameteriv, (GLenum target, GLenum pname, GLint* params), (target, pname, params)) \
  X(GLenum, GetError, (), ()) \
  X(void, GetFloatv, (GLenum pname, GLfloat* data), (pname, data)) \
  X(void, GetFramebufferAttachmentParameteriv, (GLenum target, GLenum attachment, GLenum pname, GLint* params), (target, attachment, pname, params)) \
  X(void, GetIntegerv, (GLenum pname, GLint* data), (pname, data)) \
  X(void, GetInternalformativ, (GLenum target, GLenum internalformat, GLenum pname, GLsizei bufSize, GLint* params), (target, internalformat, pname, bufSize, params)) \
  X(void, GetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog), (program, bufSize, length, infoLog)) \
  X(void, GetProgramiv, (GLuint program, GLenum pname, GLint* params), (program, pname, params)) \
  X(void, GetQueryivEXT, (GLenum target, GLenum pname, GLint* params), (target, pname, params)) \
  X(void, GetQueryObjectuivEXT, (GLuint id, GLenum pname, GLuint* params), (id, pname, params)) \
  X(void, GetRenderbufferParameteriv, (GLenum target, GLenum pname, GLint* params), (target, pname, params)) \
  X(void, GetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog), (shader, bufSize, length, infoLog)) \
  X(void, GetShaderiv, (GLuint shader, GLenum pname, GLint* params), (shader, pname, params)) \
  X(void, GetShaderPrecisionFormat, (GLenum shadertype, GLenum precisiontype, GLint* range, GLint* precision), (shadertype, precisiontype, range, precision)) \
  X(const GLubyte*, GetString, (GLenum name), (name)) \
  X(const GLubyte*, GetStringi, (GLenum name, GLuint index), (name, index)) \
  X(GLint, GetUniformLocation, (GLuint program, const GLchar* name), (program, name)) \
  X(void, Hint, (GLenum target, GLenum mode), (target, mode)) \
  X(void, InsertEventMarkerEXT, (GLsizei length, const GLchar* marker), (length, marker)) \
  X(void, InvalidateFramebuffer, (GLenum target, GLsizei numAttachments, const GLenum* attachments), (target, numAttachments, attachments)) \
  X(void, InvalidateSubFramebuffer, (GLenum target, GLsizei numAttachments, const GLenum* attachments, GLint x, GLint y, GLsizei width, GLsizei height), (target, numAttachments, attachments, x, y, width, height)) \
  X(GLboolean, IsSync, (GLsync sync), (sync)) \
  X(GLboolean, IsTexture, (GLuint texture), (texture)) \
  X(void, LineWidth, (GLfloat width), (width)) \
  X(void, LinkProgram, (GLuint program), (program)) \
  X(bool, LockDiscardableTextureTAVORIN, (GLuint texture_id), (texture_id)) \
  X(void*, MapBufferRange, (GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access), (target, offset, length, access)) \
  X(void*, MapBufferSubDataTAVORIN, (GLuint target, GLintptr offset, GLsizeiptr size, GLenum access), (target, offset, size, access)) \
  X(void*, MapTexSubImage2DTAVORIN, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLenum type, GLenum access), (target, level, xoffset, yoffset, width, height, format, type, access)) \
  X(void, PixelStorei, (GLenum pname, GLint param), (pname, param)) \
  X(void, PolygonOffset, (GLfloat factor, GLfloat units), (factor, units)) \
  X(void, PopGroupMarkerEXT, (), ()) \
  X(void, PushGroupMarkerEXT, (GLsizei length, const GLchar* marker), (length, marker)) \
  X(void, ReadBuffer, (GLenum src), (src)) \
  X(void, ReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels), (x, y, width, height, format, type, pixels)) \
  X(void, RenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height), (target, internalformat, width, height)) \
  X(void, RenderbufferStorageMultisampleEXT, (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height), (target, samples, internalformat, width, height)) \
  X(void, RenderbufferStorageMultisampleTAVORIN, (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height), (target, samples, internalformat, width, height)) \
  X(void, SamplerParameterf, (GLuint sampler, GLenum pname, GLfloat param), (sampler, pname, param)) \
  X(void, SamplerParameteri, (GLuint sampler, GLenum pname, GLint param), (sampler, pname, param)) \
  X(void, SamplerParameteriv, (GLuint sampler, GLenum pname, const GLint* param), (sampler, pname, param)) \
  X(void, Scissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
  X(void, ShaderSource, (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length), (shader, count, string, length)) \
  X(void, StencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask)) \
  X(void, StencilFuncSeparate, (GLenum face, GLenum func, GLint ref, GLuint mask), (face, func, ref, mask)) \
  X(void, StencilMask, (GLuint mask), (mask)) \
  X(void, StencilMaskSeparate, (GLenum face, GLuint mask), (face, mask)) \
  X(void, StencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass)) \
  X(void, StencilOpSeparate, (GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass), (face, sfail, dpfail, dppass)) \
  X(void, TexImage2D, (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels), (target, level, internalformat, width, height, border, format, type, pixels)) \
  X(void, TexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param)) \
  X(void, TexParameterfv, (GLenum target, GLenum pname, const GLfloat* params), (target, pname, params)) \
  X(void, TexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
  X(void, TexParameteriv, (GLenum target, GLenum pname, const GLint* params), (target, pname, params)) \
  X(void, TexStorage2DEXT, (GLenum target, GLsizei levels, GLenum internalformat, GLsizei width, GLsizei height), (target, levels, internalformat, width, height)) \
  X(void, TexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels), (target, level, xoffset, yoffset, width, height, format, type, pixels)) \
  X(void, Uniform1f, (GLint location, GLfloat v0), (location, v0)) \
  X(void, Uniform1fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value)) \
  X(void, Uniform1i, (GLint location, GLint v0), (location, v0)) \
  X(void, Uniform1iv, (GLint location, GLsizei count, const GLint* value), (location, count, value)) \
  X(void, Uniform2f, (GLint location, GLfloat v0, GLfloat v1), (location, v0, v1)) \
  X(void, Uniform2fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value)) \
  X(void, Uniform2i, (GLint location, GLint v0, GLint v1), (location, v0, v1)) \
  X(void, Uniform2iv, (GLint location, GLsizei count, const GLint* value), (location, count, value)) \
  X(void, Uniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2), (location, v0, v1, v2)) \
  X(void, Uniform3fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value)) \
  X(void, Uniform3i, (GLint location, GLint v0, GLint v1, GLint v2), (location, v0, v1, v2)) \
  X(void, Uniform3iv, (GLint location, GLsizei count, const GLint* value), (location, count, value)) \
  X(void, Uniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3), (location, v0, v1, v2, v3)) \
  X(void, Uniform4fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value)) \
  X(void, Uniform4i, (GLint location, GLint v0, GLint v1, GLint v2, GLint v3), (location, v0, v1, v2, v3)) \
  X(void, Uniform4iv, (GLint location, GLsizei count, const GLint* value), (location, count, value)) \
  X(void, UniformMatrix2fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value), (location, count, transpose, value)) \
  X(void, UniformMatrix3fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value), (location, count, transpose, value)) \
  X(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value), (location, count, transpose, value)) \
  X(void, UnlockDiscardableTextureTAVORIN, (GLuint texture_id), (texture_id)) \
  X(void, UnmapBufferSubDataTAVORIN, (const void* mem), (mem)) \
  X(void, UnmapTexSubImage2DTAVORIN, (const void* mem), (mem)) \
  X(void, UseProgram, (GLuint program), (program)) \
  X(void, VertexAttrib1f, (GLuint index, GLfloat x), (index, x)) \
  X(void, VertexAttrib1fv, (GLuint index, const GLfloat* v), (index, v)) \
  X(void, VertexAttrib2f, (GLuint index, GLfloat x, GLfloat y), (index, x, y)) \
  X(void, VertexAttrib2fv, (GLuint index, const GLfloat* v), (index, v)) \
  X(void, VertexAttrib3f, (GLuint index, GLfloat x, GLfloat y, GLfloat z), (index, x, y, z)) \
  X(void, VertexAttrib3fv, (GLuint index, const GLfloat* v), (index, v)) \
  X(void, VertexAttrib4f, (GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w), (index, x, y, z, w)) \
  X(void, VertexAttrib4fv, (GLuint index, const GLfloat* v), (index, v)) \
  X(void, VertexAttribDivisorSLANT, (GLuint index, GLuint divisor), (index, divisor)) \
  X(void, VertexAttribI4i, (GLuint index, GLint x, GLint y, GLint z, GLint w), (index, x, y, z, w)) \
  X(void, VertexAttribI4iv, (GLuint index, const GLint* v), (index, v)) \
  X(void, VertexAttribI4ui, (GLuint index, GLuint x, GLuint y, GLuint z, GLuint w), (index, x, y, z, w)) \
  X(void, VertexAttribI4uiv, (GLuint index, const GLuint* v), (index, v)) \
  X(void, VertexAttribIPointer, (GLuint index, GLint size, GLenum type, GLsizei stride, const void* pointer), (index, size, type, stride, pointer)) \
  X(void, VertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer), (index, size, type, normalized, stride, pointer)) \
  X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
  X(void, WaitSync, (GLsync sync, GLbitfield flags, GLuint64 timeout), (sync, flags, timeout)) \
  X(void, WindowRectanglesEXT, (GLenum mode, GLsizei count, const GLint* box), (mode, count, box))

#endif  // GPU_GLES2_INTERFACE_METHODS_H_
