/*
 * Checks the run order, undo order and flag handling of work item lists by having callback items
 * write to a shared log. The log is compared after Do and Rollback, so one vector shows which
 * steps ran and in what sequence. The last test swaps in conditional lists and checks that the
 * condition decides whether the items run at all.
 */
#include "ostrel/installer/util/work_item_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "ostrel/installer/util/callback_work_item.h"
#include "ostrel/installer/util/conditional_work_item_list.h"

namespace {

// A callback item that records its runs in |log| as "do<n>" and "undo<n>".
WorkItem* MakeItem(std::vector<std::string>* log, int n, bool succeeds) {
  // The log is bound as a raw pointer, so it must outlive the item. The tests declare it before
  // the list or item that uses it. The CallbackWorkItem argument is left unbound and supplied when
  // the callback runs.
  return WorkItem::CreateCallbackWorkItem(
      base::BindOnce(
          [](std::vector<std::string>* log, int n, bool succeeds, const CallbackWorkItem&) {
            log->push_back("do" + std::to_string(n));
            return succeeds;
          },
          log, n, succeeds),
      base::BindOnce(
          [](std::vector<std::string>* log, int n, const CallbackWorkItem&) {
            log->push_back("undo" + std::to_string(n));
          },
          log, n));
}

using Log = std::vector<std::string>;

TEST(WorkItemListTest, StopsAtTheFailedItemAndRollsBackInReverseIncludingIt) {
  Log log;
  std::unique_ptr<WorkItemList> list(WorkItem::CreateWorkItemList());
  // The list takes ownership of these items, but the raw pointers stay usable for reading states
  // as long as the list lives.
  WorkItem* first = MakeItem(&log, 1, true);
  WorkItem* third = MakeItem(&log, 3, true);
  list->AddWorkItem(first);
  list->AddWorkItem(MakeItem(&log, 2, false));
  list->AddWorkItem(third);
  EXPECT_FALSE(list->Do());
  EXPECT_EQ((Log{"do1", "do2"}), log);
  // Item 3 was never started, so it stays pending here and also after the rollback below.
  EXPECT_EQ(WorkItem::kPending, third->state());
  list->Rollback();
  EXPECT_EQ((Log{"do1", "do2", "undo2", "undo1"}), log);
  EXPECT_EQ(WorkItem::kRolledBack, first->state());
  EXPECT_EQ(WorkItem::kPending, third->state());
}

TEST(WorkItemListTest, ListFlagsReachEveryItem) {
  struct {
    const char* name;
    bool best_effort;
    bool rollback_enabled;
    bool expected_do;
    Log expected_log;
  } cases[] = {
      {"plain", false, true, false, {"do1", "do2", "undo2", "undo1"}},
      {"best effort", true, true, true, {"do1", "do2", "do3", "undo3", "undo2", "undo1"}},
      {"no rollback", false, false, false, {"do1", "do2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    std::unique_ptr<WorkItemList> list(WorkItem::CreateWorkItemList());
    list->set_best_effort(c.best_effort);
    list->set_rollback_enabled(c.rollback_enabled);
    list->AddWorkItem(MakeItem(&log, 1, true));
    list->AddWorkItem(MakeItem(&log, 2, false));
    list->AddWorkItem(MakeItem(&log, 3, true));
    EXPECT_EQ(c.expected_do, list->Do());
    // Called in each case, even after a successful Do, so the "no rollback" row proves that the
    // disabled flag suppresses the undo callbacks.
    list->Rollback();
    EXPECT_EQ(c.expected_log, log);
  }
}

TEST(WorkItemListTest, EmptyListAndItemsAddedAfterDo) {
  Log log;
  std::unique_ptr<WorkItemList> list(WorkItem::CreateWorkItemList());
  EXPECT_TRUE(list->Do());
  list->AddWorkItem(MakeItem(&log, 1, true));
  // A second Do runs only what was added since the first, because started items have left the
  // pending list. The log therefore holds "do1" once.
  EXPECT_TRUE(list->Do());
  list->AddWorkItem(MakeItem(&log, 2, true));
  EXPECT_TRUE(list->Do());
  EXPECT_EQ((Log{"do1", "do2"}), log);
}

TEST(WorkItemTest, BestEffortAndDisabledRollbackOnOneItem) {
  Log log;
  std::unique_ptr<WorkItem> item(MakeItem(&log, 1, false));
  item->set_best_effort(true);
  item->set_rollback_enabled(false);
  EXPECT_TRUE(item->Do());
  // The state records that the step was run, not that it succeeded: the callback returned false.
  EXPECT_EQ(WorkItem::kExecuted, item->state());
  item->Rollback();
  // The state changes to kRolledBack although the undo callback is skipped, as the log below
  // shows.
  EXPECT_EQ(WorkItem::kRolledBack, item->state());
  EXPECT_EQ((Log{"do1"}), log);
}

TEST(ConditionalWorkItemListTest, RunsOnlyWhenTheConditionHolds) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath present = dir.GetPath();
  const base::FilePath absent = present.Append(FILE_PATH_LITERAL("absent"));
  struct {
    const char* name;
    WorkItemCondition* condition;
    Log expected;
  } cases[] = {
      {"null", nullptr, {}},
      {"not met", new PathExistsCondition(absent), {}},
      {"met", new PathExistsCondition(present), {"do1", "undo1"}},
      {"not over absent", new NotCondition(new PathExistsCondition(absent)), {"do1", "undo1"}},
      {"not over present", new NotCondition(new PathExistsCondition(present)), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    std::unique_ptr<WorkItemList> list(WorkItem::CreateConditionalWorkItemList(c.condition));
    list->AddWorkItem(MakeItem(&log, 1, true));
    // Skipping the items is a success, so Do is expected to return true in the rows with an empty
    // log too.
    EXPECT_TRUE(list->Do());
    list->Rollback();
    EXPECT_EQ(c.expected, log);
  }
}

}  // namespace
