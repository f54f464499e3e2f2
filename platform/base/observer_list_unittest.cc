/*
 * Tests what a walk over an ObserverList visits when observers change the list from inside their
 * own callback. A Harness owns the list and ten scripted observers; each observer logs its id when
 * notified and performs its one action on the first call. A table compares the ids logged by a
 * first walk and by a second one, which shows the state the first left behind. The remaining tests
 * use a plain struct or a destroyed observer to cover membership, the ALL policy, iterator
 * comparison and the fatal checks.
 */
#include "base/observer_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace base {
namespace {

class Harness;

enum class Act { kNone, kRemoveSelf, kRemove, kAdd, kClear, kNotifyAgain, kDeleteList };

class Obs : public CheckedObserver {
 public:
  Obs(Harness* harness, int id) : harness_(harness), id_(id) {}
  void Set(Act act, int target = -1) {
    act_ = act;
    target_ = target;
  }
  void OnEvent();
  int id() const { return id_; }

 private:
  Harness* harness_;
  int id_;
  Act act_ = Act::kNone;
  int target_ = -1;
  // Makes the action happen once per observer, across all walks. Without it kNotifyAgain would
  // start nested walks without end.
  bool acted_ = false;
};

class Harness {
 public:
  Harness() : list_(std::make_unique<ObserverList<Obs>>()) {
    for (int i = 0; i < 10; ++i)
      observers_.push_back(std::make_unique<Obs>(this, i));
    // Only ids 0 to 3 start in the list; 4 to 9 exist but are absent, so the cases can use them as
    // targets to add or to remove in vain.
    for (int i = 0; i < 4; ++i)
      list_->AddObserver(observers_[static_cast<size_t>(i)].get());
  }
  // Walks the list and returns the ids visited, in order.
  std::vector<int> Walk() {
    // Only the outermost call clears the log. Nested walks go through Notify directly, so their
    // ids are appended to the same sequence.
    log_.clear();
    Notify();
    return log_;
  }
  void Notify() {
    for (Obs& obs : *list_)
      obs.OnEvent();
  }
  Obs* obs(int id) { return observers_[static_cast<size_t>(id)].get(); }
  ObserverList<Obs>* list() { return list_.get(); }
  void DeleteList() { list_.reset(); }
  void Log(int id) { log_.push_back(id); }

