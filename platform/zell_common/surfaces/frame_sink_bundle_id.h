#ifndef ZELL_COMMON_SURFACES_FRAME_SINK_BUNDLE_ID_H_
#define ZELL_COMMON_SURFACES_FRAME_SINK_BUNDLE_ID_H_

#include <stddef.h>
#include <stdint.h>

#include <compare>
#include <functional>
#include <iosfwd>
#include <string>

namespace zell {

// Names a frame sink bundle: the owning client and the bundle within it. The
// sinks of a bundle are (client id, sink id) for their own sink ids. (0, 0)
// is the invalid id.
class FrameSinkBundleId {
 public:
  constexpr FrameSinkBundleId() = default;
  constexpr FrameSinkBundleId(uint32_t client_id, uint32_t bundle_id)
      : client_id_(client_id), bundle_id_(bundle_id) {}

  constexpr bool is_valid() const { return client_id_ != 0 || bundle_id_ != 0; }
  constexpr uint32_t client_id() const { return client_id_; }
  constexpr uint32_t bundle_id() const { return bundle_id_; }

  size_t hash() const;
  // "FrameSinkBundleId(<client id>, <bundle id>)".
  std::string ToString() const;

  friend constexpr bool operator==(const FrameSinkBundleId&,
                                   const FrameSinkBundleId&) = default;
  friend constexpr auto operator<=>(const FrameSinkBundleId&,
                                    const FrameSinkBundleId&) = default;

 private:
  uint32_t client_id_ = 0;
  uint32_t bundle_id_ = 0;
};

std::ostream& operator<<(std::ostream& out, const FrameSinkBundleId& id);

struct FrameSinkBundleIdHash {
  size_t operator()(const FrameSinkBundleId& id) const { return id.hash(); }
};

}  // namespace zell

template <>
struct std::hash<zell::FrameSinkBundleId> {
  size_t operator()(const zell::FrameSinkBundleId& id) const {
    return id.hash();
  }
};

#endif  // ZELL_COMMON_SURFACES_FRAME_SINK_BUNDLE_ID_H_
