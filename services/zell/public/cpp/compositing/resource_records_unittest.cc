// Transferable and returned resources with their shared image formats, sync
// tokens and mailboxes: round trips and the values that are refused.

#include <stdint.h>

#include <optional>
#include <string>
#include <utility>

#include "gfx/color_space.h"
#include "gfx/hdr_metadata.h"
#include "gpu/command_buffer_id.h"
#include "gpu/mailbox.h"
#include "gpu/sync_token.h"
#include "gpu/vulkan_ycbcr_info.h"
#include "gtest/gtest.h"
#include "services/zell/public/cpp/compositing/resource_wirram_traits.h"
#include "services/zell/public/wirram/compositing/returned_resource.wirram.h"
#include "services/zell/public/wirram/compositing/transferable_resource.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace zell {
namespace {

using wirra::internal::VALIDATION_ERROR_NONE;
using wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE;
using wirra::internal::VALIDATION_ERROR_UNKNOWN_UNION_TAG;
using wirra::internal::ValidationError;
using wirra_base::test::MutableRecord;
using wirra_base::test::Outcome;
using wirra_base::test::Receive;
using wirra_base::test::WriteRecord;
using View = wirram::TransferableResourceDataView;

// The command buffer id needs more than 32 bits, so a reader that kept only the low half would
// return 2 and fail the comparison in the returned resource test.
gpu::SyncToken VerifiedToken() {
  gpu::SyncToken token(gpu::CommandBufferNamespace::kGpuIo,
                       gpu::CommandBufferId::FromUnsafeValue(0x100000002), 7);
  // Needed for the token to be readable: the refusal table shows that a token with data but
  // without this flag is turned down.
  token.SetVerifyFlush();
  return token;
}

// Builds a valid resource with its optional fields filled in. The refusal rows reach through its
// id, size, format and mailbox holder, so those have to stay present.
TransferableResource FullResource() {
  TransferableResource r;
  r.id = ResourceId::FromUnsafeValue(42);
  // Has to be a multiplanar format, because several refusal rows edit the multiplanar member of
  // the format union directly.
  r.format = SharedImageFormat::MultiPlane(SharedImageFormat::PlaneConfig::kY_UV,
                                           SharedImageFormat::Subsampling::k420,
                                           SharedImageFormat::ChannelFormat::k10);
  r.filter = 0x2600;
  r.size = gfx::Size(64, 48);
  r.mailbox_holder =
      gpu::MailboxHolder(gpu::Mailbox::GenerateForSharedImage(), VerifiedToken(), 0x0DE1);
  r.synchronization_type = TransferableResource::SynchronizationType::kReleaseFence;
  r.is_software = true;
  r.wants_promotion_hint = true;
  r.color_space = gfx::ColorSpace::CreateSRGB();
  r.color_space_when_sampled = gfx::ColorSpace::CreateSRGB();
  gfx::HDRMetadata hdr;
  hdr.max_content_light_level = 1000;
  // A negative luminance does not make the resource unreadable; the round trip expects it to be
  // accepted.
  hdr.color_volume_metadata.luminance_min = -1;
  r.hdr_metadata = hdr;
  gpu::VulkanYCbCrInfo ycbcr;
  // Bit 40 lies outside 32 bits, so this value would become 0 if the field were narrowed on the
  // way.
  ycbcr.external_format = 1ull << 40;
  ycbcr.format_features = 3;
  r.ycbcr_info = ycbcr;
  return r;
}

Outcome ReceiveResource(wirra::Message& message, TransferableResource* out) {
  return Receive<View>(message, out);
}

TEST(TransferableResourceTraitsTest, EveryFieldRoundTrips) {
  // The second pass clears the optional fields and also switches the format union to its
  // single-plane member, so both shapes of the record are covered.
  for (bool optionals : {true, false}) {
    TransferableResource sent = FullResource();
    if (!optionals) {
      sent.color_space_when_sampled.reset();
      sent.hdr_metadata.reset();
      sent.ycbcr_info.reset();
      sent.format = SharedImageFormat::SinglePlane(RGBA_1010102);
      // An empty token is accepted although SetVerifyFlush() was not called on it; the verified
      // flag matters once the token carries data.
      sent.mailbox_holder.sync_token = gpu::SyncToken();
    }
    wirra::Message message = WriteRecord<View>(sent);
    // The same 96 bytes are expected in both passes, so leaving out the optional fields does not
    // shrink the struct itself.
    EXPECT_EQ(MutableRecord<View>(message)->header_.num_bytes, 96u);
    TransferableResource read;
    Outcome outcome = ReceiveResource(message, &read);
    ASSERT_EQ(outcome.code, VALIDATION_ERROR_NONE);
    ASSERT_TRUE(outcome.read);
    EXPECT_EQ(read, sent);
  }
}

// Each row breaks one field of a valid resource.
TEST(TransferableResourceTraitsTest, RefusalTable) {
  using Data = wirram::internal::TransferableResource_Data;
  // `code` is the validation result and `read` is whether the whole receive succeeded. Rows with
  // VALIDATION_ERROR_NONE and `read` false are refused by the reading step, which judges values
  // that validation lets through, such as a reserved id or a negative height.
  struct Case {
    const char* desc;
    void (*mutate)(Data*);
    ValidationError code;
    bool read;
  } cases[] = {
      {"sync type 2 reads", [](Data* d) { d->synchronization_type = 2; }, VALIDATION_ERROR_NONE,
       true},
      {"sync type 3", [](Data* d) { d->synchronization_type = 3; },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, false},
      {"reserved id",
       [](Data* d) {
         // This is the first reserved id; the next row uses the number just below it, so the two
         // rows fix the boundary from both sides.
         const_cast<wirram::internal::ResourceId_Data*>(d->id.Get())->value = 4294964295u;
       },
       VALIDATION_ERROR_NONE, false},
      {"last id below the reserved range",
       [](Data* d) {
         const_cast<wirram::internal::ResourceId_Data*>(d->id.Get())->value = 4294964294u;
       },
       VALIDATION_ERROR_NONE, true},
      {"negative size",
       [](Data* d) { const_cast<gfx::wirram::internal::Size_Data*>(d->size.Get())->height = -1; },
       VALIDATION_ERROR_NONE, false},
      {"surface texture bit ignored", [](Data* d) { d->set_is_backed_by_surface_texture(true); },
       VALIDATION_ERROR_NONE, true},
      {"null colour space", [](Data* d) { d->color_space.offset = 0; },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, false},
      {"null format union", [](Data* d) { d->format.size = 0; },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, false},
      {"format tag 2", [](Data* d) { d->format.tag = 2; }, VALIDATION_ERROR_UNKNOWN_UNION_TAG,
       false},
      {"multiplanar null", [](Data* d) { d->format.data.f_multiplanar_format.offset = 0; },
       VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, false},
      {"subsampling 1",
       [](Data* d) {
         const_cast<wirram::internal::MultiplanarFormat_Data*>(
             d->format.data.f_multiplanar_format.Get())
             ->subsampling = 1;
       },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, false},
      {"plane config -1",
       [](Data* d) {
         const_cast<wirram::internal::MultiplanarFormat_Data*>(
             d->format.data.f_multiplanar_format.Get())
             ->plane_config = -1;
       },
       VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, false},
      {"unverified token with data",
       [](Data* d) {
         // Only the flag is cleared. The namespace, buffer id and release count stay, which is
         // what separates this row from the empty token that the round trip accepts.
         auto* holder =
             const_cast<gpu::wirram::internal::MailboxHolder_Data*>(d->mailbox_holder.Get());
         const_cast<gpu::wirram::internal::SyncToken_Data*>(holder->sync_token.Get())
             ->set_verified_flush(false);
       },
       VALIDATION_ERROR_NONE, false},
      {"namespace beyond the library's",
       [](Data* d) {
         auto* holder =
             const_cast<gpu::wirram::internal::MailboxHolder_Data*>(d->mailbox_holder.Get());
         // Validation passes 256, so the range check has to happen while reading. A plain cut to
         // eight bits would turn 256 into 0 and hide the bad value.
         const_cast<gpu::wirram::internal::SyncToken_Data*>(holder->sync_token.Get())
             ->namespace_id = 256;
       },
       VALIDATION_ERROR_NONE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc);
    // Each row starts from a newly written message, so changes do not add up across rows.
    wirra::Message message = WriteRecord<View>(FullResource());
    c.mutate(MutableRecord<View>(message));
    TransferableResource read;
    Outcome outcome = ReceiveResource(message, &read);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(outcome.read, c.read);
  }
}

TEST(TransferableResourceTraitsTest, FormatUnionTagsAndTexts) {
  wirra::Message message = WriteRecord<View>(FullResource());
  // With tag 0 the union's data is taken as an enum value and no longer as an offset to a
  // multiplanar record. The next line therefore overwrites the old offset with 22, which is
  // reported as an unknown enum value.
  MutableRecord<View>(message)->format.tag = 0;
  MutableRecord<View>(message)->format.data.unknown = 22;
  {
    TransferableResource read;
    EXPECT_EQ(ReceiveResource(message, &read).code, VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  }
  // The same message is used again with its data still overwritten. The expected text names the
  // tag, so an unknown tag is reported whatever the data holds.
  MutableRecord<View>(message)->format.tag = 2;
  // Created after the first receive, so that the text checked below comes from the tag error and
  // not from the enum error before it.
  wirra::test::ScopedValidationReportCapture capture;
  wirra_base::test::ValidateRecord<View>(message);
  EXPECT_EQ(capture.last_text(),
            "VALIDATION_ERROR_UNKNOWN_UNION_TAG: unknown tag in SharedImageFormat");

  EXPECT_EQ(SharedImageFormat::SinglePlane(RGBA_1010102).ToString(), "RGBA_1010102");
  EXPECT_EQ(wirram::ToString(wirram::ResourceFormat::RGBX_1010102), "RGBX_1010102");
  EXPECT_EQ(wirram::ToString(static_cast<wirram::SynchronizationType>(3)),
            "Unknown SynchronizationType value: 3");
}

TEST(ReturnedResourceTraitsTest, ReadsWithAndWithoutAFence) {
  // The fence handle is empty, which is written as a null handle and must read back as null
  // without failing the receive.
  ReturnedResource sent(ResourceId::FromUnsafeValue(5), VerifiedToken(), gfx::GpuFenceHandle(), 3,
                        true);
  wirra::Message message = WriteRecord<wirram::ReturnedResourceDataView>(std::move(sent));
  auto* data = MutableRecord<wirram::ReturnedResourceDataView>(message);
  EXPECT_EQ(data->header_.num_bytes, 40u);
  EXPECT_TRUE(data->release_fence.is_null());
  ReturnedResource read;
  ASSERT_TRUE(Receive<wirram::ReturnedResourceDataView>(message, &read).read);
  EXPECT_EQ(read.id, ResourceId::FromUnsafeValue(5));
  EXPECT_EQ(read.sync_token, VerifiedToken());
  EXPECT_TRUE(read.release_fence.is_null());
  EXPECT_EQ(read.count, 3);
  EXPECT_TRUE(read.lost);

  // `data` points into the message itself, so this edit changes what the second receive sees.
  // 0xFFFFFFFF is the top of the reserved id range, which shows that returned resources are held
  // to the same id rule as transferable ones.
  const_cast<wirram::internal::ResourceId_Data*>(data->id.Get())->value = 0xFFFFFFFFu;
  EXPECT_FALSE(Receive<wirram::ReturnedResourceDataView>(message, &read).read);
}

}  // namespace
}  // namespace zell
