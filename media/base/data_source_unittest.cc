/*
 * Checks the inherited defaults of DataSource through a minimal source whose size is chosen by
 * each test.
 */
#include "media/base/data_source.h"

#include <gtest/gtest.h>

namespace media {
namespace {

class SizedSource : public DataSource {
 public:
  explicit SizedSource(int64_t size) : size_(size) {}
  void Read(int64_t, int, uint8_t*, ReadCB read_cb) override { std::move(read_cb).Run(0); }
  void Stop() override {}
  void Abort() override {}
  bool GetSize(int64_t* size_out) override {
    *size_out = size_;
    // A negative size stands for an unknown one: -1 is still written out, but the call reports
    // failure, so the test proves that GetMemoryUsage() returns 0 and not -1.
    return size_ >= 0;
  }
  bool IsStreaming() override { return false; }
  void SetBitrate(int) override {}
  bool PassedTimingAllowOriginCheck() override { return true; }
  bool WouldTaintOrigin() override { return false; }

 private:
  int64_t size_;
};

TEST(DataSourceTest, Defaults) {
  SizedSource known(4096), unknown(-1);
  EXPECT_EQ(known.GetMemoryUsage(), 4096);
  EXPECT_EQ(unknown.GetMemoryUsage(), 0);
  EXPECT_TRUE(known.AssumeFullyBuffered());
  EXPECT_FALSE(known.GetUrlAfterRedirects().is_valid());
  EXPECT_EQ(known.GetAsCrossOriginDataSource(), nullptr);
}

}  // namespace
}  // namespace media
