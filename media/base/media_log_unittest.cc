/*
 * Exercises delivery through a collecting log that overrides the sinks and stores what arrives.
 * Messages are sent mostly through a clone and read back from the original, so the tests cover the
 * shared parent record as well as the record contents. Further cases destroy the original first
 * and check the text helpers.
 */
#include "media/base/media_log.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace media {
namespace {

// Keeps every record and reports the last error message.
class CollectingLog : public MediaLog {
 public:
  // Detaches while the vector still exists; the base destructor would run after it is gone.
  ~CollectingLog() override { InvalidateLog(); }
  std::vector<std::unique_ptr<MediaLogRecord>> records;
  int destroyed_notifications = 0;

 protected:
  void AddLogRecordLocked(std::unique_ptr<MediaLogRecord> record) override {
    records.push_back(std::move(record));
  }
  void OnWebMediaPlayerDestroyedLocked() override { ++destroyed_notifications; }
  std::string GetErrorMessageLocked() override { return "last error"; }
};

TEST(MediaLogTest, MessagesReachTheTargetThroughClones) {
  CollectingLog log;
  std::unique_ptr<MediaLog> clone = log.Clone();
  clone->AddMessage(MediaLogMessageLevel::kWARNING, "careful");
  ASSERT_EQ(log.records.size(), 1u);
  const MediaLogRecord& record = *log.records[0];
  EXPECT_EQ(record.type, MediaLogRecord::Type::kMessage);
  EXPECT_EQ(record.params.size(), 1u);
  EXPECT_EQ(*record.params.FindString("warning"), "careful");
  EXPECT_EQ(clone->GetErrorMessage(), "last error");

  { LogHelper(MediaLogMessageLevel::kERROR, clone).stream() << "bad " << 42; }
  // The temporary helper was destroyed at the end of its statement, so its message has already
  // arrived as the second record.
  EXPECT_EQ(*log.records[1]->params.FindString("error"), "bad 42");

  // The bytes 0xff and 0xfe never occur in valid UTF-8.
  log.AddMessage(MediaLogMessageLevel::kINFO, "\xff\xfe");
  EXPECT_EQ(*log.records[2]->params.FindString("info"),
            "WARNING: system message could not be rendered!");

  clone->OnWebMediaPlayerDestroyed();
  EXPECT_EQ(*log.records[3]->params.FindString(MediaLog::kEventKey), "kWebMediaPlayerDestroyed");
  // The call yields both an event record and a separate notification.
  EXPECT_EQ(log.destroyed_notifications, 1);
}

TEST(MediaLogTest, ClonesOutliveTheirLog) {
  std::unique_ptr<MediaLog> clone;
  {
    CollectingLog log;
    clone = log.Clone();
  }
  // The original is gone, so these calls find a null target and do nothing.
  clone->AddMessage(MediaLogMessageLevel::kERROR, "dropped");
  clone->OnWebMediaPlayerDestroyed();
  EXPECT_EQ(clone->GetErrorMessage(), "");
}

TEST(MediaLogTest, TextsAndIds) {
  EXPECT_EQ(MediaLogMessageLevelToString(static_cast<MediaLogMessageLevel>(7)), "");
  EXPECT_EQ(MediaLogPropertyKeyToString(MediaLogProperty::kVideoPlaybackFreezing),
            "kVideoPlaybackFreezing");
  // Value 5 is a gap in the enumeration, between 4 and 6.
  EXPECT_EQ(MediaLogPropertyKeyToString(static_cast<MediaLogProperty>(5)), "");
  const std::string url(1001, 'u');
  EXPECT_EQ(TruncateUrlString(url), std::string(997, 'u') + "...");
  EXPECT_EQ(TruncateUrlString(std::string(1000, 'u')).size(), 1000u);
  // The counter is shared by the whole process, so only the step between two ids is checked.
  const int32_t first = GetNextMediaPlayerLoggingID();
  EXPECT_EQ(GetNextMediaPlayerLoggingID(), first + 1);
}

}  // namespace
}  // namespace media
