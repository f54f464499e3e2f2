/*
 * Derives the relations, hash and text of a surface id from its frame sink id and local surface
 * id. Surfaces of different frame sinks are not newer than one another; within one sink,
 * LocalSurfaceId decides, embed token included.
 */
#include "zell_common/surfaces/surface_id.h"

#include <ostream>

#include "base/strings/strcat.h"
#include "zell_common/id_hash.h"

namespace zell {

bool SurfaceId::IsNewerThan(const SurfaceId& other) const {
  return frame_sink_id_ == other.frame_sink_id_ &&
         local_surface_id_.IsNewerThan(other.local_surface_id_);
}

bool SurfaceId::IsSameOrNewerThan(const SurfaceId& other) const {
  return *this == other || IsNewerThan(other);
}

SurfaceId SurfaceId::ToSmallestId() const {
  return SurfaceId(frame_sink_id_, local_surface_id_.ToSmallestId());
}

// Feeds the fields of both parts to a single hasher instead of combining the parts' own hashes, so
// a field added to either id has to be added here too.
size_t SurfaceId::hash() const {
  IdHasher hasher;
  hasher.Add(frame_sink_id_.client_id());
  hasher.Add(frame_sink_id_.sink_id());
  hasher.Add(local_surface_id_.parent_sequence_number());
  hasher.Add(local_surface_id_.child_sequence_number());
  hasher.Add(local_surface_id_.embed_token());
  return hasher.Fast();
}

std::string SurfaceId::ToString() const {
  return base::StrCat({"SurfaceId(", frame_sink_id_.ToString(), ", ",
                       local_surface_id_.ToString(), ")"});
}

std::ostream& operator<<(std::ostream& out, const SurfaceId& id) {
  return out << id.ToString();
}

}  // namespace zell
