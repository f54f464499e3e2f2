/*
 * Exercises copy results in their three forms: the plain base class, one backed by a bitmap and
 * one backed by textures. Pixel tests build small bitmaps by hand, read them back through the
 * plane readers and compare whole buffers, so row padding is checked along with the pixels. A
 * subclass that counts its locks follows scoped bitmap access through moves and failure. The
 * texture tests watch who runs the release callbacks, using logs that must outlive the callbacks
 * pointing at them.
 */
#include "zell_common/frame_sinks/copy_output_result.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "kelvar/core/kv_color.h"

namespace zell {
namespace {

using Format = CopyOutputResult::Format;
using Destination = CopyOutputResult::Destination;

const KvColor kRed = KvColorSetARGB(255, 255, 0, 0);
const KvColor kBlack = KvColorSetARGB(255, 0, 0, 0);
const KvColor kWhite = KvColorSetARGB(255, 255, 255, 255);

// An N32 bitmap whose rows are given as colours.
KvBitmap MakeBitmap(const std::vector<std::vector<KvColor>>& rows) {
  KvBitmap bitmap;
  // The first row sets the width, so `rows` must not be empty and no later row may be longer than
  // the first.
  bitmap.allocN32Pixels(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      *bitmap.getAddr32(static_cast<int>(x), static_cast<int>(y)) = rows[y][x];
    }
  }
  return bitmap;
}

TEST(CopyOutputResultTest, EmptyResultHasNothingToRead) {
  CopyOutputResult result(Format::RGBA, Destination::kSystemMemory, gfx::Rect(),
                          /*needs_lock_for_bitmap=*/false);
  EXPECT_TRUE(result.IsEmpty());
  EXPECT_EQ(result.GetTextureResult(), nullptr);
  EXPECT_TRUE(result.TakeTextureOwnership().empty());
  EXPECT_TRUE(result.ScopedAccessKvBitmap().bitmap().drawsNothing());
  uint8_t buffer[64] = {};
  // Format, pointer and stride would all do for RGBA, so this refusal comes from the missing
  // pixels.
  EXPECT_FALSE(result.ReadRGBAPlane(buffer, 16));
  EXPECT_FALSE(result.ReadNV12Planes(buffer, 16, buffer, 16));
  EXPECT_FALSE(result.ReadI420Planes(buffer, 16, buffer, 16, buffer, 16));
}

TEST(CopyOutputResultTest, BitmapResultReadsRGBA) {
  CopyOutputKvBitmapResult result(gfx::Rect(5, 6, 2, 2), MakeBitmap({{kRed, kWhite}, {kBlack, kRed}}));
  EXPECT_FALSE(result.IsEmpty());
  EXPECT_EQ(result.rect(), gfx::Rect(5, 6, 2, 2));
  EXPECT_EQ(result.destination(), Destination::kSystemMemory);
  EXPECT_EQ(result.AsKvBitmap().getColor(1, 0), kWhite);
  EXPECT_EQ(result.ScopedAccessKvBitmap().bitmap().getColor(0, 1), kBlack);
  EXPECT_EQ(result.GetRGBAColorSpace(), gfx::ColorSpace::CreateSRGB());

  // Rows land at the stride; the padding is left alone.
  std::vector<uint8_t> out(2 * 12, 0xAB);
  // Two pixels fill 8 of the 12 bytes in a row, so bytes 8 to 11 must keep their 0xAB fill.
  ASSERT_TRUE(result.ReadRGBAPlane(out.data(), 12));
  // Bytes are in R, G, B, A order, whatever channel order N32 has on the platform.
  const std::vector<uint8_t> expected = {
      255, 0, 0, 255, 255, 255, 255, 255, 0xAB, 0xAB, 0xAB, 0xAB,
      0,   0, 0, 255, 255, 0,   0,   255, 0xAB, 0xAB, 0xAB, 0xAB,
  };
  EXPECT_EQ(out, expected);

  EXPECT_FALSE(result.ReadRGBAPlane(out.data(), 7));  // Stride below a row.
  // The magnitude is exactly one row, so only a check that respects the sign refuses it.
  EXPECT_FALSE(result.ReadRGBAPlane(out.data(), -8));
  EXPECT_FALSE(result.ReadRGBAPlane(nullptr, 8));
  // RGBA pixels are not read as planes of another format.
  EXPECT_FALSE(result.ReadI420Planes(out.data(), 8, out.data(), 8, out.data(), 8));
}

TEST(CopyOutputResultTest, BitmapWithoutPixelsOrOfAnotherSize) {
  KvBitmap no_pixels;
  // Gives the bitmap its dimensions but allocates no pixels. They match the rect, so emptiness
  // here cannot be put down to a size mismatch.
  no_pixels.setInfo(KvImageInfo::MakeN32Premul(4, 4));
  CopyOutputKvBitmapResult empty(gfx::Rect(4, 4), no_pixels);
  EXPECT_TRUE(empty.IsEmpty());

  // A bitmap smaller than the rect is never read past its end.
  CopyOutputKvBitmapResult mismatched(gfx::Rect(4, 4), MakeBitmap({{kRed}}));
  std::vector<uint8_t> out(4 * 16);
  // Stride and buffer fit the 4x4 rect; the 1x1 bitmap is what makes the read fail.
  EXPECT_FALSE(mismatched.ReadRGBAPlane(out.data(), 16));
}

// Y per pixel, chroma averaged over each 2x2 block; odd sizes keep a chroma
// sample for the last column and row.
TEST(CopyOutputResultTest, BitmapResultReadsYUVPlanes) {
  // BT.709 limited range: red is (63, 102, 240), black (16, 128, 128), white
  // (235, 128, 128); half red over black averages to (128, 0, 0) = (., 115, 184).
  const std::vector<std::vector<KvColor>> rows = {{kRed, kBlack, kRed}, {kRed, kBlack, kRed},
                                                  {kWhite, kWhite, kWhite}};
  const gfx::Rect rect(3, 3);
  // Three luma bytes per row and one untouched padding byte, from a stride of 4.
  const std::vector<uint8_t> expected_y = {63, 16, 63, 0, 63, 16, 63, 0, 235, 235, 235, 0};

  CopyOutputKvBitmapResult i420(Format::I420_PLANES, rect, MakeBitmap(rows));
  // Chroma of a 3x3 image is 2x2, as (3 + 1) / 2 = 2, so two rows at stride 3 need 6 bytes per
  // plane.
  std::vector<uint8_t> y(12, 0), u(6, 0), v(6, 0);
  ASSERT_TRUE(i420.ReadI420Planes(y.data(), 4, u.data(), 3, v.data(), 3));
  EXPECT_EQ(y, expected_y);
  // The first block holds two red and two black pixels: (102 + 128) / 2 = 115. The second covers
  // just the last column, all red, and stays 102; the bottom row is white alone, 128.
  EXPECT_EQ(u, (std::vector<uint8_t>{115, 102, 0, 128, 128, 0}));
  EXPECT_EQ(v, (std::vector<uint8_t>{184, 240, 0, 128, 128, 0}));
  // One byte short of the 3 luma bytes in a row; the next call does the same to the 2 bytes of a U
  // row.
  EXPECT_FALSE(i420.ReadI420Planes(y.data(), 2, u.data(), 3, v.data(), 3));
  EXPECT_FALSE(i420.ReadI420Planes(y.data(), 4, u.data(), 1, v.data(), 3));
  EXPECT_FALSE(i420.ReadNV12Planes(y.data(), 4, u.data(), 4));

  CopyOutputKvBitmapResult nv12(Format::NV12_PLANES, rect, MakeBitmap(rows));
  std::vector<uint8_t> ny(12, 0), uv(10, 0);
  ASSERT_TRUE(nv12.ReadNV12Planes(ny.data(), 4, uv.data(), 5));
  EXPECT_EQ(ny, expected_y);
  // Each chroma sample is a U byte followed by its V byte, two pairs to a row and then one padding
  // byte.
  EXPECT_EQ(uv, (std::vector<uint8_t>{115, 184, 102, 240, 0, 128, 128, 128, 128, 0}));
  EXPECT_FALSE(nv12.ReadNV12Planes(ny.data(), 4, uv.data(), 3));  // UV row needs 4.
}

// A result whose bitmap lives in lockable memory.
class LockingResult : public CopyOutputResult {
 public:
  explicit LockingResult(bool lock_succeeds)
      : CopyOutputResult(Format::RGBA, Destination::kSystemMemory, gfx::Rect(1, 1),
                         /*needs_lock_for_bitmap=*/true),
        lock_succeeds_(lock_succeeds) {
    // Filled even when locking is set to fail, so an empty bitmap seen by the caller is due to the
    // failed lock and not to absent pixels. The base AsKvBitmap() returns this member, so it needs
    // no override.
    cached_bitmap_ = MakeBitmap({{kRed}});
  }
  bool LockKvBitmap() const override {
    // Counts attempts, failed ones included.
    ++locks;
    return lock_succeeds_;
  }
  void UnlockKvBitmap() const override { ++unlocks; }

