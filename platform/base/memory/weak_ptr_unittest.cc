/*
 * Checks that weak pointers follow the life of their target: valid while it exists, null after
 * destruction or invalidation, and fatal to dereference from then on. Each target carries its own
 * factory, so destroying the target invalidates the pointers through the factory's destructor.
 */
#include "base/memory/weak_ptr.h"

#include <memory>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

namespace base {
namespace {

struct Base {
  virtual ~Base() = default;
  int value = 1;
};
struct Derived : Base {
  // The conversion test takes its pointer from here, as a WeakPtr to Derived that must turn into
  // one to Base.
  WeakPtrFactory<Derived> weak_factory{this};
};
struct Target {
  int value = 5;
  WeakPtrFactory<Target> weak_factory{this};
};

TEST(WeakPtrTest, ValidUntilOwnerIsDestroyed) {
  auto target = std::make_unique<Target>();
  WeakPtr<Target> weak = target->weak_factory.GetWeakPtr();
  // Copies share one validity flag, so a single invalidation reaches both.
  WeakPtr<Target> copy = weak;
  EXPECT_TRUE(weak);
  EXPECT_EQ(target.get(), weak.get());
  EXPECT_EQ(5, weak->value);
  EXPECT_EQ(5, (*copy).value);
  EXPECT_TRUE(weak.MaybeValid());
  EXPECT_FALSE(weak.WasInvalidated());

  target.reset();
  for (WeakPtr<Target>* w : {&weak, &copy}) {
    EXPECT_FALSE(*w);
    EXPECT_EQ(nullptr, w->get());
    EXPECT_EQ(*w, nullptr);
    EXPECT_FALSE(w->MaybeValid());
    // The raw pointer is kept after invalidation, which is how this state differs from the empty
    // pointer below.
    EXPECT_TRUE(w->WasInvalidated());
  }

  WeakPtr<Target> empty;
  EXPECT_FALSE(empty);
  EXPECT_FALSE(empty.MaybeValid());
  EXPECT_FALSE(empty.WasInvalidated());
}

TEST(WeakPtrTest, InvalidateHasWeakPtrsAndReset) {
  Target target;
  EXPECT_FALSE(target.weak_factory.HasWeakPtrs());
  WeakPtr<Target> a = target.weak_factory.GetWeakPtr();
  EXPECT_TRUE(target.weak_factory.HasWeakPtrs());
  WeakPtr<Target> moved = std::move(a);
  // Moving hands over the reference and clears the source, so the source reads as null while the
  // target is still alive.
  EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(moved);

  target.weak_factory.InvalidateWeakPtrs();
  EXPECT_FALSE(moved);
  // Invalidation gives the factory a new flag; moved still holds the old one, which no longer
  // counts.
  EXPECT_FALSE(target.weak_factory.HasWeakPtrs());

  // Pointers made after invalidation are valid again.
  WeakPtr<Target> fresh = target.weak_factory.GetWeakPtr();
  EXPECT_EQ(&target, fresh.get());
  fresh.reset();
  EXPECT_FALSE(fresh);
  // reset() dropped the only outside reference to the flag, so the count is back to the factory's
  // own.
  EXPECT_FALSE(target.weak_factory.HasWeakPtrs());
}

TEST(WeakPtrTest, ConvertsToBase) {
  auto derived = std::make_unique<Derived>();
  WeakPtr<Base> weak_base = derived->weak_factory.GetWeakPtr();
  // Built from an already converted pointer, so the same flag must survive two conversions.
  WeakPtr<const Base> weak_const = weak_base;
  EXPECT_EQ(derived.get(), weak_base.get());
  EXPECT_EQ(1, weak_const->value);
  derived.reset();
  EXPECT_FALSE(weak_base);
  EXPECT_FALSE(weak_const);
}

TEST(WeakPtrTest, MaybeValidCanBeAskedFromAnotherThread) {
  auto target = std::make_unique<Target>();
  WeakPtr<Target> weak = target->weak_factory.GetWeakPtr();
  bool before = false;
  // Joining at once orders the write to before ahead of the read below, so the plain bool is no
  // data race.
  std::thread([&] { before = weak.MaybeValid(); }).join();
  EXPECT_TRUE(before);
  target.reset();
  bool after = true;
  std::thread([&] { after = weak.MaybeValid(); }).join();
  EXPECT_FALSE(after);
}

TEST(WeakPtrDeathTest, DereferencingInvalidOrDoomedFails) {
  auto target = std::make_unique<Target>();
  WeakPtr<Target> weak = target->weak_factory.GetWeakPtr();
  target->weak_factory.InvalidateWeakPtrsAndDoom();
  EXPECT_FALSE(weak);
  // Dooming leaves the factory without a flag, and the query must cope with that.
  EXPECT_FALSE(target->weak_factory.HasWeakPtrs());
  EXPECT_DEATH((void)weak->value, "invalid WeakPtr");
  // Unlike after InvalidateWeakPtrs(), asking for a new pointer is now a fatal error.
  EXPECT_DEATH((void)target->weak_factory.GetWeakPtr(), "InvalidateWeakPtrsAndDoom");
}

}  // namespace
}  // namespace base
