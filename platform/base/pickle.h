#ifndef BASE_PICKLE_H_
#define BASE_PICKLE_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/base_export.h"
#include "base/containers/span.h"
#include "base/strings/string_piece.h"

namespace base {

class Pickle;

// Reads the items of a Pickle in the order they were written. Every read
// checks that the item lies inside the payload: a read that would pass the
// end (including a length prefix larger than what is left, or a negative
// length) fails, returns false, and moves the iterator to the end so that
// every later read fails too. Pointers handed out stay valid as long as the
// pickle is alive and unmodified.
class BASE_EXPORT PickleIterator {
 public:
  PickleIterator() = default;
  explicit PickleIterator(const Pickle& pickle);

  [[nodiscard]] bool ReadBool(bool* result);  // only 0 and 1 are accepted
  [[nodiscard]] bool ReadInt(int* result);
  [[nodiscard]] bool ReadLong(long* result);  // written as 64 bits
  [[nodiscard]] bool ReadUInt16(uint16_t* result);
  [[nodiscard]] bool ReadUInt32(uint32_t* result);
  [[nodiscard]] bool ReadInt64(int64_t* result);
  [[nodiscard]] bool ReadUInt64(uint64_t* result);
  [[nodiscard]] bool ReadFloat(float* result);
  [[nodiscard]] bool ReadDouble(double* result);
  [[nodiscard]] bool ReadString(std::string* result);
  // The view points into the pickle.
  [[nodiscard]] bool ReadStringPiece(StringPiece* result);
  [[nodiscard]] bool ReadString16(std::u16string* result);
  [[nodiscard]] bool ReadStringPiece16(StringPiece16* result);

  // A length-prefixed blob as written by WriteData; *data points into the
  // pickle.
  [[nodiscard]] bool ReadData(const char** data, size_t* length);
  // |length| raw bytes as written by WriteBytes.
  [[nodiscard]] bool ReadBytes(const char** data, int length);

  // A non-negative int, as a size.
  [[nodiscard]] bool ReadLength(size_t* result);

  // Skips |num_bytes| raw bytes (and their padding).
  [[nodiscard]] bool SkipBytes(int num_bytes);

  bool ReachedEnd() const { return read_index_ == end_index_; }
  size_t RemainingBytes() const { return end_index_ - read_index_; }

 private:
  // Returns a pointer to the next |num_bytes| bytes and moves past them and
  // their padding, or returns nullptr (and moves to the end) when fewer are
  // left.
  const char* GetReadPointerAndAdvance(size_t num_bytes);
  template <typename T>
  bool ReadPod(T* result);

  const char* payload_ = nullptr;
  size_t read_index_ = 0;
  size_t end_index_ = 0;
};

// A flat, self-describing serialisation buffer: a header whose first field is
// the 32-bit payload size (in host byte order), followed by the payload.
// Every item written is padded with zero bytes to a multiple of 4 bytes.
// Strings and blobs carry an int length prefix.
class BASE_EXPORT Pickle {
 public:
  // The header every pickle starts with; subclasses may use a larger header
  // whose first field is this.
  struct Header {
    uint32_t payload_size;
  };

  // An empty pickle with the default header.
  Pickle();

  // An empty pickle with a header of |header_size| bytes (at least
  // sizeof(Header), a multiple of 4; checked).
  explicit Pickle(size_t header_size);

  // A pickle holding a copy of |data|, which must be a complete pickle: its
  // header size is what remains of |data_len| once the payload size that the
  // header states is taken off, and must be at least sizeof(Header) and a
  // multiple of 4. Anything else (too short, a payload size larger than the
  // data, a misaligned header) is refused: the pickle is then empty, with
  // size() 0 and no data, and reads from it fail.
  Pickle(const char* data, size_t data_len);
  static Pickle WithData(span<const uint8_t> data);

  Pickle(const Pickle& other);
  Pickle& operator=(const Pickle& other);
  Pickle(Pickle&& other) noexcept;
  Pickle& operator=(Pickle&& other) noexcept;
  virtual ~Pickle();

  // Header and payload; 0 and nullptr for a refused pickle.
  size_t size() const { return buffer_.size(); }
  const void* data() const { return buffer_.empty() ? nullptr : buffer_.data(); }

  size_t payload_size() const {
    return buffer_.empty() ? 0 : buffer_.size() - header_size_;
  }
  const char* payload() const {
    return buffer_.empty() ? nullptr : buffer_.data() + header_size_;
  }
  const char* end_of_payload() const {
    return buffer_.empty() ? nullptr : buffer_.data() + buffer_.size();
  }

  void WriteBool(bool value) { WriteInt(value ? 1 : 0); }
  void WriteInt(int value) { WritePod(value); }
  // Always 64 bits, whatever the size of long.
  void WriteLong(long value) { WritePod(static_cast<int64_t>(value)); }
  void WriteUInt16(uint16_t value) { WritePod(value); }
  void WriteUInt32(uint32_t value) { WritePod(value); }
  void WriteInt64(int64_t value) { WritePod(value); }
  void WriteUInt64(uint64_t value) { WritePod(value); }
  void WriteFloat(float value) { WritePod(value); }
  void WriteDouble(double value) { WritePod(value); }
  // An int length (in characters) then the characters. Lengths beyond
  // INT_MAX are a fatal error.
  void WriteString(StringPiece value);
  void WriteString16(StringPiece16 value);
  // An int length then the bytes.
  void WriteData(const char* data, size_t length);
  // The bytes alone, padded; read back with ReadBytes and the same length.
  void WriteBytes(const void* data, size_t length);
  void WriteBytes(span<const uint8_t> data) {
    WriteBytes(data.data(), data.size());
  }

  void Reserve(size_t additional_capacity);

  // The header as the subclass's header type.
  template <class T>
  T* headerT() {
    EnsureWritable();
    return reinterpret_cast<T*>(buffer_.data());
  }
  template <class T>
  const T* headerT() const {
    return buffer_.empty() ? nullptr
                           : reinterpret_cast<const T*>(buffer_.data());
  }

 protected:
  size_t header_size() const { return header_size_; }

 private:
  friend class PickleIterator;

  template <typename T>
  void WritePod(const T& value) {
    WriteBytes(&value, sizeof(value));
  }
  // A refused pickle turns into an empty default one on first write.
  void EnsureWritable();
  void SetPayloadSize();

  std::vector<char> buffer_;  // header then payload, exactly
  size_t header_size_ = 0;
};

}  // namespace base

#endif  // BASE_PICKLE_H_
