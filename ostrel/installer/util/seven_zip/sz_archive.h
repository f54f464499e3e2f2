#ifndef OSTREL_INSTALLER_UTIL_SEVEN_ZIP_SZ_ARCHIVE_H_
#define OSTREL_INSTALLER_UTIL_SEVEN_ZIP_SZ_ARCHIVE_H_

// The 7z archive database and folder decoder.
//
// SzArEx_Open reads the signature header and the (possibly LZMA-encoded)
// header of an archive through an InStream and fills a CSzArEx: folders
// with their coders, bind pairs and packed streams, and per file its name,
// unpack position, folder, directory bit, CRC and modification time.
// SzAr_DecodeFolder decodes one folder (Copy, LZMA, LZMA2, BCJ2, Delta and
// the x86, PowerPC, IA-64, ARM, ARM Thumb, SPARC and ARM64 branch converters)
// into memory. Ciphers give kSzErrorEncrypted, other methods
// kSzErrorUnsupported.
//
// Hostile archives: every count in the header is bounded by the bytes that
// remain before anything is allocated for it, every size by the archive's
// length or by kSzMaxUnpackSize, and every index is range-checked, so a
// damaged header gives an error code, never an over-large allocation or an
// out-of-range access.

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace seven_zip {

enum SzResult {
  kSzOk = 0,
  kSzErrorData = 1,
  kSzErrorMem = 2,
  kSzErrorCrc = 3,
  kSzErrorUnsupported = 4,
  kSzErrorParam = 5,
  kSzErrorInputEof = 6,
  kSzErrorOutputEof = 7,
  kSzErrorRead = 8,
  kSzErrorWrite = 9,
  kSzErrorArchive = 16,
  kSzErrorNoArchive = 17,
  // A coder of the cipher family: the data cannot be read without a key.
  kSzErrorEncrypted = 18,
};

// Largest unpacked folder, and largest archive header, accepted.
inline constexpr uint64_t kSzMaxUnpackSize = uint64_t{1} << 36;
inline constexpr uint64_t kSzMaxHeaderSize = uint64_t{1} << 26;

enum SzSeek { kSzSeekSet = 0, kSzSeekCur = 1, kSzSeekEnd = 2 };

// The archive's bytes: read at the current position (up to *size bytes; 0
// only at the end) and seek.
class InStream {
 public:
  virtual ~InStream() = default;
  virtual int Read(void* buffer, size_t* size) = 0;
  virtual int Seek(int64_t* position, SzSeek origin) = 0;
};

// A look-ahead reader with a fixed 16 KiB buffer over an InStream.
class LookToRead {
 public:
  static constexpr size_t kBufferSize = 0x4000;

  explicit LookToRead(InStream* stream) : stream_(stream) {}
  LookToRead(const LookToRead&) = delete;
  LookToRead& operator=(const LookToRead&) = delete;

  int SeekTo(uint64_t offset);
  // The stream's length; the position is left undefined.
  int GetLength(uint64_t* length);
  // Up to |*size| buffered bytes at the position (fewer at the end).
  int Look(const uint8_t** bytes, size_t* size);
  void Skip(size_t count) { pos_ += count; }
  int ReadExact(uint8_t* out, size_t size);

 private:
  InStream* stream_;
  uint8_t buffer_[kBufferSize];
  size_t pos_ = 0;
  size_t size_ = 0;
};

inline constexpr uint64_t kMethodCopy = 0x00;
inline constexpr uint64_t kMethodLzma = 0x030101;
inline constexpr uint64_t kMethodLzma2 = 0x21;
inline constexpr uint64_t kMethodBcj = 0x03030103;
inline constexpr uint64_t kMethodBcj2 = 0x0303011B;
inline constexpr uint64_t kMethodDelta = 0x03;
inline constexpr uint64_t kMethodPpc = 0x03030205;
inline constexpr uint64_t kMethodIa64 = 0x03030401;
inline constexpr uint64_t kMethodArm = 0x03030501;
inline constexpr uint64_t kMethodArmThumb = 0x03030701;
inline constexpr uint64_t kMethodSparc = 0x03030805;
inline constexpr uint64_t kMethodArm64 = 0x0A;

// Method identifiers of more than one byte whose top byte is 0x06 name
// ciphers.
inline constexpr bool IsCipherMethod(uint64_t id) {
  uint64_t top = id;
  while (top > 0xFF)
    top >>= 8;
  return id > 0xFF && top == 0x06;
}

struct CSzCoderInfo {
  uint64_t method_id = 0;
  uint32_t num_in_streams = 1;
  std::vector<uint8_t> props;
};

struct CSzBindPair {
  uint32_t in_index = 0;
  uint32_t out_index = 0;
};

struct CSzFolder {
  std::vector<CSzCoderInfo> coders;  // One output stream each.
  std::vector<CSzBindPair> bind_pairs;
  std::vector<uint32_t> packed_streams;  // In-stream index per packed stream.
  std::vector<uint64_t> unpack_sizes;    // Per coder output.
  uint32_t main_out = 0;                 // The output that is not bound.
  uint32_t first_pack_stream = 0;
  bool crc_defined = false;
  uint32_t crc = 0;
};

inline constexpr uint32_t kSzNoFolder = 0xFFFFFFFF;

struct CSzArEx {
  uint64_t data_pos = 0;  // Archive offset of the first packed stream.
  std::vector<uint64_t> pack_sizes;
  std::vector<uint64_t> pack_positions;  // Relative to data_pos; one extra.
  std::vector<CSzFolder> folders;

  uint32_t num_files = 0;
  std::vector<uint64_t> unpack_positions;  // One per file and one extra.
  std::vector<uint32_t> file_to_folder;    // kSzNoFolder for files without data.
  std::vector<uint32_t> folder_to_first_file;
  std::vector<bool> is_dir;
  std::vector<bool> crc_defined;
  std::vector<uint32_t> crcs;
  std::vector<bool> mtime_defined;
  std::vector<uint64_t> mtimes;  // Windows file times.
  std::vector<size_t> name_offsets;  // In UTF-16 units; one extra.
  std::vector<uint16_t> names;       // Each name with its terminating zero.
};

void SzArEx_Init(CSzArEx* db);
void SzArEx_Free(CSzArEx* db);
// Reads the archive's database. kSzErrorNoArchive without the signature,
// kSzErrorCrc for a header checksum, kSzErrorArchive for a malformed
// header, kSzErrorEncrypted for an encrypted header, kSzErrorUnsupported for
// unknown features.
int SzArEx_Open(CSzArEx* db, LookToRead* stream);
// Copies the name of |file_index| with its terminator into |dest| (when not
// null); returns its length in UTF-16 units including the terminator.
size_t SzArEx_GetFileNameUtf16(const CSzArEx* db, size_t file_index, uint16_t* dest);
uint64_t SzAr_GetFolderUnpackSize(const CSzArEx* db, uint32_t folder_index);
// Decodes a folder into |out|, whose size must be the folder's unpack size,
// and checks the folder's CRC when it has one.
int SzAr_DecodeFolder(const CSzArEx* db,
                      uint32_t folder_index,
                      LookToRead* stream,
                      uint64_t data_pos,
                      uint8_t* out,
                      size_t out_size);

}  // namespace seven_zip

#endif  // OSTREL_INSTALLER_UTIL_SEVEN_ZIP_SZ_ARCHIVE_H_
