// The file-system work items: copy, create-directory, delete and move trees.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "ostrel/installer/util/copy_tree_work_item.h"
#include "ostrel/installer/util/create_dir_work_item.h"
#include "ostrel/installer/util/delete_tree_work_item.h"
#include "ostrel/installer/util/file_work_item_util.h"
#include "ostrel/installer/util/move_tree_work_item.h"
#include "ostrel/installer/util/work_item.h"
#include "ostrel/installer/util/work_item_list.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

using Tree = std::map<std::string, std::string>;

class FileWorkItemsTest : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(root_.CreateUniqueTempDir());
    temp_ = Path("temp");
    ASSERT_TRUE(base::CreateDirectory(temp_));
  }

  base::FilePath Path(const std::string& relative) const {
    return root_.GetPath().Append(base::FilePath::FromUTF8Unsafe(relative));
  }

  void Write(const std::string& relative, const std::string& contents) {
    const base::FilePath path = Path(relative);
    ASSERT_TRUE(base::CreateDirectory(path.DirName()));
    ASSERT_TRUE(base::WriteFile(path, contents));
  }

  // Every entry under the root but the temporary folder: "d" for a
  // directory, the contents for a file.
  Tree Snapshot() const {
    Tree tree;
    base::FileEnumerator entries(
        root_.GetPath(), true,
        base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
    for (base::FilePath entry = entries.Next(); !entry.empty(); entry = entries.Next()) {
      base::FilePath relative;
      root_.GetPath().AppendRelativePath(entry, &relative);
      const std::string name = relative.AsUTF8Unsafe();
      if (name.rfind("temp", 0) == 0)
        continue;
      std::string contents = "d";
      if (!entries.GetInfo().IsDirectory()) {
        EXPECT_TRUE(base::ReadFileToString(entry, &contents));
      }
      tree[name] = contents;
    }
    return tree;
  }

  base::ScopedTempDir root_;
  base::FilePath temp_;
};

