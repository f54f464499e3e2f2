#ifndef STORAGE_INDEXED_DB_WIRRAM_IDB_WIRE_TEST_UTIL_H_
#define STORAGE_INDEXED_DB_WIRRAM_IDB_WIRE_TEST_UTIL_H_

// Builds indexed-database internals records in a message by hand (the
// library has no serializers) and validates them as a receiver would.

#include <stddef.h>
#include <stdint.h>

#include <string_view>

#include "storage/indexed_db/wirram/indexed_db_internals.wirram-shared.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"

namespace storage::wirram::test {

// Records are addressed by their byte offset in the payload, which stays
// valid while the buffer grows.
class WireBuilder {
 public:
  WireBuilder() : message_(0, 0, 0, 0, nullptr) {}

  template <typename T>
  size_t Record() {
    wirra::internal::MessageFragment<T> fragment(message_);
    fragment.Allocate();
    return fragment.index();
  }

  // An array of |n| elements of |T| (strings: char; pointers: Pointer<X>).
  template <typename T>
  size_t Array(size_t n) {
    wirra::internal::MessageFragment<wirra::internal::Array_Data<T>> fragment(message_);
    fragment.AllocateArrayData(n);
    return fragment.index();
  }

  size_t String(std::string_view text) {
    const size_t at = Array<char>(text.size());
    auto* data = At<wirra::internal::Array_Data<char>>(at);
    for (size_t i = 0; i < text.size(); ++i)
      data->at(static_cast<uint32_t>(i)) = text[i];
    return at;
  }

  template <typename T>
  T* At(size_t offset) {
    return message_.payload_buffer()->template Get<T>(offset);
  }

  // Points the slot |member| of the record at |owner| to |target| (0: null).
  template <typename T, typename P>
  void Link(size_t owner, P T::*member, size_t target) {
    (At<T>(owner)->*member).Set(target ? At<char>(target) : nullptr);
  }
  // Points element |index| of the pointer array at |array| to |target|.
  template <typename P>
  void LinkElement(size_t array, uint32_t index, size_t target) {
    At<wirra::internal::Array_Data<P>>(array)->at(index).Set(target ? At<char>(target) : nullptr);
  }

  // Validates the record of type |T| at |offset| with the context's depth
  // starting at |depth|.
  template <typename T>
  bool Validate(size_t offset, int depth = 0) {
    wirra::internal::ValidationContext context(message_.payload(), message_.payload_num_bytes(),
                                               0, 0, &message_, "storage.wirram", depth);
    return T::Validate(At<char>(offset), &context);
  }

  wirra::Message& message() { return message_; }

 private:
  wirra::Message message_;
};

}  // namespace storage::wirram::test

#endif  // STORAGE_INDEXED_DB_WIRRAM_IDB_WIRE_TEST_UTIL_H_
