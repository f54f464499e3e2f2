/*
 * Loads a whole file into memory and plays it back through streams that each walk their own packet
 * list. The demuxer's constructor creates the streams and hands them their packets; Seek moves
 * their positions, and each Read then copies one payload out of the shared bytes. Failures can be
 * arranged beforehand for Initialize, Seek and single reads, and counters and recorded times let a
 * test see what the pipeline asked for.
 */
#ifndef MEDIA_BASE_TEST_PACKET_FILE_DEMUXER_H_
#define MEDIA_BASE_TEST_PACKET_FILE_DEMUXER_H_

// A test demuxer over a real media file and the packet index that
// test/data/make_playback_media.sh wrote beside it (both read by
// media/packet_file): it serves each stream's packets (payload read from
// the file by offset, timestamps, durations, key-frame flags) and
// configurations as DemuxerStreams. Reads complete in a posted task on the
// sequence that asked; seeks go to the last key frame at or before the
// target. Not a container parser: nothing of it is part of the library.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/check.h"
#include "base/check_op.h"
#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "media/base/demuxer.h"
#include "media/base/timestamp_constants.h"
#include "media/packet_file/packet_file.h"
#include "media/packet_file/packet_file_buffers.h"

namespace media::test {

// `offset` and `size` locate the payload in the file's bytes. Buffers are stamped with `pts`;
// `dts` is not passed on to them.
struct PacketInfo {
  base::TimeDelta pts;
  base::TimeDelta dts;
  base::TimeDelta duration;
  size_t offset = 0;
  size_t size = 0;
  bool key = false;
};

class PacketFileStream : public DemuxerStream {
 public:
  // `file` is borrowed and must outlive the stream. The packets and the configuration are filled
  // in afterwards through the public fields.
  PacketFileStream(Type type, const std::vector<uint8_t>* file) : type_(type), file_(file) {}
  ~PacketFileStream() override = default;

  // DemuxerStream:
  void Read(ReadCB read_cb) override {
    // A stored callback marks a read as pending; it is moved out when the read completes or is
    // aborted.
    CHECK(!read_cb_) << "one read at a time";
    read_cb_ = std::move(read_cb);
    // Abort cancels this task through the weak pointer.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&PacketFileStream::CompleteRead, weak_factory_.GetWeakPtr()));
  }
  AudioDecoderConfig audio_decoder_config() override { return audio_config; }
  VideoDecoderConfig video_decoder_config() override { return video_config; }
  Type type() const override { return type_; }

  void Abort() {
    // Comes before the callback runs: the callback may start a new read, and invalidating
    // afterwards would cancel that read's task, leaving it unfinished.
    weak_factory_.InvalidateWeakPtrs();
    if (read_cb_)
      std::move(read_cb_).Run(kAborted, nullptr);
  }
  // Aborts a pending read, then scans all packets for the last match. With key frames at 0, 2 and
  // 4 s, a seek to 3 s starts from the one at 2 s. With none at or before the target it starts
  // from the first packet. Repeated passes begin again from the first.
  void SeekTo(base::TimeDelta time) {
    Abort();
    next_ = 0;
    for (size_t i = 0; i < packets.size(); ++i) {
      if (packets[i].key && packets[i].pts <= time)
        next_ = i;
    }
  }
  // Serves the packets `times` over, each pass shifted by the span of the
  // last one (for long benchmark runs).
  void set_repeat(int times) { repeat_ = times; }
  // The next read (only) completes with `status` and no buffer.
  void FailNextRead(Status status) { next_status_ = status; }
  // Counts completed reads, including failures and ends of stream, but not aborted ones.
  size_t reads_served() const { return reads_served_; }

  std::vector<PacketInfo> packets;
  AudioDecoderConfig audio_config;
  VideoDecoderConfig video_config;

