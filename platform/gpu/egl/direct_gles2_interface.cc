/*
 * Implements a GLES2-style client interface by calling GL directly on the calling thread. The
 * constructor looks up optional extension functions once, and their wrappers do nothing when the
 * lookup gave null. The Map calls with the TAVORIN suffix hand out client memory and record it in
 * mappings_; the matching Unmap call uploads that memory and drops the record. Other wrappers pass
 * their arguments straight to GL, sometimes under a core name in place of an extension name.
 * Errors raised by GL stay queued there until GetError is called.
 */
#include "gpu/egl/direct_gles2_interface.h"

#include <cstring>

#include "gpu/egl/gl_api.h"

namespace gpu::gles2 {
namespace {

// Bytes of one pixel of a client-side texture upload; 0 when unknown.
size_t BytesPerPixel(GLenum format, GLenum type) {
  // Channels are counted first, then multiplied by the size of one component: GL_RG with
  // GL_HALF_FLOAT gives 2 * 2 = 4 bytes, GL_RGBA with GL_FLOAT gives 16. Packed types, which store
  // a whole pixel in one value, fall to the default and give 0, so MapTexSubImage2DTAVORIN refuses
  // them.
  size_t channels = 0;
  switch (format) {
    case GL_RED:
    case GL_ALPHA:
    case GL_LUMINANCE:
      channels = 1;
      break;
    case GL_RG:
    case GL_LUMINANCE_ALPHA:
      channels = 2;
      break;
    case GL_RGB:
      channels = 3;
      break;
    case GL_RGBA:
      channels = 4;
      break;
    default:
      return 0;
  }
  switch (type) {
    case GL_UNSIGNED_BYTE:
      return channels;
    case GL_HALF_FLOAT:
      return channels * 2;
    case GL_FLOAT:
      return channels * 4;
    default:
      return 0;
  }
}

}  // namespace

// Entry points of extensions, null when the context does not export them.
struct DirectGLES2Interface::Extensions {
  // The signatures must match the GL functions exactly, because Load casts the looked-up address
  // without any type check.
  void (*bindFragDataLocationEXT)(GLuint program, GLuint color, const GLchar* name) = nullptr;
  void (*bindFragDataLocationIndexedEXT)(GLuint program, GLuint colorNumber, GLuint index, const GLchar* name) = nullptr;
  void (*framebufferTexture2DMultisampleEXT)(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level, GLsizei samples) = nullptr;
  void (*insertEventMarkerEXT)(GLsizei length, const GLchar* marker) = nullptr;
  void (*popGroupMarkerEXT)() = nullptr;
  void (*pushGroupMarkerEXT)(GLsizei length, const GLchar* marker) = nullptr;
  void (*renderbufferStorageMultisampleEXT)(GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height) = nullptr;
  void (*windowRectanglesEXT)(GLenum mode, GLsizei count, const GLint* box) = nullptr;
};

namespace {

// F is deduced as the function type itself, so F* is the pointer type of the member being filled
// and the cast needs no spelled-out signature.
template <typename F>
void Load(F** entry, const char* name) {
  *entry = reinterpret_cast<F*>(gl::GetGLProcAddress(name));
}

}  // namespace

// Resolves the optional functions up front, so later calls test a pointer instead of repeating the
// lookup. A new extension function needs a member in Extensions, a Load line here and a null test
// in its wrapper.
DirectGLES2Interface::DirectGLES2Interface() : ext_(std::make_unique<Extensions>()) {
  Load(&ext_->bindFragDataLocationEXT, "glBindFragDataLocationEXT");
  Load(&ext_->bindFragDataLocationIndexedEXT, "glBindFragDataLocationIndexedEXT");
  Load(&ext_->framebufferTexture2DMultisampleEXT, "glFramebufferTexture2DMultisampleEXT");
  Load(&ext_->insertEventMarkerEXT, "glInsertEventMarkerEXT");
  Load(&ext_->popGroupMarkerEXT, "glPopGroupMarkerEXT");
  Load(&ext_->pushGroupMarkerEXT, "glPushGroupMarkerEXT");
  Load(&ext_->renderbufferStorageMultisampleEXT, "glRenderbufferStorageMultisampleEXT");
  Load(&ext_->windowRectanglesEXT, "glWindowRectanglesEXT");
}

// Defined in this file because deleting ext_ needs the complete Extensions type. No upload is made
// here for mappings that are still open.
DirectGLES2Interface::~DirectGLES2Interface() = default;

// Calls reach GL without a command stream in between, so no token is made and the caller's bytes
// are left as they were.
void DirectGLES2Interface::GenUnverifiedSyncTokenTAVORIN(GLbyte* sync_token) {}

void DirectGLES2Interface::VerifySyncTokensTAVORIN(GLbyte** sync_tokens, GLsizei count) {}

// Has no effect on the program; the locations to use are those GetUniformLocation reports after
// linking.
void DirectGLES2Interface::BindUniformLocationTAVORIN(GLuint program, GLint location, const char* name) {}

// Returns client memory, not a view of the buffer, so the current contents can't be read through
// it and the access argument is ignored. An empty or negative size or a negative offset gives null
// and records nothing. The whole range is uploaded at unmap, so the caller should fill all of it.
void* DirectGLES2Interface::MapBufferSubDataTAVORIN(GLuint target, GLintptr offset, GLsizeiptr size,
                                                    GLenum access) {
  if (size <= 0 || offset < 0)
    return nullptr;
  Mapping mapping;
  mapping.target = target;
  mapping.offset = offset;
  mapping.memory.resize(static_cast<size_t>(size));
  // The address is taken before the move, as the local mapping must not be relied on afterwards.
  // It is also the key by which the unmap call finds the record.
  void* memory = mapping.memory.data();
  mappings_.emplace(memory, std::move(mapping));
  return memory;
}

void DirectGLES2Interface::UnmapBufferSubDataTAVORIN(const void* mem) {
  auto it = mappings_.find(mem);
  // Null, unknown or already unmapped pointers are ignored, and so is one from
  // MapTexSubImage2DTAVORIN, whose record stays open for its own unmap call.
  if (it == mappings_.end() || it->second.texture)
    return;
  const Mapping& m = it->second;
  // The record keeps the target but not the buffer's name, so the data goes to whatever buffer is
  // bound to that target now. The caller must have the intended buffer bound at this point.
  glBufferSubData(m.target, m.offset, static_cast<GLsizeiptr>(m.memory.size()), m.memory.data());
  // Frees the memory handed to the caller and ends the life of m, so this has to come after the
  // upload.
  mappings_.erase(it);
}

// The texture counterpart of MapBufferSubDataTAVORIN: the rectangle, level and format are kept for
// the later upload, and access is ignored. Unknown format and type pairs and empty rectangles give
// null.
void* DirectGLES2Interface::MapTexSubImage2DTAVORIN(GLenum target, GLint level, GLint xoffset,
                                                    GLint yoffset, GLsizei width, GLsizei height,
                                                    GLenum format, GLenum type, GLenum access) {
  size_t pixel = BytesPerPixel(format, type);
  if (!pixel || width <= 0 || height <= 0)
    return nullptr;
  Mapping mapping;
  mapping.texture = true;
  mapping.target = target;
  mapping.level = level;
  mapping.x = xoffset;
  mapping.y = yoffset;
  mapping.width = width;
  mapping.height = height;
  mapping.format = format;
  mapping.type = type;
  // Rows follow one another without padding. A 3x2 rectangle of GL_RGB bytes takes 3 * 3 * 2 = 18
  // bytes, with the second row starting at byte 9.
  mapping.memory.resize(pixel * static_cast<size_t>(width) * static_cast<size_t>(height));
  void* memory = mapping.memory.data();
  mappings_.emplace(memory, std::move(mapping));
  return memory;
}

void DirectGLES2Interface::UnmapTexSubImage2DTAVORIN(const void* mem) {
  auto it = mappings_.find(mem);
  // Buffer mappings are turned away here, so a pointer passed to the wrong unmap call uploads
  // nothing and stays valid.
  if (it == mappings_.end() || !it->second.texture)
    return;
  const Mapping& m = it->second;
  // Starts at GL's own initial value, so the restore below is sensible even if the query writes
  // nothing.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  // The mapped rows are tightly packed. With an alignment of 4, GL would look for the second row
  // of a three-pixel GL_RGB byte image at byte 12 instead of 9 and skew the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(m.target, m.level, m.x, m.y, m.width, m.height, m.format, m.type, m.memory.data());
  // Puts back the caller's alignment, since it is context state that later TexSubImage2D and
  // TexImage2D calls depend on.
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  mappings_.erase(it);
}

// Nothing is pinned: the answer is just whether the name is a live texture. A name from
// GenTextures that was never bound isn't one yet, so it gives false.
bool DirectGLES2Interface::LockDiscardableTextureTAVORIN(GLuint texture_id) {
  return glIsTexture(texture_id) == GL_TRUE;
}

// LockDiscardableTextureTAVORIN takes no hold on the texture, so there is nothing to let go.
void DirectGLES2Interface::UnlockDiscardableTextureTAVORIN(GLuint texture_id) {}

void DirectGLES2Interface::ActiveTexture(GLenum texture) {
  glActiveTexture(texture);
}

void DirectGLES2Interface::AttachShader(GLuint program, GLuint shader) {
  glAttachShader(program, shader);
}

// Uses the core query function despite the suffix. The query runs until EndQueryEXT is called with
// the same target, and a target can have one active query at a time.
void DirectGLES2Interface::BeginQueryEXT(GLenum target, GLuint id) {
  glBeginQuery(target, id);
}

// Takes effect at the next LinkProgram; a program that is already linked keeps its attribute
// locations until then.
void DirectGLES2Interface::BindAttribLocation(GLuint program, GLuint index, const GLchar* name) {
  glBindAttribLocation(program, index, name);
}

void DirectGLES2Interface::BindBuffer(GLenum target, GLuint buffer) {
  glBindBuffer(target, buffer);
}

// Also changes the general binding of the target, so a following BufferData on that target reaches
// this buffer.
void DirectGLES2Interface::BindBufferBase(GLenum target, GLuint index, GLuint buffer) {
  glBindBufferBase(target, index, buffer);
}

void DirectGLES2Interface::BindBufferRange(GLenum target, GLuint index, GLuint buffer, GLintptr offset, GLsizeiptr size) {
  glBindBufferRange(target, index, buffer, offset, size);
}

// Dropped silently when the function is absent, leaving the output locations to the shader or the
// linker. Like BindAttribLocation, it must come before LinkProgram.
void DirectGLES2Interface::BindFragDataLocationEXT(GLuint program, GLuint color, const GLchar* name) {
  if (ext_->bindFragDataLocationEXT)
    ext_->bindFragDataLocationEXT(program, color, name);
}

// The index picks the first or second blend source of a color output. It has its own lookup, so it
// may be missing while BindFragDataLocationEXT is present.
void DirectGLES2Interface::BindFragDataLocationIndexedEXT(GLuint program, GLuint colorNumber, GLuint index, const GLchar* name) {
  if (ext_->bindFragDataLocationIndexedEXT)
    ext_->bindFragDataLocationIndexedEXT(program, colorNumber, index, name);
}

void DirectGLES2Interface::BindFramebuffer(GLenum target, GLuint framebuffer) {
  glBindFramebuffer(target, framebuffer);
}

void DirectGLES2Interface::BindRenderbuffer(GLenum target, GLuint renderbuffer) {
  glBindRenderbuffer(target, renderbuffer);
}

void DirectGLES2Interface::BindSampler(GLuint unit, GLuint sampler) {
  glBindSampler(unit, sampler);
}

void DirectGLES2Interface::BindTexture(GLenum target, GLuint texture) {
  glBindTexture(target, texture);
}

// Binding 0 leaves the vertex array object that was current. The attribute pointers, enabled flags
// and element buffer binding set afterwards belong to the array bound here.
void DirectGLES2Interface::BindVertexArrayOES(GLuint array) {
  glBindVertexArray(array);
}

// Needed between overlapping draws that use advanced blend equations when the context doesn't
// order them itself. It is called directly, without the null test used for functions in ext_.
void DirectGLES2Interface::BlendBarrierKHR() {
  glBlendBarrier();
}

void DirectGLES2Interface::BlendColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  glBlendColor(red, green, blue, alpha);
}

