#ifndef KELVAR_CORE_KV_MASK_FILTER_H_
#define KELVAR_CORE_KV_MASK_FILTER_H_

#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/core/kv_shader.h"

// Changes the coverage of a draw before it is blended.
class KvMaskFilter : public KvRefCnt {
 public:
  // The shader whose alpha scales the coverage (the only kind there is).
  virtual KvShader* shader() const = 0;
};

class KvShaderMaskFilter {
 public:
  // Coverage times the shader's alpha at each point. Null for a null shader.
  static kv_sp<KvMaskFilter> Make(kv_sp<KvShader> shader);
};

#endif  // KELVAR_CORE_KV_MASK_FILTER_H_
