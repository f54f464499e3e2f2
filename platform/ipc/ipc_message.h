#ifndef IPC_IPC_MESSAGE_H_
#define IPC_IPC_MESSAGE_H_

#include <stddef.h>
#include <stdint.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "base/pickle.h"
#include "wirra/public/cpp/system/handle.h"

namespace IPC {

// The handles that travel with a message, by index; each is taken out at
// most once.
class MessageAttachmentSet {
 public:
  MessageAttachmentSet() = default;
  MessageAttachmentSet(const MessageAttachmentSet&) = delete;
  MessageAttachmentSet& operator=(const MessageAttachmentSet&) = delete;

  size_t size() const { return handles_.size(); }
  bool empty() const { return handles_.empty(); }

  // Appends |handle|; returns its index.
  size_t Add(wirra::ScopedHandle handle) {
    handles_.push_back(std::move(handle));
    return handles_.size() - 1;
  }

  // The handle at |index|, now owned by the caller; invalid when |index| is
  // outside the set or its handle was taken already.
  wirra::ScopedHandle Take(size_t index) {
    if (index >= handles_.size())
      return wirra::ScopedHandle();
    return std::move(handles_[index]);
  }

 private:
  std::vector<wirra::ScopedHandle> handles_;
};

// A legacy message: a pickle with an 8-byte header (the payload size, then
// a word nothing reads) and a set of attached handles. Parameter traits
// write values into it and read them back through a base::PickleIterator;
// values that own handles write the handle's index in the attachment set.
class Message : public base::Pickle {
 public:
  struct Header : base::Pickle::Header {
    uint32_t unused;
  };
  static_assert(sizeof(Header) == 8);

  // An empty message.
  Message() : base::Pickle(sizeof(Header)) {}

  // A copy of the complete message in |data| (header and payload, no
  // attachments). Bytes that are not a message with this header give an
  // invalid message, from which every read fails.
  Message(const char* data, size_t data_len) : base::Pickle(data, data_len) {}

  Message(Message&&) noexcept = default;
  Message& operator=(Message&&) noexcept = default;
  ~Message() override = default;

  bool IsValid() const { return data() != nullptr && header_size() == sizeof(Header); }

  // Moves |handle| into the attachments and writes its index. An invalid
  // handle writes nothing and returns false.
  bool WriteAttachment(wirra::ScopedHandle handle) {
    if (!handle.is_valid())
      return false;
    const size_t index = attachment_set()->Add(std::move(handle));
    if (index > static_cast<size_t>(INT_MAX))
      return false;
    WriteInt(static_cast<int>(index));
    return true;
  }

  // Reads an index and takes that attachment: false when the index is
  // missing, negative, outside the set or names a handle taken already.
  [[nodiscard]] bool ReadAttachment(base::PickleIterator* iter,
                                    wirra::ScopedHandle* handle) const {
    int index;
    if (!IsValid() || !iter->ReadInt(&index) || index < 0)
      return false;
    wirra::ScopedHandle taken = attachment_set()->Take(static_cast<size_t>(index));
    if (!taken.is_valid())
      return false;
    *handle = std::move(taken);
    return true;
  }

  // The attachments; readers take handles out of a const message.
  MessageAttachmentSet* attachment_set() const {
    if (!attachments_)
      attachments_ = std::make_unique<MessageAttachmentSet>();
    return attachments_.get();
  }
  bool HasAttachments() const { return attachments_ && !attachments_->empty(); }

 private:
  mutable std::unique_ptr<MessageAttachmentSet> attachments_;
};

}  // namespace IPC

#endif  // IPC_IPC_MESSAGE_H_
