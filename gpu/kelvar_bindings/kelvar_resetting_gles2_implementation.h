/*
 * Reports GL state changes made from outside a 2D GPU context to that context, so it does not draw
 * with stale ideas about the state. One macro table drives it: a row holds a method's signature,
 * its arguments and its marking call, and the class expands the rows into overrides. A call on
 * such an override runs the base's method, then a marking helper turns it into a mask of
 * StateGroup bits for the attached context. Two fields gate that last step: the context pointer
 * and the flag held between the library's begin and end notices. A method without a row is not
 * overridden here and so marks nothing.
 */
#ifndef GPU_KELVAR_BINDINGS_KELVAR_RESETTING_GLES2_IMPLEMENTATION_H_
#define GPU_KELVAR_BINDINGS_KELVAR_RESETTING_GLES2_IMPLEMENTATION_H_

#include <cstdint>

#include "gpu/gles2_implementation.h"
#include "gpu/kelvar_bindings/kelvar_bindings_export.h"

namespace gpu {

// The GL methods that change state the 2D library keeps, with what they mark:
// X(result type, name, (parameters), (arguments), marking call). Buffer
// bindings mark by target, Enable and Disable (also per draw buffer) by
// capability. Face culling, depth function, polygon offset and per-buffer
// colour masks are other state; texture and sampler parameters and sampler
// bindings texture state; read and draw buffers render-target state;
// per-buffer blend equations and functions blend state. Every other method
// (clear values, hints, barriers, draws ...) marks nothing.
#define NV_KELVAR_MARKING_GL_METHODS(X) \
  X(void, ActiveTexture, (GLenum texture), (texture), MarkKelvarStateDirty(kTextureBinding)) \
  X(void, BindBuffer, (GLenum target, GLuint buffer), (target, buffer), MarkDirtyForBufferTarget(target)) \
  X(void, BindBufferBase, (GLenum target, GLuint index, GLuint buffer), (target, index, buffer), MarkDirtyForBufferTarget(target)) \
  X(void, BindBufferRange, (GLenum target, GLuint index, GLuint buffer, GLintptr offset, GLsizeiptr size), (target, index, buffer, offset, size), MarkDirtyForBufferTarget(target)) \
  X(void, BindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer), MarkKelvarStateDirty(kRenderTarget)) \
  X(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer), MarkKelvarStateDirty(kRenderTarget)) \
  X(void, BindSampler, (GLuint unit, GLuint sampler), (unit, sampler), MarkKelvarStateDirty(kTextureBinding)) \
  X(void, BindTexture, (GLenum target, GLuint texture), (target, texture), MarkKelvarStateDirty(kTextureBinding)) \
  X(void, BindVertexArrayOES, (GLuint array), (array), MarkKelvarStateDirty(kVertex)) \
  X(void, BlendColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha), MarkKelvarStateDirty(kBlend)) \
  X(void, BlendEquation, (GLenum mode), (mode), MarkKelvarStateDirty(kBlend)) \
  X(void, BlendEquationiOES, (GLuint buf, GLenum mode), (buf, mode), MarkKelvarStateDirty(kBlend)) \
  X(void, BlendEquationSeparate, (GLenum modeRGB, GLenum modeAlpha), (modeRGB, modeAlpha), MarkKelvarStateDirty(kBlend)) \
  X(void, BlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor), MarkKelvarStateDirty(kBlend)) \
  X(void, BlendFunciOES, (GLuint buf, GLenum src, GLenum dst), (buf, src, dst), MarkKelvarStateDirty(kBlend)) \
  X(void, BlendFuncSeparate, (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha), (sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha), MarkKelvarStateDirty(kBlend)) \
  X(void, ColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha), (red, green, blue, alpha), MarkKelvarStateDirty(kMisc)) \
  X(void, ColorMaskiOES, (GLuint index, GLboolean r, GLboolean g, GLboolean b, GLboolean a), (index, r, g, b, a), MarkKelvarStateDirty(kMisc)) \
  X(void, CullFace, (GLenum mode), (mode), MarkKelvarStateDirty(kMisc)) \
  X(void, DeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers), MarkKelvarStateDirty(kVertex | kMisc)) \
  X(void, DeleteFramebuffers, (GLsizei n, const GLuint* framebuffers), (n, framebuffers), MarkKelvarStateDirty(kRenderTarget)) \
  X(void, DeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers), MarkKelvarStateDirty(kRenderTarget)) \
  X(void, DeleteTextures, (GLsizei n, const GLuint* textures), (n, textures), MarkKelvarStateDirty(kTextureBinding)) \
  X(void, DeleteVertexArraysOES, (GLsizei n, const GLuint* arrays), (n, arrays), MarkKelvarStateDirty(kVertex)) \
  X(void, DepthFunc, (GLenum func), (func), MarkKelvarStateDirty(kMisc)) \
  X(void, DepthMask, (GLboolean flag), (flag), MarkKelvarStateDirty(kMisc)) \
  X(void, Disable, (GLenum cap), (cap), MarkDirtyForCapability(cap)) \
  X(void, DisableiOES, (GLenum target, GLuint index), (target, index), MarkDirtyForCapability(target)) \
  X(void, DisableVertexAttribArray, (GLuint index), (index), MarkKelvarStateDirty(kVertex)) \
  X(void, DiscardFramebufferEXT, (GLenum target, GLsizei numAttachments, const GLenum* attachments), (target, numAttachments, attachments), MarkKelvarStateDirty(kRenderTarget)) \
  X(void, DrawBuffersEXT, (GLsizei n, const GLenum* bufs), (n, bufs), MarkKelvarStateDirty(kRenderTarget)) \
  X(void, Enable, (GLenum cap), (cap), MarkDirtyForCapability(cap)) \
  X(void, EnableiOES, (GLenum target, GLuint index), (target, index), MarkDirtyForCapability(target)) \
  X(void, EnableVertexAttribArray, (GLuint index), (index), MarkKelvarStateDirty(kVertex)) \
  X(void, FramebufferTexture2D, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level), (target, attachment, textarget, texture, level), MarkKelvarStateDirty(kRenderTarget)) \
  X(void, FramebufferTextureLayer, (GLenum target, GLenum attachment, GLuint texture, GLint level, GLint layer), (target, attachment, texture, level, layer), MarkKelvarStateDirty(kRenderTarget)) \
  X(void, FrontFace, (GLenum mode), (mode), MarkKelvarStateDirty(kMisc)) \
  X(void, LineWidth, (GLfloat width), (width), MarkKelvarStateDirty(kMisc)) \
  X(bool, LockDiscardableTextureTAVORIN, (GLuint texture_id), (texture_id), MarkKelvarStateDirty(kTextureBinding)) \
  X(void, PixelStorei, (GLenum pname, GLint param), (pname, param), MarkKelvarStateDirty(kPixelStore)) \
  X(void, PolygonOffset, (GLfloat factor, GLfloat units), (factor, units), MarkKelvarStateDirty(kMisc)) \
  X(void, ReadBuffer, (GLenum src), (src), MarkKelvarStateDirty(kRenderTarget)) \
  X(void, SamplerParameterf, (GLuint sampler, GLenum pname, GLfloat param), (sampler, pname, param), MarkKelvarStateDirty(kTextureBinding)) \
  X(void, SamplerParameteri, (GLuint sampler, GLenum pname, GLint param), (sampler, pname, param), MarkKelvarStateDirty(kTextureBinding)) \
  X(void, SamplerParameteriv, (GLuint sampler, GLenum pname, const GLint* param), (sampler, pname, param), MarkKelvarStateDirty(kTextureBinding)) \
  X(void, Scissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height), MarkKelvarStateDirty(kView)) \
  X(void, StencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask), MarkKelvarStateDirty(kStencil)) \
  X(void, StencilFuncSeparate, (GLenum face, GLenum func, GLint ref, GLuint mask), (face, func, ref, mask), MarkKelvarStateDirty(kStencil)) \
  X(void, StencilMask, (GLuint mask), (mask), MarkKelvarStateDirty(kStencil)) \
  X(void, StencilMaskSeparate, (GLenum face, GLuint mask), (face, mask), MarkKelvarStateDirty(kStencil)) \
  X(void, StencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass), MarkKelvarStateDirty(kStencil)) \
  X(void, StencilOpSeparate, (GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass), (face, sfail, dpfail, dppass), MarkKelvarStateDirty(kStencil)) \
  X(void, TexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param), MarkKelvarStateDirty(kTextureBinding)) \
  X(void, TexParameterfv, (GLenum target, GLenum pname, const GLfloat* params), (target, pname, params), MarkKelvarStateDirty(kTextureBinding)) \
  X(void, TexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param), MarkKelvarStateDirty(kTextureBinding)) \
  X(void, TexParameteriv, (GLenum target, GLenum pname, const GLint* params), (target, pname, params), MarkKelvarStateDirty(kTextureBinding)) \
  X(void, UnlockDiscardableTextureTAVORIN, (GLuint texture_id), (texture_id), MarkKelvarStateDirty(kTextureBinding)) \
  X(void, UseProgram, (GLuint program), (program), MarkKelvarStateDirty(kProgram)) \
  X(void, VertexAttrib1f, (GLuint index, GLfloat x), (index, x), MarkKelvarStateDirty(kVertex)) \
  X(void, VertexAttrib1fv, (GLuint index, const GLfloat* v), (index, v), MarkKelvarStateDirty(kVertex)) \
  X(void, VertexAttrib2f, (GLuint index, GLfloat x, GLfloat y), (index, x, y), MarkKelvarStateDirty(kVertex)) \
  X(void, VertexAttrib2fv, (GLuint index, const GLfloat* v), (index, v), MarkKelvarStateDirty(kVertex)) \
  X(void, VertexAttrib3f, (GLuint index, GLfloat x, GLfloat y, GLfloat z), (index, x, y, z), MarkKelvarStateDirty(kVertex)) \
  X(void, VertexAttrib3fv, (GLuint index, const GLfloat* v), (index, v), MarkKelvarStateDirty(kVertex)) \
  X(void, VertexAttrib4f, (GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w), (index, x, y, z, w), MarkKelvarStateDirty(kVertex)) \
  X(void, VertexAttrib4fv, (GLuint index, const GLfloat* v), (index, v), MarkKelvarStateDirty(kVertex)) \
  X(void, VertexAttribDivisorSLANT, (GLuint index, GLuint divisor), (index, divisor), MarkKelvarStateDirty(kVertex)) \
  X(void, VertexAttribI4i, (GLuint index, GLint x, GLint y, GLint z, GLint w), (index, x, y, z, w), MarkKelvarStateDirty(kVertex)) \
  X(void, VertexAttribI4iv, (GLuint index, const GLint* v), (index, v), MarkKelvarStateDirty(kVertex)) \
  X(void, VertexAttribI4ui, (GLuint index, GLuint x, GLuint y, GLuint z, GLuint w), (index, x, y, z, w), MarkKelvarStateDirty(kVertex)) \
  X(void, VertexAttribI4uiv, (GLuint index, const GLuint* v), (index, v), MarkKelvarStateDirty(kVertex)) \
  X(void, VertexAttribIPointer, (GLuint index, GLint size, GLenum type, GLsizei stride, const void* pointer), (index, size, type, stride, pointer), MarkKelvarStateDirty(kVertex)) \
  X(void, VertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer), (index, size, type, normalized, stride, pointer), MarkKelvarStateDirty(kVertex)) \
  X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height), MarkKelvarStateDirty(kView)) \
  X(void, WindowRectanglesEXT, (GLenum mode, GLsizei count, const GLint* box), (mode, count, box), MarkKelvarStateDirty(kView))

