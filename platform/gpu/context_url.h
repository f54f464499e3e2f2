#ifndef GPU_CONTEXT_URL_H_
#define GPU_CONTEXT_URL_H_

#include <string_view>

namespace gpu {

// The URL of the page whose GPU work this process runs now, kept for crash
// reports in the crash key "url-chunk".
class ContextUrl {
 public:
  ContextUrl() = delete;

  static void SetActiveUrl(std::string_view url);
};

}  // namespace gpu

#endif  // GPU_CONTEXT_URL_H_
