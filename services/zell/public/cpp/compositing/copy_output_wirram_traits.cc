/*
 * Carries copy-output requests, their results and bitmaps across a pipe by converting them to and
 * from wire records. Writing a request moves its callback into a self-owned sender object at one
 * end of a new pipe; reading it builds a request whose callback sends the result into the other
 * end. A bitmap result travels as a copy in shared memory, a texture result as a mailbox with a
 * second pipe that brings the release back. The readers fill their output only when they return
 * true, and a refused request still ends in one empty result, because closing its pipe triggers
 * it.
 */
#include "services/zell/public/cpp/compositing/copy_output_wirram_traits.h"

#include <cstring>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/shared_memory_mapping.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/task_traits.h"
#include "base/task/thread_pool.h"
#include "base/trace_event/trace_event.h"
#include "services/zell/public/cpp/compositing/deserialization_crash_key.h"
#include "services/zell/public/wirram/compositing/bitmap_in_shared_memory.wirram.h"
#include "services/zell/public/wirram/compositing/copy_output_request.wirram.h"
#include "services/zell/public/wirram/compositing/copy_output_result.wirram.h"
#include "services/zell/public/wirram/compositing/texture_releaser.wirram.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/bindings/self_owned_receiver.h"

namespace wirra {
namespace {

using Result = std::unique_ptr<zell::CopyOutputResult>;

// Serves the sender endpoint of a written request: the request's callback
// runs once, on the writing sequence, with the first result or, when the
// pipe closes first, with an empty one.
class CopyOutputResultSenderImpl : public zell::wirram::CopyOutputResultSender {
 public:
  CopyOutputResultSenderImpl(zell::CopyOutputResult::Format format,
                             zell::CopyOutputResult::Destination destination,
                             zell::CopyOutputRequest::CopyOutputRequestCallback callback,
                             scoped_refptr<base::SequencedTaskRunner> callback_runner)
      : format_(format),
        destination_(destination),
        callback_(std::move(callback)),
        callback_runner_(std::move(callback_runner)) {}

  // Covers a pipe that closes with no result delivered. |callback_| is null once SendResult has
  // used it, so an answered request gets nothing more here.
  ~CopyOutputResultSenderImpl() override {
    if (callback_) {
      SendResult(std::make_unique<zell::CopyOutputResult>(format_, destination_, gfx::Rect(),
                                                          /*needs_lock_for_bitmap=*/false));
    }
  }

  void SendResult(Result result) override {
    TRACE_EVENT0("zell", "CopyOutputResultSenderImpl::SendResult");
    // A moved-from callback is null, so a second result on the same pipe is dropped here.
    if (!callback_)
      return;
    // This object is served on a thread pool sequence, while the callback belongs to the sequence
    // that wrote the request, hence the post. The task owns callback and result, so it can run
    // after this object is gone.
    callback_runner_->PostTask(FROM_HERE, base::BindOnce(std::move(callback_), std::move(result)));
  }

 private:
  const zell::CopyOutputResult::Format format_;
  const zell::CopyOutputResult::Destination destination_;
  zell::CopyOutputRequest::CopyOutputRequestCallback callback_;
  scoped_refptr<base::SequencedTaskRunner> callback_runner_;
};

// Serves the releaser endpoint of a written texture result. Every release
// callback of the texture runs at the first Release; dropped unrun when the
// pipe closes first.
class TextureReleaserImpl : public zell::wirram::TextureReleaser {
 public:
  explicit TextureReleaserImpl(zell::CopyOutputResult::ReleaseCallbacks callbacks)
      : callbacks_(std::move(callbacks)) {}

  void Release(gpu::SyncToken sync_token, bool is_lost) override {
    // Taking the list out first leaves |callbacks_| empty, so a repeated Release finds nothing to
    // run, and the loop no longer depends on this object.
    zell::CopyOutputResult::ReleaseCallbacks callbacks = std::move(callbacks_);
    for (auto& callback : callbacks)
      std::move(callback).Run(sync_token, is_lost);
  }

