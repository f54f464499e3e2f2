/*
 * Sets the deserialization crash key and reads it back by name, checking truncation at 128 bytes,
 * full replacement by shorter text and byte-exact copying.
 */
#include "services/zell/public/cpp/compositing/deserialization_crash_key.h"

#include <string>

#include <gtest/gtest.h>

#include "base/debug/crash_logging.h"

namespace zell {
namespace {

std::string KeyValue() {
  return base::debug::GetCrashKeyValue("zell_deserialization");
}

TEST(DeserializationCrashKeyTest, KeepsOnlyTheLatestReasonUpTo128Bytes) {
  // The repeating alphabet makes a shifted or wrongly cut copy visible, which a run of one letter
  // would hide.
  std::string long_reason(200, 'x');
  for (size_t i = 0; i < long_reason.size(); ++i)
    long_reason[i] = static_cast<char>('a' + i % 26);
  SetDeserializationCrashKeyString(long_reason);
  EXPECT_EQ(KeyValue(), long_reason.substr(0, 128));

  SetDeserializationCrashKeyString(std::string(128, 'y'));
  EXPECT_EQ(KeyValue(), std::string(128, 'y'));

  // A shorter reason replaces the whole previous one.
  SetDeserializationCrashKeyString("Invalid BeginFrameAck sequence number");
  EXPECT_EQ(KeyValue(), "Invalid BeginFrameAck sequence number");

  // An empty reason leaves the key set with an empty value rather than clearing it.
  SetDeserializationCrashKeyString("");
  EXPECT_EQ(KeyValue(), "");
  EXPECT_TRUE(base::debug::IsCrashKeySet("zell_deserialization"));
}

// Bytes are kept as given, embedded zeros included.
TEST(DeserializationCrashKeyTest, CopiesBytesVerbatim) {
  // The explicit length, 3 + 1 + 4 = 8, keeps the bytes after the embedded zero.
  const std::string reason("bad\0rect", 8);
  SetDeserializationCrashKeyString(reason);
  EXPECT_EQ(KeyValue(), reason);
}

}  // namespace
}  // namespace zell
