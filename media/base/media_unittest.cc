#include "media/base/media.h"

#include <gtest/gtest.h>

#include "libyuv/cpu_id.h"
#include "media/base/media_client.h"

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/log.h>
}

namespace media {
namespace {

std::u16string Provider(MessageId id) {
  return id == 7 ? u"s\u00e9ptimo" : u"";
}

TEST(MediaLibraryTest, InitialisationRunsOnce) {
  InitializeMediaLibrary();
  EXPECT_EQ(av_log_get_level(), AV_LOG_QUIET);
  EXPECT_NE(libyuv::TestCpuFlag(libyuv::kCpuInitialized), 0);
  // A second call changes nothing: a level set since then stays.
  av_log_set_level(AV_LOG_ERROR);
  InitializeMediaLibrary();
  InitializeMediaLibraryInSandbox(0, 0);
  EXPECT_EQ(av_log_get_level(), AV_LOG_ERROR);
  av_log_set_level(AV_LOG_QUIET);
}

TEST(MediaLibraryTest, ProcessHooks) {
  EXPECT_EQ(GetLocalizedStringUTF8(7), "");
  SetLocalizedStringProvider(&Provider);
  EXPECT_EQ(GetLocalizedStringUTF8(7), "s\xc3\xa9ptimo");
  EXPECT_EQ(GetLocalizedStringUTF16(7), u"s\u00e9ptimo");
  SetLocalizedStringProvider(nullptr);
  EXPECT_EQ(GetMediaClient(), nullptr);
}

}  // namespace
}  // namespace media
