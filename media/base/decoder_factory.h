/*
 * Declares the interface through which a caller collects candidate decoders. The caller passes in
 * a vector, an override adds to it, and ownership moves to the caller through the unique_ptrs.
 */
#ifndef MEDIA_BASE_DECODER_FACTORY_H_
#define MEDIA_BASE_DECODER_FACTORY_H_

#include <memory>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "gfx/color_space.h"
#include "media/base/media_export.h"
#include "media/base/overlay_info.h"

namespace media {

// Forward declarations are enough for the signatures below; an override that creates decoders
// needs the full types.
class AudioDecoder;
class GpuVideoAcceleratorFactories;
class MediaLog;
class VideoDecoder;

// Offers decoders, in order of preference, by appending them to the
// vectors. The defaults offer none.
class MEDIA_EXPORT DecoderFactory {
 public:
  DecoderFactory();
  DecoderFactory(const DecoderFactory&) = delete;
  DecoderFactory& operator=(const DecoderFactory&) = delete;
  // Virtual, so that a derived factory can be deleted through a base pointer.
  virtual ~DecoderFactory();

  // Since position expresses preference, an override should append and leave earlier entries where
  // they are.
  virtual void CreateAudioDecoders(scoped_refptr<base::SequencedTaskRunner> task_runner,
                                   MediaLog* media_log,
                                   std::vector<std::unique_ptr<AudioDecoder>>* audio_decoders);
  virtual void CreateVideoDecoders(scoped_refptr<base::SequencedTaskRunner> task_runner,
                                   GpuVideoAcceleratorFactories* gpu_factories,
                                   MediaLog* media_log,
                                   RequestOverlayInfoCB request_overlay_info_cb,
                                   const gfx::ColorSpace& target_color_space,
                                   std::vector<std::unique_ptr<VideoDecoder>>* video_decoders);
};

}  // namespace media

#endif  // MEDIA_BASE_DECODER_FACTORY_H_
