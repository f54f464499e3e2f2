#ifndef WIRRA_PUBLIC_CPP_BASE_GENERIC_PENDING_RECEIVER_H_
#define WIRRA_PUBLIC_CPP_BASE_GENERIC_PENDING_RECEIVER_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/system/message_pipe.h"

namespace wirra {

// A pending receiver whose interface is known by name only: it carries the
// name beside the pipe, so that a receiver of many interfaces can route it.
// Move-only.
class GenericPendingReceiver {
 public:
  GenericPendingReceiver();
  GenericPendingReceiver(std::string_view interface_name, ScopedMessagePipeHandle pipe);
  template <typename Interface>
  GenericPendingReceiver(PendingReceiver<Interface> receiver)  // NOLINT: implicit on purpose
      : GenericPendingReceiver(Interface::Name_, receiver.PassPipe()) {}
  GenericPendingReceiver(GenericPendingReceiver&&) noexcept;
  GenericPendingReceiver& operator=(GenericPendingReceiver&&) noexcept;
  GenericPendingReceiver(const GenericPendingReceiver&) = delete;
  GenericPendingReceiver& operator=(const GenericPendingReceiver&) = delete;
  ~GenericPendingReceiver();

  bool is_valid() const { return pipe_.is_valid(); }
  explicit operator bool() const { return is_valid(); }
  // Closes the pipe and forgets the name.
  void reset();

  // Set exactly while the pipe is.
  const std::optional<std::string>& interface_name() const { return interface_name_; }

  [[nodiscard]] ScopedMessagePipeHandle PassPipe();
  // The pipe when the name is |interface_name| (this is then reset), else
  // an invalid handle (and this is left as it was).
  [[nodiscard]] ScopedMessagePipeHandle PassPipeIfNameIs(std::string_view interface_name);

  // The typed receiver when the name is Interface's, else an invalid one.
  template <typename Interface>
  PendingReceiver<Interface> As() {
    return PendingReceiver<Interface>(PassPipeIfNameIs(Interface::Name_));
  }

 private:
  std::optional<std::string> interface_name_;
  ScopedMessagePipeHandle pipe_;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_GENERIC_PENDING_RECEIVER_H_
