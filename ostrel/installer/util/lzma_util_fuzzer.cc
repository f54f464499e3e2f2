// Unpacks the input as an install archive into a fresh folder and checks
// that nothing was written beside it. The folder holding the archive and
// the output is made once (FuzzWorkspace). The archive is removed and
// written anew, never emptied and rewritten, which makes a disk file system
// write it out when it is closed.

#include <stddef.h>
#include <stdint.h>

#include "base/check.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "ostrel/installer/util/fuzz_workspace.h"
#include "ostrel/installer/util/lzma_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const base::FilePath& dir = installer::FuzzWorkspace();
  if (dir.empty())
    return 0;
  const base::FilePath archive = dir.Append(FILE_PATH_LITERAL("input.7z"));
  base::DeleteFile(archive);
  if (!base::WriteFile(archive, base::span<const uint8_t>(data, size)))
    return 0;
  const base::FilePath out = dir.Append(FILE_PATH_LITERAL("out"));
  installer::ExtractInstallArchive(archive, out, nullptr);
  base::FileEnumerator entries(dir, false,
                               base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
  for (base::FilePath path = entries.Next(); !path.empty(); path = entries.Next())
    CHECK(path == archive || path == out) << path;
  CHECK(base::DeletePathRecursively(out));
  return 0;
}
