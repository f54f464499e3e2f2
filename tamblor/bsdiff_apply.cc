// Reading Tamblor patch headers and applying patches from memory, files and
// paths.

#include <string.h>

#include <algorithm>
#include <limits>

#include "base/files/file_util.h"
#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"
#include "ostrel/installer/util/seven_zip/sz_crc.h"
#include "tamblor/bsdiff.h"
#include "tamblor/file_identity.h"

namespace tamblor {
namespace {

// Create a new file (never an existing one), write, exclusive write, share
// delete.
constexpr uint32_t kTargetFlags = base::File::FLAG_CREATE | base::File::FLAG_WRITE |
                                  base::File::FLAG_WIN_EXCLUSIVE_WRITE |
                                  base::File::FLAG_WIN_SHARE_DELETE;
// Open existing, read, share delete.
constexpr uint32_t kInputFlags = 0x8021;
// Largest single write to the target file.
constexpr int kWriteChunk = 1 << 30;

enum Stream {
  kCopyCounts = 0,
  kExtraCounts,
  kSeeks,
  kDiffSkips,
  kDiffBytes,
  kExtraBytes,
  kTargetCrc,
};
// Streams 0 to 5 carry the target; stream 6, when it holds one varint, is
// the target's checksum.
constexpr size_t kStreamsRequired = kTargetCrc;

// A new file beside |target| that becomes the target once it is complete.
base::File CreateTemporaryTarget(const base::FilePath& target, base::FilePath* path) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    uint8_t name[6];
    base::RandBytes(name, sizeof(name));
    const base::FilePath candidate =
        target.AddExtensionASCII("tmp-" + base::HexEncode(name, sizeof(name)));
    base::File file(candidate, kTargetFlags);
    if (file.IsValid() || file.error_details() != base::File::FILE_ERROR_EXISTS) {
      if (file.IsValid())
        *path = candidate;
      return file;
    }
  }
  return base::File();
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t length) {
  return seven_zip::CrcUpdate(seven_zip::kCrcInitValue, data, length);
}

PatchStatus ReadBsdiffHeader(ByteSource* patch, PatchHeader* header) {
  if (!patch->Read(reinterpret_cast<uint8_t*>(header->tag), sizeof(header->tag)) ||
      !patch->ReadVarint32(&header->source_length) ||
      !patch->ReadVarint32(&header->source_crc) || !patch->ReadVarint32(&header->target_length)) {
    return kPatchReadError;
  }
  if (memcmp(header->tag, kPatchTag, sizeof(kPatchTag)) != 0)
    return kPatchMalformed;
  return kPatchOk;
}

PatchStatus ApplyBsdiffPatchData(const PatchHeader& header,
                                 const ByteSource& patch,
                                 const uint8_t* source,
                                 size_t source_length,
                                 ByteSink* target) {
  ByteSourceSet set;
  if (!set.Init(patch))
    return kPatchReadError;
  if (set.count() < kStreamsRequired)
    return kPatchReadError;
  if (header.target_length > kMaxTargetLength)
    return kPatchMalformed;
  ByteSource* copy_counts = set.stream(kCopyCounts);
  ByteSource* extra_counts = set.stream(kExtraCounts);
  ByteSource* seeks = set.stream(kSeeks);
  ByteSource* diff_skips = set.stream(kDiffSkips);
  ByteSource* diff_bytes = set.stream(kDiffBytes);
  ByteSource* extra_stream = set.stream(kExtraBytes);
  // A patch that declares only six streams has no checksum stream.
  ByteSource no_crc;
  ByteSource* crc_stream = set.count() > kTargetCrc ? set.stream(kTargetCrc) : &no_crc;

  const uint8_t* extra = extra_stream->current();
  const uint8_t* const extra_end = extra_stream->end();
  extra_stream->Skip(extra_stream->Remaining());

  const uint64_t start_length = target->length();
  if (header.target_length != 0 && !target->Reserve(start_length + header.target_length))
    return kPatchOutOfMemory;
  uint64_t room = header.target_length;

  uint32_t pending = 0;
  if (!diff_skips->ReadVarint32(&pending))
    return kPatchMalformed;

  size_t position = 0;
  while (!copy_counts->Empty()) {
    uint32_t copy = 0;
    uint32_t extra_count = 0;
    int32_t seek = 0;
    if (!copy_counts->ReadVarint32(&copy) || !extra_counts->ReadVarint32(&extra_count) ||
        !seeks->ReadVarint32Signed(&seek)) {
      return kPatchMalformed;
    }
    if (copy > source_length - position)
      return kPatchMalformed;
    if (static_cast<uint64_t>(copy) + extra_count > room)
      return kPatchMalformed;
    room -= static_cast<uint64_t>(copy) + extra_count;
    for (uint32_t i = 0; i < copy;) {
      // A run of zero differences is copied in one write.
      if (pending > 0) {
        const uint32_t run = std::min(pending, copy - i);
        if (!target->Write(source + position + i, run))
          return kPatchOutOfMemory;
        pending -= run;
        i += run;
        continue;
      }
      uint8_t difference = 0;
      if (!diff_skips->ReadVarint32(&pending) || !diff_bytes->Read(&difference, 1))
        return kPatchMalformed;
      const uint8_t byte = static_cast<uint8_t>(source[position + i] + difference);
      if (!target->Write(&byte, 1))
        return kPatchOutOfMemory;
      ++i;
    }
    if (extra_count > static_cast<size_t>(extra_end - extra))
      return kPatchMalformed;
    if (!target->Write(extra, extra_count))
      return kPatchOutOfMemory;
    extra += extra_count;
    const int64_t next = static_cast<int64_t>(position) + copy + seek;
    if (next < 0 || next > static_cast<int64_t>(source_length))
      return kPatchMalformed;
    position = static_cast<size_t>(next);
  }
  if (!extra_counts->Empty() || !seeks->Empty() || !diff_skips->Empty() || !diff_bytes->Empty() ||
      extra != extra_end) {
    return kPatchMalformed;
  }
  // The target may come out shorter than declared. A checksum stream is
  // optional: an empty one, or one that is not a single varint, is passed
  // over; a single varint must match the target produced.
  uint32_t expected_crc = 0;
  if (crc_stream->ReadVarint32(&expected_crc) && crc_stream->Empty()) {
    const uint64_t produced = target->length() - start_length;
    if (Crc32(target->data() + start_length, static_cast<size_t>(produced)) != expected_crc)
      return kPatchMalformed;
  }
  return kPatchOk;
}