 private:
  zell::CopyOutputResult::ReleaseCallbacks callbacks_;
};

// Runs as the result callback of a request that was read. The remote lives for this one message;
// its closing on return then ends the self-owned sender at the other end.
void SendCopyOutputResultToRequester(PendingRemote<zell::wirram::CopyOutputResultSender> sender,
                                     Result result) {
  TRACE_EVENT0("zell", "zell::wirram::CopyOutputResultSender::SendResult");
  Remote<zell::wirram::CopyOutputResultSender> remote(std::move(sender));
  remote->SendResult(std::move(result));
}

// The releaser is bound in when a texture result is read; the token and the lost flag come from
// whoever releases the texture.
void ReleaseTextureThroughReleaser(PendingRemote<zell::wirram::TextureReleaser> releaser,
                                   const gpu::SyncToken& sync_token,
                                   bool is_lost) {
  Remote<zell::wirram::TextureReleaser> remote(std::move(releaser));
  remote->Release(sync_token, is_lost);
}

Result EmptyResult(zell::CopyOutputResult::Format format,
                   zell::CopyOutputResult::Destination destination) {
  return std::make_unique<zell::CopyOutputResult>(format, destination, gfx::Rect(),
                                                  /*needs_lock_for_bitmap=*/false);
}

// Scale vectors must be positive in both directions.
bool ReadScale(const gfx::Vector2d& v, bool present, const char* x_text, const char* y_text) {
  // A missing vector is reported under the x text too. x is tested before y, so (-1, -1) names x
  // alone.
  if (!present || v.x() <= 0) {
    zell::SetDeserializationCrashKeyString(x_text);
    return false;
  }
  if (v.y() <= 0) {
    zell::SetDeserializationCrashKeyString(y_text);
    return false;
  }
  return true;
}

}  // namespace

// static
bool EnumTraits<zell::wirram::CopyOutputResultDestination, zell::CopyOutputResult::Destination>::
    FromWirram(zell::wirram::CopyOutputResultDestination input,
               zell::CopyOutputResult::Destination* out) {
  switch (input) {
    case zell::wirram::CopyOutputResultDestination::kSystemMemory:
      *out = zell::CopyOutputResult::Destination::kSystemMemory;
      return true;
    case zell::wirram::CopyOutputResultDestination::kNativeTextures:
      *out = zell::CopyOutputResult::Destination::kNativeTextures;
      return true;
  }
  return false;
}

// static
base::WritableSharedMemoryRegion
StructTraits<zell::wirram::BitmapInSharedMemoryDataView, KvBitmap>::pixels(const KvBitmap& bitmap) {
  if (!bitmap.getPixels())
    return base::WritableSharedMemoryRegion();
  // The last row counts without padding: 10 by 4 pixels of 4 bytes with rows of 44 need 44 * 3 +
  // 40 = 172 bytes. An overflowed size is a marker, not a length, so it is tested before anything
  // is allocated.
  const size_t size = bitmap.info().computeByteSize(bitmap.rowBytes());
  if (KvImageInfo::ByteSizeOverflowed(size) || size == 0)
    return base::WritableSharedMemoryRegion();
  base::WritableSharedMemoryRegion region = base::WritableSharedMemoryRegion::Create(size);
  base::WritableSharedMemoryMapping mapping = region.Map();
  // Without a mapping the pixels can't be copied, and the bitmap goes out with no region. A result
  // that holds such a bitmap is refused by its reader.
  if (!mapping.IsValid())
    return base::WritableSharedMemoryRegion();
  memcpy(mapping.memory(), bitmap.getPixels(), size);
  return region;
}

// static
bool StructTraits<zell::wirram::BitmapInSharedMemoryDataView, KvBitmap>::Read(
    zell::wirram::BitmapInSharedMemoryDataView data,
    KvBitmap* out) {
  KvImageInfo info;
  if (!data.ReadImageInfo(&info))
    return false;
  const uint64_t bytes_per_pixel = static_cast<uint64_t>(info.bytesPerPixel());
  // The zero test comes first because the modulo divides by this value. Rows must hold the full
  // width and whole pixels: for 10 pixels of 4 bytes, 39 is too short and 42 leaves 2 bytes over.
  if (bytes_per_pixel == 0 || data.row_bytes() < info.minRowBytes64() ||
      data.row_bytes() % bytes_per_pixel != 0) {
    return false;
  }
  base::WritableSharedMemoryRegion region;
  if (!data.ReadPixels(&region))
    return false;
  const size_t row_bytes = static_cast<size_t>(data.row_bytes());
  KvBitmap bitmap;
  // A missing region is a valid state: the bitmap gets its info and row bytes but null pixels.
  if (!region.IsValid()) {
    if (!bitmap.setInfo(info, row_bytes))
      return false;
    *out = std::move(bitmap);
    return true;
  }
  auto mapping = std::make_unique<base::WritableSharedMemoryMapping>(region.Map());
  // The region must hold every row that the bitmap will read.
  const size_t needed = info.computeByteSize(row_bytes);
  if (!mapping->IsValid() || KvImageInfo::ByteSizeOverflowed(needed) || mapping->size() < needed) {
    return false;
  }
  void* memory = mapping->memory();
  // The pixels are not copied. The bitmap points into the shared memory and deletes the mapping,
  // passed as the context, when it lets go of the pixels; that is why the mapping is on the heap.
  if (!bitmap.installPixels(
          info, memory, row_bytes,
          [](void*, void* context) {
            delete static_cast<base::WritableSharedMemoryMapping*>(context);
          },
          mapping.get())) {
    return false;
  }
  mapping.release();
  *out = std::move(bitmap);
  return true;
}

// static
std::optional<KvBitmap> StructTraits<zell::wirram::CopyOutputResultDataView, Result>::bitmap(
    const Result& r) {
  if (r->destination() != zell::CopyOutputResult::Destination::kSystemMemory)
    return std::nullopt;
  zell::CopyOutputResult::ScopedKvBitmap scoped = r->ScopedAccessKvBitmap();
  // Null pixels are sent as an absent bitmap, which the reader turns into an empty result instead
  // of an error.
  if (!scoped.bitmap().getPixels())
    return std::nullopt;
  return scoped.bitmap();
}

// static
std::optional<gpu::Mailbox> StructTraits<zell::wirram::CopyOutputResultDataView, Result>::mailbox(
    const Result& r) {
  // Empty results leave the texture fields out. The reader returns at an empty rect before it asks
  // for them.
  if (r->destination() != zell::CopyOutputResult::Destination::kNativeTextures || r->IsEmpty() ||
      !r->GetTextureResult()) {
    return std::nullopt;
  }
  // Only the first plane is carried; sync_token() reads the same plane, so mailbox and token
  // belong together.
  return r->GetTextureResult()->planes[0].mailbox;
}

// static
std::optional<gpu::SyncToken>
StructTraits<zell::wirram::CopyOutputResultDataView, Result>::sync_token(const Result& r) {
  if (r->destination() != zell::CopyOutputResult::Destination::kNativeTextures || r->IsEmpty() ||
      !r->GetTextureResult()) {
    return std::nullopt;
  }
  return r->GetTextureResult()->planes[0].sync_token;
}

// static
std::optional<gfx::ColorSpace>
StructTraits<zell::wirram::CopyOutputResultDataView, Result>::color_space(const Result& r) {
  if (r->destination() != zell::CopyOutputResult::Destination::kNativeTextures || r->IsEmpty() ||
      !r->GetTextureResult()) {
    return std::nullopt;
  }
  return r->GetTextureResult()->color_space;
}

// static
PendingRemote<zell::wirram::TextureReleaser>
StructTraits<zell::wirram::CopyOutputResultDataView, Result>::releaser(Result& r) {
  if (r->destination() != zell::CopyOutputResult::Destination::kNativeTextures)
    return PendingRemote<zell::wirram::TextureReleaser>();
  PendingRemote<zell::wirram::TextureReleaser> remote;
  // The result gives up its release callbacks here, which is why this accessor takes it non-const.
  // The self-owned receiver keeps them until they are run or the pipe closes.
  MakeSelfOwnedReceiver(std::make_unique<TextureReleaserImpl>(r->TakeTextureOwnership()),
                        remote.InitWithNewPipeAndPassReceiver());
  return remote;
}

// static
bool StructTraits<zell::wirram::CopyOutputResultDataView, Result>::Read(
    zell::wirram::CopyOutputResultDataView data,
    Result* out) {
  zell::CopyOutputResult::Format format;
  zell::CopyOutputResult::Destination destination;
  gfx::Rect rect;
  if (!data.ReadFormat(&format) || !data.ReadDestination(&destination) || !data.ReadRect(&rect))
    return false;
  // An empty rect settles the matter for both destinations, and the remaining fields are not
  // looked at.
  if (rect.IsEmpty()) {
    *out = EmptyResult(format, destination);
    return true;
  }
  if (destination == zell::CopyOutputResult::Destination::kSystemMemory) {
    std::optional<KvBitmap> bitmap;
    if (!data.ReadBitmap(&bitmap))
      return false;
    if (!bitmap) {
      *out = EmptyResult(format, destination);
      return true;
    }
    // An absent bitmap means an empty result, but one that is present without pixels is an error.
    if (!bitmap->getPixels())
      return false;
    *out = std::make_unique<zell::CopyOutputKvBitmapResult>(format, rect, std::move(*bitmap));
    return true;
  }
  std::optional<gpu::Mailbox> mailbox;
  std::optional<gpu::SyncToken> sync_token;
  std::optional<gfx::ColorSpace> color_space;
  // Each field can fail to read or be absent; with a non-empty rect both are refused.
  if (!data.ReadMailbox(&mailbox) || !mailbox || !data.ReadSyncToken(&sync_token) || !sync_token ||
      !data.ReadColorSpace(&color_space) || !color_space) {
    return false;
  }
  // A zero mailbox names no texture, so there is nothing to release and no releaser is demanded.
  if (mailbox->IsZero()) {
    *out = EmptyResult(format, destination);
    return true;
  }
  PendingRemote<zell::wirram::TextureReleaser> releaser;
  if (!data.ReadReleaser(&releaser) || !releaser.is_valid())
    return false;
  zell::CopyOutputResult::ReleaseCallbacks callbacks;
  // One callback stands for however many the sender had; the releaser behind the pipe runs them
  // all in one call.
  callbacks.push_back(base::BindOnce(&ReleaseTextureThroughReleaser, std::move(releaser)));
  *out = std::make_unique<zell::CopyOutputTextureResult>(
      format, rect, zell::CopyOutputResult::TextureResult(*mailbox, *sync_token, *color_space),
      std::move(callbacks));
  return true;
}

// static
PendingRemote<zell::wirram::CopyOutputResultSender>
StructTraits<zell::wirram::CopyOutputRequestDataView,
             std::unique_ptr<zell::CopyOutputRequest>>::result_sender(Request& r) {
  PendingRemote<zell::wirram::CopyOutputResultSender> remote;
  PendingReceiver<zell::wirram::CopyOutputResultSender> receiver =
      remote.InitWithNewPipeAndPassReceiver();
  // The request's callback moves into the sender, so the answer now comes through the pipe. The
  // current runner must be captured here, on the writing sequence, since inside the posted task it
  // would be the pool's.
  auto impl = std::make_unique<CopyOutputResultSenderImpl>(
      r->result_format(), r->result_destination(), r->TakeResultCallback(),
      base::SequencedTaskRunner::GetCurrentDefault());
  scoped_refptr<base::SequencedTaskRunner> runner =
      base::ThreadPool::CreateSequencedTaskRunner({base::TaskPriority::USER_VISIBLE});
  // The receiver is bound inside the task because it handles messages on the sequence where it is
  // bound. A result that arrives earlier waits in the pipe.
  runner->PostTask(FROM_HERE,
                   base::BindOnce(
                       [](std::unique_ptr<CopyOutputResultSenderImpl> impl,
                          PendingReceiver<zell::wirram::CopyOutputResultSender> receiver) {
                         MakeSelfOwnedReceiver(std::move(impl), std::move(receiver));
                       },
                       std::move(impl), std::move(receiver)));
  return remote;
}

// static
bool StructTraits<
    zell::wirram::CopyOutputRequestDataView,
    std::unique_ptr<zell::CopyOutputRequest>>::Read(zell::wirram::CopyOutputRequestDataView data,
                                                    Request* out) {
  zell::CopyOutputResult::Format format;
  zell::CopyOutputResult::Destination destination;
  if (!data.ReadResultFormat(&format) || !data.ReadResultDestination(&destination))
    return false;
  PendingRemote<zell::wirram::CopyOutputResultSender> sender;
  if (!data.ReadResultSender(&sender))
    return false;
  // From here on a refusal destroys the request together with the sender in its callback, and the
  // requester still gets an empty result.
  auto request = std::make_unique<zell::CopyOutputRequest>(
      format, destination, base::BindOnce(&SendCopyOutputResultToRequester, std::move(sender)));
  std::optional<gfx::Vector2d> from, to;
  // The checks stop at the first failure, so a bad from scale hides a bad to scale. With (1, 1) to
  // (2, -3) the from check passes and the to check names y. value_or only supplies a vector to
  // pass on; presence is checked separately.
  if (!data.ReadScaleFrom(&from) ||
      !ReadScale(from.value_or(gfx::Vector2d()), from.has_value(), "Invalid readback scale from x",
                 "Invalid readback scale from y") ||
      !data.ReadScaleTo(&to) ||
      !ReadScale(to.value_or(gfx::Vector2d()), to.has_value(), "Invalid readback scale to x",
                 "Invalid readback scale to y")) {
    return false;
  }
  request->SetScaleRatio(*from, *to);
  std::optional<base::UnguessableToken> source;
  std::optional<gfx::Rect> area, result_selection;
  // These three may be absent; only a field that fails to read is refused. Absent ones stay unset
  // in the request, so has_area() remains false.
  if (!data.ReadSource(&source) || !data.ReadArea(&area) ||
      !data.ReadResultSelection(&result_selection)) {
    return false;
  }
  if (source)
    request->set_source(*source);
  if (area)
    request->set_area(*area);
  if (result_selection)
    request->set_result_selection(*result_selection);
  *out = std::move(request);
  return true;
}

}  // namespace wirra
