/*
 * Turns audio parameters and their hardware capabilities into pickle values and back. The values
 * carry no names in the pickle, so Write and Read must go through the same fields in the same
 * order and with the same types; a change to one needs its match in the other. Reading gathers the
 * values in locals, builds the object once they are all in, and leaves the final verdict to its
 * IsValid. Both Log methods append a fixed name and none of the values.
 */
#include "media/wirra/wirram/audio_parameters_param_traits.h"

#include <limits>
#include <optional>
#include <vector>

#include "base/check_op.h"
#include "media/wirra/wirram/media_param_traits.h"

namespace IPC {
namespace {

// Positions, 12 bytes each, whose count fits a signed 32-bit unit.
constexpr int kMaxPositions = std::numeric_limits<int32_t>::max() / 12;

template <typename E>
using EnumTraits = wirra::NativeEnumParamTraits<E>;

}  // namespace

void ParamTraits<media::AudioParameters>::Write(base::Pickle* m, const param_type& p) {
  EnumTraits<param_type::Format>::Write(m, p.format());
  EnumTraits<media::ChannelLayout>::Write(m, p.channel_layout());
  m->WriteInt(p.sample_rate());
  m->WriteInt(p.frames_per_buffer());
  m->WriteInt(p.channels());
  m->WriteInt(p.effects());
  // Guards the cast below: a size that does not fit an int aborts here instead of being written as
  // a different number.
  CHECK_LE(p.mic_positions().size(), static_cast<size_t>(std::numeric_limits<int32_t>::max()));
  m->WriteInt(static_cast<int>(p.mic_positions().size()));
  for (const gfx::Point3F& point : p.mic_positions()) {
    m->WriteFloat(point.x());
    m->WriteFloat(point.y());
    m->WriteFloat(point.z());
  }
  EnumTraits<media::AudioLatency::Type>::Write(m, p.latency_tag());
  // The flag comes first because Read needs it to know whether the capability values follow.
  m->WriteBool(p.hardware_capabilities().has_value());
  if (p.hardware_capabilities())
    ParamTraits<param_type::HardwareCapabilities>::Write(m, *p.hardware_capabilities());
}

bool ParamTraits<media::AudioParameters>::Read(const base::Pickle* m,
                                               base::PickleIterator* iter,
                                               param_type* r) {
  param_type::Format format;
  media::ChannelLayout layout;
  media::AudioLatency::Type latency;
  int sample_rate, frames_per_buffer, channels, effects, count;
  // The chain stops at the first failed read, and the range of `count` is tested after it has been
  // read. Without the test for negatives, a count of -1 would skip the loop below and pass as an
  // empty list.
  if (!EnumTraits<param_type::Format>::Read(iter, &format) ||
      !EnumTraits<media::ChannelLayout>::Read(iter, &layout) ||
      !iter->ReadInt(&sample_rate) || !iter->ReadInt(&frames_per_buffer) ||
      !iter->ReadInt(&channels) || !iter->ReadInt(&effects) || !iter->ReadInt(&count) ||
      count < 0 || count > kMaxPositions) {
    return false;
  }
  std::vector<gfx::Point3F> positions;
  // With a count of 3 and 24 bytes left, two positions are read and the third fails.
  for (int i = 0; i < count; ++i) {
    float x, y, z;
    if (!iter->ReadFloat(&x) || !iter->ReadFloat(&y) || !iter->ReadFloat(&z))
      return false;
    positions.emplace_back(x, y, z);
  }
  bool has_capabilities;
  if (!EnumTraits<media::AudioLatency::Type>::Read(iter, &latency) ||
      !iter->ReadBool(&has_capabilities)) {
    return false;
  }
  std::optional<param_type::HardwareCapabilities> capabilities;
  if (has_capabilities) {
    param_type::HardwareCapabilities value;
    if (!ParamTraits<param_type::HardwareCapabilities>::Read(m, iter, &value))
      return false;
    capabilities = value;
  }
  const media::ChannelLayoutConfig config(layout, channels);
  *r = capabilities ? param_type(format, config, sample_rate, frames_per_buffer, *capabilities)
                    : param_type(format, config, sample_rate, frames_per_buffer);
  // These values are not arguments of the constructor calls above, and the assignment replaces the
  // whole object, so they have to be set after it.
  r->set_effects(effects);
  r->set_mic_positions(std::move(positions));
  r->set_latency_tag(latency);
  // By now `*r` has been overwritten, so a false from here leaves the refused values in it. The
  // earlier failures return with `*r` untouched.
  return r->IsValid();
}

void ParamTraits<media::AudioParameters>::Log(const param_type& p, std::string* l) {
  l->append("<AudioParameters>");
}

void ParamTraits<media::AudioParameters::HardwareCapabilities>::Write(base::Pickle* m,
                                                                     const param_type& p) {
  m->WriteInt(p.min_frames_per_buffer);
  m->WriteInt(p.max_frames_per_buffer);
  m->WriteInt(p.default_frames_per_buffer);
  m->WriteBool(p.require_offload);
}

bool ParamTraits<media::AudioParameters::HardwareCapabilities>::Read(const base::Pickle* m,
                                                                    base::PickleIterator* iter,
                                                                    param_type* r) {
  // Filled locally first, so a read that fails halfway leaves `*r` as it was.
  param_type value;
  if (!iter->ReadInt(&value.min_frames_per_buffer) ||
      !iter->ReadInt(&value.max_frames_per_buffer) ||
      !iter->ReadInt(&value.default_frames_per_buffer) || !iter->ReadBool(&value.require_offload)) {
    return false;
  }
  *r = value;
  return true;
}

void ParamTraits<media::AudioParameters::HardwareCapabilities>::Log(const param_type& p,
                                                                   std::string* l) {
  l->append("<AudioParameters::HardwareCapabilities>");
}

}  // namespace IPC
