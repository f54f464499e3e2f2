/*
 * Sends filter trees through PaintOpWriter and PaintOpReader and checks both what survives and
 * what is refused. Serialize and Deserialize wrap the two classes for nearly every test; damaged
 * input is made by cutting, extending or patching the bytes in between. The word positions used
 * for patching depend on the field order the writer produces. The last tests leave the byte form
 * aside, apart from one round trip, and cover composing, reference counts and rectangle mapping.
 */
#include "lamc/paint/paint_filter.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "lamc/paint/filter_operation.h"
#include "lamc/paint/paint_op_reader.h"
#include "lamc/paint/paint_op_writer.h"

namespace lamc {
namespace {

// The buffer is exactly GetFilterSize bytes, so an estimate that is too low makes the write fail.
// The result is then cut to what was really written.
std::vector<uint8_t> Serialize(const PaintFilter* filter, bool* valid = nullptr) {
  std::vector<uint8_t> bytes(PaintFilter::GetFilterSize(filter));
  PaintOpWriter writer(bytes.data(), bytes.size(), PaintOpWriter::SerializeOptions(), true);
  writer.Write(filter, gfx::Transform());
  if (valid)
    *valid = writer.valid();
  bytes.resize(writer.size());
  return bytes;
}

// A null filter can mean refused bytes or a correctly read null, so valid has to be looked at as
// well. The bytes left over are reported but do not count as an error.
struct ReadResult {
  bool valid;
  size_t remaining;
  kv_sp<PaintFilter> filter;
};

ReadResult Deserialize(const std::vector<uint8_t>& bytes) {
  // Declared before the reader so that it outlives it, as the options hold only a pointer to it.
  std::vector<uint8_t> scratch;
  PaintOpReader::DeserializeOptions options;
  options.scratch_buffer = &scratch;
  PaintOpReader reader(bytes.data(), bytes.size(), options, true);
  ReadResult result;
  reader.Read(&result.filter);
  result.valid = reader.valid();
  result.remaining = reader.remaining_bytes();
  return result;
}

// Runs from -1 to 3.75 in steps of 0.25. All 20 values differ, so a swapped or dropped element is
// noticed, and each is exact in a float.
PaintFilter::ColorMatrix Ramp() {
  PaintFilter::ColorMatrix m;
  for (size_t i = 0; i < m.size(); ++i)
    m[i] = static_cast<float>(i) * 0.25f - 1;
  return m;
}

// Covers every node type, with and without a crop, a nested input and both sides of a compose.
std::vector<kv_sp<PaintFilter>> SampleFilters() {
  return {
      PaintFilter::MakeBlur(2, 3.5f, TileMode::kMirror),
      PaintFilter::MakeBlur(0, 0, TileMode::kDecal, nullptr, gfx::RectF(1, 2, 30, 40)),
      PaintFilter::MakeDropShadow(-4, 5, 1, 2, {0.1f, 0.2f, 0.3f, 0.4f}, true),
      PaintFilter::MakeOffset(7, -8, PaintFilter::MakeColorMatrix(Ramp())),
      PaintFilter::MakeCompose(PaintFilter::MakeBlur(1, 1, TileMode::kClamp),
                               PaintFilter::MakeOffset(1, 1, nullptr, gfx::RectF(0, 0, 5, 5))),
  };
}

TEST(PaintFilterTest, RoundTripsThroughWriterAndReader) {
  for (const kv_sp<PaintFilter>& filter : SampleFilters()) {
    SCOPED_TRACE(filter->ToString());
    bool valid = false;
    const std::vector<uint8_t> bytes = Serialize(filter.get(), &valid);
    ASSERT_TRUE(valid);
    // GetFilterSize promises only an upper bound, but for these samples it is exact. The offset
    // over a colour matrix is 8 + 27 = 35 words, or 140 bytes.
    EXPECT_EQ(bytes.size(), PaintFilter::GetFilterSize(filter.get()));
    const ReadResult read = Deserialize(bytes);
    ASSERT_TRUE(read.valid);
    EXPECT_EQ(read.remaining, 0u);
    ASSERT_TRUE(read.filter);
    EXPECT_TRUE(PaintFilter::Equals(read.filter.get(), filter.get())) << read.filter->ToString();
  }
}

TEST(PaintFilterTest, NullFilterIsOneWord) {
  const std::vector<uint8_t> bytes = Serialize(nullptr);
  EXPECT_EQ(bytes, std::vector<uint8_t>({0, 0, 0, 0}));
  const ReadResult read = Deserialize(bytes);
  EXPECT_TRUE(read.valid);
  EXPECT_FALSE(read.filter);
}

// Trailing bytes are left unread for the caller to judge.
TEST(PaintFilterTest, ReaderLeavesTrailingBytes) {
  std::vector<uint8_t> bytes = Serialize(PaintFilter::MakeOffset(1, 2).get());
  bytes.insert(bytes.end(), {0, 0, 0, 0});
  const ReadResult read = Deserialize(bytes);
  EXPECT_TRUE(read.valid);
  EXPECT_EQ(read.remaining, 4u);
  EXPECT_TRUE(read.filter);
}

TEST(PaintFilterTest, EveryTruncationIsRefused) {
  for (const kv_sp<PaintFilter>& filter : SampleFilters()) {
    const std::vector<uint8_t> bytes = Serialize(filter.get());
    // Tries every shorter length, from no bytes at all to one byte missing, including cuts between
    // two whole fields. The filter must stay null so that a half-read tree never reaches the
    // caller.
    for (size_t n = 0; n < bytes.size(); ++n) {
      const ReadResult read =
          Deserialize(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
      EXPECT_FALSE(read.valid) << filter->ToString() << " cut at " << n;
      EXPECT_FALSE(read.filter);
    }
  }
}

// Overwrites one word in place, lowest byte first. The word has to lie inside the buffer, since
// there is no range check.
void PutWord(std::vector<uint8_t>* bytes, size_t word, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    (*bytes)[word * 4 + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t FloatBits(float f) {
  return std::bit_cast<uint32_t>(f);
}

TEST(PaintFilterTest, MalformedFieldsAreRefused) {
  // Word layout of a blur without crop: type, crop flag, crop x y w h,
  // sigma x, sigma y, tile mode, input type.
  const std::vector<uint8_t> blur = Serialize(PaintFilter::MakeBlur(1, 1, TileMode::kClamp).get());
  // The cases below patch words by index, so a change of layout should stop the test here: 6
  // header words, 3 blur fields and 1 null input.
  ASSERT_EQ(blur.size(), 10u * 4);
  // A compose: type, crop flag and crop, then the outer blur from word 6.
  const std::vector<uint8_t> compose = Serialize(
      PaintFilter::MakeCompose(PaintFilter::MakeBlur(1, 1, TileMode::kClamp),
                               PaintFilter::MakeOffset(1, 1))
          .get());
  const struct {
    const char* name;
    // Refers to one of the two buffers above, which outlive the table.
    const std::vector<uint8_t>& base;
    size_t word;
    uint32_t value;
  } cases[] = {
      {"unknown type", blur, 0, 6},
      {"huge type", blur, 0, 0xffffffff},
      {"crop flag 2", blur, 1, 2},
      {"crop values without flag", blur, 2, FloatBits(1)},
      {"negative crop width", blur, 4, FloatBits(-1)},
      {"NaN sigma", blur, 6, FloatBits(std::numeric_limits<float>::quiet_NaN())},
      {"infinite sigma", blur, 7, FloatBits(std::numeric_limits<float>::infinity())},
      {"negative sigma", blur, 6, FloatBits(-0.5f)},
      {"tile mode 4", blur, 8, 4},
      {"unknown input type", blur, 9, 77},
      {"compose with crop", compose, 1, 1},
      {"compose with null outer", compose, 6, 0},
  };
  for (const auto& c : cases) {
    // Works on a copy, so each case has exactly one damaged word. Type 6 and tile mode 4 are each
    // the first value past their last enumerator.
    std::vector<uint8_t> bytes = c.base;
    PutWord(&bytes, c.word, c.value);
    const ReadResult read = Deserialize(bytes);
    EXPECT_FALSE(read.valid) << c.name;
    EXPECT_FALSE(read.filter) << c.name;
  }
  // The unmodified forms read.
  EXPECT_TRUE(Deserialize(blur).valid);
  // Shows that the refusals above come from the patched word and not from the base bytes.
  EXPECT_TRUE(Deserialize(compose).valid);
}

// Each round wraps the previous chain, so the result has the given depth; 0 gives null.
kv_sp<PaintFilter> Chain(int depth) {
  kv_sp<PaintFilter> f;
  for (int i = 0; i < depth; ++i)
    f = PaintFilter::MakeOffset(1, 0, f);
  return f;
}

TEST(PaintFilterTest, NestingIsLimited) {
  const kv_sp<PaintFilter> deepest = Chain(PaintFilter::kMaxDepth);
  EXPECT_EQ(deepest->depth(), PaintFilter::kMaxDepth);
  bool valid = false;
  const std::vector<uint8_t> bytes = Serialize(deepest.get(), &valid);
  EXPECT_TRUE(valid);
  EXPECT_TRUE(Deserialize(bytes).valid);

  // One level over the limit can be built in memory; it is the writer that refuses it.
  const kv_sp<PaintFilter> too_deep = Chain(PaintFilter::kMaxDepth + 1);
  Serialize(too_deep.get(), &valid);
  EXPECT_FALSE(valid);

  // The same depth built by hand: the reader refuses it. Each offset level is
  // 8 words; the innermost input is the null word.
  std::vector<uint8_t> hand;
  // Runs 17 times, one more than the limit. Each level is written with a null input, whose last 4
  // bytes are dropped so that the next level takes its place. The single null word added after the
  // loop closes the chain, giving 17 * 32 + 4 = 548 bytes.
  for (int i = 0; i <= PaintFilter::kMaxDepth; ++i) {
    const std::vector<uint8_t> level = Serialize(PaintFilter::MakeOffset(1, 0).get());
    hand.insert(hand.end(), level.begin(), level.end() - 4);
  }
  hand.insert(hand.end(), {0, 0, 0, 0});
  EXPECT_FALSE(Deserialize(hand).valid);
}

TEST(PaintFilterTest, WriterRefusesSmallBuffer) {
  const kv_sp<PaintFilter> filter = PaintFilter::MakeBlur(1, 1, TileMode::kClamp);
  // One byte short, so everything except the final word fits.
  std::vector<uint8_t> bytes(PaintFilter::GetFilterSize(filter.get()) - 1);
  PaintOpWriter writer(bytes.data(), bytes.size(), PaintOpWriter::SerializeOptions());
  writer.Write(filter.get(), gfx::Transform());
  EXPECT_FALSE(writer.valid());
  // Even after a failed write, the reported size must stay within the buffer.
  EXPECT_LE(writer.size(), bytes.size());

  // Claims 64 bytes without any memory behind them; even the one word of a null filter must fail.
  PaintOpWriter no_memory(nullptr, 64, PaintOpWriter::SerializeOptions());
  no_memory.Write(nullptr, gfx::Transform());
  EXPECT_FALSE(no_memory.valid());
}

TEST(PaintFilterTest, ComposeWithNullSideIsTheOtherSide) {
  const kv_sp<PaintFilter> blur = PaintFilter::MakeBlur(1, 1, TileMode::kClamp);
  // Compares pointers: the very same node comes back, with no compose node around it.
  EXPECT_EQ(PaintFilter::MakeCompose(blur, nullptr), blur);
  EXPECT_EQ(PaintFilter::MakeCompose(nullptr, blur), blur);
  EXPECT_FALSE(PaintFilter::MakeCompose(nullptr, nullptr));
}

TEST(PaintFilterTest, SharedByReferenceAcrossOperations) {
  kv_sp<PaintFilter> blur = PaintFilter::MakeBlur(1, 1, TileMode::kClamp);
  EXPECT_TRUE(blur->unique());
  {
    const FilterOperation op = FilterOperation::CreateReferenceFilter(blur);
    const FilterOperation copy = op;
    EXPECT_EQ(copy.image_filter().get(), blur.get());
    // The local pointer, the operation and its copy each hold one reference.
    EXPECT_EQ(blur->getRefCntForTesting(), 3);
    // A read filter is adopted, not referenced twice.
    const std::vector<uint8_t> bytes = Serialize(blur.get());
    // The temporary ReadResult is gone after this statement, so one reference should remain.
    const kv_sp<PaintFilter> read = Deserialize(bytes).filter;
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->unique());
  }
  // Both operations have released their references at the end of the block.
  EXPECT_TRUE(blur->unique());
}

TEST(PaintFilterTest, MapRectFollowsTheTree) {
  const gfx::RectF rect(0, 0, 10, 10);
  // Inner offset first, then the outer blur. The crop bounds the offset's
  // output, so backwards only the cropped part needs input.
  const kv_sp<PaintFilter> filter = PaintFilter::MakeCompose(
      PaintFilter::MakeBlur(1, 2, TileMode::kDecal),
      PaintFilter::MakeOffset(5, 0, nullptr, gfx::RectF(0, 0, 12, 100)));
  // The offset moves x to 5..15, the crop cuts that to 5..12, and the blur then adds 3 in x and 6
  // in y on each side.
  EXPECT_EQ(filter->MapRect(rect, gfx::Transform()), gfx::RectF(2, -6, 13, 22));
  // The blur comes first and asks for (-3, -6, 16, 22), the crop reduces that to (0, 0, 12, 16),
  // and undoing the offset moves it to x -5.
  EXPECT_EQ(filter->MapRectReverse(rect, gfx::Transform()), gfx::RectF(-5, 0, 12, 16));

  const kv_sp<PaintFilter> shadow =
      PaintFilter::MakeDropShadow(10, 0, 0, 0, {0, 0, 0, 1}, /*shadow_only=*/true);
  EXPECT_EQ(shadow->MapRect(rect, gfx::Transform()), gfx::RectF(10, 0, 10, 10));
  // The scale doubles the offset from 10 to 20 but not the size, because the rectangle is already
  // in the target space.
  EXPECT_EQ(shadow->MapRect(rect, gfx::Transform::MakeScale(2)), gfx::RectF(20, 0, 10, 10));
}

}  // namespace
}  // namespace lamc