void DirectGLES2Interface::BlendEquation(GLenum mode) {
  glBlendEquation(mode);
}

// Here buf is the index of a draw buffer, not a buffer object name.
void DirectGLES2Interface::BlendEquationiOES(GLuint buf, GLenum mode) {
  glBlendEquationi(buf, mode);
}

void DirectGLES2Interface::BlendEquationSeparate(GLenum modeRGB, GLenum modeAlpha) {
  glBlendEquationSeparate(modeRGB, modeAlpha);
}

void DirectGLES2Interface::BlendFunc(GLenum sfactor, GLenum dfactor) {
  glBlendFunc(sfactor, dfactor);
}

void DirectGLES2Interface::BlendFunciOES(GLuint buf, GLenum src, GLenum dst) {
  glBlendFunci(buf, src, dst);
}

void DirectGLES2Interface::BlendFuncSeparate(GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha) {
  glBlendFuncSeparate(sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha);
}

// The rectangles are given as opposite corners, not as sizes, so swapped corners mirror the image:
// a source Y of 0 to 100 with a destination Y of 100 to 0 flips it vertically.
void DirectGLES2Interface::BlitFramebufferTAVORIN(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter) {
  glBlitFramebuffer(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter);
}

// Replaces the buffer's whole storage. Null data reserves the size and leaves the contents
// undefined.
void DirectGLES2Interface::BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
  glBufferData(target, size, data, usage);
}

