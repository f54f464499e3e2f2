#ifndef MEDIA_BASE_TEXT_RENDERER_H_
#define MEDIA_BASE_TEXT_RENDERER_H_

#include <map>
#include <memory>
#include <set>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/single_thread_task_runner.h"
#include "media/base/demuxer_stream.h"
#include "media/base/media_export.h"
#include "media/base/text_cue.h"
#include "media/base/text_ranges.h"
#include "media/base/text_track.h"

namespace media {

// Pulls timed-text buffers from text demuxer streams, turns them into cues
// and hands each cue not delivered before (across seeks) to its track.
// Follows the play, pause and flush protocol of the pipeline and reports
// when every text stream has ended. Lives on one thread.
//
// A buffer's side data holds the cue identifier and then its settings, each
// ended by a NUL; a missing NUL ends the field at the end of the side data
// (nothing is read past it). A read that completes with kError ends that
// stream as its end of stream would; one with kConfigChanged delivers
// nothing and reads on.
class MEDIA_EXPORT TextRenderer {
 public:
  TextRenderer(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
               AddTextTrackCB add_text_track_cb);
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;
  // Runs a pending pause's closure.
  ~TextRenderer();

  void Initialize(base::RepeatingClosure ended_cb);
  void StartPlaying();
  void Pause(base::OnceClosure callback);
  void Flush(base::OnceClosure callback);
  void AddTextStream(DemuxerStream* text_stream, const TextTrackConfig& config);
  // `text_stream` must have been added.
  void RemoveTextStream(DemuxerStream* text_stream);
  bool HasTracks() const;

 private:
  enum State { kUninitialized, kPausePending, kPaused, kPlaying, kEnded };
  // Exported with its class (a Windows DLL does not export nested classes
  // by themselves).
  struct MEDIA_EXPORT TextTrackState {
    enum ReadState { kReadIdle, kReadPending };
    explicit TextTrackState(std::unique_ptr<TextTrack> track);
    ~TextTrackState();
    ReadState read_state = kReadIdle;
    std::unique_ptr<TextTrack> text_track;
    TextRanges text_ranges;
  };

  void OnAddTextTrackDone(DemuxerStream* text_stream, std::unique_ptr<TextTrack> text_track);
  void Read(TextTrackState* state, DemuxerStream* text_stream);
  void BufferReady(DemuxerStream* text_stream,
                   DemuxerStream::Status status,
                   scoped_refptr<DecoderBuffer> input);
  void CueReady(DemuxerStream* text_stream, scoped_refptr<TextCue> text_cue);
  // kPausePending with no read in flight any more: pause done.
  void MaybeFinishPause();

  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  const AddTextTrackCB add_text_track_cb_;
  base::RepeatingClosure ended_cb_;
  base::OnceClosure pause_cb_;
  State state_ = kUninitialized;
  std::map<DemuxerStream*, std::unique_ptr<TextTrackState>> text_track_state_map_;
  int pending_read_count_ = 0;
  std::set<DemuxerStream*> pending_eos_set_;
  base::WeakPtrFactory<TextRenderer> weak_factory_{this};
};

}  // namespace media

#endif  // MEDIA_BASE_TEXT_RENDERER_H_