PatchStatus ApplyBsdiffPatch(const ByteSource& source, const ByteSource& patch, ByteSink* target) {
  ByteSource patch_reader = patch;
  PatchHeader header;
  const PatchStatus status = ReadBsdiffHeader(&patch_reader, &header);
  if (status != kPatchOk)
    return status;
  if (source.Remaining() != header.source_length)
    return kPatchMalformed;
  if (Crc32(source.current(), source.Remaining()) != header.source_crc)
    return kPatchCrcMismatch;
  return ApplyBsdiffPatchData(header, patch_reader, source.current(), source.Remaining(), target);
}

bool MapWholeFile(base::MemoryMappedFile* mapping, base::File file) {
  return file.IsValid() && mapping->Initialize(std::move(file), base::MemoryMappedFile::READ_ONLY);
}

PatchStatus ApplyBsdiffPatchFiles(base::File source, base::File patch, base::File target) {
  base::MemoryMappedFile source_mapping;
  if (!MapWholeFile(&source_mapping, std::move(source)))
    return kPatchReadError;
  base::MemoryMappedFile patch_mapping;
  if (!MapWholeFile(&patch_mapping, std::move(patch)))
    return kPatchReadError;
  ByteSource source_bytes(source_mapping.data(), source_mapping.length());
  ByteSource patch_bytes(patch_mapping.data(), patch_mapping.length());
  ByteSink sink;
  PatchStatus status = ApplyBsdiffPatch(source_bytes, patch_bytes, &sink);
  if (status == kPatchOk) {
    if (!target.IsValid()) {
      status = kPatchWriteError;
    } else {
      // Written in pieces so that no count is narrowed.
      uint64_t offset = 0;
      while (offset < sink.length()) {
        const int chunk =
            static_cast<int>(std::min<uint64_t>(sink.length() - offset, kWriteChunk));
        const int written = target.Write(static_cast<int64_t>(offset),
                                         reinterpret_cast<const char*>(sink.data() + offset),
                                         chunk);
        if (written != chunk) {
          status = kPatchWriteError;
          break;
        }
        offset += static_cast<uint64_t>(chunk);
      }
    }
  }
  sink.Clear();
  target.Close();
  return status;
}

PatchStatus ApplyBsdiffPatchPaths(const base::FilePath& source,
                                  const base::FilePath& patch,
                                  const base::FilePath& target) {
  base::File patch_file(patch, kInputFlags);
  base::File source_file(source, kInputFlags);
  // The target is written to a new file beside it and moved into place only
  // on success, so that a failure never costs an existing file. A target that
  // is the source or the patch (under any name), or that is no plain file, is
  // refused before anything is written.
  base::FilePath final_target = target;
  FileIdentity target_identity;
  const bool target_exists = GetFileIdentity(target, &target_identity);
  if (target_exists) {
    if (!target_identity.regular)
      return kPatchWriteError;
    for (const base::FilePath* input : {&source, &patch}) {
      FileIdentity input_identity;
      if (GetFileIdentity(*input, &input_identity) && input_identity.SameFileAs(target_identity))
        return kPatchWriteError;
    }
    // A link is replaced by way of the file it names.
    base::FilePath resolved;
    if (base::NormalizeFilePath(target, &resolved))
      final_target = resolved;
  }
  base::FilePath temporary;
  base::File target_file = CreateTemporaryTarget(final_target, &temporary);
  PatchStatus status =
      ApplyBsdiffPatchFiles(std::move(source_file), std::move(patch_file), std::move(target_file));
  if (status == kPatchOk) {
#if !defined(_WIN32)
    int mode = 0;
    if (target_exists && base::GetPosixFilePermissions(final_target, &mode))
      base::SetPosixFilePermissions(temporary, mode);
#endif
    if (!base::ReplaceFile(temporary, final_target, nullptr))
      status = kPatchWriteError;
  }
  if (status != kPatchOk && !temporary.empty())
    base::DeleteFile(temporary);
  return status;
}

}  // namespace tamblor
