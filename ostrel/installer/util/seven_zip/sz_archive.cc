// Reading the 7z archive database: signature header, (encoded) header,
// streams info and files info.

#include "ostrel/installer/util/seven_zip/sz_archive.h"

#include <string.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "base/process/memory.h"
#include "ostrel/installer/util/seven_zip/sz_crc.h"

namespace seven_zip {
namespace {

constexpr uint8_t kSignature[6] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
constexpr size_t kSignatureHeaderSize = 32;
constexpr uint32_t kMaxCoders = 4;
constexpr uint32_t kMaxCoderInStreams = 4;
constexpr uint32_t kMaxFolderInStreams = 8;
constexpr uint64_t kMaxPropsSize = 128;
// Entries and folders; an install archive holds a few thousand at most.
constexpr uint32_t kMaxFiles = 1u << 20;
constexpr int kMaxEncodedHeaderLevels = 4;

enum PropertyId : uint8_t {
  kEnd = 0x00,
  kHeader = 0x01,
  kArchiveProperties = 0x02,
  kAdditionalStreamsInfo = 0x03,
  kMainStreamsInfo = 0x04,
  kFilesInfo = 0x05,
  kPackInfo = 0x06,
  kUnpackInfo = 0x07,
  kSubStreamsInfo = 0x08,
  kSize = 0x09,
  kCrc = 0x0A,
  kFolder = 0x0B,
  kCodersUnpackSize = 0x0C,
  kNumUnpackStream = 0x0D,
  kEmptyStream = 0x0E,
  kEmptyFile = 0x0F,
  kName = 0x11,
  kMTime = 0x14,
  kEncodedHeader = 0x17,
};

#define RINOK(expression)        \
  do {                           \
    const int result_ = (expression); \
    if (result_ != kSzOk)        \
      return result_;            \
  } while (0)

uint32_t GetUi32(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint64_t GetUi64(const uint8_t* p) {
  return GetUi32(p) | (uint64_t{GetUi32(p + 4)} << 32);
}

// A bounded cursor over header bytes; every read fails past the end.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t Remaining() const { return size_ - pos_; }
  size_t pos() const { return pos_; }

  int ReadByte(uint8_t* value) {
    if (pos_ >= size_)
      return kSzErrorArchive;
    *value = data_[pos_++];
    return kSzOk;
  }
  int ReadNumber(uint64_t* value) {
    uint8_t first = 0;
    RINOK(ReadByte(&first));
    uint8_t mask = 0x80;
    uint64_t result = 0;
    for (int i = 0; i < 8; ++i) {
      if ((first & mask) == 0) {
        const uint64_t high = first & (mask - 1u);
        *value = result | (high << (8 * i));
        return kSzOk;
      }
      uint8_t next = 0;
      RINOK(ReadByte(&next));
      result |= uint64_t{next} << (8 * i);
      mask >>= 1;
    }
    *value = result;
    return kSzOk;
  }
  // A number that must not exceed |limit|.
  int ReadBounded(uint64_t limit, uint64_t* value) {
    RINOK(ReadNumber(value));
    return *value <= limit ? kSzOk : kSzErrorArchive;
  }
  int ReadUInt32(uint32_t* value) {
    if (Remaining() < 4)
      return kSzErrorArchive;
    *value = GetUi32(data_ + pos_);
    pos_ += 4;
    return kSzOk;
  }
  int ReadUInt64(uint64_t* value) {
    if (Remaining() < 8)
      return kSzErrorArchive;
    *value = GetUi64(data_ + pos_);
    pos_ += 8;
    return kSzOk;
  }
  int Skip(uint64_t count) {
    if (count > Remaining())
      return kSzErrorArchive;
    pos_ += static_cast<size_t>(count);
    return kSzOk;
  }
  const uint8_t* current() const { return data_ + pos_; }

  // A bit vector of |count| bits, most significant bit first.
  int ReadBits(size_t count, std::vector<bool>* bits) {
    if ((count + 7) / 8 > Remaining())
      return kSzErrorArchive;
    bits->assign(count, false);
    uint8_t byte = 0;
    for (size_t i = 0; i < count; ++i) {
      if (i % 8 == 0)
        byte = data_[pos_++];
      (*bits)[i] = (byte & (0x80 >> (i % 8))) != 0;
    }
    return kSzOk;
  }
  // The all-defined byte, then the bits when not all are defined.
  int ReadDefinedBits(size_t count, std::vector<bool>* bits) {
    uint8_t all = 0;
    RINOK(ReadByte(&all));
    if (all) {
      bits->assign(count, true);
      return kSzOk;
    }
    return ReadBits(count, bits);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

struct Digests {
  std::vector<bool> defined;
  std::vector<uint32_t> values;
};

int ReadDigests(ByteReader* reader, size_t count, Digests* digests) {
  RINOK(reader->ReadDefinedBits(count, &digests->defined));
  const size_t defined = static_cast<size_t>(
      std::count(digests->defined.begin(), digests->defined.end(), true));
  if (defined > reader->Remaining() / 4)
    return kSzErrorArchive;
  digests->values.assign(count, 0);
  for (size_t i = 0; i < count; ++i) {
    if (digests->defined[i])
      RINOK(reader->ReadUInt32(&digests->values[i]));
  }
  return kSzOk;
}

int WaitId(ByteReader* reader, uint8_t id) {
  for (;;) {
    uint8_t type = 0;
    RINOK(reader->ReadByte(&type));
    if (type == id)
      return kSzOk;
    if (type == kEnd)
      return kSzErrorArchive;
    uint64_t size = 0;
    RINOK(reader->ReadNumber(&size));
    RINOK(reader->Skip(size));
  }
}

int ReadPackInfo(ByteReader* reader, CSzArEx* db, uint64_t* pack_pos) {
  RINOK(reader->ReadNumber(pack_pos));
  uint64_t count = 0;
  // Each packed stream needs at least one byte for its size.
  RINOK(reader->ReadBounded(std::min<uint64_t>(kMaxFiles, reader->Remaining()), &count));
  RINOK(WaitId(reader, kSize));
  db->pack_sizes.assign(static_cast<size_t>(count), 0);
  db->pack_positions.assign(static_cast<size_t>(count) + 1, 0);
  uint64_t total = 0;
  for (size_t i = 0; i < count; ++i) {
    RINOK(reader->ReadNumber(&db->pack_sizes[i]));
    if (db->pack_sizes[i] > std::numeric_limits<uint64_t>::max() / 2 - total)
      return kSzErrorArchive;
    total += db->pack_sizes[i];
    db->pack_positions[i + 1] = total;
  }
  for (;;) {
    uint8_t type = 0;
    RINOK(reader->ReadByte(&type));
    if (type == kEnd)
      return kSzOk;
    if (type == kCrc) {
      Digests ignored;
      RINOK(ReadDigests(reader, static_cast<size_t>(count), &ignored));
      continue;
    }
    uint64_t size = 0;
    RINOK(reader->ReadNumber(&size));
    RINOK(reader->Skip(size));
  }
}

int ReadFolder(ByteReader* reader, CSzFolder* folder) {
  uint64_t num_coders = 0;
  RINOK(reader->ReadNumber(&num_coders));
  if (num_coders == 0)
    return kSzErrorArchive;
  if (num_coders > kMaxCoders)
    return kSzErrorUnsupported;
  folder->coders.resize(static_cast<size_t>(num_coders));
  uint32_t total_in = 0;
  for (CSzCoderInfo& coder : folder->coders) {
    uint8_t flags = 0;
    RINOK(reader->ReadByte(&flags));
    const unsigned id_size = flags & 0x0F;
    if (id_size > 8 || (flags & 0xC0) != 0)
      return kSzErrorUnsupported;
    if (reader->Remaining() < id_size)
      return kSzErrorArchive;
    coder.method_id = 0;
    for (unsigned i = 0; i < id_size; ++i) {
      uint8_t b = 0;
      RINOK(reader->ReadByte(&b));
      coder.method_id = (coder.method_id << 8) | b;
    }
    coder.num_in_streams = 1;
    if (flags & 0x10) {
      uint64_t num_in = 0;
      uint64_t num_out = 0;
      RINOK(reader->ReadNumber(&num_in));
      RINOK(reader->ReadNumber(&num_out));
      if (num_out != 1 || num_in == 0 || num_in > kMaxCoderInStreams)
        return kSzErrorUnsupported;
      coder.num_in_streams = static_cast<uint32_t>(num_in);
    }
    total_in += coder.num_in_streams;
    coder.props.clear();
    if (flags & 0x20) {
      uint64_t props_size = 0;
      RINOK(reader->ReadNumber(&props_size));
      if (props_size > kMaxPropsSize || props_size > reader->Remaining())
        return kSzErrorUnsupported;
      coder.props.assign(reader->current(), reader->current() + props_size);
      RINOK(reader->Skip(props_size));
    }
  }
  if (total_in > kMaxFolderInStreams)
    return kSzErrorUnsupported;

  const uint32_t num_out = static_cast<uint32_t>(num_coders);
  std::vector<bool> in_bound(total_in, false);
  std::vector<bool> out_bound(num_out, false);
  folder->bind_pairs.resize(num_out - 1);
  for (CSzBindPair& pair : folder->bind_pairs) {
    uint64_t in_index = 0;
    uint64_t out_index = 0;
    RINOK(reader->ReadBounded(total_in - 1, &in_index));
    RINOK(reader->ReadBounded(num_out - 1, &out_index));
    if (in_bound[in_index] || out_bound[out_index])
      return kSzErrorArchive;
    in_bound[in_index] = true;
    out_bound[out_index] = true;
    pair.in_index = static_cast<uint32_t>(in_index);
    pair.out_index = static_cast<uint32_t>(out_index);
  }
  folder->main_out = static_cast<uint32_t>(
      std::find(out_bound.begin(), out_bound.end(), false) - out_bound.begin());

  const uint32_t num_packed = total_in - (num_out - 1);
  if (num_packed == 0)
    return kSzErrorArchive;
  folder->packed_streams.clear();
  if (num_packed == 1) {
    for (uint32_t i = 0; i < total_in; ++i) {
      if (!in_bound[i]) {
        folder->packed_streams.push_back(i);
        break;
      }
    }
    if (folder->packed_streams.empty())
      return kSzErrorArchive;
  } else {
    for (uint32_t k = 0; k < num_packed; ++k) {
      uint64_t index = 0;
      RINOK(reader->ReadBounded(total_in - 1, &index));
      if (in_bound[index])
        return kSzErrorArchive;
      in_bound[index] = true;
      folder->packed_streams.push_back(static_cast<uint32_t>(index));
    }
  }
  return kSzOk;
}

int ReadUnpackInfo(ByteReader* reader, CSzArEx* db) {
  RINOK(WaitId(reader, kFolder));
  uint64_t num_folders = 0;
  // A folder takes at least three bytes.
  RINOK(reader->ReadBounded(std::min<uint64_t>(kMaxFiles, reader->Remaining() / 3), &num_folders));
  uint8_t external = 0;
  RINOK(reader->ReadByte(&external));
  if (external != 0)
    return kSzErrorUnsupported;
  db->folders.assign(static_cast<size_t>(num_folders), CSzFolder());
  for (CSzFolder& folder : db->folders)
    RINOK(ReadFolder(reader, &folder));
  RINOK(WaitId(reader, kCodersUnpackSize));
  for (CSzFolder& folder : db->folders) {
    folder.unpack_sizes.assign(folder.coders.size(), 0);
    for (uint64_t& size : folder.unpack_sizes)
      RINOK(reader->ReadBounded(kSzMaxUnpackSize, &size));
  }
  for (;;) {
    uint8_t type = 0;
    RINOK(reader->ReadByte(&type));
    if (type == kEnd)
      return kSzOk;
    if (type == kCrc) {
      Digests digests;
      RINOK(ReadDigests(reader, db->folders.size(), &digests));
      for (size_t i = 0; i < db->folders.size(); ++i) {
        db->folders[i].crc_defined = digests.defined[i];
        db->folders[i].crc = digests.values[i];
      }
      continue;
    }
    uint64_t size = 0;
    RINOK(reader->ReadNumber(&size));
    RINOK(reader->Skip(size));
  }
}

// Sizes and CRCs of the streams inside the folders.
struct SubStreams {
  std::vector<uint32_t> per_folder;
  std::vector<uint64_t> sizes;
  std::vector<bool> crc_defined;
  std::vector<uint32_t> crcs;
};

int ReadSubStreamsInfo(ByteReader* reader, const CSzArEx& db, SubStreams* subs) {
  const size_t num_folders = db.folders.size();
  subs->per_folder.assign(num_folders, 1);
  uint8_t type = 0;
  RINOK(reader->ReadByte(&type));
  uint64_t total = num_folders;
  if (type == kNumUnpackStream) {
    total = 0;
    for (size_t i = 0; i < num_folders; ++i) {
      uint64_t count = 0;
      // All but one size per folder need a byte each.
      RINOK(reader->ReadBounded(uint64_t{kMaxFiles}, &count));
      total += count;
      if (total > kMaxFiles || total - std::min<uint64_t>(total, i + 1) > reader->Remaining())
        return kSzErrorArchive;
      subs->per_folder[i] = static_cast<uint32_t>(count);
    }
    RINOK(reader->ReadByte(&type));
  }
  subs->sizes.clear();
  subs->sizes.reserve(static_cast<size_t>(total));
  const bool have_sizes = type == kSize;
  for (size_t i = 0; i < num_folders; ++i) {
    const uint32_t count = subs->per_folder[i];
    if (count == 0)
      continue;
    const uint64_t folder_size = SzAr_GetFolderUnpackSize(&db, static_cast<uint32_t>(i));
    uint64_t sum = 0;
    if (count > 1 && !have_sizes)
      return kSzErrorArchive;
    for (uint32_t j = 1; j < count; ++j) {
      uint64_t size = 0;
      RINOK(reader->ReadNumber(&size));
      if (size > folder_size - sum)
        return kSzErrorArchive;
      sum += size;
      subs->sizes.push_back(size);
    }
    subs->sizes.push_back(folder_size - sum);
  }
  if (have_sizes)
    RINOK(reader->ReadByte(&type));

  // CRCs: known from the folder when it holds one stream with a CRC.
  subs->crc_defined.assign(subs->sizes.size(), false);
  subs->crcs.assign(subs->sizes.size(), 0);
  size_t unknown = 0;
  for (size_t i = 0; i < num_folders; ++i) {
    if (!(subs->per_folder[i] == 1 && db.folders[i].crc_defined))
      unknown += subs->per_folder[i];
  }
  for (;;) {
    if (type == kEnd)
      break;
    if (type == kCrc) {
      Digests digests;
      RINOK(ReadDigests(reader, unknown, &digests));
      size_t k = 0;
      size_t stream = 0;
      for (size_t i = 0; i < num_folders; ++i) {
        const uint32_t count = subs->per_folder[i];
        if (count == 1 && db.folders[i].crc_defined) {
          subs->crc_defined[stream] = true;
          subs->crcs[stream] = db.folders[i].crc;
          ++stream;
          continue;
        }
        for (uint32_t j = 0; j < count; ++j, ++stream, ++k) {
          subs->crc_defined[stream] = digests.defined[k];
          subs->crcs[stream] = digests.values[k];
        }
      }
    } else {
      uint64_t size = 0;
      RINOK(reader->ReadNumber(&size));
      RINOK(reader->Skip(size));
    }
    RINOK(reader->ReadByte(&type));
  }
  // Folders with one stream and a folder CRC, when no CRC list came.
  size_t stream = 0;
  for (size_t i = 0; i < num_folders; ++i) {
    if (subs->per_folder[i] == 1 && db.folders[i].crc_defined) {
      subs->crc_defined[stream] = true;
      subs->crcs[stream] = db.folders[i].crc;
    }
    stream += subs->per_folder[i];
  }
  return kSzOk;
}

// Checks that packed streams and folders fit together and in the archive.
int ValidateStreams(CSzArEx* db, uint64_t pack_pos, uint64_t archive_length) {
  if (pack_pos > archive_length)
    return kSzErrorArchive;
  db->data_pos = kSignatureHeaderSize + pack_pos;
  if (db->pack_positions.empty())
    db->pack_positions.assign(1, 0);
  const uint64_t total = db->pack_positions.back();
  if (db->data_pos > archive_length || total > archive_length - db->data_pos)
    return kSzErrorArchive;
  uint64_t next_pack = 0;
  for (CSzFolder& folder : db->folders) {
    folder.first_pack_stream = static_cast<uint32_t>(next_pack);
    next_pack += folder.packed_streams.size();
    if (next_pack > db->pack_sizes.size())
      return kSzErrorArchive;
  }
  return kSzOk;
}

int ReadStreamsInfo(ByteReader* reader,
                    CSzArEx* db,
                    SubStreams* subs,
                    uint64_t archive_length) {
  uint64_t pack_pos = 0;
  uint8_t type = 0;
  RINOK(reader->ReadByte(&type));
  if (type == kPackInfo) {
    RINOK(ReadPackInfo(reader, db, &pack_pos));
    RINOK(reader->ReadByte(&type));
  }
  if (type == kUnpackInfo) {
    RINOK(ReadUnpackInfo(reader, db));
    RINOK(reader->ReadByte(&type));
  }
  RINOK(ValidateStreams(db, pack_pos, archive_length));
  if (type == kSubStreamsInfo) {
    RINOK(ReadSubStreamsInfo(reader, *db, subs));
    RINOK(reader->ReadByte(&type));
  } else {
    subs->per_folder.assign(db->folders.size(), 1);
    subs->sizes.clear();
    subs->crc_defined.clear();
    subs->crcs.clear();
    for (size_t i = 0; i < db->folders.size(); ++i) {
      subs->sizes.push_back(SzAr_GetFolderUnpackSize(db, static_cast<uint32_t>(i)));
      subs->crc_defined.push_back(db->folders[i].crc_defined);
      subs->crcs.push_back(db->folders[i].crc);
    }
  }
  return type == kEnd ? kSzOk : kSzErrorArchive;
}

int ReadFilesInfo(ByteReader* reader, CSzArEx* db, const SubStreams& subs) {
  uint64_t num_files = 0;
  // Files beyond the streams need at least one bit each.
  const uint64_t limit =
      std::min<uint64_t>(kMaxFiles, subs.sizes.size() + uint64_t{8} * reader->Remaining());
  RINOK(reader->ReadBounded(limit, &num_files));
  const size_t n = static_cast<size_t>(num_files);
  std::vector<bool> empty_stream(n, false);
  std::vector<bool> empty_file;
  size_t num_empty = 0;
  bool have_names = false;
  db->num_files = static_cast<uint32_t>(n);
  db->mtime_defined.assign(n, false);
  db->mtimes.assign(n, 0);
  db->name_offsets.assign(n + 1, 0);
  db->names.clear();

  for (;;) {
    uint8_t type = 0;
    RINOK(reader->ReadByte(&type));
    if (type == kEnd)
      break;
    uint64_t size = 0;
    RINOK(reader->ReadBounded(reader->Remaining(), &size));
    ByteReader property(reader->current(), static_cast<size_t>(size));
    RINOK(reader->Skip(size));
    switch (type) {
      case kEmptyStream:
        RINOK(property.ReadBits(n, &empty_stream));
        num_empty = static_cast<size_t>(std::count(empty_stream.begin(), empty_stream.end(), true));
        empty_file.assign(num_empty, false);
        break;
      case kEmptyFile:
        RINOK(property.ReadBits(num_empty, &empty_file));
        break;
      case kName: {
        uint8_t external = 0;
        RINOK(property.ReadByte(&external));
        if (external != 0)
          return kSzErrorUnsupported;
        const size_t bytes = property.Remaining();
        if (bytes % 2 != 0)
          return kSzErrorArchive;
        db->names.resize(bytes / 2);
        for (size_t i = 0; i < db->names.size(); ++i)
          db->names[i] = static_cast<uint16_t>(property.current()[2 * i] |
                                               (property.current()[2 * i + 1] << 8));
        size_t file = 0;
        for (size_t i = 0; i < db->names.size(); ++i) {
          if (db->names[i] != 0)
            continue;
          if (file >= n)
            return kSzErrorArchive;
          db->name_offsets[++file] = i + 1;
        }
        if (file != n || (n > 0 && db->name_offsets[n] != db->names.size()))
          return kSzErrorArchive;
        have_names = true;
        property.Skip(bytes);
        break;
      }
      case kMTime: {
        RINOK(property.ReadDefinedBits(n, &db->mtime_defined));
        uint8_t external = 0;
        RINOK(property.ReadByte(&external));
        if (external != 0)
          return kSzErrorUnsupported;
        for (size_t i = 0; i < n; ++i) {
          if (db->mtime_defined[i])
            RINOK(property.ReadUInt64(&db->mtimes[i]));
        }
        break;
      }
      default:
        property.Skip(property.Remaining());
        break;
    }
    if (property.Remaining() != 0)
      return kSzErrorArchive;
  }
  if (!have_names)
    db->names.clear();
  if (n - num_empty != subs.sizes.size())
    return kSzErrorArchive;

  // Files with data take the streams in order, folder by folder.
  db->unpack_positions.assign(n + 1, 0);
  db->file_to_folder.assign(n, kSzNoFolder);
  db->folder_to_first_file.assign(db->folders.size() + 1, 0);
  db->is_dir.assign(n, false);
  db->crc_defined.assign(n, false);
  db->crcs.assign(n, 0);
  size_t folder = 0;
  uint32_t left_in_folder = 0;
  bool started = false;
  size_t stream = 0;
  size_t empty_index = 0;
  uint64_t position = 0;
  for (size_t i = 0; i < n; ++i) {
    db->unpack_positions[i] = position;
    if (empty_stream[i]) {
      db->is_dir[i] = !empty_file[empty_index++];
      continue;
    }
    if (left_in_folder == 0) {
      if (started)
        ++folder;
      while (folder < db->folders.size() && subs.per_folder[folder] == 0)
        db->folder_to_first_file[folder++] = static_cast<uint32_t>(i);
      if (folder >= db->folders.size())
        return kSzErrorArchive;
      db->folder_to_first_file[folder] = static_cast<uint32_t>(i);
      left_in_folder = subs.per_folder[folder];
      started = true;
    }
    db->file_to_folder[i] = static_cast<uint32_t>(folder);
    db->crc_defined[i] = subs.crc_defined[stream];
    db->crcs[i] = subs.crcs[stream];
    position += subs.sizes[stream];
    ++stream;
    --left_in_folder;
  }
  db->unpack_positions[n] = position;
  for (size_t f = started ? folder + 1 : 0; f <= db->folders.size(); ++f)
    db->folder_to_first_file[f] = static_cast<uint32_t>(n);
  return kSzOk;
}

int ReadHeader(ByteReader* reader, CSzArEx* db, uint64_t archive_length) {
  uint8_t type = 0;
  RINOK(reader->ReadByte(&type));
  if (type == kArchiveProperties) {
    for (;;) {
      uint8_t property = 0;
      RINOK(reader->ReadByte(&property));
      if (property == 0)
        break;
      uint64_t size = 0;
      RINOK(reader->ReadNumber(&size));
      RINOK(reader->Skip(size));
    }
    RINOK(reader->ReadByte(&type));
  }
  if (type == kAdditionalStreamsInfo)
    return kSzErrorUnsupported;
  SubStreams subs;
  if (type == kMainStreamsInfo) {
    RINOK(ReadStreamsInfo(reader, db, &subs, archive_length));
    RINOK(reader->ReadByte(&type));
  }
  if (type == kFilesInfo) {
    RINOK(ReadFilesInfo(reader, db, subs));
    RINOK(reader->ReadByte(&type));
  } else if (!subs.sizes.empty()) {
    return kSzErrorArchive;
  } else {
    db->unpack_positions.assign(1, 0);
    db->folder_to_first_file.assign(db->folders.size() + 1, 0);
    db->name_offsets.assign(1, 0);
  }
  return type == kEnd ? kSzOk : kSzErrorArchive;
}

struct FreeDeleter {
  void operator()(uint8_t* p) const { base::UncheckedFree(p); }
};
using Buffer = std::unique_ptr<uint8_t, FreeDeleter>;

Buffer Allocate(size_t size) {
  void* memory = nullptr;
  if (!base::UncheckedMalloc(size, &memory))
    return nullptr;
  return Buffer(static_cast<uint8_t*>(memory));
}

}  // namespace

int LookToRead::SeekTo(uint64_t offset) {
  if (offset > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return kSzErrorRead;
  pos_ = size_ = 0;
  int64_t position = static_cast<int64_t>(offset);
  return stream_->Seek(&position, kSzSeekSet);
}

int LookToRead::GetLength(uint64_t* length) {
  pos_ = size_ = 0;
  int64_t position = 0;
  RINOK(stream_->Seek(&position, kSzSeekEnd));
  if (position < 0)
    return kSzErrorRead;
  *length = static_cast<uint64_t>(position);
  return kSzOk;
}

int LookToRead::Look(const uint8_t** bytes, size_t* size) {
  if (pos_ == size_) {
    pos_ = 0;
    size_ = kBufferSize;
    const int result = stream_->Read(buffer_, &size_);
    if (result != kSzOk) {
      size_ = 0;
      return result;
    }
  }
  *bytes = buffer_ + pos_;
  *size = std::min(*size, size_ - pos_);
  return kSzOk;
}

int LookToRead::ReadExact(uint8_t* out, size_t size) {
  while (size > 0) {
    const uint8_t* bytes = nullptr;
    size_t available = size;
    RINOK(Look(&bytes, &available));
    if (available == 0)
      return kSzErrorInputEof;
    memcpy(out, bytes, available);
    Skip(available);
    out += available;
    size -= available;
  }
  return kSzOk;
}

void SzArEx_Init(CSzArEx* db) {
  *db = CSzArEx();
}

void SzArEx_Free(CSzArEx* db) {
  *db = CSzArEx();
}

uint64_t SzAr_GetFolderUnpackSize(const CSzArEx* db, uint32_t folder_index) {
  const CSzFolder& folder = db->folders[folder_index];
  return folder.unpack_sizes.empty() ? 0 : folder.unpack_sizes[folder.main_out];
}

size_t SzArEx_GetFileNameUtf16(const CSzArEx* db, size_t file_index, uint16_t* dest) {
  if (db->names.empty() || file_index >= db->num_files)
    return 0;
  const size_t start = db->name_offsets[file_index];
  const size_t length = db->name_offsets[file_index + 1] - start;
  if (dest)
    memcpy(dest, db->names.data() + start, length * sizeof(uint16_t));
  return length;
}

int SzArEx_Open(CSzArEx* db, LookToRead* stream) {
  SzArEx_Init(db);
  uint8_t header[kSignatureHeaderSize];
  RINOK(stream->SeekTo(0));
  const int read = stream->ReadExact(header, sizeof(header));
  if (read == kSzErrorInputEof)
    return kSzErrorNoArchive;
  RINOK(read);
  if (memcmp(header, kSignature, sizeof(kSignature)) != 0)
    return kSzErrorNoArchive;
  if (header[6] != 0)
    return kSzErrorUnsupported;
  if (CrcCalc(header + 12, 20) != GetUi32(header + 8))
    return kSzErrorCrc;
  const uint64_t next_offset = GetUi64(header + 12);
  const uint64_t next_size = GetUi64(header + 20);
  const uint32_t next_crc = GetUi32(header + 28);

  uint64_t archive_length = 0;
  RINOK(stream->GetLength(&archive_length));
  if (next_size == 0) {
    db->unpack_positions.assign(1, 0);
    db->folder_to_first_file.assign(1, 0);
    db->name_offsets.assign(1, 0);
    return kSzOk;
  }
  if (next_size > kSzMaxHeaderSize || next_offset > archive_length ||
      kSignatureHeaderSize + next_offset > archive_length ||
      next_size > archive_length - kSignatureHeaderSize - next_offset) {
    return kSzErrorInputEof;
  }
  Buffer buffer = Allocate(static_cast<size_t>(next_size));
  if (!buffer)
    return kSzErrorMem;
  RINOK(stream->SeekTo(kSignatureHeaderSize + next_offset));
  RINOK(stream->ReadExact(buffer.get(), static_cast<size_t>(next_size)));
  if (CrcCalc(buffer.get(), static_cast<size_t>(next_size)) != next_crc)
    return kSzErrorCrc;

  size_t size = static_cast<size_t>(next_size);
  for (int level = 0;; ++level) {
    ByteReader reader(buffer.get(), size);
    uint8_t type = 0;
    RINOK(reader.ReadByte(&type));
    if (type == kHeader) {
      const int result = ReadHeader(&reader, db, archive_length);
      if (result != kSzOk)
        SzArEx_Free(db);
      return result;
    }
    if (type != kEncodedHeader || level >= kMaxEncodedHeaderLevels)
      return kSzErrorArchive;
    CSzArEx encoded;
    SubStreams subs;
    RINOK(ReadStreamsInfo(&reader, &encoded, &subs, archive_length));
    if (encoded.folders.size() != 1)
      return kSzErrorArchive;
    const uint64_t unpack_size = SzAr_GetFolderUnpackSize(&encoded, 0);
    if (unpack_size == 0 || unpack_size > kSzMaxHeaderSize)
      return kSzErrorArchive;
    Buffer decoded = Allocate(static_cast<size_t>(unpack_size));
    if (!decoded)
      return kSzErrorMem;
    RINOK(SzAr_DecodeFolder(&encoded, 0, stream, encoded.data_pos, decoded.get(),
                            static_cast<size_t>(unpack_size)));
    if (encoded.folders[0].crc_defined &&
        CrcCalc(decoded.get(), static_cast<size_t>(unpack_size)) != encoded.folders[0].crc) {
      return kSzErrorCrc;
    }
    buffer = std::move(decoded);
    size = static_cast<size_t>(unpack_size);
  }
}

}  // namespace seven_zip
