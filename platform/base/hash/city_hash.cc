/*
 * Computes a 64-bit hash by sending the input to one of four routines according to its length: up
 * to 16 bytes, up to 32, up to 64, or longer. The short routines read words from the front and the
 * back of the input, which may overlap, so no byte-wise tail loop is needed. Longer input seeds
 * its state from the last 64 bytes and then consumes 64-byte blocks from the front. The constants,
 * the order of the mixing steps and the little-endian loads all determine the result, so changing
 * any of them changes the hash values.
 */
#include "base/hash/city_hash.h"

#include <utility>

namespace base {
namespace {

constexpr uint64_t k0 = 0xc3a5c85c97cb3127ULL;
constexpr uint64_t k1 = 0xb492b66fbe98f273ULL;
constexpr uint64_t k2 = 0x9ae16a3b2f90404fULL;
constexpr uint64_t k3 = 0xc949d7c7509e6557ULL;
constexpr uint64_t kMul = 0x9ddfea08eb382d69ULL;

// Loads are little-endian whatever the host.
uint64_t Fetch64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i)
    v = (v << 8) | p[i];
  return v;
}

uint32_t Fetch32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Zero is handled apart because shifting a 64-bit value by 64 is undefined in C++.
uint64_t Rotate(uint64_t v, int shift) {
  return shift == 0 ? v : (v >> shift) | (v << (64 - shift));
}

uint64_t ShiftMix(uint64_t v) {
  return v ^ (v >> 47);
}

// Folds 128 bits into 64.
uint64_t HashLen16(uint64_t u, uint64_t v) {
  uint64_t a = (u ^ v) * kMul;
  a ^= a >> 47;
  uint64_t b = (v ^ a) * kMul;
  b ^= b >> 47;
  return b * kMul;
}

// Rotation by 1..63 bits.
uint64_t RotateByAtLeast1(uint64_t v, int shift) {
  return (v >> shift) | (v << (64 - shift));
}

uint64_t HashLen0to16(const uint8_t* s, size_t len) {
  if (len > 8) {
    // For 9 to 15 bytes the two loads overlap: with 9 bytes they cover bytes 0 to 7 and 1 to 8.
    // The length is 9 to 16 here, a valid rotation count.
    uint64_t a = Fetch64(s);
    uint64_t b = Fetch64(s + len - 8);
    return HashLen16(a, RotateByAtLeast1(b + len, static_cast<int>(len))) ^ b;
  }
  if (len >= 4) {
    // Held in 64 bits so that the shift by 3 keeps the top bits of the 32-bit load.
    uint64_t a = Fetch32(s);
    return HashLen16(len + (a << 3), Fetch32(s + len - 4));
  }
  if (len > 0) {
    // These three picks cover every byte of a 1 to 3 byte input. With one byte all of them read
    // s[0]; with three they read s[0], s[1] and s[2].
    uint8_t a = s[0];
    uint8_t b = s[len >> 1];
    uint8_t c = s[len - 1];
    uint32_t y = static_cast<uint32_t>(a) + (static_cast<uint32_t>(b) << 8);
    uint32_t z = static_cast<uint32_t>(len) + (static_cast<uint32_t>(c) << 2);
    return ShiftMix(y * k2 ^ z * k3) * k2;
  }
  return k2;
}

uint64_t HashLen17to32(const uint8_t* s, size_t len) {
  // Needs at least 16 bytes. With 17, the loads start at 0, 8, 9 and 1, so together they cover the
  // input.
  uint64_t a = Fetch64(s) * k1;
  uint64_t b = Fetch64(s + 8);
  uint64_t c = Fetch64(s + len - 8) * k2;
  uint64_t d = Fetch64(s + len - 16) * k0;
  return HashLen16(Rotate(a - b, 43) + Rotate(c, 30) + d,
                   a + Rotate(b ^ k3, 20) - c + len);
}

