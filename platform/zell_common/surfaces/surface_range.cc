/*
 * Decides whether a range is well formed and which surfaces lie in it, and also hashes and prints
 * it. The two HasDifferent checks choose the rule for both questions: ends that share frame sink
 * and embed token are compared with each other, while otherwise a surface is measured against each
 * end on its own. The inclusive test builds on the exclusive one.
 */
#include "zell_common/surfaces/surface_range.h"

#include <ostream>

#include "base/strings/strcat.h"
#include "zell_common/id_hash.h"

namespace zell {
namespace {

void AddTo(IdHasher& hasher, const SurfaceId& id) {
  hasher.Add(id.frame_sink_id().client_id());
  hasher.Add(id.frame_sink_id().sink_id());
  hasher.Add(id.local_surface_id().parent_sequence_number());
  hasher.Add(id.local_surface_id().child_sequence_number());
  hasher.Add(id.local_surface_id().embed_token());
}

}  // namespace

bool SurfaceRange::IsValid() const {
  if (!end_.is_valid())
    return false;
  if (!start_)
    return true;
  if (!start_->is_valid())
    return false;
  // Ids of two embeddings or frame sinks do not compare.
  if (HasDifferentFrameSinkIds() || HasDifferentEmbedTokens())
    return true;
  return end_.IsSameOrNewerThan(*start_);
}

bool SurfaceRange::IsInRangeExclusive(const SurfaceId& surface) const {
  if (!start_)
    return end_.IsNewerThan(surface);
  // IsNewerThan is false across frame sinks and embeddings, so each side
  // only admits surfaces of its own embedding.
  if (HasDifferentFrameSinkIds() || HasDifferentEmbedTokens())
    return surface.IsNewerThan(*start_) || end_.IsNewerThan(surface);
  // From (2, 2) to (5, 5) in one embedding, (3, 3) is in, but (3, 1) is out: its child number is
  // below the start's.
  return surface.IsNewerThan(*start_) && end_.IsNewerThan(surface);
}

bool SurfaceRange::IsInRangeInclusive(const SurfaceId& surface) const {
  // The exclusive test rejects both ends, so they are matched by equality; a single-surface range
  // holds nothing else.
  return surface == end_ || (start_ && surface == *start_) ||
         IsInRangeExclusive(surface);
}

bool SurfaceRange::HasDifferentFrameSinkIds() const {
  return start_ && start_->frame_sink_id() != end_.frame_sink_id();
}

bool SurfaceRange::HasDifferentEmbedTokens() const {
  return start_ && !start_->HasSameEmbedTokenAs(end_);
}

size_t SurfaceRange::hash() const {
  IdHasher hasher;
  // Whether a start exists goes in first, so an end-only range feeds the hasher different input
  // from the single-surface range of that end.
  hasher.Add(uint32_t{start_.has_value()});
  if (start_)
    AddTo(hasher, *start_);
  AddTo(hasher, end_);
  return hasher.Fast();
}

std::string SurfaceRange::ToString() const {
  return base::StrCat({"SurfaceRange(start: ",
                       start_ ? start_->ToString() : std::string("none"),
                       ", end: ", end_.ToString(), ")"});
}

std::ostream& operator<<(std::ostream& out, const SurfaceRange& range) {
  return out << range.ToString();
}

}  // namespace zell