// Uploads from the caller's memory at once. The range must lie inside the storage that BufferData
// made, since this call can't grow it.
void DirectGLES2Interface::BufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
  glBufferSubData(target, offset, size, data);
}

// An incomplete framebuffer is reported through the returned status, not through GetError, so the
// caller has to compare it with GL_FRAMEBUFFER_COMPLETE.
GLenum DirectGLES2Interface::CheckFramebufferStatus(GLenum target) {
  return glCheckFramebufferStatus(target);
}

// The scissor box and the color, depth and stencil write masks still apply, so leftover state can
// make the clear partial.
void DirectGLES2Interface::Clear(GLbitfield mask) {
  glClear(mask);
}

void DirectGLES2Interface::ClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  glClearColor(red, green, blue, alpha);
}

void DirectGLES2Interface::ClearStencil(GLint s) {
  glClearStencil(s);
}

// The timeout is in nanoseconds. Expiry and failure are both told by the return value, so it must
// be checked before the work is taken as finished.
GLenum DirectGLES2Interface::ClientWaitSync(GLsync sync, GLbitfield flags, GLuint64 timeout) {
  return glClientWaitSync(sync, flags, timeout);
}

void DirectGLES2Interface::ColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
  glColorMask(red, green, blue, alpha);
}

void DirectGLES2Interface::ColorMaskiOES(GLuint index, GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
  glColorMaski(index, r, g, b, a);
}

