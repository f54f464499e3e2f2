#include "gpu/texture_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "gpu/channel_budget.h"

namespace gpu {
namespace {

constexpr uint32_t kTarget2D = 0x0DE1;
constexpr uint32_t kLuminance = 0x1909;
constexpr uint32_t kRGBA = 0x1908;
constexpr uint32_t kRGBA8 = 0x8058;

// A write takes the length of the source's rows from its caller, never
// from the texture: a one-byte plane written into a texture of four bytes
// a texel reads no byte past the plane (the plane is a heap block of its
// own size, so an over-read shows under ASan), and the rest of each
// texture row stays zero.
TEST(TextureStoreTest, WritesReadOnlyTheSourceRowsTheyAreGiven) {
  auto store = base::MakeRefCounted<TextureStore>();
  const uint32_t id = store->Create(kTarget2D, kRGBA8, gfx::Size(3, 2));
  ASSERT_NE(id, 0u);
  const std::vector<uint8_t> plane = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(store->Write(id, plane.data(), 3, 3, 2));
  std::vector<uint8_t> expected(24, 0);
  expected[0] = 1, expected[1] = 2, expected[2] = 3;
  expected[12] = 4, expected[13] = 5, expected[14] = 6;
  EXPECT_EQ(store->ReadRegion(id, gfx::Size(3, 2)), expected);

  // A source longer and taller than the texture is cut to it.
  const uint32_t small = store->Create(kTarget2D, kLuminance, gfx::Size(2, 1));
  const std::vector<uint8_t> big = {9, 8, 7, 6, 5, 4, 3, 2};
  ASSERT_TRUE(store->Write(small, big.data(), 4, 4, 2));
  EXPECT_EQ(store->ReadRegion(small, gfx::Size(8, 8)), (std::vector<uint8_t>{9, 8}));

  // Lengths that cannot describe a source, and unknown textures.
  EXPECT_FALSE(store->Write(small, big.data(), 2, 4, 1));
  EXPECT_FALSE(store->Write(small, big.data(), 4, -1, 1));
  EXPECT_FALSE(store->Write(small, big.data(), 4, 4, -1));
  EXPECT_FALSE(store->Write(99, big.data(), 4, 4, 1));
}

TEST(TextureStoreTest, FormatsItCannotHoldAreRefused) {
  const struct {
    uint32_t format;
    int bytes;
  } formats[] = {{0x1903, 1}, {0x1906, 1}, {0x1907, 1}, {kRGBA, 1},   {kLuminance, 1},
                 {0x190A, 1}, {0x80E1, 1}, {0x8229, 1}, {kRGBA8, 4}, {0x93A1, 4},
                 {0, 0},      {0x8051, 0}, {0x881A, 0}, {0x1234, 0}};
  auto store = base::MakeRefCounted<TextureStore>();
  const uint32_t kept = store->Create(kTarget2D, kRGBA, gfx::Size(2, 2));
  for (const auto& f : formats) {
    SCOPED_TRACE(testing::Message() << std::hex << f.format);
    EXPECT_EQ(TextureStore::BytesPerTexel(f.format), f.bytes);
    const uint32_t id = store->Create(kTarget2D, f.format, gfx::Size(2, 3));
    EXPECT_EQ(id != 0, f.bytes != 0);
    if (id) {
      EXPECT_EQ(store->Get(id)->texels.size(), static_cast<size_t>(6 * f.bytes));
    }
    EXPECT_EQ(store->SetLevel(kept, f.format, gfx::Size(2, 2)), f.bytes != 0);
  }
  EXPECT_EQ(store->Create(kTarget2D, kRGBA, gfx::Size(0, 2)), 0u);
  EXPECT_FALSE(store->SetLevel(kept, kRGBA, gfx::Size(2, 0)));
  // A refused redefinition keeps the level.
  EXPECT_EQ(store->Get(kept)->internal_format, 0x93A1u);
  EXPECT_EQ(store->Get(kept)->texels.size(), 16u);
}

// Texels are charged to the budget as textures are made or grown, refused
// past it, and given back as textures shrink or go and when the store goes.
TEST(TextureStoreTest, TexelsAreChargedToTheBudgetAndGivenBack) {
  ChannelLimits limits;
  limits.texture_bytes = 100;
  auto budget = base::MakeRefCounted<ChannelBudget>(limits);
  auto store = base::MakeRefCounted<TextureStore>(budget);
  const uint32_t a = store->Create(kTarget2D, kRGBA8, gfx::Size(4, 4));  // 64
  ASSERT_NE(a, 0u);
  EXPECT_EQ(store->Create(kTarget2D, kRGBA8, gfx::Size(3, 4)), 0u);  // 48 more
  const uint32_t b = store->Create(kTarget2D, kLuminance, gfx::Size(6, 6));  // 36: at the limit
  ASSERT_NE(b, 0u);
  EXPECT_EQ(budget->bytes(), 100u);
  EXPECT_EQ(store->Create(kTarget2D, kLuminance, gfx::Size(1, 1)), 0u);

  EXPECT_FALSE(store->SetLevel(b, kRGBA8, gfx::Size(6, 6)));
  EXPECT_EQ(store->Get(b)->size, gfx::Size(6, 6));
  EXPECT_TRUE(store->SetLevel(a, kLuminance, gfx::Size(4, 4)));  // 64 -> 16
  EXPECT_EQ(budget->bytes(), 52u);
  EXPECT_TRUE(store->SetLevel(b, kRGBA8, gfx::Size(3, 3)));  // 36 -> 36
  EXPECT_TRUE(store->SetLevel(b, kRGBA8, gfx::Size(4, 5)));  // 80 in all: 96
  EXPECT_EQ(budget->bytes(), 96u);
  store->Destroy(a);
  EXPECT_EQ(budget->bytes(), 80u);
  store = nullptr;
  EXPECT_EQ(budget->bytes(), 0u);

  // Sizes whose byte count passes what a store can count are refused too.
  auto unbounded = base::MakeRefCounted<TextureStore>();
  EXPECT_EQ(unbounded->Create(kTarget2D, kRGBA8, gfx::Size(0x7fffffff, 0x7fffffff)), 0u);
}

TEST(ChannelBudgetTest, ItemsAreHeldUpToTheirLimitAndReturnedByTheirTickets) {
  ChannelLimits limits;
  limits.command_buffers = 2;
  limits.decoders = 1;
  auto budget = base::MakeRefCounted<ChannelBudget>(limits);
  ChannelBudget::Ticket first = budget->TryTake(ChannelBudget::Item::kCommandBuffer);
  ChannelBudget::Ticket second = budget->TryTake(ChannelBudget::Item::kCommandBuffer);
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  EXPECT_FALSE(budget->TryTake(ChannelBudget::Item::kCommandBuffer));
  // Each item has its own limit.
  ChannelBudget::Ticket decoder = budget->TryTake(ChannelBudget::Item::kDecoder);
  EXPECT_TRUE(decoder);
  EXPECT_FALSE(budget->TryTake(ChannelBudget::Item::kDecoder));
  EXPECT_EQ(budget->held(ChannelBudget::Item::kCommandBuffer), 2u);

  // A moved ticket holds once; a ticket given another returns its own.
  ChannelBudget::Ticket moved = std::move(first);
  EXPECT_EQ(budget->held(ChannelBudget::Item::kCommandBuffer), 2u);
  moved = std::move(second);
  EXPECT_EQ(budget->held(ChannelBudget::Item::kCommandBuffer), 1u);
  moved = ChannelBudget::Ticket();
  decoder = ChannelBudget::Ticket();
  EXPECT_EQ(budget->held(ChannelBudget::Item::kCommandBuffer), 0u);
  EXPECT_EQ(budget->held(ChannelBudget::Item::kDecoder), 0u);
  EXPECT_TRUE(budget->TryTake(ChannelBudget::Item::kDecoder));
}

}  // namespace
}  // namespace gpu
