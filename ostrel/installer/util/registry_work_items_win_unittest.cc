// The registry work items and the key backup, on the real registry.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "base/win/registry.h"
#include "ostrel/installer/util/create_reg_key_work_item.h"
#include "ostrel/installer/util/delete_reg_key_work_item.h"
#include "ostrel/installer/util/delete_reg_value_work_item.h"
#include "ostrel/installer/util/registry_key_backup.h"
#include "ostrel/installer/util/registry_util.h"
#include "ostrel/installer/util/set_reg_value_work_item.h"
#include "ostrel/installer/util/work_item_list.h"

namespace {

// key path -> value name -> (type, bytes); a key without values maps to {}.
using Values = std::map<std::wstring, std::pair<DWORD, std::vector<uint8_t>>>;
using Dump = std::map<std::wstring, Values>;

// Adds |path| and everything below it to |dump|. A missing key adds no entry, so two dumps differ
// when a key exists in only one of them. Any enumeration error ends the list, so test names must
// stay below 256 units and test data within 1024 bytes.
void DumpKey(HKEY root, const std::wstring& path, Dump* dump) {
  base::win::RegKey key;
  if (key.Open(root, path.c_str(), KEY_READ) != ERROR_SUCCESS)
    return;
  // Creates the entry even when the key has no values, which makes empty keys visible in
  // comparisons. The reference stays valid, as a map does not move its elements.
  Values& values = (*dump)[path];
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD name_size = 256;
    uint8_t data[1024];
    DWORD data_size = sizeof(data);
    DWORD type = 0;
    if (RegEnumValueW(key.Handle(), i, name, &name_size, nullptr, &type, data, &data_size) !=
        ERROR_SUCCESS) {
      break;
    }
    values[std::wstring(name, name_size)] = {type,
                                             std::vector<uint8_t>(data, data + data_size)};
  }
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD name_size = 256;
    if (RegEnumKeyExW(key.Handle(), i, name, &name_size, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    DumpKey(root, path + L"\\" + std::wstring(name, name_size), dump);
  }
}

// Gives each test an empty key of its own under HKEY_CURRENT_USER and removes it afterwards. The
// tests share that path, so two runs at the same time under one user would disturb each other.
class RegistryWorkItemsTest : public testing::Test {
 public:
  void SetUp() override {
    // Clears what an aborted earlier run may have left behind.
    TearDown();
    // Asking for write access makes the RegKey constructor create the key. The checks for
    // existence further down use KEY_READ, which only opens.
    base::win::RegKey key(HKEY_CURRENT_USER, Key(L"").c_str(), KEY_ALL_ACCESS);
    ASSERT_TRUE(key.Valid());
  }
  void TearDown() override {
    base::win::RegKey(HKEY_CURRENT_USER, L"Software", KEY_ALL_ACCESS)
        .DeleteKey(L"NorvaneWorkItemTest");
  }

  // Static, so that the lambdas in the case table can call it without capturing the fixture.
  static std::wstring Key(const std::wstring& relative) {
    return relative.empty() ? std::wstring(kRoot) : std::wstring(kRoot) + L"\\" + relative;
  }

  // Creates the key if needed and replaces an existing value. |size| is in bytes and, for strings,
  // includes the terminator. A failed assertion here ends only this helper, not the calling test.
  void Write(const std::wstring& relative, const wchar_t* name, DWORD type, const void* data,
             DWORD size) {
    base::win::RegKey key(HKEY_CURRENT_USER, Key(relative).c_str(), KEY_ALL_ACCESS);
    ASSERT_EQ(ERROR_SUCCESS, key.WriteValue(name, data, size, type));
  }

  Dump Snapshot() const {
    Dump dump;
    DumpKey(HKEY_CURRENT_USER, kRoot, &dump);
    return dump;
  }

