#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_MESSAGE_FRAGMENT_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_MESSAGE_FRAGMENT_H_

#include <stddef.h>
#include <stdint.h>

#include <new>
#include <string>

#include "base/check.h"
#include "base/check_op.h"
#include "wirra/public/cpp/bindings/lib/array_internal.h"
#include "wirra/public/cpp/bindings/message.h"

namespace wirra::internal {

// The element limit of arrays written into messages that refuse oversized
// arrays, lowered while an object lives so that tests see the refusal
// without a vector of gigabytes. Not nested across threads.
class ScopedArrayWriteLimitForTesting {
 public:
  explicit ScopedArrayWriteLimitForTesting(uint32_t max_elements);
  ScopedArrayWriteLimitForTesting(const ScopedArrayWriteLimitForTesting&) = delete;
  ScopedArrayWriteLimitForTesting& operator=(const ScopedArrayWriteLimitForTesting&) = delete;
  ~ScopedArrayWriteLimitForTesting();

 private:
  uint32_t previous_;
};

// The lowered limit, or 0 when none is set.
uint32_t ArrayWriteLimitForTesting();

// Why a message was refused: `num_elements` above `max_elements`.
std::string OversizedArrayRefusal(size_t num_elements, uint32_t max_elements);

// Writer cursor: the message being written and the offset of the object
// allocated through it, or none when a nullable value was absent. Addresses
// are recomputed on every access, since allocating may move the data.
template <typename T>
class MessageFragment {
 public:
  static constexpr size_t kInvalidIndex = static_cast<size_t>(-1);

  explicit MessageFragment(Message& message) : message_(message) {}
  MessageFragment(const MessageFragment&) = delete;
  MessageFragment& operator=(const MessageFragment&) = delete;

  Message& message() { return message_; }
  Buffer* buffer() { return message_.payload_buffer(); }

  bool is_null() const { return index_ == kInvalidIndex; }
  size_t index() const { return index_; }

  T* data() {
    DCHECK(!is_null());
    return buffer()->template Get<T>(index_);
  }
  T* operator->() { return data(); }

  // A record, map or out-of-line union: sizeof(T) zero-filled bytes,
  // constructed in place (the constructor writes the header).
  void Allocate()
    requires(!IsArrayData<T>::value)
  {
    index_ = buffer()->Allocate(sizeof(T));
    new (data()) T();
  }

  // An object already in the message (an inline union in its parent).
  void Claim(size_t offset) { index_ = offset; }

  // An array of |num_elements|: 8 + n x width bytes with the header
  // written. More elements than the width allows ends the process.
  void AllocateArrayData(size_t num_elements)
    requires(IsArrayData<T>::value)
  {
    using Traits = typename T::Traits;
    CHECK_LE(num_elements, Traits::kMaxNumElements);
    const uint32_t n = static_cast<uint32_t>(num_elements);
    const uint32_t num_bytes = Traits::GetStorageSize(n);
    index_ = buffer()->Allocate(num_bytes);
    const ArrayHeader header{num_bytes, n};
    memcpy(static_cast<void*>(data()), &header, sizeof(header));
  }

  // The same, except that in a message that refuses oversized arrays a
  // count above the limit refuses the message (Message::RefuseSending)
  // and leaves the fragment null. False then; nothing is allocated.
  bool AllocateArrayDataOrRefuse(size_t num_elements)
    requires(IsArrayData<T>::value)
  {
    if (message_.refuses_oversized_arrays()) {
      uint32_t max_elements = T::Traits::kMaxNumElements;
      if (const uint32_t lowered = ArrayWriteLimitForTesting(); lowered && lowered < max_elements)
        max_elements = lowered;
      if (num_elements > max_elements) {
        message_.RefuseSending(OversizedArrayRefusal(num_elements, max_elements));
        return false;
      }
    }
    AllocateArrayData(num_elements);
    return true;
  }

 private:
  Message& message_;
  size_t index_ = kInvalidIndex;
};

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_MESSAGE_FRAGMENT_H_
