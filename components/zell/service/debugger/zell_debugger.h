#ifndef COMPONENTS_ZELL_SERVICE_DEBUGGER_ZELL_DEBUGGER_H_
#define COMPONENTS_ZELL_SERVICE_DEBUGGER_ZELL_DEBUGGER_H_

#include <stdint.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/no_destructor.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/zell/service/debugger/rwlock.h"
#include "components/zell/service/service_export.h"
#include "gfx/geometry/point.h"
#include "gfx/geometry/point_f.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/size.h"
#include "gfx/geometry/size_f.h"
#include "gfx/geometry/vector2d_f.h"
#include "kelvar/core/kv_bitmap.h"
#include "services/zell/privileged/wirram/zell_main.wirram.h"
#include "wirra/public/cpp/bindings/pending_remote.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace zell {

// The process-wide compositing debugger. Code anywhere in the service
// declares static sources and, while a client is connected and the source
// is active, submits rects (optionally with a bitmap), texts and log
// messages from any thread. Each drawn frame ends with CompleteFrame(),
// which turns the frame's submissions into one dictionary document for the
// client. Submission takes a reader-writer spin lock for reading and claims
// pre-built slots with atomic increments; only growth, registration,
// buffers, frame completion, filters and stream control write.
//
// The stream carries screen content: it is started only through the
// privileged host's frame sink manager interface.
class ZELL_SERVICE_EXPORT ZellDebugger {
 public:
  static constexpr int kDefaultBufferSize = 64;

  // One per call site; registers itself on construction and stays
  // registered for the process.
  struct ZELL_SERVICE_EXPORT StaticSource {
    StaticSource(const char* anno, const char* file, int line, const char* func);

    const char* anno;
    const char* file;
    const char* func;
    int32_t line;
    int32_t index = 0;
    std::atomic<bool> active{false};
    std::atomic<bool> enabled{false};
  };

  struct DrawOption {
    uint8_t color_r = 0;
    uint8_t color_g = 0;
    uint8_t color_b = 0;
    uint8_t color_a = 0;
  };

  // The bitmap's pixels are 32 bits each.
  struct BufferInfo {
    KvBitmap bitmap;
  };

  // Sends one frame document to the client.
  using FrameSender = base::RepeatingCallback<void(base::Value::Dict)>;

  static ZellDebugger* GetInstance();
  static bool IsEnabled() { return enabled_.load(std::memory_order_relaxed); }

  ZellDebugger(const ZellDebugger&) = delete;
  ZellDebugger& operator=(const ZellDebugger&) = delete;

  void RegisterSource(StaticSource* source);

  // `buffer_id`, when given, receives the id to hand the bitmap to
  // SubmitBuffer() under.
  void Draw(const gfx::SizeF& size,
            const gfx::Vector2dF& pos,
            const StaticSource* source,
            DrawOption option,
            int* buffer_id = nullptr,
            const gfx::RectF& uv = gfx::RectF(0, 0, 1, 1));
  void Draw(const gfx::Size& size,
            const gfx::Vector2dF& pos,
            const StaticSource* source,
            DrawOption option,
            int* buffer_id = nullptr,
            const gfx::RectF& uv = gfx::RectF(0, 0, 1, 1));
  void DrawTextW(const gfx::Vector2dF& pos,
                 const std::string& text,
                 const StaticSource* source,
                 DrawOption option);
  void DrawTextW(const gfx::PointF& pos,
                 const std::string& text,
                 const StaticSource* source,
                 DrawOption option);
  void DrawTextW(const gfx::Point& pos,
                 const std::string& text,
                 const StaticSource* source,
                 DrawOption option);
  void AddLogMessage(std::string text, const StaticSource* source, DrawOption option);
  void SubmitBuffer(int buffer_id, BufferInfo buffer);

  // Builds the frame's document and posts its sending; the frame's
  // submissions are emptied.
  void CompleteFrame(uint64_t counter, const gfx::Size& window_size, base::TimeTicks time);

