/*
 * Declares the interface that audio decoders implement. Initialization, decoding and reset each
 * take a one-shot callback, while decoded audio goes to a repeating callback handed over once at
 * initialization.
 */
#ifndef MEDIA_BASE_AUDIO_DECODER_H_
#define MEDIA_BASE_AUDIO_DECODER_H_

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "media/base/decoder.h"
#include "media/base/media_export.h"
#include "media/base/status.h"

namespace media {

// Forward declarations suffice, since the declarations below use these types only by reference or
// within scoped_refptr.
class AudioBuffer;
class AudioDecoderConfig;
class DecoderBuffer;

// The base of audio decoders.
class MEDIA_EXPORT AudioDecoder : public Decoder {
 public:
  using InitCB = base::OnceCallback<void(DecoderStatus)>;
  using OutputCB = base::RepeatingCallback<void(scoped_refptr<AudioBuffer>)>;
  using DecodeCB = base::OnceCallback<void(DecoderStatus)>;
  using WaitingCB = base::RepeatingClosure;

  AudioDecoder();
  AudioDecoder(const AudioDecoder&) = delete;
  AudioDecoder& operator=(const AudioDecoder&) = delete;
  ~AudioDecoder() override;

  virtual void Initialize(const AudioDecoderConfig& config,
                          InitCB init_cb,
                          const OutputCB& output_cb,
                          const WaitingCB& waiting_cb) = 0;
  // A OnceCallback runs at most once, so each call needs its own.
  virtual void Decode(scoped_refptr<DecoderBuffer> buffer, DecodeCB decode_cb) = 0;
  virtual void Reset(base::OnceClosure reset_cb) = 0;
  // Not pure, so a decoder overrides it only where the default does not fit.
  virtual bool NeedsBitstreamConversion() const;
  virtual AudioDecoderType GetDecoderType() const = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_DECODER_H_
