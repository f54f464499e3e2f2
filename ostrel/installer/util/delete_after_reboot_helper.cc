#include "ostrel/installer/util/delete_after_reboot_helper.h"

#include <string.h>

HRESULT ParseMultiSzPairs(const char16_t* buffer, size_t byte_size,
                          std::vector<PendingRename>* pairs) {
  if (byte_size < 4)
    return kHresultOk;
  const size_t count = byte_size / 2;
  if (buffer[count - 1] != 0 || buffer[count - 2] != 0)
    return kHresultInvalidArg;
  size_t pos = 0;
  auto read_text = [&]() {
    const size_t begin = pos;
    while (pos < count && buffer[pos] != 0)
      ++pos;
    std::u16string text(buffer + begin, pos - begin);
    ++pos;  // The terminator.
    return text;
  };
  while (pos < count) {
    std::u16string source = read_text();
    if (pos >= count)
      break;
    std::u16string destination = read_text();
    pairs->emplace_back(std::move(source), std::move(destination));
  }
  return kHresultOk;
}

std::vector<uint8_t> BuildMultiSzPairs(const std::vector<PendingRename>& pairs) {
  std::u16string units;
  if (pairs.empty())
    return {};
  for (const PendingRename& pair : pairs) {
    units.append(pair.first);
    units.push_back(0);
    units.append(pair.second);
    units.push_back(0);
  }
  units.push_back(0);
  std::vector<uint8_t> bytes(units.size() * 2);
  memcpy(bytes.data(), units.data(), bytes.size());
  return bytes;
}
