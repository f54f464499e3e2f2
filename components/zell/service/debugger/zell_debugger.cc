/*
 * Collects rects, texts, logs and bitmaps from submitting threads and turns each frame's batch
 * into one dictionary for a client. Submitters get a slot from ClaimSlot() with the read lock
 * held, fill it, then release the lock. CompleteFrame() takes the write lock, so it sees no
 * half-written record; it applies pending filters, builds the document with FrameAsJson() and
 * queues it for AddFrame(), which sends outside the lock. The lock is not reentrant, so code
 * holding it may call only helpers that do not take it, such as ApplyFilters().
 */
#include "components/zell/service/debugger/zell_debugger.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/stringprintf.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread_id_name_manager.h"

namespace zell {

namespace {

int TruncateToNonNegative(float value) {
  // Written as a negated test so that NaN, like zero and negatives, gives 0.
  if (!(value > 0.0f))
    return 0;
  // As a float the limit rounds to 2147483648, so whatever passes this test fits an int: 12.9
  // becomes 12, while 3e9 is clamped to 2147483647.
  if (value >= 2147483647.0f)
    return 2147483647;
  return static_cast<int>(value);
}

// Substring match, case-sensitive: "draw" matches "frame.draw.quad". An empty selector matches
// everything, and a null value matches every selector.
bool SelectorMatches(const std::string& selector, const char* value) {
  return !value || selector.empty() || std::string_view(value).find(selector) != std::string::npos;
}

// A thread without a default runner yields null, which CompleteFrame() takes as a cue to send
// inline.
scoped_refptr<base::SequencedTaskRunner> CurrentTaskRunnerOrNull() {
  return base::SequencedTaskRunner::HasCurrentDefault()
             ? base::SequencedTaskRunner::GetCurrentDefault()
             : nullptr;
}

}  // namespace

// Static so that IsEnabled() needs neither the instance nor the lock. Relaxed ordering is enough
// because the records are guarded by lock_, not by this flag.
std::atomic<bool> ZellDebugger::enabled_{false};

ZellDebugger::StaticSource::StaticSource(const char* anno_in,
                                         const char* file_in,
                                         int line_in,
                                         const char* func_in)
    : anno(anno_in), file(file_in), func(func_in), line(line_in) {
  // Registration comes after the fields are set, since it matches the filters against them. The
  // strings are kept as pointers and must outlive the source.
  ZellDebugger::GetInstance()->RegisterSource(this);
}

// static
ZellDebugger* ZellDebugger::GetInstance() {
  // Built on first use, so sources that are static objects elsewhere can register during startup.
  // It is never destroyed, which is what makes the base::Unretained(this) bindings below valid.
  static base::NoDestructor<ZellDebugger> instance;
  return instance.get();
}

// The vectors start with 64 real records each, not just reserved capacity, so that a claimed slot
// can be assigned by index.
ZellDebugger::ZellDebugger()
    : task_runner_(CurrentTaskRunnerOrNull()),
      draw_records_(kDefaultBufferSize),
      text_records_(kDefaultBufferSize),
      log_records_(kDefaultBufferSize) {}

ZellDebugger::~ZellDebugger() = default;

void ZellDebugger::RegisterSource(StaticSource* source) {
  lock_.WriteLock();
  // The index is the position in sources_ and is what records refer to, so it is taken before the
  // push: the fourth source gets 3. Sources are not removed, so it stays stable.
  source->index = static_cast<int32_t>(sources_.size());
  // A source registered in mid-stream obeys the filters already in force.
  ApplyFilters(source);
  sources_.push_back(source);
  lock_.WriteUnLock();
}

template <typename Record>
int32_t ZellDebugger::ClaimSlot(std::vector<Record>& records, std::atomic<int32_t>& tail) {
  lock_.ReadLock();
  // Readers run side by side, and the atomic add alone gives each a different slot; lock_ orders
  // the contents.
  int32_t slot = tail.fetch_add(1, std::memory_order_relaxed);
  while (slot >= static_cast<int32_t>(records.size())) {
    // The read lock must go first, because WriteLock() waits until no reader is left. Another
    // thread may grow the vector in between, hence the second check below.
    lock_.ReadUnlock();
    lock_.WriteLock();
    // With 64 slots full, three threads may draw 64, 65 and 66, leaving the tail at 67. The first
    // to get here puts it back to 64 and doubles the vector to 128; the others then see 64 < 128
    // and skip this. Without the reset, slots 64 to 66 would go out as records nobody wrote.
    if (tail.load(std::memory_order_relaxed) >= static_cast<int32_t>(records.size())) {
      tail.store(static_cast<int32_t>(records.size()), std::memory_order_relaxed);
      records.resize(records.size() * 2);
    }
    lock_.WriteUnLock();
    lock_.ReadLock();
    // The earlier number lost its meaning with the reset, so a new one is drawn; the loop runs
    // again if the space has filled up meanwhile.
    slot = tail.fetch_add(1, std::memory_order_relaxed);
  }
  return slot;
}

ZellDebugger::RecordHeader ZellDebugger::MakeHeader(const StaticSource* source,
                                                    DrawOption option) {
  RecordHeader header;
  header.thread_id = static_cast<int32_t>(base::PlatformThread::CurrentId());
  // Rects, texts and logs share this counter, so a client can merge the three lists into one
  // order. It is drawn after the slot, so with several threads the order within a list may differ
  // from the index order.
  header.draw_index = next_draw_index_.fetch_add(1, std::memory_order_relaxed);
  header.source_index = source->index;
  header.option = option;
  return header;
}

void ZellDebugger::Draw(const gfx::SizeF& size,
                        const gfx::Vector2dF& pos,
                        const StaticSource* source,
                        DrawOption option,
                        int* buffer_id,
                        const gfx::RectF& uv) {
  // Fractional sizes are cut to whole units: 10.7 by 5.2 is recorded as 10 by 5.
  DrawInternal(TruncateToNonNegative(size.width()), TruncateToNonNegative(size.height()), pos,
               source, option, buffer_id, uv);
}

void ZellDebugger::Draw(const gfx::Size& size,
                        const gfx::Vector2dF& pos,
                        const StaticSource* source,
                        DrawOption option,
                        int* buffer_id,
                        const gfx::RectF& uv) {
  DrawInternal(size.width(), size.height(), pos, source, option, buffer_id, uv);
}

void ZellDebugger::DrawInternal(int width,
                                int height,
                                const gfx::Vector2dF& pos,
                                const StaticSource* source,
                                DrawOption option,
                                int* buffer_id,
                                const gfx::RectF& uv) {
  // -1 marks a rect without a bitmap.
  int32_t buff_id = -1;
  if (buffer_id) {
    // CompleteFrame() does not reset this counter, so a bitmap submitted after its rect's frame
    // has ended does not take the id of a newer rect.
    buff_id = next_buffer_id_.fetch_add(1, std::memory_order_relaxed);
    *buffer_id = buff_id;
  }
  const int32_t slot = ClaimSlot(draw_records_, draw_tail_);
  // The reference holds only while the read lock does, since growth under the write lock moves the
  // records.
  DrawRecord& record = draw_records_[static_cast<size_t>(slot)];
  // Slots are reused without being cleared, so each field must be written; a skipped one would
  // show a value from an earlier frame.
  record.header = MakeHeader(source, option);
  record.size[0] = width;
  record.size[1] = height;
  record.pos[0] = pos.x();
  record.pos[1] = pos.y();
  record.buff_id = buff_id;
  record.uv[0] = uv.x();
  record.uv[1] = uv.y();
  record.uv[2] = uv.width();
  record.uv[3] = uv.height();
  // Pairs with the read lock taken in ClaimSlot(); until this release no writer can complete the
  // frame.
  lock_.ReadUnlock();
}

void ZellDebugger::DrawTextInternal(float x,
                                    float y,
                                    const std::string& text,
                                    const StaticSource* source,
                                    DrawOption option) {
  const int32_t slot = ClaimSlot(text_records_, text_tail_);
  TextRecord& record = text_records_[static_cast<size_t>(slot)];
  record.header = MakeHeader(source, option);
  record.pos[0] = x;
  record.pos[1] = y;
  record.text = text;
  // Held until the string is copied, so that frame completion cannot read it half assigned.
  lock_.ReadUnlock();
}

void ZellDebugger::DrawTextW(const gfx::Vector2dF& pos,
                             const std::string& text,
                             const StaticSource* source,
                             DrawOption option) {
  DrawTextInternal(pos.x(), pos.y(), text, source, option);
}

void ZellDebugger::DrawTextW(const gfx::PointF& pos,
                             const std::string& text,
                             const StaticSource* source,
                             DrawOption option) {
  DrawTextInternal(pos.x(), pos.y(), text, source, option);
}

void ZellDebugger::DrawTextW(const gfx::Point& pos,
                             const std::string& text,
                             const StaticSource* source,
                             DrawOption option) {
  // Float holds integers exactly only up to 16777216, so larger coordinates may be rounded.
  DrawTextInternal(static_cast<float>(pos.x()), static_cast<float>(pos.y()), text, source,
                   option);
}

void ZellDebugger::AddLogMessage(std::string text, const StaticSource* source, DrawOption option) {
  const int32_t slot = ClaimSlot(log_records_, log_tail_);
  LogRecord& record = log_records_[static_cast<size_t>(slot)];
  record.header = MakeHeader(source, option);
  // The message was taken by value, so it moves into the slot without another copy.
  record.value = std::move(text);
  lock_.ReadUnlock();
}

void ZellDebugger::SubmitBuffer(int buffer_id, BufferInfo buffer) {
  // Appending may reallocate the vector, so this needs the write lock. The bitmap joins whichever
  // frame completes next; if one completes between Draw() and this call, the rect and its bitmap
  // land in different documents.
  lock_.WriteLock();
  buffers_.emplace_back(buffer_id, buffer.bitmap);
  lock_.WriteUnLock();
}

// The last matching filter wins, and a source that none matches is switched off. With a filter on
// file "a" set active, then one on anno "x" set inactive, a source in "a.cc" annotated "x" ends
// inactive.
void ZellDebugger::ApplyFilters(StaticSource* source) const {
  bool active = false;
  bool enabled = false;
  for (const SourceFilter& filter : active_filters_) {
    if (SelectorMatches(filter.file, source->file) && SelectorMatches(filter.func, source->func) &&
        SelectorMatches(filter.anno, source->anno)) {
      active = filter.active;
      enabled = filter.enabled;
    }
  }
  source->active.store(active, std::memory_order_relaxed);
  source->enabled.store(enabled, std::memory_order_relaxed);
}

// Must run under the write lock, as it walks sources_ and replaces the active list.
void ZellDebugger::UpdateFilters() {
  // A flag is used, not a test for an empty list, because an empty list is a valid request that
  // turns all sources off.
  if (!filters_pending_)
    return;
  active_filters_ = pending_filters_;
  for (StaticSource* source : sources_)
    ApplyFilters(source);
  pending_filters_.clear();
  filters_pending_ = false;
}

// Only stores the filters; they take effect when the next frame completes.
void ZellDebugger::FilterDebugStream(base::Value filter_data) {
  lock_.WriteLock();
  // Input that is not a dictionary is handled like one without a filter list.
  const base::Value::List* filters =
      filter_data.is_dict() ? filter_data.GetDict().FindList("filters") : nullptr;
  if (!filters) {
    LOG(ERROR) << "Missing filter list in json: " << filter_data;
    lock_.WriteUnLock();
    return;
  }
  pending_filters_.clear();
  for (const base::Value& element : *filters) {
    const base::Value::Dict* dict = element.GetIfDict();
    const base::Value* active = dict ? dict->Find("active") : nullptr;
    if (!active) {
      LOG(ERROR) << "Missing filter props in json: " << filter_data;
      lock_.WriteUnLock();
      return;
    }
    const base::Value* file = dict->FindByDottedPath("selector.file");
    const base::Value* func = dict->FindByDottedPath("selector.func");
    const base::Value* anno = dict->FindByDottedPath("selector.anno");
    // A wrongly typed property drops this one element, and the rest of the list still counts.
    if ((file && !file->is_string()) || (func && !func->is_string()) ||
        (anno && !anno->is_string()) || !active->is_bool()) {
      LOG(ERROR) << "Filter props wrong type in json: " << filter_data;
      continue;
    }
    // Selectors left out stay empty and match everything. An element with only selector.anno
    // "quad" and active true gives empty file and func, and enabled true.
    SourceFilter filter;
    if (file)
      filter.file = file->GetString();
    if (func)
      filter.func = func->GetString();
    if (anno)
      filter.anno = anno->GetString();
    filter.active = active->GetBool();
    const base::Value* enabled = dict->Find("enabled");
    // A missing or non-boolean value counts as enabled.
    filter.enabled = enabled && enabled->is_bool() ? enabled->GetBool() : true;
    pending_filters_.push_back(std::move(filter));
  }
  filters_pending_ = true;
  lock_.WriteUnLock();
}

void ZellDebugger::StartDebugStream(FrameSender sender) {
  lock_.WriteLock();
  // Frames go out on the sequence the stream was started on (the display
  // compositor thread), or on the one the debugger was created on.
  if (scoped_refptr<base::SequencedTaskRunner> current = CurrentTaskRunnerOrNull())
    task_runner_ = std::move(current);
  debug_output_ = std::move(sender);
  // A new client knows no sources, so its first frame lists them all again.
  sources_sent_ = 0;
  pending_filters_.clear();
  // Raised with an empty list, so the first completed frame switches all sources off unless
  // FilterDebugStream() supplies filters before then.
  filters_pending_ = true;
  // Frames still queued from an earlier stream are not for this client.
  last_frames_.clear();
  // The greeting runs under the write lock, so a sender must not call back into a locking method
  // of the debugger from here; it would spin forever.
  if (debug_output_)
    debug_output_.Run(base::Value::Dict().Set("connection", "ok"));
  enabled_.store(true, std::memory_order_relaxed);
  lock_.WriteUnLock();
}

void ZellDebugger::StartDebugStream(wirra::PendingRemote<wirram::ZellDebugOutput> debug_output) {
  auto remote = std::make_unique<wirra::Remote<wirram::ZellDebugOutput>>(std::move(debug_output));
  remote->set_disconnect_handler(
      base::BindOnce(&ZellDebugger::OnClientGone, base::Unretained(this)));
  // Moving the unique_ptr later does not move the object it owns, so this pointer stays good once
  // the member takes over.
  wirra::Remote<wirram::ZellDebugOutput>* raw = remote.get();
  // The remote lives as long as the stream: a later start replaces it only
  // after the new sender is in place.
  StartDebugStream(base::BindRepeating(
      [](wirra::Remote<wirram::ZellDebugOutput>* output, base::Value::Dict frame) {
        if (output->is_bound())
          (*output)->LogFrame(base::Value(std::move(frame)));
      },
      raw));
  // Taken only now because the call above locks for itself.
  lock_.WriteLock();
  debug_output_remote_ = std::move(remote);
  lock_.WriteUnLock();
}

void ZellDebugger::StopDebugStream() {
  lock_.WriteLock();
  // Frames already queued but not sent are dropped by AddFrame(), which finds no sender.
  debug_output_.Reset();
  enabled_.store(false, std::memory_order_relaxed);
  lock_.WriteUnLock();
}

void ZellDebugger::OnClientGone() {
  lock_.WriteLock();
  debug_output_.Reset();
  lock_.WriteUnLock();
}

// Must run under the write lock: it reads the records, then empties them for the next frame.
base::Value::Dict ZellDebugger::FrameAsJson(uint64_t counter,
                                            const gfx::Size& window_size,
                                            base::TimeTicks time) {
  auto header = [](base::Value::Dict& dict, const RecordHeader& h) {
    dict.Set("drawindex", h.draw_index);
    dict.Set("source_index", h.source_index);
    dict.Set("thread_id", h.thread_id);
    // Red 255, green 128, blue 0 becomes "#ff8000"; alpha is sent apart as a number.
    dict.Set("option", base::Value::Dict()
                           .Set("color", base::StringPrintf("#%02x%02x%02x", h.option.color_r,
                                                            h.option.color_g, h.option.color_b))
                           .Set("alpha", static_cast<int>(h.option.color_a)));
  };
  auto pair = [](auto a, auto b) {
    return base::Value::List().Append(a).Append(b);
  };

  base::Value::Dict frame;
  frame.Set("version", 1);
  // Sent as text because a base::Value integer has 32 bits; the time below is text for the same
  // reason.
  frame.Set("frame", base::NumberToString(counter));
  frame.Set("windowx", window_size.width());
  frame.Set("windowy", window_size.height());
  frame.Set("time", base::NumberToString((time - base::TimeTicks()).InMicroseconds()));

  base::Value::List new_sources;
  // Sends only what was registered since the last document: with 10 sent and 12 registered,
  // sources 10 and 11 go out.
  for (size_t i = sources_sent_; i < sources_.size(); ++i) {
    const StaticSource* source = sources_[i];
    new_sources.Append(base::Value::Dict()
                           .Set("file", source->file ? source->file : "")
                           .Set("line", source->line)
                           .Set("func", source->func ? source->func : "")
                           .Set("anno", source->anno ? source->anno : "")
                           .Set("index", source->index));
  }
  sources_sent_ = sources_.size();
  frame.Set("new_sources", std::move(new_sources));

  // Gathers each thread id once across the three record lists, in ascending order.
  std::set<int32_t> thread_ids;
  auto count = [](const std::atomic<int32_t>& tail, size_t size) {
    // The tail can pass the end when a thread has drawn a slot but not yet grown the vector: a
    // tail of 66 with 64 records counts as 64.
    return std::min(static_cast<size_t>(std::max(0, tail.load())), size);
  };

  base::Value::List draws;
  const size_t draw_count = count(draw_tail_, draw_records_.size());
  for (size_t i = 0; i < draw_count; ++i) {
    const DrawRecord& record = draw_records_[i];
    base::Value::Dict dict;
    header(dict, record.header);
    thread_ids.insert(record.header.thread_id);
    dict.Set("size", pair(record.size[0], record.size[1]));
    dict.Set("pos", pair(static_cast<double>(record.pos[0]), static_cast<double>(record.pos[1])));
    // The default of the whole texture, 0, 0, 1, 1, is left out to keep the document small.
    if (record.uv[0] != 0 || record.uv[1] != 0 || record.uv[2] != 1 || record.uv[3] != 1) {
      dict.Set("uv_size",
               pair(static_cast<double>(record.uv[2]), static_cast<double>(record.uv[3])));
      dict.Set("uv_pos", pair(static_cast<double>(record.uv[0]), static_cast<double>(record.uv[1])));
    }
    dict.Set("buff_id", record.buff_id);
    draws.Append(std::move(dict));
  }
  frame.Set("drawcalls", std::move(draws));

  base::Value::Dict buff_map;
  for (const auto& [id, bitmap] : buffers_) {
    base::Value::List pixels;
    // Other bitmaps keep their entry with width and height, but an empty pixel list.
    if (bitmap.bytesPerPixel() == 4 && bitmap.getPixels()) {
      for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
          // Each word is split into red, green, blue, alpha: 0xff102030 is appended as 16, 32, 48,
          // 255.
          const uint32_t word = *bitmap.getAddr32(x, y);
          pixels.Append(static_cast<int>((word >> 16) & 0xff));
          pixels.Append(static_cast<int>((word >> 8) & 0xff));
          pixels.Append(static_cast<int>(word & 0xff));
          pixels.Append(static_cast<int>((word >> 24) & 0xff));
        }
      }
    }
    buff_map.Set(base::NumberToString(id), base::Value::Dict()
                                              .Set("width", bitmap.width())
                                              .Set("height", bitmap.height())
                                              .Set("buffer", std::move(pixels)));
  }
  frame.Set("buff_map", std::move(buff_map));

  base::Value::List logs;
  const size_t log_count = count(log_tail_, log_records_.size());
  for (size_t i = 0; i < log_count; ++i) {
    base::Value::Dict dict;
    header(dict, log_records_[i].header);
    thread_ids.insert(log_records_[i].header.thread_id);
    dict.Set("value", log_records_[i].value);
    logs.Append(std::move(dict));
  }
  frame.Set("logs", std::move(logs));

  base::Value::List texts;
  const size_t text_count = count(text_tail_, text_records_.size());
  for (size_t i = 0; i < text_count; ++i) {
    const TextRecord& record = text_records_[i];
    base::Value::Dict dict;
    header(dict, record.header);
    thread_ids.insert(record.header.thread_id);
    dict.Set("pos", pair(static_cast<double>(record.pos[0]), static_cast<double>(record.pos[1])));
    dict.Set("text", record.text);
    texts.Append(std::move(dict));
  }
  frame.Set("text", std::move(texts));

  base::Value::List threads;
  for (int32_t id : thread_ids) {
    threads.Append(base::Value::Dict().Set("thread_id", id).Set(
        "thread_name", base::ThreadIdNameManager::GetInstance()->GetName(
                           static_cast<base::PlatformThreadId>(id))));
  }
  frame.Set("threads", std::move(threads));

  // Only the tails go back to 0. The vectors keep their grown size, so a frame as busy as this one
  // need not grow them again.
  buffers_.clear();
  draw_tail_.store(0);
  text_tail_.store(0);
  log_tail_.store(0);
  return frame;
}

