#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COPY_OUTPUT_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COPY_OUTPUT_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <memory>
#include <optional>

#include "base/memory/writable_shared_memory_region.h"
#include "base/unguessable_token.h"
#include "gfx/color_space.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/vector2d.h"
#include "gpu/mailbox.h"
#include "gpu/sync_token.h"
#include "gpu/wirram/mailbox_wirram_traits.h"
#include "gpu/wirram/sync_token_wirram_traits.h"
#include "kelvar/core/kv_bitmap.h"
#include "kelvar/public/wirram/image_info_wirram_traits.h"
#include "services/zell/public/wirram/compositing/bitmap_in_shared_memory.wirram-shared.h"
#include "services/zell/public/wirram/compositing/copy_output_request.wirram-shared.h"
#include "services/zell/public/wirram/compositing/copy_output_result.wirram-shared.h"
#include "ui/gfx/wirram/color_space_wirram_traits.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "wirra/public/cpp/base/shared_memory_wirram_traits.h"
#include "wirra/public/cpp/base/unguessable_token_wirram_traits.h"
#include "wirra/public/cpp/bindings/pending_remote.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/frame_sinks/copy_output_result.h"

namespace zell::wirram {
class CopyOutputResultSender;
class TextureReleaser;
}  // namespace zell::wirram

namespace wirra {

template <>
struct EnumTraits<zell::wirram::CopyOutputResultFormat, zell::CopyOutputResult::Format> {
  static zell::wirram::CopyOutputResultFormat ToWirram(zell::CopyOutputResult::Format) {
    return zell::wirram::CopyOutputResultFormat::RGBA;
  }
  static bool FromWirram(zell::wirram::CopyOutputResultFormat input,
                         zell::CopyOutputResult::Format* out) {
    if (input != zell::wirram::CopyOutputResultFormat::RGBA)
      return false;
    *out = zell::CopyOutputResult::Format::RGBA;
    return true;
  }
};

template <>
struct EnumTraits<zell::wirram::CopyOutputResultDestination, zell::CopyOutputResult::Destination> {
  static zell::wirram::CopyOutputResultDestination ToWirram(
      zell::CopyOutputResult::Destination destination) {
    return destination == zell::CopyOutputResult::Destination::kSystemMemory
               ? zell::wirram::CopyOutputResultDestination::kSystemMemory
               : zell::wirram::CopyOutputResultDestination::kNativeTextures;
  }
  static bool FromWirram(zell::wirram::CopyOutputResultDestination input,
                         zell::CopyOutputResult::Destination* out);
};

// Writing copies the pixels into a new region (absent when the bitmap has
// none or the region cannot be mapped). Reading refuses row bytes below
// the width's or not a multiple of the pixel size, and a region smaller
// than the image at those row bytes.
template <>
struct StructTraits<zell::wirram::BitmapInSharedMemoryDataView, KvBitmap> {
  static const KvImageInfo& image_info(const KvBitmap& bitmap) { return bitmap.info(); }
  static uint64_t row_bytes(const KvBitmap& bitmap) { return bitmap.rowBytes(); }
  static base::WritableSharedMemoryRegion pixels(const KvBitmap& bitmap);
  static bool Read(zell::wirram::BitmapInSharedMemoryDataView data, KvBitmap* out);
};

// An empty result is a rectangle of size 0; a texture result carries a
// releaser through which every one of its release callbacks runs.
template <>
struct StructTraits<zell::wirram::CopyOutputResultDataView,
                    std::unique_ptr<zell::CopyOutputResult>> {
  using Result = std::unique_ptr<zell::CopyOutputResult>;
  static bool IsNull(const Result& result) { return !result; }
  static void SetToNull(Result* result) { result->reset(); }
  static zell::CopyOutputResult::Format format(const Result& r) { return r->format(); }
  static zell::CopyOutputResult::Destination destination(const Result& r) {
    return r->destination();
  }
  static const gfx::Rect& rect(const Result& r) { return r->rect(); }
  static std::optional<KvBitmap> bitmap(const Result& r);
  static std::optional<gpu::Mailbox> mailbox(const Result& r);
  static std::optional<gpu::SyncToken> sync_token(const Result& r);
  static std::optional<gfx::ColorSpace> color_space(const Result& r);
  static PendingRemote<zell::wirram::TextureReleaser> releaser(Result& r);
  static bool Read(zell::wirram::CopyOutputResultDataView data, Result* out);
};

// Writing takes the request's callback and serves it through a sender
// endpoint, so that it runs exactly once on the writing sequence. Reading
// builds a request whose callback sends its result over that endpoint.
template <>
struct StructTraits<zell::wirram::CopyOutputRequestDataView,
                    std::unique_ptr<zell::CopyOutputRequest>> {
  using Request = std::unique_ptr<zell::CopyOutputRequest>;
  static zell::CopyOutputResult::Format result_format(const Request& r) {
    return r->result_format();
  }
  static zell::CopyOutputResult::Destination result_destination(const Request& r) {
    return r->result_destination();
  }
  static const gfx::Vector2d& scale_from(const Request& r) { return r->scale_from(); }
  static const gfx::Vector2d& scale_to(const Request& r) { return r->scale_to(); }
  static std::optional<base::UnguessableToken> source(const Request& r) {
    return r->has_source() ? std::optional<base::UnguessableToken>(r->source()) : std::nullopt;
  }
  static std::optional<gfx::Rect> area(const Request& r) {
    return r->has_area() ? std::optional<gfx::Rect>(r->area()) : std::nullopt;
  }
  static std::optional<gfx::Rect> result_selection(const Request& r) {
    return r->has_result_selection() ? std::optional<gfx::Rect>(r->result_selection())
                                     : std::nullopt;
  }
  static PendingRemote<zell::wirram::CopyOutputResultSender> result_sender(Request& r);
  static bool Read(zell::wirram::CopyOutputRequestDataView data, Request* out);
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COPY_OUTPUT_WIRRAM_TRAITS_H_
