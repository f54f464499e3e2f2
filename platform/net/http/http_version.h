#ifndef NET_HTTP_HTTP_VERSION_H_
#define NET_HTTP_HTTP_VERSION_H_

#include <stdint.h>

namespace net {

// An HTTP protocol version. 0.0 is the unknown version. Ordered by major,
// then minor value.
class HttpVersion {
 public:
  constexpr HttpVersion() = default;
  constexpr HttpVersion(uint16_t major, uint16_t minor)
      : major_(major), minor_(minor) {}

  constexpr uint16_t major_value() const { return major_; }
  constexpr uint16_t minor_value() const { return minor_; }
  constexpr bool IsValid() const { return major_ != 0 || minor_ != 0; }

  friend constexpr bool operator==(const HttpVersion&, const HttpVersion&) = default;
  friend constexpr auto operator<=>(const HttpVersion&, const HttpVersion&) = default;

 private:
  uint16_t major_ = 0;
  uint16_t minor_ = 0;
};

}  // namespace net

#endif  // NET_HTTP_HTTP_VERSION_H_
