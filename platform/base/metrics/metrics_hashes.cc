/*
 * Turns a metric name into an integer by folding the leading bytes of its MD5 digest, most
 * significant byte first.
 */
#include "base/metrics/metrics_hashes.h"

#include "base/hash/md5.h"

namespace base {

namespace {

MD5Digest DigestOf(std::string_view name) {
  MD5Context context;
  MD5Init(&context);
  MD5Update(&context, name);
  MD5Digest digest;
  MD5Final(&digest, &context);
  return digest;
}

}  // namespace

uint64_t HashMetricName(std::string_view name) {
  MD5Digest digest = DigestOf(name);
  // Shifting in one byte at a time gives the same value on hosts of either byte order.
  uint64_t hash = 0;
  for (int i = 0; i < 8; ++i)
    hash = (hash << 8) | digest.a[i];
  return hash;
}

uint32_t HashMetricNameAs32Bits(std::string_view name) {
  MD5Digest digest = DigestOf(name);
  uint32_t hash = 0;
  for (int i = 0; i < 4; ++i)
    hash = (hash << 8) | digest.a[i];
  return hash;
}

}  // namespace base
