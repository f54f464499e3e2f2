#ifndef BASE_TEST_TEST_FUTURE_H_
#define BASE_TEST_TEST_FUTURE_H_

#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"

namespace base {
namespace test {

// Receives the value(s) a callback is run with, and lets the test wait for
// them by running the current thread's RunLoop (so MOCK_TIME moves on).
// The callbacks may run on any thread: off the future's sequence they post
// the value back to it. A future holds one value at a time: setting it
// again before Take() or Clear() is a fatal error.
template <typename... Types>
class TestFuture {
 public:
  static_assert(sizeof...(Types) > 0, "TestFuture needs at least one type");
  using TupleType = std::tuple<std::decay_t<Types>...>;

  TestFuture() : task_runner_(SequencedTaskRunner::GetCurrentDefault()) {}
  TestFuture(const TestFuture&) = delete;
  TestFuture& operator=(const TestFuture&) = delete;
  ~TestFuture() = default;

  // Runs the loop until a value arrives; false if the loop quit first.
  [[nodiscard]] bool Wait() {
    if (values_)
      return true;
    RunLoop run_loop;
    quit_ = run_loop.QuitClosure();
    run_loop.Run();
    quit_.Reset();
    return values_.has_value();
  }

  bool IsReady() const { return values_.has_value(); }

  OnceCallback<void(Types...)> GetCallback() { return GetRepeatingCallback(); }

  RepeatingCallback<void(Types...)> GetRepeatingCallback() {
    return BindRepeating(
        [](scoped_refptr<SequencedTaskRunner> runner, WeakPtr<TestFuture> future,
           Types... values) {
          if (runner->RunsTasksInCurrentSequence()) {
            if (future)
              future->SetValue(std::forward<Types>(values)...);
            return;
          }
          runner->PostTask(FROM_HERE, BindOnce(
                                          [](WeakPtr<TestFuture> f, std::decay_t<Types>... v) {
                                            if (f)
                                              f->SetValue(std::move(v)...);
                                          },
                                          future, std::decay_t<Types>(values)...));
        },
        task_runner_, weak_factory_.GetWeakPtr());
  }

  void SetValue(Types... values) {
    CHECK(!values_) << "TestFuture received a second value before the first was taken";
    values_.emplace(std::forward<Types>(values)...);
    if (quit_)
      quit_.Run();
  }

  // Waits, then returns the value (a tuple for several types).
  const auto& Get() {
    CHECK(Wait()) << "TestFuture::Get: the loop quit before a value arrived";
    if constexpr (sizeof...(Types) == 1)
      return std::get<0>(*values_);
    else
      return *values_;
  }
  template <size_t I>
  const auto& Get() {
    CHECK(Wait()) << "TestFuture::Get: the loop quit before a value arrived";
    return std::get<I>(*values_);
  }

  // Waits, then moves the value out; the future is empty afterwards.
  auto Take() {
    CHECK(Wait()) << "TestFuture::Take: the loop quit before a value arrived";
    TupleType values = std::move(*values_);
    values_.reset();
    if constexpr (sizeof...(Types) == 1)
      return std::get<0>(std::move(values));
    else
      return values;
  }

  void Clear() { values_.reset(); }

 private:
  const scoped_refptr<SequencedTaskRunner> task_runner_;
  std::optional<TupleType> values_;
  RepeatingClosure quit_;
  WeakPtrFactory<TestFuture> weak_factory_{this};
};

// A future of a callback without arguments.
template <>
class TestFuture<void> {
 public:
  [[nodiscard]] bool Wait() { return future_.Wait(); }
  bool IsReady() const { return future_.IsReady(); }
  OnceClosure GetCallback() { return GetRepeatingCallback(); }
  RepeatingClosure GetRepeatingCallback() {
    return BindRepeating(future_.GetRepeatingCallback(), true);
  }
  void SetValue() { future_.SetValue(true); }
  void Clear() { future_.Clear(); }

 private:
  TestFuture<bool> future_;
};

}  // namespace test
}  // namespace base

#endif  // BASE_TEST_TEST_FUTURE_H_
