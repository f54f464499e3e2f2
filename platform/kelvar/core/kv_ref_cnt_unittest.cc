/*
 * Checks the reference counting of kv_sp with small classes whose destructors bump a counter owned
 * by the test. The tests copy, move, reset and convert pointers, then read the counter to see
 * whether the object was destroyed and how often. Each object writes to that counter as it dies,
 * so the counter is declared before the pointers.
 */
#include "kelvar/core/kv_ref_cnt.h"

#include <utility>

#include <gtest/gtest.h>

namespace {

class Counted : public KvRefCnt {
 public:
  explicit Counted(int* destroyed) : destroyed_(destroyed) {}
  ~Counted() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

class Derived : public Counted {
 public:
  using Counted::Counted;
};

// The destructor is not virtual, so the object has to be deleted as a Plain; the template argument
// is what tells the base that type.
class Plain : public KvNVRefCnt<Plain> {
 public:
  explicit Plain(int* destroyed) : destroyed_(destroyed) {}
  ~Plain() { ++*destroyed_; }

 private:
  int* destroyed_;
};

TEST(KvRefCntTest, MakeAdoptsAndRefAdds) {
  int destroyed = 0;
  {
    kv_sp<Counted> a = kv_make_sp<Counted>(&destroyed);
    EXPECT_TRUE(a->unique());
    kv_sp<Counted> b = kv_ref_sp(a.get());
    EXPECT_EQ(a->getRefCntForTesting(), 2);
    kv_sp<Counted> c(a);  // copy adds
    EXPECT_EQ(a->getRefCntForTesting(), 3);
    kv_sp<Counted> d(std::move(c));  // move does not
    EXPECT_FALSE(c);
    EXPECT_EQ(a->getRefCntForTesting(), 3);
    // Two of the three references go here, one by reset and one by null assignment, so the count
    // falls from 3 to 1.
    b.reset();
    d = nullptr;
    EXPECT_TRUE(a->unique());
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(KvRefCntTest, AssignmentAndResetKeepCountsRight) {
  int destroyed = 0;
  kv_sp<Counted> a = kv_make_sp<Counted>(&destroyed);
  kv_sp<Counted> same = a;
  a = same;  // assigning the same object neither frees nor leaks it
  EXPECT_EQ(a->getRefCntForTesting(), 2);
  kv_sp<Counted>& alias = a;
  a = std::move(alias);  // self move keeps the object
  same.reset();
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->unique());

  // Resetting to a pointer that holds the only other reference.
  Counted* raw = KvSafeRef(a.get());
  // raw equals a.get() but carries a reference of its own. reset adopts that one and drops the old
  // one, so the count goes from 2 to 1 and the object lives on.
  a.reset(raw);
  EXPECT_TRUE(a->unique());
  EXPECT_EQ(destroyed, 0);

  // release gives up ownership without lowering the count, so the last reference has to be dropped
  // by hand.
  Counted* released = a.release();
  EXPECT_FALSE(a);
  EXPECT_EQ(destroyed, 0);
  released->unref();
  EXPECT_EQ(destroyed, 1);
}

TEST(KvRefCntTest, ConvertsToBaseAndDestroysThroughIt) {
  int destroyed = 0;
  kv_sp<Derived> derived = kv_make_sp<Derived>(&destroyed);
  kv_sp<Counted> base = derived;
  EXPECT_EQ(base, derived);
  EXPECT_EQ(base->getRefCntForTesting(), 2);
  kv_sp<Counted> moved = std::move(derived);
  EXPECT_EQ(moved->getRefCntForTesting(), 2);
  base.reset();
  moved.reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(KvRefCntTest, NonVirtualBaseDeletesDerivedType) {
  int destroyed = 0;
  kv_sp<Plain> a = kv_make_sp<Plain>(&destroyed);
  kv_sp<Plain> b = a;
  swap(a, b);
  a.reset();
  EXPECT_EQ(destroyed, 0);
  b.reset();
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(kv_ref_sp<Plain>(nullptr));
}

}  // namespace
