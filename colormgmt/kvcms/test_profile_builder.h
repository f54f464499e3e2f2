// Builds ICC profile bytes for tests and fuzz seeds.
#ifndef COLORMGMT_KVCMS_TEST_PROFILE_BUILDER_H_
#define COLORMGMT_KVCMS_TEST_PROFILE_BUILDER_H_

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "colormgmt/kvcms/kvcms.h"

namespace kvcms::test {

using Bytes = std::vector<uint8_t>;

// ICC numbers are big-endian, so the high byte goes first.
inline void PutU16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
inline void PutU32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) {
    b.push_back(static_cast<uint8_t>(v >> s));
  }
}
// Overwrites in place and doesn't grow the vector, so b must already hold at + 4 bytes.
inline void SetU32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  }
}
inline void PutS15(Bytes& b, double v) {
  // Signed 16.16 fixed point, rounded to the nearest step: -1.0 becomes 0xFFFF0000. The value must
  // lie in the range -32768 to just under 32768.
  PutU32(b, static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 65536.0))));
}
inline void Pad4(Bytes& b) {
  while (b.size() % 4) {
    b.push_back(0);
  }
}
inline void Append(Bytes& b, const Bytes& more) {
  b.insert(b.end(), more.begin(), more.end());
}

// The result isn't padded: three entries give 18 bytes. Callers that join elements must align them
// with Pad4.
inline Bytes Curv(const std::vector<uint16_t>& entries) {
  Bytes b;
  PutU32(b, Signature('c', 'u', 'r', 'v'));
  PutU32(b, 0);
  PutU32(b, static_cast<uint32_t>(entries.size()));
  for (uint16_t e : entries) {
    PutU16(b, e);
  }
  return b;
}

// n entries of 65535 * x^gamma.
inline Bytes GammaTable(int n, double gamma) {
  std::vector<uint16_t> e;
  for (int i = 0; i < n; ++i) {
    // n must be at least 2 because of the division by n - 1. With n = 3 and gamma 2 the entries
    // are 0, 16384 and 65535.
    e.push_back(static_cast<uint16_t>(std::lround(65535.0 * std::pow(i / (n - 1.0), gamma))));
  }
  return Curv(e);
}

// The number of parameters isn't matched against the type, which lets tests build elements that
// are too short.
inline Bytes Para(uint16_t type, std::initializer_list<double> params) {
  Bytes b;
  PutU32(b, Signature('p', 'a', 'r', 'a'));
  PutU32(b, 0);
  PutU16(b, type);
  PutU16(b, 0);
  for (double p : params) {
    PutS15(b, p);
  }
  return b;
}

inline Bytes SrgbPara() {
  // Above 0.04045 the curve is ((x + 0.055) / 1.055)^2.4, written as a * x + b; below it is x /
  // 12.92.
  return Para(3, {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045});
}

inline Bytes Xyz(double x, double y, double z) {
  Bytes b;
  PutU32(b, Signature('X', 'Y', 'Z', ' '));
  PutU32(b, 0);
  PutS15(b, x);
  PutS15(b, y);
  PutS15(b, z);
  return b;
}

inline Bytes Cicp(size_t size) {
  Bytes b;
  PutU32(b, Signature('c', 'i', 'c', 'p'));
  PutU32(b, 0);
  for (uint8_t v : {1, 13, 0, 1}) {
    b.push_back(v);
  }
  // Any size under 12 truncates the element, and a larger one appends zeros.
  b.resize(size);
  return b;
}

// Collects tags and header fields through chained calls, then Build lays them out. Tag contents
// aren't checked, and a repeated signature gives a second entry. Build changes no state, so it can
// be called again.
class ProfileBuilder {
 public:
  explicit ProfileBuilder(uint32_t device = Signature('R', 'G', 'B', ' '),
                          uint32_t pcs = Signature('X', 'Y', 'Z', ' '))
      : device_(device), pcs_(pcs) {}

  ProfileBuilder& Tag(uint32_t sig, Bytes data) {
    tags_.emplace_back(sig, std::move(data));
    return *this;
  }
  ProfileBuilder& Version(uint8_t major) {
    version_ = major;
    return *this;
  }
  ProfileBuilder& IlluminantX(int32_t raw) {
    // Takes the raw fixed-point integer, so tests can step by a single unit.
    illuminant_x_ = raw;
    return *this;
  }

  // Colorants and curves of a matrix/TRC profile.
  ProfileBuilder& MatrixTrc(const Mat3& m, const Bytes& r, const Bytes& g, const Bytes& b) {
    // Each colorant is a column of the matrix, so the row index runs over X, Y and Z.
    Tag(Signature('r', 'X', 'Y', 'Z'), Xyz(m.vals[0][0], m.vals[1][0], m.vals[2][0]));
    Tag(Signature('g', 'X', 'Y', 'Z'), Xyz(m.vals[0][1], m.vals[1][1], m.vals[2][1]));
    Tag(Signature('b', 'X', 'Y', 'Z'), Xyz(m.vals[0][2], m.vals[1][2], m.vals[2][2]));
    Tag(Signature('r', 'T', 'R', 'C'), r);
    Tag(Signature('g', 'T', 'R', 'C'), g);
    return Tag(Signature('b', 'T', 'R', 'C'), b);
  }
  ProfileBuilder& SrgbLike() {
    return MatrixTrc(SrgbProfile()->to_pcs, SrgbPara(), SrgbPara(), SrgbPara());
  }

