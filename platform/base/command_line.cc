#include "base/command_line.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace base {
namespace {

CommandLine* g_current_process_command_line = nullptr;

template <typename CharT>
constexpr bool IsWindowsSeparator(CharT c) {
  return c == ' ' || c == '\t';
}

// Length of the switch prefix that |arg| starts with, 0 for none. "--" is
// tried before "-".
template <typename CharT>
size_t PrefixLength(std::basic_string_view<CharT> arg, CommandLine::Syntax syntax) {
  if (arg.size() >= 2 && arg[0] == '-' && arg[1] == '-')
    return 2;
  if (!arg.empty() && arg[0] == '-')
    return 1;
  if (syntax == CommandLine::Syntax::kWindows && !arg.empty() && arg[0] == '/')
    return 1;
  return 0;
}

template <typename CharT>
bool IsTerminator(std::basic_string_view<CharT> arg) {
  return arg.size() == 2 && arg[0] == '-' && arg[1] == '-';
}

#if defined(_WIN32)
CommandLine::StringType ToNative(StringPiece s) {
  return UTF8ToWide(s);
}
std::string FromNative(CommandLine::StringViewType s) {
  return WideToUTF8(s);
}
#else
CommandLine::StringType ToNative(StringPiece s) {
  return std::string(s);
}
std::string FromNative(CommandLine::StringViewType s) {
  return std::string(s);
}
#endif

template <typename CharT>
bool NeedsWindowsQuoting(std::basic_string_view<CharT> s) {
  for (CharT c : s) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '"')
      return true;
  }
  return false;
}

}  // namespace

namespace internal {

template <typename CharT>
std::vector<std::basic_string<CharT>> SplitWindowsCommandLine(
    std::basic_string_view<CharT> command_line) {
  using String = std::basic_string<CharT>;
  std::vector<String> result;
  const size_t n = command_line.size();
  size_t i = 0;

  // The program: up to the closing quote, or up to the first separator.
  // Leading white space makes it empty.
  String program;
  if (n > 0 && command_line[0] == '"') {
    for (i = 1; i < n && command_line[i] != '"'; ++i)
      program += command_line[i];
    if (i < n)
      ++i;  // The closing quote.
  } else {
    for (; i < n && !IsWindowsSeparator(command_line[i]); ++i)
      program += command_line[i];
  }
  result.push_back(std::move(program));

  auto skip_separators = [&] {
    while (i < n && IsWindowsSeparator(command_line[i]))
      ++i;
  };
  skip_separators();
  while (i < n) {
    String arg;
    bool in_quotes = false;
    while (i < n) {
      const CharT c = command_line[i];
      if (!in_quotes && IsWindowsSeparator(c))
        break;
      if (c == '\\') {
        size_t count = 0;
        while (i < n && command_line[i] == '\\') {
          ++count;
          ++i;
        }
        if (i < n && command_line[i] == '"') {
          arg.append(count / 2, CharT('\\'));
          if (count % 2) {
            arg += CharT('"');
            ++i;
          }
          // With an even count the quote is handled as a quote next round.
        } else {
          arg.append(count, CharT('\\'));
        }
        continue;
      }
      if (c == '"') {
        ++i;
        if (in_quotes && i < n && command_line[i] == '"') {
          arg += CharT('"');
          ++i;
          in_quotes = false;
        } else {
          in_quotes = !in_quotes;
        }
        continue;
      }
      arg += c;
      ++i;
    }
    result.push_back(std::move(arg));
    skip_separators();
  }
  return result;
}

template <typename CharT>
std::basic_string<CharT> QuoteWindowsArgument(std::basic_string_view<CharT> arg) {
  using String = std::basic_string<CharT>;
  if (!arg.empty() && !NeedsWindowsQuoting(arg))
    return String(arg);
  String out(1, CharT('"'));
  for (size_t i = 0; i < arg.size();) {
    size_t backslashes = 0;
    while (i < arg.size() && arg[i] == '\\') {
      ++backslashes;
      ++i;
    }
    if (i == arg.size()) {
      // Doubled so that the closing quote stays a quote.
      out.append(backslashes * 2, CharT('\\'));
      break;
    }
    if (arg[i] == '"') {
      out.append(backslashes * 2 + 1, CharT('\\'));
      out += CharT('"');
    } else {
      out.append(backslashes, CharT('\\'));
      out += arg[i];
    }
    ++i;
  }
  out += CharT('"');
  return out;
}

template <typename CharT>
std::basic_string<CharT> QuoteWindowsProgram(std::basic_string_view<CharT> program) {
  using String = std::basic_string<CharT>;
  // A quote cannot be written in the program position; file names never
  // hold one.
  DCHECK(program.find(CharT('"')) == std::basic_string_view<CharT>::npos)
      << "a program path cannot contain a quote";
  bool needs_quotes = false;
  for (CharT c : program)
    needs_quotes |= IsWindowsSeparator(c);
  if (!needs_quotes)
    return String(program);
  String out(1, CharT('"'));
  out.append(program);
  out += CharT('"');
  return out;
}

template BASE_EXPORT std::vector<std::string> SplitWindowsCommandLine(std::string_view);
template BASE_EXPORT std::vector<std::wstring> SplitWindowsCommandLine(std::wstring_view);
template BASE_EXPORT std::string QuoteWindowsArgument(std::string_view);
template BASE_EXPORT std::wstring QuoteWindowsArgument(std::wstring_view);
template BASE_EXPORT std::string QuoteWindowsProgram(std::string_view);
template BASE_EXPORT std::wstring QuoteWindowsProgram(std::wstring_view);

}  // namespace internal

