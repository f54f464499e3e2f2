#ifndef MEDIA_WIRRA_WIRRAM_AUDIO_PARAMETERS_PARAM_TRAITS_H_
#define MEDIA_WIRRA_WIRRAM_AUDIO_PARAMETERS_PARAM_TRAITS_H_

#include <string>

#include "base/pickle.h"
#include "ipc/ipc_param_traits.h"
#include "media/base/audio_parameters.h"
#include "media/wirra/wirram/media_wirram_export.h"

namespace IPC {

// The legacy pickle of audio parameters: format, layout, rate, frames per
// buffer, channels, effects, the microphone positions (count, then x, y, z
// each), the latency tag and the optional hardware capabilities. The reader
// takes the positions one by one as the pickle holds them, so a count
// larger than the bytes present fails without reserving storage for it.
template <>
struct MEDIA_WIRRAM_EXPORT ParamTraits<media::AudioParameters> {
  using param_type = media::AudioParameters;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  static void Log(const param_type& p, std::string* l);
};

template <>
struct MEDIA_WIRRAM_EXPORT ParamTraits<media::AudioParameters::HardwareCapabilities> {
  using param_type = media::AudioParameters::HardwareCapabilities;
  static void Write(base::Pickle* m, const param_type& p);
  static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r);
  static void Log(const param_type& p, std::string* l);
};

}  // namespace IPC

#endif  // MEDIA_WIRRA_WIRRAM_AUDIO_PARAMETERS_PARAM_TRAITS_H_