  Bytes Build() const {
    Bytes out(128, 0);
    SetU32(out, 16, device_);
    SetU32(out, 20, pcs_);
    SetU32(out, 36, Signature('a', 'c', 's', 'p'));
    out[8] = version_;
    SetU32(out, 68, static_cast<uint32_t>(illuminant_x_));
    SetU32(out, 72, 65536);
    SetU32(out, 76, static_cast<uint32_t>(std::lround(0.8249 * 65536)));
    PutU32(out, static_cast<uint32_t>(tags_.size()));
    const size_t table = out.size();
    // Space for the table is reserved before any data is appended, since the entries are filled in
    // as each tag's offset becomes known.
    out.resize(table + 12 * tags_.size());
    for (size_t i = 0; i < tags_.size(); ++i) {
      // Padding comes before the offset is taken, so each tag starts on a multiple of 4 and its
      // recorded size excludes the padding.
      Pad4(out);
      SetU32(out, table + 12 * i, tags_[i].first);
      SetU32(out, table + 12 * i + 4, static_cast<uint32_t>(out.size()));
      SetU32(out, table + 12 * i + 8, static_cast<uint32_t>(tags_[i].second.size()));
      Append(out, tags_[i].second);
    }
    // The total size can only be written once the last tag is in place.
    SetU32(out, 0, static_cast<uint32_t>(out.size()));
    return out;
  }

 private:
  uint32_t device_;
  uint32_t pcs_;
  uint8_t version_ = 4;
  int32_t illuminant_x_ = static_cast<int32_t>(std::lround(0.9642 * 65536));
  std::vector<std::pair<uint32_t, Bytes>> tags_;
};

// An "mAB " / "mBA " element. Offsets are filled for the parts given; a
// grid of `points` per input with `precision`-byte entries from `grid`.
struct ModernLut {
  bool from_pcs = false;
  // These counts are written as they stand, independent of how many curves or grid points are
  // supplied, so a test can make them disagree.
  uint8_t in = 3, out = 3;
  std::vector<Bytes> b_curves, m_curves, a_curves;
  std::vector<double> matrix;  // 12 numbers, or empty
  std::vector<uint8_t> points;
  uint8_t precision = 2;
  Bytes grid;  // raw entries

  Bytes Build() const {
    Bytes b;
    PutU32(b, from_pcs ? Signature('m', 'B', 'A', ' ') : Signature('m', 'A', 'B', ' '));
    PutU32(b, 0);
    b.push_back(in);
    b.push_back(out);
    PutU16(b, 0);
    // Bytes 12 to 31 are five offset slots: B curves, matrix, M curves, grid and A curves. A slot
    // left at zero means that the part is absent.
    b.resize(32, 0);
    auto curves = [&](const std::vector<Bytes>& set, size_t slot) {
      if (set.empty()) {
        return;
      }
      Pad4(b);
      // Only the first curve's offset is stored. A reader finds the others by walking the run,
      // hence the padding after each curve.
      SetU32(b, slot, static_cast<uint32_t>(b.size()));
      for (const Bytes& c : set) {
        Append(b, c);
        Pad4(b);
      }
    };
    curves(b_curves, 12);
    if (!matrix.empty()) {
      Pad4(b);
      SetU32(b, 16, static_cast<uint32_t>(b.size()));
      for (double v : matrix) {
        PutS15(b, v);
      }
    }
    curves(m_curves, 20);
    if (!points.empty()) {
      Pad4(b);
      SetU32(b, 24, static_cast<uint32_t>(b.size()));
      // The head has 16 bytes for points per input, then the precision byte and three zeros. More
      // than 16 points would run into the precision byte.
      Bytes head(20, 0);
      for (size_t i = 0; i < points.size(); ++i) {
        head[i] = points[i];
      }
      head[16] = precision;
      Append(b, head);
      // The grid bytes are copied unchanged; precision and points only declare how they should be
      // read.
      Append(b, grid);
    }
    curves(a_curves, 28);
    return b;
  }
};

// A 16-bit grid of `points`^3 nodes and 3 outputs computed by `f`.
template <typename Fn>
Bytes Grid16(int points, Fn f) {
  Bytes g;
  for (int i = 0; i < points; ++i) {
    for (int j = 0; j < points; ++j) {
      for (int k = 0; k < points; ++k) {
        double out[3];
        // The first input varies slowest and the third fastest. Dividing by points - 1 maps the
        // ends to 0 and 1, so points must be at least 2.
        f(i / (points - 1.0), j / (points - 1.0), k / (points - 1.0), out);
        for (double v : out) {
          // Clamping keeps the scaled value within 16 bits; 1.1 would otherwise give about 72089
          // and wrap in the cast.
          v = v < 0 ? 0 : (v > 1 ? 1 : v);
          PutU16(g, static_cast<uint16_t>(std::lround(v * 65535.0)));
        }
      }
    }
  }
  return g;
}

}  // namespace kvcms::test

#endif  // COLORMGMT_KVCMS_TEST_PROFILE_BUILDER_H_
