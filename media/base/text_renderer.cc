/*
 * Keeps at most one read in flight per text stream. Read() asks for a buffer, BufferReady() sorts
 * the reply by status and parses it, and CueReady() passes a new cue to the track and reads again
 * while playing. pending_read_count_ matches the number of streams marked kReadPending, and a
 * waiting pause becomes kPaused only when it reaches zero. pending_eos_set_ holds the streams that
 * have yet to end; the ended closure is posted when an end of stream during play leaves it empty.
 */
#include "media/base/text_renderer.h"

#include <cstring>
#include <string>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/bind_post_task.h"

namespace media {

namespace {

// The NUL-ended field at `*pos` of `data` (to the end when no NUL
// follows); moves `*pos` past it.
std::string TakeField(const uint8_t* data, size_t size, size_t* pos) {
  // Covers empty side data and a field after the last one, and keeps `size - *pos` from wrapping.
  // For the 4 bytes "id\0s" the first call returns "id" and moves to 3; the second finds no NUL,
  // returns "s" and moves to 4.
  if (*pos >= size)
    return std::string();
  const uint8_t* start = data + *pos;
  const void* nul = std::memchr(start, 0, size - *pos);
  const size_t length = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - start)
                            : size - *pos;
  *pos += nul ? length + 1 : length;
  return std::string(reinterpret_cast<const char*>(start), length);
}

}  // namespace

TextRenderer::TextTrackState::TextTrackState(std::unique_ptr<TextTrack> track)
    : text_track(std::move(track)) {}
TextRenderer::TextTrackState::~TextTrackState() = default;

TextRenderer::TextRenderer(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                           AddTextTrackCB add_text_track_cb)
    : task_runner_(std::move(task_runner)), add_text_track_cb_(std::move(add_text_track_cb)) {}

// A pause closure is still held here only if the pause was waiting for reads. The tracks are
// destroyed before it runs.
TextRenderer::~TextRenderer() {
  text_track_state_map_.clear();
  if (pause_cb_)
    std::move(pause_cb_).Run();
}

void TextRenderer::Initialize(base::RepeatingClosure ended_cb) {
  ended_cb_ = std::move(ended_cb);
  state_ = kPaused;
}

// Reads only from idle streams, since a second read on a pending one would break the count.
// Streams that ended or were aborted are idle too, so they are read again.
void TextRenderer::StartPlaying() {
  for (auto& [stream, state] : text_track_state_map_) {
    if (state->read_state == TextTrackState::kReadIdle)
      Read(state.get(), stream);
  }
  state_ = kPlaying;
}

// With reads in flight the closure is kept, and MaybeFinishPause() later runs it directly; with
// none it is posted, so it never runs inside this call.
void TextRenderer::Pause(base::OnceClosure callback) {
  if (pending_read_count_ > 0) {
    pause_cb_ = std::move(callback);
    state_ = kPausePending;
    return;
  }
  state_ = kPaused;
  task_runner_->PostTask(FROM_HERE, std::move(callback));
}

// Every stream counts as not ended again, because reading may restart from an earlier position,
// and each one's ranges begin a new pass.
void TextRenderer::Flush(base::OnceClosure callback) {
  for (auto& [stream, state] : text_track_state_map_) {
    pending_eos_set_.insert(stream);
    state->text_ranges.Reset();
  }
  task_runner_->PostTask(FROM_HERE, std::move(callback));
}

void TextRenderer::AddTextStream(DemuxerStream* text_stream, const TextTrackConfig& config) {
  // BindPostTask makes the reply arrive as a task on this sequence even if the callback answers at
  // once, so the stream is not in the map yet when this method returns.
  add_text_track_cb_.Run(
      config, base::BindPostTask(base::SequencedTaskRunner::GetCurrentDefault(),
                                 base::BindOnce(&TextRenderer::OnAddTextTrackDone,
                                                weak_factory_.GetWeakPtr(), text_stream)));
}

void TextRenderer::RemoveTextStream(DemuxerStream* text_stream) {
  auto it = text_track_state_map_.find(text_stream);
  CHECK(it != text_track_state_map_.end()) << "removing a text stream that was never added";
  // Its read in flight no longer counts; the reply is dropped on arrival.
  if (it->second->read_state == TextTrackState::kReadPending)
    --pending_read_count_;
  text_track_state_map_.erase(it);
  pending_eos_set_.erase(text_stream);
  MaybeFinishPause();
}

bool TextRenderer::HasTracks() const {
  return !text_track_state_map_.empty();
}

