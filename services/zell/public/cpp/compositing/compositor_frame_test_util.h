#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_FRAME_TEST_UTIL_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_FRAME_TEST_UTIL_H_

#include <stddef.h>

#include <memory>
#include <string>

#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/message_receiver.h"
#include "zell_common/quads/compositor_render_pass.h"
#include "zell_common_frame/compositor_frame.h"

namespace zell::test {

struct FrameShape {
  size_t passes = 50;
  size_t quads = 5000;  // over all passes, every material in turn
  size_t resources = 500;
  bool copy_requests = true;  // one per pass; needs a task environment
  size_t latency_infos = 20;
  // A new shared quad state every this many quads of a pass.
  size_t quads_per_shared_state = 10;
};

// A compositor frame holding every kind of quad, filters, resources, copy
// requests, latency records, surface references and transition directives,
// deterministic for a given shape.
CompositorFrame MakeFrame(const FrameShape& shape);

// The trace form of `pass` with its pointers masked, so passes with equal
// fields (quads of their classes, shared quad states, the state each quad
// uses) give equal texts.
std::string PassFields(const CompositorRenderPass& pass);

// Whether `a` and `b` hold equal metadata, resources and passes (copy
// requests counted, not compared).
bool FramesEqual(const CompositorFrame& a, const CompositorFrame& b);

// Keeps the message a proxy sends.
class MessageCapture : public wirra::MessageReceiverWithResponder {
 public:
  bool Accept(wirra::Message* message) override;
  bool AcceptWithResponder(wirra::Message* message,
                           std::unique_ptr<wirra::MessageReceiver> responder) override;

  wirra::Message captured;
};

}  // namespace zell::test

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_FRAME_TEST_UTIL_H_
