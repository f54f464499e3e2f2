#ifndef BASE_MEMORY_REF_COUNTED_MEMORY_H_
#define BASE_MEMORY_REF_COUNTED_MEMORY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/base_export.h"
#include "base/containers/span.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"

namespace base {

// Immutable bytes shared by reference between threads.
class BASE_EXPORT RefCountedMemory : public RefCountedThreadSafe<RefCountedMemory> {
 public:
  // First byte; may be null when size() is 0.
  virtual const unsigned char* front() const = 0;
  virtual size_t size() const = 0;

  const unsigned char* data() const { return front(); }
  const unsigned char* begin() const { return front(); }
  const unsigned char* end() const { return front() + size(); }
  span<const uint8_t> as_span() const { return span<const uint8_t>(front(), size()); }

  template <typename T>
  const T* front_as() const {
    return reinterpret_cast<const T*>(front());
  }

  // Byte-wise equality; null equals nothing.
  bool Equals(const scoped_refptr<RefCountedMemory>& other) const;

 protected:
  friend class RefCountedThreadSafe<RefCountedMemory>;
  RefCountedMemory();
  virtual ~RefCountedMemory();
};

// Refers to memory that outlives it (static data); never copies or frees it.
class BASE_EXPORT RefCountedStaticMemory : public RefCountedMemory {
 public:
  RefCountedStaticMemory();
  RefCountedStaticMemory(const void* data, size_t length);
  RefCountedStaticMemory(const RefCountedStaticMemory&) = delete;
  RefCountedStaticMemory& operator=(const RefCountedStaticMemory&) = delete;

  const unsigned char* front() const override;
  size_t size() const override;

 private:
  ~RefCountedStaticMemory() override;

  const unsigned char* data_;
  size_t length_;
};

// Owns a byte vector.
class BASE_EXPORT RefCountedBytes : public RefCountedMemory {
 public:
  RefCountedBytes();
  explicit RefCountedBytes(std::vector<unsigned char> initializer);
  RefCountedBytes(const unsigned char* p, size_t size);
  // `size` zero bytes.
  explicit RefCountedBytes(size_t size);
  RefCountedBytes(const RefCountedBytes&) = delete;
  RefCountedBytes& operator=(const RefCountedBytes&) = delete;

  // Swaps the contents out of `to_destroy`, leaving it empty.
  static scoped_refptr<RefCountedBytes> TakeVector(std::vector<unsigned char>* to_destroy);

  const unsigned char* front() const override;
  size_t size() const override;

  const std::vector<unsigned char>& data() const { return data_; }
  std::vector<unsigned char>& data() { return data_; }

 private:
  ~RefCountedBytes() override;

  std::vector<unsigned char> data_;
};

// Owns a string.
class BASE_EXPORT RefCountedString : public RefCountedMemory {
 public:
  RefCountedString();
  explicit RefCountedString(std::string value);
  RefCountedString(const RefCountedString&) = delete;
  RefCountedString& operator=(const RefCountedString&) = delete;

  // Swaps the contents out of `to_destroy`, leaving it empty.
  static scoped_refptr<RefCountedString> TakeString(std::string* to_destroy);

  const unsigned char* front() const override;
  size_t size() const override;

  const std::string& data() const { return data_; }
  std::string& data() { return data_; }

 private:
  ~RefCountedString() override;

  std::string data_;
};

}  // namespace base

#endif  // BASE_MEMORY_REF_COUNTED_MEMORY_H_
