#include "zell_common/quads/list_container.h"

#include <gtest/gtest.h>

#include <vector>

#include "zell_common/quads/quad_list.h"
#include "zell_common/quads/solid_color_draw_quad.h"
#include "zell_common/quads/texture_draw_quad.h"

namespace zell {
namespace {

// Elements that count their live instances and carry a value.
struct Counted {
  explicit Counted(int v, int* live) : value(v), live(live) { ++*live; }
  Counted(const Counted& other) : value(other.value), live(other.live) { ++*live; }
  virtual ~Counted() { --*live; }
  int value;
  int* live;
};

struct BigCounted : Counted {
  BigCounted(int v, int* live) : Counted(v, live) {}
  char padding[40] = {};
};

using CountedList = ListContainer<Counted>;

std::vector<int> Values(const CountedList& list) {
  std::vector<int> values;
  for (const Counted* element : list)
    values.push_back(element->value);
  return values;
}

TEST(ListContainerTest, ElementsKeepTheirAddressesAndAreDestroyedOnce) {
  int live = 0;
  {
    CountedList list(sizeof(BigCounted), alignof(BigCounted), 1);
    std::vector<const Counted*> addresses;
    for (int i = 0; i < 20; ++i)  // Several chunks.
      addresses.push_back(i % 2 ? list.AllocateAndConstruct<BigCounted>(i, &live)
                                : list.AllocateAndConstruct<Counted>(i, &live));
    EXPECT_EQ(live, 20);
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(list.ElementAt(i), addresses[i]);
      EXPECT_EQ(list.ElementAt(i)->value, i);
    }

    list.EraseAndInvalidateAllPointers(list.begin() + 3);
    list.RemoveLast();
    EXPECT_EQ(live, 18);
    EXPECT_EQ(list.ElementAt(3), addresses[4]);
    EXPECT_EQ(list.back(), addresses[18]);
  }
  EXPECT_EQ(live, 0);
}

// Each element takes the size of its own class, not that of the largest one
// the list may hold; a cleared list builds again in the memory it holds.
TEST(ListContainerTest, ElementsTakeTheSizeOfTheirClass) {
  int live = 0;
  CountedList list(sizeof(BigCounted), alignof(BigCounted), 8);
  auto build = [&] {
    std::vector<const char*> at;
    for (int i = 0; i < 4; ++i) {
      const Counted* element = i == 2 ? list.AllocateAndConstruct<BigCounted>(i, &live)
                                      : list.AllocateAndConstruct<Counted>(i, &live);
      at.push_back(reinterpret_cast<const char*>(element));
    }
    return at;
  };
  std::vector<const char*> at = build();
  EXPECT_EQ(at[1] - at[0], static_cast<ptrdiff_t>(sizeof(Counted)));
  EXPECT_EQ(at[2] - at[1], static_cast<ptrdiff_t>(sizeof(Counted)));
  EXPECT_EQ(at[3] - at[2], static_cast<ptrdiff_t>(sizeof(BigCounted)));
  const size_t bytes = list.BytesHeldForTesting();
  EXPECT_EQ(bytes, 8 * sizeof(BigCounted));

  list.clear();
  EXPECT_EQ(build(), at);
  build();  // Twice the elements still fit the first chunk.
  EXPECT_EQ(list.BytesHeldForTesting(), bytes);
  EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
  list.clear();
  EXPECT_EQ(live, 0);
}

// A cleared list that had grown to several chunks builds again through the
// same chunks, in order, and takes no new one.
TEST(ListContainerTest, AClearedListRefillsItsChunksInOrder) {
  int live = 0;
  CountedList list(sizeof(Counted), alignof(Counted), 1);
  auto build = [&] {
    std::vector<const Counted*> at;
    for (int i = 0; i < 7; ++i)
      at.push_back(list.AllocateAndConstruct<Counted>(i, &live));
    return at;
  };
  const std::vector<const Counted*> at = build();
  const size_t bytes = list.BytesHeldForTesting();
  EXPECT_EQ(bytes, 7 * sizeof(Counted));  // Chunks of 1, 2 and 4.
  list.clear();
  EXPECT_EQ(build(), at);
  EXPECT_EQ(list.BytesHeldForTesting(), bytes);
  list.AllocateAndConstruct<Counted>(7, &live);
  EXPECT_EQ(list.BytesHeldForTesting(), bytes + 8 * sizeof(Counted));
  EXPECT_EQ(live, 8);
}

// A list reserved with the bytes another's elements take holds copies of
// them in one chunk of exactly that size (removed elements and the
// destructor tag do not count); the next chunk doubles it.
TEST(ListContainerTest, ReservedBytesHoldCopiesInOneChunk) {
  int live = 0;
  CountedList source(sizeof(BigCounted), alignof(BigCounted), 2);
  for (int i = 0; i < 8; ++i) {
    if (i % 3 == 0)
      source.AllocateAndConstruct<BigCounted>(i, &live);
    else
      source.AllocateAndConstruct<Counted>(i, &live);
  }
  source.RemoveLast();
  const size_t bytes = source.BytesInUse();
  EXPECT_EQ(bytes, 3 * sizeof(BigCounted) + 4 * sizeof(Counted));

  CountedList copy(sizeof(BigCounted), alignof(BigCounted), source.size());
  copy.ReserveBytes(bytes);
  for (const Counted* element : source) {
    if (const auto* big = dynamic_cast<const BigCounted*>(element))
      copy.AllocateAndCopyFrom(big);
    else
      copy.AllocateAndCopyFrom(element);
  }
  EXPECT_EQ(Values(copy), Values(source));
  EXPECT_EQ(copy.BytesInUse(), bytes);
  EXPECT_EQ(copy.BytesHeldForTesting(), bytes);
  copy.AllocateAndConstruct<Counted>(9, &live);
  EXPECT_EQ(copy.BytesHeldForTesting(), 3 * bytes);
}

// A class that promises a destructor with nothing to do is not destroyed;
// every other element still is, through erasure, replacement, clear() and the
// list's destructor, also one of a class derived from a promising one.
struct Element {
  virtual ~Element() = default;
};
struct Skippable : Element {
  using SkippableDestructor = Skippable;
  int value = 0;
};
struct CountedElement : Element {
  explicit CountedElement(int* live) : live(live) { ++*live; }
  ~CountedElement() override { --*live; }
  int* live;
};
struct CountedSkippable : Skippable {
  explicit CountedSkippable(int* live) : live(live) { ++*live; }
  ~CountedSkippable() override { --*live; }
  int* live;
};

TEST(ListContainerTest, RunsEveryDestructorThatIsNeeded) {
  int live = 0;
  {
    ListContainer<Element> list(sizeof(CountedSkippable), alignof(CountedSkippable), 2);
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 6; ++i) {
        if (i % 3 == 0)
          list.AllocateAndConstruct<Skippable>();
        else if (i % 3 == 1)
          list.AllocateAndConstruct<CountedElement>(&live);
        else
          list.AllocateAndConstruct<CountedSkippable>(&live);
      }
      EXPECT_EQ(live, 4);
      // Each removes a counted element but the second replacement, which
      // replaces a skippable one by a counted one.
      list.EraseAndInvalidateAllPointers(list.begin() + 1);
      list.ReplaceExistingElement<Skippable>(list.begin() + 1);
      list.ReplaceExistingElement<CountedElement>(list.begin(), &live);
      list.RemoveLast();
      EXPECT_EQ(live, 2);
      if (round == 0) {
        list.clear();
        EXPECT_EQ(live, 0);
      }
    }
  }
  EXPECT_EQ(live, 0);
}

