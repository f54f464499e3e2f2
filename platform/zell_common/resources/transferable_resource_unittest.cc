/*
 * Follows a lent resource from its creation to the record that gives it back. Resources come from
 * MakeGpu or MakeSoftware, get their id by assignment, and pass through ReturnResources, so the id
 * and sync token can be compared at both ends. Other tests cover the default field values,
 * member-wise equality, and the text and move of ReturnedResource itself. The tests share no
 * state.
 */
#include "zell_common/resources/transferable_resource.h"

#include <gtest/gtest.h>

#include <utility>

namespace zell {
namespace {

// Namespace and command buffer id are fixed, so two tokens differ just by release count: Token(3)
// equals another Token(3) but not Token(2).
gpu::SyncToken Token(uint64_t release) {
  return gpu::SyncToken(gpu::CommandBufferNamespace::kGpuIo,
                        gpu::CommandBufferId::FromUnsafeValue(7), release);
}

TEST(TransferableResourceTest, Defaults) {
  const TransferableResource resource;
  EXPECT_TRUE(resource.is_empty());
  EXPECT_EQ(resource.id, kInvalidResourceId);
  EXPECT_EQ(resource.format, SharedImageFormat::SinglePlane(RGBA_8888));
  EXPECT_EQ(resource.synchronization_type,
            TransferableResource::SynchronizationType::kSyncToken);
  EXPECT_FALSE(resource.is_software);
  EXPECT_FALSE(resource.color_space_when_sampled.has_value());
  EXPECT_FALSE(resource.hdr_metadata.has_value());
  EXPECT_FALSE(resource.ycbcr_info.has_value());
}

TEST(TransferableResourceTest, ReturnsCarryIdAndSyncToken) {
  std::vector<TransferableResource> resources(2);
  resources[0] = TransferableResource::MakeGpu(gpu::Mailbox::GenerateForSharedImage(),
                                               /*texture_target=*/0x0DE1, Token(3),
                                               gfx::Size(4, 4),
                                               SharedImageFormat::SinglePlane(BGRA_8888),
                                               /*is_overlay_candidate=*/true);
  // Neither factory takes an id, so it is set afterwards. 5 and 9 differ so that swapped entries
  // would show in the returns.
  resources[0].id = ResourceId::FromUnsafeValue(5);
  resources[1] = TransferableResource::MakeSoftware(gpu::Mailbox::GenerateForSharedImage(),
                                                    gfx::Size(2, 2),
                                                    SharedImageFormat::SinglePlane(RGBA_8888));
  resources[1].id = ResourceId::FromUnsafeValue(9);

  EXPECT_FALSE(resources[0].is_empty());
  EXPECT_TRUE(resources[1].is_software);
  // MakeSoftware has no sync token parameter, and the token it leaves holds no data.
  EXPECT_FALSE(resources[1].sync_token().HasData());

  const std::vector<ReturnedResource> returned =
      TransferableResource::ReturnResources(resources);
  // ASSERT ends the test on a wrong size, because the indexing below would otherwise read past the
  // end of the vector.
  ASSERT_EQ(returned.size(), 2u);
  EXPECT_EQ(returned[0].id, ResourceId::FromUnsafeValue(5));
  EXPECT_EQ(returned[0].sync_token, Token(3));
  EXPECT_EQ(returned[1].id, ResourceId::FromUnsafeValue(9));
  for (const ReturnedResource& r : returned) {
    EXPECT_EQ(r.count, 1);
    EXPECT_FALSE(r.lost);
    EXPECT_TRUE(r.release_fence.is_null());
  }
}

TEST(TransferableResourceTest, CopiesCompareEqualUntilAFieldChanges) {
  TransferableResource a = TransferableResource::MakeGpu(
      gpu::Mailbox::GenerateForSharedImage(), 0x0DE1, Token(1), gfx::Size(8, 8),
      SharedImageFormat::SinglePlane(RGBA_8888), false);
  // Fills both optionals so that equality has to compare their contents and not just whether they
  // are set.
  a.hdr_metadata.emplace();
  a.ycbcr_info = gpu::VulkanYCbCrInfo(1, 2, 3, 4, 5, 6, 7);
  TransferableResource b = a;
  EXPECT_EQ(a, b);
  // Copying an optional copies the value it holds, so this write reaches b alone and the pair
  // differs in one nested field.
  b.ycbcr_info->format_features = 8;
  EXPECT_NE(a, b);
  // Restores equality, so the next mismatch can come only from the sync token.
  b = a;
  b.set_sync_token(Token(2));
  EXPECT_NE(a, b);
  EXPECT_EQ(b.mailbox_holder.sync_token, Token(2));
}

TEST(ReturnedResourceTest, TextAndMove) {
  ReturnedResource r(ResourceId::FromUnsafeValue(3), Token(4), gfx::GpuFenceHandle(),
                     /*count=*/2, /*lost=*/true);
  // A find result of 0 ties this text to the start of the string; the next check accepts its text
  // at any position.
  EXPECT_EQ(r.ToString().find("ReturnedResource(3, "), 0u);
  EXPECT_NE(r.ToString().find("count: 2, lost"), std::string::npos);
  ReturnedResource moved = std::move(r);
  EXPECT_EQ(moved.id, ResourceId::FromUnsafeValue(3));
  EXPECT_EQ(moved.count, 2);
  EXPECT_TRUE(moved.lost);
}

}  // namespace
}  // namespace zell
