#include "ostrel/installer/util/lzma_util.h"

#include <errno.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/logging.h"

namespace installer {
namespace {

// Open existing, read, others may not write, others may delete.
constexpr uint32_t kArchiveFlags = base::File::FLAG_OPEN | base::File::FLAG_READ |
                                   base::File::FLAG_WIN_EXCLUSIVE_WRITE |
                                   base::File::FLAG_WIN_SHARE_DELETE;
constexpr uint32_t kTempFileFlags =
    base::File::FLAG_CREATE_ALWAYS | base::File::FLAG_READ | base::File::FLAG_WRITE |
    base::File::FLAG_WIN_EXCLUSIVE_READ | base::File::FLAG_WIN_EXCLUSIVE_WRITE |
    base::File::FLAG_WIN_SHARE_DELETE | base::File::FLAG_WIN_TEMPORARY |
    base::File::FLAG_DELETE_ON_CLOSE;

using Char = base::FilePath::CharType;
using String = base::FilePath::StringType;

bool IsSeparator(Char c) {
  return c == '/' || c == '\\';
}

Char Upper(Char c) {
  return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

// CON, PRN, AUX, NUL, COM0-9, LPT0-9, CONIN$ and CONOUT$, with or without an
// extension and trailing dots or spaces.
bool IsDeviceName(const String& component) {
  String base = component.substr(0, component.find('.'));
  while (!base.empty() && (base.back() == ' ' || base.back() == '.'))
    base.pop_back();
  String upper;
  for (Char c : base)
    upper.push_back(Upper(c));
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* device : kDevices) {
    if (upper == String(device, device + strlen(device)))
      return true;
  }
  return upper.size() == 4 &&
         (upper.compare(0, 3, String{'C', 'O', 'M'}) == 0 ||
          upper.compare(0, 3, String{'L', 'P', 'T'}) == 0) &&
         upper[3] >= '0' && upper[3] <= '9';
}

}  // namespace

namespace {

// Splits on both separators and calls |visit| with each component until it
// answers false.
template <typename Visit>
bool ForEachComponent(const String& path, Visit visit) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end]))
      ++end;
    if (!visit(path.substr(start, end - start)))
      return false;
    start = end + 1;
  }
  return true;
}

// "..", and what Windows trims to it ("...", ".. ").
bool IsParentReference(const String& component) {
  return !component.empty() && component != String{'.'} &&
         std::all_of(component.begin(), component.end(),
                     [](Char c) { return c == '.' || c == ' '; });
}

bool HasParentReference(const String& path) {
  return !ForEachComponent(path, [](const String& c) { return !IsParentReference(c); });
}

}  // namespace

bool IsSafeArchiveEntryPath(const String& path) {
  if (path.empty() || IsSeparator(path[0]))
    return false;  // Rooted, absolute or UNC.
  return ForEachComponent(path, [](const String& component) {
    for (Char c : component) {
      // A colon makes drive letters, drive-relative names and streams.
      if (c == ':' || static_cast<uint32_t>(c) < 0x20)
        return false;
    }
    return !IsParentReference(component) && (component.empty() || !IsDeviceName(component));
  });
}

InstallArchiveWriter::InstallArchiveWriter(const base::FilePath& output_dir,
                                           base::FilePath* output_file)
    : output_dir_(output_dir), output_file_(output_file) {}

InstallArchiveWriter::~InstallArchiveWriter() = default;

void InstallArchiveWriter::RecordLastErrorIfAny() {
  if (const uint32_t error = LastSystemError())
    RecordError(error);
}

void InstallArchiveWriter::OnOpenError(SevenZipResult result) {
  reader_result_ = result;
  switch (result) {
    case SevenZipResult::kOutOfMemory:
      result_ = UNPACK_ALLOCATE_ERROR;
      break;
    case SevenZipResult::kBadCrc:
    case SevenZipResult::kMalformed:
    case SevenZipResult::kUnsupportedMethod:
    case SevenZipResult::kEncrypted:
      RecordLastErrorIfAny();
      result_ = UNPACK_SZAREX_OPEN_ERROR;
      break;
    case SevenZipResult::kIoError:
      result_ = UNPACK_IO_DEVICE_ERROR;
      break;
    default:
      break;
  }
}

