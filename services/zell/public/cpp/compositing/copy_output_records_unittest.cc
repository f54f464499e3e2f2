// Copy-output requests and results across a pipe: the readback scale
// refusals, exactly one result per request, texture release and the
// bitmap reader's size checks.

#include <stdint.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/debug/crash_logging.h"
#include "base/functional/bind.h"
#include "base/memory/writable_shared_memory_region.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "gfx/color_space.h"
#include "gpu/mailbox.h"
#include "gtest/gtest.h"
#include "kelvar/core/kv_bitmap.h"
#include "services/zell/public/cpp/compositing/copy_output_wirram_traits.h"
#include "services/zell/public/wirram/compositing/bitmap_in_shared_memory.wirram.h"
#include "services/zell/public/wirram/compositing/copy_output_request.wirram.h"
#include "services/zell/public/wirram/compositing/copy_output_result.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace zell {
namespace {

using wirra::internal::VALIDATION_ERROR_NONE;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE;
using wirra_base::test::MutableRecord;
using wirra_base::test::Outcome;
using wirra_base::test::Receive;
using wirra_base::test::WriteRecord;
using RequestView = wirram::CopyOutputRequestDataView;
using RequestPtr = std::unique_ptr<CopyOutputRequest>;
using ResultPtr = std::unique_ptr<CopyOutputResult>;

// Each test plays both ends in one process: a request is written into a message and read back, and
// the answer returns over a pipe. The sender endpoint is served on a thread pool sequence, so
// results appear in |results_| only after the tasks are drained.
class CopyOutputRecordsTest : public testing::Test {
 protected:
  // Lets the endpoints that a test left behind close on their sequences.
  void TearDown() override { task_environment_.RunUntilIdle(); }

  // A request whose results land in |results_| on the test's sequence.
  RequestPtr MakeRequest(CopyOutputResult::Destination destination) {
    // The callback holds a raw pointer to the fixture. Draining in TearDown lets late results land
    // while |results_| still exists.
    auto request = std::make_unique<CopyOutputRequest>(
        CopyOutputResult::Format::RGBA, destination,
        base::BindOnce(
            [](CopyOutputRecordsTest* test, ResultPtr result) {
              EXPECT_TRUE(test->main_runner_->RunsTasksInCurrentSequence());
              test->results_.push_back(std::move(result));
            },
            this));
    // The reader refuses scale vectors that are absent or not positive, so a request starts out
    // with a valid ratio in both directions.
    request->SetScaleRatio(gfx::Vector2d(2, 2), gfx::Vector2d(1, 1));
    return request;
  }

  // Writes |request| as the service would receive it and reads it back.
  RequestPtr Transfer(RequestPtr request) {
    wirra::Message message = WriteRecord<RequestView>(std::move(request));
    RequestPtr read;
    Outcome outcome = Receive<RequestView>(message, &read);
    EXPECT_TRUE(outcome.read);
    return read;
  }