TEST(ListContainerTest, FreedSlotsAreReused) {
  int live = 0;
  CountedList list(sizeof(Counted), alignof(Counted), 4);
  for (int i = 0; i < 4; ++i)
    list.AllocateAndConstruct<Counted>(i, &live);
  const size_t bytes = list.BytesHeldForTesting();
  for (int round = 0; round < 10; ++round) {
    list.EraseAndInvalidateAllPointers(list.begin());
    list.AllocateAndConstruct<Counted>(100 + round, &live);
  }
  list.clear();
  for (int i = 0; i < 4; ++i)
    list.AllocateAndConstruct<Counted>(i, &live);
  EXPECT_EQ(list.BytesHeldForTesting(), bytes);
  EXPECT_EQ(live, 4);
}

TEST(ListContainerTest, ReplaceInsertAndIterate) {
  int live = 0;
  CountedList list(sizeof(BigCounted), alignof(BigCounted), 2);
  for (int i = 0; i < 3; ++i)
    list.AllocateAndConstruct<Counted>(i, &live);
  const Counted* last = list.back();

  // Replacement keeps the position and the other elements.
  Counted* replaced = list.ReplaceExistingElement<BigCounted>(list.begin() + 1, 7, &live);
  EXPECT_EQ(list.ElementAt(1), replaced);
  EXPECT_EQ(list.back(), last);
  EXPECT_EQ(Values(list), (std::vector<int>{0, 7, 2}));
  EXPECT_EQ(live, 3);

  // Insertion at the front, in the middle and at the end.
  auto at = list.InsertBeforeAndInvalidateAllPointers<Counted>(list.begin(), 1, -1, &live);
  EXPECT_EQ(at.index(), 0u);
  at = list.InsertBeforeAndInvalidateAllPointers<Counted>(list.begin() + 2, 2, 5, &live);
  EXPECT_EQ(at.index(), 2u);
  EXPECT_EQ(at->value, 5);
  list.InsertBeforeAndInvalidateAllPointers<BigCounted>(list.end(), 1, 9, &live);
  EXPECT_EQ(Values(list), (std::vector<int>{-1, 0, 5, 5, 7, 2, 9}));
  EXPECT_EQ(live, 7);

  std::vector<int> reversed;
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    reversed.push_back(it->value);
  EXPECT_EQ(reversed, (std::vector<int>{9, 2, 7, 5, 5, 0, -1}));
}

