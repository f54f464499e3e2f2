/*
 * Compares two buffers for tests, cheapest checks first: the full match starts with the metadata
 * match and goes on to the bytes.
 */
#include "media/base/decoder_buffer.h"

#include <cstring>

namespace media {

bool DecoderBuffer::MatchesMetadataForTesting(const DecoderBuffer& buffer) const {
  if (end_of_stream() != buffer.end_of_stream())
    return false;
  if (end_of_stream())
    return true;
  return timestamp() == buffer.timestamp() && duration() == buffer.duration() &&
         is_key_frame() == buffer.is_key_frame() && discard_padding() == buffer.discard_padding();
}

bool DecoderBuffer::MatchesForTesting(const DecoderBuffer& buffer) const {
  if (!MatchesMetadataForTesting(buffer))
    return false;
  // The metadata match has shown both sides agree on end of stream, so testing one is enough.
  if (end_of_stream())
    return true;
  // Sizes come first so memcmp stays within both buffers; empty data skips it because its pointer
  // may be null.
  return data_size() == buffer.data_size() && side_data_size() == buffer.side_data_size() &&
         (data_size() == 0 || std::memcmp(data(), buffer.data(), data_size()) == 0) &&
         (side_data_size() == 0 ||
          std::memcmp(side_data(), buffer.side_data(), side_data_size()) == 0);
}

}  // namespace media
