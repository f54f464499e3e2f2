// Command lines and their tokens, shared by the tokenizer's portable test and
// its comparison with the Windows splitter.

#ifndef OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_COMMAND_LINE_TEST_CASES_H_
#define OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_COMMAND_LINE_TEST_CASES_H_

#include <string>
#include <vector>

namespace install_static {

// A command line and the tokens a splitter must produce from it, the program first.
struct CommandLineCase {
  std::u16string line;
  std::vector<std::u16string> tokens;
};

// Text right after the program's closing quote starts a new token. In later tokens, backslashes
// count in pairs only before a quote: three and a quote give one backslash and a literal quote,
// while two and a quote give one backslash and switch quoting. Elsewhere they are kept. A doubled
// quote inside quotes gives one literal quote.
inline std::vector<CommandLineCase> CommandLineCases() {
  return {
      {u"x.exe", {u"x.exe"}},
      {u"x.exe ", {u"x.exe"}},
      {u"\"C:\\Program Files\\x.exe\" --type=renderer --x",
       {u"C:\\Program Files\\x.exe", u"--type=renderer", u"--x"}},
      {u"\"C:\\no close", {u"C:\\no close"}},
      {u"\"C:\\a b\\x.exe\"arg", {u"C:\\a b\\x.exe", u"arg"}},
      {u"x.exe \"x\\\"y\"", {u"x.exe", u"x\"y"}},
      {u"x.exe x\\\\\"y z\"", {u"x.exe", u"x\\y z"}},
      {u"x.exe \"x\"\"y\"", {u"x.exe", u"x\"y"}},
      {u"x.exe a\\\\b \\\\\\\"c", {u"x.exe", u"a\\\\b", u"\\\"c"}},
      {u"x.exe\t a\t\t\"b c\"  d ", {u"x.exe", u"a", u"b c", u"d"}},
      {u"x.exe \"\"", {u"x.exe", u""}},
      {u"x.exe \"unterminated arg", {u"x.exe", u"unterminated arg"}},
      {u"x.exe trailing\\", {u"x.exe", u"trailing\\"}},
      {u"x.exe a\"b c\"d", {u"x.exe", u"ab cd"}},
  };
}

}  // namespace install_static

#endif  // OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_COMMAND_LINE_TEST_CASES_H_
