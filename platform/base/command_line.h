#ifndef BASE_COMMAND_LINE_H_
#define BASE_COMMAND_LINE_H_

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/base_export.h"
#include "base/files/file_path.h"
#include "base/strings/string_piece.h"

namespace base {

// A program, its switches and its arguments.
//
// Switches start with "--" or "-" (on Windows also "/"), and take an optional
// value after '=' ("--name=value"; the value is kept exactly as given). "--"
// on its own ends switch parsing: everything after it is an argument. When a
// switch is given twice the last value wins. On Windows switch names are
// lower-cased.
//
// Both platforms' rules are available everywhere through Syntax, so that the
// Windows rules can be exercised on other platforms; a default-syntax command
// line uses the rules of the platform it was built for.
class BASE_EXPORT CommandLine {
 public:
#if defined(_WIN32)
  using StringType = std::wstring;
#else
  using StringType = std::string;
#endif
  using CharType = StringType::value_type;
  using StringViewType = std::basic_string_view<CharType>;
  using StringVector = std::vector<StringType>;
  using SwitchMap = std::map<std::string, StringType, std::less<>>;

  enum class Syntax {
    kPosix,    // Prefixes "--" and "-"; switch names are case-sensitive.
    kWindows,  // Also "/"; switch names lower-cased; Win32 quoting.
  };
#if defined(_WIN32)
  static constexpr Syntax kNativeSyntax = Syntax::kWindows;
#else
  static constexpr Syntax kNativeSyntax = Syntax::kPosix;
#endif

  enum NoProgram { NO_PROGRAM };
  explicit CommandLine(NoProgram no_program, Syntax syntax = kNativeSyntax);
  explicit CommandLine(const FilePath& program, Syntax syntax = kNativeSyntax);
  CommandLine(int argc, const CharType* const* argv, Syntax syntax = kNativeSyntax);
  explicit CommandLine(const StringVector& argv, Syntax syntax = kNativeSyntax);

  CommandLine(const CommandLine&);
  CommandLine& operator=(const CommandLine&);
  CommandLine(CommandLine&&) noexcept;
  CommandLine& operator=(CommandLine&&) noexcept;
  ~CommandLine();

  // The process-wide command line. Init returns false (and changes nothing)
  // when it already exists. On Windows the arguments are ignored and the
  // process's own command line string is parsed instead.
  static bool Init(int argc, const char* const* argv);
  static void Reset();
  static CommandLine* ForCurrentProcess();
  static bool InitializedForCurrentProcess();

#if defined(_WIN32)
  // Splits |command_line| like the Win32 command-line splitter.
  static CommandLine FromString(StringViewType command_line);
#endif
  // The Windows parser, available on every platform.
  static CommandLine FromStringWithWindowsSyntax(StringViewType command_line);

  Syntax syntax() const { return syntax_; }

  // The whole command line, quoted on Windows so that splitting the result
  // gives back argv(); joined with spaces on POSIX.
  StringType GetCommandLineString() const;
  // The same without the program.
  StringType GetArgumentsString() const;

  const StringVector& argv() const { return argv_; }

  FilePath GetProgram() const;
  void SetProgram(const FilePath& program);
  void SetProgram(const StringType& program);

  bool HasSwitch(StringPiece switch_string) const;
  // The value of a switch, or empty when it is absent. The ASCII form is
  // also empty when the value is not ASCII.
  std::string GetSwitchValueASCII(StringPiece switch_string) const;
  StringType GetSwitchValueNative(StringPiece switch_string) const;
  FilePath GetSwitchValuePath(StringPiece switch_string) const;

  // Keys are the switch names without prefix (lower-cased on Windows).
  const SwitchMap& GetSwitches() const { return switches_; }

  // |switch_string| may carry a prefix; without one "--" is used. An empty
  // value gives "--name" rather than "--name=".
  void AppendSwitch(StringPiece switch_string);
  void AppendSwitchASCII(StringPiece switch_string, StringPiece value);
  void AppendSwitchNative(StringPiece switch_string, StringViewType value);
  void AppendSwitchPath(StringPiece switch_string, const FilePath& path);

  // Removes every occurrence of the switch, with any prefix or value.
  void RemoveSwitch(StringPiece switch_string);

  // Copies the named switches that |source| has, with their values.
  void CopySwitchesFrom(const CommandLine& source, const std::vector<std::string>& switches);

  // Arguments in order, without switches and without the "--" that ends
  // switch parsing.
  StringVector GetArgs() const;

  // Appended exactly as given. An argument that reads as a switch ("-x")
  // reads as one again when the command line is parsed, unless a "--"
  // argument comes before it.
  void AppendArg(StringPiece value);
  void AppendArgNative(StringViewType value);
  void AppendArgPath(const FilePath& value);

  // Adds |other|'s switches and arguments (and its program when
  // |include_program|).
  void AppendArguments(const CommandLine& other, bool include_program);

  // Puts a wrapper command (for example a debugger with its flags, split on
  // spaces) in front of the program.
  void PrependWrapper(StringViewType wrapper);

 private:
  // Parses argv[1..] into switches and arguments.
  void AppendSwitchesAndArguments(const StringVector& argv);
  void InitFromArgv(const StringVector& argv);
  std::string SwitchKey(StringPiece name) const;
  size_t SwitchPrefixLength(StringViewType arg) const;
  // True, with name and value, when |arg| reads as a switch.
  bool IsSwitch(StringViewType arg, StringType* name, StringType* value) const;
  bool HasTerminator() const;
  StringType QuoteArgument(const StringType& arg) const;
  StringType GetArgumentsStringInternal() const;

  Syntax syntax_;
  // argv_[0] is the program, then all switches, then the arguments (which
  // include the terminator, if any).
  StringVector argv_;
  SwitchMap switches_;
  size_t begin_args_ = 1;
};

namespace internal {

// Splits a command line by the rules of the Win32 splitter: the program runs
// to the next space or tab, or between quotes without any escaping; in later
// arguments 2n backslashes before a quote give n backslashes and toggle
// quoting, 2n+1 give n and a literal quote; other backslashes are literal;
// "" inside quotes gives a literal quote and ends the quoted part.
template <typename CharT>
std::vector<std::basic_string<CharT>> SplitWindowsCommandLine(
    std::basic_string_view<CharT> command_line);

// Quotes one argument so that SplitWindowsCommandLine gives it back.
template <typename CharT>
std::basic_string<CharT> QuoteWindowsArgument(std::basic_string_view<CharT> arg);

// Quotes a program path for the first position, where no escaping exists.
template <typename CharT>
std::basic_string<CharT> QuoteWindowsProgram(std::basic_string_view<CharT> program);

}  // namespace internal

}  // namespace base

#endif  // BASE_COMMAND_LINE_H_
