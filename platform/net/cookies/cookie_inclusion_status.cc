/*
 * Keeps the reasons for excluding a cookie, and the warnings about it, as two separate bit masks
 * in which a reason's enum value is its bit position. The members set, clear and test single bits,
 * while FromBits takes whole masks and refuses unknown bits.
 */
#include "net/cookies/cookie_inclusion_status.h"

namespace net {
namespace {

// Reason 3 gives 8. The value must lie in 0 to 31, as a wider shift is undefined.
constexpr uint32_t Bit(int reason) {
  return uint32_t{1} << reason;
}

constexpr uint32_t AllBelow(int count) {
  // A count of 5 gives 0b11111. A count of 32 needs its own case because shifting a 32-bit value
  // by 32 is undefined.
  return count >= 32 ? ~uint32_t{0} : Bit(count) - 1;
}

}  // namespace

CookieInclusionStatus::CookieInclusionStatus(ExclusionReason reason)
    : exclusion_reasons_(Bit(reason)) {}

// static
bool CookieInclusionStatus::FromBits(uint32_t exclusion_reasons,
                                     uint32_t warning_reasons,
                                     CookieInclusionStatus* out) {
  // Both masks are checked before either is stored, so on failure `out` is unchanged.
  if ((exclusion_reasons & ~AllBelow(NUM_EXCLUSION_REASONS)) ||
      (warning_reasons & ~AllBelow(NUM_WARNING_REASONS))) {
    return false;
  }
  out->exclusion_reasons_ = exclusion_reasons;
  out->warning_reasons_ = warning_reasons;
  return true;
}

bool CookieInclusionStatus::HasExclusionReason(ExclusionReason reason) const {
  return exclusion_reasons_ & Bit(reason);
}

bool CookieInclusionStatus::HasWarningReason(WarningReason reason) const {
  return warning_reasons_ & Bit(reason);
}

void CookieInclusionStatus::AddExclusionReason(ExclusionReason reason) {
  exclusion_reasons_ |= Bit(reason);
}

// Clearing a reason that is not set changes nothing.
void CookieInclusionStatus::RemoveExclusionReason(ExclusionReason reason) {
  exclusion_reasons_ &= ~Bit(reason);
}

void CookieInclusionStatus::AddWarningReason(WarningReason reason) {
  warning_reasons_ |= Bit(reason);
}

std::string CookieInclusionStatus::GetDebugString() const {
  // Prints the masks in decimal: reasons 0 and 2 together show as "exclusions 5".
  return "exclusions " + std::to_string(exclusion_reasons_) + ", warnings " +
         std::to_string(warning_reasons_);
}

}  // namespace net
