/*
 * Checks, as a user other than root, that an output folder with mode 0555 makes the extraction end
 * in UNPACK_CREATE_FILE_ERROR.
 */
#include "ostrel/installer/util/lzma_util.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "ostrel/installer/util/test/seven_zip_test_util.h"

namespace installer {
namespace {

TEST(LzmaUtilPosixTest, ReadOnlyOutputFolderGivesCreateFileError) {
  if (geteuid() == 0)
    GTEST_SKIP() << "root writes into read-only folders";
  base::ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  const base::FilePath out = temp.GetPath().Append("ro_out");
  ASSERT_TRUE(base::CreateDirectory(out));
  ASSERT_EQ(0, chmod(out.value().c_str(), 0555));
  // An EXPECT, so that the folder's mode is restored below even when the check fails.
  EXPECT_EQ(UNPACK_CREATE_FILE_ERROR,
            ExtractInstallArchive(seven_zip_test::FixturePath("one_file"), out, nullptr));
  chmod(out.value().c_str(), 0755);
}

}  // namespace
}  // namespace installer
