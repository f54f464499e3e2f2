#include "base/memory/ref_counted.h"

#include <atomic>
#include <memory>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/memory/scoped_refptr.h"

namespace base {
namespace {

class Tracked : public RefCounted<Tracked> {
 public:
  explicit Tracked(int* deletes) : deletes_(deletes) {}

 protected:
  friend class RefCounted<Tracked>;
  virtual ~Tracked() { ++*deletes_; }

 private:
  int* deletes_;
};

class DerivedTracked : public Tracked {
 public:
  using Tracked::Tracked;

 private:
  ~DerivedTracked() override = default;
};

class SharedCounter : public RefCountedThreadSafe<SharedCounter> {
 public:
  explicit SharedCounter(std::atomic<int>* deletes) : deletes_(deletes) {}
  std::atomic<int> touches{0};

 private:
  friend class RefCountedThreadSafe<SharedCounter>;
  ~SharedCounter() { deletes_->fetch_add(1); }
  std::atomic<int>* deletes_;
};

// A custom trait: records the object instead of deleting it right away.
class Deferred;
struct DeferredTraits {
  static void Destruct(const Deferred* x);
  static std::vector<const Deferred*>* pending;
};
std::vector<const Deferred*>* DeferredTraits::pending = nullptr;

class Deferred : public RefCountedThreadSafe<Deferred, DeferredTraits> {
 public:
  static void DeleteNow(const Deferred* x) { delete x; }

 private:
  friend class RefCountedThreadSafe<Deferred, DeferredTraits>;
  ~Deferred() = default;
};

void DeferredTraits::Destruct(const Deferred* x) {
  pending->push_back(x);
}

TEST(RefCountedTest, LifetimeFollowsReferences) {
  int deletes = 0;
  scoped_refptr<Tracked> a = MakeRefCounted<Tracked>(&deletes);
  EXPECT_TRUE(a->HasOneRef());
  {
    scoped_refptr<Tracked> b = a;
    EXPECT_FALSE(a->HasOneRef());
    EXPECT_TRUE(a->HasAtLeastOneRef());
    scoped_refptr<Tracked> c = std::move(b);
    EXPECT_EQ(nullptr, b);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(a, c);
  }
  EXPECT_TRUE(a->HasOneRef());
  scoped_refptr<Tracked>& alias = a;
  a = alias;  // Self assignment keeps the object.
  EXPECT_EQ(0, deletes);
  a.reset();
  EXPECT_EQ(1, deletes);
  EXPECT_FALSE(a);

  // release() hands the reference to the caller; AdoptRef takes it back.
  scoped_refptr<Tracked> d = MakeRefCounted<Tracked>(&deletes);
  Tracked* raw = d.release();
  EXPECT_EQ(1, deletes);
  scoped_refptr<Tracked> e = AdoptRef(raw);
  EXPECT_TRUE(e->HasOneRef());
  scoped_refptr<Tracked> f = WrapRefCounted(raw);
  EXPECT_FALSE(e->HasOneRef());
  e = nullptr;
  f = nullptr;
  EXPECT_EQ(2, deletes);
}

TEST(RefCountedTest, ScopedRefptrUpcastsComparesAndHashes) {
  int deletes = 0;
  scoped_refptr<DerivedTracked> derived = MakeRefCounted<DerivedTracked>(&deletes);
  scoped_refptr<Tracked> base_copy = derived;
  EXPECT_EQ(base_copy, derived);
  EXPECT_FALSE(derived->HasOneRef());
  scoped_refptr<Tracked> base_moved = std::move(derived);
  EXPECT_EQ(nullptr, derived.get());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(base_moved, base_copy);
  EXPECT_TRUE(base_moved == base_copy.get());
  EXPECT_NE(base_moved, nullptr);

  scoped_refptr<Tracked> other = MakeRefCounted<Tracked>(&deletes);
  EXPECT_NE(other, base_copy);
  EXPECT_EQ(other < base_copy, other.get() < base_copy.get());
  std::unordered_set<scoped_refptr<Tracked>> set = {other, base_copy, base_moved};
  EXPECT_EQ(2u, set.size());

  swap(other, base_copy);
  EXPECT_EQ(other, base_moved);
  base_copy = nullptr;
  set.clear();
  EXPECT_EQ(1, deletes);
  other = nullptr;
  base_moved = nullptr;
  EXPECT_EQ(2, deletes);  // Destroyed through the base with the right destructor.
}

TEST(RefCountedTest, ThreadSafeReleaseFromManyThreadsDeletesOnce) {
  constexpr int kThreads = 8;
  constexpr int kCopiesPerThread = 2000;
  for (int round = 0; round < 5; ++round) {
    std::atomic<int> deletes{0};
    auto shared = MakeRefCounted<SharedCounter>(&deletes);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // Each thread owns one reference and churns copies of it.
      threads.emplace_back([ref = shared]() mutable {
        for (int i = 0; i < kCopiesPerThread; ++i) {
          scoped_refptr<SharedCounter> copy = ref;
          copy->touches.fetch_add(1, std::memory_order_relaxed);
        }
        ref = nullptr;
      });
    }
    shared = nullptr;  // The threads may now hold the last reference.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(1, deletes.load());
  }
}

TEST(RefCountedTest, CustomTraitsDecideDestruction) {
  std::vector<const Deferred*> pending;
  DeferredTraits::pending = &pending;
  auto obj = MakeRefCounted<Deferred>();
  auto copy = obj;
  obj = nullptr;
  EXPECT_TRUE(pending.empty());
  copy = nullptr;
  ASSERT_EQ(1u, pending.size());
  Deferred::DeleteNow(pending[0]);
  DeferredTraits::pending = nullptr;
}

TEST(RefCountedTest, RefCountedData) {
  auto data = MakeRefCounted<RefCountedData<std::vector<int>>>(std::vector<int>{1, 2});
  scoped_refptr<RefCountedData<std::vector<int>>> copy = data;
  copy->data.push_back(3);
  EXPECT_EQ(3u, data->data.size());
  auto in_place = MakeRefCounted<RefCountedData<std::vector<int>>>(std::in_place, 4u, 7);
  EXPECT_EQ(std::vector<int>(4, 7), in_place->data);
}

TEST(RefCountedDeathTest, DereferencingNullFails) {
  scoped_refptr<RefCountedData<int>> null_ref;
  EXPECT_DEATH((void)null_ref->data, "");
}

}  // namespace
}  // namespace base