// Returns nothing on failure; the result is read with GetShaderiv and the messages with
// GetShaderInfoLog.
void DirectGLES2Interface::CompileShader(GLuint shader) {
  glCompileShader(shader);
}

// GL checks imageSize against the size it works out from the format and dimensions, and a mismatch
// is an error.
void DirectGLES2Interface::CompressedTexImage2D(GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border, GLsizei imageSize, const void* data) {
  glCompressedTexImage2D(target, level, internalformat, width, height, border, imageSize, data);
}

void DirectGLES2Interface::CompressedTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLsizei imageSize, const void* data) {
  glCompressedTexSubImage2D(target, level, xoffset, yoffset, width, height, format, imageSize, data);
}

// Copies between buffers without passing through client memory. If both targets have the same
// buffer bound, the two ranges must not overlap.
void DirectGLES2Interface::CopyBufferSubData(GLenum readTarget, GLenum writeTarget, GLintptr readOffset, GLintptr writeOffset, GLsizeiptr size) {
  glCopyBufferSubData(readTarget, writeTarget, readOffset, writeOffset, size);
}

void DirectGLES2Interface::CopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height) {
  glCopyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height);
}

GLuint DirectGLES2Interface::CreateProgram() {
  return glCreateProgram();
}

GLuint DirectGLES2Interface::CreateShader(GLenum type) {
  return glCreateShader(type);
}

void DirectGLES2Interface::CullFace(GLenum mode) {
  glCullFace(mode);
}

// GL skips zeros and unused names in the array, so a list with empty slots can be passed as it is.
void DirectGLES2Interface::DeleteBuffers(GLsizei n, const GLuint* buffers) {
  glDeleteBuffers(n, buffers);
}

void DirectGLES2Interface::DeleteFramebuffers(GLsizei n, const GLuint* framebuffers) {
  glDeleteFramebuffers(n, framebuffers);
}

// A program that is current stays usable until another one replaces it; GL then finishes the
// deletion.
void DirectGLES2Interface::DeleteProgram(GLuint program) {
  glDeleteProgram(program);
}

void DirectGLES2Interface::DeleteQueriesEXT(GLsizei n, const GLuint* ids) {
  glDeleteQueries(n, ids);
}

void DirectGLES2Interface::DeleteRenderbuffers(GLsizei n, const GLuint* renderbuffers) {
  glDeleteRenderbuffers(n, renderbuffers);
}

void DirectGLES2Interface::DeleteSamplers(GLsizei count, const GLuint* samplers) {
  glDeleteSamplers(count, samplers);
}

// While the shader is attached to a program GL only marks it, so it can be deleted right after
// linking.
void DirectGLES2Interface::DeleteShader(GLuint shader) {
  glDeleteShader(shader);
}

void DirectGLES2Interface::DeleteSync(GLsync sync) {
  glDeleteSync(sync);
}

void DirectGLES2Interface::DeleteTextures(GLsizei n, const GLuint* textures) {
  glDeleteTextures(n, textures);
}

void DirectGLES2Interface::DeleteVertexArraysOES(GLsizei n, const GLuint* arrays) {
  glDeleteVertexArrays(n, arrays);
}

void DirectGLES2Interface::DepthFunc(GLenum func) {
  glDepthFunc(func);
}

void DirectGLES2Interface::DepthMask(GLboolean flag) {
  glDepthMask(flag);
}

void DirectGLES2Interface::Disable(GLenum cap) {
  glDisable(cap);
}

// The first argument is a capability such as GL_BLEND, in spite of its name, and the index picks
// the draw buffer it is switched off for.
void DirectGLES2Interface::DisableiOES(GLenum target, GLuint index) {
  glDisablei(target, index);
}

void DirectGLES2Interface::DisableVertexAttribArray(GLuint index) {
  glDisableVertexAttribArray(index);
}

// Ends in the same GL call as InvalidateFramebuffer, so the two are interchangeable here.
void DirectGLES2Interface::DiscardFramebufferEXT(GLenum target, GLsizei numAttachments, const GLenum* attachments) {
  glInvalidateFramebuffer(target, numAttachments, attachments);
}

void DirectGLES2Interface::DrawArrays(GLenum mode, GLint first, GLsizei count) {
  glDrawArrays(mode, first, count);
}

void DirectGLES2Interface::DrawArraysInstancedSLANT(GLenum mode, GLint first, GLsizei count, GLsizei instancecount) {
  glDrawArraysInstanced(mode, first, count, instancecount);
}

void DirectGLES2Interface::DrawBuffersEXT(GLsizei n, const GLenum* bufs) {
  glDrawBuffers(n, bufs);
}

// With an element array buffer bound, indices is a byte offset into it, not an address: skipping
// six GL_UNSIGNED_SHORT indices means passing 12.
void DirectGLES2Interface::DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  glDrawElements(mode, count, type, indices);
}

void DirectGLES2Interface::DrawElementsInstancedSLANT(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instancecount) {
  glDrawElementsInstanced(mode, count, type, indices, instancecount);
}

