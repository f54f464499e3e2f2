/*
 * Feeds decoded buffers through an AudioConverter and cuts the result into time-stamped output
 * buffers. AddInput either passes a buffer straight to queue_ or holds it in queued_inputs_, and
 * ConvertIfPossible then calls Convert, which pulls the held frames back through ProvideInput. A
 * change of input shape, an end of stream or ResetTimestampState flushes first, so output keeps
 * the order of the input. The frame counters tie both halves together and must move with each read
 * and each conversion.
 */
#include "media/base/audio_buffer_converter.h"

#include <algorithm>
#include <cmath>

#include "base/check.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/sinc_resampler.h"
#include "media/base/timestamp_constants.h"

namespace media {
namespace {

// 512 floats are 2048 bytes, a multiple of the 32-byte channel alignment, so each slice starts as
// aligned as the buffer itself.
constexpr int kConvertSlice = 512;

}  // namespace

AudioBufferConverter::AudioBufferConverter(const AudioParameters& output_params)
    : output_params_(output_params),
      input_params_(output_params),
      timestamp_helper_(output_params.sample_rate()),
      audio_buffer_pool_(base::MakeRefCounted<AudioBufferMemoryPool>()) {}

AudioBufferConverter::~AudioBufferConverter() = default;

void AudioBufferConverter::AddInput(scoped_refptr<AudioBuffer> buffer) {
  if (buffer->end_of_stream()) {
    // Drains held input first, so the end-of-stream buffer lands behind the last converted audio.
    Flush();
    queue_.push_back(std::move(buffer));
    return;
  }
  if (buffer->sample_rate() != input_params_.sample_rate() ||
      buffer->channel_count() != input_params_.channels() ||
      buffer->channel_layout() != input_params_.channel_layout()) {
    ResetConverter(*buffer);
  }
  // No converter means the input already has the output's rate, channels and layout; the buffer
  // goes out as it came, with its own timestamp.
  if (!audio_converter_) {
    queue_.push_back(std::move(buffer));
    return;
  }
  if (timestamp_helper_.base_timestamp() == kNoTimestamp)
    timestamp_helper_.SetBaseTimestamp(buffer->timestamp());
  input_frames_ += buffer->frame_count();
  queued_inputs_.push_back(std::move(buffer));
  ConvertIfPossible();
}

scoped_refptr<AudioBuffer> AudioBufferConverter::GetNextBuffer() {
  CHECK(!queue_.empty());
  scoped_refptr<AudioBuffer> out = std::move(queue_.front());
  queue_.pop_front();
  return out;
}

// Drops held input and finished output, unlike Flush. Equal input and output parameters put the
// object back in its pass-through state.
void AudioBufferConverter::Reset() {
  audio_converter_.reset();
  queued_inputs_.clear();
  queue_.clear();
  timestamp_helper_.SetBaseTimestamp(kNoTimestamp);
  input_params_ = output_params_;
  input_frames_ = 0;
  buffered_input_frames_ = 0.0;
  last_input_buffer_offset_ = 0;
}

void AudioBufferConverter::ResetTimestampState() {
  Flush();
  timestamp_helper_.SetBaseTimestamp(kNoTimestamp);
}

double AudioBufferConverter::ProvideInput(AudioBus* audio_bus,
                                          uint32_t frames_delayed,
                                          const AudioGlitchInfo& glitch_info) {
  int requested_frames_left = audio_bus->frames();
  int dest_index = 0;
  while (requested_frames_left > 0 && !queued_inputs_.empty()) {
    const scoped_refptr<AudioBuffer>& input_buffer = queued_inputs_.front();
    const int frames_to_read =
        std::min(requested_frames_left, input_buffer->frame_count() - last_input_buffer_offset_);
    input_buffer->ReadFrames(frames_to_read, last_input_buffer_offset_, dest_index, audio_bus);
    last_input_buffer_offset_ += frames_to_read;
    if (last_input_buffer_offset_ == input_buffer->frame_count()) {
      // input_buffer refers to the deque's front element, so it must not be used after this pop.
      queued_inputs_.pop_front();
      last_input_buffer_offset_ = 0;
    }
    requested_frames_left -= frames_to_read;
    dest_index += frames_to_read;
  }
  // During a flush the input can run out mid-request; the rest becomes silence, which the counts
  // below leave out.
  if (requested_frames_left > 0 && is_flushing_)
    audio_bus->ZeroFramesPartial(dest_index, requested_frames_left);
  const int frames_delivered = audio_bus->frames() - requested_frames_left;
  input_frames_ -= frames_delivered;
  buffered_input_frames_ += frames_delivered;
  return 1.0;
}

void AudioBufferConverter::ResetConverter(const AudioBuffer& buffer) {
  // Must run before input_params_ and the ratio change, since the held frames still belong to the
  // old shape.
  Flush();
  audio_converter_.reset();
  input_params_.Reset(input_params_.format(),
                      ChannelLayoutConfig(buffer.channel_layout(), buffer.channel_count()),
                      buffer.sample_rate(),
                      buffer.sample_rate() == output_params_.sample_rate()
                          ? output_params_.frames_per_buffer()
                          : SincResampler::kDefaultRequestSize);
  io_sample_rate_ratio_ =
      static_cast<double>(input_params_.sample_rate()) / output_params_.sample_rate();
  if (output_params_.sample_rate() == input_params_.sample_rate() &&
      output_params_.channels() == input_params_.channels() &&
      output_params_.channel_layout() == input_params_.channel_layout()) {
    return;
  }
  audio_converter_ = std::make_unique<AudioConverter>(input_params_, output_params_, true);
  audio_converter_->AddInput(this);
}

void AudioBufferConverter::ConvertIfPossible() {
  CHECK(audio_converter_);
  int request_frames = 0;
  if (is_flushing_) {
    // Rounds up so no trailing input is lost: from 44100 to 48000 Hz the ratio is 0.91875, and 100
    // frames left give ceil(108.84) = 109 output frames.
    request_frames = static_cast<int>(
        std::ceil((input_frames_ + buffered_input_frames_) / io_sample_rate_ratio_));
  } else {
    // Counts whole chunks only, so that requests can be filled from held input: with 1000 frames
    // held and 480 per chunk, 2 chunks convert and 40 frames wait.
    request_frames =
        input_frames_ / input_params_.frames_per_buffer() * audio_converter_->ChunkSize();
  }
  if (request_frames <= 0)
    return;

  scoped_refptr<AudioBuffer> output_buffer = AudioBuffer::CreateBuffer(
      kSampleFormatPlanarF32, output_params_.channel_layout(), output_params_.channels(),
      output_params_.sample_rate(), request_frames, audio_buffer_pool_);
  auto output_bus = AudioBus::CreateWrapper(output_buffer->channel_count());

  int frames_remaining = request_frames;
  while (frames_remaining > 0) {
    const int offset = request_frames - frames_remaining;
    for (int ch = 0; ch < output_buffer->channel_count(); ++ch) {
      output_bus->SetChannelData(
          ch, reinterpret_cast<float*>(output_buffer->channel_data()[static_cast<size_t>(ch)]) +
                  offset);
    }
    // 1200 frames go out as 512, 512 and 176, at offsets 0, 512 and 1024.
    const int frames_this_iteration = std::min(frames_remaining, kConvertSlice);
    output_bus->set_frames(frames_this_iteration);
    audio_converter_->Convert(output_bus.get());
    frames_remaining -= frames_this_iteration;
    buffered_input_frames_ -= frames_this_iteration * io_sample_rate_ratio_;
  }

  output_buffer->set_timestamp(timestamp_helper_.GetTimestamp());
  timestamp_helper_.AddFrames(request_frames);
  queue_.push_back(std::move(output_buffer));
}

void AudioBufferConverter::Flush() {
  if (!audio_converter_)
    return;
  is_flushing_ = true;
  ConvertIfPossible();
  is_flushing_ = false;
  // Samples kept inside the converter must not leak into audio that follows the flush.
  audio_converter_->Reset();
  buffered_input_frames_ = 0.0;
}

}  // namespace media
