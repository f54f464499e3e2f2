/*
 * Supplies the display names of renderer types and the default behaviour of the optional Renderer
 * and RendererClient methods. A renderer that overrides none of these ignores the pitch, user
 * activation and external frame notifications, and reports track changes as done immediately.
 */
#include "media/base/renderer.h"

#include <utility>

#include "base/notreached.h"

namespace media {

std::string GetRendererName(RendererType renderer_type) {
  // Without a default label, compilers can warn when a new enumerator has no name here.
  switch (renderer_type) {
    case RendererType::kRendererImpl:
      return "RendererImpl";
    case RendererType::kWirra:
      return "WirraRenderer";
    case RendererType::kMediaPlayer:
      return "MediaPlayerRenderer";
    case RendererType::kCourier:
      return "CourierRenderer";
    case RendererType::kFlinging:
      return "FlingingRenderer";
    case RendererType::kBeamly:
      return "BeamlyRenderer";
    case RendererType::kMediaFoundation:
      return "MediaFoundationRenderer";
    case RendererType::kRemoting:
      return "RemotingRenderer";
    case RendererType::kBeamlyStreaming:
      return "BeamlyStreamingRenderer";
    case RendererType::kEmbedderDefined:
      return "EmbedderDefined";
    case RendererType::kTest:
      return "Media Renderer Implementation For Testing";
  }
  // A number without an enumerator, such as 7, matches no case and ends up here.
  NOTREACHED();
}

bool RendererClient::IsVideoStreamAvailable() {
  return true;
}

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::SetPreservesPitch(bool) {}
void Renderer::SetWasPlayedWithUserActivation(bool) {}

void Renderer::OnSelectedVideoTracksChanged(const std::vector<DemuxerStream*>&,
                                            base::OnceClosure change_completed_cb) {
  // Runs before this method returns, so the caller must be ready for completion inside its own
  // call. An override has to run the callback as well, or the caller never learns that the change
  // is done. The move is needed because a OnceClosure runs only as an rvalue.
  std::move(change_completed_cb).Run();
}

void Renderer::OnEnabledAudioTracksChanged(const std::vector<DemuxerStream*>&,
                                           base::OnceClosure change_completed_cb) {
  std::move(change_completed_cb).Run();
}

void Renderer::OnExternalVideoFrameRequest() {}

}  // namespace media
