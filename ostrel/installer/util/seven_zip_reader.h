#ifndef OSTREL_INSTALLER_UTIL_SEVEN_ZIP_READER_H_
#define OSTREL_INSTALLER_UTIL_SEVEN_ZIP_READER_H_

// Walks a 7z archive and decodes each entry straight into memory that a
// client supplies (in practice a mapped output file).
//
// SevenZipReader::Extract opens the archive from an open file, then for each
// entry in archive order: a nameless entry gets OnEntryDone(kNoFilename); a
// folder gets OnDirectory; a file gets OnEntry, which answers with a span of
// exactly the entry's size, then OnEntryDone with the decode result. An entry
// that shares a solid block with others is copied out of the block, decoded
// once into a mapped temporary file from OnTempFileNeeded. Any false answer,
// or an invalid temporary file, ends the walk. Failures to open the archive
// go to OnOpenError. Every file's CRC, when the archive has one, is checked.

#include <stdint.h>

#include <optional>

#include "base/containers/span.h"
#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/time/time.h"

namespace installer {

enum class SevenZipResult {
  kInPageError = 0,  // An in-page error with an unlisted status.
  kSuccess = 1,
  kOutOfMemory = 2,
  kBadCrc = 3,
  kMemoryMappingFailed = 4,
  kMalformed = 5,
  kIoError = 6,
  kDiskFull = 7,
  kNoFilename = 8,
  kUnsupportedMethod = 9,
  // The entry, or the archive's header, is encrypted.
  kEncrypted = 10,
};

struct SevenZipEntry {
  base::FilePath path;  // Empty when the archive has no name for it.
  uint64_t file_size = 0;
  std::optional<base::Time> last_modified_time;
  bool is_encrypted = false;
};

class SevenZipClient {
 public:
  virtual ~SevenZipClient() = default;
  virtual void OnOpenError(SevenZipResult result) = 0;
  // An empty file, readable and writable; an invalid one ends the walk.
  virtual base::File OnTempFileNeeded() = 0;
  // Sets |output| to exactly entry.file_size bytes (empty for 0).
  virtual bool OnEntry(const SevenZipEntry& entry, base::span<uint8_t>* output) = 0;
  virtual bool OnDirectory(const SevenZipEntry& entry) = 0;
  virtual bool OnEntryDone(SevenZipResult result, const SevenZipEntry& entry) = 0;
};

class SevenZipReader {
 public:
  // Takes over |archive| and closes it before returning.
  static void Extract(base::File archive, SevenZipClient* client);
};

// Maps the SDK's result codes.
SevenZipResult SevenZipResultFromSdk(int sdk_result);
// A short text for logs, such as "unsupported compression method".
const char* SevenZipResultText(SevenZipResult result);

}  // namespace installer

#endif  // OSTREL_INSTALLER_UTIL_SEVEN_ZIP_READER_H_