CommandLine::CommandLine(NoProgram, Syntax syntax) : syntax_(syntax), argv_(1) {}

CommandLine::CommandLine(const FilePath& program, Syntax syntax) : syntax_(syntax), argv_(1) {
  SetProgram(program);
}

CommandLine::CommandLine(int argc, const CharType* const* argv, Syntax syntax)
    : syntax_(syntax), argv_(1) {
  StringVector args;
  if (argv) {
    for (int i = 0; i < argc; ++i)
      args.emplace_back(argv[i] ? argv[i] : StringType());
  }
  InitFromArgv(args);
}

CommandLine::CommandLine(const StringVector& argv, Syntax syntax) : syntax_(syntax), argv_(1) {
  InitFromArgv(argv);
}

CommandLine::CommandLine(const CommandLine&) = default;
CommandLine& CommandLine::operator=(const CommandLine&) = default;
CommandLine::CommandLine(CommandLine&&) noexcept = default;
CommandLine& CommandLine::operator=(CommandLine&&) noexcept = default;
CommandLine::~CommandLine() = default;

// static
bool CommandLine::Init(int argc, const char* const* argv) {
  if (g_current_process_command_line)
    return false;
#if defined(_WIN32)
  (void)argc;
  (void)argv;
  g_current_process_command_line = new CommandLine(FromString(::GetCommandLineW()));
#else
  g_current_process_command_line = new CommandLine(argc, argv);
#endif
  return true;
}

// static
void CommandLine::Reset() {
  delete g_current_process_command_line;
  g_current_process_command_line = nullptr;
}

// static
CommandLine* CommandLine::ForCurrentProcess() {
  DCHECK(g_current_process_command_line) << "CommandLine::Init has not been called";
  return g_current_process_command_line;
}

// static
bool CommandLine::InitializedForCurrentProcess() {
  return g_current_process_command_line != nullptr;
}

#if defined(_WIN32)
// static
CommandLine CommandLine::FromString(StringViewType command_line) {
  return FromStringWithWindowsSyntax(command_line);
}
#endif

// static
CommandLine CommandLine::FromStringWithWindowsSyntax(StringViewType command_line) {
  return CommandLine(internal::SplitWindowsCommandLine(command_line), Syntax::kWindows);
}

void CommandLine::InitFromArgv(const StringVector& argv) {
  argv_ = StringVector(1);
  switches_.clear();
  begin_args_ = 1;
  if (!argv.empty())
    argv_[0] = argv[0];
  AppendSwitchesAndArguments(argv);
}

