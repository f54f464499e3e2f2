#ifndef TAMBLOR_BSDIFF_H_
#define TAMBLOR_BSDIFF_H_

// Tamblor patches: a bsdiff-style description of a target as control
// triples (copy with byte-wise differences, extra bytes, seek) over a
// source, stored as a stream set.
//
// Layout: the tag "QBSDIF42", then source_length, source_crc and
// target_length as unsigned varints, then a stream set running to the end of
// the patch: 0 copy counts, 1 extra counts, 2 seeks (signed), 3 diff skips
// (zero differences before each non-zero one, plus a final count), 4
// non-zero difference bytes, 5 extra bytes, 6 to 9 free. The creator writes
// ten streams, stream 6 holding the Crc32 of the target as one varint (empty
// for an empty target).
//
// Applying needs streams 0 to 5 and checks, besides the source's length and
// checksum, that they are consumed and that the target never grows past
// target_length; a target that ends short of it is accepted. A stream 6 of
// exactly one varint must be the Crc32 of the target produced; any other
// stream 6, and streams 7 to 9, are not examined. Targets above
// kMaxTargetLength are refused before memory is reserved for them.
//
// Example:
//   ByteSink patch;
//   if (CreateBsdiffPatch(old_source, new_source, &patch) != kPatchOk) ...
//   ByteSource patch_source;
//   patch_source.InitFromSink(patch);
//   ByteSink target;
//   PatchStatus status = ApplyBsdiffPatch(old_source, patch_source, &target);

#include <stddef.h>
#include <stdint.h>

#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/files/memory_mapped_file.h"
#include "tamblor/streams.h"

namespace tamblor {

enum PatchStatus {
  kPatchOk = 0,
  kPatchOutOfMemory = 1,
  kPatchCrcMismatch = 2,
  kPatchReadError = 3,
  kPatchMalformed = 4,
  kPatchWriteError = 5,
};

inline constexpr char kPatchTag[8] = {'Q', 'B', 'S', 'D', 'I', 'F', '4', '2'};
// The largest source and target a patch may describe (signed 32-bit counts).
inline constexpr uint32_t kMaxSourceLength = 0x7FFFFFFE;
inline constexpr uint32_t kMaxTargetLength = 0x7FFFFFFF;

struct PatchHeader {
  char tag[8];
  uint32_t source_length;
  uint32_t source_crc;
  uint32_t target_length;
};

// The bitwise complement of the standard CRC-32 (the register after the last
// byte, without the final complement); all ones for no bytes.
uint32_t Crc32(const uint8_t* data, size_t length);

// Status 3 when a field cannot be read, else 4 for a wrong tag, else 0.
PatchStatus ReadBsdiffHeader(ByteSource* patch, PatchHeader* header);
// Appends the target to |target|; |patch| (after the header) is not advanced.
// On failure |target| keeps whatever was written.
PatchStatus ApplyBsdiffPatchData(const PatchHeader& header,
                                 const ByteSource& patch,
                                 const uint8_t* source,
                                 size_t source_length,
                                 ByteSink* target);
// |source|'s remaining bytes are the source; neither source is advanced.
PatchStatus ApplyBsdiffPatch(const ByteSource& source, const ByteSource& patch, ByteSink* target);
// Writes the target file only when the whole application succeeded; closes
// all three files.
PatchStatus ApplyBsdiffPatchFiles(base::File source, base::File patch, base::File target);
bool MapWholeFile(base::MemoryMappedFile* mapping, base::File file);
// Writes the target through a new file beside it that replaces the target
// only on success; a failure leaves an existing target as it was. A target
// that is the source or the patch, or no plain file, is refused with
// kPatchWriteError.
PatchStatus ApplyBsdiffPatchPaths(const base::FilePath& source,
                                  const base::FilePath& patch,
                                  const base::FilePath& target);

// Appends a patch turning |source| into |target| (each from its current
// position; neither advanced). 1 on memory or write failure, 4 when suffix
// sorting fails or an input is too large for the format.
PatchStatus CreateBsdiffPatch(const ByteSource& source, const ByteSource& target, ByteSink* patch);

}  // namespace tamblor

#endif  // TAMBLOR_BSDIFF_H_
