#ifndef MEDIA_BASE_STATUS_H_
#define MEDIA_BASE_STATUS_H_

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/location.h"
#include "base/values.h"
#include "media/base/media_export.h"

namespace media {

// Key names of a status in dictionary form.
struct MEDIA_EXPORT StatusConstants {
  static const char kCodeKey[];
  static const char kGroupKey[];
  static const char kMsgKey[];
  static const char kStackKey[];
  static const char kDataKey[];
  static const char kCauseKey[];
  static const char kFileKey[];
  static const char kLineKey[];
};

using StatusCodeType = uint16_t;

namespace internal {

// The payload of a failed status. Copies are deep.
struct MEDIA_EXPORT StatusData {
  StatusData();
  StatusData(std::string_view group,
             StatusCodeType code,
             std::string message,
             uint64_t packed_root_cause);
  StatusData(const StatusData&);
  // Replaces every field with a deep copy of `other`'s: frames and cause are
  // replaced, never merged with what this payload held.
  StatusData& operator=(const StatusData&);
  ~StatusData();

  std::unique_ptr<StatusData> copy() const;
  void AddLocation(const base::Location& location);

  std::string group;
  StatusCodeType code = 0;
  std::string message;
  std::vector<base::Value> frames;
  std::unique_ptr<StatusData> cause;
  base::Value data;
  uint64_t packed_root_cause = 0;
};

MEDIA_EXPORT const std::string& EmptyStatusString();

struct OkStatusImplicitConstructionHelper {};
MEDIA_EXPORT std::ostream& operator<<(std::ostream& os, const OkStatusImplicitConstructionHelper&);

}  // namespace internal

inline internal::OkStatusImplicitConstructionHelper OkStatus() {
  return {};
}

// A status of one group, fixed by `T` (which supplies `Codes`, `Group()` and
// `OkEnumValue()`). An OK status holds no payload.
template <typename T>
class [[nodiscard]] TypedStatus {
 public:
  using Traits = T;
  using Codes = typename T::Codes;

  TypedStatus(Codes code,
              std::string message = "",
              const base::Location& location = base::Location::Current()) {
    if (code == T::OkEnumValue())
      return;
    data_ = std::make_unique<internal::StatusData>(T::Group(), static_cast<StatusCodeType>(code),
                                                   std::move(message), 0);
    data_->AddLocation(location);
  }
  TypedStatus(const internal::OkStatusImplicitConstructionHelper&) {}
  // The status whose payload is `data`; OK when it is null.
  explicit TypedStatus(std::unique_ptr<internal::StatusData> data) : data_(std::move(data)) {}
  TypedStatus(const TypedStatus& other) : data_(other.data_ ? other.data_->copy() : nullptr) {}
  TypedStatus(TypedStatus&&) = default;
  TypedStatus& operator=(const TypedStatus& other) {
    if (this != &other)
      data_ = other.data_ ? other.data_->copy() : nullptr;
    return *this;
  }
  TypedStatus& operator=(TypedStatus&&) = default;
  ~TypedStatus() = default;

  bool is_ok() const { return !data_; }
  Codes code() const { return data_ ? static_cast<Codes>(data_->code) : T::OkEnumValue(); }
  const std::string& group() const { return data_ ? data_->group : EmptyString(); }
  const std::string& message() const { return data_ ? data_->message : EmptyString(); }
  const internal::StatusData* data() const { return data_.get(); }

  // On a failed status, stores `value` under `key` (replacing an earlier
  // one); OK statuses keep nothing.
  // Appends `location` to a failed status's frames; OK statuses keep
  // nothing.
  TypedStatus&& AddLocation(const base::Location& location = base::Location::Current()) && {
    if (data_)
      data_->AddLocation(location);
    return std::move(*this);
  }
  TypedStatus& AddLocation(const base::Location& location = base::Location::Current()) & {
    if (data_)
      data_->AddLocation(location);
    return *this;
  }

  template <typename V>
  TypedStatus&& AttachData(std::string_view key, V&& value) && {
    if (data_)
      data_->data.GetDict().Set(key, std::forward<V>(value));
    return std::move(*this);
  }
  template <typename V>
  TypedStatus& AttachData(std::string_view key, V&& value) & {
    if (data_)
      data_->data.GetDict().Set(key, std::forward<V>(value));
    return *this;
  }

 private:
  static const std::string& EmptyString() { return internal::EmptyStatusString(); }
  std::unique_ptr<internal::StatusData> data_;
};

struct MEDIA_EXPORT DecoderStatusTraits {
  enum class Codes : StatusCodeType {
    kOk = 0,
    kFailed = 1,
    kAborted = 2,
    kInvalidArgument = 3,
    kInterrupted = 4,
    kDisconnected = 5,
    kNotInitialized = 100,
    kFailedToGetVideoFrame = 102,
    kPlatformDecodeFailure = 103,
    kMalformedBitstream = 104,
    kFailedToGetDecoderBuffer = 107,
    kDecoderStreamInErrorState = 108,
    kDecoderStreamDemuxerError = 110,
    kKeyFrameRequired = 111,
    kMissingTimestamp = 112,
    kUnsupportedProfile = 200,
    kUnsupportedCodec = 201,
    kUnsupportedConfig = 202,
    kCantChangeCodec = 204,
    kFailedToCreateDecoder = 205,
    kTooManyDecoders = 206,
    kMediaFoundationNotAvailable = 207,
  };
  static constexpr std::string_view Group() { return "DecoderStatus"; }
  static constexpr Codes OkEnumValue() { return Codes::kOk; }
  // "DecoderStatus::Codes::<enumerator>"; a fatal error for reserved codes.
  static std::string ReadableCodeName(Codes code);
};
using DecoderStatus = TypedStatus<DecoderStatusTraits>;

struct MEDIA_EXPORT EncoderStatusTraits {
  enum class Codes : StatusCodeType {
    kOk = 0,
    kUnsupportedFrameFormat = 10,
    kScalingError = 11,
    kFormatConversionError = 12,
  };
  static constexpr std::string_view Group() { return "EncoderStatus"; }
  static constexpr Codes OkEnumValue() { return Codes::kOk; }
};
using EncoderStatus = TypedStatus<EncoderStatusTraits>;

}  // namespace media

#endif  // MEDIA_BASE_STATUS_H_
