/*
 * Checks the outer DER shape of certificates and builds X509Certificate objects from those that
 * pass. ReadElement peels one element at a time off a view, and IsWellFormedDER chains such calls;
 * CreateFromDER applies that to the leaf and each intermediate. The contents of the three inner
 * parts are not parsed.
 */
#include "net/cert/x509_certificate.h"

#include <optional>
#include <utility>

namespace net {
namespace {

constexpr uint8_t kSequence = 0x30;
constexpr uint8_t kBitString = 0x03;

// Takes one tag-length-value off the front of |in|; its contents go to
// |contents|. Definite lengths in their shortest form only.
bool ReadElement(std::string_view* in, uint8_t tag, std::string_view* contents) {
  if (in->size() < 2 || static_cast<uint8_t>((*in)[0]) != tag)
    return false;
  const uint8_t first = static_cast<uint8_t>((*in)[1]);
  size_t header = 2;
  size_t length = first;
  // In the long form the low seven bits count the length octets: 30 82 01 0A has two, giving a
  // length of 0x010A, or 266, and a header of 4 bytes.
  if (first & 0x80) {
    const size_t octets = first & 0x7f;
    // Zero octets would mean the indefinite form. Three octets are ample for kMaxDERLength.
    if (octets == 0 || octets > 3 || in->size() < 2 + octets)
      return false;
    length = 0;
    for (size_t i = 0; i < octets; ++i)
      length = (length << 8) | static_cast<uint8_t>((*in)[2 + i]);
    // Refuses longer encodings than needed, such as 81 7F, since 127 fits in the single-byte form.
    if (static_cast<uint8_t>((*in)[2]) == 0 || length < 0x80)
      return false;
    header += octets;
  }
  // Cannot wrap below zero, as the size was already checked to cover the header. Subtracting also
  // avoids overflow in header + length.
  if (in->size() - header < length)
    return false;
  *contents = in->substr(header, length);
  in->remove_prefix(header + length);
  return true;
}

}  // namespace

// static
bool X509Certificate::IsWellFormedDER(std::string_view der) {
  if (der.empty() || der.size() > kMaxDERLength)
    return false;
  std::string_view certificate;
  // `der` is a by-value view, so consuming it here does not affect the caller; anything left over
  // is trailing data.
  if (!ReadElement(&der, kSequence, &certificate) || !der.empty())
    return false;
  std::string_view part;
  // The order matters, because each call advances `certificate` to the next part.
  return ReadElement(&certificate, kSequence, &part) && !part.empty() &&
         ReadElement(&certificate, kSequence, &part) && !part.empty() &&
         ReadElement(&certificate, kBitString, &part) && !part.empty() && certificate.empty();
}

// static
scoped_refptr<X509Certificate> X509Certificate::CreateFromDER(
    std::string_view der,
    const std::vector<std::string>& intermediates) {
  if (!IsWellFormedDER(der) || intermediates.size() > kMaxIntermediates)
    return nullptr;
  for (const std::string& intermediate : intermediates) {
    if (!IsWellFormedDER(intermediate))
      return nullptr;
  }
  // The bytes are copied, so the caller's buffers need not outlive the certificate.
  return base::WrapRefCounted(new X509Certificate(std::string(der), intermediates));
}

}  // namespace net