// The range from start to end is a promise by the caller that covers both ends. For indices 4, 5
// and 9 it must be at least 4 to 9.
void DirectGLES2Interface::DrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices) {
  glDrawRangeElements(mode, start, end, count, type, indices);
}

void DirectGLES2Interface::Enable(GLenum cap) {
  glEnable(cap);
}

void DirectGLES2Interface::EnableiOES(GLenum target, GLuint index) {
  glEnablei(target, index);
}

void DirectGLES2Interface::EnableVertexAttribArray(GLuint index) {
  glEnableVertexAttribArray(index);
}

void DirectGLES2Interface::EndQueryEXT(GLenum target) {
  glEndQuery(target);
}

// The caller owns the returned sync object and releases it with DeleteSync. The fence must also be
// flushed before another context waits on it, or that wait may never end.
GLsync DirectGLES2Interface::FenceSync(GLenum condition, GLbitfield flags) {
  return glFenceSync(condition, flags);
}

// Blocks until GL has completed the earlier commands, whereas Flush only gets them started.
void DirectGLES2Interface::Finish() {
  glFinish();
}

void DirectGLES2Interface::Flush() {
  glFlush();
}

// The offset counts from the start of the mapped range, not of the buffer. After mapping at 256,
// changes at buffer byte 300 are flushed with offset 44.
void DirectGLES2Interface::FlushMappedBufferRange(GLenum target, GLintptr offset, GLsizeiptr length) {
  glFlushMappedBufferRange(target, offset, length);
}

void DirectGLES2Interface::FramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer) {
  glFramebufferRenderbuffer(target, attachment, renderbuffertarget, renderbuffer);
}

void DirectGLES2Interface::FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) {
  glFramebufferTexture2D(target, attachment, textarget, texture, level);
}

// Without the function the attachment stays as it was and no GL error is raised.
void DirectGLES2Interface::FramebufferTexture2DMultisampleEXT(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level, GLsizei samples) {
  if (ext_->framebufferTexture2DMultisampleEXT)
    ext_->framebufferTexture2DMultisampleEXT(target, attachment, textarget, texture, level, samples);
}

void DirectGLES2Interface::FramebufferTextureLayer(GLenum target, GLenum attachment, GLuint texture, GLint level, GLint layer) {
  glFramebufferTextureLayer(target, attachment, texture, level, layer);
}

void DirectGLES2Interface::FrontFace(GLenum mode) {
  glFrontFace(mode);
}

void DirectGLES2Interface::GenBuffers(GLsizei n, GLuint* buffers) {
  glGenBuffers(n, buffers);
}

void DirectGLES2Interface::GenerateMipmap(GLenum target) {
  glGenerateMipmap(target);
}

void DirectGLES2Interface::GenFramebuffers(GLsizei n, GLuint* framebuffers) {
  glGenFramebuffers(n, framebuffers);
}

void DirectGLES2Interface::GenQueriesEXT(GLsizei n, GLuint* ids) {
  glGenQueries(n, ids);
}

void DirectGLES2Interface::GenRenderbuffers(GLsizei n, GLuint* renderbuffers) {
  glGenRenderbuffers(n, renderbuffers);
}

void DirectGLES2Interface::GenSamplers(GLsizei count, GLuint* samplers) {
  glGenSamplers(count, samplers);
}

void DirectGLES2Interface::GenTextures(GLsizei n, GLuint* textures) {
  glGenTextures(n, textures);
}

void DirectGLES2Interface::GenVertexArraysOES(GLsizei n, GLuint* arrays) {
  glGenVertexArrays(n, arrays);
}

void DirectGLES2Interface::GetBufferParameteriv(GLenum target, GLenum pname, GLint* params) {
  glGetBufferParameteriv(target, pname, params);
}

// Hands out one recorded error and clears it, so draining takes repeated calls until GL_NO_ERROR.
// Refusals made in this class, such as a null result from MapBufferSubDataTAVORIN, leave no error
// to be found here.
GLenum DirectGLES2Interface::GetError() {
  return glGetError();
}

void DirectGLES2Interface::GetFloatv(GLenum pname, GLfloat* data) {
  glGetFloatv(pname, data);
}

void DirectGLES2Interface::GetFramebufferAttachmentParameteriv(GLenum target, GLenum attachment, GLenum pname, GLint* params) {
  glGetFramebufferAttachmentParameteriv(target, attachment, pname, params);
}

void DirectGLES2Interface::GetIntegerv(GLenum pname, GLint* data) {
  glGetIntegerv(pname, data);
}

// bufSize counts integers, not bytes, so an array of four GLint is passed as 4.
void DirectGLES2Interface::GetInternalformativ(GLenum target, GLenum internalformat, GLenum pname, GLsizei bufSize, GLint* params) {
  glGetInternalformativ(target, internalformat, pname, bufSize, params);
}

// bufSize includes room for the terminating null, while the length written back leaves it out.
void DirectGLES2Interface::GetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog) {
  glGetProgramInfoLog(program, bufSize, length, infoLog);
}

void DirectGLES2Interface::GetProgramiv(GLuint program, GLenum pname, GLint* params) {
  glGetProgramiv(program, pname, params);
}

