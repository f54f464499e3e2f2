/*
 * Moves small file trees between disk and path-to-content maps, and finds the prebuilt archives
 * with their list of methods. Under turns the '/' of a Tree key into the platform's separator on
 * the way to disk, and ReadTree turns it back, so maps compare equal across platforms.
 */
#include "ostrel/installer/util/test/seven_zip_test_util.h"

#include <iterator>
#include <sstream>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"

namespace seven_zip_test {

namespace {

base::FilePath FixturesDir() {
  return base::FilePath::FromUTF8Unsafe(SEVEN_ZIP_FIXTURES_DIR);
}

base::FilePath Under(const base::FilePath& root, const std::string& relative) {
  return root.Append(base::FilePath::FromUTF8Unsafe(relative).NormalizePathSeparators());
}

}  // namespace

void WriteTree(const Tree& tree, const base::FilePath& root) {
  for (const auto& [path, content] : tree) {
    const base::FilePath full = Under(root, path);
    // Keys must not be empty, since back() needs a last character.
    if (path.back() == '/') {
      base::CreateDirectory(full);
      continue;
    }
    // Creates missing parents, so a tree need not list them.
    base::CreateDirectory(full.DirName());
    base::WriteFile(full, content);
  }
}

Tree ReadTree(const base::FilePath& root) {
  Tree tree;
  base::FileEnumerator files(root, true,
                             base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    base::FilePath relative;
    root.AppendRelativePath(path, &relative);
    const std::string name = relative.NormalizePathSeparatorsTo('/').AsUTF8Unsafe();
    if (files.GetInfo().IsDirectory()) {
      // A folder that holds something is left out, being implied by the keys beneath it.
      if (base::IsDirectoryEmpty(path))
        tree[name + "/"] = "";
      continue;
    }
    std::string content;
    base::ReadFileToString(path, &content);
    tree[name] = content;
  }
  return tree;
}

Tree WithoutParents(Tree tree) {
  for (auto it = tree.begin(); it != tree.end();) {
    bool parent = false;
    if (it->first.back() == '/') {
      // The map is sorted, so whatever lies beneath "d/" follows it directly ("d.txt" sorts before
      // it), and one look at the next key is enough.
      auto next = std::next(it);
      parent = next != tree.end() && next->first.rfind(it->first, 0) == 0;
    }
    // Going forward, a folder is judged while its children are still present: of "a/", "a/b/" and
    // "a/b/x" only the last remains.
    it = parent ? tree.erase(it) : std::next(it);
  }
  return tree;
}

base::FilePath FixturePath(const std::string& name) {
  return Under(FixturesDir(), name + ".7z");
}

std::string ReadFixture(const std::string& name) {
  std::string bytes;
  base::ReadFileToString(FixturePath(name), &bytes);
  return bytes;
}

std::vector<Method> Methods() {
  std::string listing;
  base::ReadFileToString(Under(FixturesDir(), "methods.txt"), &listing);
  std::vector<Method> methods;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const size_t space = line.find(' ');
    if (space == std::string::npos || line.size() < 4)
      continue;
    // Drops the three characters before the first space, so "copy.7z stored" gives "copy" and
    // "stored"; FixturePath adds the ending again.
    methods.push_back({line.substr(0, space - 3), line.substr(space + 1)});
  }
  return methods;
}

base::FilePath MethodTree() {
  return Under(FixturesDir(), "tree");
}

}  // namespace seven_zip_test
