#ifndef MEDIA_BASE_LIMITS_H_
#define MEDIA_BASE_LIMITS_H_

namespace media {
namespace limits {

// Channels of one audio stream or bus.
inline constexpr int kMaxChannels = 32;
// Sample rates accepted by audio parameters, in Hz.
inline constexpr int kMinSampleRate = 3000;
inline constexpr int kMaxSampleRate = 768000;
// Frames of one audio buffer: one second at the highest rate.
inline constexpr int kMaxSamplesPerPacket = kMaxSampleRate;

}  // namespace limits
}  // namespace media

#endif  // MEDIA_BASE_LIMITS_H_
