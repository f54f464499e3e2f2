/*
 * Exercises command lines in three stages: parsing an argv, editing the result, and turning it
 * into a Windows string and back. The table-driven tests pair an input with its expected pieces,
 * while the editing tests check the exact argv order, because the position of switches, arguments
 * and "--" decides how a later parse reads them. Tests with narrow strings build only where native
 * strings are narrow; the last test runs the wide templates on every platform. One test replaces
 * the process-wide command line and has to restore it for the tests that run after it.
 */
#include "base/command_line.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/strings/utf_string_conversions.h"
#include "base/test/mock_log.h"

namespace base {
namespace {

using Syntax = CommandLine::Syntax;
using Strings = std::vector<std::string>;
using Switches = std::map<std::string, std::string, std::less<>>;

#if !defined(_WIN32)
// Native strings are UTF-8 here, so both syntaxes can be driven with
// std::string; on Windows the same rules are covered through the wide
// instantiations below.

TEST(CommandLineParseTest, SwitchesAndArgumentsFromArgv) {
  // One row gives an argv and what parsing must make of it. In the first row "--c=x=y" yields the
  // value "x=y", since only the first '=' separates name from value, and "--d=" yields the same
  // empty value as "--d" would.
  struct Case {
    Syntax syntax;
    Strings argv;
    Switches switches;
    Strings args;
  } cases[] = {
      {Syntax::kPosix,
       {"prog", "--a", "-b=1", "arg", "--c=x=y", "--d="},
       {{"a", ""}, {"b", "1"}, {"c", "x=y"}, {"d", ""}},
       {"arg"}},
      // "--" ends switch parsing and is not an argument itself; a second
      // "--" is.
      {Syntax::kPosix, {"prog", "--a", "--", "--b", "-c", "--"}, {{"a", ""}}, {"--b", "-c", "--"}},
      // Last value wins.
      {Syntax::kPosix, {"prog", "--a=1", "-a=2", "--a=3"}, {{"a", "3"}}, {}},
      // Not switches: a lone "-", no name, "/" on POSIX.
      {Syntax::kPosix, {"prog", "-", "--=v", "/x"}, {}, {"-", "--=v", "/x"}},
      // Values keep spaces and case exactly; names are case-sensitive.
      {Syntax::kPosix, {"prog", "--Name=A b ", "--name"}, {{"Name", "A b "}, {"name", ""}}, {}},
      // Windows: "/" is a prefix and names are lower-cased, values kept.
      {Syntax::kWindows,
       {"prog", "/X=Val", "--FOO", "-Bar=1", "file"},
       {{"x", "Val"}, {"foo", ""}, {"bar", "1"}},
       {"file"}},
      {Syntax::kWindows, {"prog", "--Dup=1", "/dup=2"}, {{"dup", "2"}}, {}},
      {Syntax::kWindows, {"prog", "--", "/x"}, {}, {"/x"}},
  };
  for (const Case& c : cases) {
    // Adds the row's argv to a failure message, since all rows share the same expectations below.
    SCOPED_TRACE(::testing::PrintToString(c.argv));
    CommandLine cl(c.argv, c.syntax);
    EXPECT_EQ(c.argv[0], cl.GetProgram().value());
    EXPECT_EQ(c.switches, Switches(cl.GetSwitches().begin(), cl.GetSwitches().end()));
    EXPECT_EQ(c.args, cl.GetArgs());
    // The expected names are written as stored, so the Windows rows look them up in lower case.
    for (const auto& [name, value] : c.switches) {
      EXPECT_TRUE(cl.HasSwitch(name));
      EXPECT_EQ(value, cl.GetSwitchValueNative(name));
    }
  }
}

// POSIX keeps the key "Foo" as written. Windows lower-cases the name both when it is stored and
// when it is looked up, so "FOO" and "fOo" both reach the key "foo".
TEST(CommandLineParseTest, SwitchLookupFollowsSyntax) {
  CommandLine posix(Strings{"prog", "--Foo=1"}, Syntax::kPosix);
  EXPECT_TRUE(posix.HasSwitch("Foo"));
  EXPECT_FALSE(posix.HasSwitch("foo"));
  EXPECT_TRUE(posix.HasSwitch("--Foo"));  // A prefix in the query is ignored.

  CommandLine windows(Strings{"prog", "--Foo=1"}, Syntax::kWindows);
  EXPECT_TRUE(windows.HasSwitch("foo"));
  EXPECT_TRUE(windows.HasSwitch("FOO"));
  EXPECT_EQ("1", windows.GetSwitchValueASCII("fOo"));
}

TEST(CommandLineParseTest, NonAsciiValueIsEmptyAsAscii) {
  test::ScopedLogCapture log;
  // The bytes C3 A9 lie outside ASCII, so the ASCII getter gives an empty string while the native
  // getter returns them unchanged. A missing switch gives an empty string too, so callers that
  // must tell these cases apart need HasSwitch or the native value.
  CommandLine cl(Strings{"prog", "--name=caf\xC3\xA9", "--plain=x"});
  EXPECT_EQ("", cl.GetSwitchValueASCII("name"));
  EXPECT_EQ("caf\xC3\xA9", cl.GetSwitchValueNative("name"));
  EXPECT_EQ("x", cl.GetSwitchValueASCII("plain"));
  EXPECT_EQ("", cl.GetSwitchValueASCII("missing"));
  EXPECT_EQ("/tmp/a b", CommandLine(Strings{"p", "--dir=/tmp/a b"})
                            .GetSwitchValuePath("dir")
                            .value());
}

TEST(CommandLineEditTest, SwitchesGoBeforeArguments) {
  // NO_PROGRAM still reserves argv[0] as an empty string; SetProgram fills that slot without
  // moving anything else.
  CommandLine cl(CommandLine::NO_PROGRAM, Syntax::kPosix);
  cl.SetProgram(FilePath("/bin/prog"));
  cl.AppendArg("first");
  // Inserted at the boundary between switches and arguments, so it lands before "first" although
  // it was added later. Switches keep their own order of insertion.
  cl.AppendSwitch("flag");
  cl.AppendSwitchASCII("-k", "v");  // An existing prefix is kept.
  cl.AppendSwitchASCII("empty", "");
  cl.AppendArg("second");
  EXPECT_EQ((Strings{"/bin/prog", "--flag", "-k=v", "--empty", "first", "second"}), cl.argv());
  EXPECT_EQ("/bin/prog --flag -k=v --empty first second", cl.GetCommandLineString());
  EXPECT_EQ("--flag -k=v --empty first second", cl.GetArgumentsString());
  EXPECT_EQ((Strings{"first", "second"}), cl.GetArgs());
}

TEST(CommandLineEditTest, ArgumentsAfterTerminatorStayArguments) {
  for (Syntax syntax : {Syntax::kPosix, Syntax::kWindows}) {
    CommandLine cl(Strings{"prog", "plain"}, syntax);
    cl.AppendArg("-c");  // Kept as given, but reads as a switch when parsed.
    EXPECT_EQ((Strings{"prog", "plain", "-c"}), cl.argv());
    EXPECT_TRUE(CommandLine(cl.argv(), syntax).HasSwitch("c"));

    // From here argv grows to prog, --real, plain, -c, --, --not-a-switch, --. Only the first "--"
    // is the terminator that GetArgs leaves out; the second is an ordinary argument.
    cl.AppendArg("--");
    cl.AppendArg("--not-a-switch");
    cl.AppendArg("--");
    cl.AppendSwitch("real");  // Still goes before the arguments.
    EXPECT_EQ((Strings{"plain", "-c", "--not-a-switch", "--"}), cl.GetArgs());
    // Only "real" is counted: "-c" came in through AppendArg, which does not enter it in the
    // switch map.
    EXPECT_EQ(1u, cl.GetSwitches().size());
    // Parsing argv again gives the same switches and arguments after "--".
    CommandLine again(cl.argv(), syntax);
    // "-c" stands before the terminator, so the new parse takes it as a switch and it disappears
    // from the arguments.
    EXPECT_EQ((Strings{"plain", "--not-a-switch", "--"}), again.GetArgs());
    EXPECT_TRUE(again.HasSwitch("real"));
    EXPECT_TRUE(again.HasSwitch("c"));
  }
}

TEST(CommandLineEditTest, RemoveSwitchRemovesEveryForm) {
  // The last "--a=3" follows an argument but is still parsed as a switch, as no "--" precedes it.
  // Removal must therefore drop three entries and leave "--b" and "arg" in place.
  CommandLine cl(Strings{"prog", "--a=1", "-a", "--b", "arg", "--a=3"}, Syntax::kPosix);
  cl.RemoveSwitch("a");
  EXPECT_FALSE(cl.HasSwitch("a"));
  EXPECT_EQ((Strings{"prog", "--b", "arg"}), cl.argv());
  cl.RemoveSwitch("missing");
  EXPECT_EQ(3u, cl.argv().size());

  // "/A=1" and "--a" share the key "a" under Windows rules, so one call removes both spellings.
  CommandLine windows(Strings{"prog", "/A=1", "--a", "x"}, Syntax::kWindows);
  windows.RemoveSwitch("A");
  EXPECT_EQ((Strings{"prog", "x"}), windows.argv());
}

TEST(CommandLineEditTest, InvalidSwitchNamesAreRefused) {
  test::ScopedLogCapture log;
  CommandLine cl(CommandLine::NO_PROGRAM, Syntax::kPosix);
  // An empty string and a bare prefix both leave no name, and a name holding '=' would not survive
  // parsing: "--a=b=c" reads as switch "a" with value "b=c". Each call must leave the map empty
  // and argv with just its program slot.
  cl.AppendSwitch("");
  cl.AppendSwitch("--");
  cl.AppendSwitchASCII("a=b", "c");
  EXPECT_TRUE(cl.GetSwitches().empty());
  EXPECT_EQ(1u, cl.argv().size());
  EXPECT_TRUE(log.Contains("Invalid switch name \"a=b\""));
}

TEST(CommandLineEditTest, AppendArgumentsAndCopySwitches) {
  // Parsed into switch x, then the arguments "a" and "--y" with a terminator between them.
  CommandLine other(Strings{"/other", "--x=1", "a", "--", "--y"}, Syntax::kPosix);

  // This one has its own terminator before "-z". Appending |other| must not add a second, because
  // GetArgs would then report it as an argument.
  CommandLine with_program(Strings{"/mine", "--m", "--", "-z"}, Syntax::kPosix);
  with_program.AppendArguments(other, /*include_program=*/true);
  EXPECT_EQ("/other", with_program.GetProgram().value());
  EXPECT_EQ("1", with_program.GetSwitchValueASCII("x"));
  // One terminator only, so "--y" stays an argument and nothing else does.
  EXPECT_EQ((Strings{"-z", "a", "--y"}), with_program.GetArgs());
  // Parsing the merged argv again must agree, which shows that the kept terminator stands before
  // both "-z" and "--y".
  EXPECT_EQ(with_program.GetArgs(), CommandLine(with_program.argv()).GetArgs());

  CommandLine without_program(Strings{"/mine"}, Syntax::kPosix);
  // The target has no terminator here, so the one from |other| has to come along, or "--y" would
  // turn into a switch in the next parse.
  without_program.AppendArguments(other, /*include_program=*/false);
  EXPECT_EQ("/mine", without_program.GetProgram().value());
  EXPECT_EQ((Strings{"a", "--y"}), without_program.GetArgs());
  without_program.AppendSwitchASCII("pwa-launcher-version", "1.5.0.2");
  EXPECT_EQ("/mine --x=1 --pwa-launcher-version=1.5.0.2 a -- --y",
            without_program.GetCommandLineString());

  CommandLine copy(CommandLine::NO_PROGRAM, Syntax::kPosix);
  // A name that |source| lacks is skipped without adding an empty switch, and the program slot
  // stays empty.
  copy.CopySwitchesFrom(other, {"x", "absent"});
  EXPECT_EQ((Strings{"", "--x=1"}), copy.argv());
}

TEST(CommandLineEditTest, PrependWrapper) {
  CommandLine cl(Strings{"prog", "--a", "arg"}, Syntax::kPosix);
  // The double space must not produce an empty piece. The two wrapper pieces push the start of the
  // arguments back by two, so "prog" and "--a" are not reported by GetArgs.
  cl.PrependWrapper("gdb  --args");
  EXPECT_EQ((Strings{"gdb", "--args", "prog", "--a", "arg"}), cl.argv());
  EXPECT_EQ("gdb", cl.GetProgram().value());
  EXPECT_EQ((Strings{"arg"}), cl.GetArgs());
  // An empty wrapper has no pieces, so argv keeps its five entries.
  cl.PrependWrapper("");
  EXPECT_EQ(5u, cl.argv().size());
}

TEST(CommandLineWindowsTest, SplitterRules) {
  // Inputs are mostly raw strings, so the backslashes shown are the ones the splitter sees. Quotes
  // in the middle of a word do not split it (x"y z"w gives "xy zw"), and a quote left open runs to
  // the end of the input.
  struct Case {
    const char* input;
    Strings expected;
  } cases[] = {
      {"", {""}},
      {"prog a  b\tc   ", {"prog", "a", "b", "c"}},
      {"  prog", {"", "prog"}},  // Leading white space: empty program.
      // The program takes no escapes: a trailing backslash stays.
      {R"("C:\Program Files\dir\" next)", {R"(C:\Program Files\dir\)", "next"}},
      {R"(p "a b" c)", {"p", "a b", "c"}},
      {R"(p a\\b \\)", {"p", R"(a\\b)", R"(\\)"}},  // Not before a quote: literal.
      {R"(p a\"b)", {"p", R"(a"b)"}},             // 1 -> literal quote.
      {R"(p a\\"b c")", {"p", R"(a\b c)"}},       // 2 -> one, quote toggles.
      {R"(p a\\\"b)", {"p", R"(a\"b)"}},          // 3 -> one and a quote.
      {R"(p a\\\\"b c")", {"p", R"(a\\b c)"}},    // 4 -> two, quote toggles.
      {R"(p "" "")", {"p", "", ""}},
      {R"(p "a""b c)", {"p", R"(a"b)", "c"}},  // "" in quotes: quote, quoting ends.
      {R"(p "open ended)", {"p", "open ended"}},
      {R"(p x"y z"w)", {"p", "xy zw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(c.expected, internal::SplitWindowsCommandLine(std::string_view(c.input)));
  }
}

TEST(CommandLineWindowsTest, QuotingRoundTrips) {
  struct Case {
    const char* arg;
    const char* quoted;
  } cases[] = {
      {"plain", "plain"},
      {"", R"("")"},
      {"a b", R"("a b")"},
      {"tab\there", "\"tab\there\""},
      {R"(a"b)", R"("a\"b")"},
      {R"(back\slash)", R"(back\slash)"},
      {R"(C:\dir with space\)", R"("C:\dir with space\\")"},
      {R"(x\" y)", R"("x\\\" y")"},
      {R"(\\" )", R"("\\\\\" ")"},
      {R"(" )", R"("\" ")"},
      {"\xE6\x97\xA5\xE6\x9C\xAC \xC3\xBC", "\"\xE6\x97\xA5\xE6\x9C\xAC \xC3\xBC\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    std::string quoted = internal::QuoteWindowsArgument(std::string_view(c.arg));
    EXPECT_EQ(c.quoted, quoted);
    // The leading "p " puts the quoted text in argument position, as the program position would
    // not undo the escapes.
    EXPECT_EQ((Strings{"p", c.arg}),
              internal::SplitWindowsCommandLine(std::string_view("p " + quoted)));
  }
}

TEST(CommandLineWindowsTest, CommandLineStringRoundTrips) {
  // None of these reads as a switch, a lone "-" included, so they can precede the terminator and
  // still come back as arguments.
  const Strings awkward = {
      "", "a b", R"(quote"inside)", R"(trailing\)", R"(trail space\ )", R"(\\"\\)",
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\t", R"(-)",
  };
  CommandLine cl(FilePath(R"(C:\Program Files\App\app.exe)"), Syntax::kWindows);
  // Combines a space with a trailing backslash, so the value must be quoted and its last backslash
  // doubled in the string.
  cl.AppendSwitchASCII("user-data-dir", R"(C:\Users\A B\data\)");
  cl.AppendSwitchASCII("quoted", R"(say "hi")");
  cl.AppendSwitchASCII("empty-value", "");
  // Stored under its lower-case name, which is what the lookup on the parsed copy expects below.
  cl.AppendSwitch("Name With Space");
  for (const std::string& arg : awkward)
    cl.AppendArg(arg);
  // The next two arguments read as switches, so without this terminator the parsed copy would put
  // them in its switch map.
  cl.AppendArg("--");
  cl.AppendArg("/looks-like-switch");
  cl.AppendArg("--x=\"y z\"");

  const std::string text = cl.GetCommandLineString();
  CommandLine parsed = CommandLine::FromStringWithWindowsSyntax(text);
  EXPECT_EQ(cl.argv(), parsed.argv()) << text;
  EXPECT_EQ(cl.GetSwitches(), parsed.GetSwitches());
  EXPECT_EQ(cl.GetArgs(), parsed.GetArgs());
  EXPECT_EQ(R"(C:\Users\A B\data\)", parsed.GetSwitchValueASCII("user-data-dir"));
  EXPECT_TRUE(parsed.HasSwitch("name with space"));

  // Values are quoted after '=', so the switch still reads as one.
  EXPECT_NE(std::string::npos, text.find(R"(--user-data-dir="C:\Users\A B\data\\")"));
  // The program's path contains a space, so it is quoted and must open the string.
  EXPECT_EQ(0u, text.find(R"("C:\Program Files\App\app.exe" )"));
}

TEST(CommandLineWindowsTest, ArgumentsStringAndProgram) {
  CommandLine cl = CommandLine::FromStringWithWindowsSyntax(
      R"("C:\Program Files\svc.exe" --type=service "arg one")");
  EXPECT_EQ(R"(C:\Program Files\svc.exe)", cl.GetProgram().value());
  // The string is built again from argv: only the argument with a space regains its quotes, and
  // the program is left out.
  EXPECT_EQ(R"(--type=service "arg one")", cl.GetArgumentsString());
  EXPECT_EQ("service", cl.GetSwitchValueASCII("type"));

  CommandLine no_args = CommandLine::FromStringWithWindowsSyntax("prog.exe");
  EXPECT_EQ("", no_args.GetArgumentsString());
  // With no arguments, no separating space may trail the program.
  EXPECT_EQ("prog.exe", no_args.GetCommandLineString());

  // An empty string gives an empty program.
  EXPECT_TRUE(CommandLine::FromStringWithWindowsSyntax("").GetProgram().empty());
}

TEST(CommandLineTest, ProcessCommandLine) {
  // An ASSERT, because the next line dereferences the process command line.
  ASSERT_TRUE(CommandLine::InitializedForCurrentProcess());
  // argv() returns a reference, so a copy is taken to outlast the Reset below.
  const Strings saved = CommandLine::ForCurrentProcess()->argv();
  const char* argv[] = {"prog", "--enable-thing", "x"};
  EXPECT_FALSE(CommandLine::Init(3, argv));  // Already set: unchanged.
  EXPECT_EQ(saved, CommandLine::ForCurrentProcess()->argv());

  CommandLine::Reset();
  EXPECT_FALSE(CommandLine::InitializedForCurrentProcess());
  EXPECT_TRUE(CommandLine::Init(3, argv));
  EXPECT_TRUE(CommandLine::ForCurrentProcess()->HasSwitch("enable-thing"));

  // Put the test binary's own command line back.
  CommandLine::Reset();
  // These pointers borrow the strings in |saved|, which stays alive and unmodified until Init has
  // run.
  std::vector<const char*> restored;
  for (const std::string& s : saved)
    restored.push_back(s.c_str());
  EXPECT_TRUE(CommandLine::Init(static_cast<int>(restored.size()), restored.data()));
  EXPECT_EQ(saved, CommandLine::ForCurrentProcess()->argv());
}
#endif  // !defined(_WIN32)

// The wide instantiations are what Windows uses.
TEST(CommandLineWindowsTest, WideSplitAndQuote) {
  // Covers a program with a space, an empty argument, non-ASCII text before a trailing backslash,
  // and backslashes mixed with quotes.
  const std::vector<std::wstring> args = {L"C:\\a b\\x.exe", L"", L"\u65e5 \u00fc\\",
                                          L"q\"\\\"", L"--k=\"v\""};
  // The first position uses the program quoting and the others the argument quoting, matching the
  // two sets of rules the splitter applies.
  std::wstring line = internal::QuoteWindowsProgram(std::wstring_view(args[0]));
  for (size_t i = 1; i < args.size(); ++i)
    line += L" " + internal::QuoteWindowsArgument(std::wstring_view(args[i]));
  EXPECT_EQ(args, internal::SplitWindowsCommandLine(std::wstring_view(line)));
}

}  // namespace
}  // namespace base