TEST_F(FileWorkItemsTest, ListWhoseSecondItemFailsRestoresTheTreeExactly) {
  struct {
    const char* name;
    std::function<WorkItem*(FileWorkItemsTest*)> first;
  } cases[] = {
      {"copy over a file",
       [](FileWorkItemsTest* t) {
         return WorkItem::CreateCopyTreeWorkItem(t->Path("src/a.txt"), t->Path("dst/a.txt"),
                                                 t->temp_, WorkItem::kAlwaysOverwrite, {});
       }},
      {"copy a tree over a tree",
       [](FileWorkItemsTest* t) {
         return WorkItem::CreateCopyTreeWorkItem(t->Path("src"), t->Path("dst"), t->temp_,
                                                 WorkItem::kOverwriteIfDifferent, {});
       }},
      {"move onto a tree",
       [](FileWorkItemsTest* t) {
         return WorkItem::CreateMoveTreeWorkItem(t->Path("src"), t->Path("dst"), t->temp_,
                                                 WorkItem::kMoveAlways);
       }},
      {"delete a tree",
       [](FileWorkItemsTest* t) {
         return WorkItem::CreateDeleteTreeWorkItem(t->Path("dst"), t->temp_);
       }},
      {"create directories",
       [](FileWorkItemsTest* t) { return WorkItem::CreateCreateDirWorkItem(t->Path("n/e/w")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(base::DeletePathRecursively(Path("src")));
    ASSERT_TRUE(base::DeletePathRecursively(Path("dst")));
    ASSERT_TRUE(base::DeletePathRecursively(Path("n")));
    Write("src/a.txt", "new a");
    Write("src/sub/b.txt", "new b");
    Write("dst/a.txt", "old a");
    Write("dst/only_old.txt", "old only");
    Write("blocker", "a file where a directory should go");
    const Tree before = Snapshot();

    std::unique_ptr<WorkItemList> list(WorkItem::CreateWorkItemList());
    list->AddWorkItem(c.first(this));
    list->AddCreateDirWorkItem(Path("blocker/sub"));
    EXPECT_FALSE(list->Do());
    EXPECT_NE(before, Snapshot());
    list->Rollback();
    EXPECT_EQ(before, Snapshot());
  }
}

TEST_F(FileWorkItemsTest, CopyModesOntoAnExistingDestination) {
  struct {
    const char* name;
    WorkItem::CopyOverwriteMode mode;
    const char* dest_contents;
    bool expect_copied;
    bool expect_backup;
  } cases[] = {
      {"always, equal", WorkItem::kAlwaysOverwrite, "same", true, true},
      {"if different, equal", WorkItem::kOverwriteIfDifferent, "same", false, false},
      {"if different, same size", WorkItem::kOverwriteIfDifferent, "SAME", true, true},
      {"keep existing", WorkItem::kKeepExisting, "other", false, false},
      {"alternate, not in use", WorkItem::kAlternateIfInUse, "other", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("src.txt", "same");
    Write("dst.txt", c.dest_contents);
    std::unique_ptr<WorkItem> item(WorkItem::CreateCopyTreeWorkItem(
        Path("src.txt"), Path("dst.txt"), temp_, c.mode, Path("alt.txt")));
    EXPECT_TRUE(item->Do());
    std::string contents;
    ASSERT_TRUE(base::ReadFileToString(Path("dst.txt"), &contents));
    EXPECT_EQ(c.expect_copied ? std::string("same") : std::string(c.dest_contents), contents);
    EXPECT_EQ(c.expect_backup, !base::IsDirectoryEmpty(temp_));
    item->Rollback();
    ASSERT_TRUE(base::ReadFileToString(Path("dst.txt"), &contents));
    EXPECT_EQ(c.dest_contents, contents);
    EXPECT_FALSE(base::PathExists(Path("alt.txt")));
    item.reset();
    EXPECT_TRUE(base::IsDirectoryEmpty(temp_)) << "the backup folder goes with the item";
  }
}

TEST_F(FileWorkItemsTest, CopyOntoADirectoryReplacesItEvenWhenEqual) {
  Write("src/a.txt", "a");
  Write("dst/a.txt", "a");
  std::unique_ptr<WorkItem> item(WorkItem::CreateCopyTreeWorkItem(
      Path("src"), Path("dst"), temp_, WorkItem::kOverwriteIfDifferent, {}));
  EXPECT_TRUE(item->Do());
  EXPECT_FALSE(base::IsDirectoryEmpty(temp_));
}

#if defined(_WIN32)
TEST_F(FileWorkItemsTest, CopyToTheAlternativePathWhenTheDestinationIsInUse) {
  Write("src.txt", "new");
  Write("dst.txt", "old");
  const HANDLE held = CreateFileW(Path("dst.txt").value().c_str(), GENERIC_READ,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  EXPECT_TRUE(IsFileInUse(Path("dst.txt")));
  std::unique_ptr<WorkItem> item(WorkItem::CreateCopyTreeWorkItem(
      Path("src.txt"), Path("dst.txt"), temp_, WorkItem::kAlternateIfInUse, Path("alt.txt")));
  EXPECT_TRUE(item->Do());
  std::string contents;
  ASSERT_TRUE(base::ReadFileToString(Path("alt.txt"), &contents));
  EXPECT_EQ("new", contents);
  item->Rollback();
  EXPECT_FALSE(base::PathExists(Path("alt.txt")));

  // An alternative path that is already taken fails.
  Write("alt.txt", "taken");
  std::unique_ptr<WorkItem> again(WorkItem::CreateCopyTreeWorkItem(
      Path("src.txt"), Path("dst.txt"), temp_, WorkItem::kAlternateIfInUse, Path("alt.txt")));
  EXPECT_FALSE(again->Do());
  CloseHandle(held);
  ASSERT_TRUE(base::ReadFileToString(Path("dst.txt"), &contents));
  EXPECT_EQ("old", contents);
}
#endif

TEST_F(FileWorkItemsTest, CreateDirRollbackRemovesOnlyWhatItMadeAndOnlyEmpty) {
  ASSERT_TRUE(base::CreateDirectory(Path("a")));
  std::unique_ptr<WorkItem> existing(WorkItem::CreateCreateDirWorkItem(Path("a")));
  EXPECT_TRUE(existing->Do());
  existing->Rollback();
  EXPECT_TRUE(base::DirectoryExists(Path("a")));

  std::unique_ptr<WorkItem> made(WorkItem::CreateCreateDirWorkItem(Path("a/b/c")));
  EXPECT_TRUE(made->Do());
  Write("a/b/c/kept.txt", "x");
  made->Rollback();
  EXPECT_TRUE(base::PathExists(Path("a/b/c/kept.txt")));

  ASSERT_TRUE(base::DeleteFile(Path("a/b/c/kept.txt")));
  std::unique_ptr<WorkItem> again(WorkItem::CreateCreateDirWorkItem(Path("a/b/c/d")));
  ASSERT_TRUE(base::DeletePathRecursively(Path("a/b")));
  EXPECT_TRUE(again->Do());
  again->Rollback();
  EXPECT_FALSE(base::PathExists(Path("a/b")));
  EXPECT_TRUE(base::DirectoryExists(Path("a")));
}

TEST_F(FileWorkItemsTest, DeleteTreeKeepsABackupUntilDestroyed) {
  std::unique_ptr<WorkItem> missing(WorkItem::CreateDeleteTreeWorkItem(Path("none"), temp_));
  EXPECT_TRUE(missing->Do());

  Write("tree/x/y.txt", "y");
  const Tree before = Snapshot();
  std::unique_ptr<WorkItem> item(WorkItem::CreateDeleteTreeWorkItem(Path("tree"), temp_));
  EXPECT_TRUE(item->Do());
  EXPECT_FALSE(base::PathExists(Path("tree")));
  item->Rollback();
  EXPECT_EQ(before, Snapshot());
  item.reset();

  std::unique_ptr<WorkItem> for_good(WorkItem::CreateDeleteTreeWorkItem(Path("tree"), temp_));
  for_good->set_rollback_enabled(false);
  EXPECT_TRUE(for_good->Do());
  EXPECT_FALSE(base::PathExists(Path("tree")));
  EXPECT_TRUE(base::IsDirectoryEmpty(temp_));
}

TEST_F(FileWorkItemsTest, MoveKeepsAnIdenticalDestinationOnlyWhenTrulyIdentical) {
  struct {
    const char* name;
    std::function<void(FileWorkItemsTest*)> change_dest;
    bool expect_kept;
  } cases[] = {
      {"identical", [](FileWorkItemsTest*) {}, true},
      // Same size and the same time: only the contents tell them apart.
      {"same size, other bytes", [](FileWorkItemsTest* t) { t->Write("dst/a.txt", "A"); },
       false},
      {"extra entry in destination",
       [](FileWorkItemsTest* t) { t->Write("dst/extra.txt", "e"); }, false},
      {"file for directory",
       [](FileWorkItemsTest* t) {
         ASSERT_TRUE(base::DeletePathRecursively(t->Path("dst/sub")));
         t->Write("dst/sub", "s");
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(base::DeletePathRecursively(Path("src")));
    ASSERT_TRUE(base::DeletePathRecursively(Path("dst")));
    Write("src/a.txt", "a");
    Write("src/sub/b.txt", "b");
    Write("dst/a.txt", "a");
    Write("dst/sub/b.txt", "b");
    c.change_dest(this);
    const Tree before = Snapshot();
    EXPECT_EQ(c.expect_kept, TreesLookIdentical(Path("src"), Path("dst")));

    std::unique_ptr<WorkItem> item(WorkItem::CreateMoveTreeWorkItem(
        Path("src"), Path("dst"), temp_, WorkItem::kKeepIdenticalDestination));
    EXPECT_TRUE(item->Do());
    EXPECT_FALSE(base::PathExists(Path("src")));
    if (!c.expect_kept) {
      EXPECT_FALSE(base::PathExists(Path("dst/extra.txt")));
    }
    std::string a;
    ASSERT_TRUE(base::ReadFileToString(Path("dst/a.txt"), &a));
    EXPECT_EQ("a", a);
    item->Rollback();
    EXPECT_EQ(before, Snapshot());
  }
}

}  // namespace
