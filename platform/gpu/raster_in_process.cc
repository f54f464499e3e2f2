/*
 * Runs raster commands at once on in-process textures. ProduceTexture binds a mailbox to a
 * texture, consuming the mailbox returns the texture's id and counts the use, and direct access
 * and deletion then go by that id, while readback goes by mailbox. Failures are kept for GetError.
 * After LoseContext, the consume, delete, access and readback commands return early without
 * recording an error, but sync tokens are still made and recorded.
 */
#include "gpu/raster_in_process.h"

#include <utility>

#include "kelvar/core/kv_image.h"

namespace gpu::raster {

namespace {

constexpr GLenum kSharedImageAccessModeReadWrite = 0x8AF7;

}  // namespace

RasterInProcess::RasterInProcess()
    : context_(ZkxDirectContext::MakeInProcess()),
      command_buffer_id_(NextInProcessCommandBufferId()) {}

RasterInProcess::~RasterInProcess() = default;

bool RasterInProcess::ProduceTexture(const Mailbox& mailbox,
                                     const ZkxBackendTexture& texture,
                                     SurfaceOrigin origin) {
  if (mailbox.IsZero() || images_.count(mailbox) || texture.store().drawsNothing())
    return false;
  // The origin is kept with the mailbox, so two mailboxes can name one texture with opposite row
  // orders.
  images_.emplace(mailbox, Image{texture, origin});
  return true;
}

void RasterInProcess::LoseContext() {
  lost_ = true;
}

size_t RasterInProcess::live_texture_ids() const {
  size_t n = 0;
  // Sums consumes, not distinct ids: a texture consumed twice and deleted once still counts as
  // one.
  for (const auto& [id, consumed] : consumed_)
    n += static_cast<size_t>(consumed.count);
  return n;
}

size_t RasterInProcess::open_accesses() const {
  size_t n = 0;
  for (const auto& [id, consumed] : consumed_)
    n += consumed.in_access ? 1 : 0;
  return n;
}

std::vector<SyncToken> RasterInProcess::waited_sync_tokens() const {
  return waited_;
}

void RasterInProcess::GenToken(GLbyte* sync_token, bool verified) {
  // The token is written in place, so the caller's buffer must have room for a whole SyncToken.
  SyncToken* token = SyncToken::FromData(sync_token);
  // Incremented before use, so the first token carries release 1, and verified and unverified
  // tokens share the one sequence.
  token->Set(CommandBufferNamespace::kInProcess, command_buffer_id_, ++release_count_);
  if (verified)
    token->SetVerifyFlush();
}

void RasterInProcess::GenSyncTokenTAVORIN(GLbyte* sync_token) {
  GenToken(sync_token, /*verified=*/true);
}

void RasterInProcess::GenUnverifiedSyncTokenTAVORIN(GLbyte* sync_token) {
  GenToken(sync_token, /*verified=*/false);
}

void RasterInProcess::VerifySyncTokensTAVORIN(GLbyte** sync_tokens, GLsizei count) {
  for (GLsizei i = 0; i < count; ++i) {
    SyncToken* token = SyncToken::FromData(sync_tokens[i]);
    // Empty tokens are passed over, so an array may contain ones that were never filled in.
    if (token->HasData())
      token->SetVerifyFlush();
  }
}

void RasterInProcess::WaitSyncTokenTAVORIN(const GLbyte* sync_token) {
  // Every point of this stream is released when made; others are outside
  // the in-process GPU and are only recorded.
  waited_.push_back(*SyncToken::FromData(sync_token));
}

GLuint RasterInProcess::CreateAndConsumeForGpuRaster(const Mailbox& mailbox) {
  if (lost_)
    return 0;
  auto it = images_.find(mailbox);
  ZkxGLTextureInfo info;
  // The order matters: the iterator is tested before it is used, and info is filled in by the time
  // its id is read below. The store is tested again in case the texture lost it after being bound.
  if (it == images_.end() || !it->second.texture.getGLTextureInfo(&info) ||
      it->second.texture.store().drawsNothing()) {
    SetError(kGLInvalidOperation);
    return 0;
  }
  // The first consume creates the entry; another consume of the same texture returns the same id
  // and raises the count, so it needs a delete of its own.
  Consumed& consumed = consumed_[info.fID];
  consumed.mailbox = mailbox;
  ++consumed.count;
  return info.fID;
}

void RasterInProcess::DeleteGpuRasterTexture(GLuint texture) {
  if (lost_)
    return;
  auto it = consumed_.find(texture);
  if (it == consumed_.end()) {
    SetError(kGLInvalidValue);
    return;
  }
  // Until the last consume is deleted the id stays usable: with a count of 2, the first delete
  // leaves 1 and keeps the entry.
  if (--it->second.count == 0)
    consumed_.erase(it);
}

void RasterInProcess::BeginSharedImageAccessDirectTAVORIN(GLuint texture, GLenum mode) {
  if (lost_)
    return;
  if (mode != kSharedImageAccessModeRead && mode != kSharedImageAccessModeReadWrite) {
    SetError(kGLInvalidValue);
    return;
  }
  auto it = consumed_.find(texture);
  // Refuses an unknown id, a texture consumed through a mailbox of the legacy kind, and an access
  // already open. Accesses do not nest, even when the id was consumed more than once.
  if (it == consumed_.end() || !it->second.mailbox.IsSharedImage() || it->second.in_access) {
    SetError(kGLInvalidOperation);
    return;
  }
  it->second.in_access = true;
}

void RasterInProcess::EndSharedImageAccessDirectTAVORIN(GLuint texture) {
  if (lost_)
    return;
  auto it = consumed_.find(texture);
  if (it == consumed_.end() || !it->second.in_access) {
    SetError(kGLInvalidOperation);
    return;
  }
  it->second.in_access = false;
}

void RasterInProcess::ReadbackImagePixels(const Mailbox& source_mailbox,
                                          const KvImageInfo& dst_info,
                                          GLuint dst_row_bytes,
                                          int src_x,
                                          int src_y,
                                          void* dst_pixels) {
  if (lost_)
    return;
  auto it = images_.find(source_mailbox);
  if (it == images_.end() || !dst_pixels) {
    SetError(kGLInvalidOperation);
    return;
  }
  // The texture's pixels as the destination's alpha type describes them.
  const ZkxBackendTexture& texture = it->second.texture;
  // With equal alpha types the read has no alpha to convert, just channel order and layout. The
  // origin makes src_y count from the top of the picture: in a two-row bottom-left texture, src_y
  // 1 reads stored row 0.
  kv_sp<KvImage> image = KvImage::MakeFromTexture(
      context_.get(), texture,
      it->second.origin == SurfaceOrigin::kTopLeft ? kTopLeft_ZkxSurfaceOrigin
                                                   : kBottomLeft_ZkxSurfaceOrigin,
      texture.getBackendFormat().colorType(), dst_info.alphaType(), nullptr);
  if (!image) {
    SetError(kGLInvalidOperation);
    return;
  }
  // A rectangle or format that cannot be read gives kGLInvalidValue, unlike the unknown mailbox or
  // null destination refused above.
  if (!image->readPixels(dst_info, dst_pixels, dst_row_bytes, src_x, src_y,
                         KvImage::kDisallow_CachingHint))
    SetError(kGLInvalidValue);
}

GLenum RasterInProcess::GetError() {
  return std::exchange(error_, kGLNoError);
}

GLenum RasterInProcess::GetGraphicsResetStatusKHR() {
  return lost_ ? kGLUnknownContextReset : kGLNoError;
}

void RasterInProcess::SetError(GLenum error) {
  // Later errors are dropped until GetError clears this one, so the caller sees the failure that
  // came first.
  if (error_ == kGLNoError)
    error_ = error;
}

}  // namespace gpu::raster
