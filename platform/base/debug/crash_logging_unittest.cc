/*
 * Exercises the key functions and the static-key wrappers against the one registry of the process.
 * Keys outlive each test, so the tests use distinct names and clear the keys they set.
 */
#include "base/debug/crash_logging.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/debug/crash_key_string.h"

namespace base::debug {
namespace {

TEST(CrashLoggingTest, ValuesAreCutToTheKeySize) {
  struct Case {
    const char* name;
    CrashKeySize size;
    size_t capacity;
  } cases[] = {
      {"test_key32", CrashKeySize::Size32, 32},
      {"test_key64", CrashKeySize::Size64, 64},
      {"test_key256", CrashKeySize::Size256, 256},
      {"test_key1024", CrashKeySize::Size1024, 1024},
  };
  // Longer than the largest capacity, so each key has to cut it. The running alphabet makes a cut
  // at the wrong place or a wrong start show up in the comparison.
  std::string long_value;
  for (int i = 0; i < 2000; ++i)
    long_value += static_cast<char>('a' + i % 26);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CrashKeyString* key = AllocateCrashKeyString(c.name, c.size);
    ASSERT_TRUE(key);
    SetCrashKeyString(key, long_value);
    EXPECT_EQ(long_value.substr(0, c.capacity), GetCrashKeyValue(c.name));
    // A value of exactly the capacity must be kept whole.
    SetCrashKeyString(key, long_value.substr(0, c.capacity));
    EXPECT_EQ(long_value.substr(0, c.capacity), GetCrashKeyValue(c.name));
    SetCrashKeyString(key, "short");
    EXPECT_EQ("short", GetCrashKeyValue(c.name));
    ClearCrashKeyString(key);
    EXPECT_FALSE(IsCrashKeySet(c.name));
    EXPECT_EQ("", GetCrashKeyValue(c.name));
  }
}

TEST(CrashLoggingTest, AllocationAndNullKeys) {
  CrashKeyString* first = AllocateCrashKeyString("test_shared", CrashKeySize::Size32);
  // The second request gets the same pointer, and its larger size is ignored.
  EXPECT_EQ(first, AllocateCrashKeyString("test_shared", CrashKeySize::Size256));
  SetCrashKeyString(first, std::string(40, 'x'));
  EXPECT_EQ(32u, GetCrashKeyValue("test_shared").size());  // The first size stays.
  ClearCrashKeyString(first);

  EXPECT_EQ(nullptr, AllocateCrashKeyString("", CrashKeySize::Size32));
  SetCrashKeyString(nullptr, "ignored");
  ClearCrashKeyString(nullptr);
  // Reading an unknown name returns an empty string and does not create the key.
  EXPECT_EQ("", GetCrashKeyValue("never_allocated"));
  // Setting an empty value is still set.
  CrashKeyString* empty = AllocateCrashKeyString("test_empty", CrashKeySize::Size32);
  SetCrashKeyString(empty, "");
  EXPECT_TRUE(IsCrashKeySet("test_empty"));
  ClearCrashKeyString(empty);
}

TEST(CrashLoggingTest, ScopedKeysRestoreThePreviousValue) {
  CrashKeyString* key = AllocateCrashKeyString("test_scoped", CrashKeySize::Size64);
  {
    ScopedCrashKeyString outer(key, "outer");
    {
      ScopedCrashKeyString inner(key, "inner");
      EXPECT_EQ("inner", GetCrashKeyValue("test_scoped"));
    }
    EXPECT_EQ("outer", GetCrashKeyValue("test_scoped"));
  }
  // The outer scope found no earlier value, so its end clears the key instead of setting it to an
  // empty string.
  EXPECT_FALSE(IsCrashKeySet("test_scoped"));
}

TEST(CrashLoggingTest, StaticKeys) {
  static crash_reporter::CrashKeyString<128> key("test_static_128");
  // The wrapper has not asked the registry for its key yet, so is_set() passes a null key and gets
  // false.
  EXPECT_FALSE(key.is_set());
  key.Set(std::string(300, 'q'));
  EXPECT_EQ(std::string(128, 'q'), crash_reporter::GetCrashKeyValue("test_static_128"));
  EXPECT_TRUE(key.is_set());
  {
    crash_reporter::ScopedCrashKeyString scoped(&key, "during");
    EXPECT_EQ("during", GetCrashKeyValue("test_static_128"));
  }
  // What comes back is the value as stored, already cut to 128 bytes, not the 300 that were passed
  // in.
  EXPECT_EQ(std::string(128, 'q'), GetCrashKeyValue("test_static_128"));
  key.Clear();
  EXPECT_FALSE(key.is_set());
}

TEST(CrashLoggingTest, ConcurrentWritersLeaveAWholeValue) {
  static crash_reporter::CrashKeyString<256> key("test_concurrent");
  // The values differ in both letter and length, so a mix of the two would equal neither.
  const std::string values[] = {std::string(256, 'a'), std::string(10, 'b')};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        // Threads with even and odd |t| start on different values and alternate, so both lengths
        // are written at the same time.
        key.Set(values[(t + i) % 2]);
        // Another thread may have written since the Set() above, so either value is right. Nothing
        // clears the key during the loop, so an empty result would fail.
        std::string seen = GetCrashKeyValue("test_concurrent");
        EXPECT_TRUE(seen == values[0] || seen == values[1]);
      }
    });
  }
  for (auto& thread : threads)
    thread.join();
  key.Clear();
}

}  // namespace
}  // namespace base::debug
