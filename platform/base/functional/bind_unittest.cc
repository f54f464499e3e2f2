/*
 * Exercises BindOnce and BindRepeating over functions, methods, lambdas and existing callbacks,
 * with the different receivers and argument wrappers. Bound objects live inside callback state and
 * are often gone when a result is checked, so the helper classes report copies, moves and
 * destruction through pointers to variables that the test owns. Results are chosen so that a lost,
 * swapped or repeated argument changes the number. The last test covers a failed CHECK and needs a
 * death test.
 */
#include "base/functional/bind.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include <gtest/gtest.h>

namespace base {
namespace {

struct Counts {
  int copies = 0;
  int moves = 0;
};

// Records how often it is copied and moved.
class CopyMoveCounter {
 public:
  explicit CopyMoveCounter(Counts* counts) : counts_(counts) {}
  CopyMoveCounter(const CopyMoveCounter& other) : counts_(other.counts_) { ++counts_->copies; }
  CopyMoveCounter(CopyMoveCounter&& other) : counts_(other.counts_) { ++counts_->moves; }
  // Assignment is deleted, so code that starts assigning bound values fails to compile instead of
  // going uncounted.
  CopyMoveCounter& operator=(const CopyMoveCounter&) = delete;
  CopyMoveCounter& operator=(CopyMoveCounter&&) = delete;

 private:
  Counts* counts_;
};

void TakeByValue(CopyMoveCounter) {}
void TakeByConstRef(const CopyMoveCounter&) {}

// Counts its own destruction.
class DeleteCounter {
 public:
  explicit DeleteCounter(int* deletes) : deletes_(deletes) {}
  ~DeleteCounter() { ++*deletes_; }
  int Value() const { return 7; }
  void Touch() { ++touches; }
  int touches = 0;

 private:
  int* deletes_;
};

// Puts each argument in its own decimal digit: 1, 2, 3 give 123, and swapped arguments would show.
int Sum3(int a, int b, int c) {
  return a * 100 + b * 10 + c;
}

class Adder {
 public:
  int Add(int a, int b) { return base_ + a + b; }
  int ConstAdd(int a) const { return base_ + a; }
  void Record(int v) { seen.push_back(v); }
  int base_ = 1000;
  std::vector<int> seen;
  // Declared last, so it is destroyed first and weak pointers are invalidated before the other
  // members go.
  WeakPtrFactory<Adder> weak_factory{this};
};

class RefCountedAdder : public RefCountedThreadSafe<RefCountedAdder> {
 public:
  explicit RefCountedAdder(bool* deleted) : deleted_(deleted) {}
  int Add(int a) { return a + 1; }

