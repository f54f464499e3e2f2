#ifndef ZELL_COMMON_VIEW_TRANSITIONS_VIEW_TRANSITION_ELEMENT_RESOURCE_ID_H_
#define ZELL_COMMON_VIEW_TRANSITIONS_VIEW_TRANSITION_ELEMENT_RESOURCE_ID_H_

#include <stddef.h>
#include <stdint.h>

#include <compare>
#include <functional>
#include <iosfwd>
#include <string>

namespace zell {

// Names one shared element of a view transition, so that a saved copy of
// its render pass can stand in for the element's quads. 0 (the default) is
// the invalid id.
class ViewTransitionElementResourceId {
 public:
  constexpr ViewTransitionElementResourceId() = default;
  constexpr explicit ViewTransitionElementResourceId(uint32_t id) : id_(id) {}

  constexpr bool IsValid() const { return id_ != 0; }
  constexpr uint32_t id() const { return id_; }

  // "ViewTransitionElementResourceId(<id>)".
  std::string ToString() const;

  friend constexpr bool operator==(const ViewTransitionElementResourceId&,
                                   const ViewTransitionElementResourceId&) =
      default;
  friend constexpr auto operator<=>(const ViewTransitionElementResourceId&,
                                    const ViewTransitionElementResourceId&) =
      default;

 private:
  uint32_t id_ = 0;
};

std::ostream& operator<<(std::ostream& out,
                         const ViewTransitionElementResourceId& id);

}  // namespace zell

template <>
struct std::hash<zell::ViewTransitionElementResourceId> {
  size_t operator()(const zell::ViewTransitionElementResourceId& id) const {
    return std::hash<uint32_t>()(id.id());
  }
};

#endif  // ZELL_COMMON_VIEW_TRANSITIONS_VIEW_TRANSITION_ELEMENT_RESOURCE_ID_H_
