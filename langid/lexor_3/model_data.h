/*
 * Declares the constant arrays of the trained network: six byte tables for the embeddings with six
 * 16-bit scale tables, and float weights and biases for the hidden and softmax layers.
 */
#ifndef LANGID_LEXOR_3_MODEL_DATA_H_
#define LANGID_LEXOR_3_MODEL_DATA_H_

#include <cstdint>

namespace ostrel_lang_id {

// The trained tables, compiled from lexor3_model.txt.
extern const uint8_t kModelEmbedding0[];
// The bounds are left open, so sizeof can't be used on these arrays here.
extern const uint8_t kModelEmbedding1[];
extern const uint8_t kModelEmbedding2[];
extern const uint8_t kModelEmbedding3[];
extern const uint8_t kModelEmbedding4[];
extern const uint8_t kModelEmbedding5[];
extern const uint16_t kModelScales0[];
extern const uint16_t kModelScales1[];
extern const uint16_t kModelScales2[];
extern const uint16_t kModelScales3[];
extern const uint16_t kModelScales4[];
extern const uint16_t kModelScales5[];
extern const float kModelHiddenWeights[];
extern const float kModelHiddenBias[];
extern const float kModelSoftmaxWeights[];
extern const float kModelSoftmaxBias[];

}  // namespace ostrel_lang_id

#endif  // LANGID_LEXOR_3_MODEL_DATA_H_
