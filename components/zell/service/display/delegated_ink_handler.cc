/*
 * Chooses at construction who draws the trail and keeps either that renderer or the platform's
 * metadata in one variant, whose active alternative steers the setter and both getters.
 */
#include "components/zell/service/display/delegated_ink_handler.h"

#include <utility>

#include "zell_common/features.h"

namespace zell {

DelegatedInkHandler::DelegatedInkHandler(bool platform_supports_delegated_ink)
    : draws_trail_(!(platform_supports_delegated_ink && features::ShouldUsePlatformDelegatedInk())) {
  // Otherwise ink_ stays at its first alternative, a null metadata pointer.
  if (draws_trail_)
    ink_ = std::make_unique<DelegatedInkPointRendererKelvar>();
}

DelegatedInkHandler::~DelegatedInkHandler() = default;

void DelegatedInkHandler::SetDelegatedInkMetadata(
    std::unique_ptr<gfx::DelegatedInkMetadata> metadata) {
  if (auto* renderer = std::get_if<std::unique_ptr<DelegatedInkPointRendererKelvar>>(&ink_)) {
    (*renderer)->SetDelegatedInkMetadata(std::move(metadata));
    return;
  }
  std::get<std::unique_ptr<gfx::DelegatedInkMetadata>>(ink_) = std::move(metadata);
}

std::unique_ptr<gfx::DelegatedInkMetadata> DelegatedInkHandler::TakeDelegatedInkMetadata() {
  // Moving out leaves null behind, so a second call returns null until new metadata is set.
  if (auto* kept = std::get_if<std::unique_ptr<gfx::DelegatedInkMetadata>>(&ink_))
    return std::move(*kept);
  return nullptr;
}

DelegatedInkPointRendererKelvar* DelegatedInkHandler::GetInkRenderer() {
  if (auto* renderer = std::get_if<std::unique_ptr<DelegatedInkPointRendererKelvar>>(&ink_))
    return renderer->get();
  return nullptr;
}

void DelegatedInkHandler::SetDelegatedInkPointRendererKelvarForTest(
    std::unique_ptr<DelegatedInkPointRendererKelvar> renderer) {
  // `renderer` must not be null, since SetDelegatedInkMetadata dereferences it.
  ink_ = std::move(renderer);
}

}  // namespace zell