 private:
  // The base class destroys the object when the last reference goes, so it needs access to the
  // private destructor.
  friend class RefCountedThreadSafe<RefCountedAdder>;
  ~RefCountedAdder() { *deleted_ = true; }
  bool* deleted_;
};

TEST(BindTest, PartialApplicationOfFunctionsMethodsAndLambdas) {
  // Every split of bound and unbound arguments for a 3-argument function.
  EXPECT_EQ(123, BindOnce(&Sum3).Run(1, 2, 3));
  EXPECT_EQ(123, BindOnce(&Sum3, 1).Run(2, 3));
  EXPECT_EQ(123, BindOnce(&Sum3, 1, 2).Run(3));
  EXPECT_EQ(123, BindOnce(&Sum3, 1, 2, 3).Run());
  EXPECT_EQ(123, BindRepeating(Sum3, 1, 2).Run(3));  // Function reference.

  Adder adder;
  // base_ is 1000, so 1 bound here and 2 passed at Run() give 1003.
  EXPECT_EQ(1003, BindOnce(&Adder::Add, Unretained(&adder), 1).Run(2));
  EXPECT_EQ(1005, BindRepeating(&Adder::ConstAdd, Unretained(&adder)).Run(5));
  // Unbound receiver: passed at Run().
  EXPECT_EQ(1003, BindRepeating(&Adder::Add).Run(&adder, 1, 2));

  int factor = 3;
  EXPECT_EQ(6, BindOnce([](int a) { return a * 2; }, 3).Run());
  EXPECT_EQ(12, BindRepeating([factor](int a) { return a * factor; }).Run(4));
  auto owned = std::make_unique<int>(40);
  EXPECT_EQ(42, BindOnce([p = std::move(owned)](int a) { return *p + a; }).Run(2));
}

TEST(BindTest, BindsExistingCallbacks) {
  RepeatingCallback<int(int, int, int)> sum = BindRepeating(&Sum3);
  // The callback sum is itself the functor: Run(6) becomes sum.Run(4, 5, 6), which Sum3 turns into
  // 456.
  RepeatingCallback<int(int)> partial = BindRepeating(sum, 4, 5);
  EXPECT_EQ(456, partial.Run(6));

  OnceCallback<int(int, int)> once = BindOnce(&Sum3, 7);
  // One once state inside another: 7 sits in the inner one, 8 and 9 in the outer, so the inner
  // callback runs with (8, 9) and Sum3 receives 7, 8, 9.
  OnceCallback<int()> curried = BindOnce(std::move(once), 8, 9);
  EXPECT_EQ(789, std::move(curried).Run());

  // Null callbacks and null function pointers bind to null callbacks.
  EXPECT_TRUE(BindOnce(RepeatingCallback<void(int)>(), 1).is_null());
  int (*null_fn)(int, int, int) = nullptr;
  EXPECT_TRUE(BindRepeating(null_fn, 1).is_null());
}

TEST(BindTest, BoundArgumentCopiesAndMoves) {
  struct Case {
    const char* what;
    std::function<void(Counts*)> bind_and_run;
    int copies;
    int moves;
  };
  const Case cases[] = {
      {"once, lvalue bound, by-value param",
       [](Counts* c) {
         CopyMoveCounter counter(c);
         // The lvalue is copied into the bound state and then moved out into the parameter.
         BindOnce(&TakeByValue, counter).Run();
       },
       1, 1},
      {"once, rvalue bound, by-value param",
       [](Counts* c) { BindOnce(&TakeByValue, CopyMoveCounter(c)).Run(); }, 0, 2},
      {"once, rvalue bound, const-ref param",
       [](Counts* c) { BindOnce(&TakeByConstRef, CopyMoveCounter(c)).Run(); }, 0, 1},
      {"repeating, run twice, by-value param",
       [](Counts* c) {
         // One move stores the temporary. Each run then copies it, because the stored value must
         // survive for the next run.
         auto cb = BindRepeating(&TakeByValue, CopyMoveCounter(c));
         cb.Run();
         cb.Run();
       },
       2, 1},
      {"repeating, run twice, const-ref param",
       [](Counts* c) {
         auto cb = BindRepeating(&TakeByConstRef, CopyMoveCounter(c));
         cb.Run();
         cb.Run();
       },
       0, 1},
      {"repeating copies share the bound state",
       [](Counts* c) {
         auto cb = BindRepeating(&TakeByConstRef, CopyMoveCounter(c));
         auto copy1 = cb;
         auto copy2 = copy1;
         // Converting to a OnceClosure shares the state as well, so it adds no copy.
         OnceClosure once = copy2;
         std::move(once).Run();
       },
       0, 1},
      {"std::cref passes the original",
       [](Counts* c) {
         CopyMoveCounter counter(c);
         // What is stored is the reference_wrapper, so the counter itself is neither copied nor
         // moved.
         BindRepeating(&TakeByConstRef, std::cref(counter)).Run();
       },
       0, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Counts counts;
    test.bind_and_run(&counts);
    EXPECT_EQ(test.copies, counts.copies);
    EXPECT_EQ(test.moves, counts.moves);
  }
}

TEST(BindTest, MoveOnlyArguments) {
  auto take = [](std::unique_ptr<int> p) { return *p; };
  EXPECT_EQ(5, BindOnce(take, std::make_unique<int>(5)).Run());
  // Unbound move-only arguments are moved through Run().
  EXPECT_EQ(6, BindRepeating(take).Run(std::make_unique<int>(6)));

  auto passed = BindRepeating(take, Passed(std::make_unique<int>(7)));
  EXPECT_EQ(7, passed.Run());

  // A repeating callback may read a move-only bound value by const reference.
  auto peek = BindRepeating([](const std::unique_ptr<int>& p) { return *p; },
                            std::make_unique<int>(8));
  EXPECT_EQ(8, peek.Run());
  // A second run gives the same value because the functor reads the stored pointer in place.
  EXPECT_EQ(8, peek.Run());
}

TEST(BindTest, ReferencesNeedStdRef) {
  int value = 1;
  auto increment = BindRepeating([](int& v) { ++v; }, std::ref(value));
  increment.Run();
  increment.Run();
  EXPECT_EQ(3, value);

  // By value, the callback keeps its own copy.
  auto read = BindRepeating([](const int& v) { return v; }, value);
  // read took its copy when value was 3, so this assignment does not reach it, whereas the
  // std::cref() callback sees 10.
  value = 10;
  EXPECT_EQ(3, read.Run());
  EXPECT_EQ(10, BindRepeating([](const int& v) { return v; }, std::cref(value)).Run());
}

TEST(BindTest, OwnedDeletesExactlyOnceWithTheCallback) {
  // Owned(raw), Owned(unique_ptr): run or not, once or repeating, deleted when
  // the last callback sharing the state goes away.
  for (bool run : {false, true}) {
    SCOPED_TRACE(run);
    int deletes = 0;
    {
      auto cb = BindOnce(&DeleteCounter::Value, Owned(new DeleteCounter(&deletes)));
      if (run) {
        EXPECT_EQ(7, std::move(cb).Run());
      }
      // After running, the state (and the object) is already gone.
      EXPECT_EQ(run ? 1 : 0, deletes);
    }
    EXPECT_EQ(1, deletes);

    deletes = 0;
    {
      auto cb = BindRepeating(&DeleteCounter::Touch,
                              Owned(std::make_unique<DeleteCounter>(&deletes)));
      auto copy = cb;
      if (run) {
        cb.Run();
        copy.Run();
      }
      // copy still shares the state, so resetting cb alone must not delete the object.
      cb.Reset();
      EXPECT_EQ(0, deletes);
    }
    EXPECT_EQ(1, deletes);
  }

  // The owned object is passed as a raw pointer to a non-method functor too,
  // and it is the same object on every run.
  int deletes = 0;
  auto touches = BindRepeating(
      [](DeleteCounter* d) {
        // The results 1 and then 2 require both runs to reach the same object.
        d->Touch();
        return d->touches;
      },
      Owned(new DeleteCounter(&deletes)));
  EXPECT_EQ(1, touches.Run());
  EXPECT_EQ(2, touches.Run());
  touches.Reset();
  EXPECT_EQ(1, deletes);
}

TEST(BindTest, RefCountedReceiversAndArguments) {
  bool deleted = false;
  // Declared outside the block so that cb alone holds the object after adder and cb2 are gone.
  RepeatingCallback<int(int)> cb;
  {
    auto adder = MakeRefCounted<RefCountedAdder>(&deleted);
    cb = BindRepeating(&RefCountedAdder::Add, adder);
    auto cb2 = BindRepeating(&RefCountedAdder::Add, RetainedRef(adder));
    EXPECT_EQ(3, cb2.Run(2));
    // A functor taking a raw pointer gets it through RetainedRef.
    auto cb3 = BindOnce([](RefCountedAdder* a) { return a->Add(10); }, RetainedRef(adder));
    EXPECT_EQ(11, std::move(cb3).Run());
  }
  EXPECT_FALSE(deleted);  // The callback keeps it alive.
  EXPECT_EQ(5, cb.Run(4));
  cb.Reset();
  EXPECT_TRUE(deleted);
}

TEST(BindTest, WeakPtrReceiverSkipsTheCallOnceInvalid) {
  auto adder = std::make_unique<Adder>();
  auto record = BindRepeating(&Adder::Record, adder->weak_factory.GetWeakPtr());
  // Bound with 2, which must not show up in seen, as the pointer is invalidated before this
  // callback runs.
  auto record_once = BindOnce(&Adder::Record, adder->weak_factory.GetWeakPtr(), 2);
  EXPECT_FALSE(record.IsCancelled());
  EXPECT_TRUE(record.MaybeValid());
  record.Run(1);
  EXPECT_EQ(std::vector<int>({1}), adder->seen);

  // Cancels both callbacks although the object is still alive; the runs with 3 and 2 then leave
  // seen at {1}.
  adder->weak_factory.InvalidateWeakPtrs();
  EXPECT_TRUE(record.IsCancelled());
  EXPECT_FALSE(record_once.MaybeValid());
  record.Run(3);
  std::move(record_once).Run();
  EXPECT_EQ(std::vector<int>({1}), adder->seen);

  // New weak pointers work again; destroying the object cancels them.
  auto again = BindOnce(&Adder::Record, adder->weak_factory.GetWeakPtr(), 4);
  auto after_delete = BindOnce(&Adder::Record, adder->weak_factory.GetWeakPtr(), 5);
  std::move(again).Run();
  EXPECT_EQ(std::vector<int>({1, 4}), adder->seen);
  // Destroys the factory along with the object, which cancels the callback bound with 5 before it
  // has run.
  adder.reset();
  EXPECT_TRUE(after_delete.IsCancelled());
  std::move(after_delete).Run();  // Must not touch the deleted object.

  // IgnoreResult makes a value-returning method usable with a WeakPtr.
  Adder other;
  // Add returns int, which a WeakPtr bind refuses; IgnoreResult makes the result void, so the call
  // may be skipped.
  auto ignored = BindOnce(IgnoreResult(&Adder::Add), other.weak_factory.GetWeakPtr(), 1, 2);
  std::move(ignored).Run();
}

TEST(BindTest, CallbackAsFunctorForwardsCancellation) {
  Adder adder;
  auto inner = BindRepeating(&Adder::Record, adder.weak_factory.GetWeakPtr());
  // The WeakPtr is bound in inner, so outer's state has no weak receiver of its own and must ask
  // its functor.
  auto outer = BindRepeating(inner, 9);
  EXPECT_FALSE(outer.IsCancelled());
  adder.weak_factory.InvalidateWeakPtrs();
  EXPECT_TRUE(outer.IsCancelled());
  EXPECT_FALSE(outer.MaybeValid());
}

TEST(BindTest, IgnoreResult) {
  int calls = 0;
  auto counted = [&calls]() { return ++calls; };
  // The lambda is copied into the state but captures calls by reference, so its side effect is
  // visible although the result is dropped.
  OnceClosure once = BindOnce(IgnoreResult(counted));
  std::move(once).Run();
  RepeatingCallback<void(int, int, int)> sum = BindRepeating(IgnoreResult(&Sum3));
  sum.Run(1, 2, 3);
  EXPECT_EQ(1, calls);
}

TEST(BindTest, MutableLambdaStateLivesInTheSharedState) {
  // The functor is called in place as an lvalue and copy shares its state, so n counts 1, 2, 3
  // whichever callback runs.
  auto counter = BindRepeating([n = 0]() mutable { return ++n; });
  auto copy = counter;
  EXPECT_EQ(1, counter.Run());
  EXPECT_EQ(2, copy.Run());
  EXPECT_EQ(3, counter.Run());
}

TEST(BindDeathTest, PassedArgumentCanBeTakenOnce) {
  auto cb = BindRepeating([](std::unique_ptr<int>) {}, Passed(std::make_unique<int>(1)));
  // Takes the value in this process, so the run inside EXPECT_DEATH is the second one and fails
  // the CHECK in PassedWrapper::Take().
  cb.Run();
  EXPECT_DEATH(cb.Run(), "already handed out");
}

}  // namespace
}  // namespace base
