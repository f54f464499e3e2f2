#ifndef OSTREL_INSTALLER_UTIL_LZMA_UTIL_H_
#define OSTREL_INSTALLER_UTIL_LZMA_UTIL_H_

// Unpacking 7z install archives into a folder.
//
// Every entry becomes a file under the output folder, created at its final
// size, filled through a mapping and kept only when it decoded completely;
// the first failing entry ends the walk and decides the result. Entry paths
// may not leave the output folder: absolute, rooted, drive-relative and UNC
// names, alternate data streams, device names, ".." components (with either
// separator) and control characters are refused with
// UNPACK_CREATE_FILE_ERROR. A full disk and a failing device are reported as
// such, whatever the reader said.

#include <stdint.h>

#include <set>

#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/files/memory_mapped_file.h"
#include "ostrel/installer/util/mapped_output.h"
#include "ostrel/installer/util/seven_zip_reader.h"

namespace installer {

enum ArchiveUnpackResult {
  UNPACK_NO_ERROR = 0,
  UNPACK_ARCHIVE_NOT_FOUND = 1,
  UNPACK_ARCHIVE_CANNOT_OPEN = 2,
  UNPACK_SZAREX_OPEN_ERROR = 3,
  UNPACK_EXTRACT_ERROR = 4,
  UNPACK_NO_FILENAME_ERROR = 6,
  UNPACK_CREATE_FILE_ERROR = 7,
  UNPACK_SET_FILE_TIME_ERROR = 9,
  UNPACK_ALLOCATE_ERROR = 11,
  UNPACK_DISK_FULL = 13,
  UNPACK_IO_DEVICE_ERROR = 14,
};

// |output_file|, when given, ends holding the path of the last file written.
ArchiveUnpackResult ExtractInstallArchive(const base::FilePath& archive,
                                          const base::FilePath& output_dir,
                                          base::FilePath* output_file);

class InstallArchiveUnpacker {
 public:
  InstallArchiveUnpacker() = default;
  InstallArchiveUnpacker(const InstallArchiveUnpacker&) = delete;
  InstallArchiveUnpacker& operator=(const InstallArchiveUnpacker&) = delete;
  ~InstallArchiveUnpacker() { Close(); }

  // UNPACK_NO_ERROR, UNPACK_ARCHIVE_NOT_FOUND or UNPACK_ARCHIVE_CANNOT_OPEN.
  ArchiveUnpackResult OpenArchive(const base::FilePath& archive);
  ArchiveUnpackResult UnpackTo(const base::FilePath& output_dir, base::FilePath* output_file);
  void Close();
  // The last system error recorded, 0 when none.
  uint32_t last_error() const { return has_error_ ? error_ : 0; }
  // The reader's own result for the archive or entry that failed the last
  // unpacking (kSuccess when the reader reported none), and that entry's
  // path (empty when the archive itself failed).
  SevenZipResult reader_result() const { return reader_result_; }
  const base::FilePath& failed_entry() const { return failed_entry_; }

 private:
  base::File archive_;
  bool has_error_ = false;
  uint32_t error_ = 0;
  SevenZipResult reader_result_ = SevenZipResult::kSuccess;
  base::FilePath failed_entry_;
};

// True when |path| names a place inside the folder it is joined to.
bool IsSafeArchiveEntryPath(const base::FilePath::StringType& path);

class InstallArchiveWriter : public SevenZipClient {
 public:
  InstallArchiveWriter(const base::FilePath& output_dir, base::FilePath* output_file);
  ~InstallArchiveWriter() override;

  void OnOpenError(SevenZipResult result) override;
  base::File OnTempFileNeeded() override;
  bool OnEntry(const SevenZipEntry& entry, base::span<uint8_t>* output) override;
  bool OnDirectory(const SevenZipEntry& entry) override;
  bool OnEntryDone(SevenZipResult result, const SevenZipEntry& entry) override;

  bool CreateDirectoryOnce(const base::FilePath& dir);

  ArchiveUnpackResult result() const { return result_; }
  bool has_error() const { return has_error_; }
  uint32_t error() const { return error_; }
  SevenZipResult reader_result() const { return reader_result_; }
  const base::FilePath& failed_entry() const { return failed_entry_; }

 private:
  void RecordError(uint32_t error) {
    has_error_ = true;
    error_ = error;
  }
  void RecordLastErrorIfAny();
  // The entry's path under the output folder, or empty when it may not go
  // there.
  base::FilePath ResolveEntryPath(const SevenZipEntry& entry);

  const base::FilePath output_dir_;
  base::FilePath* const output_file_;
  std::set<base::FilePath> created_dirs_;
  bool has_error_ = false;
  uint32_t error_ = 0;
  PendingOutputFile current_file_;
  std::unique_ptr<base::MemoryMappedFile> mapping_;
  ArchiveUnpackResult result_ = UNPACK_NO_ERROR;
  SevenZipResult reader_result_ = SevenZipResult::kSuccess;
  base::FilePath failed_entry_;
};

}  // namespace installer

#endif  // OSTREL_INSTALLER_UTIL_LZMA_UTIL_H_