// A GLES2 client that keeps the 2D GPU context drawing on it informed: after
// each state-changing GL call that does not come from the 2D library, it
// tells the attached context (ZkxDirectContext::resetContext) which groups of
// the context's GL state to treat as changed. The 2D library's own calls are
// those between BeginKelvarGLCall and EndKelvarGLCall, which the library's
// GL interface sends because TracksKelvarGLCalls answers true. Nothing is
// marked while no context is attached. The notices are not counted: one
// EndKelvarGLCall ends any number of BeginKelvarGLCall. The attached
// context is not owned and is not touched on destruction.
class KELVAR_BINDINGS_EXPORT KelvarResettingGLES2Implementation : public gles2::GLES2Implementation {
 public:
  // The library's state groups.
  enum StateGroup : uint32_t {
    // Groups are single bits, so one mask can name several: DeleteBuffers passes kVertex | kMisc,
    // 0x020 | 0x400 = 0x420, and the context gets that one value. The numbers reach the context
    // unchanged, so they have to agree with the bits it reads. This group covers framebuffer and
    // renderbuffer bindings, attachments, and read and draw buffers. Deletions count too, because
    // GL resets a binding to zero when the bound object is deleted.
    kRenderTarget = 0x001,
    // ActiveTexture belongs here although it binds nothing: it selects the unit that later
    // BindTexture and TexParameter calls act on.
    kTextureBinding = 0x002,
    // Holds the viewport, the scissor box and the window rectangles; turning the scissor test on
    // or off arrives through MarkDirtyForCapability.
    kView = 0x004,
    kBlend = 0x008,
    // No row of the table names this group. It is reached only by capability, through Enable,
    // Disable and their per-buffer forms; the tests expect it for 0x809D.
    kMultisampleEnable = 0x010,
    // Covers vertex array objects, attribute arrays, pointers, divisors and constant attribute
    // values, and also the buffer bindings that feed vertex input.
    kVertex = 0x020,
    kStencil = 0x040,
    // Marked by PixelStorei alone.
    kPixelStore = 0x080,
    kProgram = 0x100,
    // The value steps from 0x100 to 0x400 and leaves 0x200 without a name. Renumbering to close
    // the gap would tell the context about a different group.
    kMisc = 0x400,
  };