uint64_t HashLen33to64(const uint8_t* s, size_t len) {
  uint64_t z = Fetch64(s + 24);
  uint64_t a = Fetch64(s) + (len + Fetch64(s + len - 16)) * k0;
  uint64_t b = Rotate(a + z, 52);
  uint64_t c = Rotate(a, 37);
  a += Fetch64(s + 8);
  c += Rotate(a, 7);
  a += Fetch64(s + 16);
  uint64_t vf = a + z;
  uint64_t vs = b + Rotate(a, 31) + c;
  a = Fetch64(s + 16) + Fetch64(s + len - 32);
  z = Fetch64(s + len - 8);
  b = Rotate(a + z, 52);
  c = Rotate(a, 37);
  a += Fetch64(s + len - 24);
  c += Rotate(a, 7);
  a += Fetch64(s + len - 16);
  uint64_t wf = a + z;
  uint64_t ws = b + Rotate(a, 31) + c;
  uint64_t r = ShiftMix((vf + ws) * k2 + (wf + vs) * k0);
  return ShiftMix(r * k0 + vs) * k2;
}

// Two 64-bit values from 32 bytes and two seeds.
std::pair<uint64_t, uint64_t> WeakHashLen32WithSeeds(uint64_t w, uint64_t x,
                                                     uint64_t y, uint64_t z,
                                                     uint64_t a, uint64_t b) {
  a += w;
  b = Rotate(b + a + z, 21);
  // Keeps the sum before x and y are added, because the second result needs that earlier value.
  uint64_t c = a;
  a += x;
  a += y;
  b += Rotate(a, 44);
  return {a + z, b + c};
}

std::pair<uint64_t, uint64_t> WeakHashLen32WithSeeds(const uint8_t* s,
                                                     uint64_t a, uint64_t b) {
  return WeakHashLen32WithSeeds(Fetch64(s), Fetch64(s + 8), Fetch64(s + 16),
                                Fetch64(s + 24), a, b);
}

}  // namespace

uint64_t CityHash64(span<const uint8_t> data) {
  const uint8_t* s = data.data();
  size_t len = data.size();
  if (len <= 16)
    return HashLen0to16(s, len);
  if (len <= 32)
    return HashLen17to32(s, len);
  if (len <= 64)
    return HashLen33to64(s, len);

  // Longer inputs: the end first, then 64-byte blocks with 56 bytes of
  // state (v, w, x, y, z).
  uint64_t x = Fetch64(s);
  // These tail loads reach back as far as 64 bytes from the end, which is in range because shorter
  // inputs have already returned.
  uint64_t y = Fetch64(s + len - 16) ^ k1;
  uint64_t z = Fetch64(s + len - 56) ^ k0;
  std::pair<uint64_t, uint64_t> v = WeakHashLen32WithSeeds(s + len - 64, len, y);
  std::pair<uint64_t, uint64_t> w = WeakHashLen32WithSeeds(s + len - 32, len * k1, k0);
  z += ShiftMix(v.second) * k1;
  x = Rotate(z + x, 39) * k1;
  y = Rotate(y, 33) * k1;

  // Rounds len - 1 down to a multiple of 64, so a final block that is exactly full is left to the
  // tail seeding above. A length of 128 gives 64 and one round; 129 gives 128 and two.
  size_t remaining = (len - 1) & ~static_cast<size_t>(63);
  do {
    x = Rotate(x + y + v.first + Fetch64(s + 16), 37) * k1;
    y = Rotate(y + v.second + Fetch64(s + 48), 42) * k1;
    x ^= w.second;
    y ^= v.first;
    z = Rotate(z ^ w.first, 33);
    // The steps of a round depend on their order: x, y and z above use the v and w of the previous
    // round, and w below needs the updated z and y.
    v = WeakHashLen32WithSeeds(s, v.second * k1, x + w.first);
    w = WeakHashLen32WithSeeds(s + 32, z + w.second, y);
    std::swap(z, x);
    s += 64;
    remaining -= 64;
  } while (remaining != 0);
  return HashLen16(HashLen16(v.first, w.first) + ShiftMix(y) * k1 + z,
                   HashLen16(v.second, w.second) + x);
}

}  // namespace base
