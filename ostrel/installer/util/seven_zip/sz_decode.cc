// Decoding one folder: the coder graph, the Copy, LZMA, LZMA2 and BCJ2
// coders over the LZMA decoder, and the filters that work in place (Delta and
// the branch converters).

#include <string.h>

#include <algorithm>
#include <memory>

#include "base/process/memory.h"
#include "ostrel/installer/util/seven_zip/sz_archive.h"

extern "C" {
#include <LzmaDec.h>
// Exported by LzmaDec.c without a declaration in its header.
void LzmaDec_InitDicAndState(CLzmaDec* p, Bool initDic, Bool initState);
}

namespace seven_zip {
namespace {

// Passes a failure on unchanged by returning from the enclosing function, so it fits where nothing
// has to be released by hand. DecodeLzma breaks out of its loop instead, and DecodeLzma2Chunks may
// use it because its caller frees the state.
#define SZ_RETURN_IF_ERROR(expression) \
  do {                                 \
    const int result_ = (expression);  \
    if (result_ != kSzOk)              \
      return result_;                  \
  } while (0)

// Uses the unchecked allocator so that running out of memory comes back as null, and so as an
// error code, rather than ending the process.
void* AllocForLzma(void* /*p*/, size_t size) {
  if (size == 0)
    return nullptr;
  void* memory = nullptr;
  return base::UncheckedMalloc(size, &memory) ? memory : nullptr;
}

void FreeForLzma(void* /*p*/, void* address) {
  base::UncheckedFree(address);
}

ISzAlloc g_alloc = {AllocForLzma, FreeForLzma};

// Stands for an empty input or output, which the LZMA decoder must not see
// as a null pointer.
uint8_t g_empty[1];

// Memory from UncheckedMalloc has to go back through UncheckedFree, hence a deleter of its own
// instead of delete[].
struct FreeDeleter {
  void operator()(uint8_t* p) const { base::UncheckedFree(p); }
};
using Buffer = std::unique_ptr<uint8_t, FreeDeleter>;

// Null on failure. The contents are uninitialised.
Buffer Allocate(uint64_t size) {
  void* memory = nullptr;
  // The range check comes before the cast: with a 32-bit size_t, 0x100000001 would otherwise turn
  // into a request for one byte.
  if (size > SIZE_MAX || !base::UncheckedMalloc(static_cast<size_t>(size), &memory))
    return nullptr;
  return Buffer(static_cast<uint8_t*>(memory));
}

// Bytes of one coder input.
class Input {
 public:
  virtual ~Input() = default;
  // Up to *size bytes; 0 only when the input is exhausted.
  virtual int Look(const uint8_t** bytes, size_t* size) = 0;
  virtual void Skip(size_t count) = 0;
  virtual uint64_t Remaining() const = 0;

  // Running out of input is a data error here, since the LZMA2 caller asks for a byte where the
  // format requires one.
  int ReadByte(uint8_t* value) {
    const uint8_t* bytes = nullptr;
    size_t size = 1;
    SZ_RETURN_IF_ERROR(Look(&bytes, &size));
    if (size == 0)
      return kSzErrorData;
    *value = bytes[0];
    Skip(1);
    return kSzOk;
  }
  int Copy(uint8_t* out, size_t size) {
    // Look may give fewer bytes than asked for, so the copy goes on piece by piece until the full
    // size is there or the input runs dry.
    while (size > 0) {
      const uint8_t* bytes = nullptr;
      size_t available = size;
      SZ_RETURN_IF_ERROR(Look(&bytes, &available));
      if (available == 0)
        return kSzErrorData;
      memcpy(out, bytes, available);
      Skip(available);
      out += available;
      size -= available;
    }
    return kSzOk;
  }
};

// A packed stream read through the archive's look-ahead buffer.
class PackedInput : public Input {
 public:
  // Reads from wherever the stream stands, so SeekPacked must have run just before. |left| is the
  // packed size and keeps reads from running into the next packed stream.
  PackedInput(LookToRead* stream, uint64_t left) : stream_(stream), left_(left) {}
  int Look(const uint8_t** bytes, size_t* size) override {
    if (left_ == 0) {
      *bytes = g_empty;
      *size = 0;
      return kSzOk;
    }
    *size = static_cast<size_t>(std::min<uint64_t>(*size, left_));
    SZ_RETURN_IF_ERROR(stream_->Look(bytes, size));
    // Bytes are still owed at this point, so an empty answer means that the file itself ended
    // early.
    return *size == 0 ? kSzErrorInputEof : kSzOk;
  }
  // |count| must not exceed what the last Look returned; left_ is unsigned and would wrap.
  void Skip(size_t count) override {
    stream_->Skip(count);
    left_ -= count;
  }
  uint64_t Remaining() const override { return left_; }

