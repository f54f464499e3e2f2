// Walks the input as a 7z archive with a client that keeps entries of a
// modest size in memory.

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "ostrel/installer/util/seven_zip_reader.h"

namespace {

constexpr uint64_t kMaxEntry = 16 << 20;

class MemoryClient : public installer::SevenZipClient {
 public:
  explicit MemoryClient(const base::FilePath& dir) : dir_(dir) {}
  void OnOpenError(installer::SevenZipResult) override {}
  base::File OnTempFileNeeded() override {
    base::FilePath path;
    return base::CreateAndOpenTemporaryFileInDir(dir_, &path);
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
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  base::ScopedTempDir dir;
  if (!dir.CreateUniqueTempDir())
    return 0;
  const base::FilePath archive = dir.GetPath().Append(FILE_PATH_LITERAL("input.7z"));
  if (!base::WriteFile(archive, base::span<const uint8_t>(data, size)))
    return 0;
  MemoryClient client(dir.GetPath());
  installer::SevenZipReader::Extract(
      base::File(archive, base::File::FLAG_OPEN | base::File::FLAG_READ), &client);
  return 0;
}
