/*
 * Implements the payload behind a failed TypedStatus, along with the key names and text helpers
 * around it. A failing status builds a StatusData and then appends its source location as the
 * first frame; later locations go after it. Copying a status goes through copy(), the copy
 * constructor and finally operator=, which clones values and recurses down the chain of causes, so
 * two statuses never share a payload.
 */
#include "media/base/status.h"

#include "base/check.h"
#include "base/notreached.h"

namespace media {

const char StatusConstants::kCodeKey[] = "code";
const char StatusConstants::kGroupKey[] = "group";
const char StatusConstants::kMsgKey[] = "message";
const char StatusConstants::kStackKey[] = "stack";
const char StatusConstants::kDataKey[] = "data";
const char StatusConstants::kCauseKey[] = "cause";
const char StatusConstants::kFileKey[] = "file";
const char StatusConstants::kLineKey[] = "line";

namespace internal {

// Callers get a reference, so the string must outlive them. It is allocated once and never freed,
// which keeps it valid even during shutdown.
const std::string& EmptyStatusString() {
  static const std::string* const kEmpty = new std::string();
  return *kEmpty;
}

StatusData::StatusData() = default;

StatusData::StatusData(std::string_view group,
                       StatusCodeType code,
                       std::string message,
                       uint64_t packed_root_cause)
    : group(group),
      code(code),
      message(std::move(message)),
      data(base::Value::Type::DICT),
      packed_root_cause(packed_root_cause) {}

StatusData::StatusData(const StatusData& other) {
  *this = other;
}

StatusData& StatusData::operator=(const StatusData& other) {
  // Without this check, self-assignment would clear the frames before copying them.
  if (this == &other)
    return *this;
  group = other.group;
  code = other.code;
  message = other.message;
  packed_root_cause = other.packed_root_cause;
  // base::Value cannot be copied implicitly, hence the explicit Clone() here and for the frames.
  data = other.data.Clone();
  frames.clear();
  for (const base::Value& frame : other.frames)
    frames.push_back(frame.Clone());
  // The new chain is complete before the old cause is released, so assigning a payload from its
  // own cause also works.
  cause = other.cause ? other.cause->copy() : nullptr;
  return *this;
}

StatusData::~StatusData() = default;

std::unique_ptr<StatusData> StatusData::copy() const {
  return std::make_unique<StatusData>(*this);
}

void StatusData::AddLocation(const base::Location& location) {
  base::Value::Dict frame;
  frame.Set(StatusConstants::kFileKey, location.file_name() ? location.file_name() : "unknown");
  frame.Set(StatusConstants::kLineKey, location.line_number());
  frames.emplace_back(std::move(frame));
}

std::ostream& operator<<(std::ostream& os, const OkStatusImplicitConstructionHelper&) {
  return os << "kOk";
}

}  // namespace internal

std::string DecoderStatusTraits::ReadableCodeName(Codes code) {
  switch (code) {
#define NV_CASE(x) \
  case Codes::x:   \
    return "DecoderStatus::Codes::" #x;
    NV_CASE(kOk)
    NV_CASE(kFailed)
    NV_CASE(kAborted)
    NV_CASE(kInvalidArgument)
    NV_CASE(kInterrupted)
    NV_CASE(kDisconnected)
    NV_CASE(kNotInitialized)
    NV_CASE(kFailedToGetVideoFrame)
    NV_CASE(kPlatformDecodeFailure)
    NV_CASE(kMalformedBitstream)
    NV_CASE(kFailedToGetDecoderBuffer)
    NV_CASE(kDecoderStreamInErrorState)
    NV_CASE(kDecoderStreamDemuxerError)
    NV_CASE(kKeyFrameRequired)
    NV_CASE(kMissingTimestamp)
    NV_CASE(kUnsupportedProfile)
    NV_CASE(kUnsupportedCodec)
    NV_CASE(kUnsupportedConfig)
    NV_CASE(kCantChangeCodec)
    NV_CASE(kFailedToCreateDecoder)
    NV_CASE(kTooManyDecoders)
    NV_CASE(kMediaFoundationNotAvailable)
#undef NV_CASE
  }
  // A number such as 101, cast to Codes, matches no case and ends up here.
  NOTREACHED();
}

}  // namespace media
