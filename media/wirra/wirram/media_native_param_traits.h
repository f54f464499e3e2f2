#ifndef MEDIA_WIRRA_WIRRAM_MEDIA_NATIVE_PARAM_TRAITS_H_
#define MEDIA_WIRRA_WIRRAM_MEDIA_NATIVE_PARAM_TRAITS_H_

#include <memory>
#include <string>

#include "base/pickle.h"
#include "gfx/hdr_metadata.h"
#include "ipc/ipc_message.h"
#include "ipc/ipc_param_traits.h"
#include "media/base/bitstream_buffer.h"
#include "media/base/media_log.h"
#include "media/base/overlay_info.h"
#include "media/base/video_color_space.h"
#include "media/base/video_decode_accelerator.h"
#include "media/wirra/wirram/media_wirram_export.h"

// The legacy pickles of the media library's native structs. Every reader
// reads into locals and assigns the output only when the whole value was
// accepted, so a refused pickle leaves the output as it was.
namespace IPC {

#define MEDIA_NATIVE_PARAM_TRAITS(Type)                                                 \
  template <>                                                                           \
  struct MEDIA_WIRRAM_EXPORT ParamTraits<Type> {                                        \
    using param_type = Type;                                                            \
    static void Write(base::Pickle* m, const param_type& p);                            \
    static bool Read(const base::Pickle* m, base::PickleIterator* iter, param_type* r); \
    static void Log(const param_type& p, std::string* l);                               \
  }

// id, type (0..3), params (as JSON text), time (microseconds).
MEDIA_NATIVE_PARAM_TRAITS(media::MediaLogRecord);
// primaries, transfer, matrix (defined code points only), range (0..3).
MEDIA_NATIVE_PARAM_TRAITS(media::VideoColorSpace);
// Red, green, blue and white point chromaticities, x then y: eight floats.
MEDIA_NATIVE_PARAM_TRAITS(KvColorSpacePrimaries);
// primaries, maximum and minimum luminance.
MEDIA_NATIVE_PARAM_TRAITS(gfx::ColorVolumeMetadata);
// colour volume, maximum content and frame-average light levels.
MEDIA_NATIVE_PARAM_TRAITS(gfx::HDRMetadata);
// optional routing token (a presence flag, then a non-zero token), then the
// fullscreen and persistent-video flags.
MEDIA_NATIVE_PARAM_TRAITS(media::OverlayInfo);
// id, size, offset, presentation timestamp, then a duplicate of the region
// as an attachment; a missing or invalid region is refused.
template <>
struct MEDIA_WIRRAM_EXPORT ParamTraits<media::BitstreamBuffer> {
  using param_type = media::BitstreamBuffer;
  static void Write(Message* m, const param_type& p);
  static bool Read(const Message* m, base::PickleIterator* iter, param_type* r);
  static void Log(const param_type& p, std::string* l);
};

// profile (-1..36), deferred-initialization flag, overlay information,
// expected coded size (non-negative), output formats (a count of at most
// 536870911, then each format 0..39, read one by one as the pickle holds
// them), the two parameter-set byte lists, the container's colour space, the
// target colour space (four ids, 9 + 7 floats) and the optional HDR metadata.
MEDIA_NATIVE_PARAM_TRAITS(media::VideoDecodeAccelerator::Config);

// A record the bindings carry by pointer (the record itself neither copies
// nor moves); a null record is written as a default one.
MEDIA_NATIVE_PARAM_TRAITS(std::unique_ptr<media::MediaLogRecord>);

#undef MEDIA_NATIVE_PARAM_TRAITS

}  // namespace IPC

#endif  // MEDIA_WIRRA_WIRRAM_MEDIA_NATIVE_PARAM_TRAITS_H_