void CommandLine::AppendSwitchesAndArguments(const StringVector& argv) {
  bool parse_switches = true;
  for (size_t i = 1; i < argv.size(); ++i) {
    const StringType& arg = argv[i];
    if (parse_switches && IsTerminator(StringViewType(arg))) {
      parse_switches = false;
      if (!HasTerminator())
        argv_.push_back(arg);
      continue;
    }
    StringType name;
    StringType value;
    if (parse_switches && IsSwitch(arg, &name, &value))
      AppendSwitchNative(FromNative(name), value);
    else
      AppendArgNative(arg);
  }
}

std::string CommandLine::SwitchKey(StringPiece name) const {
  name.remove_prefix(PrefixLength(name, syntax_));
  if (syntax_ == Syntax::kWindows)
    return ToLowerASCII(name);
  return std::string(name);
}

size_t CommandLine::SwitchPrefixLength(StringViewType arg) const {
  return PrefixLength(arg, syntax_);
}

bool CommandLine::IsSwitch(StringViewType arg, StringType* name, StringType* value) const {
  const size_t prefix = SwitchPrefixLength(arg);
  if (prefix == 0 || prefix == arg.size())
    return false;
  const size_t equals = arg.find(CharType('='), prefix);
  if (equals == prefix)
    return false;  // "--=value" has no name.
  if (equals == StringViewType::npos) {
    *name = StringType(arg);
    value->clear();
  } else {
    *name = StringType(arg.substr(0, equals));
    *value = StringType(arg.substr(equals + 1));
  }
  return true;
}

bool CommandLine::HasTerminator() const {
  return std::any_of(argv_.begin() + static_cast<std::ptrdiff_t>(begin_args_), argv_.end(),
                     [](const StringType& arg) { return IsTerminator(StringViewType(arg)); });
}

CommandLine::StringType CommandLine::QuoteArgument(const StringType& arg) const {
  return internal::QuoteWindowsArgument(StringViewType(arg));
}

CommandLine::StringType CommandLine::GetCommandLineString() const {
  StringType result = syntax_ == Syntax::kWindows
                          ? internal::QuoteWindowsProgram(StringViewType(argv_[0]))
                          : argv_[0];
  StringType args = GetArgumentsStringInternal();
  if (!args.empty()) {
    result += CharType(' ');
    result += args;
  }
  return result;
}

CommandLine::StringType CommandLine::GetArgumentsString() const {
  return GetArgumentsStringInternal();
}

CommandLine::StringType CommandLine::GetArgumentsStringInternal() const {
  StringType result;
  bool parse_switches = true;
  for (size_t i = 1; i < argv_.size(); ++i) {
    const StringType& arg = argv_[i];
    if (i > 1)
      result += CharType(' ');
    if (syntax_ == Syntax::kPosix) {
      result += arg;
      continue;
    }
    parse_switches &= !IsTerminator(StringViewType(arg));
    StringType name;
    StringType value;
    if (parse_switches && IsSwitch(arg, &name, &value) &&
        !NeedsWindowsQuoting(StringViewType(name))) {
      // Only the value is quoted, so the switch still reads as one.
      result += name;
      if (arg.size() > name.size()) {
        result += CharType('=');
        result += QuoteArgument(value);
      }
    } else {
      result += QuoteArgument(arg);
    }
  }
  return result;
}

FilePath CommandLine::GetProgram() const {
  return FilePath(argv_[0]);
}

void CommandLine::SetProgram(const FilePath& program) {
  argv_[0] = program.value();
}

void CommandLine::SetProgram(const StringType& program) {
  argv_[0] = program;
}

bool CommandLine::HasSwitch(StringPiece switch_string) const {
  return switches_.find(SwitchKey(switch_string)) != switches_.end();
}

std::string CommandLine::GetSwitchValueASCII(StringPiece switch_string) const {
  StringType value = GetSwitchValueNative(switch_string);
  if (!IsStringASCII(value)) {
    DLOG(WARNING) << "Value of switch (" << switch_string << ") must be ASCII.";
    return std::string();
  }
  return FromNative(value);
}