void ZellDebugger::CompleteFrame(uint64_t counter,
                                 const gfx::Size& window_size,
                                 base::TimeTicks time) {
  lock_.WriteLock();
  // This frame's submissions are already recorded, so new filters affect only what is submitted
  // after it.
  UpdateFilters();
  next_draw_index_.store(0);
  last_frames_.push_back(FrameAsJson(counter, window_size, time));
  // Copied under the lock because StartDebugStream() may replace the member.
  scoped_refptr<base::SequencedTaskRunner> task_runner = task_runner_;
  lock_.WriteUnLock();
  // AddFrame() takes the lock itself, so it can be called inline only after the release above.
  if (task_runner) {
    task_runner->PostTask(FROM_HERE,
                          base::BindOnce(&ZellDebugger::AddFrame, base::Unretained(this)));
  } else {
    AddFrame();
  }
}

void ZellDebugger::AddFrame() {
  lock_.WriteLock();
  std::vector<base::Value::Dict> frames;
  // Takes the whole queue, so one task may send several frames in order and a later task may find
  // nothing left.
  frames.swap(last_frames_);
  // The copy lets the sender run outside the lock, where it neither blocks submitters nor
  // deadlocks if it calls back.
  FrameSender sender = debug_output_;
  lock_.WriteUnLock();
  // Without a client the frames taken above are discarded, so the queue does not build up.
  if (!sender)
    return;
  for (base::Value::Dict& frame : frames)
    sender.Run(std::move(frame));
}

}  // namespace zell
