#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_FRAME_TEST_UTIL_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_FRAME_TEST_UTIL_H_

#include <stddef.h>

#include "services/zell/public/wirram/compositing/compositor_frame.wirram.h"

namespace zell::test {

struct FrameShape {
  size_t passes = 50;
  size_t quads = 5000;  // over all passes, every material in turn
  size_t resources = 500;
  bool copy_requests = true;  // one per pass; needs a task environment
  size_t latency_infos = 20;
};

// A compositor frame record holding every kind of quad, filters, resources,
// copy requests, latency records, surface references and transition
// directives, deterministic for a given shape.
wirram::CompositorFramePtr MakeFrame(const FrameShape& shape);

}  // namespace zell::test

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_FRAME_TEST_UTIL_H_
