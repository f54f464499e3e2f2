#ifndef TOOLS_WIRRAM_BINDINGS_TESTS_CPP_MAPPED_TYPES_H_
#define TOOLS_WIRRAM_BINDINGS_TESTS_CPP_MAPPED_TYPES_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"

// Hand-written types that the test typemap carries in place of generated
// classes.
namespace wirram_test {

// A half-open range [begin, end); the wire form is start and length.
struct Range {
  int32_t begin = 0;
  int32_t end = 0;
  friend bool operator==(const Range&, const Range&) = default;
  // Ordered, so it can be a map key.
  friend auto operator<=>(const Range&, const Range&) = default;
};

// Ref-counted: null is its own empty state.
class RefBlob : public base::RefCounted<RefBlob> {
 public:
  RefBlob() = default;
  explicit RefBlob(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) {}
  std::vector<uint8_t> bytes;

 private:
  friend class base::RefCounted<RefBlob>;
  ~RefBlob() = default;
};

// Move-only.
class Ticket {
 public:
  Ticket() = default;
  explicit Ticket(uint64_t id) : id_(std::make_unique<uint64_t>(id)) {}
  Ticket(Ticket&&) = default;
  Ticket& operator=(Ticket&&) = default;
  uint64_t id() const { return id_ ? *id_ : 0; }

 private:
  std::unique_ptr<uint64_t> id_;
};

// No default constructor: readers construct it in a std::optional.
class Stamp {
 public:
  explicit Stamp(uint32_t value) : value_(value) {}
  uint32_t value() const { return value_; }

 private:
  uint32_t value_;
};

// Two of the wire enum's three values.
enum class Switch { kDisabled, kEnabled };

using Either = std::variant<int32_t, std::string>;

// Carried as a [Native] enum: its legacy traits accept 0 to 3.
enum class PixelFormat { kUnknown, kI420, kNV12, kARGB };

}  // namespace wirram_test

#endif  // TOOLS_WIRRAM_BINDINGS_TESTS_CPP_MAPPED_TYPES_H_
