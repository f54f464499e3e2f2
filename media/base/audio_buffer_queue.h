#ifndef MEDIA_BASE_AUDIO_BUFFER_QUEUE_H_
#define MEDIA_BASE_AUDIO_BUFFER_QUEUE_H_

#include "base/containers/circular_deque.h"
#include "base/memory/scoped_refptr.h"
#include "media/base/media_export.h"

namespace media {

class AudioBuffer;
class AudioBus;

// Decoded audio buffers read, peeked at or skipped across their
// boundaries. Compressed buffers are handed out whole. Not locked.
class MEDIA_EXPORT AudioBufferQueue {
 public:
  AudioBufferQueue();
  AudioBufferQueue(const AudioBufferQueue&) = delete;
  AudioBufferQueue& operator=(const AudioBufferQueue&) = delete;
  ~AudioBufferQueue();

  void Clear();
  void Append(scoped_refptr<AudioBuffer> buffer_in);
  int ReadFrames(int frames, int dest_frame_offset, AudioBus* dest);
  int PeekFrames(int frames, int source_frame_offset, int dest_frame_offset, AudioBus* dest);
  void SeekFrames(int frames);
  int frames() const { return frames_; }

 private:
  int InternalRead(int frames, bool advance_position, int source_frame_offset,
                   int dest_frame_offset, AudioBus* dest);

  base::circular_deque<scoped_refptr<AudioBuffer>> buffers_;
  int current_buffer_offset_ = 0;
  int frames_ = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_BUFFER_QUEUE_H_
