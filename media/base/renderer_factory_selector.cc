/*
 * Registration fills two maps keyed by renderer type, one of factories and one of predicates, next
 * to an optional base type. A lookup settles the type first, from the predicates and then the base
 * type, and only then searches for that type's factory.
 */
#include "media/base/renderer_factory_selector.h"

#include <utility>

#include "base/check.h"

namespace media {

RendererFactory::RendererFactory() = default;
RendererFactory::~RendererFactory() = default;

MediaResource::Type RendererFactory::GetRequiredMediaResourceType() {
  return MediaResource::STREAM;
}

RendererFactorySelector::RendererFactorySelector() = default;
RendererFactorySelector::~RendererFactorySelector() = default;

void RendererFactorySelector::AddFactory(RendererType type,
                                         std::unique_ptr<RendererFactory> factory) {
  factories_[type] = std::move(factory);
}

void RendererFactorySelector::AddBaseFactory(RendererType type,
                                             std::unique_ptr<RendererFactory> factory) {
  AddFactory(type, std::move(factory));
  SetBaseRendererType(type);
}

void RendererFactorySelector::SetBaseRendererType(RendererType type) {
  base_renderer_type_ = type;
}

void RendererFactorySelector::AddConditionalFactory(RendererType type,
                                                    std::unique_ptr<RendererFactory> factory,
                                                    ConditionalFactoryCB callback) {
  // emplace leaves an existing predicate in place, while the assignment in AddFactory overwrites
  // the factory.
  conditional_factories_.emplace(type, std::move(callback));
  AddFactory(type, std::move(factory));
}

RendererType RendererFactorySelector::GetCurrentRendererType() {
  // The map iterates in ascending enum order whatever the order of registration, and the first
  // true predicate ends the loop without running the rest.
  for (const auto& [type, predicate] : conditional_factories_) {
    if (predicate.Run())
      return type;
  }
  CHECK(base_renderer_type_) << "the base renderer type must be set before use";
  return *base_renderer_type_;
}

RendererFactory* RendererFactorySelector::GetCurrentFactory() {
  // find, unlike operator[], adds no null entry for an unregistered type.
  auto it = factories_.find(GetCurrentRendererType());
  return it == factories_.end() ? nullptr : it->second.get();
}

}  // namespace media