void DirectGLES2Interface::GetQueryivEXT(GLenum target, GLenum pname, GLint* params) {
  glGetQueryiv(target, pname, params);
}

// Asking for GL_QUERY_RESULT waits until the result is ready; GL_QUERY_RESULT_AVAILABLE can be
// polled first to avoid the stall.
void DirectGLES2Interface::GetQueryObjectuivEXT(GLuint id, GLenum pname, GLuint* params) {
  glGetQueryObjectuiv(id, pname, params);
}

void DirectGLES2Interface::GetRenderbufferParameteriv(GLenum target, GLenum pname, GLint* params) {
  glGetRenderbufferParameteriv(target, pname, params);
}

void DirectGLES2Interface::GetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog) {
  glGetShaderInfoLog(shader, bufSize, length, infoLog);
}

void DirectGLES2Interface::GetShaderiv(GLuint shader, GLenum pname, GLint* params) {
  glGetShaderiv(shader, pname, params);
}

void DirectGLES2Interface::GetShaderPrecisionFormat(GLenum shadertype, GLenum precisiontype, GLint* range, GLint* precision) {
  glGetShaderPrecisionFormat(shadertype, precisiontype, range, precision);
}

// The string belongs to GL and must not be freed or changed by the caller.
const GLubyte* DirectGLES2Interface::GetString(GLenum name) {
  return glGetString(name);
}

const GLubyte* DirectGLES2Interface::GetStringi(GLenum name, GLuint index) {
  return glGetStringi(name, index);
}

// Gives -1 for a name that isn't an active uniform. The Uniform calls ignore that location, so the
// result can be passed on without a test.
GLint DirectGLES2Interface::GetUniformLocation(GLuint program, const GLchar* name) {
  return glGetUniformLocation(program, name);
}

void DirectGLES2Interface::Hint(GLenum target, GLenum mode) {
  glHint(target, mode);
}

void DirectGLES2Interface::InsertEventMarkerEXT(GLsizei length, const GLchar* marker) {
  if (ext_->insertEventMarkerEXT)
    ext_->insertEventMarkerEXT(length, marker);
}

void DirectGLES2Interface::InvalidateFramebuffer(GLenum target, GLsizei numAttachments, const GLenum* attachments) {
  glInvalidateFramebuffer(target, numAttachments, attachments);
}

void DirectGLES2Interface::InvalidateSubFramebuffer(GLenum target, GLsizei numAttachments, const GLenum* attachments, GLint x, GLint y, GLsizei width, GLsizei height) {
  glInvalidateSubFramebuffer(target, numAttachments, attachments, x, y, width, height);
}

GLboolean DirectGLES2Interface::IsSync(GLsync sync) {
  return glIsSync(sync);
}

GLboolean DirectGLES2Interface::IsTexture(GLuint texture) {
  return glIsTexture(texture);
}

void DirectGLES2Interface::LineWidth(GLfloat width) {
  glLineWidth(width);
}

// Applies the attribute and output locations bound beforehand and resets the program's uniforms to
// zero. Success is read with GetProgramiv.
void DirectGLES2Interface::LinkProgram(GLuint program) {
  glLinkProgram(program);
}

// This is GL's own mapping and isn't recorded in mappings_, so UnmapBufferSubDataTAVORIN ignores
// the pointer it returns.
void* DirectGLES2Interface::MapBufferRange(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access) {
  return glMapBufferRange(target, offset, length, access);
}

// The setting lasts for later transfers. UnmapTexSubImage2DTAVORIN changes the unpack alignment
// for its upload, but puts back the value set here.
void DirectGLES2Interface::PixelStorei(GLenum pname, GLint param) {
  glPixelStorei(pname, param);
}

void DirectGLES2Interface::PolygonOffset(GLfloat factor, GLfloat units) {
  glPolygonOffset(factor, units);
}

// Push and pop are looked up separately, and each is skipped on its own when absent.
void DirectGLES2Interface::PopGroupMarkerEXT() {
  if (ext_->popGroupMarkerEXT)
    ext_->popGroupMarkerEXT();
}

void DirectGLES2Interface::PushGroupMarkerEXT(GLsizei length, const GLchar* marker) {
  if (ext_->pushGroupMarkerEXT)
    ext_->pushGroupMarkerEXT(length, marker);
}

// Selects the color source for ReadPixels, CopyTexSubImage2D and BlitFramebufferTAVORIN.
void DirectGLES2Interface::ReadBuffer(GLenum src) {
  glReadBuffer(src);
}

// With a pixel pack buffer bound, pixels is an offset into it. Rows are padded to the pack
// alignment: at 4, a row of three GL_RGB byte pixels fills 9 bytes but the next one starts at 12.
void DirectGLES2Interface::ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels) {
  glReadPixels(x, y, width, height, format, type, pixels);
}

void DirectGLES2Interface::RenderbufferStorage(GLenum target, GLenum internalformat, GLsizei width, GLsizei height) {
  glRenderbufferStorage(target, internalformat, width, height);
}

