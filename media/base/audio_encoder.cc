/*
 * Moves encoded packets between owners and gives encoders a shared way to wrap their callbacks.
 * Whether a wrapped callback posts or runs directly depends on post_callbacks_ at the moment of
 * wrapping.
 */
#include "media/base/audio_encoder.h"

#include "base/task/bind_post_task.h"

namespace media {

EncodedAudioBuffer::EncodedAudioBuffer() = default;
EncodedAudioBuffer::EncodedAudioBuffer(const AudioParameters& params,
                                       std::unique_ptr<uint8_t[]> data,
                                       size_t size,
                                       base::TimeTicks timestamp,
                                       base::TimeDelta duration)
    : params(params),
      encoded_data(std::move(data)),
      encoded_data_size(size),
      timestamp(timestamp),
      duration(duration) {}
EncodedAudioBuffer::EncodedAudioBuffer(EncodedAudioBuffer&& other)
    : params(other.params),
      encoded_data(std::move(other.encoded_data)),
      encoded_data_size(other.encoded_data_size),
      timestamp(other.timestamp),
      duration(other.duration) {
  // Moving the pointer empties it, but a size is merely copied; zeroing it keeps the moved-from
  // packet's size in step with its null data.
  other.encoded_data_size = 0;
}
EncodedAudioBuffer& EncodedAudioBuffer::operator=(EncodedAudioBuffer&& other) {
  params = other.params;
  encoded_data = std::move(other.encoded_data);
  encoded_data_size = other.encoded_data_size;
  other.encoded_data_size = 0;
  timestamp = other.timestamp;
  duration = other.duration;
  return *this;
}
EncodedAudioBuffer::~EncodedAudioBuffer() = default;

AudioEncoder::Options::Options() = default;
AudioEncoder::Options::Options(const Options&) = default;
AudioEncoder::Options& AudioEncoder::Options::operator=(const Options&) = default;
AudioEncoder::Options::~Options() = default;

AudioEncoder::AudioEncoder() = default;
AudioEncoder::~AudioEncoder() = default;

void AudioEncoder::DisablePostedCallbacks() {
  // Has no effect on callbacks already wrapped, so call it before the encoder wraps any.
  post_callbacks_ = false;
}

AudioEncoder::OutputCB AudioEncoder::BindCallbackToCurrentLoopIfNeeded(OutputCB callback) {
  // The target is the sequence current at this call, not the one that later runs the callback, so
  // wrap on the sequence that should receive the results.
  return post_callbacks_ ? base::BindPostTaskToCurrentDefault(std::move(callback))
                         : std::move(callback);
}

// Same rule as for the output callback, but the result can run just once.
AudioEncoder::EncoderStatusCB AudioEncoder::BindCallbackToCurrentLoopIfNeeded(
    EncoderStatusCB callback) {
  return post_callbacks_ ? base::BindPostTaskToCurrentDefault(std::move(callback))
                         : std::move(callback);
}

}  // namespace media
