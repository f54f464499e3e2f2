/*
 * Declares a converter built around two queues and the counters that link them. Input waits in
 * queued_inputs_ until a conversion pulls it through ProvideInput. Finished buffers wait in queue_
 * for GetNextBuffer, which stops the process on an empty queue, so callers ask HasNextBuffer
 * first.
 */
#ifndef MEDIA_BASE_AUDIO_BUFFER_CONVERTER_H_
#define MEDIA_BASE_AUDIO_BUFFER_CONVERTER_H_

#include <memory>

#include "base/containers/circular_deque.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "media/base/audio_converter.h"
#include "media/base/audio_parameters.h"
#include "media/base/audio_timestamp_helper.h"
#include "media/base/media_export.h"

namespace media {

class AudioBuffer;
class AudioBufferMemoryPool;
class AudioBus;

// Turns decoded buffers whose rate, channel count or layout may change into
// planar float buffers of one output shape with continuous timestamps.
class MEDIA_EXPORT AudioBufferConverter : public AudioConverter::InputCallback {
 public:
  explicit AudioBufferConverter(const AudioParameters& output_params);
  AudioBufferConverter(const AudioBufferConverter&) = delete;
  AudioBufferConverter& operator=(const AudioBufferConverter&) = delete;
  ~AudioBufferConverter() override;

  void AddInput(scoped_refptr<AudioBuffer> buffer);
  bool HasNextBuffer() const { return !queue_.empty(); }
  scoped_refptr<AudioBuffer> GetNextBuffer();
  void Reset();
  void ResetTimestampState();

  double ProvideInput(AudioBus* audio_bus,
                      uint32_t frames_delayed,
                      const AudioGlitchInfo& glitch_info) override;

 private:
  void ResetConverter(const AudioBuffer& buffer);
  void ConvertIfPossible();
  void Flush();

  const AudioParameters output_params_;
  // Shape of the latest input; it matches output_params_ in rate, channels and layout exactly
  // while audio_converter_ is null.
  AudioParameters input_params_;
  base::circular_deque<scoped_refptr<AudioBuffer>> queued_inputs_;
  // Frames of the front queued input already read.
  int last_input_buffer_offset_ = 0;
  base::circular_deque<scoped_refptr<AudioBuffer>> queue_;
  // Frames in queued_inputs_ not yet read.
  int input_frames_ = 0;
  // Input frames pulled by the converter but not yet matched by output; fractional because of the
  // rate ratio.
  double buffered_input_frames_ = 0.0;
  double io_sample_rate_ratio_ = 1.0;
  AudioTimestampHelper timestamp_helper_;
  bool is_flushing_ = false;
  scoped_refptr<AudioBufferMemoryPool> audio_buffer_pool_;
  std::unique_ptr<AudioConverter> audio_converter_;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_BUFFER_CONVERTER_H_
