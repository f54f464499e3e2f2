#ifndef COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_REFERENCE_H_
#define COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_REFERENCE_H_

#include <ostream>
#include <string>
#include <vector>

#include "components/zell/service/service_export.h"
#include "zell_common/surfaces/surface_id.h"

namespace zell {

// One edge of the surface reference graph: |parent_id| embeds |child_id|.
// The parent is a real surface or the surface manager's root surface id.
class ZELL_SERVICE_EXPORT SurfaceReference {
 public:
  SurfaceReference() = default;
  SurfaceReference(const SurfaceId& parent_id, const SurfaceId& child_id)
      : parent_id_(parent_id), child_id_(child_id) {}

  const SurfaceId& parent_id() const { return parent_id_; }
  const SurfaceId& child_id() const { return child_id_; }

  // "SurfaceReference(<parent>, <child>)".
  std::string ToString() const;

  friend bool operator==(const SurfaceReference&, const SurfaceReference&) = default;
  friend auto operator<=>(const SurfaceReference&, const SurfaceReference&) = default;

 private:
  SurfaceId parent_id_;
  SurfaceId child_id_;
};

ZELL_SERVICE_EXPORT std::ostream& operator<<(std::ostream& out, const SurfaceReference& ref);

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_REFERENCE_H_
