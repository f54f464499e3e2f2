#include "gpu/zkx_shader_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "base/functional/bind.h"

namespace gpu::raster {
namespace {

using Stored = std::tuple<int32_t, std::string, std::string>;

class ZkxShaderCacheTest : public testing::Test {
 protected:
  // Room for three entries of a one-letter key and a 9-byte blob.
  static constexpr size_t kMaxBytes = 30;

  ZkxShaderCache cache_{kMaxBytes, base::BindRepeating(
                                       [](std::vector<Stored>* out, int32_t client,
                                          const std::string& key, const std::string& blob) {
                                         out->emplace_back(client, key, blob);
                                       },
                                       &stored_)};
  std::vector<Stored> stored_;
};

TEST_F(ZkxShaderCacheTest, BlobsAreServedOnlyToTheirClient) {
  ASSERT_TRUE(cache_.PopulateCache(5, "k", "blob-of-5"));
  // Outside a scope nothing is found.
  EXPECT_FALSE(cache_.Load("k"));
  {
    ZkxShaderCache::ScopedCacheUse use(&cache_, 5);
    EXPECT_EQ(cache_.Load("k"), "blob-of-5");
    {
      ZkxShaderCache::ScopedCacheUse other(&cache_, 6);
      EXPECT_FALSE(cache_.Load("k"));
    }
    EXPECT_EQ(cache_.Load("k"), "blob-of-5");
    // A scope of another cache hides this one.
    ZkxShaderCache another(kMaxBytes, {});
    ZkxShaderCache::ScopedCacheUse elsewhere(&another, 5);
    EXPECT_FALSE(cache_.Load("k"));
  }
  // Loaded blobs are not written back; stored ones go to their client's
  // disk cache, and only within a scope.
  EXPECT_TRUE(stored_.empty());
  EXPECT_FALSE(cache_.Store("s", "blob"));
  {
    ZkxShaderCache::ScopedCacheUse use(&cache_, -1);
    EXPECT_TRUE(cache_.Store("s", "compiled"));
    EXPECT_EQ(cache_.Load("s"), "compiled");
  }
  EXPECT_EQ(stored_, (std::vector<Stored>{{-1, "s", "compiled"}}));
}

TEST_F(ZkxShaderCacheTest, TheLeastRecentlyUsedBlobsMakeRoom) {
  ZkxShaderCache::ScopedCacheUse use(&cache_, 1);
  ASSERT_TRUE(cache_.PopulateCache(1, "a", "123456789"));
  ASSERT_TRUE(cache_.PopulateCache(1, "b", "123456789"));
  ASSERT_TRUE(cache_.PopulateCache(1, "c", "123456789"));
  EXPECT_EQ(cache_.bytes_for_testing(), 30u);
  // "a" was used last, so "b" goes first.
  EXPECT_TRUE(cache_.Load("a"));
  ASSERT_TRUE(cache_.Store("d", "123456789"));
  EXPECT_FALSE(cache_.Load("b"));
  EXPECT_TRUE(cache_.Load("a") && cache_.Load("c") && cache_.Load("d"));
  EXPECT_EQ(cache_.bytes_for_testing(), 30u);

  // A blob larger than the whole cache is refused and evicts nothing; one
  // replacing a blob of the same key counts once.
  EXPECT_FALSE(cache_.PopulateCache(1, "e", std::string(kMaxBytes, 'x')));
  EXPECT_FALSE(cache_.Store("e", std::string(kMaxBytes, 'x')));
  EXPECT_TRUE(cache_.Load("a") && cache_.Load("c") && cache_.Load("d"));
  ASSERT_TRUE(cache_.PopulateCache(1, "a", "12345"));
  EXPECT_EQ(cache_.bytes_for_testing(), 26u);
  EXPECT_EQ(cache_.Load("a"), "12345");
  EXPECT_EQ(stored_.size(), 1u);
}

}  // namespace
}  // namespace gpu::raster