// Goes through the optional function, so without it the renderbuffer gets no new storage.
// RenderbufferStorageMultisampleTAVORIN calls the core function and has no such test.
void DirectGLES2Interface::RenderbufferStorageMultisampleEXT(GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height) {
  if (ext_->renderbufferStorageMultisampleEXT)
    ext_->renderbufferStorageMultisampleEXT(target, samples, internalformat, width, height);
}

void DirectGLES2Interface::RenderbufferStorageMultisampleTAVORIN(GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height) {
  glRenderbufferStorageMultisample(target, samples, internalformat, width, height);
}

// While a sampler is bound to a unit, its parameters override those of the texture bound there.
void DirectGLES2Interface::SamplerParameterf(GLuint sampler, GLenum pname, GLfloat param) {
  glSamplerParameterf(sampler, pname, param);
}

void DirectGLES2Interface::SamplerParameteri(GLuint sampler, GLenum pname, GLint param) {
  glSamplerParameteri(sampler, pname, param);
}

void DirectGLES2Interface::SamplerParameteriv(GLuint sampler, GLenum pname, const GLint* param) {
  glSamplerParameteriv(sampler, pname, param);
}

void DirectGLES2Interface::Scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  glScissor(x, y, width, height);
}

// GL copies the text, so the strings can be freed after the call. A null length array means that
// they are null-terminated.
void DirectGLES2Interface::ShaderSource(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length) {
  glShaderSource(shader, count, string, length);
}

void DirectGLES2Interface::StencilFunc(GLenum func, GLint ref, GLuint mask) {
  glStencilFunc(func, ref, mask);
}

void DirectGLES2Interface::StencilFuncSeparate(GLenum face, GLenum func, GLint ref, GLuint mask) {
  glStencilFuncSeparate(face, func, ref, mask);
}

void DirectGLES2Interface::StencilMask(GLuint mask) {
  glStencilMask(mask);
}

void DirectGLES2Interface::StencilMaskSeparate(GLenum face, GLuint mask) {
  glStencilMaskSeparate(face, mask);
}

void DirectGLES2Interface::StencilOp(GLenum fail, GLenum zfail, GLenum zpass) {
  glStencilOp(fail, zfail, zpass);
}

void DirectGLES2Interface::StencilOpSeparate(GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass) {
  glStencilOpSeparate(face, sfail, dpfail, dppass);
}

// With no unpack buffer bound, null pixels reserves the level without filling it.
void DirectGLES2Interface::TexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels) {
  glTexImage2D(target, level, internalformat, width, height, border, format, type, pixels);
}

void DirectGLES2Interface::TexParameterf(GLenum target, GLenum pname, GLfloat param) {
  glTexParameterf(target, pname, param);
}

void DirectGLES2Interface::TexParameterfv(GLenum target, GLenum pname, const GLfloat* params) {
  glTexParameterfv(target, pname, params);
}

void DirectGLES2Interface::TexParameteri(GLenum target, GLenum pname, GLint param) {
  glTexParameteri(target, pname, param);
}

void DirectGLES2Interface::TexParameteriv(GLenum target, GLenum pname, const GLint* params) {
  glTexParameteriv(target, pname, params);
}

// Fixes the size, format and level count for good; later uploads go through TexSubImage2D, not
// TexImage2D. A 256x256 texture with a full chain needs 9 levels, from 256 down to 1.
void DirectGLES2Interface::TexStorage2DEXT(GLenum target, GLsizei levels, GLenum internalformat, GLsizei width, GLsizei height) {
  glTexStorage2D(target, levels, internalformat, width, height);
}

// Rows are read with the unpack alignment in force, unlike the tightly packed upload in
// UnmapTexSubImage2DTAVORIN.
void DirectGLES2Interface::TexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels) {
  glTexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
}

// The Uniform calls write to the program made current by UseProgram, so that call has to come
// first.
void DirectGLES2Interface::Uniform1f(GLint location, GLfloat v0) {
  glUniform1f(location, v0);
}

void DirectGLES2Interface::Uniform1fv(GLint location, GLsizei count, const GLfloat* value) {
  glUniform1fv(location, count, value);
}

void DirectGLES2Interface::Uniform1i(GLint location, GLint v0) {
  glUniform1i(location, v0);
}

void DirectGLES2Interface::Uniform1iv(GLint location, GLsizei count, const GLint* value) {
  glUniform1iv(location, count, value);
}

void DirectGLES2Interface::Uniform2f(GLint location, GLfloat v0, GLfloat v1) {
  glUniform2f(location, v0, v1);
}

void DirectGLES2Interface::Uniform2fv(GLint location, GLsizei count, const GLfloat* value) {
  glUniform2fv(location, count, value);
}

void DirectGLES2Interface::Uniform2i(GLint location, GLint v0, GLint v1) {
  glUniform2i(location, v0, v1);
}

void DirectGLES2Interface::Uniform2iv(GLint location, GLsizei count, const GLint* value) {
  glUniform2iv(location, count, value);
}

void DirectGLES2Interface::Uniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2) {
  glUniform3f(location, v0, v1, v2);
}

// count is the number of vectors, not of floats: a count of 2 reads six floats.
void DirectGLES2Interface::Uniform3fv(GLint location, GLsizei count, const GLfloat* value) {
  glUniform3fv(location, count, value);
}