  // Takes no 2D context, because the context is itself built over a GL interface that wraps a
  // client like this one. It is handed in afterwards through AttachZkxContext.
  KelvarResettingGLES2Implementation(gles2::GLES2CmdHelper* helper,
                                     scoped_refptr<gles2::ShareGroup> share_group,
                                     TransferBufferInterface* transfer_buffer,
                                     bool bind_generates_resource,
                                     bool lose_context_when_out_of_memory,
                                     bool support_client_side_arrays,
                                     GpuControl* gpu_control);
  // The attached context may already be gone at this point, as in the test fixture, where it is
  // destroyed before the client. A call on zkx_context_ from here would then reach a dead object.
  ~KelvarResettingGLES2Implementation() override;

  // GpuContextSupport:
  bool TracksKelvarGLCalls() const override;
  // Stores the pointer without taking a reference; null detaches. The owner has to detach before
  // it drops the context, as ZkxContextForGLES2Interface does, or the next marking call would
  // follow a dangling pointer. Changes made while nothing is attached are not replayed later: a
  // Viewport call before the attach leaves no mark.
  void AttachZkxContext(ZkxDirectContext* context) override;
  // Until the matching end, overridden calls still reach the base but mark nothing, since the
  // context makes these changes itself. For example Begin, Begin, Viewport, End, Viewport yields a
  // single 0x004, from the last Viewport.
  void BeginKelvarGLCall() override;
  // Has to follow before other users of the client make GL calls; while the flag stays set, their
  // changes would go unreported and the context would keep outdated state.
  void EndKelvarGLCall() override;

