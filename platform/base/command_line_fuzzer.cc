// Checks that command lines survive quoting and splitting by the Windows
// rules, and re-parsing by both syntaxes, for any input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/check.h"
#include "base/command_line.h"
#include "base/strings/utf_string_conversions.h"

namespace {

// Cuts at each NUL and keeps empty pieces, so "a\0\0b" gives {"a", "", "b"} and empty input gives
// {""}. The result therefore has at least one element, which the caller needs when it edits
// argv[0].
std::vector<std::string> SplitOnNul(std::string_view input) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = input.find('\0', start);
    if (end == std::string_view::npos) {
      parts.emplace_back(input.substr(start));
      return parts;
    }
    parts.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
}

// Compares argv as well as the parsed views, so a difference in spelling or order fails even when
// switches and arguments agree.
void CheckSameParse(const base::CommandLine& a, const base::CommandLine& b) {
  CHECK(a.argv() == b.argv());
  CHECK(a.GetSwitches() == b.GetSwitches());
  CHECK(a.GetArgs() == b.GetArgs());
}

}  // namespace

// A broken rule ends the process through CHECK; the return value is 0 for every input that gets
// through.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);

  // Splitting anything gives at least the program; quoting the pieces again
  // gives the same pieces.
  std::vector<std::string> split = base::internal::SplitWindowsCommandLine(input);
  CHECK(!split.empty());
  // The program position has no escaping, so split[0] is not requoted as an argument. A fixed
  // program keeps the first slot filled, and the real one is put back before the comparison.
  std::string requoted = "p";
  for (size_t i = 1; i < split.size(); ++i)
    requoted += " " + base::internal::QuoteWindowsArgument(std::string_view(split[i]));
  std::vector<std::string> resplit =
      base::internal::SplitWindowsCommandLine(std::string_view(requoted));
  resplit[0] = split[0];
  CHECK(resplit == split);

  // The input's NUL-separated pieces as an argv. A program path cannot hold
  // a quote.
  std::vector<std::string> argv = SplitOnNul(input);
  std::erase(argv[0], '"');
  std::string line = base::internal::QuoteWindowsProgram(std::string_view(argv[0]));
  for (size_t i = 1; i < argv.size(); ++i)
    line += " " + base::internal::QuoteWindowsArgument(std::string_view(argv[i]));
  std::vector<std::string> round_trip = base::internal::SplitWindowsCommandLine(std::string_view(line));
  if (argv.size() == 1 && argv[0].empty())
    CHECK(round_trip == std::vector<std::string>{""});
  else
    CHECK(round_trip == argv);

  base::CommandLine::StringVector native_argv;
  for (const std::string& arg : argv) {
#if defined(_WIN32)
    native_argv.push_back(base::UTF8ToWide(arg));
#else
    native_argv.push_back(arg);
#endif
  }
  for (auto syntax : {base::CommandLine::Syntax::kPosix, base::CommandLine::Syntax::kWindows}) {
    base::CommandLine parsed(native_argv, syntax);
    // The first parse has already moved switches ahead of arguments, so parsing its argv again
    // must change nothing.
    CheckSameParse(parsed, base::CommandLine(parsed.argv(), syntax));
    // Only the Windows string is quoted. The POSIX one is joined with plain spaces and cannot be
    // split back reliably.
    if (syntax == base::CommandLine::Syntax::kWindows) {
      CheckSameParse(parsed,
                     base::CommandLine::FromStringWithWindowsSyntax(parsed.GetCommandLineString()));
    }
  }
  return 0;
}
