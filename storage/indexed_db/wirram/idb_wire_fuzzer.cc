// Wire bytes of one of the exported indexed-database internals records
// (chosen by the first byte), validated as a receiver would. Validation
// must never read outside the message, whatever the bytes.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <iterator>

#include "storage/indexed_db/wirram/indexed_db_internals.wirram-shared.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace {

using Validator = bool (*)(const void*, wirra::internal::ValidationContext*);
namespace internal = storage::wirram::internal;

constexpr Validator kValidators[] = {
    &internal::IdbInternalsHandler_GetAllBucketsAcrossAllStorageKeys_Params_Data::Validate,
    &internal::IdbInternalsHandler_GetAllBucketsAcrossAllStorageKeys_ResponseParams_Data::Validate,
    &internal::IdbInternalsHandler_DownloadBucketData_Params_Data::Validate,
    &internal::IdbInternalsHandler_DownloadBucketData_ResponseParams_Data::Validate,
    &internal::IdbInternalsHandler_ForceClose_Params_Data::Validate,
    &internal::IdbInternalsHandler_ForceClose_ResponseParams_Data::Validate,
    &internal::IdbPartitionMetadata_Data::Validate,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  wirra::test::ScopedValidationReportCapture capture;
  const Validator validate = kValidators[data[0] % std::size(kValidators)];
  wirra::Message message(0, 0, 0, 0, nullptr);
  message.payload_buffer()->Allocate(size - 1);
  if (size > 1)
    memcpy(message.mutable_payload(), data + 1, size - 1);
  wirra::internal::ValidationContext context(message.payload(), message.payload_num_bytes(), 0,
                                             0, &message, "storage.wirram");
  // A message too short for the record header is refused by the header
  // check; the validators are never given a null record here.
  if (message.payload_num_bytes() >= 8)
    validate(message.payload(), &context);
  return 0;
}
