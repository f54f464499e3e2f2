#ifndef GPU_RASTER_IN_PROCESS_H_
#define GPU_RASTER_IN_PROCESS_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "gpu/command_buffer_id.h"
#include "gpu/mailbox.h"
#include "gpu/raster_interface.h"
#include "gpu/shared_image_usage.h"
#include "gpu/sync_token.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace gpu::raster {

// A raster interface that runs its commands at once on the in-process GPU
// of the 2D library (textures are pixel stores in its texture registry).
// Mailboxes name textures through ProduceTexture. Consuming a mailbox gives
// the registry id of its texture, so a backend texture described from that
// id (as a client wraps it) names the same store; each consume is ended by
// one delete. Sync tokens are points of its own kInProcess stream, released
// as they are made. Used on one sequence.
class RasterInProcess : public RasterInterface {
 public:
  RasterInProcess();
  ~RasterInProcess() override;

  // Lets mailbox name texture (a texture of the in-process GPU) whose rows
  // start at origin. False for the zero mailbox, a mailbox already bound or
  // a texture without a live store.
  bool ProduceTexture(const Mailbox& mailbox,
                      const ZkxBackendTexture& texture,
                      SurfaceOrigin origin = SurfaceOrigin::kTopLeft);
  // Loses the context: the reset status turns kGLUnknownContextReset and
  // every later command does nothing.
  void LoseContext();

  // Consumes not yet deleted, and direct accesses not yet ended.
  size_t live_texture_ids() const;
  size_t open_accesses() const;
  // Tokens waited for, in order.
  std::vector<SyncToken> waited_sync_tokens() const;

  void GenSyncTokenTAVORIN(GLbyte* sync_token) override;
  void WaitSyncTokenTAVORIN(const GLbyte* sync_token) override;
  void GenUnverifiedSyncTokenTAVORIN(GLbyte* sync_token) override;
  void VerifySyncTokensTAVORIN(GLbyte** sync_tokens, GLsizei count) override;

  GLuint CreateAndConsumeForGpuRaster(const Mailbox& mailbox) override;
  void DeleteGpuRasterTexture(GLuint texture) override;
  void BeginSharedImageAccessDirectTAVORIN(GLuint texture, GLenum mode) override;
  void EndSharedImageAccessDirectTAVORIN(GLuint texture) override;
  void ReadbackImagePixels(const Mailbox& source_mailbox,
                           const KvImageInfo& dst_info,
                           GLuint dst_row_bytes,
                           int src_x,
                           int src_y,
                           void* dst_pixels) override;
  GLenum GetError() override;
  GLenum GetGraphicsResetStatusKHR() override;

 private:
  struct Image {
    ZkxBackendTexture texture;
    SurfaceOrigin origin;
  };
  struct Consumed {
    Mailbox mailbox;
    int count = 0;
    bool in_access = false;
  };

  void SetError(GLenum error);  // keeps the first one
  void GenToken(GLbyte* sync_token, bool verified);

  const kv_sp<ZkxDirectContext> context_;
  const CommandBufferId command_buffer_id_;
  std::map<Mailbox, Image> images_;
  std::map<GLuint, Consumed> consumed_;
  std::vector<SyncToken> waited_;
  uint64_t release_count_ = 0;
  GLenum error_ = kGLNoError;
  bool lost_ = false;
};

}  // namespace gpu::raster

#endif  // GPU_RASTER_IN_PROCESS_H_
