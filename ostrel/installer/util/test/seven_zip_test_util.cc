#include "ostrel/installer/util/test/seven_zip_test_util.h"

#include <stdlib.h>

#include <random>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"

namespace seven_zip_test {

Tree MakeTree() {
  Tree tree;
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += "line " + std::to_string(i) + " of a text file\n";
  tree["docs/readme.txt"] = text;
  std::mt19937 rng(42);
  std::string random(150000, '\0');
  for (char& c : random)
    c = static_cast<char>(rng());
  tree["random.bin"] = random;
  std::string code;
  while (code.size() < 60000) {
    if (rng() % 5 == 0) {
      const uint32_t target = static_cast<uint32_t>(static_cast<int32_t>(rng() % 10000) - 5000);
      code += static_cast<char>(rng() % 2 ? 0xE8 : 0xE9);
      for (int k = 0; k < 4; ++k)
        code += static_cast<char>(target >> (8 * k));
    } else if (rng() % 9 == 0) {
      code += "\x0f\x85";
      for (int k = 0; k < 4; ++k)
        code += static_cast<char>(k < 2 ? rng() : 0);
    } else {
      code += static_cast<char>(rng() % 48);
    }
  }
  tree["bin/code.exe"] = code;
  tree["bin/empty.dat"] = "";
  tree["docs/deeper/small.txt"] = "small";
  tree["docs/empty_folder/"] = "";
  return tree;
}

void WriteTree(const Tree& tree, const base::FilePath& root) {
  for (const auto& [path, content] : tree) {
    const base::FilePath full = root.Append(path);
    if (path.back() == '/') {
      base::CreateDirectory(full);
      continue;
    }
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
    if (files.GetInfo().IsDirectory()) {
      // Only folders without entries are listed, as MakeTree lists them.
      if (base::IsDirectoryEmpty(path))
        tree[relative.value() + "/"] = "";
      continue;
    }
    std::string content;
    base::ReadFileToString(path, &content);
    tree[relative.value()] = content;
  }
  return tree;
}

std::string FindSevenZip() {
  for (const char* candidate : {"/usr/bin/7zz", "/usr/bin/7z", "/usr/bin/7za"}) {
    if (base::PathExists(base::FilePath(candidate)))
      return candidate;
  }
  return std::string();
}

bool MakeArchive(const std::string& program,
                 const base::FilePath& root,
                 const base::FilePath& archive,
                 const std::vector<std::string>& switches) {
  std::string command = "cd '" + root.value() + "' && '" + program + "' a -bd -y '" +
                        archive.value() + "'";
  for (const std::string& s : switches)
    command += " " + s;
  command += " . >/dev/null 2>&1";
  return system(command.c_str()) == 0;
}

std::vector<Method> Methods() {
  return {
      {"copy", {"-m0=Copy"}},
      {"lzma", {"-m0=LZMA"}},
      {"lzma2", {"-m0=LZMA2"}},
      {"lzma2 not solid", {"-m0=LZMA2", "-ms=off"}},
      {"lzma2 header uncompressed", {"-m0=LZMA2", "-mhc=off"}},
      {"lzma2 small chunks", {"-m0=LZMA2:d=64k", "-mx=1"}},
      {"bcj lzma", {"-m0=BCJ", "-m1=LZMA"}},
      {"bcj lzma2 not solid", {"-m0=BCJ", "-m1=LZMA2", "-ms=off"}},
      {"bcj2",
       {"-m0=BCJ2", "-m1=LZMA", "-m2=LZMA", "-m3=LZMA", "-mb0s0:1", "-mb0s1:2", "-mb0s2:3"}},
      {"bcj2 lzma2", {"-m0=BCJ2", "-m1=LZMA2"}},
  };
}

}  // namespace seven_zip_test
