#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_RESOURCE_PROVIDER_NULL_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_RESOURCE_PROVIDER_NULL_H_

#include <vector>

#include "components/zell/service/display/display_resource_provider.h"
#include "components/zell/service/service_export.h"

namespace zell {

// The resource provider of the null renderer: it keeps resources and returns
// them (never as lost), with no locks of its own.
class ZELL_SERVICE_EXPORT DisplayResourceProviderNull : public DisplayResourceProvider {
 public:
  DisplayResourceProviderNull();
  ~DisplayResourceProviderNull() override;

 private:
  std::vector<ReturnedResource> DeleteAndReturnUnusedResourcesToChildImpl(
      Child& child_info,
      DeleteStyle style,
      const std::vector<ResourceId>& unused) override;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_RESOURCE_PROVIDER_NULL_H_
