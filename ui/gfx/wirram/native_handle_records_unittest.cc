// The platform memory of a GPU memory buffer: the union of a shared-memory
// region and a DXGI handle, null, refused and read back.

#include <stdint.h>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <string>
#include <utility>

#include "base/files/scoped_file.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/unguessable_token.h"
#include "gtest/gtest.h"
#include "ui/gfx/wirram/gpu_memory_buffer_handle.wirram.h"
#include "ui/gfx/wirram/native_handle_types.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"
#include "wirra/public/cpp/system/platform_handle.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace gfx {
namespace {

using wirra_base::test::MutableRecord;
using wirra_base::test::Receive;
using wirra_base::test::WriteRecord;
using View = wirram::GpuMemoryBufferHandleDataView;

wirram::GpuMemoryBufferHandle WithRegion() {
  return wirram::GpuMemoryBufferHandle(wirram::GpuMemoryBufferId::New(4), 8, 256,
                                       wirram::GpuMemoryBufferPlatformHandle::NewSharedMemoryHandle(
                                           base::UnsafeSharedMemoryRegion::Create(1024)));
}

TEST(NativeHandleRecordsTest, NullUnionIsValidAndUnknownTagsAreRefused) {
  wirra::Message message = WriteRecord<View>(
      wirram::GpuMemoryBufferHandle(wirram::GpuMemoryBufferId::New(1), 0, 0, nullptr));
  EXPECT_EQ(MutableRecord<View>(message)->header_.num_bytes, 40u);
  wirram::GpuMemoryBufferHandle out;
  ASSERT_TRUE(Receive<View>(message, &out).read);
  EXPECT_FALSE(out.platform_handle);
  EXPECT_EQ(out.id->id, 1);

  message = WriteRecord<View>(WithRegion());
  MutableRecord<View>(message)->platform_handle.tag = 2;
  wirra::test::ScopedValidationReportCapture capture;
  wirra_base::test::ValidateRecord<View>(message);
  EXPECT_EQ(capture.last_text(),
            "VALIDATION_ERROR_UNKNOWN_UNION_TAG: unknown tag in GpuMemoryBufferPlatformHandle");

  message = WriteRecord<View>(WithRegion());
  MutableRecord<View>(message)->platform_handle.data.f_shared_memory_handle.offset = 0;
  capture.Clear();
  wirra_base::test::ValidateRecord<View>(message);
  EXPECT_EQ(capture.last_code(), wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
}

TEST(NativeHandleRecordsTest, RegionVariantReadsBack) {
  wirra::Message message = WriteRecord<View>(WithRegion());
  wirram::GpuMemoryBufferHandle out;
  ASSERT_TRUE(Receive<View>(message, &out).read);
  ASSERT_TRUE(out.platform_handle && out.platform_handle->is_shared_memory_handle());
  EXPECT_EQ(out.platform_handle->get_shared_memory_handle().GetSize(), 1024u);
  EXPECT_EQ(out.stride, 256u);
}

#if !defined(_WIN32)
TEST(NativeHandleRecordsTest, DxgiVariantWithoutRegionReadsBackAndMovesItsHandle) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  base::ScopedFD keep(fds[1]);
  auto dxgi = wirram::DXGIHandle::New(
      wirra::PlatformHandle(wirra::PlatformHandle::Scoped(fds[0])),
      wirram::DXGIHandleToken::New(*base::UnguessableToken::Deserialize(1, 2)),
      base::UnsafeSharedMemoryRegion());
  wirram::GpuMemoryBufferHandle handle(
      wirram::GpuMemoryBufferId::New(2), 0, 0,
      wirram::GpuMemoryBufferPlatformHandle::NewDxgiHandle(std::move(dxgi)));
  wirra::Message message = WriteRecord<View>(std::move(handle));
  EXPECT_EQ(message.handles().size(), 1u);
  wirram::GpuMemoryBufferHandle out;
  ASSERT_TRUE(Receive<View>(message, &out).read);
  ASSERT_TRUE(out.platform_handle && out.platform_handle->is_dxgi_handle());
  const auto& read = out.platform_handle->get_dxgi_handle();
  EXPECT_TRUE(read->buffer_handle.is_valid());
  EXPECT_FALSE(read->shared_memory_handle.IsValid());
  EXPECT_EQ(read->token->value, *base::UnguessableToken::Deserialize(1, 2));
}
#endif

}  // namespace
}  // namespace gfx
