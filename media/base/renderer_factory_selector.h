#ifndef MEDIA_BASE_RENDERER_FACTORY_SELECTOR_H_
#define MEDIA_BASE_RENDERER_FACTORY_SELECTOR_H_

#include <map>
#include <memory>
#include <optional>

#include "base/functional/callback.h"
#include "media/base/media_export.h"
#include "media/base/media_resource.h"
#include "media/base/renderer.h"

namespace media {

// Makes renderers of one kind. What a factory needs to make one is the
// factory's business; nothing in this library calls BuildRenderer.
class MEDIA_EXPORT RendererFactory {
 public:
  RendererFactory();
  RendererFactory(const RendererFactory&) = delete;
  RendererFactory& operator=(const RendererFactory&) = delete;
  virtual ~RendererFactory();

  virtual std::unique_ptr<Renderer> BuildRenderer() = 0;
  // STREAM by default.
  virtual MediaResource::Type GetRequiredMediaResourceType();
};

// Keeps one factory per renderer type and picks the current one when
// asked: the lowest-numbered conditional type whose predicate holds now,
// else the base type. The base type must be set before the selector is
// used (a fatal check otherwise).
class MEDIA_EXPORT RendererFactorySelector {
 public:
  using ConditionalFactoryCB = base::RepeatingCallback<bool()>;

  RendererFactorySelector();
  RendererFactorySelector(const RendererFactorySelector&) = delete;
  RendererFactorySelector& operator=(const RendererFactorySelector&) = delete;
  virtual ~RendererFactorySelector();

  // Replaces (destroys) a factory already registered for `type`.
  void AddFactory(RendererType type, std::unique_ptr<RendererFactory> factory);
  void AddBaseFactory(RendererType type, std::unique_ptr<RendererFactory> factory);
  void SetBaseRendererType(RendererType type);
  // The first predicate registered for a type stays; the factory is always
  // replaced.
  void AddConditionalFactory(RendererType type,
                             std::unique_ptr<RendererFactory> factory,
                             ConditionalFactoryCB callback);

  virtual RendererType GetCurrentRendererType();
  // Not owned; null when no factory was added for the current type.
  virtual RendererFactory* GetCurrentFactory();

 private:
  std::optional<RendererType> base_renderer_type_;
  std::map<RendererType, ConditionalFactoryCB> conditional_factories_;
  std::map<RendererType, std::unique_ptr<RendererFactory>> factories_;
};

}  // namespace media

#endif  // MEDIA_BASE_RENDERER_FACTORY_SELECTOR_H_
