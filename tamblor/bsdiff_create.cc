// Creating Tamblor patches: suffix-sort the source, scan the target for long
// matches, extend them while at least half their bytes agree, and emit one
// control triple per stretch of the target.

#include "base/logging.h"
#include "base/time/time.h"
#include "tamblor/bsdiff.h"
#include "tamblor/paged_array.h"
#include "tamblor/suffix_array.h"

namespace tamblor {
namespace {

// Each value is an index into the ByteSinkSet, so the order is part of the patch format: a
// triple's three numbers go to streams 0 to 2, the differences to 3 and 4, literal bytes to 5.
// Renumbering would make existing patches unreadable.
enum Stream {
  kCopyCounts = 0,
  kExtraCounts,
  kSeeks,
  kDiffSkips,
  kDiffBytes,
  kExtraBytes,
  kTargetCrc,
};

struct Counters {
  int64_t triples = 0;
  int64_t copy_bytes = 0;
  int64_t mismatches = 0;
  int64_t extra_bytes = 0;
};

// Holds pointers and a reference to buffers it does not own, so the suffix array, both texts and
// the streams must outlive it. Call Run() once and then Finish(), since the last zero count is
// still pending when Run() returns.
class Scanner {
 public:
  Scanner(const PagedIntArray& sa,
          const uint8_t* old_bytes,
          int32_t n,
          const uint8_t* new_bytes,
          int32_t m,
          ByteSinkSet* streams)
      : sa_(sa), old_(old_bytes), n_(n), new_(new_bytes), m_(m), streams_(streams) {}

  // False when a stream write fails.
  bool Run();
  // Written even when the count is 0, because it covers the bytes after the last nonzero
  // difference. The skip stream thus holds one more number than the difference stream has bytes.
  bool Finish() { return streams_->stream(kDiffSkips)->WriteVarint32(pending_zeros_); }
  const Counters& counters() const { return counters_; }

 private:
  bool EmitTriple();

  const PagedIntArray& sa_;
  const uint8_t* old_;
  int32_t n_;
  const uint8_t* new_;
  int32_t m_;
  ByteSinkSet* streams_;
  Counters counters_;

