/*
 * Implements the client side of frame sinks for tests. HostRootSinkEnds makes the pipes of a root
 * sink and keeps the near ends, and RecordingCompositorFrameSinkClient stores what arrives on them
 * in plain fields that a test reads after running its tasks. ManualBeginFrameSource and
 * MakeTestFrame supply the input: begin frames on demand and minimal compositor frames.
 */
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"

#include <utility>

#include "zell_common_frame/compositor_frame_builder.h"

namespace zell {

HostRootSinkEnds::HostRootSinkEnds() = default;
HostRootSinkEnds::~HostRootSinkEnds() = default;

// Binds all four ends held by this struct, so one instance serves one root sink. The far ends
// leave in the returned params, which must reach the service for the near ends to be of use.
wirra::StructPtr<wirram::RootCompositorFrameSinkParams> HostRootSinkEnds::BindParams(
    const FrameSinkId& frame_sink_id) {
  auto params = wirram::RootCompositorFrameSinkParams::New();
  params->frame_sink_id = frame_sink_id;
  params->gpu_compositing = false;
  params->compositor_frame_sink = sink.BindNewEndpointAndPassReceiver();
  params->compositor_frame_sink_client = client_receiver.BindNewPipeAndPassRemote();
  params->display_private = display_private.BindNewEndpointAndPassReceiver();
  params->display_client = display_client_receiver.BindNewPipeAndPassRemote();
  return params;
}

RecordingCompositorFrameSinkClient::RecordingCompositorFrameSinkClient() = default;
RecordingCompositorFrameSinkClient::~RecordingCompositorFrameSinkClient() = default;

void RecordingCompositorFrameSinkClient::DidReceiveCompositorFrameAck(
    std::vector<ReturnedResource> resources) {
  // Counted separately because an ack may bring no resources.
  ++ack_count;
  for (ReturnedResource& resource : resources)
    acked_resources.push_back(std::move(resource));
}

void RecordingCompositorFrameSinkClient::OnBeginFrame(
    const BeginFrameArgs& args,
    const base::flat_map<uint32_t, FrameTimingDetails>& details) {
  begin_frames.push_back(args);
  for (const auto& [token, detail] : details)
    timing_details[token] = detail;
}

void RecordingCompositorFrameSinkClient::OnBeginFramePausedChanged(bool paused) {
  paused_changes.push_back(paused);
}

void RecordingCompositorFrameSinkClient::ReclaimResources(std::vector<ReturnedResource> resources) {
  // Kept apart from the acked resources, so a test can tell by which call a resource came back.
  for (ReturnedResource& resource : resources)
    reclaimed_resources.push_back(std::move(resource));
}

void RecordingCompositorFrameSinkClient::OnCompositorFrameTransitionDirectiveProcessed(
    uint32_t sequence_id) {
  processed_directives.push_back(sequence_id);
}

// The source is its own client, and its OnNeedsBeginFrames does nothing, so Tick() alone decides
// when a frame goes out.
ManualBeginFrameSource::ManualBeginFrameSource() : ExternalBeginFrameSource(this) {}
ManualBeginFrameSource::~ManualBeginFrameSource() = default;

BeginFrameArgs ManualBeginFrameSource::Tick(base::TimeTicks frame_time, base::TimeDelta interval) {
  // The number goes up by one per call whatever the frame time: the first tick carries
  // kStartingFrameNumber, the second one more. The args are returned so that a test can build the
  // matching ack.
  BeginFrameArgs args = BeginFrameArgs::Create(source_id(), sequence_number_++, frame_time,
                                               frame_time + interval, interval,
                                               BeginFrameArgs::NORMAL);
  OnBeginFrame(args);
  return args;
}

CompositorFrame MakeTestFrame(uint32_t frame_token, const gfx::Size& size) {
  return CompositorFrameBuilder()
      .AddDefaultRenderPass(gfx::Rect(size))
      .SetFrameToken(frame_token)
      .Build();
}

}  // namespace zell
