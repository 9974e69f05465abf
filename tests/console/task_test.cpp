// Tasks as both hosts run them: a chain that finishes at once (the terminal), and one that
// suspends at a wait and is resumed later from outside (the page).
#include "console/task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace qx {
namespace {

// A wait that suspends until the test resumes it, as the page's waits do.
struct Parked {
  coro::coroutine_handle<> run;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> waiting) { run = waiting; }
  void await_resume() const noexcept {}
  void resume() { std::exchange(run, {}).resume(); }
};

Task<int> waitThenAnswer(Parked& wait, int answer, bool fail) {
  co_await wait;
  if (fail) throw std::runtime_error("after the wait");
  co_return answer;
}

Task<int> sumOfTwoWaits(Parked& wait, std::vector<int>& steps) {
  steps.push_back(1);
  const int first = co_await waitThenAnswer(wait, 20, false);
  steps.push_back(2);
  const int second = co_await waitThenAnswer(wait, 22, false);
  steps.push_back(3);
  co_return first + second;
}

Task<int> answerNow(int answer) {
  co_return answer;
}

Task<long> manyAnswersNow(int count) {
  long sum = 0;
  for (int i = 0; i < count; ++i) sum += co_await answerNow(1);
  co_return sum;
}

TEST(Task, ASuspendedChainGoesOnWhereItStoodEachTimeItIsResumed) {
  Parked wait;
  std::vector<int> steps;
  Task<int> run = sumOfTwoWaits(wait, steps);
  run.start();
  EXPECT_FALSE(run.done());
  EXPECT_EQ(steps, (std::vector<int>{1}));
  wait.resume();
  EXPECT_FALSE(run.done());
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
  wait.resume();
  ASSERT_TRUE(run.done());
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(run.result(), 42);
}

TEST(Task, AnExceptionAfterAWaitReachesTheAwaiter) {
  Parked wait;
  bool caught = false;
  auto awaiter = [&]() -> Task<> {
    try {
      co_await waitThenAnswer(wait, 0, true);
    } catch (const std::runtime_error&) {
      caught = true;
    }
  };
  Task<> run = awaiter();
  run.start();
  wait.resume();
  ASSERT_TRUE(run.done());
  EXPECT_TRUE(caught);
}

TEST(Task, WaitsThatFinishAtOnceRunAsPlainCallsWithoutDeepeningTheStack) {
  // As many awaits as a long game on the terminal makes, and more: each returns to its awaiter
  // before the next begins.
  EXPECT_EQ(runToCompletion(manyAnswersNow(1'000'000)), 1'000'000);
}

TEST(Task, RunToCompletionRefusesATaskThatSuspends) {
  Parked wait;
  EXPECT_THROW(runToCompletion(waitThenAnswer(wait, 1, false)), std::logic_error);
}

}  // namespace
}  // namespace qx
