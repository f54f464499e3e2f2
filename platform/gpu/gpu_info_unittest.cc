/*
 * Checks the choice of the active device, the independence of copied GPU info, the rules for
 * feature statuses and workarounds, and which disk cache handles count as valid. The tests build
 * plain values in memory and need no GPU.
 */
#include "gpu/gpu_info.h"

#include <gtest/gtest.h>

#include "gpu/gpu_disk_cache_type.h"
#include "gpu/gpu_feature_info.h"

namespace gpu {
namespace {

TEST(GpuInfoTest, ActiveGpu) {
  GPUInfo info;
  info.gpu.vendor_id = 1;
  EXPECT_EQ(info.active_gpu().vendor_id, 1u);  // nothing active: the primary
  info.secondary_gpus.resize(2);
  info.secondary_gpus[1].vendor_id = 3;
  // The first secondary device stays inactive, so the search has to go past index 0.
  info.secondary_gpus[1].active = true;
  EXPECT_EQ(info.active_gpu().vendor_id, 3u);
  // Both devices are now active, and the primary takes precedence.
  info.gpu.active = true;
  EXPECT_EQ(info.active_gpu().vendor_id, 1u);
}

TEST(GpuInfoTest, DeepCopyOfTheDiagnosticsTree) {
  GPUInfo info;
  info.dx_diagnostics.children["a"].children["b"].values["key"] = "value";
  info.vulkan_info.emplace().physical_devices.emplace_back().properties.device_name = "device";
  GPUInfo copy = info;
  EXPECT_EQ(copy, info);
  // Changes a value two levels down in the copy; a shallow copy would change the original as well.
  copy.dx_diagnostics.children["a"].children["b"].values["key"] = "other";
  EXPECT_NE(copy, info);
  EXPECT_EQ(info.dx_diagnostics.children["a"].children["b"].values["key"], "value");
  EXPECT_TRUE(DxDiagNode().IsEmpty());
  EXPECT_FALSE(info.dx_diagnostics.IsEmpty());
}

TEST(GpuFeatureInfoTest, StatusesAndWorkarounds) {
  GpuFeatureInfo info;
  EXPECT_FALSE(info.IsInitialized());
  info.status_values.fill(kGpuFeatureStatusEnabled);
  EXPECT_TRUE(info.IsInitialized());
  // A single undefined entry makes the whole set uninitialized, even with the others enabled.
  info.status_values[11] = kGpuFeatureStatusUndefined;
  EXPECT_FALSE(info.IsInitialized());

  info.enabled_gpu_driver_bug_workarounds = {4, 9};
  EXPECT_TRUE(info.IsWorkaroundEnabled(9));
  EXPECT_FALSE(info.IsWorkaroundEnabled(5));
}

TEST(GpuDiskCacheHandleTest, InvalidValues) {
  EXPECT_FALSE(GpuDiskCacheGlShaderHandle().is_valid());
  // Zero is a real value for this handle type, and -1 for the one below, so neither marks its
  // type's invalid state.
  EXPECT_TRUE(GpuDiskCacheGlShaderHandle{0}.is_valid());
  EXPECT_FALSE(GpuDiskCachePellisHandle().is_valid());
  EXPECT_TRUE(GpuDiskCachePellisHandle{-1}.is_valid());
  EXPECT_TRUE(std::holds_alternative<std::monostate>(GpuDiskCacheHandle()));
}

}  // namespace
}  // namespace gpu