  // Mutable because the lock and unlock overrides are const.
  mutable int locks = 0;
  mutable int unlocks = 0;

 private:
  const bool lock_succeeds_;
};

TEST(CopyOutputResultTest, ScopedAccessLocksAndUnlocksOnce) {
  LockingResult result(/*lock_succeeds=*/true);
  {
    // Declared outside the inner block so that it outlives `scoped` and ends up holding the lock.
    CopyOutputResult::ScopedKvBitmap outer;
    {
      CopyOutputResult::ScopedKvBitmap scoped = result.ScopedAccessKvBitmap();
      EXPECT_EQ(result.locks, 1);
      EXPECT_EQ(scoped.bitmap().getColor(0, 0), kRed);
      // The move passes on the duty to unlock. If `scoped` kept it, its destructor would unlock at
      // the end of this block and `outer` would do so again.
      outer = std::move(scoped);
    }
    EXPECT_EQ(result.unlocks, 0);  // Moved, not released.
    EXPECT_EQ(outer.bitmap().getColor(0, 0), kRed);
  }
  EXPECT_EQ(result.unlocks, 1);

  uint8_t rgba[4] = {};
  EXPECT_TRUE(result.ReadRGBAPlane(rgba, 4));
  // Compares the two counters instead of a fixed number, so the reader may lock as often as it
  // likes provided each lock is paired.
  EXPECT_EQ(result.locks, result.unlocks);

  LockingResult failing(/*lock_succeeds=*/false);
  EXPECT_TRUE(failing.ScopedAccessKvBitmap().bitmap().drawsNothing());
  EXPECT_FALSE(failing.ReadRGBAPlane(rgba, 4));
  EXPECT_EQ(failing.unlocks, 0);  // Nothing to unlock after a failed lock.
}

// Counts release calls and remembers the last arguments.
struct ReleaseLog {
  CopyOutputResult::ReleaseCallback Callback() {
    // The callback holds a bare pointer to this log, so the log has to be declared before, and
    // destroyed after, whatever may run it.
    return base::BindOnce(
        [](ReleaseLog* log, const gpu::SyncToken& token, bool is_lost) {
          ++log->runs;
          log->token = token;
          log->lost = is_lost;
        },
        base::Unretained(this));
  }
  int runs = 0;
  gpu::SyncToken token;
  // Starts as true so that a later false proves the callback wrote it.
  bool lost = true;
};

CopyOutputResult::ReleaseCallbacks Callbacks(ReleaseLog& a, ReleaseLog& b) {
  CopyOutputResult::ReleaseCallbacks callbacks;
  // The order matters: the test that takes the callbacks expects index 0 to belong to `a`.
  callbacks.push_back(a.Callback());
  callbacks.push_back(b.Callback());
  return callbacks;
}

TEST(CopyOutputResultTest, TextureReleaseCallbacksRunOnce) {
  // Generated because a zero mailbox would turn the result into an empty one.
  const gpu::Mailbox mailbox = gpu::Mailbox::Generate();
  // Differs from the sRGB fallback, so a match below shows that the colour space came from the
  // texture.
  const gfx::ColorSpace color_space = gfx::ColorSpace::CreateREC709();
  const CopyOutputResult::TextureResult texture(mailbox, gpu::SyncToken(), color_space);

  {
    // Not taken: released when the result goes, once each, unlost.
    ReleaseLog a, b;
    {
      CopyOutputTextureResult result(Format::RGBA, gfx::Rect(8, 8), texture, Callbacks(a, b));
      ASSERT_NE(result.GetTextureResult(), nullptr);
      EXPECT_EQ(result.GetTextureResult()->planes[0].mailbox, mailbox);
      EXPECT_EQ(result.GetRGBAColorSpace(), color_space);
      // Nothing may be released while the result is still alive.
      EXPECT_EQ(a.runs, 0);
    }
    EXPECT_EQ(a.runs, 1);
    EXPECT_EQ(b.runs, 1);
    EXPECT_FALSE(a.lost);
    EXPECT_FALSE(a.token.HasData());
  }
  {
    // Taken: the new owner releases, the result does not.
    ReleaseLog a, b;
    // Outlives the result, so the callbacks survive it, yet is destroyed before the logs they
    // point to.
    CopyOutputResult::ReleaseCallbacks taken;
    {
      CopyOutputTextureResult result(Format::RGBA, gfx::Rect(8, 8), texture, Callbacks(a, b));
      taken = result.TakeTextureOwnership();
      // The first call emptied the list, which also leaves the destructor nothing to run.
      EXPECT_TRUE(result.TakeTextureOwnership().empty());
    }
    EXPECT_EQ(a.runs + b.runs, 0);
    ASSERT_EQ(taken.size(), 2u);
    // Running a OnceCallback consumes it, hence the std::move.
    std::move(taken[0]).Run(gpu::SyncToken(), /*is_lost=*/true);
    EXPECT_EQ(a.runs, 1);
    EXPECT_TRUE(a.lost);
  }
  {
    // A zero mailbox is an empty result that still releases what it got.
    ReleaseLog a, b;
    {
      // The rect is 8x8, so only the zero mailbox can make this result empty.
      CopyOutputTextureResult result(
          Format::NV12_PLANES, gfx::Rect(8, 8),
          CopyOutputResult::TextureResult(gpu::Mailbox(), gpu::SyncToken(), color_space),
          Callbacks(a, b));
      EXPECT_TRUE(result.IsEmpty());
      EXPECT_EQ(result.GetTextureResult(), nullptr);
    }
    // Being empty does not cancel the duty to release: both callbacks still run on destruction.
    EXPECT_EQ(a.runs, 1);
    EXPECT_EQ(b.runs, 1);
  }
}

TEST(CopyOutputResultTest, Names) {
  EXPECT_EQ(CopyOutputResultFormatToString(Format::RGBA), "RGBA");
  EXPECT_EQ(CopyOutputResultFormatToString(Format::NV12_PLANES), "NV12_PLANES");
  // Destination names keep the enumerator's k prefix, while format names have none.
  EXPECT_EQ(CopyOutputResultDestinationToString(Destination::kNativeTextures), "kNativeTextures");
}

}  // namespace
}  // namespace zell