void TextRenderer::OnAddTextTrackDone(DemuxerStream* text_stream,
                                      std::unique_ptr<TextTrack> text_track) {
  auto state = std::make_unique<TextTrackState>(std::move(text_track));
  TextTrackState* raw = state.get();
  text_track_state_map_[text_stream] = std::move(state);
  pending_eos_set_.insert(text_stream);
  // A track that arrives during play starts reading here; otherwise StartPlaying() does it.
  if (state_ == kPlaying)
    Read(raw, text_stream);
}

void TextRenderer::Read(TextTrackState* state, DemuxerStream* text_stream) {
  // The read is recorded before the stream is called, so a reply that came within the call would
  // find the state and the count already set.
  state->read_state = TextTrackState::kReadPending;
  ++pending_read_count_;
  text_stream->Read(
      base::BindOnce(&TextRenderer::BufferReady, weak_factory_.GetWeakPtr(), text_stream));
}

void TextRenderer::BufferReady(DemuxerStream* stream,
                               DemuxerStream::Status status,
                               scoped_refptr<DecoderBuffer> input) {
  auto it = text_track_state_map_.find(stream);
  if (it == text_track_state_map_.end())
    return;  // removed while its read was in flight
  TextTrackState* state = it->second.get();

  switch (status) {
    case DemuxerStream::kAborted:
      // No new read follows an abort, even during play; the stream stays idle until
      // StartPlaying().
      state->read_state = TextTrackState::kReadIdle;
      --pending_read_count_;
      MaybeFinishPause();
      return;
    case DemuxerStream::kError:
      CueReady(stream, nullptr);  // as its end of stream
      return;
    case DemuxerStream::kConfigChanged:
      state->read_state = TextTrackState::kReadIdle;
      --pending_read_count_;
      if (state_ == kPlaying)
        Read(state, stream);
      else
        MaybeFinishPause();
      return;
    case DemuxerStream::kOk:
      break;
  }
  if (!input || input->end_of_stream()) {
    CueReady(stream, nullptr);
    return;
  }
  size_t pos = 0;
  // The two calls share `pos`, so their order must match the order of the fields in the side data.
  const std::string id = TakeField(input->side_data(), input->side_data_size(), &pos);
  const std::string settings = TakeField(input->side_data(), input->side_data_size(), &pos);
  const std::string text(reinterpret_cast<const char*>(input->data()), input->data_size());
  CueReady(stream, base::MakeRefCounted<TextCue>(input->timestamp(), input->duration(), id,
                                                 settings, text));
}

void TextRenderer::CueReady(DemuxerStream* text_stream, scoped_refptr<TextCue> text_cue) {
  // BufferReady() has just found this stream in the map, so operator[] does not insert an empty
  // entry.
  TextTrackState* state = text_track_state_map_[text_stream].get();
  state->read_state = TextTrackState::kReadIdle;
  --pending_read_count_;

  switch (state_) {
    case kUninitialized:
    case kPaused:
    case kEnded:
      return;
    case kPausePending:
    case kPlaying:
      break;
  }

  if (!text_cue) {
    pending_eos_set_.erase(text_stream);
    // The end is not reported while a pause waits. The stream is left idle, so StartPlaying()
    // reads it again, and another end of stream can then report it.
    if (state_ == kPausePending) {
      MaybeFinishPause();
      return;
    }
    if (!pending_eos_set_.empty())
      return;
    state_ = kEnded;
    // The closure is copied, not moved, so that it can run again after a flush and another play to
    // the end.
    task_runner_->PostTask(FROM_HERE, ended_cb_);
    return;
  }

  // A read that was in flight when the pause began still delivers its cue. The track takes text
  // before settings, the reverse of the TextCue constructor.
  if (state->text_ranges.AddCue(text_cue->timestamp())) {
    state->text_track->AddCue(text_cue->timestamp(), text_cue->timestamp() + text_cue->duration(),
                              text_cue->id(), text_cue->text(), text_cue->settings());
  }
  if (state_ == kPlaying) {
    Read(state, text_stream);
    return;
  }
  MaybeFinishPause();
}

void TextRenderer::MaybeFinishPause() {
  if (state_ != kPausePending || pending_read_count_ > 0)
    return;
  // The state changes first, so a closure that calls StartPlaying() does not have kPlaying
  // overwritten. Moving the closure out also keeps the destructor from running it again.
  state_ = kPaused;
  std::move(pause_cb_).Run();
}

}  // namespace media
