/*
 * Compares, hashes and prints local surface ids. The relations build on IsNewerThan, which is a
 * partial order: two ids may be unequal with neither one newer. Both hashes take their fields from
 * AddTo and differ in how the hasher finishes.
 */
#include "zell_common/surfaces/local_surface_id.h"

#include <ostream>

#include "base/strings/stringprintf.h"
#include "zell_common/id_hash.h"

namespace zell {
namespace {

// The order of these calls is part of the persistent hash's value; changing it would alter every
// id's hash.
void AddTo(IdHasher& hasher, const LocalSurfaceId& id) {
  hasher.Add(id.parent_sequence_number());
  hasher.Add(id.child_sequence_number());
  hasher.Add(id.embed_token());
}

}  // namespace

bool LocalSurfaceId::IsNewerThan(const LocalSurfaceId& other) const {
  if (embed_token_ != other.embed_token_)
    return false;
  const bool parent_ge = parent_sequence_number_ >= other.parent_sequence_number_;
  const bool child_ge = child_sequence_number_ >= other.child_sequence_number_;
  // Equal ids pass both >= tests, so the last clause has to rule them out. With one token, (4, 2)
  // against (3, 3) has parent_ge true but child_ge false, so it is not newer.
  return parent_ge && child_ge &&
         (parent_sequence_number_ != other.parent_sequence_number_ ||
          child_sequence_number_ != other.child_sequence_number_);
}

bool LocalSurfaceId::IsSameOrNewerThan(const LocalSurfaceId& other) const {
  return *this == other || IsNewerThan(other);
}

bool LocalSurfaceId::IsNewerThanOrEmbeddingChanged(
    const LocalSurfaceId& other) const {
  return embed_token_ != other.embed_token_ || IsNewerThan(other);
}

// The token is copied as it is, so an id with an empty token yields a result that is still
// invalid.
LocalSurfaceId LocalSurfaceId::ToSmallestId() const {
  return LocalSurfaceId(kInitialParentSequenceNumber,
                        kInitialChildSequenceNumber, embed_token_);
}

size_t LocalSurfaceId::hash() const {
  IdHasher hasher;
  AddTo(hasher, *this);
  return hasher.Fast();
}

uint32_t LocalSurfaceId::persistent_hash() const {
  IdHasher hasher;
  AddTo(hasher, *this);
  return hasher.Persistent();
}

std::string LocalSurfaceId::ToString() const {
  return base::StringPrintf("LocalSurfaceId(%u, %u, %s)",
                            parent_sequence_number_, child_sequence_number_,
                            embed_token_.ToString().c_str());
}

std::ostream& operator<<(std::ostream& out, const LocalSurfaceId& id) {
  return out << id.ToString();
}

}  // namespace zell
