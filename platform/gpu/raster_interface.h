#ifndef GPU_RASTER_INTERFACE_H_
#define GPU_RASTER_INTERFACE_H_

#include <cstddef>

#include "gpu/gl_types.h"
#include "gpu/interface_base.h"
#include "gpu/mailbox.h"
#include "kelvar/core/kv_image_info.h"

namespace gpu::raster {

// GL values of the raster commands.
inline constexpr GLenum kGLNoError = 0;
inline constexpr GLenum kGLInvalidValue = 0x0501;
inline constexpr GLenum kGLInvalidOperation = 0x0502;
inline constexpr GLenum kGLUnknownContextReset = 0x8255;
// Access mode of BeginSharedImageAccessDirectTAVORIN: read only.
inline constexpr GLenum kSharedImageAccessModeRead = 0x8AF6;

// The raster command interface of a GPU context, as far as its clients use
// it; its sync-token operations are those of the GLES2 interface, in the
// same places. The commands are not pure: the base executes none of them
// (ids are 0, nothing is written) and reports each as refused through
// GetError, so fakes that only hand out sync tokens stay small.
class RasterInterface : public InterfaceBase {
 public:
  ~RasterInterface() override = default;

  virtual void GenUnverifiedSyncTokenTAVORIN(GLbyte* sync_token) = 0;
  virtual void VerifySyncTokensTAVORIN(GLbyte** sync_tokens, GLsizei count) = 0;

  void GenSyncTokenTAVORIN(GLbyte*) override {}
  void WaitSyncTokenTAVORIN(const GLbyte*) override {}

  // A texture id over the texture or shared image a mailbox names (0 when
  // it names none); the caller deletes it.
  virtual GLuint CreateAndConsumeForGpuRaster(const Mailbox&) { return 0; }
  virtual void DeleteGpuRasterTexture(GLuint) {}
  // Direct access to the shared image behind a consumed texture id, between
  // the begin and its end.
  virtual void BeginSharedImageAccessDirectTAVORIN(GLuint, GLenum) {}
  virtual void EndSharedImageAccessDirectTAVORIN(GLuint) {}
  // Reads the rect (src_x, src_y, dst_info's size) of the image a mailbox
  // names into dst_pixels, converted to dst_info; failures show in GetError.
  virtual void ReadbackImagePixels(const Mailbox&, const KvImageInfo&, GLuint, int, int, void*) {}
  // The first error since the last call (then cleared), kGLNoError if none.
  virtual GLenum GetError() { return kGLInvalidOperation; }
  // kGLNoError while the context has not been reset or lost.
  virtual GLenum GetGraphicsResetStatusKHR() { return kGLNoError; }
};

}  // namespace gpu::raster

#endif  // GPU_RASTER_INTERFACE_H_