CommandLine::StringType CommandLine::GetSwitchValueNative(StringPiece switch_string) const {
  auto it = switches_.find(SwitchKey(switch_string));
  return it == switches_.end() ? StringType() : it->second;
}

FilePath CommandLine::GetSwitchValuePath(StringPiece switch_string) const {
  return FilePath(GetSwitchValueNative(switch_string));
}

void CommandLine::AppendSwitch(StringPiece switch_string) {
  AppendSwitchNative(switch_string, StringViewType());
}

void CommandLine::AppendSwitchASCII(StringPiece switch_string, StringPiece value) {
  AppendSwitchNative(switch_string, ToNative(value));
}

void CommandLine::AppendSwitchPath(StringPiece switch_string, const FilePath& path) {
  AppendSwitchNative(switch_string, path.value());
}

void CommandLine::AppendSwitchNative(StringPiece switch_string, StringViewType value) {
  const size_t prefix = PrefixLength(switch_string, syntax_);
  std::string key = SwitchKey(switch_string);
  // An empty name would write the terminator, a name with '=' would read
  // back as another switch.
  if (key.empty() || key.find('=') != std::string::npos) {
    LOG(ERROR) << "Invalid switch name \"" << switch_string << "\" not appended";
    return;
  }
  StringType combined = ToNative(switch_string.substr(0, prefix));
  if (prefix == 0)
    combined = ToNative("--");
  combined += ToNative(key);
  if (!value.empty()) {
    combined += CharType('=');
    combined += value;
  }
  switches_[std::move(key)] = StringType(value);
  argv_.insert(argv_.begin() + static_cast<std::ptrdiff_t>(begin_args_), std::move(combined));
  ++begin_args_;
}

void CommandLine::RemoveSwitch(StringPiece switch_string) {
  const std::string key = SwitchKey(switch_string);
  if (switches_.erase(key) == 0)
    return;
  for (size_t i = 1; i < begin_args_;) {
    StringType name;
    StringType value;
    if (IsSwitch(argv_[i], &name, &value) && SwitchKey(FromNative(name)) == key) {
      argv_.erase(argv_.begin() + static_cast<std::ptrdiff_t>(i));
      --begin_args_;
    } else {
      ++i;
    }
  }
}

void CommandLine::CopySwitchesFrom(const CommandLine& source,
                                   const std::vector<std::string>& switches) {
  for (const std::string& name : switches) {
    if (source.HasSwitch(name))
      AppendSwitchNative(name, source.GetSwitchValueNative(name));
  }
}

CommandLine::StringVector CommandLine::GetArgs() const {
  StringVector args(argv_.begin() + static_cast<std::ptrdiff_t>(begin_args_), argv_.end());
  auto terminator = std::find_if(args.begin(), args.end(), [](const StringType& arg) {
    return IsTerminator(StringViewType(arg));
  });
  if (terminator != args.end())
    args.erase(terminator);
  return args;
}

void CommandLine::AppendArg(StringPiece value) {
  DCHECK(IsStringUTF8(value)) << "argument is not UTF-8";
  AppendArgNative(ToNative(value));
}

void CommandLine::AppendArgPath(const FilePath& path) {
  AppendArgNative(path.value());
}

void CommandLine::AppendArgNative(StringViewType value) {
  argv_.emplace_back(value);
}

void CommandLine::AppendArguments(const CommandLine& other, bool include_program) {
  if (include_program)
    SetProgram(other.argv_[0]);
  AppendSwitchesAndArguments(other.argv());
}

void CommandLine::PrependWrapper(StringViewType wrapper) {
  StringVector parts;
  size_t start = 0;
  while (start <= wrapper.size()) {
    size_t end = wrapper.find(CharType(' '), start);
    if (end == StringViewType::npos)
      end = wrapper.size();
    if (end > start)
      parts.emplace_back(wrapper.substr(start, end - start));
    start = end + 1;
  }
  if (parts.empty())
    return;
  argv_.insert(argv_.begin(), parts.begin(), parts.end());
  begin_args_ += parts.size();
}

}  // namespace base