 private:
  std::vector<std::unique_ptr<Obs>> observers_;
  // Declared after observers_ so that it is destroyed first; the list never outlives the observers
  // owned here.
  std::unique_ptr<ObserverList<Obs>> list_;
  std::vector<int> log_;
};

void Obs::OnEvent() {
  // Logged before the acted_ test, so repeat visits show up in the sequence too.
  harness_->Log(id_);
  if (acted_)
    return;
  // Set before acting, because a nested walk reaches this same observer again while its action is
  // still running.
  acted_ = true;
  switch (act_) {
    case Act::kNone:
      break;
    case Act::kRemoveSelf:
      harness_->list()->RemoveObserver(this);
      break;
    case Act::kRemove:
      harness_->list()->RemoveObserver(harness_->obs(target_));
      break;
    case Act::kAdd:
      harness_->list()->AddObserver(harness_->obs(target_));
      break;
    case Act::kClear:
      harness_->list()->Clear();
      break;
    case Act::kNotifyAgain:
      harness_->Notify();
      break;
    case Act::kDeleteList:
      // The observer belongs to the harness, not to the list, so it outlives this call. The list's
      // destructor detaches the running iterator, which then compares equal to end().
      harness_->DeleteList();
      break;
  }
}

TEST(ObserverListTest, ChangesDuringAWalk) {
  struct Setup {
    int observer;
    Act act;
    int target;
  };
  // For "nested walk", the outer walk logs 0 and 1, then 1 starts an inner walk that logs 0, 1, 2,
  // 3, and the outer one resumes with 2, 3. A re-added observer gets a new slot at the back, so
  // after removing and re-adding 2 the second walk gives 0, 1, 3, 2.
  const struct {
    const char* name;
    std::vector<Setup> setup;
    std::vector<int> first_walk;
    std::vector<int> second_walk;  // Not run when the list was deleted.
  } kCases[] = {
      {"no changes", {}, {0, 1, 2, 3}, {0, 1, 2, 3}},
      {"current removes itself", {{1, Act::kRemoveSelf, -1}}, {0, 1, 2, 3}, {0, 2, 3}},
      {"last removes itself", {{3, Act::kRemoveSelf, -1}}, {0, 1, 2, 3}, {0, 1, 2}},
      {"removes a later one", {{1, Act::kRemove, 2}}, {0, 1, 3}, {0, 1, 3}},
      {"removes an earlier one", {{2, Act::kRemove, 0}}, {0, 1, 2, 3}, {1, 2, 3}},
      {"removes an absent one", {{0, Act::kRemove, 8}}, {0, 1, 2, 3}, {0, 1, 2, 3}},
      {"adds a new one", {{1, Act::kAdd, 9}}, {0, 1, 2, 3}, {0, 1, 2, 3, 9}},
      {"adds a present one", {{1, Act::kAdd, 0}}, {0, 1, 2, 3}, {0, 1, 2, 3}},
      {"removes then re-adds a later one",
       {{0, Act::kRemove, 2}, {1, Act::kAdd, 2}},
       {0, 1, 3},
       {0, 1, 3, 2}},
      {"clears the list", {{1, Act::kClear, -1}}, {0, 1}, {}},
      {"nested walk", {{1, Act::kNotifyAgain, -1}}, {0, 1, 0, 1, 2, 3, 2, 3}, {0, 1, 2, 3}},
      {"nested walk removes",
       {{1, Act::kNotifyAgain, -1}, {2, Act::kRemove, 3}},
       {0, 1, 0, 1, 2, 2},
       {0, 1, 2}},
      // The inner walk starts after the addition and sees 9; the outer not.
      {"nested walk adds",
       {{1, Act::kNotifyAgain, -1}, {0, Act::kAdd, 9}},
       {0, 1, 0, 1, 2, 3, 9, 2, 3},
       {0, 1, 2, 3, 9}},
      {"deletes the list", {{1, Act::kDeleteList, -1}}, {0, 1}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Harness harness;
    for (const Setup& s : c.setup)
      harness.obs(s.observer)->Set(s.act, s.target);
    EXPECT_EQ(harness.Walk(), c.first_walk);
    // Null after kDeleteList, so there is nothing left to walk.
    if (harness.list()) {
      EXPECT_EQ(harness.Walk(), c.second_walk);
    }
  }
}

struct Plain {
  int calls = 0;
};

TEST(ObserverListTest, MembershipQueries) {
  ObserverList<Plain> list;
  Plain a, b;
  EXPECT_TRUE(list.empty());
  list.AddObserver(&a);
  list.AddObserver(&a);
  EXPECT_TRUE(list.HasObserver(&a));
  EXPECT_FALSE(list.HasObserver(&b));
  EXPECT_FALSE(list.HasObserver(nullptr));
  list.AddObserver(&b);
  int visits = 0;
  for (Plain& p : list) {
    ++p.calls;
    ++visits;
    // Both slots are only nulled while the loop's iterator is live. The increment then skips b's
    // null slot and the walk ends after one visit.
    list.RemoveObserver(&a);
    list.RemoveObserver(&b);
    // Removed observers no longer count while the walk is still running.
    EXPECT_TRUE(list.empty());
  }
  EXPECT_EQ(visits, 1);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 0);
  EXPECT_TRUE(list.empty());
}

TEST(ObserverListTest, AllPolicyVisitsObserversAddedDuringTheWalk) {
  ObserverList<Plain> list(ObserverListPolicy::ALL);
  Plain a, b;
  list.AddObserver(&a);
  for (Plain& p : list) {
    ++p.calls;
    // b lands at index 1, and under ALL the end follows the current size, so the walk reaches it.
    // Adding b again during its own visit does nothing, which lets the loop finish.
    list.AddObserver(&b);
  }
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);
}

TEST(ObserverListTest, IteratorsCompare) {
  ObserverList<Plain> list;
  Plain a;
  // A begin iterator with nothing to visit equals end() although only it points at a list; two
  // finished iterators compare equal whatever their indexes.
  EXPECT_TRUE(list.begin() == list.end());
  list.AddObserver(&a);
  auto it = list.begin();
  EXPECT_NE(it, list.end());
  EXPECT_EQ(&*it, &a);
  ++it;
  EXPECT_EQ(it, list.end());
}

TEST(ObserverListDeathTest, DestroyedCheckedObserverIsDetectedOnTheWalk) {
  Harness harness;
  // A removed observer may be destroyed safely.
  harness.list()->RemoveObserver(harness.obs(0));
  EXPECT_EQ(harness.Walk(), (std::vector<int>{1, 2, 3}));

  auto doomed = std::make_unique<Obs>(&harness, 42);
  harness.list()->AddObserver(doomed.get());
  // The entry stays in the list, but its weak flag expires here. The walk checks that flag before
  // it dereferences the observer.
  doomed.reset();
  EXPECT_DEATH(harness.Walk(), "observer destroyed while still in an ObserverList");
}

TEST(ObserverListDeathTest, CheckEmptyAndReentrancy) {
  using CheckingList = ObserverList<Plain, /*check_empty=*/true>;
  Plain a;
  EXPECT_DEATH(
      {
        CheckingList list;
        list.AddObserver(&a);
      },
      "destroyed with observers left");
  {
    CheckingList list;
    list.AddObserver(&a);
    list.RemoveObserver(&a);
  }
  using NonReentrantList = ObserverList<Plain, false, /*allow_reentrancy=*/false>;
  NonReentrantList list;
  list.AddObserver(&a);
  EXPECT_DEATH(
      {
        for (Plain& p : list) {
          (void)p;
          // The outer loop's begin iterator is still registered as live, so constructing this one
          // trips the check. end() iterators hold no list and do not count.
          for (Plain& q : list)
            (void)q;
        }
      },
      "nested walk");
}

}  // namespace
}  // namespace base