base::File InstallArchiveWriter::OnTempFileNeeded() {
  base::FilePath path;
  base::File file;
  if (base::CreateTemporaryFileInDir(output_dir_, &path))
    file = base::File(path, kTempFileFlags);
  if (!file.IsValid()) {
    RecordLastErrorIfAny();
    if (!path.empty())
      base::DeleteFile(path);
    result_ = UNPACK_CREATE_FILE_ERROR;
  }
  return file;
}

base::FilePath InstallArchiveWriter::ResolveEntryPath(const SevenZipEntry& entry) {
  String relative = entry.path.value();
  if (!IsSafeArchiveEntryPath(relative)) {
    if (HasParentReference(relative)) {
      LOG(ERROR) << "Path contains a parent directory traversal which is not allowed because it "
                    "could become a security issue: "
                 << entry.path;
    } else {
      LOG(ERROR) << "Path is not allowed because it could name a place outside the output "
                    "folder: "
                 << entry.path;
    }
    result_ = UNPACK_CREATE_FILE_ERROR;
    return base::FilePath();
  }
  // Both separators count, whichever platform wrote the archive.
  std::replace(relative.begin(), relative.end(), static_cast<Char>('\\'),
               base::FilePath::kSeparators[0]);
  return output_dir_.Append(base::FilePath(relative));
}

bool InstallArchiveWriter::OnEntry(const SevenZipEntry& entry, base::span<uint8_t>* output) {
  const base::FilePath file_path = ResolveEntryPath(entry);
  if (file_path.empty())
    return false;
  if (output_file_)
    *output_file_ = file_path;
  CreateDirectoryOnce(file_path.DirName());
  if (!current_file_.Create(file_path)) {
    // Taken before logging, which may change it.
    const uint32_t error = LastSystemError();
    LOG(ERROR) << "Invalid file";
    RecordError(error);
    result_ = UNPACK_CREATE_FILE_ERROR;
    return false;
  }
  *output = base::span<uint8_t>();
  if (entry.file_size > 0) {
    auto mapping = std::make_unique<base::MemoryMappedFile>();
    if (!MapForWriting(current_file_.file(), entry.file_size, mapping.get())) {
      const uint32_t error = LastSystemError();
      LOG(ERROR) << "Can't map file to memory";
      RecordError(error);
      result_ = UNPACK_ALLOCATE_ERROR;
      current_file_.Abandon();
      return false;
    }
    mapping_ = std::move(mapping);
    *output = base::span<uint8_t>(mapping_->data(), mapping_->length());
  }
  SetLastSystemError(0);
  return true;
}

bool InstallArchiveWriter::OnDirectory(const SevenZipEntry& entry) {
  const base::FilePath dir = ResolveEntryPath(entry);
  if (dir.empty())
    return false;
  if (!CreateDirectoryOnce(dir)) {
    RecordError(LastSystemError());
    result_ = UNPACK_CREATE_FILE_ERROR;
    return false;
  }
  return true;
}