  static constexpr wchar_t kRoot[] = L"Software\\NorvaneWorkItemTest";
};

// Each case pairs one working item with one that is bound to fail, then rolls the list back and
// compares full dumps of names, types and bytes. Several cases also change the type of the value,
// so restoring only the data would not pass.
TEST_F(RegistryWorkItemsTest, ListWhoseSecondItemFailsRestoresTheRegistryExactly) {
  const wchar_t text[] = L"abc";
  // The literal adds a terminator of its own, so the array ends in the two zeros that close a
  // REG_MULTI_SZ: 9 units, 18 bytes.
  const wchar_t multi[] = L"one\0two\0";
  const DWORD number = 5;
  using Make = std::function<WorkItem*()>;
  // Holds factories, not items, so each item is made in its own round, after the keys have been
  // set up again.
  struct {
    const char* name;
    Make first;
  } cases[] = {
      {"overwrite a string",
       [] { return WorkItem::CreateSetRegValueWorkItem(HKEY_CURRENT_USER, Key(L"k"), 0, L"s",
                                                       std::wstring(L"new"), true); }},
      {"overwrite a REG_NONE value",
       [] { return WorkItem::CreateSetRegValueWorkItem(HKEY_CURRENT_USER, Key(L"k"), 0,
                                                       L"none", DWORD{9}, true); }},
      {"overwrite the empty default value",
       [] { return WorkItem::CreateSetRegValueWorkItem(HKEY_CURRENT_USER, Key(L"k"), 0, L"",
                                                       int64_t{1}, true); }},
      {"write a new value",
       [] { return WorkItem::CreateSetRegValueWorkItem(HKEY_CURRENT_USER, Key(L"k"), 0,
                                                       L"fresh", std::wstring(L"x"), false); }},
      {"delete a value",
       [] { return WorkItem::CreateDeleteRegValueWorkItem(HKEY_CURRENT_USER, Key(L"k"), 0,
                                                          L"multi"); }},
      {"delete a key tree",
       [] { return WorkItem::CreateDeleteRegKeyWorkItem(HKEY_CURRENT_USER, Key(L"k"), 0); }},
      {"create a key path",
       [] { return WorkItem::CreateCreateRegKeyWorkItem(HKEY_CURRENT_USER,
                                                        Key(L"k\\sub\\new\\deeper"), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The tree is rebuilt for each case, so a failed rollback in one does not spoil the next. In
    // the first round there is nothing to delete and the result is ignored.
    base::win::RegKey(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS).DeleteKey(L"k");
    Write(L"k", L"s", REG_SZ, text, sizeof(text));
    Write(L"k", L"none", REG_NONE, "\x01\x02", 2);
    // This value and the next have no data at all; a restore that added even a terminator would
    // show in the comparison.
    Write(L"k", L"", REG_SZ, nullptr, 0);
    Write(L"k", L"bin", REG_BINARY, nullptr, 0);
    Write(L"k", L"multi", REG_MULTI_SZ, multi, sizeof(multi));
    // Makes the parent of the path in the last case exist, so that case has two levels to create
    // and to remove again.
    Write(L"k\\sub", L"n", REG_DWORD, &number, sizeof(number));
    // Z sorts before a by code unit but after it when case is ignored. Snapshot and dump both use
    // maps, so the order in which the registry lists the names must not matter.
    Write(L"k\\sub\\Z", L"z", REG_SZ, text, sizeof(text));
    Write(L"k\\sub\\a", L"a", REG_SZ, text, sizeof(text));
    const Dump before = Snapshot();

    std::unique_ptr<WorkItemList> list(WorkItem::CreateWorkItemList());
    list->AddWorkItem(c.first());
    // Fails: the key does not exist.
    list->AddSetRegValueWorkItem(HKEY_CURRENT_USER, Key(L"missing"), 0, L"v", DWORD{1}, true);
    EXPECT_FALSE(list->Do());
    // Shows that the first item really changed something; without this an item that did nothing
    // would pass the comparison after the rollback.
    EXPECT_NE(before, Snapshot());
    list->Rollback();
    EXPECT_EQ(before, Snapshot());
  }
}

// Covers a write that may not overwrite, followed by writes whose new value is computed from the
// old one by a callback.
TEST_F(RegistryWorkItemsTest, SetValueRespectsOverwriteAndHandsTheCallbackTheOldString) {
  const wchar_t text[] = L"abc";
  Write(L"", L"s", REG_SZ, text, sizeof(text));
  const DWORD number = 3;
  Write(L"", L"d", REG_DWORD, &number, sizeof(number));

  // With overwriting off, an existing value is no failure: Do() succeeds and the status tells that
  // nothing was written. The text stays abc, which the callback relies on below.
  std::unique_ptr<SetRegValueWorkItem> kept(WorkItem::CreateSetRegValueWorkItem(
      HKEY_CURRENT_USER, Key(L""), 0, L"s", std::wstring(L"new"), false));
  EXPECT_TRUE(kept->Do());
  EXPECT_EQ(SetRegValueWorkItem::kValueUnchanged, kept->status());

  std::vector<std::wstring> seen;
  // Both items get this callback, and it writes to the one vector by reference, so |seen| has to
  // outlive them. It ends up with one entry per item, in the order of the Do() calls.
  auto callback = [&seen](const std::wstring& old) {
    seen.push_back(old);
    return old + L"!";
  };
  std::unique_ptr<WorkItem> on_string(WorkItem::CreateSetRegValueWorkItem(
      HKEY_CURRENT_USER, Key(L""), 0, L"s", base::BindOnce(callback)));
  std::unique_ptr<WorkItem> on_dword(WorkItem::CreateSetRegValueWorkItem(
      HKEY_CURRENT_USER, Key(L""), 0, L"d", base::BindOnce(callback)));
  EXPECT_TRUE(on_string->Do());
  EXPECT_TRUE(on_dword->Do());
  EXPECT_EQ((std::vector<std::wstring>{L"abc", L""}), seen);
  std::wstring value;
  base::win::RegKey key(HKEY_CURRENT_USER, kRoot, KEY_READ);
  EXPECT_EQ(ERROR_SUCCESS, key.ReadValue(L"s", &value));
  // The old abc plus the callback's suffix, which shows that its result is what gets stored.
  EXPECT_EQ(L"abc!", value);
}

// Deleting what does not exist succeeds, both through the work items and through the plain
// helpers.
TEST_F(RegistryWorkItemsTest, MissingValuesAndKeysAreNotErrors) {
  std::unique_ptr<DeleteRegValueWorkItem> value(
      WorkItem::CreateDeleteRegValueWorkItem(HKEY_CURRENT_USER, Key(L"nokey"), 0, L"v"));
  EXPECT_TRUE(value->Do());
  EXPECT_EQ(DeleteRegValueWorkItem::kValueNotFound, value->status());
  // Nothing was deleted, so there is nothing to write back, and the status says so.
  value->Rollback();
  EXPECT_EQ(DeleteRegValueWorkItem::kRollbackSkipped, value->status());

  // A key made where a missing one was deleted goes on rollback.
  std::unique_ptr<WorkItem> key(
      WorkItem::CreateDeleteRegKeyWorkItem(HKEY_CURRENT_USER, Key(L"nokey"), 0));
  EXPECT_TRUE(key->Do());
  // Creates the key after the item found it missing. The size of 4 bytes is one character and the
  // terminator.
  Write(L"nokey", L"v", REG_SZ, L"x", 4);
  key->Rollback();
  EXPECT_FALSE(base::win::RegKey(HKEY_CURRENT_USER, Key(L"nokey").c_str(), KEY_READ).Valid());

  // The rollback has just removed the key, so both helpers meet a missing key here and must still
  // return true.
  EXPECT_TRUE(DeleteRegistryKey(HKEY_CURRENT_USER, Key(L"nokey"), 0));
  EXPECT_TRUE(DeleteRegistryValue(HKEY_CURRENT_USER, Key(L"nokey"), 0, L"v"));
}

// Rolling back a key creation may remove only keys that the item itself created and that are still
// empty.
TEST_F(RegistryWorkItemsTest, CreateKeyRollbackLeavesKeysThatGainedContent) {
  std::unique_ptr<WorkItem> item(
      WorkItem::CreateCreateRegKeyWorkItem(HKEY_CURRENT_USER, Key(L"a\\b\\c"), 0));
  EXPECT_TRUE(item->Do());
  // Puts a value into the middle key: the rollback can then remove c, but has to stop at b.
  Write(L"a\\b", L"v", REG_SZ, L"x", 4);
  item->Rollback();
  EXPECT_FALSE(base::win::RegKey(HKEY_CURRENT_USER, Key(L"a\\b\\c").c_str(), KEY_READ).Valid());
  EXPECT_TRUE(base::win::RegKey(HKEY_CURRENT_USER, Key(L"a\\b").c_str(), KEY_READ).Valid());

  // The path already exists, so this item creates nothing and its rollback must leave the key
  // alone.
  std::unique_ptr<WorkItem> existing(
      WorkItem::CreateCreateRegKeyWorkItem(HKEY_CURRENT_USER, Key(L"a\\b"), 0));
  EXPECT_TRUE(existing->Do());
  existing->Rollback();
  EXPECT_TRUE(base::win::RegKey(HKEY_CURRENT_USER, Key(L"a\\b").c_str(), KEY_READ).Valid());
}

// The first call differs only in case and must leave the value in place, as the second call needs
// it for its match.
TEST_F(RegistryWorkItemsTest, IfMatchesDeletesOnlyOnAnExactMatch) {
  Write(L"m", L"", REG_SZ, L"abc", 8);
  EXPECT_EQ(kNotMatched, DeleteRegistryValueIfMatches(HKEY_CURRENT_USER, Key(L"m"), 0, nullptr,
                                                      ValueEqualsPredicate(L"ABC")));
  // Tests and deletes the same key, the case for which the function closes its own handle before
  // deleting.
  EXPECT_EQ(kDeleted, DeleteRegistryKeyIfValueMatches(HKEY_CURRENT_USER, Key(L"m"), Key(L"m"), 0,
                                                      nullptr, ValueEqualsPredicate(L"abc")));
  EXPECT_FALSE(base::win::RegKey(HKEY_CURRENT_USER, Key(L"m").c_str(), KEY_READ).Valid());
}

// Checks the path comparison, the identity comparison through a hard link, and the fallback to
// text once the file is gone.
TEST_F(RegistryWorkItemsTest, MatchesProgramFileByPathOrIdentity) {
  wchar_t temp[MAX_PATH];
  ASSERT_NE(0u, GetTempPathW(MAX_PATH, temp));
  // The process id keeps parallel runs from using the same file.
  const base::FilePath program =
      base::FilePath(temp).Append(L"NorvaneMatch" + std::to_wstring(GetCurrentProcessId()) +
                                  L".exe");
  const base::FilePath link = program.InsertBeforeExtension(L"-link");
  ASSERT_TRUE(base::WriteFile(program, "x"));
  ASSERT_TRUE(base::CreateWinHardLink(link, program));
  {
    // Lives in its own scope so that its handle is closed before the files are deleted.
    MatchesProgramFile matches(program);
    EXPECT_TRUE(matches.Matches(L"\"" + program.value() + L"\" --flag"));
    std::wstring upper = program.value();
    for (wchar_t& c : upper)
      c = base::ToUpperASCII(c);
    EXPECT_TRUE(matches.Matches(upper));
    // The link has another name, so only the volume and file index can make this match.
    EXPECT_TRUE(matches.Matches(L"\"" + link.value() + L"\""));
    EXPECT_FALSE(matches.Matches(L"C:\\other.exe"));
    EXPECT_FALSE(matches.Matches(L""));
  }
  base::DeleteFile(link);
  base::DeleteFile(program);
  // Without the file only the path text is compared.
  MatchesProgramFile by_text(program);
  EXPECT_TRUE(by_text.Matches(program.value()));
  // The same link matched above; it no longer does, because no file could be opened when |by_text|
  // was constructed.
  EXPECT_FALSE(by_text.Matches(link.value()));
}

}  // namespace
