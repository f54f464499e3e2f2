#ifndef ZELL_COMMON_SURFACES_LOCAL_SURFACE_ID_H_
#define ZELL_COMMON_SURFACES_LOCAL_SURFACE_ID_H_

#include <stddef.h>
#include <stdint.h>

#include <compare>
#include <functional>
#include <iosfwd>
#include <limits>
#include <string>

#include "base/unguessable_token.h"

namespace zell {

inline constexpr uint32_t kInvalidParentSequenceNumber = 0;
inline constexpr uint32_t kInvalidChildSequenceNumber = 0;
inline constexpr uint32_t kInitialParentSequenceNumber = 1;
inline constexpr uint32_t kInitialChildSequenceNumber = 1;
inline constexpr uint32_t kMaxParentSequenceNumber =
    std::numeric_limits<uint32_t>::max();
inline constexpr uint32_t kMaxChildSequenceNumber =
    std::numeric_limits<uint32_t>::max();

// Names one surface of a frame sink. The embedder advances the parent
// sequence number (on resize, scale change ...), the embedded client advances
// the child sequence number, and the embed token names the embedding: one
// embedder's successive ids for one child share it.
//
// An id is valid when both sequence numbers are non-zero and the token is
// not empty. Sequence numbers compare as plain unsigned values; they do not
// wrap around, so the largest value is newer than every other.
class LocalSurfaceId {
 public:
  constexpr LocalSurfaceId() = default;
  constexpr LocalSurfaceId(uint32_t parent_sequence_number,
                           uint32_t child_sequence_number,
                           const base::UnguessableToken& embed_token)
      : parent_sequence_number_(parent_sequence_number),
        child_sequence_number_(child_sequence_number),
        embed_token_(embed_token) {}

  constexpr bool is_valid() const {
    return parent_sequence_number_ != kInvalidParentSequenceNumber &&
           child_sequence_number_ != kInvalidChildSequenceNumber &&
           !embed_token_.is_empty();
  }

  constexpr uint32_t parent_sequence_number() const {
    return parent_sequence_number_;
  }
  constexpr uint32_t child_sequence_number() const {
    return child_sequence_number_;
  }
  const base::UnguessableToken& embed_token() const { return embed_token_; }

  // Same embedding, neither sequence number smaller, at least one larger.
  bool IsNewerThan(const LocalSurfaceId& other) const;
  // IsNewerThan or equal.
  bool IsSameOrNewerThan(const LocalSurfaceId& other) const;
  // IsNewerThan, or a different embedding (whose numbers do not compare).
  bool IsNewerThanOrEmbeddingChanged(const LocalSurfaceId& other) const;

  // The oldest id of this embedding: both sequence numbers at their initial
  // values, the same token.
  LocalSurfaceId ToSmallestId() const;

  size_t hash() const;
  // A hash that is the same in every process and release, for trace flow ids
  // that connect a client's events to the service's.
  uint32_t persistent_hash() const;

  // "LocalSurfaceId(<parent>, <child>, <embed token>)".
  std::string ToString() const;

  // Orders by parent sequence number, then child sequence number, then embed
  // token. This is a total order for sorted containers; use IsNewerThan to
  // ask which of two ids is newer.
  friend bool operator==(const LocalSurfaceId&, const LocalSurfaceId&) =
      default;
  friend std::strong_ordering operator<=>(const LocalSurfaceId&,
                                          const LocalSurfaceId&) = default;

 private:
  uint32_t parent_sequence_number_ = kInvalidParentSequenceNumber;
  uint32_t child_sequence_number_ = kInvalidChildSequenceNumber;
  base::UnguessableToken embed_token_;
};

std::ostream& operator<<(std::ostream& out, const LocalSurfaceId& id);

struct LocalSurfaceIdHash {
  size_t operator()(const LocalSurfaceId& id) const { return id.hash(); }
};

}  // namespace zell

template <>
struct std::hash<zell::LocalSurfaceId> {
  size_t operator()(const zell::LocalSurfaceId& id) const { return id.hash(); }
};

#endif  // ZELL_COMMON_SURFACES_LOCAL_SURFACE_ID_H_