 private:
  // Borrowed, with one read position for all users: a second seek before this input is used up
  // would make it read the wrong bytes.
  LookToRead* stream_;
  uint64_t left_;
};

// Reads the output of another coder from memory. It does not own the bytes, so the buffer must
// outlive it.
class MemoryInput : public Input {
 public:
  MemoryInput(const uint8_t* data, size_t size) : data_(data), left_(size) {}
  int Look(const uint8_t** bytes, size_t* size) override {
    *bytes = left_ ? data_ : g_empty;
    *size = std::min(*size, left_);
    return kSzOk;
  }
  void Skip(size_t count) override {
    data_ += count;
    left_ -= count;
  }
  uint64_t Remaining() const override { return left_; }

 private:
  const uint8_t* data_;
  size_t left_;
};

// Decodes a raw LZMA stream of known output size. The output buffer itself serves as the
// dictionary, so matches copy straight from earlier output and no separate window is needed.
int DecodeLzma(const std::vector<uint8_t>& props, Input* in, uint8_t* out, size_t size) {
  if (props.size() != LZMA_PROPS_SIZE)
    return kSzErrorUnsupported;
  CLzmaDec state;
  LzmaDec_Construct(&state);
  SZ_RETURN_IF_ERROR(LzmaDec_AllocateProbs(&state, props.data(), LZMA_PROPS_SIZE, &g_alloc));
  // The dictionary is borrowed, which is why the Probs variants of allocate and free are used:
  // they leave |dic| alone.
  state.dic = out ? out : g_empty;
  state.dicBufSize = size;
  LzmaDec_Init(&state);
  int result = kSzOk;
  for (;;) {
    const uint8_t* bytes = nullptr;
    size_t available = LookToRead::kBufferSize;
    result = in->Look(&bytes, &available);
    if (result != kSzOk)
      break;
    SizeT processed = available;
    const SizeT dic_pos = state.dicPos;
    ELzmaStatus status;
    result = LzmaDec_DecodeToDic(&state, size, bytes, &processed, LZMA_FINISH_END, &status);
    in->Skip(processed);
    if (result != SZ_OK)
      break;
    // Stop when the output is full or when a call neither took nor produced a byte, as another
    // round would then repeat itself. Success takes all three: full output, no input left over,
    // and a status that allows the stream to end here, with or without an end mark.
    if (state.dicPos == size || (processed == 0 && dic_pos == state.dicPos)) {
      if (state.dicPos != size || in->Remaining() != 0 ||
          (status != LZMA_STATUS_FINISHED_WITH_MARK &&
           status != LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK)) {
        result = kSzErrorData;
      }
      break;
    }
  }
  LzmaDec_FreeProbs(&state, &g_alloc);
  return result;
}

// LZMA2: chunks of raw bytes or LZMA data, each with its control byte.
int DecodeLzma2Chunks(CLzmaDec* state, uint8_t dict_prop, Input* in, uint8_t* out, size_t size) {
  // The property byte steps through 2^n and 3*2^(n-1): 0 gives 2 << 11 = 4096, 1 gives 3 << 11 =
  // 6144, 24 gives 2 << 23 = 16 MiB. 40 is a special case because 2 << 31 would overflow.
  const uint32_t dict_size =
      dict_prop == 40 ? 0xFFFFFFFF : (2u | (dict_prop & 1u)) << (dict_prop / 2 + 11);
  // LZMA's own five-byte property form: byte 0 for lc, lp and pb, filled in from the chunks, then
  // the dictionary size in little-endian order.
  uint8_t props[LZMA_PROPS_SIZE] = {0, static_cast<uint8_t>(dict_size),
                                    static_cast<uint8_t>(dict_size >> 8),
                                    static_cast<uint8_t>(dict_size >> 16),
                                    static_cast<uint8_t>(dict_size >> 24)};
  state->dic = out ? out : g_empty;
  state->dicBufSize = size;
  state->dicPos = 0;
  // Set by hand because a raw chunk can come before the first LzmaDec_AllocateProbs, and the
  // bookkeeping for raw chunks needs the size.
  state->prop.dicSize = dict_size;
  // The first chunk has to reset the dictionary, and the first LZMA chunk has to bring properties;
  // these two flags reject a stream that does not.
  bool need_dict_reset = true;
  bool need_props = true;
  for (;;) {
    uint8_t control = 0;
    SZ_RETURN_IF_ERROR(in->ReadByte(&control));
    if (control == 0)
      break;
    uint8_t b1 = 0;
    uint8_t b2 = 0;
    if (control < 0x80) {
      // Below 0x80 there are two valid values: 1 is a raw chunk with a dictionary reset, 2 is one
      // without.
      if (control > 2)
        return kSzErrorData;
      SZ_RETURN_IF_ERROR(in->ReadByte(&b1));
      SZ_RETURN_IF_ERROR(in->ReadByte(&b2));
      // Lengths are stored minus one, so 0x0F 0xFF means 4096 bytes and a chunk cannot be empty.
      const size_t length = ((size_t{b1} << 8) | b2) + 1;
      if (control == 1) {
        need_dict_reset = false;
        LzmaDec_InitDicAndState(state, 1, 0);
      } else if (need_dict_reset) {
        return kSzErrorData;
      }
      // Written as a subtraction so that it cannot overflow, as dicPos stays at or below size. It
      // also keeps a null |out| with size 0 from reaching the copy.
      if (length > size - state->dicPos)
        return kSzErrorData;
      SZ_RETURN_IF_ERROR(in->Copy(out + state->dicPos, length));
      // Raw bytes bypass the LZMA decoder, so its counters are moved on by hand; later matches may
      // reach back into them. checkDicSize becomes nonzero once a full dictionary has gone by, and
      // from then on the distance limit is the dictionary size. The test must come before
      // processedPos grows.
      if (state->checkDicSize == 0 && state->prop.dicSize - state->processedPos <= length)
        state->checkDicSize = state->prop.dicSize;
      state->processedPos += static_cast<UInt32>(length);
      state->dicPos += length;
      continue;
    }
    uint8_t b3 = 0;
    uint8_t b4 = 0;
    SZ_RETURN_IF_ERROR(in->ReadByte(&b1));
    SZ_RETURN_IF_ERROR(in->ReadByte(&b2));
    SZ_RETURN_IF_ERROR(in->ReadByte(&b3));
    SZ_RETURN_IF_ERROR(in->ReadByte(&b4));
    // The low five control bits are the top of the unpacked size. Control 0xE1 with bytes 0x00
    // 0xFF gives 0x100FF + 1 = 65792 bytes, and mode 3.
    const size_t unpack = ((size_t{control} & 0x1F) << 16 | (size_t{b1} << 8) | b2) + 1;
    uint64_t pack = ((uint64_t{b3} << 8) | b4) + 1;
    // The modes build on each other: 0 resets nothing, 1 the state, 2 the state with new
    // properties, 3 all of that and the dictionary.
    const int mode = (control >> 5) & 3;
    if (mode == 3)
      need_dict_reset = false;
    else if (need_dict_reset)
      return kSzErrorData;
    if (mode >= 2) {
      uint8_t lclppb = 0;
      SZ_RETURN_IF_ERROR(in->ReadByte(&lclppb));
      // The byte is (pb * 5 + lp) * 9 + lc, so values from 225 up are invalid. 93 splits into lc
      // 3, lp 0 and pb 2. LZMA2 also limits lc + lp to 4.
      if (lclppb >= 9 * 5 * 5 || (lclppb % 9) + ((lclppb / 9) % 5) > 4)
        return kSzErrorData;
      props[0] = lclppb;
      // This replaces state->prop, dictionary size included, which is why |props| carries the size
      // as well.
      SZ_RETURN_IF_ERROR(LzmaDec_AllocateProbs(state, props, LZMA_PROPS_SIZE, &g_alloc));
      need_props = false;
    } else if (need_props) {
      return kSzErrorData;
    }
    LzmaDec_InitDicAndState(state, mode == 3, mode >= 1);
    if (unpack > size - state->dicPos)
      return kSzErrorData;
    // Decoding stops at the end of this chunk, not of the buffer, so that the next control byte is
    // read at the right place.
    const SizeT limit = state->dicPos + unpack;
    while (state->dicPos < limit) {
      const uint8_t* bytes = nullptr;
      size_t available = static_cast<size_t>(std::min<uint64_t>(pack, LookToRead::kBufferSize));
      SZ_RETURN_IF_ERROR(in->Look(&bytes, &available));
      SizeT processed = available;
      const SizeT dic_pos = state->dicPos;
      ELzmaStatus status;
      SZ_RETURN_IF_ERROR(
          LzmaDec_DecodeToDic(state, limit, bytes, &processed, LZMA_FINISH_END, &status));
      in->Skip(processed);
      pack -= processed;
      // No progress with output still due means that the chunk's packed bytes do not hold what its
      // header promised.
      if (processed == 0 && dic_pos == state->dicPos)
        return kSzErrorData;
    }
    // Packed bytes left over would be taken for the next control byte, so both sizes must come out
    // exactly.
    if (pack != 0)
      return kSzErrorData;
  }
  return state->dicPos == size && in->Remaining() == 0 ? kSzOk : kSzErrorData;
}

// Owns the decoder state, so that every way out of DecodeLzma2Chunks passes through the one
// LzmaDec_FreeProbs below.
int DecodeLzma2(const std::vector<uint8_t>& props, Input* in, uint8_t* out, size_t size) {
  if (props.size() != 1)
    return kSzErrorUnsupported;
  if (props[0] > 40)
    return kSzErrorUnsupported;
  CLzmaDec state;
  LzmaDec_Construct(&state);
  const int result = DecodeLzma2Chunks(&state, props[0], in, out, size);
  LzmaDec_FreeProbs(&state, &g_alloc);
  return result;
}

// x86 branch converter, decoding direction, over a whole buffer from address
// 0. The last four bytes are never converted.
void X86Decode(uint8_t* data, size_t size) {
  static const bool kMaskToAllowed[8] = {true, true, true, false, true, false, false, false};
  static const uint32_t kMaskToBitNumber[8] = {0, 1, 2, 2, 3, 3, 3, 3};
  auto is_ms_byte = [](uint8_t b) { return b == 0 || b == 0xFF; };
  if (size < 5)
    return;
  // A displacement counts from the end of the five-byte instruction.
  const uint32_t ip = 5;
  size_t position = 0;
  // Wraps to the maximum on purpose: at position 0 the distance is then 1, and the still empty
  // mask stays 0.
  size_t previous = static_cast<size_t>(0) - 1;
  uint32_t mask = 0;
  const size_t limit = size - 4;
  for (;;) {
    while (position < limit && (data[position] & 0xFE) != 0xE8)
      ++position;
    if (position >= limit)
      break;
    uint8_t* p = data + position;
    const size_t distance = position - previous;
    if (distance > 3) {
      mask = 0;
    } else {
      // Ages the history by the bytes passed over. With an unconverted opcode at 10 (mask 1) and
      // the next at 12, the distance is 2 and the mask becomes 2.
      mask = (mask << (distance - 1)) & 7;
      if (mask != 0) {
        const uint8_t b = p[4 - kMaskToBitNumber[mask]];
        if (!kMaskToAllowed[mask] || is_ms_byte(b)) {
          previous = position;
          mask = ((mask << 1) & 7) | 1;
          ++position;
          continue;
        }
      }
    }
    previous = position;
    // Only operands with a top byte of 00 or FF, meaning targets within 16 MiB either way, were
    // converted.
    if (is_ms_byte(p[4])) {
      uint32_t src = (uint32_t{p[4]} << 24) | (uint32_t{p[3]} << 16) | (uint32_t{p[2]} << 8) | p[1];
      uint32_t dest;
      // One pass does when no earlier opcode overlaps. Otherwise, if the byte that the earlier
      // opcode would test comes out as 00 or FF, the bits below are flipped and the subtraction is
      // repeated. For position 0x100 and target 0x1234 the first pass gives 0x1234 - 0x105 =
      // 0x112F.
      for (;;) {
        dest = src - (ip + static_cast<uint32_t>(position));
        if (mask == 0)
          break;
        const uint32_t index = kMaskToBitNumber[mask] * 8;
        const uint8_t b = static_cast<uint8_t>(dest >> (24 - index));
        if (!is_ms_byte(b))
          break;
        src = dest ^ ((1u << (32 - index)) - 1);
      }
      // Spreads bit 24 over the top byte: 0x01FFFFF0 is stored as 0xFFFFFFF0, which is -16.
      p[4] = static_cast<uint8_t>(~(((dest >> 24) & 1) - 1));
      p[3] = static_cast<uint8_t>(dest >> 16);
      p[2] = static_cast<uint8_t>(dest >> 8);
      p[1] = static_cast<uint8_t>(dest);
      position += 5;
    } else {
      mask = ((mask << 1) & 7) | 1;
      ++position;
    }
  }
}

uint32_t GetLe32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void SetLe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetBe32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void SetBe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// Delta: each byte was stored as its difference to the byte |distance|
// places before it (0 before the start).
void DeltaDecode(uint8_t* data, size_t size, size_t distance) {
  // Must run upwards, as each sum needs the already decoded byte before it. With distance 2, the
  // bytes 1 2 3 4 become 1 2 4 6.
  for (size_t i = distance; i < size; ++i)
    data[i] = static_cast<uint8_t>(data[i] + data[i - distance]);
}

// The branch converters below undo the encoder's change of relative branch
// targets into absolute ones; every instruction address counts from |ip|,
// the start of the buffer.

// PowerPC, big-endian: "bl" (opcode 18 with AA = 0, LK = 1).
void PpcDecode(uint8_t* data, size_t size, uint32_t ip) {
  for (size_t i = 0; i + 4 <= size; i += 4) {
    uint8_t* p = data + i;
    if ((p[0] >> 2) != 0x12 || (p[3] & 3) != 1)
      continue;
    // The mask drops the opcode and the two flag bits, leaving a byte offset. At i = 0x10,
    // 0x48000111 yields 0x110 - 0x10 = 0x100 and is written back as 0x48000101.
    const uint32_t src = GetBe32(p) & 0x03FFFFFC;
    const uint32_t dest = src - (ip + static_cast<uint32_t>(i));
    SetBe32(p, 0x48000000 | (dest & 0x03FFFFFC) | 1);
  }
}

// IA-64: the 41-bit slots of each 16-byte bundle that the bundle's template
// marks as branch slots, when they hold an IP-relative branch.
void Ia64Decode(uint8_t* data, size_t size, uint32_t ip) {
  static const uint8_t kBranchSlots[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           4, 4, 6, 6, 0, 0, 7, 7, 4, 4, 0, 0, 4, 4, 0, 0};
  for (size_t i = 0; i + 16 <= size; i += 16) {
    const uint32_t slots = kBranchSlots[data[i] & 0x1F];
    // The slots follow a 5-bit template, so they start at bits 5, 46 and 87. Bit n of |slots|
    // stands for slot n.
    for (uint32_t slot = 0, bit = 5; slot < 3; ++slot, bit += 41) {
      if (((slots >> slot) & 1) == 0)
        continue;
      uint8_t* p = data + i + (bit >> 3);
      // The shift is 5, 6 or 7, so 41 bits plus the shift always fit the six bytes loaded, and the
      // last slot ends exactly at the bundle's end.
      const uint32_t shift = bit & 7;
      uint64_t instruction = 0;
      for (int j = 0; j < 6; ++j)
        instruction |= uint64_t{p[j]} << (8 * j);
      uint64_t norm = instruction >> shift;
      if (((norm >> 37) & 0xF) != 0x5 || ((norm >> 9) & 0x7) != 0)
        continue;
      // The target is 20 bits plus a sign bit stored apart at bit 36. It counts bundles, hence the
      // shift by 4 to get bytes.
      uint32_t src = static_cast<uint32_t>((norm >> 13) & 0xFFFFF);
      src |= static_cast<uint32_t>((norm >> 36) & 1) << 20;
      src <<= 4;
      const uint32_t dest = (src - (ip + static_cast<uint32_t>(i))) >> 4;
      norm &= ~(uint64_t{0x8FFFFF} << 13);
      norm |= uint64_t{dest & 0xFFFFF} << 13;
      norm |= uint64_t{dest & 0x100000} << (36 - 20);
      // Keeps the low bits of the first byte, which belong to the template or to the slot before.
      instruction &= (uint64_t{1} << shift) - 1;
      instruction |= norm << shift;
      for (int j = 0; j < 6; ++j)
        p[j] = static_cast<uint8_t>(instruction >> (8 * j));
    }
  }
}

// ARM, little-endian: "bl" with condition "always".
void ArmDecode(uint8_t* data, size_t size, uint32_t ip) {
  for (size_t i = 0; i + 4 <= size; i += 4) {
    uint8_t* p = data + i;
    if (p[3] != 0xEB)
      continue;
    const uint32_t src = (GetLe32(p) & 0x00FFFFFF) << 2;
    // An ARM branch counts from two instructions ahead, hence the 8. At i = 0x20 a target of 0x100
    // becomes (0x100 - 0x28) >> 2 = 0x36.
    const uint32_t dest = (src - (ip + static_cast<uint32_t>(i) + 8)) >> 2;
    SetLe32(p, 0xEB000000 | (dest & 0x00FFFFFF));
  }
}

// ARM Thumb: the two halfwords of a "bl" pair, on any halfword boundary.
void ArmThumbDecode(uint8_t* data, size_t size, uint32_t ip) {
  for (size_t i = 0; i + 4 <= size; i += 2) {
    uint8_t* p = data + i;
    if ((p[1] & 0xF8) != 0xF0 || (p[3] & 0xF8) != 0xF8)
      continue;
    // Joins the 11 bits of each halfword into a 22-bit count of halfwords, the first one holding
    // the upper part.
    const uint32_t src = ((uint32_t{p[1]} & 7) << 19) | (uint32_t{p[0]} << 11) |
                         ((uint32_t{p[3]} & 7) << 8) | p[2];
    const uint32_t dest = ((src << 1) - (ip + static_cast<uint32_t>(i) + 4)) >> 1;
    p[1] = static_cast<uint8_t>(0xF0 | ((dest >> 19) & 7));
    p[0] = static_cast<uint8_t>(dest >> 11);
    p[3] = static_cast<uint8_t>(0xF8 | ((dest >> 8) & 7));
    p[2] = static_cast<uint8_t>(dest);
    // Together with the loop's own step this passes the whole pair, so its second half is not
    // tried as the start of another.
    i += 2;
  }
}

// SPARC: "call" whose displacement fits 22 bits with its sign.
void SparcDecode(uint8_t* data, size_t size, uint32_t ip) {
  for (size_t i = 0; i + 4 <= size; i += 4) {
    uint8_t* p = data + i;
    if (!((p[0] == 0x40 && (p[1] & 0xC0) == 0x00) || (p[0] == 0x7F && (p[1] & 0xC0) == 0xC0)))
      continue;
    const uint32_t src = GetBe32(p) << 2;
    uint32_t dest = (src - (ip + static_cast<uint32_t>(i))) >> 2;
    // Copies bit 22, the sign, into bits 22 to 29 and restores the call opcode in the top two
    // bits, which the shift above had dropped.
    dest = (((0 - ((dest >> 22) & 1)) << 22) & 0x3FFFFFFF) | (dest & 0x3FFFFF) | 0x40000000;
    SetBe32(p, dest);
  }
}

// ARM64: "bl" (26-bit word displacement) and "adrp" (21-bit page
// displacement, converted only within +-1 GiB as the encoder does).
void Arm64Decode(uint8_t* data, size_t size, uint32_t ip) {
  constexpr uint32_t kFlag = uint32_t{1} << 20;
  constexpr uint32_t kMask = (uint32_t{1} << 24) - (kFlag << 1);
  for (size_t i = 0; i + 4 <= size; i += 4) {
    uint8_t* p = data + i;
    const uint32_t pc = ip + static_cast<uint32_t>(i);
    uint32_t v = GetLe32(p);
    if (((v - 0x94000000) & 0xFC000000) == 0) {
      // The displacement counts words, so the address is divided by 4 too: at pc 0x1000, a field
      // of 0x500 becomes 0x100.
      v = ((v - (pc >> 2)) & 0x03FFFFFF) | 0x94000000;
      SetLe32(p, v);
      continue;
    }
    v -= 0x90000000;
    if ((v & 0x9F000000) != 0)
      continue;
    // Adding the bias turns the signed range test into a bit test: a page displacement in range
    // leaves bits 21 to 23 clear.
    v += kFlag;
    if (v & kMask)
      continue;
    // Brings the two low displacement bits, kept at bits 29 and 30, down next to the rest. |z|
    // then holds the page number times 8, and the pc is scaled alike: 0x3000 >> 9 is 0x18, or 3 *
    // 8.
    uint32_t z = (v & 0xFFFFFFE0) | (v >> 26);
    z -= (pc >> (12 - 3)) & ~uint32_t{7};
    v &= 0x1F;
    v |= 0x90000000;
    v |= z << 26;
    // Takes the bias off again, which also extends the sign through bit 23.
    v |= 0x00FFFFE0 & ((z & ((kFlag << 1) - 1)) - kFlag);
    SetLe32(p, v);
  }
}

// Undoes the in-place filter |method| over the whole buffer;
// kSzErrorUnsupported for properties the filter does not take.
int DecodeInPlaceFilter(uint64_t method, const std::vector<uint8_t>& props, uint8_t* data,
                        size_t size) {
  if (method == kMethodDelta) {
    if (props.size() != 1)
      return kSzErrorUnsupported;
    // The property is the distance minus one, so 0 to 255 stands for 1 to 256 and the distance
    // cannot be 0.
    DeltaDecode(data, size, size_t{props[0]} + 1);
    return kSzOk;
  }
  // Only ARM64 takes a start address (4 bytes, a multiple of 4).
  uint32_t ip = 0;
  if (method == kMethodArm64 && props.size() == 4) {
    ip = GetLe32(props.data());
    if (ip & 3)
      return kSzErrorUnsupported;
  } else if (!props.empty()) {
    return kSzErrorUnsupported;
  }
  switch (method) {
    case kMethodBcj:
      X86Decode(data, size);
      return kSzOk;
    case kMethodPpc:
      PpcDecode(data, size, ip);
      return kSzOk;
    case kMethodIa64:
      Ia64Decode(data, size, ip);
      return kSzOk;
    case kMethodArm:
      ArmDecode(data, size, ip);
      return kSzOk;
    case kMethodArmThumb:
      ArmThumbDecode(data, size, ip);
      return kSzOk;
    case kMethodSparc:
      SparcDecode(data, size, ip);
      return kSzOk;
    case kMethodArm64:
      Arm64Decode(data, size, ip);
      return kSzOk;
    default:
      return kSzErrorUnsupported;
  }
}

// Keep this list in step with DecodeInPlaceFilter: FolderDecoder::Decode asks here first and
// refuses a filter missing from it.
bool IsInPlaceFilter(uint64_t method) {
  switch (method) {
    case kMethodBcj:
    case kMethodDelta:
    case kMethodPpc:
    case kMethodIa64:
    case kMethodArm:
    case kMethodArmThumb:
    case kMethodSparc:
    case kMethodArm64:
      return true;
    default:
      return false;
  }
}

// BCJ2: the main stream with call and jump targets taken from two streams
// and a range-coded stream of flags telling which branches were converted.
int DecodeBcj2(const uint8_t* main_stream,
               size_t main_size,
               const uint8_t* calls,
               size_t calls_size,
               const uint8_t* jumps,
               size_t jumps_size,
               const uint8_t* rc,
               size_t rc_size,
               uint8_t* out,
               size_t out_size) {
  constexpr uint32_t kTopValue = 1u << 24;
  constexpr int kNumBitModelTotalBits = 11;
  constexpr uint32_t kBitModelTotal = 1u << kNumBitModelTotalBits;
  constexpr int kNumMoveBits = 5;
  // One adaptive probability for E8 after each possible preceding byte, one for E9 and one for the
  // 0F 8x jumps. They start at 1024 of 2048, an even chance.
  uint16_t probs[256 + 2];
  for (uint16_t& p : probs)
    p = kBitModelTotal >> 1;
  const uint8_t* rc_end = rc + rc_size;
  uint32_t code = 0;
  uint32_t range = 0xFFFFFFFF;
  // Five bytes prime the 32-bit code, so the first is shifted out again.
  for (int i = 0; i < 5; ++i) {
    if (rc == rc_end)
      return kSzErrorData;
    code = (code << 8) | *rc++;
  }
  if (out_size == 0)
    return kSzOk;
  auto is_jump = [](uint8_t b0, uint8_t b1) {
    return (b1 & 0xFE) == 0xE8 || (b0 == 0x0F && (b1 & 0xF0) == 0x80);
  };
  size_t in_pos = 0;
  size_t out_pos = 0;
  uint8_t previous = 0;
  for (;;) {
    // Copies plain bytes until a branch opcode turns up or either buffer is used up. |limit| is
    // nonzero after the loop exactly when an opcode stopped it.
    size_t limit = std::min(main_size - in_pos, out_size - out_pos);
    while (limit != 0) {
      const uint8_t b = main_stream[in_pos];
      out[out_pos++] = b;
      if (is_jump(previous, b))
        break;
      ++in_pos;
      previous = b;
      --limit;
    }
    if (limit == 0 || out_pos == out_size)
      break;
    // The same byte that stopped the loop, already written out; in_pos moves past it here.
    const uint8_t b = main_stream[in_pos++];
    uint16_t* prob = b == 0xE8 ? &probs[previous] : b == 0xE9 ? &probs[256] : &probs[257];
    const uint32_t ttt = *prob;
    // At first the bound is 0x1FFFFF * 1024 = 0x7FFFFC00. A code below it means unconverted and
    // raises the probability to 1056; otherwise it drops to 992.
    const uint32_t bound = (range >> kNumBitModelTotalBits) * ttt;
    bool converted;
    if (code < bound) {
      range = bound;
      *prob = static_cast<uint16_t>(ttt + ((kBitModelTotal - ttt) >> kNumMoveBits));
      converted = false;
    } else {
      range -= bound;
      code -= bound;
      *prob = static_cast<uint16_t>(ttt - (ttt >> kNumMoveBits));
      converted = true;
    }
    // One byte is enough to bring the range back above the limit, because the probabilities stay
    // well clear of 0 and 2048.
    if (range < kTopValue) {
      if (rc == rc_end)
        return kSzErrorData;
      range <<= 8;
      code = (code << 8) | *rc++;
    }
    if (!converted) {
      previous = b;
      continue;
    }
    const uint8_t* v;
    if (b == 0xE8) {
      if (calls_size < 4)
        return kSzErrorData;
      v = calls;
      calls += 4;
      calls_size -= 4;
    } else {
      if (jumps_size < 4)
        return kSzErrorData;
      v = jumps;
      jumps += 4;
      jumps_size -= 4;
    }
    // Targets are stored big-endian and absolute. out_pos is just past the opcode, so adding 4
    // gives the instruction's end: for an opcode at 0x100, 0x105 is subtracted.
    const uint32_t dest = ((uint32_t{v[0]} << 24) | (uint32_t{v[1]} << 16) |
                           (uint32_t{v[2]} << 8) | v[3]) -
                          (static_cast<uint32_t>(out_pos) + 4);
    out[out_pos++] = static_cast<uint8_t>(dest);
    if (out_pos == out_size)
      break;
    out[out_pos++] = static_cast<uint8_t>(dest >> 8);
    if (out_pos == out_size)
      break;
    out[out_pos++] = static_cast<uint8_t>(dest >> 16);
    if (out_pos == out_size)
      break;
    out[out_pos++] = previous = static_cast<uint8_t>(dest >> 24);
  }
  return out_pos == out_size ? kSzOk : kSzErrorData;
}

// Walks the coder graph backwards: Decode fetches a coder's inputs by decoding the coders bound to
// them, down to the packed streams. It borrows the database, the folder and the stream, which must
// outlive it.
class FolderDecoder {
 public:
  FolderDecoder(const CSzArEx& db, const CSzFolder& folder, LookToRead* stream, uint64_t data_pos)
      : db_(db), folder_(folder), stream_(stream), data_pos_(data_pos) {}

