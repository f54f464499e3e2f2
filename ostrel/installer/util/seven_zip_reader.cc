/*
 * Drives the SDK's decoder through a Walk object that holds the parsed database, the read buffer
 * and the cached solid block. Run opens the database and takes entries by index: MakeEntry
 * describes one, the client supplies its memory, and ExtractEntry fills and verifies it. Decoding
 * runs inside RunWithInPageGuard because output and block may both be mapped files, where a
 * failing disk raises an exception instead of returning an error code. SDK codes and NTSTATUS
 * values are folded into SevenZipResult. A failed entry does not end the walk by itself; the
 * client's answer decides.
 */
#include "ostrel/installer/util/seven_zip_reader.h"

#include <string.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/check.h"
#include "base/files/memory_mapped_file.h"
#include "base/logging.h"
#include "ostrel/installer/util/mapped_output.h"
#include "ostrel/installer/util/seven_zip/sz_archive.h"
#include "ostrel/installer/util/seven_zip/sz_crc.h"

namespace installer {
namespace {

// MakeEntry looks at no more than this many coders of a folder when it sets is_encrypted.
constexpr size_t kCodersCheckedForCipher = 4;

// An in-page exception carries the status of the I/O failure behind it, so a full disk can be told
// from a device fault: 0xC000007F gives kDiskFull, and a status outside the list gives
// kInPageError.
SevenZipResult ResultFromInPageStatus(uint32_t status) {
  switch (status) {
    case 0xC000007F:  // STATUS_DISK_FULL
      return SevenZipResult::kDiskFull;
    case 0xC000000E:
    case 0xC0000010:
    case 0xC000009C:
    case 0xC000009D:
    case 0xC00000B5:
    case 0xC0000148:
    case 0xC0000185:
    case 0xC0000483:
      return SevenZipResult::kIoError;
    default:
      return SevenZipResult::kInPageError;
  }
}

// The file is borrowed and must outlive the stream. Its own position serves as the stream
// position, so reading it elsewhere during a walk would disturb the decoder.
class FileInStream : public seven_zip::InStream {
 public:
  explicit FileInStream(base::File* file) : file_(file) {}
  int Read(void* buffer, size_t* size) override {
    // base::File counts in int, so a request for 3 GiB is cut to 1 GiB; the caller learns the real
    // count from *size, which is 0 at the end of the file.
    const int count = static_cast<int>(std::min<size_t>(*size, 1 << 30));
    const int read = file_->ReadAtCurrentPos(static_cast<char*>(buffer), count);
    if (read < 0)
      return seven_zip::kSzErrorRead;
    *size = static_cast<size_t>(read);
    return seven_zip::kSzOk;
  }
  int Seek(int64_t* position, seven_zip::SzSeek origin) override {
    // The cast relies on SzSeek and base::File::Whence using the same numbers for the same
    // origins.
    const int64_t result = file_->Seek(static_cast<base::File::Whence>(origin), *position);
    if (result < 0)
      return seven_zip::kSzErrorRead;
    *position = result;
    return seven_zip::kSzOk;
  }

 private:
  base::File* file_;
};

class Walk {
 public:
  // in_stream_ keeps the address of the member archive_, so a Walk must stay in place once built.
  Walk(base::File archive, SevenZipClient* client)
      : archive_(std::move(archive)), client_(client), in_stream_(&archive_) {}

  void Run();

 private:
  SevenZipEntry MakeEntry(uint32_t index) const;
  SevenZipResult ExtractEntry(uint32_t index, base::span<uint8_t> output);

