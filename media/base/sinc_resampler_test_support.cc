/*
 * Exposes a single convolution to tests: it looks up the routine for the requested variant and
 * runs it once on the caller's buffers and factor.
 */
#include "media/base/sinc_resampler.h"

namespace media {

float SincResampler::ConvolveForTesting(ConvolveVariant variant,
                                        const float* input,
                                        const float* kernel1,
                                        const float* kernel2,
                                        double kernel_interpolation_factor) {
  return ProcFor(variant)(input, kernel1, kernel2, kernel_interpolation_factor);
}

}  // namespace media