 private:
  void CompleteRead() {
    if (!read_cb_)
      return;
    ++reads_served_;
    // `next_` does not move, so the read after the failure delivers the packet this one would
    // have.
    if (next_status_) {
      const Status status = *next_status_;
      next_status_.reset();
      std::move(read_cb_).Run(status, nullptr);
      return;
    }
    // Further reads past the end keep getting an end-of-stream buffer. The empty test also keeps
    // the division below from dividing by zero.
    if (packets.empty() || next_ >= packets.size() * static_cast<size_t>(repeat_)) {
      std::move(read_cb_).Run(kOk, DecoderBuffer::CreateEOSBuffer());
      return;
    }
    // `next_` counts across passes: with 100 packets and 2 repeats, position 150 is pass 1, packet
    // 50, and 200 is the end.
    const size_t pass = next_ / packets.size();
    const PacketInfo& p = packets[next_++ % packets.size()];
    // With a first pts of 0, a last of 960 ms and a duration of 40 ms, the span is 1000 ms, so the
    // packet at 80 ms is stamped 1080 ms in pass 1.
    const base::TimeDelta span = packets.back().pts + packets.back().duration - packets.front().pts;
    // An index that does not fit its file stops the test here, before bytes beyond the end are
    // read.
    CHECK_LE(p.offset + p.size, file_->size());
    auto buffer = DecoderBuffer::CopyFrom(file_->data() + p.offset, p.size);
    buffer->set_timestamp(p.pts + span * static_cast<int64_t>(pass));
    buffer->set_duration(p.duration);
    buffer->set_is_key_frame(p.key);
    std::move(read_cb_).Run(kOk, std::move(buffer));
  }

  const Type type_;
  const std::vector<uint8_t>* file_;
  size_t next_ = 0;
  int repeat_ = 1;
  std::optional<Status> next_status_;
  size_t reads_served_ = 0;
  ReadCB read_cb_;
  base::WeakPtrFactory<PacketFileStream> weak_factory_{this};
};

// Owns the file's bytes and the streams that point into them, so the streams must not be used
// after the demuxer is gone.
class PacketFileDemuxer : public Demuxer {
 public:
  // `path` names the media file; its index is `path` + ".index". A file
  // that cannot be read is fatal (use ReadPacketFile to read users' files).
  explicit PacketFileDemuxer(const std::string& path) {
    base::expected<PacketFile, PacketFileError> file = ReadPacketFile(path);
    CHECK(file.has_value()) << file.error().ToString();
    // Moved into the member before the streams are made, as they keep its address.
    file_ = std::move(file->bytes);
    duration_ = base::Microseconds(file->index.duration_us);
    for (const PacketIndex::Stream& s : file->index.streams) {
      const bool video = s.type == PacketIndex::Type::kVideo;
      streams_.push_back(std::make_unique<PacketFileStream>(
          video ? DemuxerStream::VIDEO : DemuxerStream::AUDIO, &file_));
      if (video)
        streams_.back()->video_config = VideoConfigOf(s);
      else
        streams_.back()->audio_config = AudioConfigOf(s);
    }
    for (const PacketIndex::Packet& p : file->index.packets) {
      // `p.stream` is a position in streams_, so all streams must exist, in index order, before
      // packets are handed out.
      streams_[p.stream]->packets.push_back(
          {base::Microseconds(p.pts_us), base::Microseconds(p.dts_us),
           base::Microseconds(p.duration_us), static_cast<size_t>(p.offset),
           static_cast<size_t>(p.size), p.key});
    }
  }
  ~PacketFileDemuxer() override = default;

  // The streams, in file order; tests may drop or reorder them before
  // Initialize.
  std::vector<std::unique_ptr<PacketFileStream>>& streams() { return streams_; }
  // The first stream of that type, or null when there is none.
  PacketFileStream* stream(DemuxerStream::Type type) {
    for (auto& s : streams_) {
      if (s->type() == type)
        return s.get();
    }
    return nullptr;
  }
  base::TimeDelta container_duration() const { return duration_; }
  // The largest packet end over the streams that are left.
  base::TimeDelta LastPacketEnd() const {
    // A maximum over all packets, as packets in decode order need not end in order of time. Zero
    // without packets.
    base::TimeDelta end;
    for (const auto& s : streams_) {
      for (const PacketInfo& p : s->packets)
        end = std::max(end, p.pts + p.duration);
    }
    return end;
  }
  void FailInitialize(PipelineStatus status) { init_status_ = std::move(status); }
  void FailNextSeek(PipelineStatus status) { seek_status_ = std::move(status); }
  DemuxerHost* host() const { return host_; }
  int stop_count() const { return stop_count_; }
  int abort_count() const { return abort_count_; }
  const std::vector<base::TimeDelta>& seeks() const { return seeks_; }

  // MediaResource:
  std::vector<DemuxerStream*> GetAllStreams() override {
    std::vector<DemuxerStream*> all;
    for (auto& s : streams_)
      all.push_back(s.get());
    return all;
  }

