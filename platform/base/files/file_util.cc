/*
 * Builds whole-file helpers on top of File and the platform functions: reading into strings,
 * writing buffers, comparing files and finding unused names. The writers all funnel into
 * WriteWhole(), which differs between them only in the open flags, and the string readers into
 * ReadFileToStringWithMaxSize(). Files are opened and closed within each call, so no state is kept
 * between calls.
 */
#include "base/files/file_util.h"

#include <algorithm>
#include <string>

#include "base/files/file_enumerator.h"
#include "base/strings/stringprintf.h"

namespace base {

namespace {

constexpr size_t kReadChunk = 64 * 1024;

// Drops a '\r' only when '\n' follows directly; a lone '\r' stays. "a\r\nb\r" becomes "a\nb\r".
void NormalizeNewlines(std::string* s) {
  std::string out;
  out.reserve(s->size());
  for (size_t i = 0; i < s->size(); ++i) {
    if ((*s)[i] == '\r' && i + 1 < s->size() && (*s)[i + 1] == '\n')
      continue;
    out.push_back((*s)[i]);
  }
  s->swap(out);
}

bool WriteWhole(const FilePath& filename, const char* data, size_t size, uint32_t open_flags) {
  // The open happens even for size 0, so writing an empty buffer with FLAG_CREATE_ALWAYS still
  // leaves an empty file and returns true.
  File file(filename, open_flags);
  if (!file.IsValid())
    return false;
  // Large buffers go out in int-sized pieces.
  while (size > 0) {
    // File takes an int size, so a piece is at most 1 GiB: 2.5 GiB goes out as 1, 1 and 0.5 GiB.
    const int piece = static_cast<int>(std::min<size_t>(size, 1 << 30));
    // A short count is a failure, and the pieces already written stay in the file.
    if (file.WriteAtCurrentPos(data, piece) != piece)
      return false;
    data += piece;
    size -= static_cast<size_t>(piece);
  }
  return true;
}

}  // namespace

bool GetFileSize(const FilePath& path, int64_t* file_size) {
  File::Info info;
  if (!GetFileInfo(path, &info))
    return false;
  *file_size = info.size;
  return true;
}

bool IsDirectoryEmpty(const FilePath& dir_path) {
  if (!DirectoryExists(dir_path))
    return false;
  FileEnumerator files(
      dir_path, false,
      FileEnumerator::FILES | FileEnumerator::DIRECTORIES | FileEnumerator::SHOW_SYM_LINKS);
  // One Next() settles it: an empty path means there was no entry.
  return files.Next().empty();
}

bool ContentsEqual(const FilePath& filename1, const FilePath& filename2) {
  File file1(filename1, File::FLAG_OPEN | File::FLAG_READ);
  File file2(filename2, File::FLAG_OPEN | File::FLAG_READ);
  if (!file1.IsValid() || !file2.IsValid())
    return false;
  File::Info info1, info2;
  // Differing sizes settle the answer without reading. Directories are refused because their
  // contents are not readable as bytes.
  if (!file1.GetInfo(&info1) || !file2.GetInfo(&info2) || info1.is_directory ||
      info2.is_directory || info1.size != info2.size)
    return false;
  std::string buf1(kReadChunk, '\0'), buf2(kReadChunk, '\0');
  for (;;) {
    const int n1 = file1.ReadAtCurrentPos(buf1.data(), static_cast<int>(kReadChunk));
    const int n2 = file2.ReadAtCurrentPos(buf2.data(), static_cast<int>(kReadChunk));
    // The sizes may have changed since GetInfo(), so the counts are compared too; unequal counts
    // would also leave the two files at different offsets for the next chunk.
    if (n1 < 0 || n2 < 0 || n1 != n2)
      return false;
    if (n1 == 0)
      return true;
    // Only the first n1 bytes are compared, as the rest of each buffer may hold bytes of an
    // earlier chunk.
    if (buf1.compare(0, static_cast<size_t>(n1), buf2, 0, static_cast<size_t>(n2)) != 0)
      return false;
  }
}

bool TextContentsEqual(const FilePath& filename1, const FilePath& filename2) {
  std::string a, b;
  if (!ReadFileToString(filename1, &a) || !ReadFileToString(filename2, &b))
    return false;
  NormalizeNewlines(&a);
  NormalizeNewlines(&b);
  return a == b;
}

bool ReadFileToString(const FilePath& path, std::string* contents) {
  // The largest size_t serves as no limit.
  return ReadFileToStringWithMaxSize(path, contents, std::numeric_limits<size_t>::max());
}

bool ReadFileToStringWithMaxSize(const FilePath& path, std::string* contents, size_t max_size) {
  if (contents)
    contents->clear();
  File file(path, File::FLAG_OPEN | File::FLAG_READ | File::FLAG_WIN_SEQUENTIAL_SCAN);
  if (!file.IsValid())
    return false;
  // Without |contents| the bytes go through a scratch chunk and are counted.
  std::string scratch;
  size_t total = 0;
  for (;;) {
    // total never exceeds max_size, because each read asks for at most room bytes, so this cannot
    // wrap.
    const size_t room = max_size - total;
    if (room == 0) {
      // At the limit: the file fits only when nothing follows.
      char probe;
      // With max_size 10, a 10-byte file gets 0 here and succeeds, while a 12-byte file yields a
      // byte and fails with its first 10 bytes kept.
      return file.ReadAtCurrentPos(&probe, 1) == 0;
    }
    const size_t want = std::min(room, kReadChunk);
    std::string& buf = contents ? *contents : scratch;
    // With contents, new bytes go after those already read; the scratch buffer is overwritten from
    // its start each time.
    const size_t old = contents ? total : 0;
    buf.resize(old + want);
    const int rv = file.ReadAtCurrentPosNoBestEffort(&buf[old], static_cast<int>(want));
    // Cuts the string back to what arrived, also on error, so no padding bytes are left behind.
    buf.resize(old + static_cast<size_t>(std::max(rv, 0)));
    if (rv < 0)
      return false;
    // Only a count of 0 marks the end; a short read just goes round again.
    if (rv == 0)
      return true;
    total += static_cast<size_t>(rv);
  }
}

int ReadFile(const FilePath& filename, char* data, int max_size) {
  if (max_size < 0)
    return -1;
  File file(filename, File::FLAG_OPEN | File::FLAG_READ);
  if (!file.IsValid())
    return -1;
  return file.ReadAtCurrentPos(data, max_size);
}

// Returns the full size or -1, never a partial count, even though part of the data may be on disk
// after a failure.
int WriteFile(const FilePath& filename, const char* data, int size) {
  if (size < 0)
    return -1;
  return WriteWhole(filename, data, static_cast<size_t>(size),
                    File::FLAG_CREATE_ALWAYS | File::FLAG_WRITE)
             ? size
             : -1;
}

bool WriteFile(const FilePath& filename, span<const uint8_t> data) {
  return WriteWhole(filename, reinterpret_cast<const char*>(data.data()), data.size(),
                    File::FLAG_CREATE_ALWAYS | File::FLAG_WRITE);
}

bool WriteFile(const FilePath& filename, StringPiece data) {
  return WriteWhole(filename, data.data(), data.size(),
                    File::FLAG_CREATE_ALWAYS | File::FLAG_WRITE);
}

bool AppendToFile(const FilePath& filename, span<const uint8_t> data) {
  // FLAG_OPEN does not create, so a missing file gives false.
  return WriteWhole(filename, reinterpret_cast<const char*>(data.data()), data.size(),
                    File::FLAG_OPEN | File::FLAG_APPEND);
}

bool AppendToFile(const FilePath& filename, StringPiece data) {
  return WriteWhole(filename, data.data(), data.size(), File::FLAG_OPEN | File::FLAG_APPEND);
}

bool CreateDirectory(const FilePath& full_path) {
  return CreateDirectoryAndGetError(full_path, nullptr);
}

bool CreateTemporaryFile(FilePath* path) {
  FilePath temp_dir;
  return GetTempDir(&temp_dir) && CreateTemporaryFileInDir(temp_dir, path);
}

bool CreateNewTempDirectory(const FilePath::StringType& prefix, FilePath* new_temp_path) {
  FilePath temp_dir;
  return GetTempDir(&temp_dir) && CreateTemporaryDirInDir(temp_dir, prefix, new_temp_path);
}

int GetUniquePathNumber(const FilePath& path) {
  if (!PathExists(path))
    return 0;
  // With "a.txt" and "a (1).txt" present the result is 2. The name is only tested, not created, so
  // it is free just at the moment of the check.
  for (int count = 1; count <= kMaxUniqueFiles; ++count) {
    if (!PathExists(path.InsertBeforeExtensionASCII(StringPrintf(" (%d)", count))))
      return count;
  }
  return -1;
}

FilePath GetUniquePath(const FilePath& path) {
  const int n = GetUniquePathNumber(path);
  if (n == 0)
    return path;
  // An empty path tells the caller that all the numbered names are taken.
  if (n < 0)
    return FilePath();
  return path.InsertBeforeExtensionASCII(StringPrintf(" (%d)", n));
}

}  // namespace base