  // The GL methods that mark state: each calls the base's method and then
  // marks the groups of NV_KELVAR_MARKING_GL_METHODS.
#define NV_KELVAR_MARKING_DECLARE(Result, Name, Params, Args, Mark) Result Name Params override;
  // Yields one declaration per row and drops Args and Mark, which matter only to the method
  // bodies. Because of the override keyword, a row whose signature differs from the base's virtual
  // method does not compile. The marking calls name private helpers and unqualified groups, so
  // they resolve only inside this class's scope.
  NV_KELVAR_MARKING_GL_METHODS(NV_KELVAR_MARKING_DECLARE)
#undef NV_KELVAR_MARKING_DECLARE

 private:
  // The mask is one or more StateGroup bits. It goes out only when a context is attached and no
  // library call is in progress. Marks are not merged: two texture locks in a row give two notices
  // of 0x002.
  void MarkKelvarStateDirty(uint32_t mask);
  // Chooses the group by binding point, since only some buffer targets matter to the library. The
  // tests expect kVertex for 0x8892 and 0x8893, kMisc for 0x88EB, 0x88EC and 0x8C2A, and no mark
  // at all for uniform and feedback buffers.
  void MarkDirtyForBufferTarget(GLenum target);
  // Serves Enable and Disable as well as EnableiOES and DisableiOES, which pass their target as
  // the capability. For example 0x0BE2 marks kBlend and 0x0B90 marks kStencil, while 0x809E marks
  // nothing. Turning a capability on or off marks the same group.
  void MarkDirtyForCapability(GLenum capability);

  // Not owned; null means detached, which is also the initial state.
  ZkxDirectContext* zkx_context_ = nullptr;
  // A flag and not a depth, so the first end clears it however many begins came before.
  bool kelvar_gl_call_in_progress_ = false;
};

}  // namespace gpu

#endif  // GPU_KELVAR_BINDINGS_KELVAR_RESETTING_GLES2_IMPLEMENTATION_H_