  // Demuxer:
  std::string GetDisplayName() const override { return "PacketFileDemuxer"; }
  DemuxerType GetDemuxerType() const override { return DemuxerType::kUnknownDemuxer; }
  void Initialize(DemuxerHost* host, PipelineStatusCallback status_cb) override {
    host_ = host;
    // On a failure the host is told nothing; the caller just gets the status.
    if (init_status_.is_ok()) {
      host_->SetDuration(duration_);
      Ranges<base::TimeDelta> ranges;
      // The whole duration counts as buffered, since the file is already in memory.
      ranges.Add(base::TimeDelta(), duration_);
      host_->OnBufferedRangesChanged(ranges);
    }
    Post(std::move(status_cb), init_status_);
  }
  void AbortPendingReads() override {
    ++abort_count_;
    for (auto& s : streams_)
      s->Abort();
  }
  void StartWaitingForSeek(base::TimeDelta) override {}
  void CancelPendingSeek(base::TimeDelta) override {}
  void Seek(base::TimeDelta time, PipelineStatusCallback status_cb) override {
    seeks_.push_back(time);
    // Aborts pending reads stream by stream, so their callbacks run before the seek's own, and
    // abort_count_ does not change.
    for (auto& s : streams_)
      s->SeekTo(time);
    PipelineStatus status = seek_status_;
    // The arranged failure applies to one seek. The streams have been moved even when it is
    // reported.
    seek_status_ = PIPELINE_OK;
    Post(std::move(status_cb), std::move(status));
  }
  void Stop() override {
    ++stop_count_;
    // Raises abort_count_ as well, which a test that counts aborts must allow for.
    AbortPendingReads();
  }
  base::TimeDelta GetStartTime() const override {
    // Infinity marks that no stream has a packet; the result is then zero.
    base::TimeDelta start = kInfiniteDuration;
    for (const auto& s : streams_) {
      if (!s->packets.empty())
        start = std::min(start, s->packets.front().pts);
    }
    return start == kInfiniteDuration ? base::TimeDelta() : start;
  }
  base::Time GetTimelineOffset() const override { return base::Time(); }
  int64_t GetMemoryUsage() const override { return static_cast<int64_t>(file_.size()); }
  std::optional<std::string> GetContainerForMetrics() const override { return std::nullopt; }
  void OnEnabledAudioTracksChanged(const std::vector<MediaTrackId>&,
                                   base::TimeDelta curr_time,
                                   TrackChangeCB change_completed_cb) override {
    track_change_times_.push_back(curr_time);
    // The requested ids are ignored: all audio streams are reported, and the callback runs before
    // this method returns.
    std::move(change_completed_cb).Run(DemuxerStream::AUDIO, StreamsOf(DemuxerStream::AUDIO));
  }
  void OnSelectedVideoTrackChanged(const std::vector<MediaTrackId>&,
                                   base::TimeDelta curr_time,
                                   TrackChangeCB change_completed_cb) override {
    track_change_times_.push_back(curr_time);
    std::move(change_completed_cb).Run(DemuxerStream::VIDEO, StreamsOf(DemuxerStream::VIDEO));
  }
  const std::vector<base::TimeDelta>& track_change_times() const { return track_change_times_; }

 private:
  std::vector<DemuxerStream*> StreamsOf(DemuxerStream::Type type) {
    std::vector<DemuxerStream*> out;
    for (auto& s : streams_) {
      if (s->type() == type)
        out.push_back(s.get());
    }
    return out;
  }
  // Delivers the status in a later task, so a caller is not re-entered; the calling sequence needs
  // a current default task runner.
  static void Post(PipelineStatusCallback cb, PipelineStatus status) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(cb), std::move(status)));
  }

  // Declared before streams_, and so destroyed after the streams that point to it.
  std::vector<uint8_t> file_;
  std::vector<std::unique_ptr<PacketFileStream>> streams_;
  base::TimeDelta duration_;
  DemuxerHost* host_ = nullptr;
  PipelineStatus init_status_ = PIPELINE_OK;
  PipelineStatus seek_status_ = PIPELINE_OK;
  int stop_count_ = 0;
  int abort_count_ = 0;
  std::vector<base::TimeDelta> seeks_;
  std::vector<base::TimeDelta> track_change_times_;
};

}  // namespace media::test

#endif  // MEDIA_BASE_TEST_PACKET_FILE_DEMUXER_H_
