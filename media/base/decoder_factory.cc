/*
 * Supplies the base factory's empty behaviour: both create methods return without touching the
 * caller's vector, so a factory that overrides just one offers nothing of the other kind.
 */
#include "media/base/decoder_factory.h"

#include "media/base/audio_decoder.h"
#include "media/base/video_decoder.h"

namespace media {

DecoderFactory::DecoderFactory() = default;
DecoderFactory::~DecoderFactory() = default;

void DecoderFactory::CreateAudioDecoders(scoped_refptr<base::SequencedTaskRunner>,
                                         MediaLog*,
                                         std::vector<std::unique_ptr<AudioDecoder>>*) {}

// The overlay callback is never run, and the arguments taken by value are released on return.
void DecoderFactory::CreateVideoDecoders(scoped_refptr<base::SequencedTaskRunner>,
                                         GpuVideoAcceleratorFactories*,
                                         MediaLog*,
                                         RequestOverlayInfoCB,
                                         const gfx::ColorSpace&,
                                         std::vector<std::unique_ptr<VideoDecoder>>*) {}

}  // namespace media
