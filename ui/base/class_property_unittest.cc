/*
 * Tests that property values, defaults and change notifications agree, and that owned values are
 * freed exactly once. RecordingHandler logs the old values it is notified of, and Tracked counts
 * destructions in an int that must outlive it.
 */
#include "ui/base/class_property.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Counts its destructions.
struct Tracked {
  explicit Tracked(int* deaths) : deaths(deaths) {}
  ~Tracked() { ++*deaths; }
  int* deaths;
};

enum class Color { kNone = 0, kRed = 1, kBlue = 2 };

// Both plain defaults differ from 0, so a lookup that returned 0 for an unset key would fail the
// test.
DEFINE_UI_CLASS_PROPERTY_KEY(Color, kColorKey, Color::kRed)
DEFINE_UI_CLASS_PROPERTY_KEY(int, kIntKey, -1)
DEFINE_OWNED_UI_CLASS_PROPERTY_KEY(Tracked, kTrackedKey, nullptr)

class RecordingHandler : public ui::PropertyHandler {
 public:
  std::vector<int64_t> old_values;

 protected:
  void AfterPropertyChange(const void* key, int64_t old_value) override {
    old_values.push_back(old_value);
  }
};

TEST(PropertyHandlerTest, ValuesDefaultsAndChangeNotification) {
  RecordingHandler handler;
  EXPECT_EQ(handler.GetProperty(kColorKey), Color::kRed);
  EXPECT_EQ(handler.GetProperty(kIntKey), -1);
  handler.SetProperty(kColorKey, Color::kBlue);
  handler.SetProperty(kIntKey, 7);
  EXPECT_EQ(handler.GetProperty(kColorKey), Color::kBlue);
  EXPECT_EQ(handler.GetProperty(kIntKey), 7);
  EXPECT_EQ(handler.GetAllPropertyKeys().size(), 2u);

  handler.ClearProperty(kColorKey);
  EXPECT_EQ(handler.GetProperty(kColorKey), Color::kRed);
  // The first sets report the defaults, 1 for kRed and -1; clearing reports the replaced kBlue, 2.
  EXPECT_EQ(handler.old_values, (std::vector<int64_t>{1, -1, 2}));
}

TEST(PropertyHandlerTest, OwnedValuesAreFreedOnceWhenReplacedClearedOrAtTheEnd) {
  int deaths = 0;
  {
    ui::PropertyHandler handler;
    Tracked* first = new Tracked(&deaths);
    handler.SetProperty(kTrackedKey, first);
    handler.SetProperty(kTrackedKey, first);  // The same value stays alive.
    EXPECT_EQ(deaths, 0);
    handler.SetProperty(kTrackedKey, std::make_unique<Tracked>(&deaths));
    EXPECT_EQ(deaths, 1);
    // Stores the null default without a deallocator, and frees the second object.
    handler.ClearProperty(kTrackedKey);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(handler.GetProperty(kTrackedKey), nullptr);
    handler.SetProperty(kTrackedKey, new Tracked(&deaths));
  }
  // The third object was freed by the handler's destructor.
  EXPECT_EQ(deaths, 3);
}

}  // namespace
