#include "gpu/sync_token.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>
#include <unordered_set>

namespace gpu {
namespace {

constexpr CommandBufferId Id(uint64_t value) {
  return CommandBufferId::FromUnsafeValue(value);
}

TEST(SyncTokenTest, DataVerificationAndClear) {
  SyncToken empty;
  EXPECT_FALSE(empty.HasData());
  EXPECT_FALSE(empty.verified_flush());
  EXPECT_EQ(empty.namespace_id(), CommandBufferNamespace::kInvalid);
  EXPECT_TRUE(empty.command_buffer_id().is_null());
  EXPECT_EQ(empty.release_count(), 0u);

  // Any namespace other than kInvalid carries data, also values without a
  // name and a zero command buffer id or release count.
  for (int8_t ns : {int8_t{0}, int8_t{2}, int8_t{42}, int8_t{-2},
                    std::numeric_limits<int8_t>::min()}) {
    const SyncToken token(static_cast<CommandBufferNamespace>(ns), Id(0), 0);
    EXPECT_TRUE(token.HasData()) << int{ns};
  }

  SyncToken token(CommandBufferNamespace::kZellOutputSurface, Id(9), 12);
  token.SetVerifyFlush();
  EXPECT_TRUE(token.verified_flush());
  EXPECT_EQ(token.release_count(), 12u);

  // Set replaces the point and drops the verification with it.
  token.Set(CommandBufferNamespace::kGpuIo, Id(3), 4);
  EXPECT_FALSE(token.verified_flush());
  EXPECT_EQ(token, SyncToken(CommandBufferNamespace::kGpuIo, Id(3), 4));

  token.SetVerifyFlush();
  token.Clear();
  EXPECT_EQ(token, SyncToken());
  EXPECT_FALSE(token.verified_flush());
}

// The GL interfaces fill and verify tokens through their bytes.
TEST(SyncTokenTest, FilledThroughItsBytes) {
  SyncToken source(CommandBufferNamespace::kInProcess, Id(0x123456789), 77);
  source.SetVerifyFlush();
  SyncToken filled;
  std::memcpy(filled.GetData(), source.GetConstData(), sizeof(SyncToken));
  EXPECT_EQ(filled, source);
  EXPECT_TRUE(filled.verified_flush());
  EXPECT_EQ(SyncToken::FromData(filled.GetData()), &filled);
  SyncToken::FromData(filled.GetData())->Clear();
  EXPECT_FALSE(filled.HasData());
}

TEST(SyncTokenDeathTest, VerifyingATokenWithoutDataIsFatal) {
  SyncToken empty;
  EXPECT_DEATH(empty.SetVerifyFlush(), "only a sync token with data");
}

TEST(SyncTokenTest, EqualityOrderAndHashAgree) {
  auto verified = [](SyncToken t) {
    t.SetVerifyFlush();
    return t;
  };
  const SyncToken a(CommandBufferNamespace::kGpuIo, Id(1), 5);
  // Ascending; each differs from the previous in exactly one field, from the
  // most significant one down.
  const SyncToken ascending[] = {
      SyncToken(),
      SyncToken(CommandBufferNamespace::kGpuIo, Id(1), 4),
      a,
      verified(a),
      SyncToken(CommandBufferNamespace::kGpuIo, Id(1), 6),
      SyncToken(CommandBufferNamespace::kGpuIo, Id(2), 0),
      SyncToken(CommandBufferNamespace::kGpuIo,
                Id(std::numeric_limits<uint64_t>::max()), 0),
      SyncToken(CommandBufferNamespace::kInProcess, Id(0), 0),
      SyncToken(CommandBufferNamespace::kZellOutputSurface, Id(0), 0),
  };
  for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
    EXPECT_LT(ascending[i], ascending[i + 1]) << i;
    EXPECT_NE(ascending[i], ascending[i + 1]) << i;
  }

  // A verified token and the same unverified point are different keys, so a
  // set never merges them and a hash table agrees with the set.
  std::set<SyncToken> ordered(std::begin(ascending), std::end(ascending));
  std::unordered_set<SyncToken> hashed(std::begin(ascending),
                                       std::end(ascending));
  EXPECT_EQ(ordered.size(), std::size(ascending));
  EXPECT_EQ(hashed.size(), std::size(ascending));
  EXPECT_EQ(SyncTokenHash()(a),
            SyncTokenHash()(SyncToken(CommandBufferNamespace::kGpuIo, Id(1), 5)));
}

TEST(SyncTokenTest, DebugString) {
  struct Case {
    SyncToken token;
    bool verify;
    const char* text;
  } cases[] = {
      {SyncToken(), false, "SyncToken(none)"},
      {SyncToken(CommandBufferNamespace::kZellOutputSurface, Id(0x100000002),
                 17),
       true, "SyncToken(kZellOutputSurface, 0x100000002, 17)"},
      {SyncToken(static_cast<CommandBufferNamespace>(9), Id(255), 0), false,
       "SyncToken(9, 0xff, 0)"},
  };
  for (Case& c : cases) {
    std::string expected = c.text;
    if (c.verify) {
      c.token.SetVerifyFlush();
      expected.insert(expected.size() - 1, ", verified");
    }
    EXPECT_EQ(c.token.ToDebugString(), expected);
  }
}

TEST(CommandBufferIdTest, ChannelAndRouteRoundTrip) {
  struct Case {
    int32_t channel, route;
    uint64_t raw;
  } cases[] = {
      {0, 0, 0},
      {1, 2, 0x0000000100000002},
      {-1, -1, 0xffffffffffffffff},
      {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
       0x7fffffff80000000},
  };
  for (const Case& c : cases) {
    const CommandBufferId id = CommandBufferIdFromChannelAndRoute(c.channel, c.route);
    EXPECT_EQ(id.GetUnsafeValue(), c.raw);
    EXPECT_EQ(ChannelIdFromCommandBufferId(id), c.channel);
    EXPECT_EQ(RouteIdFromCommandBufferId(id), c.route);
  }
  // Same route on two channels gives two ids.
  EXPECT_NE(CommandBufferIdFromChannelAndRoute(1, 5),
            CommandBufferIdFromChannelAndRoute(2, 5));
}

}  // namespace
}  // namespace gpu