  base::File archive_;
  SevenZipClient* client_;
  FileInStream in_stream_;
  std::unique_ptr<seven_zip::LookToRead> look_;
  seven_zip::CSzArEx db_;
  // Requested at the first entry that shares its block, then reused for later blocks.
  base::File temp_file_;
  // The folder whose decoded bytes mapping_ holds, or -1 for none; 64 bits keep -1 distinct from
  // every uint32_t folder number.
  int64_t mapped_folder_ = -1;
  std::unique_ptr<base::MemoryMappedFile> mapping_;
};

SevenZipEntry Walk::MakeEntry(uint32_t index) const {
  SevenZipEntry entry;
  // The call with null returns the length including the terminator: "a" gives 2, and a length of 1
  // is an empty name, which leaves path empty.
  const size_t length = seven_zip::SzArEx_GetFileNameUtf16(&db_, index, nullptr);
  if (length > 1) {
    std::vector<uint16_t> name(length);
    seven_zip::SzArEx_GetFileNameUtf16(&db_, index, name.data());
    entry.path = base::FilePath::FromUTF16Unsafe(
        std::u16string(name.begin(), name.end() - 1));
  }
  const uint32_t folder = db_.file_to_folder[index];
  if (folder != seven_zip::kSzNoFolder) {
    // Positions are running totals with one extra element at the end. Sizes 10, 6 and 9 give 0,
    // 10, 16, 25, so index 1 yields 16 - 10 = 6.
    entry.file_size = db_.unpack_positions[index + 1] - db_.unpack_positions[index];
    for (size_t i = 0; i < std::min(db_.folders[folder].coders.size(), kCodersCheckedForCipher);
         ++i) {
      if (seven_zip::IsCipherMethod(db_.folders[folder].coders[i].method_id))
        entry.is_encrypted = true;
    }
  }
  if (db_.mtime_defined[index]) {
    // 7z times count units of 100 ns, so 25 becomes 2 microseconds. Dividing before the cast also
    // brings large values into int64_t range.
    entry.last_modified_time = base::Time::FromDeltaSinceWindowsEpoch(
        base::Microseconds(static_cast<int64_t>(db_.mtimes[index] / 10)));
  }
  return entry;
}

// Needs an output of exactly the entry's size and, for a shared block, a valid temp_file_; Run
// sees to both.
SevenZipResult Walk::ExtractEntry(uint32_t index, base::span<uint8_t> output) {
  const uint32_t folder = db_.file_to_folder[index];
  if (folder == seven_zip::kSzNoFolder)
    return SevenZipResult::kSuccess;
  const uint64_t folder_start = db_.unpack_positions[db_.folder_to_first_file[folder]];
  // The positions are unsigned, so without this test a start below the folder's would wrap to a
  // huge offset.
  if (db_.unpack_positions[index] < folder_start)
    return SevenZipResult::kMalformed;
  const uint64_t offset = db_.unpack_positions[index] - folder_start;
  const uint64_t size = db_.unpack_positions[index + 1] - db_.unpack_positions[index];
  const uint64_t folder_size = seven_zip::SzAr_GetFolderUnpackSize(&db_, folder);
  // Subtracting avoids an overflowing sum, and the first test keeps the subtraction from wrapping.
  // In a block of 25, offset 16 with size 9 passes and size 10 fails. The memcpy below depends on
  // this.
  if (offset > folder_size || size > folder_size - offset)
    return SevenZipResult::kMalformed;

  // After the range check, equal sizes imply offset 0: the entry is the whole block and can be
  // decoded in place.
  if (folder_size == size) {
    const int result = seven_zip::SzAr_DecodeFolder(&db_, folder, look_.get(), db_.data_pos,
                                                    output.data(), output.size());
    if (result != seven_zip::kSzOk)
      return SevenZipResultFromSdk(result);
  } else {
    if (mapped_folder_ != folder) {
      // The blocks share one temporary file, so the old view goes first. Clearing the number too
      // keeps a failure below from passing off old bytes as this block's.
      mapping_.reset();
      mapped_folder_ = -1;
      auto mapping = std::make_unique<base::MemoryMappedFile>();
      if (!MapForWriting(temp_file_, folder_size, mapping.get()))
        return SevenZipResult::kMemoryMappingFailed;
      // Held before decoding, so that the in-page guard covers it.
      mapping_ = std::move(mapping);
      const int result = seven_zip::SzAr_DecodeFolder(&db_, folder, look_.get(), db_.data_pos,
                                                      mapping_->data(), mapping_->length());
      if (result != seven_zip::kSzOk) {
        mapping_.reset();
        return SevenZipResultFromSdk(result);
      }
      // Set only after a complete decode. If an in-page error cuts it short, the number stays -1
      // and the block's next entry decodes again.
      mapped_folder_ = folder;
    }
    // An empty span may hold a null pointer, which memcpy does not accept even for zero bytes.
    if (size)
      memcpy(output.data(), mapping_->data() + offset, static_cast<size_t>(size));
  }
  if (db_.crc_defined[index] &&
      seven_zip::CrcCalc(output.data(), output.size()) != db_.crcs[index]) {
    return SevenZipResult::kBadCrc;
  }
  return SevenZipResult::kSuccess;
}

// Once the archive is open, the loop is left by break and never by return, so that the cleanup at
// the bottom runs.
void Walk::Run() {
  look_.reset(new (std::nothrow) seven_zip::LookToRead(&in_stream_));
  if (!look_) {
    client_->OnOpenError(SevenZipResult::kOutOfMemory);
    return;
  }
  // Has to precede SzArEx_Open, which checks header CRCs with this table.
  seven_zip::CrcGenerateTable();
  const int open_result = seven_zip::SzArEx_Open(&db_, look_.get());
  if (open_result != seven_zip::kSzOk) {
    archive_.Close();
    client_->OnOpenError(SevenZipResultFromSdk(open_result));
    return;
  }
  for (uint32_t index = 0; index < db_.num_files; ++index) {
    const SevenZipEntry entry = MakeEntry(index);
    // Tested before is_dir, so a nameless folder is also reported as kNoFilename.
    if (entry.path.empty()) {
      if (!client_->OnEntryDone(SevenZipResult::kNoFilename, entry))
        break;
      continue;
    }
    if (db_.is_dir[index]) {
      if (!client_->OnDirectory(entry))
        break;
      continue;
    }
    base::span<uint8_t> output;
    if (!client_->OnEntry(entry, &output))
      break;
    // Decoding writes as many bytes as the archive states, so a shorter span would be overrun.
    CHECK(output.size() == entry.file_size) << "output.size() == entry.file_size";
    const uint32_t folder = db_.file_to_folder[index];
    // A differing size means a shared block. If the client has no file to give, the walk ends
    // without OnEntryDone for this entry.
    if (!temp_file_.IsValid() && folder != seven_zip::kSzNoFolder &&
        seven_zip::SzAr_GetFolderUnpackSize(&db_, folder) != entry.file_size) {
      temp_file_ = client_->OnTempFileNeeded();
      if (!temp_file_.IsValid())
        break;
    }
    SevenZipResult result = SevenZipResult::kSuccess;
    auto inside = [](const void* address, const uint8_t* data, size_t size) {
      const uint8_t* p = static_cast<const uint8_t*>(address);
      return size != 0 && p >= data && p < data + size;
    };
    // The address test reads mapping_ at the time of the fault, since ExtractEntry may have
    // replaced it by then.
    const uint32_t status = RunWithInPageGuard(
        [&](const void* address) {
          return inside(address, output.data(), output.size()) ||
                 (mapping_ && inside(address, mapping_->data(), mapping_->length()));
        },
        [&] { result = ExtractEntry(index, output); });
    // ExtractEntry did not get to return, so result still holds its initial kSuccess and must be
    // overwritten.
    if (status != 0) {
      LOG(ERROR) << "EXCEPTION_IN_PAGE_ERROR while accessing mapped memory; NTSTATUS = "
                 << static_cast<int32_t>(status);
      result = ResultFromInPageStatus(status);
    }
    if (!client_->OnEntryDone(result, entry))
      break;
  }
  mapping_.reset();
  temp_file_.Close();
  seven_zip::SzArEx_Free(&db_);
  archive_.Close();
}

}  // namespace

SevenZipResult SevenZipResultFromSdk(int sdk_result) {
  switch (sdk_result) {
    case seven_zip::kSzOk:
      return SevenZipResult::kSuccess;
    case seven_zip::kSzErrorMem:
      return SevenZipResult::kOutOfMemory;
    case seven_zip::kSzErrorCrc:
      return SevenZipResult::kBadCrc;
    case seven_zip::kSzErrorUnsupported:
      return SevenZipResult::kUnsupportedMethod;
    case seven_zip::kSzErrorEncrypted:
      return SevenZipResult::kEncrypted;
    case seven_zip::kSzErrorRead:
    case seven_zip::kSzErrorWrite:
      return SevenZipResult::kIoError;
    // Other codes count as damage to the archive.
    default:
      return SevenZipResult::kMalformed;
  }
}

const char* SevenZipResultText(SevenZipResult result) {
  switch (result) {
    case SevenZipResult::kInPageError:
      return "in-page error";
    case SevenZipResult::kSuccess:
      return "success";
    case SevenZipResult::kOutOfMemory:
      return "out of memory";
    case SevenZipResult::kBadCrc:
      return "CRC mismatch";
    case SevenZipResult::kMemoryMappingFailed:
      return "solid block cannot be mapped";
    case SevenZipResult::kMalformed:
      return "malformed archive or data";
    case SevenZipResult::kIoError:
      return "read or write error";
    case SevenZipResult::kDiskFull:
      return "disk full";
    case SevenZipResult::kNoFilename:
      return "entry without a file name";
    case SevenZipResult::kUnsupportedMethod:
      return "unsupported compression method";
    case SevenZipResult::kEncrypted:
      return "encrypted (no key is taken)";
  }
  // Reached only by a value outside the enum; having no default lets compilers warn about an
  // enumerator left out above.
  return "unknown result";
}

// static
void SevenZipReader::Extract(base::File archive, SevenZipClient* client) {
  auto walk = std::make_unique<Walk>(std::move(archive), client);
  walk->Run();
}

}  // namespace installer
