// Links the idb_wire_shared shared library, not its core: constructing and
// validating the handler's records must resolve to its exports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "storage/indexed_db/wirram/idb_wire_test_util.h"
#include "storage/indexed_db/wirram/indexed_db_internals.wirram-shared.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace storage::wirram {
namespace {

// Uses one record that must fail and one that must pass, so both outcomes of the exported
// validators are seen.
TEST(IdbWireSharedExportSetTest, HandlerRecordsLink) {
  using Params = internal::IdbInternalsHandler_ForceClose_Params_Data;
  test::WireBuilder wire;
  const size_t params = wire.Record<Params>();
  // 8 bytes of header plus one 8-byte pointer slot, written when the record is allocated.
  EXPECT_EQ(wire.At<Params>(params)->header_.num_bytes, 16u);
  wirra::test::ScopedValidationReportCapture capture;
  // The bucket pointer was not linked, and it is required.
  EXPECT_FALSE(wire.Validate<Params>(params));
  EXPECT_EQ(capture.last_code(), wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);

  using Reply = internal::IdbInternalsHandler_GetAllBucketsAcrossAllStorageKeys_ResponseParams_Data;
  // Its error text stays null, which is allowed; the partitions array must be present but may be
  // empty.
  const size_t reply = wire.Record<Reply>();
  wire.Link(reply, &Reply::partitions,
            wire.Array<wirra::internal::Pointer<internal::IdbPartitionMetadata_Data>>(0));
  EXPECT_TRUE(wire.Validate<Reply>(reply));
}

}  // namespace
}  // namespace storage::wirram
