/*
 * Finds the "Last Browser" file from the launcher's directory and decodes the browser path stored
 * in it. Each kind of bad content gives an empty path, so callers have a single failure to test
 * for.
 */
#include "ostrel/browser/web_applications/webapp_launcher/webapp_launcher.h"

#include <string>

#include "base/files/file_util.h"

namespace web_app {

base::FilePath GetLastBrowserFilePath(const base::FilePath& launcher_dir) {
  return launcher_dir.DirName().DirName().DirName().Append(
      base::FilePath::FromASCII(kLastBrowserFileName));
}

base::FilePath ReadLastBrowserPath(const base::FilePath& last_browser_file) {
  std::string bytes;
  if (!base::ReadFileToStringWithMaxSize(last_browser_file, &bytes, kMaxLastBrowserFileBytes))
    return base::FilePath();
  // Halving the size drops an odd last byte: 9 bytes give 4 units.
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    // Without the unsigned casts a byte such as 0xE9 would be sign-extended and spoil the unit's
    // high half.
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  const size_t begin = units.find_first_not_of(u" \n");
  if (begin == std::u16string::npos)
    return base::FilePath();
  const size_t end = units.find_last_not_of(u" \n");
  // A path cut at a NUL would name another file than the one stored.
  if (units.find(u'\0') != std::u16string::npos)
    return base::FilePath();
  return base::FilePath::FromUTF16Unsafe(units.substr(begin, end - begin + 1));
}

}  // namespace web_app
