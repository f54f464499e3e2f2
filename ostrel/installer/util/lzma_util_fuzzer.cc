// Unpacks the input as an install archive into a fresh folder and checks
// that nothing was written beside it.

#include <stddef.h>
#include <stdint.h>

#include "base/check.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "ostrel/installer/util/lzma_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  base::ScopedTempDir dir;
  if (!dir.CreateUniqueTempDir())
    return 0;
  const base::FilePath archive = dir.GetPath().Append(FILE_PATH_LITERAL("input.7z"));
  if (!base::WriteFile(archive, base::span<const uint8_t>(data, size)))
    return 0;
  const base::FilePath out = dir.GetPath().Append(FILE_PATH_LITERAL("out"));
  installer::ExtractInstallArchive(archive, out, nullptr);
  base::FileEnumerator entries(dir.GetPath(), false,
                               base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
  for (base::FilePath path = entries.Next(); !path.empty(); path = entries.Next())
    CHECK(path == archive || path == out) << path;
  return 0;
}
