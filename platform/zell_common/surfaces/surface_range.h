#ifndef ZELL_COMMON_SURFACES_SURFACE_RANGE_H_
#define ZELL_COMMON_SURFACES_SURFACE_RANGE_H_

#include <stddef.h>

#include <compare>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "zell_common/surfaces/surface_id.h"

namespace zell {

// The surfaces an embedder accepts for one child: from an optional start (the
// fallback it shows until something newer arrives) to the end (the surface it
// wants). Start and end may belong to two embeddings (different embed tokens)
// or even two frame sinks, when the embedder moved the child; then the range
// holds the start's surfaces from the start on and the end's surfaces up to
// the end.
class SurfaceRange {
 public:
  SurfaceRange() = default;
  SurfaceRange(const std::optional<SurfaceId>& start, const SurfaceId& end)
      : start_(start), end_(end) {}
  // The range of exactly one surface.
  explicit SurfaceRange(const SurfaceId& surface_id)
      : start_(surface_id), end_(surface_id) {}

  const std::optional<SurfaceId>& start() const { return start_; }
  const SurfaceId& end() const { return end_; }

  // The end is valid; a start, when present, is valid and, within one
  // embedding of one frame sink, not newer than the end.
  bool IsValid() const;

  // Strictly after the start (when there is one) and strictly before the end.
  // With two embeddings or frame sinks: after the start within the start's
  // embedding, or before the end within the end's.
  bool IsInRangeExclusive(const SurfaceId& surface) const;
  // IsInRangeExclusive, or the start or the end itself.
  bool IsInRangeInclusive(const SurfaceId& surface) const;

  // False without a start.
  bool HasDifferentFrameSinkIds() const;
  bool HasDifferentEmbedTokens() const;

  size_t hash() const;
  // "SurfaceRange(start: <surface id or none>, end: <surface id>)".
  std::string ToString() const;

  // Orders by start (no start first), then end.
  friend bool operator==(const SurfaceRange&, const SurfaceRange&) = default;
  friend std::strong_ordering operator<=>(const SurfaceRange& a,
                                          const SurfaceRange& b) {
    if (auto c = a.start_ <=> b.start_; c != 0)
      return c;
    return a.end_ <=> b.end_;
  }

 private:
  std::optional<SurfaceId> start_;
  SurfaceId end_;
};

std::ostream& operator<<(std::ostream& out, const SurfaceRange& range);

struct SurfaceRangeHash {
  size_t operator()(const SurfaceRange& range) const { return range.hash(); }
};

}  // namespace zell

template <>
struct std::hash<zell::SurfaceRange> {
  size_t operator()(const zell::SurfaceRange& range) const {
    return range.hash();
  }
};

#endif  // ZELL_COMMON_SURFACES_SURFACE_RANGE_H_