  // Decodes the output of |coder| into out[0, size).
  int Decode(uint32_t coder, uint8_t* out, size_t size, size_t depth);

 private:
  // In-streams are numbered through all coders in order: after a first coder with four, the second
  // one's begin at 4.
  uint32_t FirstInStream(uint32_t coder) const {
    uint32_t first = 0;
    for (uint32_t c = 0; c < coder; ++c)
      first += folder_.coders[c].num_in_streams;
    return first;
  }
  // The coder output bound to in-stream |in|, or -1 for a packed stream.
  int BoundOutput(uint32_t in) const {
    // The out-stream index is used as a coder index by the callers, which holds as long as a coder
    // has a single output.
    for (const CSzBindPair& pair : folder_.bind_pairs) {
      if (pair.in_index == in)
        return static_cast<int>(pair.out_index);
    }
    return -1;
  }
  // Leaves the shared stream at the start of the packed bytes, so they must be read before the
  // next seek.
  int SeekPacked(uint32_t in, uint64_t* size) {
    for (size_t k = 0; k < folder_.packed_streams.size(); ++k) {
      if (folder_.packed_streams[k] != in)
        continue;
      const size_t index = folder_.first_pack_stream + k;
      if (index >= db_.pack_sizes.size())
        return kSzErrorArchive;
      *size = db_.pack_sizes[index];
      return stream_->SeekTo(data_pos_ + db_.pack_positions[index]);
    }
    return kSzErrorArchive;
  }
  // The whole of in-stream |in| in memory.
  int ReadInput(uint32_t in, size_t depth, Buffer* buffer, size_t* size);

