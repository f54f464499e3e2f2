#include "components/zell/client/frame_evictor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/zell/client/frame_eviction_manager.h"

namespace zell {
namespace {

// A view that drops its frame when asked, as views do.
class View : public FrameEvictorClient {
 public:
  void EvictSavedFrame() override {
    ++evictions;
    evictor.OnSurfaceDiscarded();
  }

  int evictions = 0;
  FrameEvictor evictor{this};
};

// The evictor uses the process-wide manager; every test leaves it without
// frames.
TEST(FrameEvictorTest, VisibilityDecidesWhetherTheFrameMayBeEvicted) {
  // Steps: V shown, H hidden, E new surface embedded, D surface discarded.
  const struct {
    const char* steps;
    bool evictable;
  } kCases[] = {
      {"E", true},     {"HE", true},    {"VE", false},  {"EV", false},
      {"EHV", false},  {"VVEH", true},  {"EVVH", true}, {"VEEH", true},
      {"EVED", false}, {"EDE", true},   {"VEDHE", true}, {"", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.steps);
    View view;
    for (const char* step = c.steps; *step; ++step) {
      switch (*step) {
        case 'V':
          view.evictor.SetVisible(true);
          break;
        case 'H':
          view.evictor.SetVisible(false);
          break;
        case 'E':
          view.evictor.OnNewSurfaceEmbedded();
          break;
        case 'D':
          view.evictor.OnSurfaceDiscarded();
          break;
      }
    }
    FrameEvictionManager::GetInstance()->PurgeAllUnlockedFrames();
    EXPECT_EQ(view.evictions, c.evictable ? 1 : 0);
    // An evicted frame was discarded; a second purge does not reach it.
    FrameEvictionManager::GetInstance()->PurgeAllUnlockedFrames();
    EXPECT_EQ(view.evictions, c.evictable ? 1 : 0);
  }
}

TEST(FrameEvictorTest, HiddenFramesOverTheLimitAreEvictedOldestFirst) {
  const size_t limit = FrameEvictionManager::GetInstance()->GetMaxNumberOfSavedFrames();
  std::vector<View> visible(limit - 1);
  for (View& view : visible) {
    view.evictor.SetVisible(true);
    view.evictor.OnNewSurfaceEmbedded();
  }
  View first_hidden;
  first_hidden.evictor.OnNewSurfaceEmbedded();
  EXPECT_EQ(first_hidden.evictions, 0) << "at the limit";

  View hidden;
  {
    FrameEvictionManager::ScopedPause pause;
    hidden.evictor.OnNewSurfaceEmbedded();
    EXPECT_EQ(first_hidden.evictions, 0) << "paused";
  }
  EXPECT_EQ(first_hidden.evictions, 1);
  EXPECT_EQ(hidden.evictions, 0);

  // Hiding a visible view makes it the most recently used hidden frame.
  visible[0].evictor.SetVisible(false);
  View another;
  another.evictor.OnNewSurfaceEmbedded();
  EXPECT_EQ(hidden.evictions, 1);
  for (const View& view : visible)
    EXPECT_EQ(view.evictions, 0);
  EXPECT_EQ(another.evictions, 0);
}

}  // namespace
}  // namespace zell
