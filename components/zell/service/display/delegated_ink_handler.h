#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DELEGATED_INK_HANDLER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DELEGATED_INK_HANDLER_H_

#include <memory>
#include <variant>

#include "components/zell/service/display/delegated_ink_point_renderer_kelvar.h"
#include "components/zell/service/service_export.h"
#include "gfx/delegated_ink_metadata.h"

namespace zell {

// Decides whether the delegated ink trail is drawn by the renderer's own ink
// renderer or left to the platform, which then gets the metadata at swap.
class ZELL_SERVICE_EXPORT DelegatedInkHandler {
 public:
  explicit DelegatedInkHandler(bool platform_supports_delegated_ink);
  ~DelegatedInkHandler();

  DelegatedInkHandler(const DelegatedInkHandler&) = delete;
  DelegatedInkHandler& operator=(const DelegatedInkHandler&) = delete;

  void SetDelegatedInkMetadata(std::unique_ptr<gfx::DelegatedInkMetadata> metadata);
  // The metadata kept for the platform (cleared); null when this renderer
  // draws the trail.
  std::unique_ptr<gfx::DelegatedInkMetadata> TakeDelegatedInkMetadata();
  // The ink renderer, or null when the platform draws the trail.
  DelegatedInkPointRendererKelvar* GetInkRenderer();
  void SetDelegatedInkPointRendererKelvarForTest(
      std::unique_ptr<DelegatedInkPointRendererKelvar> renderer);

  bool draws_trail() const { return draws_trail_; }

 private:
  bool draws_trail_;
  std::variant<std::unique_ptr<gfx::DelegatedInkMetadata>,
               std::unique_ptr<DelegatedInkPointRendererKelvar>>
      ink_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DELEGATED_INK_HANDLER_H_
