#ifndef ZELL_COMMON_SURFACES_FRAME_SINK_ID_H_
#define ZELL_COMMON_SURFACES_FRAME_SINK_ID_H_

#include <stddef.h>
#include <stdint.h>

#include <compare>
#include <functional>
#include <iosfwd>
#include <string>

namespace zell {

// Names a frame sink: the client that owns it and the sink within that
// client. (0, 0) is the invalid id; any other pair is valid. Ids order by
// client id, then sink id, both unsigned.
class FrameSinkId {
 public:
  constexpr FrameSinkId() = default;
  constexpr FrameSinkId(uint32_t client_id, uint32_t sink_id)
      : client_id_(client_id), sink_id_(sink_id) {}

  constexpr bool is_valid() const { return client_id_ != 0 || sink_id_ != 0; }
  constexpr uint32_t client_id() const { return client_id_; }
  constexpr uint32_t sink_id() const { return sink_id_; }

  size_t hash() const;
  // "FrameSinkId(<client id>, <sink id>)".
  std::string ToString() const;

  friend constexpr bool operator==(const FrameSinkId&, const FrameSinkId&) =
      default;
  friend constexpr auto operator<=>(const FrameSinkId&, const FrameSinkId&) =
      default;

 private:
  uint32_t client_id_ = 0;
  uint32_t sink_id_ = 0;
};

std::ostream& operator<<(std::ostream& out, const FrameSinkId& id);

struct FrameSinkIdHash {
  size_t operator()(const FrameSinkId& id) const { return id.hash(); }
};

}  // namespace zell

template <>
struct std::hash<zell::FrameSinkId> {
  size_t operator()(const zell::FrameSinkId& id) const { return id.hash(); }
};

#endif  // ZELL_COMMON_SURFACES_FRAME_SINK_ID_H_
