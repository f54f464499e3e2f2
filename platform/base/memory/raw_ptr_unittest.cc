#include "base/memory/raw_ptr.h"

#include <functional>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "base/memory/raw_ptr_exclusion.h"
#include "base/memory/raw_ref.h"
#include "base/types/pass_key.h"

namespace base {
namespace {

struct Base {
  int x = 1;
};
struct Derived : Base {};

struct Fields {
  raw_ptr<int> plain;
  raw_ptr<int, DanglingUntriaged> dangling;
  raw_ptr<const int, AllowPtrArithmetic | DisableDanglingPtrDetection> arithmetic;
  RAW_PTR_EXCLUSION int* excluded = nullptr;
};

static_assert(sizeof(raw_ptr<int>) == sizeof(int*));
static_assert(sizeof(raw_ref<int>) == sizeof(int*));
static_assert(std::is_trivially_copyable_v<raw_ref<int>>);

TEST(RawPtrTest, BehavesLikeAPointer) {
  int values[3] = {10, 20, 30};
  Fields f;
  EXPECT_EQ(nullptr, f.plain);
  f.plain = &values[0];
  f.arithmetic = values;
  EXPECT_EQ(10, *f.plain);
  ++f.arithmetic;
  f.arithmetic += 1;
  EXPECT_EQ(30, *f.arithmetic);
  int* as_raw = f.plain;
  EXPECT_EQ(&values[0], as_raw);

  raw_ptr<int> moved = std::move(f.plain);
  EXPECT_EQ(nullptr, f.plain.get());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(&values[0], moved.ExtractAsDangling());
  EXPECT_FALSE(moved);

  Derived d;
  raw_ptr<Derived> derived = &d;
  raw_ptr<Base> base = derived;
  EXPECT_EQ(1, base->x);
  EXPECT_EQ(std::hash<raw_ptr<Base>>()(base), std::hash<Base*>()(&d));
}

TEST(RawPtrTest, RawRefRebindsButIsNeverNull) {
  int a = 1;
  int b = 2;
  raw_ref<int> ref(a);
  raw_ref<int> other(b);
  EXPECT_EQ(1, *ref);
  ref = other;  // Rebinds; does not assign through.
  *ref = 5;
  EXPECT_EQ(1, a);
  EXPECT_EQ(5, b);
  EXPECT_TRUE(ref == other);
  Derived d;
  raw_ref<Base> base_ref = raw_ref<Derived>(d);
  EXPECT_EQ(1, base_ref->x);
}

class Gate;
class Opener {
 public:
  static PassKey<Opener> Key() { return PassKey<Opener>(); }
};
class Gate {
 public:
  explicit Gate(PassKey<Opener>) {}
};

TEST(PassKeyTest, OnlyItsFriendMakesIt) {
  static_assert(!std::is_default_constructible_v<PassKey<Opener>>);
  Gate gate(Opener::Key());
  (void)gate;
}

}  // namespace
}  // namespace base
