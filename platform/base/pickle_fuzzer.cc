// Reads arbitrary bytes as a pickle and walks it with a sequence of reads
// chosen by the input itself. Every read must stay inside the buffer.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/check.h"
#include "base/pickle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  // The first byte seeds the choice of reads; the rest is the pickle.
  uint32_t choice = data[0];
  base::Pickle pickle(reinterpret_cast<const char*>(data + 1), size - 1);
  CHECK(pickle.size() == 0 || pickle.size() == size - 1);
  base::PickleIterator iter(pickle);
  for (int step = 0; step < 64 && !iter.ReachedEnd(); ++step) {
    choice = choice * 1103515245u + 12345u;
    const size_t before = iter.RemainingBytes();
    bool ok = false;
    switch ((choice >> 16) % 14) {
      case 0: { bool v; ok = iter.ReadBool(&v); break; }
      case 1: { int v; ok = iter.ReadInt(&v); break; }
      case 2: { long v; ok = iter.ReadLong(&v); break; }
      case 3: { uint16_t v; ok = iter.ReadUInt16(&v); break; }
      case 4: { uint64_t v; ok = iter.ReadUInt64(&v); break; }
      case 5: { double v; ok = iter.ReadDouble(&v); break; }
      case 6: {
        std::string v;
        ok = iter.ReadString(&v);
        break;
      }
      case 7: {
        std::u16string v;
        ok = iter.ReadString16(&v);
        break;
      }
      case 8: {
        const char* p;
        size_t len;
        ok = iter.ReadData(&p, &len);
        if (ok && len) {
          // Touch the first and last byte so ASan sees any overrun.
          volatile char c = p[0];
          c = p[len - 1];
          (void)c;
        }
        break;
      }
      case 9: {
        const char* p;
        ok = iter.ReadBytes(&p, static_cast<int>(choice % 64));
        break;
      }
      case 10: { size_t v; ok = iter.ReadLength(&v); break; }
      case 11: ok = iter.SkipBytes(static_cast<int>(choice % 17) - 1); break;
      case 12: {
        base::StringPiece16 v;
        ok = iter.ReadStringPiece16(&v);
        break;
      }
      default: { float v; ok = iter.ReadFloat(&v); break; }
    }
    CHECK(iter.RemainingBytes() <= before);
    if (!ok)
      CHECK(iter.ReachedEnd());
  }
  return 0;
}