TEST(ListContainerTest, SwapExchangesContents) {
  int live = 0;
  CountedList a(sizeof(Counted), alignof(Counted), 1);
  CountedList b(sizeof(BigCounted), alignof(BigCounted), 1);
  a.AllocateAndConstruct<Counted>(1, &live);
  b.AllocateAndConstruct<BigCounted>(2, &live);
  b.AllocateAndConstruct<BigCounted>(3, &live);
  a.swap(b);
  EXPECT_EQ(Values(a), (std::vector<int>{2, 3}));
  EXPECT_EQ(Values(b), (std::vector<int>{1}));
  a.AllocateAndConstruct<BigCounted>(4, &live);  // |a| now has the big slots.
  EXPECT_EQ(live, 4);

  // An empty list takes the other's chunks with the order they hold; both
  // grow on.
  CountedList c(sizeof(Counted), alignof(Counted), 4);
  c.swap(b);
  EXPECT_TRUE(b.empty());
  for (int i = 5; i < 10; ++i) {
    b.AllocateAndConstruct<Counted>(i, &live);
    c.AllocateAndConstruct<Counted>(i, &live);
  }
  EXPECT_EQ(Values(b), (std::vector<int>{5, 6, 7, 8, 9}));
  EXPECT_EQ(Values(c), (std::vector<int>{1, 5, 6, 7, 8, 9}));
  c.clear();
  EXPECT_EQ(live, 8);
}

