/*
 * Wraps a shader in a mask filter that holds its own reference, so the raw pointer from shader()
 * stays valid while the filter lives.
 */
#include "kelvar/core/kv_mask_filter.h"

#include <utility>

namespace {

class ShaderMaskFilter final : public KvMaskFilter {
 public:
  explicit ShaderMaskFilter(kv_sp<KvShader> shader) : fShader(std::move(shader)) {}
  KvShader* shader() const override { return fShader.get(); }

 private:
  const kv_sp<KvShader> fShader;
};

}  // namespace

kv_sp<KvMaskFilter> KvShaderMaskFilter::Make(kv_sp<KvShader> shader) {
  if (!shader) return nullptr;
  return kv_make_sp<ShaderMaskFilter>(std::move(shader));
}