  const CSzArEx& db_;
  const CSzFolder& folder_;
  LookToRead* stream_;
  uint64_t data_pos_;
};

// Allocates at least one byte, so that an empty stream still has a non-null pointer. Reading
// packed input in full here lets BCJ2 use several streams although there is one read position.
int FolderDecoder::ReadInput(uint32_t in, size_t depth, Buffer* buffer, size_t* size) {
  const int bound = BoundOutput(in);
  uint64_t length = 0;
  if (bound >= 0) {
    length = folder_.unpack_sizes[static_cast<size_t>(bound)];
  } else {
    SZ_RETURN_IF_ERROR(SeekPacked(in, &length));
    if (length > kSzMaxUnpackSize)
      return kSzErrorArchive;
  }
  *buffer = Allocate(std::max<uint64_t>(length, 1));
  if (!*buffer)
    return kSzErrorMem;
  *size = static_cast<size_t>(length);
  if (bound >= 0)
    return Decode(static_cast<uint32_t>(bound), buffer->get(), *size, depth + 1);
  PackedInput packed(stream_, length);
  return packed.Copy(buffer->get(), *size);
}

int FolderDecoder::Decode(uint32_t coder, uint8_t* out, size_t size, size_t depth) {
  // A chain without loops cannot go deeper than the number of coders, so this ends the recursion
  // when bind pairs form a cycle.
  if (depth > folder_.coders.size() || coder >= folder_.coders.size())
    return kSzErrorArchive;
  // Filters pass their own buffer and size to the coder they are bound to, so this also makes sure
  // that both declare the same length.
  if (folder_.unpack_sizes[coder] != size)
    return kSzErrorArchive;
  const CSzCoderInfo& info = folder_.coders[coder];
  const uint32_t first_in = FirstInStream(coder);
  switch (info.method_id) {
    case kMethodCopy:
    case kMethodLzma:
    case kMethodLzma2: {
      if (info.num_in_streams != 1)
        return kSzErrorUnsupported;
      // Declared before |input| so that it is destroyed after it, as MemoryInput points into it.
      Buffer buffer;
      std::unique_ptr<Input> input;
      if (BoundOutput(first_in) >= 0) {
        size_t length = 0;
        SZ_RETURN_IF_ERROR(ReadInput(first_in, depth, &buffer, &length));
        input = std::make_unique<MemoryInput>(buffer.get(), length);
      } else {
        uint64_t length = 0;
        SZ_RETURN_IF_ERROR(SeekPacked(first_in, &length));
        input = std::make_unique<PackedInput>(stream_, length);
      }
      if (info.method_id == kMethodCopy) {
        if (input->Remaining() != size)
          return kSzErrorData;
        return input->Copy(out, size);
      }
      if (info.method_id == kMethodLzma)
        return DecodeLzma(info.props, input.get(), out, size);
      return DecodeLzma2(info.props, input.get(), out, size);
    }
    case kMethodBcj2: {
      if (info.num_in_streams != 4)
        return kSzErrorUnsupported;
      Buffer buffers[4];
      size_t sizes[4] = {};
      for (uint32_t j = 0; j < 4; ++j)
        SZ_RETURN_IF_ERROR(ReadInput(first_in + j, depth, &buffers[j], &sizes[j]));
      return DecodeBcj2(buffers[0].get(), sizes[0], buffers[1].get(), sizes[1], buffers[2].get(),
                        sizes[2], buffers[3].get(), sizes[3], out, size);
    }
    default: {
      // Checked before the filters so that an encrypted archive is reported as such and not as
      // unsupported.
      if (IsCipherMethod(info.method_id))
        return kSzErrorEncrypted;
      if (!IsInPlaceFilter(info.method_id))
        return kSzErrorUnsupported;
      if (info.num_in_streams != 1)
        return kSzErrorUnsupported;
      const int bound = BoundOutput(first_in);
      if (bound >= 0) {
        // The bound coder writes straight into |out| and the filter then works over it, which
        // saves a second buffer.
        SZ_RETURN_IF_ERROR(Decode(static_cast<uint32_t>(bound), out, size, depth + 1));
      } else {
        uint64_t length = 0;
        SZ_RETURN_IF_ERROR(SeekPacked(first_in, &length));
        if (length != size)
          return kSzErrorData;
        PackedInput packed(stream_, length);
        SZ_RETURN_IF_ERROR(packed.Copy(out, size));
      }
      return DecodeInPlaceFilter(info.method_id, info.props, out, size);
    }
  }
}

}  // namespace

// Decodes a whole folder in one go. |out| must have room for out_size bytes, which has to equal
// the folder's unpacked size exactly; |data_pos| is the offset that the pack positions are added
// to.
int SzAr_DecodeFolder(const CSzArEx* db,
                      uint32_t folder_index,
                      LookToRead* stream,
                      uint64_t data_pos,
                      uint8_t* out,
                      size_t out_size) {
  if (folder_index >= db->folders.size())
    return kSzErrorParam;
  const CSzFolder& folder = db->folders[folder_index];
  if (SzAr_GetFolderUnpackSize(db, folder_index) != out_size)
    return kSzErrorParam;
  FolderDecoder decoder(*db, folder, stream, data_pos);
  // Starts at the coder whose output is the folder's result; the rest are reached from there.
  return decoder.Decode(folder.main_out, out, out_size, 0);
}

}  // namespace seven_zip