bool InstallArchiveWriter::OnEntryDone(SevenZipResult result, const SevenZipEntry& entry) {
  if (result == SevenZipResult::kSuccess) {
    if (mapping_) {
      FlushMapping(*mapping_);
      mapping_.reset();
    }
    bool time_set = true;
    uint32_t time_error = 0;
    if (entry.last_modified_time && current_file_.IsValid()) {
      time_set = current_file_.SetLastModifiedTime(*entry.last_modified_time);
      time_error = LastSystemError();
    }
    if (current_file_.IsValid() && !current_file_.Commit()) {
      RecordError(LastSystemError());
      result_ = UNPACK_CREATE_FILE_ERROR;
      return false;
    }
    if (!time_set) {
      LOG(ERROR) << "Error returned by SetFileTime";
      RecordError(time_error);
      result_ = UNPACK_SET_FILE_TIME_ERROR;
      return false;
    }
    return true;
  }
  RecordLastErrorIfAny();
  reader_result_ = result;
  failed_entry_ = entry.path;
  switch (result) {
    case SevenZipResult::kOutOfMemory:
      result_ = UNPACK_ALLOCATE_ERROR;
      break;
    case SevenZipResult::kIoError:
      result_ = UNPACK_IO_DEVICE_ERROR;
      break;
    case SevenZipResult::kDiskFull:
      result_ = UNPACK_DISK_FULL;
      break;
    case SevenZipResult::kNoFilename:
      LOG(ERROR) << "Couldn't get file name";
      result_ = UNPACK_NO_FILENAME_ERROR;
      break;
    default:
      result_ = UNPACK_EXTRACT_ERROR;
      break;
  }
  mapping_.reset();
  current_file_.Abandon();
  return false;
}

bool InstallArchiveWriter::CreateDirectoryOnce(const base::FilePath& dir) {
  if (created_dirs_.count(dir))
    return true;
  if (!base::CreateDirectory(dir))
    return false;
  created_dirs_.insert(dir);
  return true;
}

ArchiveUnpackResult InstallArchiveUnpacker::OpenArchive(const base::FilePath& archive) {
  Close();
  archive_ = base::File(archive, kArchiveFlags);
  if (archive_.IsValid())
    return UNPACK_NO_ERROR;
  has_error_ = true;
  error_ = LastSystemError();
  return archive_.error_details() == base::File::FILE_ERROR_NOT_FOUND ? UNPACK_ARCHIVE_NOT_FOUND
                                                                      : UNPACK_ARCHIVE_CANNOT_OPEN;
}

ArchiveUnpackResult InstallArchiveUnpacker::UnpackTo(const base::FilePath& output_dir,
                                                     base::FilePath* output_file) {
  InstallArchiveWriter writer(output_dir, output_file);
  SevenZipReader::Extract(archive_.Duplicate(), &writer);
  has_error_ = writer.has_error();
  error_ = writer.error();
  reader_result_ = writer.reader_result();
  failed_entry_ = writer.failed_entry();
  return writer.result();
}

void InstallArchiveUnpacker::Close() {
  archive_.Close();
  has_error_ = false;
  error_ = 0;
  reader_result_ = SevenZipResult::kSuccess;
  failed_entry_.clear();
}

ArchiveUnpackResult ExtractInstallArchive(const base::FilePath& archive,
                                          const base::FilePath& output_dir,
                                          base::FilePath* output_file) {
  VLOG(1) << "Opening archive " << archive;
  InstallArchiveUnpacker unpacker;
  ArchiveUnpackResult result = unpacker.OpenArchive(archive);
  if (result != UNPACK_NO_ERROR) {
    LOG(ERROR) << "Unable to open install archive: " << archive << ": error "
               << unpacker.last_error();
  } else {
    VLOG(1) << "Uncompressing archive to path " << output_dir;
    result = unpacker.UnpackTo(output_dir, output_file);
    if (result != UNPACK_NO_ERROR) {
      // The reader's own result tells a damaged archive from an unsupported
      // one where the system error says nothing.
      std::string reader;
      if (unpacker.reader_result() != SevenZipResult::kSuccess) {
        reader = std::string(", ") + SevenZipResultText(unpacker.reader_result());
        if (!unpacker.failed_entry().empty())
          reader += " in " + unpacker.failed_entry().AsUTF8Unsafe();
      }
      LOG(ERROR) << "Unable to uncompress archive: " << archive << ": error "
                 << unpacker.last_error() << reader;
    }
  }
  if (result == UNPACK_NO_ERROR)
    return result;
  if (IsDiskFullError(unpacker.last_error()))
    return UNPACK_DISK_FULL;
  if (IsIoDeviceError(unpacker.last_error()))
    return UNPACK_IO_DEVICE_ERROR;
  return result;
}

}  // namespace installer