  int32_t scan_ = 0;
  int32_t previous_end_ = 0;
  int32_t previous_source_end_ = 0;
  // Added to a target position, it gives the source position under the previous triple's
  // alignment.
  int32_t alignment_offset_ = 0;
  MatchResult match_;
  uint32_t pending_zeros_ = 0;
};

bool Scanner::Run() {
  while (scan_ < m_) {
    int32_t alignment_score = 0;
    // If the scan has already reached the end of the target, the inner loop is skipped and the
    // last triple seeks to source offset 0: equal inputs of 100 bytes end with a seek of -100.
    match_.position = 0;
    scan_ += match_.length;
    int32_t score_cursor = scan_;
    while (scan_ < m_) {
      match_ = FindLongestMatch(sa_, old_, n_, new_ + scan_, m_ - scan_);
      // The score counts the bytes from scan_ up to score_cursor that agree under the old
      // alignment. The cursor never moves back, so each target byte is compared here at most once
      // per outer pass.
      for (; score_cursor < scan_ + match_.length; ++score_cursor) {
        if (score_cursor + alignment_offset_ < n_ &&
            old_[score_cursor + alignment_offset_] == new_[score_cursor]) {
          ++alignment_score;
        }
      }
      // The old alignment already reproduces the whole match, so no triple is needed; the outer
      // loop just steps over it.
      if (match_.length == alignment_score && match_.length != 0)
        break;
      // A new alignment must win by more than 8 bytes to be worth a triple: a 20-byte match breaks
      // off at a score of 11 but not at 12.
      if (match_.length > alignment_score + 8)
        break;
      if (scan_ + alignment_offset_ < n_ && old_[scan_ + alignment_offset_] == new_[scan_])
        --alignment_score;
      ++scan_;
    }
    if (match_.length != alignment_score || scan_ == m_) {
      if (!EmitTriple())
        return false;
    }
  }
  return true;
}

bool Scanner::EmitTriple() {
  int32_t lenb = 0;
  if (scan_ < m_) {
    int32_t score = 0;
    int32_t best = 0;
    for (int32_t i = 1; scan_ >= previous_end_ + i && match_.position >= i; ++i) {
      if (old_[match_.position - i] == new_[scan_ - i])
        ++score;
      // Twice the score minus the length is matches minus mismatches. The strict comparison keeps
      // the shorter extension on a tie; 3 matches in 4 bytes give 2.
      if (score * 2 - i > best * 2 - lenb) {
        best = score;
        lenb = i;
      }
    }
  }

  int32_t lenf = 0;
  {
    int32_t score = 0;
    int32_t best = 0;
    for (int32_t i = 0; previous_end_ + i < scan_ && previous_source_end_ + i < n_;) {
      if (old_[previous_source_end_ + i] == new_[previous_end_ + i])
        ++score;
      ++i;
      if (score * 2 - i > best * 2 - lenf) {
        best = score;
        lenf = i;
      }
    }
  }

  // Both extensions claim the same target bytes. The loop picks the split where the old alignment
  // gains most over the new one: with ends at 60 and 50 and lens 4, the old copy stops at 54 and
  // the new one starts there.
  if (previous_end_ + lenf > scan_ - lenb) {
    const int32_t overlap = (previous_end_ + lenf) - (scan_ - lenb);
    int32_t score = 0;
    int32_t best = 0;
    int32_t lens = 0;
    for (int32_t i = 0; i < overlap; ++i) {
      if (new_[scan_ - lenb + i] == old_[previous_source_end_ + lenf - overlap + i])
        ++score;
      if (new_[scan_ - lenb + i] == old_[match_.position - lenb + i])
        --score;
      if (score > best) {
        best = score;
        lens = i + 1;
      }
    }
    lenf += lens - overlap;
    lenb -= lens;
  }

  ByteSink* diff_skips = streams_->stream(kDiffSkips);
  ByteSink* diff_bytes = streams_->stream(kDiffBytes);
  for (int32_t i = 0; i < lenf; ++i) {
    const uint8_t d = static_cast<uint8_t>(new_[previous_end_ + i] - old_[previous_source_end_ + i]);
    if (d == 0) {
      ++pending_zeros_;
      continue;
    }
    if (!diff_skips->WriteVarint32(pending_zeros_) || !diff_bytes->Write(&d, 1))
      return false;
    ++counters_.mismatches;
    pending_zeros_ = 0;
  }

  const int32_t gap = (scan_ - lenb) - (previous_end_ + lenf);
  ByteSink* extra = streams_->stream(kExtraBytes);
  for (int32_t i = 0; i < gap; ++i) {
    if (!extra->Write(&new_[previous_end_ + lenf + i], 1))
      return false;
  }

  if (!streams_->stream(kCopyCounts)->WriteVarint32(static_cast<uint32_t>(lenf)) ||
      !streams_->stream(kExtraCounts)->WriteVarint32(static_cast<uint32_t>(gap)) ||
      !streams_->stream(kSeeks)->WriteVarint32Signed((match_.position - lenb) -
                                                     (previous_source_end_ + lenf))) {
    return false;
  }

  counters_.copy_bytes += lenf;
  counters_.extra_bytes += gap;
  ++counters_.triples;
  // The next triple starts at the backward extension, whose lenb bytes have not been emitted yet.
  previous_end_ = scan_ - lenb;
  previous_source_end_ = match_.position - lenb;
  alignment_offset_ = previous_source_end_ - previous_end_;
  return true;
}

}  // namespace

PatchStatus CreateBsdiffPatch(const ByteSource& source, const ByteSource& target, ByteSink* patch) {
  const base::Time start_time = base::Time::Now();
  VLOG(1) << "Start bsdiff";
  const uint64_t initial_length = patch->length();

  if (source.Remaining() > kMaxSourceLength || target.Remaining() > kMaxTargetLength)
    return kPatchMalformed;
  const uint8_t* old_bytes = source.current();
  const int32_t n = static_cast<int32_t>(source.Remaining());
  const uint8_t* new_bytes = target.current();
  const int32_t m = static_cast<int32_t>(target.Remaining());

  ByteSinkSet streams;
  Counters counters;
  {
    // This block ends the suffix array's life before the streams are joined into the patch.
    PagedIntArray sa;
    if (!sa.Allocate(static_cast<size_t>(n) + 1)) {
      LOG(ERROR) << "Could not allocate I[], " << (static_cast<int64_t>(n) + 1) * 4 << " bytes";
      return kPatchOutOfMemory;
    }
    const base::Time sort_time = base::Time::Now();
    // A null text would be refused; an empty source has nothing to read.
    static const uint8_t kNoBytes = 0;
    const int32_t sort_result = SuffixSort(n ? old_bytes : &kNoBytes, PagedIntCursor(&sa, 0), n);
    VLOG(1) << " done divsufsort " << (base::Time::Now() - sort_time).InSecondsF();
    if (sort_result != 0)
      return kPatchMalformed;

    Scanner scanner(sa, old_bytes, n, new_bytes, m, &streams);
    if (!scanner.Run() || !scanner.Finish())
      return kPatchOutOfMemory;
    counters = scanner.counters();
  }
  // An empty target gets no checksum, which leaves stream 6 empty.
  if (m > 0 && !streams.stream(kTargetCrc)->WriteVarint32(Crc32(new_bytes, static_cast<size_t>(m))))
    return kPatchOutOfMemory;

  bool written = patch->Write(reinterpret_cast<const uint8_t*>(kPatchTag), sizeof(kPatchTag));
  written &= patch->WriteVarint32(static_cast<uint32_t>(n));
  written &= patch->WriteVarint32(Crc32(old_bytes, static_cast<size_t>(n)));
  written &= patch->WriteVarint32(static_cast<uint32_t>(m));
  if (!written)
    return kPatchOutOfMemory;

  const uint64_t skips_length = streams.stream(kDiffSkips)->length();
  if (!streams.WriteTo(patch))
    return kPatchOutOfMemory;

  VLOG(1) << "Control tuples: " << counters.triples << "  copy bytes: " << counters.copy_bytes
          << "  mistakes: " << counters.mismatches << "  (skips: " << skips_length << ")"
          << "  extra bytes: " << counters.extra_bytes << "\nUncompressed bsdiff patch size "
          << (patch->length() - initial_length) << "\nEnd bsdiff "
          << (base::Time::Now() - start_time).InSecondsF();
  return kPatchOk;
}

}  // namespace tamblor