  // Client controls. The sender stands for the client's pipe; it is dropped
  // on StopDebugStream() or when the client goes away (OnClientGone()).
  void StartDebugStream(FrameSender sender);
  // The host's client over its pipe: every frame document goes out as one
  // LogFrame message; the client going away unbinds it.
  void StartDebugStream(wirra::PendingRemote<wirram::ZellDebugOutput> debug_output);
  void StopDebugStream();
  void OnClientGone();
  void FilterDebugStream(base::Value filter_data);

  // The document CompleteFrame() would build, for tests; it empties the
  // frame like CompleteFrame().
  base::Value::Dict CompleteFrameForTesting(uint64_t counter,
                                            const gfx::Size& window_size,
                                            base::TimeTicks time);

 private:
  friend class ZellDebuggerTest;
  friend class base::NoDestructor<ZellDebugger>;

  struct SourceFilter {
    std::string file;
    std::string func;
    std::string anno;
    bool active = false;
    bool enabled = false;
  };
  struct RecordHeader {
    int32_t draw_index = 0;
    int32_t source_index = 0;
    int32_t thread_id = 0;
    DrawOption option;
  };
  struct DrawRecord {
    RecordHeader header;
    int32_t size[2] = {0, 0};
    float pos[2] = {0, 0};
    int32_t buff_id = -1;
    float uv[4] = {0, 0, 1, 1};
  };
  struct TextRecord {
    RecordHeader header;
    float pos[2] = {0, 0};
    std::string text;
  };
  struct LogRecord {
    RecordHeader header;
    std::string value;
  };

  static std::atomic<bool> enabled_;

  ZellDebugger();
  ~ZellDebugger();

  void DrawInternal(int width,
                    int height,
                    const gfx::Vector2dF& pos,
                    const StaticSource* source,
                    DrawOption option,
                    int* buffer_id,
                    const gfx::RectF& uv);
  void DrawTextInternal(float x,
                        float y,
                        const std::string& text,
                        const StaticSource* source,
                        DrawOption option);
  // Claims a slot of `records`, growing it under the write lock when full;
  // returns with the read lock held.
  template <typename Record>
  int32_t ClaimSlot(std::vector<Record>& records, std::atomic<int32_t>& tail);
  RecordHeader MakeHeader(const StaticSource* source, DrawOption option);

  void ApplyFilters(StaticSource* source) const;
  void UpdateFilters();
  base::Value::Dict FrameAsJson(uint64_t counter, const gfx::Size& window_size,
                                base::TimeTicks time);
  void AddFrame();

  FrameSender debug_output_;
  // The client's pipe when the stream was started with one.
  std::unique_ptr<wirra::Remote<wirram::ZellDebugOutput>> debug_output_remote_;
  scoped_refptr<base::SequencedTaskRunner> task_runner_;
  rwlock::RWLock lock_;
  std::vector<SourceFilter> pending_filters_;
  bool filters_pending_ = false;
  // Completed frames waiting to be sent, oldest first: a second frame
  // completed before the first was sent is queued, not lost.
  std::vector<base::Value::Dict> last_frames_;
  size_t sources_sent_ = 0;
  std::vector<SourceFilter> active_filters_;
  std::atomic<int32_t> next_buffer_id_{0};
  std::atomic<int32_t> next_draw_index_{0};
  std::vector<DrawRecord> draw_records_;
  std::vector<TextRecord> text_records_;
  std::vector<LogRecord> log_records_;
  std::vector<StaticSource*> sources_;
  std::vector<std::pair<int32_t, KvBitmap>> buffers_;
  std::atomic<int32_t> draw_tail_{0};
  std::atomic<int32_t> text_tail_{0};
  std::atomic<int32_t> log_tail_{0};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DEBUGGER_ZELL_DEBUGGER_H_
