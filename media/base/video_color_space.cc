/*
 * Holds video colour metadata as primaries, transfer, matrix and range, and converts it to and
 * from gfx::ColorSpace. Numeric codes enter through the int constructor, which turns unsupported
 * ones into INVALID instead of failing. ToGfxColorSpace translates the parts it knows and fills
 * the gaps with a guess based on the known ones, while FromGfxColorSpace translates part by part
 * and guesses nothing. The conversions leave their source unchanged, so they need no particular
 * order of calls.
 */
#include "media/base/video_color_space.h"

#include "base/strings/stringprintf.h"

namespace media {
namespace {

using GfxP = gfx::ColorSpace::PrimaryID;
using GfxT = gfx::ColorSpace::TransferID;
using GfxM = gfx::ColorSpace::MatrixID;

}  // namespace

// Accepts 1, 2, 4 to 12 and 22. The check has to come before the cast, since a cast alone would
// let a reserved code such as 3 through as a value that looks real.
VideoColorSpace::PrimaryID VideoColorSpace::GetPrimaryID(int p) {
  if (p < 1 || p > 22 || p == 3 || (p >= 13 && p <= 21))
    return PrimaryID::INVALID;
  return static_cast<PrimaryID>(p);
}

// Accepts 1 to 18 except 3; 0 is refused, unlike in GetMatrixID.
VideoColorSpace::TransferID VideoColorSpace::GetTransferID(int t) {
  if (t < 1 || t > 18 || t == 3)
    return TransferID::INVALID;
  return static_cast<TransferID>(t);
}

// Zero is a real matrix code (RGB), so the lower bound is 0 here and not 1. Accepts 0 to 11 except
// 3.
VideoColorSpace::MatrixID VideoColorSpace::GetMatrixID(int m) {
  if (m < 0 || m > 11 || m == 3)
    return MatrixID::INVALID;
  return static_cast<MatrixID>(m);
}

// Stores the parts as given, with no check, so an INVALID part stays INVALID.
VideoColorSpace::VideoColorSpace(PrimaryID primaries,
                                 TransferID transfer,
                                 MatrixID matrix,
                                 gfx::ColorSpace::RangeID range)
    : primaries(primaries), transfer(transfer), matrix(matrix), range(range) {}

// In each initializer the name in parentheses is the int parameter, not the member it shadows. The
// parts are checked one by one: (3, 16, 9) keeps its transfer and matrix, and only the primaries
// become INVALID.
VideoColorSpace::VideoColorSpace(int primaries,
                                 int transfer,
                                 int matrix,
                                 gfx::ColorSpace::RangeID range)
    : primaries(GetPrimaryID(primaries)),
      transfer(GetTransferID(transfer)),
      matrix(GetMatrixID(matrix)),
      range(range) {}

VideoColorSpace VideoColorSpace::REC709() {
  return {PrimaryID::BT709, TransferID::BT709, MatrixID::BT709, gfx::ColorSpace::RangeID::LIMITED};
}

VideoColorSpace VideoColorSpace::REC601() {
  return {PrimaryID::SMPTE170M, TransferID::SMPTE170M, MatrixID::SMPTE170M,
          gfx::ColorSpace::RangeID::LIMITED};
}

// A mix of standards: BT.709 primaries with the sRGB transfer, but the SMPTE 170M matrix and full
// range.
VideoColorSpace VideoColorSpace::JPEG() {
  return {PrimaryID::BT709, TransferID::IEC61966_2_1, MatrixID::SMPTE170M,
          gfx::ColorSpace::RangeID::FULL};
}

// One known part is enough. INVALID and UNSPECIFIED both count as unknown, and range is ignored,
// so full range with three unknown parts still gives false.
bool VideoColorSpace::IsSpecified() const {
  return (primaries != PrimaryID::INVALID && primaries != PrimaryID::UNSPECIFIED) ||
         (transfer != TransferID::INVALID && transfer != TransferID::UNSPECIFIED) ||
         (matrix != MatrixID::UNSPECIFIED && matrix != MatrixID::INVALID);
}

// Prints the numeric codes, not names: a space built from 9, 16 and 9 starts "{primary=9,
// transfer=16, matrix=9". The casts supply the plain ints that %d needs.
std::string VideoColorSpace::ToString() const {
  return base::StringPrintf("{primary=%d, transfer=%d, matrix=%d, range=%d}",
                            static_cast<int>(primaries), static_cast<int>(transfer),
                            static_cast<int>(matrix), static_cast<int>(range));
}

// Works in three steps: translate each part, pick one hint from the known parts, then use the
// hint's standard for the parts still missing. A part that was translated is never replaced by a
// guess.
gfx::ColorSpace VideoColorSpace::ToGfxColorSpace() const {
  // INVALID marks a part as still missing. The default branches below leave it in place, and the
  // final step looks for it.
  GfxP p = GfxP::INVALID;
  GfxT t = GfxT::INVALID;
  GfxM m = GfxM::INVALID;
  switch (primaries) {
    case PrimaryID::BT709:
      p = GfxP::BT709;
      break;
    case PrimaryID::BT470M:
      p = GfxP::BT470M;
      break;
    case PrimaryID::BT470BG:
      p = GfxP::BT470BG;
      break;
    case PrimaryID::SMPTE170M:
      p = GfxP::SMPTE170M;
      break;
    case PrimaryID::SMPTE240M:
      p = GfxP::SMPTE240M;
      break;
    case PrimaryID::FILM:
      p = GfxP::FILM;
      break;
    case PrimaryID::BT2020:
      p = GfxP::BT2020;
      break;
    case PrimaryID::SMPTEST428_1:
      p = GfxP::SMPTEST428_1;
      break;
    case PrimaryID::SMPTEST431_2:
      p = GfxP::SMPTEST431_2;
      break;
    // Some entries have another name on the gfx side: SMPTE ST 432-1 primaries are P3, and further
    // down IEC 61966-2-1 is SRGB, SMPTE ST 2084 is PQ and ARIB STD-B67 is HLG.
    case PrimaryID::SMPTEST432_1:
      p = GfxP::P3;
      break;
    default:
      break;
  }
  switch (transfer) {
    case TransferID::BT709:
      t = GfxT::BT709;
      break;
    case TransferID::GAMMA22:
      t = GfxT::GAMMA22;
      break;
    case TransferID::GAMMA28:
      t = GfxT::GAMMA28;
      break;
    case TransferID::SMPTE170M:
      t = GfxT::SMPTE170M;
      break;
    case TransferID::SMPTE240M:
      t = GfxT::SMPTE240M;
      break;
    case TransferID::LINEAR:
      t = GfxT::LINEAR;
      break;
    case TransferID::LOG:
      t = GfxT::LOG;
      break;
    case TransferID::LOG_SQRT:
      t = GfxT::LOG_SQRT;
      break;
    case TransferID::IEC61966_2_4:
      t = GfxT::IEC61966_2_4;
      break;
    case TransferID::BT1361_ECG:
      t = GfxT::BT1361_ECG;
      break;
    case TransferID::IEC61966_2_1:
      t = GfxT::SRGB;
      break;
    case TransferID::BT2020_10:
      t = GfxT::BT2020_10;
      break;
    case TransferID::BT2020_12:
      t = GfxT::BT2020_12;
      break;
    case TransferID::SMPTEST2084:
      t = GfxT::PQ;
      break;
    case TransferID::SMPTEST428_1:
      t = GfxT::SMPTEST428_1;
      break;
    case TransferID::ARIB_STD_B67:
      t = GfxT::HLG;
      break;
    default:
      break;
  }
  switch (matrix) {
    // Video with matrix code 0 carries green, blue and red in the places of Y, Cb and Cr, hence
    // GBR.
    case MatrixID::RGB:
      m = GfxM::GBR;
      break;
    case MatrixID::BT709:
      m = GfxM::BT709;
      break;
    case MatrixID::FCC:
      m = GfxM::FCC;
      break;
    case MatrixID::BT470BG:
      m = GfxM::BT470BG;
      break;
    case MatrixID::SMPTE170M:
      m = GfxM::SMPTE170M;
      break;
    case MatrixID::SMPTE240M:
      m = GfxM::SMPTE240M;
      break;
    case MatrixID::YCOCG:
      m = GfxM::YCOCG;
      break;
    case MatrixID::BT2020_NCL:
      m = GfxM::BT2020_NCL;
      break;
    case MatrixID::BT2020_CL:
      m = GfxM::BT2020_CL;
      break;
    case MatrixID::YDZDX:
      m = GfxM::YDZDX;
      break;
    default:
      break;
  }

  // The strongest hint among the known parts, BT.709 when there is none.
  enum class Hint { kBT709, kBT470M, kBT470BG, kSMPTE170M, kSMPTE240M, kNone };
  // kNone has the highest value, so the first hint offered replaces it. It must stay last in the
  // enum.
  Hint hint = Hint::kNone;
  // A lower enum value wins, so precedence comes from the order of the enumerators and not from
  // the order of the calls below. Reordering the enum changes the guesses.
  auto offer = [&hint](bool present, Hint h) {
    if (present && static_cast<int>(h) < static_cast<int>(hint))
      hint = h;
  };
  // BT.709 in a single part outranks all other hints: with SMPTE 170M primaries, a BT.709 matrix
  // and no transfer, the missing transfer becomes BT.709.
  offer(primaries == PrimaryID::BT709 || transfer == TransferID::BT709 || matrix == MatrixID::BT709,
        Hint::kBT709);
  offer(primaries == PrimaryID::BT470M, Hint::kBT470M);
  // The transfer isn't consulted here or for BT.470M, as neither standard has a transfer of its
  // own name in the switch above.
  offer(primaries == PrimaryID::BT470BG || matrix == MatrixID::BT470BG, Hint::kBT470BG);
  offer(primaries == PrimaryID::SMPTE170M || transfer == TransferID::SMPTE170M ||
            matrix == MatrixID::SMPTE170M,
        Hint::kSMPTE170M);
  offer(primaries == PrimaryID::SMPTE240M || transfer == TransferID::SMPTE240M ||
            matrix == MatrixID::SMPTE240M,
        Hint::kSMPTE240M);

  // These defaults serve both kBT709 and kNone. BT.2020 primaries give no hint, so with the other
  // two parts unknown they end up with a BT.709 transfer and matrix.
  GfxP guess_p = GfxP::BT709;
  GfxT guess_t = GfxT::BT709;
  GfxM guess_m = GfxM::BT709;
  switch (hint) {
    case Hint::kBT709:
    case Hint::kNone:
      break;
    case Hint::kBT470M:
      guess_p = GfxP::BT470M, guess_t = GfxT::SMPTE170M, guess_m = GfxM::SMPTE170M;
      break;
    // Only the primaries follow BT.470BG; transfer and matrix come from SMPTE 170M. A known
    // BT.470BG matrix still survives, because guesses only fill gaps.
    case Hint::kBT470BG:
      guess_p = GfxP::BT470BG, guess_t = GfxT::SMPTE170M, guess_m = GfxM::SMPTE170M;
      break;
    case Hint::kSMPTE170M:
      guess_p = GfxP::SMPTE170M, guess_t = GfxT::SMPTE170M, guess_m = GfxM::SMPTE170M;
      break;
    case Hint::kSMPTE240M:
      guess_p = GfxP::SMPTE240M, guess_t = GfxT::SMPTE240M, guess_m = GfxM::SMPTE240M;
      break;
  }
  // Each part is tested separately. SMPTE 170M primaries alone thus give SMPTE 170M for all three,
  // and after these checks none of the three is INVALID.
  if (p == GfxP::INVALID)
    p = guess_p;
  if (t == GfxT::INVALID)
    t = guess_t;
  if (m == GfxM::INVALID)
    m = guess_m;
  // Range takes no part in the guessing and is passed on as it is.
  return gfx::ColorSpace(p, t, m, range);
}

// A part without a matching case keeps the value that the default constructor gave it. Guesses
// made by ToGfxColorSpace can't be told apart from real metadata here: SMPTE 170M primaries sent
// through alone come back with a SMPTE 170M transfer and matrix as well.
VideoColorSpace VideoColorSpace::FromGfxColorSpace(const gfx::ColorSpace& cs) {
  VideoColorSpace result;
  switch (cs.GetPrimaryID()) {
    case GfxP::BT709:
      result.primaries = PrimaryID::BT709;
      break;
    case GfxP::BT470M:
      result.primaries = PrimaryID::BT470M;
      break;
    case GfxP::BT470BG:
      result.primaries = PrimaryID::BT470BG;
      break;
    case GfxP::SMPTE170M:
      result.primaries = PrimaryID::SMPTE170M;
      break;
    case GfxP::SMPTE240M:
      result.primaries = PrimaryID::SMPTE240M;
      break;
    case GfxP::FILM:
      result.primaries = PrimaryID::FILM;
      break;
    case GfxP::BT2020:
      result.primaries = PrimaryID::BT2020;
      break;
    case GfxP::SMPTEST428_1:
      result.primaries = PrimaryID::SMPTEST428_1;
      break;
    case GfxP::SMPTEST431_2:
      result.primaries = PrimaryID::SMPTEST431_2;
      break;
    case GfxP::P3:
      result.primaries = PrimaryID::SMPTEST432_1;
      break;
    default:
      break;
  }
  // The gfx names SRGB, PQ and HLG return to their standard numbers here, as P3 does in the switch
  // above. A new transfer needs a case in both conversion methods to be carried in both
  // directions.
  switch (cs.GetTransferID()) {
    case GfxT::BT709:
      result.transfer = TransferID::BT709;
      break;
    case GfxT::GAMMA22:
      result.transfer = TransferID::GAMMA22;
      break;
    case GfxT::GAMMA28:
      result.transfer = TransferID::GAMMA28;
      break;
    case GfxT::SMPTE170M:
      result.transfer = TransferID::SMPTE170M;
      break;
    case GfxT::SMPTE240M:
      result.transfer = TransferID::SMPTE240M;
      break;
    case GfxT::LINEAR:
      result.transfer = TransferID::LINEAR;
      break;
    case GfxT::LOG:
      result.transfer = TransferID::LOG;
      break;
    case GfxT::LOG_SQRT:
      result.transfer = TransferID::LOG_SQRT;
      break;
    case GfxT::IEC61966_2_4:
      result.transfer = TransferID::IEC61966_2_4;
      break;
    case GfxT::BT1361_ECG:
      result.transfer = TransferID::BT1361_ECG;
      break;
    case GfxT::SRGB:
      result.transfer = TransferID::IEC61966_2_1;
      break;
    case GfxT::BT2020_10:
      result.transfer = TransferID::BT2020_10;
      break;
    case GfxT::BT2020_12:
      result.transfer = TransferID::BT2020_12;
      break;
    case GfxT::PQ:
      result.transfer = TransferID::SMPTEST2084;
      break;
    case GfxT::SMPTEST428_1:
      result.transfer = TransferID::SMPTEST428_1;
      break;
    case GfxT::HLG:
      result.transfer = TransferID::ARIB_STD_B67;
      break;
    default:
      break;
  }
  switch (cs.GetMatrixID()) {
    case GfxM::RGB:
      result.matrix = MatrixID::RGB;
      break;
    case GfxM::BT709:
      result.matrix = MatrixID::BT709;
      break;
    case GfxM::FCC:
      result.matrix = MatrixID::FCC;
      break;
    case GfxM::BT470BG:
      result.matrix = MatrixID::BT470BG;
      break;
    case GfxM::SMPTE170M:
      result.matrix = MatrixID::SMPTE170M;
      break;
    case GfxM::SMPTE240M:
      result.matrix = MatrixID::SMPTE240M;
      break;
    case GfxM::YCOCG:
      result.matrix = MatrixID::YCOCG;
      break;
    case GfxM::BT2020_NCL:
      result.matrix = MatrixID::BT2020_NCL;
      break;
    case GfxM::BT2020_CL:
      result.matrix = MatrixID::BT2020_CL;
      break;
    case GfxM::YDZDX:
      result.matrix = MatrixID::YDZDX;
      break;
    default:
      break;
  }
  // Copied directly, since both classes use the gfx RangeID type.
  result.range = cs.GetRangeID();
  return result;
}

}  // namespace media
