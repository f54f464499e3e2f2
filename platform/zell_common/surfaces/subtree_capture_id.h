#ifndef ZELL_COMMON_SURFACES_SUBTREE_CAPTURE_ID_H_
#define ZELL_COMMON_SURFACES_SUBTREE_CAPTURE_ID_H_

#include <stddef.h>
#include <stdint.h>

#include <compare>
#include <functional>
#include <iosfwd>
#include <string>

namespace zell {

// Names a layer subtree of a client's frame whose render pass can be
// captured on its own. 0 (the default) means no subtree: the root pass.
class SubtreeCaptureId {
 public:
  constexpr SubtreeCaptureId() = default;
  constexpr explicit SubtreeCaptureId(uint32_t subtree_id)
      : subtree_id_(subtree_id) {}

  constexpr bool is_valid() const { return subtree_id_ != 0; }
  constexpr uint32_t subtree_id() const { return subtree_id_; }

  // "SubtreeCaptureId(<id>)".
  std::string ToString() const;

  friend constexpr bool operator==(const SubtreeCaptureId&,
                                   const SubtreeCaptureId&) = default;
  friend constexpr auto operator<=>(const SubtreeCaptureId&,
                                    const SubtreeCaptureId&) = default;

 private:
  uint32_t subtree_id_ = 0;
};

std::ostream& operator<<(std::ostream& out, const SubtreeCaptureId& id);

struct SubtreeCaptureIdHash {
  size_t operator()(const SubtreeCaptureId& id) const {
    return std::hash<uint32_t>()(id.subtree_id());
  }
};

}  // namespace zell

template <>
struct std::hash<zell::SubtreeCaptureId> {
  size_t operator()(const zell::SubtreeCaptureId& id) const {
    return zell::SubtreeCaptureIdHash()(id);
  }
};

#endif  // ZELL_COMMON_SURFACES_SUBTREE_CAPTURE_ID_H_
