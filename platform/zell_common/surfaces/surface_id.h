#ifndef ZELL_COMMON_SURFACES_SURFACE_ID_H_
#define ZELL_COMMON_SURFACES_SURFACE_ID_H_

#include <stddef.h>

#include <compare>
#include <functional>
#include <iosfwd>
#include <string>

#include "zell_common/surfaces/frame_sink_id.h"
#include "zell_common/surfaces/local_surface_id.h"

namespace zell {

// Names one surface: the frame sink it belongs to and its local id there.
// Valid when both parts are valid.
class SurfaceId {
 public:
  SurfaceId() = default;
  SurfaceId(const FrameSinkId& frame_sink_id,
            const LocalSurfaceId& local_surface_id)
      : frame_sink_id_(frame_sink_id), local_surface_id_(local_surface_id) {}

  bool is_valid() const {
    return frame_sink_id_.is_valid() && local_surface_id_.is_valid();
  }

  const FrameSinkId& frame_sink_id() const { return frame_sink_id_; }
  const LocalSurfaceId& local_surface_id() const { return local_surface_id_; }

  // Same frame sink and a newer local id (same embedding).
  bool IsNewerThan(const SurfaceId& other) const;
  bool IsSameOrNewerThan(const SurfaceId& other) const;
  // Same frame sink, the oldest local id of the same embedding.
  SurfaceId ToSmallestId() const;
  bool HasSameEmbedTokenAs(const SurfaceId& other) const {
    return local_surface_id_.embed_token() ==
           other.local_surface_id_.embed_token();
  }

  size_t hash() const;
  // "SurfaceId(<frame sink id>, <local surface id>)".
  std::string ToString() const;

  // Orders by frame sink id, then local surface id.
  friend bool operator==(const SurfaceId&, const SurfaceId&) = default;
  friend std::strong_ordering operator<=>(const SurfaceId&,
                                          const SurfaceId&) = default;

 private:
  FrameSinkId frame_sink_id_;
  LocalSurfaceId local_surface_id_;
};

std::ostream& operator<<(std::ostream& out, const SurfaceId& id);

struct SurfaceIdHash {
  size_t operator()(const SurfaceId& id) const { return id.hash(); }
};

}  // namespace zell

template <>
struct std::hash<zell::SurfaceId> {
  size_t operator()(const zell::SurfaceId& id) const { return id.hash(); }
};

#endif  // ZELL_COMMON_SURFACES_SURFACE_ID_H_