  // Must stay ahead of |main_runner_|, which asks for the current default runner while it is
  // constructed and needs a live task environment for that.
  base::test::TaskEnvironment task_environment_;
  scoped_refptr<base::SequencedTaskRunner> main_runner_ =
      base::SequencedTaskRunner::GetCurrentDefault();
  std::vector<ResultPtr> results_;
};

// The bad scales pass message validation, so the code stays VALIDATION_ERROR_NONE, and the traits'
// reader refuses them afterwards. Row {-1, -1} is wrong in both directions and reports x, because
// x is checked first.
TEST_F(CopyOutputRecordsTest, ReadbackScalesAreRefusedWithTheirTexts) {
  struct Case {
    gfx::Vector2d from, to;
    const char* text;
  } cases[] = {
      {{0, 1}, {1, 1}, "Invalid readback scale from x"},
      {{1, 0}, {1, 1}, "Invalid readback scale from y"},
      {{-1, -1}, {1, 1}, "Invalid readback scale from x"},
      {{1, 1}, {2, -3}, "Invalid readback scale to y"},
      {{1, 1}, {0, 5}, "Invalid readback scale to x"},
      {{3, 4}, {1, 2}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The reader sets the key only when it refuses, so a text left by the row before would still
    // be there for the accepted row.
    base::debug::ClearAllCrashKeysForTesting();
    RequestPtr request = MakeRequest(CopyOutputResult::Destination::kNativeTextures);
    wirra::Message message = WriteRecord<RequestView>(std::move(request));
    // The scales are changed in the written message, so that the writer handles a valid request
    // and the reader alone meets the bad values.
    auto* data = MutableRecord<RequestView>(message);
    auto* from = const_cast<gfx::wirram::internal::Vector2d_Data*>(data->scale_from.Get());
    auto* to = const_cast<gfx::wirram::internal::Vector2d_Data*>(data->scale_to.Get());
    from->x = c.from.x();
    from->y = c.from.y();
    to->x = c.to.x();
    to->y = c.to.y();
    RequestPtr read;
    Outcome outcome = Receive<RequestView>(message, &read);
    EXPECT_EQ(outcome.code, VALIDATION_ERROR_NONE);
    EXPECT_EQ(outcome.read, *c.text == '\0');
    EXPECT_EQ(base::debug::GetCrashKeyValue("zell_deserialization"), c.text);
    if (outcome.read) {
      EXPECT_EQ(read->scale_from(), c.from);
      EXPECT_FALSE(read->has_area());
      EXPECT_FALSE(read->has_result_selection());
    }
  }
  // The refused requests' callbacks still gave their requesters one result each.
  task_environment_.RunUntilIdle();
  // Six rows give six results. The accepted request counts too: |read| dies at the end of its loop
  // pass unanswered, which ends in an empty result.
  EXPECT_EQ(results_.size(), std::size(cases));

  RequestPtr request = MakeRequest(CopyOutputResult::Destination::kSystemMemory);
  wirra::Message message = WriteRecord<RequestView>(std::move(request));
  // Unlike the scales, an unknown format value shows up as a validation error with its own code.
  MutableRecord<RequestView>(message)->result_format = 1;
  RequestPtr read;
  EXPECT_EQ(Receive<RequestView>(message, &read).code, VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
}

TEST_F(CopyOutputRecordsTest, DroppedRequestGivesOneEmptyResultOnTheRequestersSequence) {
  RequestPtr read = Transfer(MakeRequest(CopyOutputResult::Destination::kNativeTextures));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->result_destination(), CopyOutputResult::Destination::kNativeTextures);
  read.reset();
  task_environment_.RunUntilIdle();
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_TRUE(results_[0]->IsEmpty());
  EXPECT_EQ(results_[0]->destination(), CopyOutputResult::Destination::kNativeTextures);
  // A second drain gives the closing pipe a chance to add another result; the count must stay at
  // one.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(results_.size(), 1u);
}

TEST_F(CopyOutputRecordsTest, ABitmapResultArrivesOnceWithItsPixels) {
  RequestPtr read = Transfer(MakeRequest(CopyOutputResult::Destination::kSystemMemory));
  ASSERT_TRUE(read);
  KvBitmap bitmap;
  bitmap.allocN32Pixels(4, 3);
  memset(bitmap.getPixels(), 0x7f, bitmap.computeByteSize());
  // Sending uses up the result callback, so the reset below can't produce a second, empty result.
  read->SendResult(std::make_unique<CopyOutputKvBitmapResult>(gfx::Rect(1, 2, 4, 3), bitmap));
  EXPECT_FALSE(read->has_result_callback());
  read.reset();
  task_environment_.RunUntilIdle();
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_EQ(results_[0]->rect(), gfx::Rect(1, 2, 4, 3));
  CopyOutputResult::ScopedKvBitmap scoped = results_[0]->ScopedAccessKvBitmap();
  ASSERT_TRUE(scoped.bitmap().getPixels());
  // A pixel takes 4 bytes, so byte 11 is the last byte of the third pixel in the first 16-byte
  // row.
  EXPECT_EQ(static_cast<const uint8_t*>(scoped.bitmap().getPixels())[11], 0x7f);
  EXPECT_EQ(scoped.bitmap().width(), 4);
}

TEST_F(CopyOutputRecordsTest, OnlyTheFirstOfTwoResultsArrives) {
  // A peer that keeps the sender endpoint and sends twice.
  wirra::Message message =
      WriteRecord<RequestView>(MakeRequest(CopyOutputResult::Destination::kSystemMemory));
  // Reading into the raw record leaves the sender endpoint in the test's hands. A
  // CopyOutputRequest would wrap it in a callback that runs only once, so a second send would be
  // impossible.
  wirram::CopyOutputRequest record;
  ASSERT_TRUE(Receive<RequestView>(message, &record).read);
  wirra::Remote<wirram::CopyOutputResultSender> sender(std::move(record.result_sender));
  // The first result is empty and the second has a bitmap, so the IsEmpty check at the end tells
  // which one arrived.
  sender->SendResult(std::make_unique<CopyOutputResult>(
      CopyOutputResult::Format::RGBA, CopyOutputResult::Destination::kSystemMemory, gfx::Rect(),
      false));
  KvBitmap bitmap;
  bitmap.allocN32Pixels(2, 2);
  sender->SendResult(std::make_unique<CopyOutputKvBitmapResult>(gfx::Rect(0, 0, 2, 2), bitmap));
  task_environment_.RunUntilIdle();
  // Closing the pipe destroys the sender's implementation, whose destructor must add no result
  // once one has been delivered.
  sender.reset();
  task_environment_.RunUntilIdle();
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_TRUE(results_[0]->IsEmpty());
}

TEST_F(CopyOutputRecordsTest, TextureReleaseRunsEveryCallbackOnce) {
  RequestPtr read = Transfer(MakeRequest(CopyOutputResult::Destination::kNativeTextures));
  ASSERT_TRUE(read);
  int released = 0;
  CopyOutputResult::ReleaseCallbacks callbacks;
  for (int i = 0; i < 3; ++i) {
    callbacks.push_back(base::BindOnce(
        [](int* released, const gpu::SyncToken&, bool is_lost) {
          EXPECT_TRUE(is_lost);
          ++*released;
        },
        &released));
  }
  read->SendResult(std::make_unique<CopyOutputTextureResult>(
      CopyOutputResult::Format::RGBA, gfx::Rect(0, 0, 8, 8),
      CopyOutputResult::TextureResult(gpu::Mailbox::GenerateForSharedImage(), gpu::SyncToken(),
                                      gfx::ColorSpace::CreateSRGB()),
      std::move(callbacks)));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(results_.size(), 1u);
  CopyOutputResult::ReleaseCallbacks received = results_[0]->TakeTextureOwnership();
  // Three callbacks went in and one comes out: the reader makes a single callback that calls the
  // releaser, and that one Release runs all three on the sending side.
  ASSERT_EQ(received.size(), 1u);
  std::move(received[0]).Run(gpu::SyncToken(), /*is_lost=*/true);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(released, 3);
}

// The reader checks row bytes against the width and the region against
// the rows that the bitmap will read.
TEST(BitmapInSharedMemoryTraitsTest, RowBytesAndRegionSize) {
  // Ten 4-byte pixels make 40 the smallest row. 39 is too short, and 42 is long enough but not a
  // multiple of 4. With rows of 44 the region needs 44 * 3 + 40 = 172 bytes, since the last row
  // has no padding, so 171 is refused.
  const KvImageInfo info = KvImageInfo::MakeN32Premul(10, 4);
  struct Case {
    uint64_t row_bytes;
    size_t region_size;
    bool read;
  } cases[] = {
      {39, 1000, false},       {42, 1000, false},        {40, 160, true},
      {44, 44 * 3 + 40, true}, {44, 44 * 3 + 39, false}, {40, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row_bytes << " " << c.region_size);
    wirram::BitmapInSharedMemory record;
    record.image_info = info;
    record.row_bytes = c.row_bytes;
    // A size of 0 leaves the region invalid, which the reader accepts as a bitmap with its info
    // but no pixels.
    if (c.region_size)
      record.pixels = base::WritableSharedMemoryRegion::Create(c.region_size);
    wirra::Message message = WriteRecord<wirram::BitmapInSharedMemoryDataView>(std::move(record));
    KvBitmap bitmap;
    EXPECT_EQ(Receive<wirram::BitmapInSharedMemoryDataView>(message, &bitmap).read, c.read);
    if (c.read) {
      EXPECT_EQ(bitmap.getPixels() != nullptr, c.region_size != 0);
    }
  }
}

}  // namespace
}  // namespace zell