void DirectGLES2Interface::Uniform3i(GLint location, GLint v0, GLint v1, GLint v2) {
  glUniform3i(location, v0, v1, v2);
}

void DirectGLES2Interface::Uniform3iv(GLint location, GLsizei count, const GLint* value) {
  glUniform3iv(location, count, value);
}

void DirectGLES2Interface::Uniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) {
  glUniform4f(location, v0, v1, v2, v3);
}

void DirectGLES2Interface::Uniform4fv(GLint location, GLsizei count, const GLfloat* value) {
  glUniform4fv(location, count, value);
}

void DirectGLES2Interface::Uniform4i(GLint location, GLint v0, GLint v1, GLint v2, GLint v3) {
  glUniform4i(location, v0, v1, v2, v3);
}

void DirectGLES2Interface::Uniform4iv(GLint location, GLsizei count, const GLint* value) {
  glUniform4iv(location, count, value);
}

void DirectGLES2Interface::UniformMatrix2fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
  glUniformMatrix2fv(location, count, transpose, value);
}

void DirectGLES2Interface::UniformMatrix3fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
  glUniformMatrix3fv(location, count, transpose, value);
}

// Each matrix is 16 floats, column by column unless transpose is set, so a count of 2 reads 32
// floats.
void DirectGLES2Interface::UniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
  glUniformMatrix4fv(location, count, transpose, value);
}

void DirectGLES2Interface::UseProgram(GLuint program) {
  glUseProgram(program);
}

// Sets the constant used while the attribute's array is disabled. The components not given become
// 0, 0 and 1.
void DirectGLES2Interface::VertexAttrib1f(GLuint index, GLfloat x) {
  glVertexAttrib1f(index, x);
}

void DirectGLES2Interface::VertexAttrib1fv(GLuint index, const GLfloat* v) {
  glVertexAttrib1fv(index, v);
}

void DirectGLES2Interface::VertexAttrib2f(GLuint index, GLfloat x, GLfloat y) {
  glVertexAttrib2f(index, x, y);
}

void DirectGLES2Interface::VertexAttrib2fv(GLuint index, const GLfloat* v) {
  glVertexAttrib2fv(index, v);
}

void DirectGLES2Interface::VertexAttrib3f(GLuint index, GLfloat x, GLfloat y, GLfloat z) {
  glVertexAttrib3f(index, x, y, z);
}

void DirectGLES2Interface::VertexAttrib3fv(GLuint index, const GLfloat* v) {
  glVertexAttrib3fv(index, v);
}

void DirectGLES2Interface::VertexAttrib4f(GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
  glVertexAttrib4f(index, x, y, z, w);
}

void DirectGLES2Interface::VertexAttrib4fv(GLuint index, const GLfloat* v) {
  glVertexAttrib4fv(index, v);
}

// A divisor of 0 advances the attribute per vertex. With 2 it advances every second instance, so
// six instances use three values.
void DirectGLES2Interface::VertexAttribDivisorSLANT(GLuint index, GLuint divisor) {
  glVertexAttribDivisor(index, divisor);
}

void DirectGLES2Interface::VertexAttribI4i(GLuint index, GLint x, GLint y, GLint z, GLint w) {
  glVertexAttribI4i(index, x, y, z, w);
}

void DirectGLES2Interface::VertexAttribI4iv(GLuint index, const GLint* v) {
  glVertexAttribI4iv(index, v);
}

void DirectGLES2Interface::VertexAttribI4ui(GLuint index, GLuint x, GLuint y, GLuint z, GLuint w) {
  glVertexAttribI4ui(index, x, y, z, w);
}

void DirectGLES2Interface::VertexAttribI4uiv(GLuint index, const GLuint* v) {
  glVertexAttribI4uiv(index, v);
}

void DirectGLES2Interface::VertexAttribIPointer(GLuint index, GLint size, GLenum type, GLsizei stride, const void* pointer) {
  glVertexAttribIPointer(index, size, type, stride, pointer);
}

// Binds the attribute to the buffer now on GL_ARRAY_BUFFER, with pointer as a byte offset into it.
// If normalized is set, a GL_UNSIGNED_BYTE of 255 reaches the shader as 1.0, otherwise as 255.0.
void DirectGLES2Interface::VertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer) {
  glVertexAttribPointer(index, size, type, normalized, stride, pointer);
}

void DirectGLES2Interface::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  glViewport(x, y, width, height);
}

// Makes the GL server wait and returns to the caller without blocking for the fence, unlike
// ClientWaitSync. GL accepts just zero flags and GL_TIMEOUT_IGNORED here.
void DirectGLES2Interface::WaitSync(GLsync sync, GLbitfield flags, GLuint64 timeout) {
  glWaitSync(sync, flags, timeout);
}

// count is the number of boxes, at four integers apiece, so two boxes read eight values. Without
// the function, drawing isn't restricted by them.
void DirectGLES2Interface::WindowRectanglesEXT(GLenum mode, GLsizei count, const GLint* box) {
  if (ext_->windowRectanglesEXT)
    ext_->windowRectanglesEXT(mode, count, box);
}

}  // namespace gpu::gles2
