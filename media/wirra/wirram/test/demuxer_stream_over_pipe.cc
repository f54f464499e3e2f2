/*
 * Carries a demuxer stream across a wirra connection, with buffer descriptions in the replies and
 * payload bytes in a separate data pipe. The server reads from the wrapped stream, queues the
 * payload, writes what the pipe takes and replies with the record. The reader offers the same
 * stream interface at the other end: it keeps the record until all of its bytes have arrived, then
 * completes the read. Initialize must come first, since it creates the pipe that both sides use.
 * Bytes carry no markers, so records and payloads must stay in the same order.
 */
#include "media/wirra/wirram/test/demuxer_stream_over_pipe.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "media/base/decoder_buffer.h"
#include "media/wirra/wirram/decoder_wirram_traits.h"

namespace media::test {

DemuxerStreamServer::DemuxerStreamServer(media::DemuxerStream* stream,
                                         wirra::PendingReceiver<wirram::DemuxerStream> receiver,
                                         uint32_t pipe_capacity)
    : stream_(stream), receiver_(this, std::move(receiver)), capacity_(pipe_capacity) {}

DemuxerStreamServer::~DemuxerStreamServer() {
  if (producer_.is_valid())
    wirra::WatchDataPipe(producer_.get(), nullptr, base::RepeatingClosure());
}

// Kept until the next Read, which reports it once; a second call before that read replaces the
// first configuration.
void DemuxerStreamServer::ChangeVideoConfigBeforeNextRead(const VideoDecoderConfig& config) {
  next_video_config_ = config;
}

void DemuxerStreamServer::Initialize(InitializeCallback callback) {
  wirra::ScopedDataPipeConsumerHandle consumer;
  // Bytes queued for an earlier pipe must not reach the new one, where they would be taken as the
  // start of the next buffer.
  producer_.reset();
  pending_.clear();
  if (wirra::CreateDataPipe(capacity_, producer_, consumer) != wirra::WirraResult::kOk) {
    // The reply is still sent, with an invalid pipe handle and no configuration, which the reader
    // reports as a failed initialisation.
    std::move(callback).Run(stream_->type(), {}, std::nullopt, std::nullopt);
    return;
  }
  wirra::WatchDataPipe(producer_.get(), base::SequencedTaskRunner::GetCurrentDefault(),
                       base::BindRepeating(&DemuxerStreamServer::WritePending,
                                           weak_factory_.GetWeakPtr()));
  std::optional<AudioDecoderConfig> audio;
  std::optional<VideoDecoderConfig> video;
  if (stream_->type() == media::DemuxerStream::AUDIO)
    audio = stream_->audio_decoder_config();
  if (stream_->type() == media::DemuxerStream::VIDEO)
    video = stream_->video_decoder_config();
  std::move(callback).Run(stream_->type(), std::move(consumer), audio, video);
}

void DemuxerStreamServer::Read(ReadCallback callback) {
  if (next_video_config_) {
    // The exchange empties the member, so just one read sees the change. The wrapped stream is not
    // asked, so no buffer is lost.
    VideoDecoderConfig config = *std::exchange(next_video_config_, std::nullopt);
    std::move(callback).Run(media::DemuxerStream::kConfigChanged, nullptr, std::nullopt,
                            std::move(config));
    return;
  }
  stream_->Read(base::BindOnce(&DemuxerStreamServer::OnBufferRead, weak_factory_.GetWeakPtr(),
                               std::move(callback)));
}

void DemuxerStreamServer::EnableBitstreamConverter() {
  ++converter_requests_;
  stream_->EnableBitstreamConverter();
}

void DemuxerStreamServer::OnBufferRead(ReadCallback callback,
                                       media::DemuxerStream::Status status,
                                       scoped_refptr<DecoderBuffer> buffer) {
  if (status == media::DemuxerStream::kConfigChanged) {
    std::optional<AudioDecoderConfig> audio;
    std::optional<VideoDecoderConfig> video;
    if (stream_->type() == media::DemuxerStream::AUDIO)
      audio = stream_->audio_decoder_config();
    else
      video = stream_->video_decoder_config();
    std::move(callback).Run(status, nullptr, audio, video);
    return;
  }
  if (status != media::DemuxerStream::kOk || !buffer) {
    // An ok status with a null buffer is passed on as it is; the reader turns that pair into
    // kError.
    std::move(callback).Run(status, nullptr, std::nullopt, std::nullopt);
    return;
  }
  if (!buffer->end_of_stream()) {
    // Appended after bytes still waiting from earlier buffers, which keeps payloads in the order
    // of their records.
    pending_.insert(pending_.end(), buffer->data(), buffer->data() + buffer->data_size());
    WritePending();
  }
  // Sent even when part of the payload is still queued. With a capacity of 1024 and a buffer of
  // 3000 bytes, at most 1024 go out first and the rest follows as the reader drains the pipe.
  std::move(callback).Run(status, DecoderBufferToWire(*buffer), std::nullopt, std::nullopt);
}

// Runs after each queued buffer and again from the pipe watch. It copies at most one pipe's worth
// into a contiguous chunk, and removes from the queue only the bytes that were accepted.
void DemuxerStreamServer::WritePending() {
  std::vector<uint8_t> chunk;
  while (!pending_.empty() && producer_.is_valid()) {
    chunk.assign(pending_.begin(),
                 pending_.begin() + std::min<size_t>(pending_.size(), capacity_));
    uint32_t written = static_cast<uint32_t>(chunk.size());
    const wirra::WirraResult result =
        wirra::WriteData(producer_.get(), chunk.data(), &written, wirra::kWriteDataFlagNone);
    // The queue is left untouched; the watch set in Initialize calls back to continue.
    if (result == wirra::WirraResult::kShouldWait)
      return;
    if (result != wirra::WirraResult::kOk) {
      // The reader is gone: nobody wants the bytes.
      pending_.clear();
      return;
    }
    pending_.erase(pending_.begin(), pending_.begin() + written);
  }
}

DemuxerStreamReader::DemuxerStreamReader(wirra::PendingRemote<wirram::DemuxerStream> remote)
    : remote_(std::move(remote)) {
  // A read in progress ends as aborted if the server goes away. With no read waiting, Complete
  // does nothing.
  remote_.set_disconnect_handler(base::BindOnce(
      [](DemuxerStreamReader* reader) { reader->Complete(kAborted, nullptr); },
      base::Unretained(this)));
}

DemuxerStreamReader::~DemuxerStreamReader() {
  if (consumer_.is_valid())
    wirra::WatchDataPipe(consumer_.get(), nullptr, base::RepeatingClosure());
}

void DemuxerStreamReader::Initialize(base::OnceCallback<void(bool)> done) {
  remote_->Initialize(base::BindOnce(&DemuxerStreamReader::OnInitialized,
                                     weak_factory_.GetWeakPtr(), std::move(done)));
}

void DemuxerStreamReader::OnInitialized(base::OnceCallback<void(bool)> done,
                                        Type type,
                                        wirra::ScopedDataPipeConsumerHandle pipe,
                                        const std::optional<AudioDecoderConfig>& audio_config,
                                        const std::optional<VideoDecoderConfig>& video_config) {
  type_ = type;
  consumer_ = std::move(pipe);
  if (audio_config)
    audio_config_ = *audio_config;
  if (video_config)
    video_config_ = *video_config;
  // Success needs a pipe and the configuration that matches the stream type; one for the other
  // type does not count.
  const bool ok = consumer_.is_valid() && ((type_ == AUDIO && audio_config) ||
                                           (type_ == VIDEO && video_config));
  if (consumer_.is_valid()) {
    wirra::WatchDataPipe(consumer_.get(), base::SequencedTaskRunner::GetCurrentDefault(),
                         base::BindRepeating(&DemuxerStreamReader::ReadPayload,
                                             weak_factory_.GetWeakPtr()));
  }
  std::move(done).Run(ok);
}

void DemuxerStreamReader::Read(ReadCB read_cb) {
  CHECK(!read_cb_) << "one read at a time";
  read_cb_ = std::move(read_cb);
  // The disconnect handler may already have run while no read was waiting, so the read has to be
  // ended here.
  if (!remote_.is_connected()) {
    Complete(kAborted, nullptr);
    return;
  }
  remote_->Read(base::BindOnce(&DemuxerStreamReader::OnRead, weak_factory_.GetWeakPtr()));
}

void DemuxerStreamReader::EnableBitstreamConverter() {
  remote_->EnableBitstreamConverter();
}

void DemuxerStreamReader::OnRead(Status status,
                                 wirra::StructPtr<wirram::DecoderBuffer> buffer,
                                 const std::optional<AudioDecoderConfig>& audio_config,
                                 const std::optional<VideoDecoderConfig>& video_config) {
  if (status == kConfigChanged) {
    if (audio_config)
      audio_config_ = *audio_config;
    if (video_config)
      video_config_ = *video_config;
    Complete(kConfigChanged, nullptr);
    return;
  }
  if (status != kOk || !buffer) {
    Complete(status == kOk ? kError : status, nullptr);
    return;
  }
  // End of stream has no payload, so it completes without touching the pipe.
  if (buffer->is_end_of_stream) {
    Complete(kOk, DecoderBufferFromWire(*buffer, {}));
    return;
  }
  pending_buffer_ = std::move(buffer);
  payload_.clear();
  payload_.reserve(pending_buffer_->data_size);
  // The bytes may have arrived before the record, so try at once instead of waiting for the watch.
  ReadPayload();
}

// Called for a new record and by the pipe watch. Without a pending record it reads nothing, so
// early bytes stay in the pipe.
void DemuxerStreamReader::ReadPayload() {
  while (pending_buffer_) {
    const size_t wanted = pending_buffer_->data_size - payload_.size();
    if (wanted > 0) {
      const size_t have = payload_.size();
      // Grows to full size to give the read a target, then shrinks to what arrived, since the size
      // of payload_ marks the progress. With 1024 of 3000 bytes held and 1000 more read, it goes
      // to 3000 and back to 2024.
      payload_.resize(pending_buffer_->data_size);
      uint32_t got = static_cast<uint32_t>(wanted);
      const wirra::WirraResult result =
          wirra::ReadData(consumer_.get(), payload_.data() + have, &got, wirra::kReadDataFlagNone);
      payload_.resize(have + (result == wirra::WirraResult::kOk ? got : 0));
      if (result == wirra::WirraResult::kShouldWait)
        return;
      if (result != wirra::WirraResult::kOk) {
        pending_buffer_.reset();
        Complete(kError, nullptr);
        return;
      }
      continue;
    }
    scoped_refptr<DecoderBuffer> decoded = DecoderBufferFromWire(*pending_buffer_, payload_);
    // Cleared before Complete, because the callback may start the next read.
    pending_buffer_.reset();
    payload_.clear();
    if (decoded)
      Complete(kOk, std::move(decoded));
    else
      Complete(kError, nullptr);
  }
}

// Running the moved callback empties read_cb_ first, so the callback may call Read again without
// tripping its check.
void DemuxerStreamReader::Complete(Status status, scoped_refptr<DecoderBuffer> buffer) {
  if (read_cb_)
    std::move(read_cb_).Run(status, std::move(buffer));
}

}  // namespace media::test