// The order grows from its block in the first chunk to storage of its own
// and on, many times; the entries keep their elements, slot sizes and
// destructor tags through insertions and erasures at either end and in the
// middle.
TEST(ListContainerTest, TheOrderKeepsItsEntriesAsItGrows) {
  int live = 0;
  {
    CountedList list(sizeof(BigCounted), alignof(BigCounted), 3);
    std::vector<int> expected;
    size_t bytes = 0;
    for (int i = 0; i < 200000; ++i) {
      if (i % 7 == 0) {
        list.AllocateAndConstruct<BigCounted>(i, &live);
        bytes += sizeof(BigCounted);
      } else {
        list.AllocateAndConstruct<Counted>(i, &live);
        bytes += sizeof(Counted);
      }
      expected.push_back(i);
    }
    // Positions from the back, so that each is still where it was meant.
    for (size_t at : {expected.size(), expected.size() / 2, size_t{1}, size_t{0}}) {
      list.InsertBeforeAndInvalidateAllPointers<Counted>(list.begin() + static_cast<ptrdiff_t>(at),
                                                         3, -1, &live);
      expected.insert(expected.begin() + at, 3, -1);
      bytes += 3 * sizeof(Counted);
    }
    for (size_t at : {expected.size() - 1, expected.size() / 3, size_t{0}}) {
      bytes -= expected[at] >= 0 && expected[at] % 7 == 0 ? sizeof(BigCounted) : sizeof(Counted);
      list.EraseAndInvalidateAllPointers(list.begin() + static_cast<ptrdiff_t>(at));
      expected.erase(expected.begin() + at);
    }
    EXPECT_EQ(Values(list), expected);
    EXPECT_EQ(list.BytesInUse(), bytes);
    EXPECT_EQ(live, static_cast<int>(expected.size()));
  }
  EXPECT_EQ(live, 0);
}

TEST(ListContainerDeathTest, RefusesClassesLargerThanTheSlotsAndBadPositions) {
  int live = 0;
  CountedList list(sizeof(Counted), alignof(Counted), 1);
  EXPECT_DEATH(list.AllocateAndConstruct<BigCounted>(1, &live), "larger than");
  EXPECT_DEATH(list.RemoveLast(), "");
  EXPECT_DEATH(list.ElementAt(0), "");
  EXPECT_DEATH(list.EraseAndInvalidateAllPointers(list.end()), "");
}

// Every quad class fits a quad list: the largest one included.
TEST(QuadListTest, HoldsTheLargestQuadClass) {
  EXPECT_GE(LargestDrawQuadSize(), sizeof(TextureDrawQuad));
  QuadList list(1);
  SharedQuadState state;
  auto* texture = list.AllocateAndConstruct<TextureDrawQuad>();
  texture->SetNew(&state, gfx::Rect(4, 4), gfx::Rect(4, 4), false, ResourceId::FromUnsafeValue(1),
                  true, gfx::PointF(), gfx::PointF(1, 1), KvColors::kTransparent, {1, 1, 1, 1},
                  false, false, false, gfx::ProtectedVideoType::kClear);
  auto* solid = list.ReplaceExistingElement<SolidColorDrawQuad>(list.begin());
  solid->SetNew(&state, gfx::Rect(4, 4), gfx::Rect(4, 4), KvColors::kRed, false);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front()->material, DrawQuad::Material::kSolidColor);
  EXPECT_EQ(list.front()->resources.count, 0u);
}

// Quads of a small class lie one after another, not in slots of the largest
// class.
TEST(QuadListTest, HoldsEachQuadInTheSizeOfItsClass) {
  QuadList list(4);
  SharedQuadState state;
  std::vector<const char*> at;
  for (int i = 0; i < 3; ++i) {
    auto* solid = list.AllocateAndConstruct<SolidColorDrawQuad>();
    solid->SetNew(&state, gfx::Rect(4, 4), gfx::Rect(4, 4), KvColors::kRed, false);
    at.push_back(reinterpret_cast<const char*>(solid));
  }
  EXPECT_LT(sizeof(SolidColorDrawQuad), LargestDrawQuadSize());
  EXPECT_EQ(at[1] - at[0], static_cast<ptrdiff_t>(sizeof(SolidColorDrawQuad)));
  EXPECT_EQ(at[2] - at[1], static_cast<ptrdiff_t>(sizeof(SolidColorDrawQuad)));
}

}  // namespace
}  // namespace zell
