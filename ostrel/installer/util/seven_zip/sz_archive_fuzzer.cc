// Opens the input as a 7z archive and decodes every folder of a modest size.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "ostrel/installer/util/seven_zip/sz_archive.h"

namespace {

// Serves the input from memory without copying it, so the data must outlive the stream. At the
// end, Read reports success with a size of 0.
class MemoryInStream : public seven_zip::InStream {
 public:
  MemoryInStream(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int Read(void* buffer, size_t* size) override {
    *size = std::min(*size, size_ - position_);
    // Empty input may come with a null pointer, which memcpy must not be given even for 0 bytes.
    if (*size)
      memcpy(buffer, data_ + position_, *size);
    position_ += *size;
    return seven_zip::kSzOk;
  }
  int Seek(int64_t* position, seven_zip::SzSeek origin) override {
    const int64_t base = origin == seven_zip::kSzSeekSet   ? 0
                         : origin == seven_zip::kSzSeekCur ? static_cast<int64_t>(position_)
                                                           : static_cast<int64_t>(size_);
    const int64_t target = base + *position;
    if (target < 0)
      return seven_zip::kSzErrorRead;
    // Stopping at the end keeps size_ - position_ in Read from wrapping; the caller still gets the
    // unclamped target.
    position_ = std::min(static_cast<size_t>(target), size_);
    *position = target;
    return seven_zip::kSzOk;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// 16 MiB, far below kSzMaxUnpackSize: a short header can declare a huge folder, and the output is
// allocated before decoding starts.
constexpr uint64_t kMaxDecodedFolder = 16 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryInStream stream(data, size);
  seven_zip::LookToRead look(&stream);
  seven_zip::CSzArEx db;
  if (seven_zip::SzArEx_Open(&db, &look) != seven_zip::kSzOk)
    return 0;
  for (uint32_t f = 0; f < db.folders.size(); ++f) {
    const uint64_t unpack_size = seven_zip::SzAr_GetFolderUnpackSize(&db, f);
    if (unpack_size > kMaxDecodedFolder)
      continue;
    std::vector<uint8_t> out(static_cast<size_t>(unpack_size));
    // A folder that fails to decode does not end the loop, so the later ones are still tried.
    seven_zip::SzAr_DecodeFolder(&db, f, &look, db.data_pos, out.data(), out.size());
  }
  for (uint32_t i = 0; i < db.num_files; ++i)
    seven_zip::SzArEx_GetFileNameUtf16(&db, i, nullptr);
  seven_zip::SzArEx_Free(&db);
  return 0;
}
