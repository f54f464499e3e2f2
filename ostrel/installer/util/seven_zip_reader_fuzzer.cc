// Walks the input as a 7z archive with a client that keeps entries of a
// modest size in memory. The archive is one file, made once in the
// workspace (FuzzWorkspace) and rewritten for every input without being
// closed (closing a file emptied and rewritten makes a disk file system
// write it out), and the reader's temporary files live beside it.

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "base/files/file_util.h"
#include "base/no_destructor.h"
#include "ostrel/installer/util/fuzz_workspace.h"
#include "ostrel/installer/util/seven_zip_reader.h"

namespace {

constexpr uint64_t kMaxEntry = 16 << 20;

class MemoryClient : public installer::SevenZipClient {
 public:
  explicit MemoryClient(const base::FilePath& dir) : dir_(dir) {}
  void OnOpenError(installer::SevenZipResult) override {}
  base::File OnTempFileNeeded() override {
    base::FilePath path;
    base::File file = base::CreateAndOpenTemporaryFileInDir(dir_, &path);
    temp_files_.push_back(path);
    return file;
  }
  ~MemoryClient() override {
    for (const base::FilePath& path : temp_files_)
      base::DeleteFile(path);
  }
  bool OnEntry(const installer::SevenZipEntry& entry, base::span<uint8_t>* output) override {
    if (entry.file_size > kMaxEntry)
      return false;
    buffer_.assign(static_cast<size_t>(entry.file_size), 0);
    *output = base::span<uint8_t>(buffer_.data(), buffer_.size());
    return true;
  }
  bool OnDirectory(const installer::SevenZipEntry&) override { return true; }
  bool OnEntryDone(installer::SevenZipResult, const installer::SevenZipEntry&) override {
    return true;
  }

 private:
  base::FilePath dir_;
  std::vector<uint8_t> buffer_;
  std::vector<base::FilePath> temp_files_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const base::FilePath& dir = installer::FuzzWorkspace();
  if (dir.empty())
    return 0;
  static base::NoDestructor<base::File> file(dir.Append(FILE_PATH_LITERAL("input.7z")),
                                             base::File::FLAG_CREATE_ALWAYS |
                                                 base::File::FLAG_READ | base::File::FLAG_WRITE);
  base::File& archive = *file;
  if (!archive.IsValid() || !archive.SetLength(0) ||
      archive.Write(0, reinterpret_cast<const char*>(data), static_cast<int>(size)) !=
          static_cast<int>(size) ||
      archive.Seek(base::File::FROM_BEGIN, 0) != 0) {
    return 0;
  }
  MemoryClient client(dir);
  installer::SevenZipReader::Extract(archive.Duplicate(), &client);
  return 0;
}
