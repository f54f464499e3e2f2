/*
 * Turns media types into pickled bytes and back, and prints them for logs. Each specialization has
 * a Write, a Read and a Log, and composite types call those of their parts: the decoder config,
 * for one, goes through overlay, color space and HDR traits. The bytes carry no field names, so a
 * Read must take the fields in exactly the order in which its Write put them, and a change to one
 * needs the same change in the other. A Read gathers its fields in locals and assigns the result
 * at the end, so a failure leaves the caller's object as it was, though the iterator may have
 * moved.
 */
#include "media/wirra/wirram/media_native_param_traits.h"

#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "base/check_op.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/string_number_conversions.h"
#include "media/wirra/wirram/media_param_traits.h"
#include "wirra/public/cpp/system/platform_handle.h"

namespace IPC {
namespace {

// Formats, 4 bytes each, whose count fits a signed 32-bit byte size.
constexpr int kMaxPixelFormats = std::numeric_limits<int32_t>::max() / 4;

// Enums that go through this alias get their range check from the shared trait; the color space
// ids below use ReadBoundedEnum instead.
template <typename E>
using EnumTraits = wirra::NativeEnumParamTraits<E>;

// The float is widened to double before it is printed, so 0.1f shows up as 0.10000000149011612.
void LogFloat(float value, std::string* l) {
  l->append(base::NumberToString(value));
}

// The high half goes first, and ReadToken relies on that order.
void WriteToken(base::Pickle* m, const base::UnguessableToken& token) {
  m->WriteUInt64(token.GetHighForSerialization());
  m->WriteUInt64(token.GetLowForSerialization());
}

// A zero token is not a token: refused.
bool ReadToken(base::PickleIterator* iter, base::UnguessableToken* token) {
  uint64_t high, low;
  if (!iter->ReadUInt64(&high) || !iter->ReadUInt64(&low))
    return false;
  std::optional<base::UnguessableToken> value = base::UnguessableToken::Deserialize(high, low);
  if (!value)
    return false;
  *token = *value;
  return true;
}

// Fits enums whose values start at 0 and that define kMaxValue. The cast to unsigned lets one
// comparison catch both ends: -1 becomes 4294967295, which is above the maximum. The check comes
// before the cast to E, so no value out of range is stored.
template <typename E>
bool ReadBoundedEnum(base::PickleIterator* iter, E* out) {
  int value;
  if (!iter->ReadInt(&value) ||
      static_cast<unsigned>(value) > static_cast<unsigned>(E::kMaxValue)) {
    return false;
  }
  *out = static_cast<E>(value);
  return true;
}

void WriteSize(base::Pickle* m, const gfx::Size& size) {
  m->WriteInt(size.width());
  m->WriteInt(size.height());
}

bool ReadSize(base::PickleIterator* iter, gfx::Size* size) {
  int width, height;
  // Negative sides have to be caught here, because gfx::Size clamps them to 0 and would turn a bad
  // size into an empty one. Zero is accepted.
  if (!iter->ReadInt(&width) || !iter->ReadInt(&height) || width < 0 || height < 0)
    return false;
  *size = gfx::Size(width, height);
  return true;
}

// Both float arrays are written whatever the ids say, so the encoding has a fixed shape of 4
// integers followed by 16 floats.
void WriteColorSpace(base::Pickle* m, const gfx::ColorSpace& space) {
  m->WriteInt(static_cast<int>(space.GetPrimaryID()));
  m->WriteInt(static_cast<int>(space.GetTransferID()));
  m->WriteInt(static_cast<int>(space.GetMatrixID()));
  m->WriteInt(static_cast<int>(space.GetRangeID()));
  for (float f : space.custom_primary_matrix())
    m->WriteFloat(f);
  for (float f : space.transfer_params())
    m->WriteFloat(f);
}

bool ReadColorSpace(base::PickleIterator* iter, gfx::ColorSpace* space) {
  gfx::ColorSpace::PrimaryID primaries;
  gfx::ColorSpace::TransferID transfer;
  gfx::ColorSpace::MatrixID matrix;
  gfx::ColorSpace::RangeID range;
  if (!ReadBoundedEnum(iter, &primaries) || !ReadBoundedEnum(iter, &transfer) ||
      !ReadBoundedEnum(iter, &matrix) || !ReadBoundedEnum(iter, &range)) {
    return false;
  }
  // The lengths 9 and 7 must match the arrays that WriteColorSpace loops over. A difference would
  // shift every field that follows in the pickle.
  std::array<float, 9> primary_matrix;
  std::array<float, 7> params;
  for (float& f : primary_matrix) {
    if (!iter->ReadFloat(&f))
      return false;
  }
  for (float& f : params) {
    if (!iter->ReadFloat(&f))
      return false;
  }
  *space = gfx::ColorSpace(primaries, transfer, matrix, range, primary_matrix, params);
  return true;
}

void WriteByteList(base::Pickle* m, const std::vector<uint8_t>& bytes) {
  m->WriteData(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// ReadData hands out a pointer into the pickle's own storage, so the bytes are copied and the list
// stays usable after the pickle is gone. An empty list comes back as length 0.
bool ReadByteList(base::PickleIterator* iter, std::vector<uint8_t>* bytes) {
  const char* data;
  size_t length;
  if (!iter->ReadData(&data, &length))
    return false;
  bytes->assign(data, data + length);
  return true;
}

// Prints the length alone, so a list of 3 bytes becomes <3 bytes> and the log line stays short.
void LogBytes(const std::vector<uint8_t>& bytes, std::string* l) {
  l->append("<" + base::NumberToString(bytes.size()) + " bytes>");
}

}  // namespace

void ParamTraits<media::MediaLogRecord>::Write(base::Pickle* m, const param_type& p) {
  m->WriteInt(p.id);
  m->WriteInt(static_cast<int>(p.type));
  // The dictionary travels as JSON text. If it cannot be written, an empty object takes its place,
  // because Read refuses a record whose text is not a dictionary.
  m->WriteString(base::WriteJson(p.params).value_or("{}"));
  m->WriteInt64(p.time.ToInternalValue());
}

bool ParamTraits<media::MediaLogRecord>::Read(const base::Pickle*,
                                              base::PickleIterator* iter,
                                              param_type* r) {
  int id, type;
  std::string json;
  int64_t time;
  // The conditions run from left to right and stop at the first failure, so the type is compared
  // only once it has been read. The unsigned cast refuses a negative type along with those above
  // kMediaStatus.
  if (!iter->ReadInt(&id) || !iter->ReadInt(&type) ||
      static_cast<unsigned>(type) > static_cast<unsigned>(param_type::Type::kMediaStatus) ||
      !iter->ReadString(&json) || !iter->ReadInt64(&time)) {
    return false;
  }
  // Gives no value for malformed text and also for valid JSON of another kind, such as a list.
  std::optional<base::Value::Dict> params = base::JSONReader::ReadDict(json);
  if (!params)
    return false;
  // The caller's record is touched only from here on, when nothing can fail any more.
  r->id = id;
  r->type = static_cast<param_type::Type>(type);
  r->params = std::move(*params);
  r->time = base::TimeTicks::FromInternalValue(time);
  return true;
}

void ParamTraits<media::MediaLogRecord>::Log(const param_type& p, std::string* l) {
  l->append("(" + base::NumberToString(p.id) + ", " +
            base::NumberToString(static_cast<int>(p.type)) + ", " +
            base::WriteJson(p.params).value_or("{}") + ", " +
            base::NumberToString(p.time.ToInternalValue()) + ")");
}

void ParamTraits<std::unique_ptr<media::MediaLogRecord>>::Write(base::Pickle* m,
                                                               const param_type& p) {
  if (p) {
    ParamTraits<media::MediaLogRecord>::Write(m, *p);
    return;
  }
  // The encoding has no mark for null, so a null pointer is sent as the fields of a default
  // record. What Read returns on success is therefore never null, and null does not survive the
  // round trip.
  const media::MediaLogRecord empty;
  ParamTraits<media::MediaLogRecord>::Write(m, empty);
}

bool ParamTraits<std::unique_ptr<media::MediaLogRecord>>::Read(const base::Pickle* m,
                                                              base::PickleIterator* iter,
                                                              param_type* r) {
  // The record stays in a local owner until it is complete; a failed read frees it and leaves the
  // caller's pointer alone.
  auto record = std::make_unique<media::MediaLogRecord>();
  if (!ParamTraits<media::MediaLogRecord>::Read(m, iter, record.get()))
    return false;
  *r = std::move(record);
  return true;
}

// Shows null as such, although Write would encode the same pointer as a default record.
void ParamTraits<std::unique_ptr<media::MediaLogRecord>>::Log(const param_type& p,
                                                             std::string* l) {
  if (p)
    ParamTraits<media::MediaLogRecord>::Log(*p, l);
  else
    l->append("(null)");
}

void ParamTraits<media::VideoColorSpace>::Write(base::Pickle* m, const param_type& p) {
  EnumTraits<param_type::PrimaryID>::Write(m, p.primaries);
  EnumTraits<param_type::TransferID>::Write(m, p.transfer);
  EnumTraits<param_type::MatrixID>::Write(m, p.matrix);
  // The range is the one field whose enum belongs to gfx::ColorSpace; the other three use the
  // enums of media::VideoColorSpace.
  EnumTraits<gfx::ColorSpace::RangeID>::Write(m, p.range);
}

bool ParamTraits<media::VideoColorSpace>::Read(const base::Pickle*,
                                               base::PickleIterator* iter,
                                               param_type* r) {
  param_type value;
  // Each trait checks its own enum, and the chain stops at the first bad value, before the result
  // is assigned.
  if (!EnumTraits<param_type::PrimaryID>::Read(iter, &value.primaries) ||
      !EnumTraits<param_type::TransferID>::Read(iter, &value.transfer) ||
      !EnumTraits<param_type::MatrixID>::Read(iter, &value.matrix) ||
      !EnumTraits<gfx::ColorSpace::RangeID>::Read(iter, &value.range)) {
    return false;
  }
  *r = value;
  return true;
}

void ParamTraits<media::VideoColorSpace>::Log(const param_type& p, std::string* l) {
  l->append("(" + base::NumberToString(static_cast<int>(p.primaries)) + ", " +
            base::NumberToString(static_cast<int>(p.transfer)) + ", " +
            base::NumberToString(static_cast<int>(p.matrix)) + ", " +
            base::NumberToString(static_cast<int>(p.range)) + ")");
}

void ParamTraits<KvColorSpacePrimaries>::Write(base::Pickle* m, const param_type& p) {
  // Eight floats: red, green, blue and white, each with x before y. The lists in Read and Log
  // repeat this order.
  for (float value : {p.fRX, p.fRY, p.fGX, p.fGY, p.fBX, p.fBY, p.fWX, p.fWY})
    m->WriteFloat(value);
}

bool ParamTraits<KvColorSpacePrimaries>::Read(const base::Pickle*,
                                              base::PickleIterator* iter,
                                              param_type* r) {
  param_type value;
  // Loops over the addresses of the fields, since the values have to be stored and not just
  // visited as in Write.
  for (float* field : {&value.fRX, &value.fRY, &value.fGX, &value.fGY, &value.fBX, &value.fBY,
                       &value.fWX, &value.fWY}) {
    if (!iter->ReadFloat(field))
      return false;
  }
  *r = value;
  return true;
}

void ParamTraits<KvColorSpacePrimaries>::Log(const param_type& p, std::string* l) {
  l->append("(");
  // Marks the first number, so that commas stand only between the numbers.
  bool first = true;
  for (float value : {p.fRX, p.fRY, p.fGX, p.fGY, p.fBX, p.fBY, p.fWX, p.fWY}) {
    if (!first)
      l->append(", ");
    first = false;
    LogFloat(value, l);
  }
  l->append(")");
}

void ParamTraits<gfx::ColorVolumeMetadata>::Write(base::Pickle* m, const param_type& p) {
  ParamTraits<KvColorSpacePrimaries>::Write(m, p.primaries);
  // The maximum comes before the minimum. Both are floats, so swapping them on one side alone
  // would go unnoticed by the reader.
  m->WriteFloat(p.luminance_max);
  m->WriteFloat(p.luminance_min);
}

bool ParamTraits<gfx::ColorVolumeMetadata>::Read(const base::Pickle* m,
                                                 base::PickleIterator* iter,
                                                 param_type* r) {
  param_type value;
  if (!ParamTraits<KvColorSpacePrimaries>::Read(m, iter, &value.primaries) ||
      !iter->ReadFloat(&value.luminance_max) || !iter->ReadFloat(&value.luminance_min)) {
    return false;
  }
  *r = value;
  return true;
}

void ParamTraits<gfx::ColorVolumeMetadata>::Log(const param_type& p, std::string* l) {
  l->append("(");
  ParamTraits<KvColorSpacePrimaries>::Log(p.primaries, l);
  l->append(", ");
  LogFloat(p.luminance_max, l);
  l->append(", ");
  LogFloat(p.luminance_min, l);
  l->append(")");
}

// The nested metadata adds 8 primaries and 2 luminances, so with the two light levels the whole
// takes 12 values and has no optional part.
void ParamTraits<gfx::HDRMetadata>::Write(base::Pickle* m, const param_type& p) {
  ParamTraits<gfx::ColorVolumeMetadata>::Write(m, p.color_volume_metadata);
  m->WriteUInt32(p.max_content_light_level);
  m->WriteUInt32(p.max_frame_average_light_level);
}

bool ParamTraits<gfx::HDRMetadata>::Read(const base::Pickle* m,
                                         base::PickleIterator* iter,
                                         param_type* r) {
  param_type value;
  if (!ParamTraits<gfx::ColorVolumeMetadata>::Read(m, iter, &value.color_volume_metadata) ||
      !iter->ReadUInt32(&value.max_content_light_level) ||
      !iter->ReadUInt32(&value.max_frame_average_light_level)) {
    return false;
  }
  *r = value;
  return true;
}

// Each nested Log adds its own parentheses, so the grouping of the output mirrors the nesting of
// the types.
void ParamTraits<gfx::HDRMetadata>::Log(const param_type& p, std::string* l) {
  l->append("(");
  ParamTraits<gfx::ColorVolumeMetadata>::Log(p.color_volume_metadata, l);
  l->append(", " + base::NumberToString(p.max_content_light_level) + ", " +
            base::NumberToString(p.max_frame_average_light_level) + ")");
}

void ParamTraits<media::OverlayInfo>::Write(base::Pickle* m, const param_type& p) {
  // This flag tells the reader whether two 64-bit token halves follow. Without a token the next
  // value is already is_fullscreen.
  m->WriteBool(p.routing_token.has_value());
  if (p.routing_token)
    WriteToken(m, *p.routing_token);
  m->WriteBool(p.is_fullscreen);
  m->WriteBool(p.is_persistent_video);
}

bool ParamTraits<media::OverlayInfo>::Read(const base::Pickle*,
                                           base::PickleIterator* iter,
                                           param_type* r) {
  param_type value;
  bool has_token;
  if (!iter->ReadBool(&has_token))
    return false;
  // When the flag is false the token is left unset and nothing is consumed for it. When it is
  // true, a zero token fails the whole read and is not treated as unset.
  if (has_token) {
    base::UnguessableToken token;
    if (!ReadToken(iter, &token))
      return false;
    value.routing_token = token;
  }
  if (!iter->ReadBool(&value.is_fullscreen) || !iter->ReadBool(&value.is_persistent_video))
    return false;
  *r = std::move(value);
  return true;
}

void ParamTraits<media::OverlayInfo>::Log(const param_type& p, std::string* l) {
  l->append("(");
  l->append(p.routing_token ? p.routing_token->ToString() : "(unset)");
  l->append(p.is_fullscreen ? ", true" : ", false");
  l->append(p.is_persistent_video ? ", true)" : ", false)");
}

void ParamTraits<media::VideoDecodeAccelerator::Config>::Write(base::Pickle* m,
                                                             const param_type& p) {
  EnumTraits<media::VideoCodecProfile>::Write(m, p.profile);
  m->WriteBool(p.is_deferred_initialization_allowed);
  ParamTraits<media::OverlayInfo>::Write(m, p.overlay_info);
  WriteSize(m, p.initial_expected_coded_size);
  // Stops the process if there are more formats than Read would accept. The limit is 2147483647 /
  // 4 = 536870911, so the cast to int on the next line cannot overflow.
  CHECK_LE(p.output_formats.size(), static_cast<size_t>(kMaxPixelFormats));
  m->WriteInt(static_cast<int>(p.output_formats.size()));
  for (media::VideoPixelFormat format : p.output_formats)
    EnumTraits<media::VideoPixelFormat>::Write(m, format);
  WriteByteList(m, p.sps);
  WriteByteList(m, p.pps);
  ParamTraits<media::VideoColorSpace>::Write(m, p.container_color_space);
  WriteColorSpace(m, p.target_color_space);
  // The HDR data is optional and comes last, announced by a flag in the same way as the overlay
  // token.
  m->WriteBool(p.hdr_metadata.has_value());
  if (p.hdr_metadata)
    ParamTraits<gfx::HDRMetadata>::Write(m, *p.hdr_metadata);
}

bool ParamTraits<media::VideoDecodeAccelerator::Config>::Read(const base::Pickle* m,
                                                            base::PickleIterator* iter,
                                                            param_type* r) {
  param_type value;
  int count;
  // The bounds on count stand at the end of the chain because count is set only if the reads
  // before them succeed. A negative count has to be refused, or the loop below would take it for
  // an empty list.
  if (!EnumTraits<media::VideoCodecProfile>::Read(iter, &value.profile) ||
      !iter->ReadBool(&value.is_deferred_initialization_allowed) ||
      !ParamTraits<media::OverlayInfo>::Read(m, iter, &value.overlay_info) ||
      !ReadSize(iter, &value.initial_expected_coded_size) || !iter->ReadInt(&count) ||
      count < 0 || count > kMaxPixelFormats) {
    return false;
  }
  // Grown as the formats are read: a count the pickle cannot hold fails at
  // its end without asking for storage first.
  for (int i = 0; i < count; ++i) {
    media::VideoPixelFormat format;
    if (!EnumTraits<media::VideoPixelFormat>::Read(iter, &format))
      return false;
    value.output_formats.push_back(format);
  }
  // Read at the end of the next chain, since the flag follows the parameter sets and both color
  // spaces in the pickle.
  bool has_hdr;
  if (!ReadByteList(iter, &value.sps) || !ReadByteList(iter, &value.pps) ||
      !ParamTraits<media::VideoColorSpace>::Read(m, iter, &value.container_color_space) ||
      !ReadColorSpace(iter, &value.target_color_space) || !iter->ReadBool(&has_hdr)) {
    return false;
  }
  // Without the flag, hdr_metadata keeps the unset state of a fresh config.
  if (has_hdr) {
    gfx::HDRMetadata hdr;
    if (!ParamTraits<gfx::HDRMetadata>::Read(m, iter, &hdr))
      return false;
    value.hdr_metadata = hdr;
  }
  *r = std::move(value);
  return true;
}

void ParamTraits<media::VideoDecodeAccelerator::Config>::Log(const param_type& p,
                                                           std::string* l) {
  l->append("(" + base::NumberToString(static_cast<int>(p.profile)) +
            (p.is_deferred_initialization_allowed ? ", true, " : ", false, "));
  ParamTraits<media::OverlayInfo>::Log(p.overlay_info, l);
  l->append(", " + p.initial_expected_coded_size.ToString() + ", ");
  // The formats are parted by spaces and not commas, so formats 1 and 2 print as 1 2 and still
  // read as one entry of the outer list.
  for (size_t i = 0; i < p.output_formats.size(); ++i) {
    if (i)
      l->append(" ");
    l->append(base::NumberToString(static_cast<int>(p.output_formats[i])));
  }
  l->append(", ");
  LogBytes(p.sps, l);
  l->append(", ");
  LogBytes(p.pps, l);
  l->append(", ");
  ParamTraits<media::VideoColorSpace>::Log(p.container_color_space, l);
  l->append(", " + p.target_color_space.ToString() + ", ");
  if (p.hdr_metadata)
    ParamTraits<gfx::HDRMetadata>::Log(*p.hdr_metadata, l);
  else
    l->append("(unset)");
  l->append(")");
}

namespace {
// The attachment index of a bitstream buffer that carries no region.
constexpr int kNoRegion = -1;
}  // namespace

// Takes a Message and not a plain pickle, because the shared memory handle travels as an
// attachment next to the bytes.
void ParamTraits<media::BitstreamBuffer>::Write(Message* m, const param_type& p) {
  m->WriteInt(p.id());
  m->WriteUInt64(p.size());
  m->WriteUInt64(p.offset());
  m->WriteInt64(p.presentation_timestamp().InMicroseconds());
  // The buffer keeps its own region. A buffer without one (an empty
  // packet: no memory can be made of zero bytes) writes kNoRegion.
  if (!p.region().IsValid()) {
    // Stands where the attachment index would be. The early return matters, as no handle is
    // attached in this case.
    m->WriteInt(kNoRegion);
    return;
  }
  // Serializing consumes a region, and p is const, so a duplicate is given away.
  m->WriteAttachment(wirra::WrapPlatformSharedMemoryRegion(
      base::UnsafeSharedMemoryRegion::TakeHandleForSerialization(p.region().Duplicate())));
}

bool ParamTraits<media::BitstreamBuffer>::Read(const Message* m,
                                               base::PickleIterator* iter,
                                               param_type* r) {
  int id;
  uint64_t size, offset;
  // Write stores microseconds, which is also the internal unit of a TimeDelta, so the value is
  // taken back without conversion.
  int64_t timestamp;
  wirra::ScopedHandle handle;
  if (!iter->ReadInt(&id) || !iter->ReadUInt64(&size) || !iter->ReadUInt64(&offset) ||
      !iter->ReadInt64(&timestamp)) {
    return false;
  }
  // Looks at the next integer through a copy, because ReadAttachment has to read the index itself.
  // The real iterator moves past it only in the kNoRegion case; with any other index it still
  // stands in front of it.
  base::PickleIterator peek = *iter;
  int index = 0;
  if (peek.ReadInt(&index) && index == kNoRegion) {
    // Only an empty packet may come without memory.
    if (size != 0 || offset != 0)
      return false;
    *iter = peek;
    *r = param_type(id, base::UnsafeSharedMemoryRegion(), 0, 0,
                    base::TimeDelta::FromInternalValue(timestamp));
    return true;
  }
  // Reached with the index still unread, after the sizes and the timestamp have been consumed.
  if (!m->ReadAttachment(iter, &handle))
    return false;
  base::UnsafeSharedMemoryRegion region = base::UnsafeSharedMemoryRegion::Deserialize(
      wirra::UnwrapPlatformSharedMemoryRegion(std::move(handle)));
  // A handle that does not yield a usable region fails the read, so a buffer without memory can
  // come only from the kNoRegion case.
  if (!region.IsValid())
    return false;
  *r = param_type(id, std::move(region), static_cast<size_t>(size), offset,
                  base::TimeDelta::FromInternalValue(timestamp));
  return true;
}

// Leaves out the offset and the region, so two buffers that differ only in these print the same.
void ParamTraits<media::BitstreamBuffer>::Log(const param_type& p, std::string* l) {
  l->append("id=" + base::NumberToString(p.id()) + ", size=" + base::NumberToString(p.size()) +
            ", presentation_timestamp=" +
            base::NumberToString(p.presentation_timestamp().InMicroseconds()));
}

}  // namespace IPC
