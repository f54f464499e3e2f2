#include "ostrel/browser/web_applications/webapp_launcher/install_details/startup_util.h"

namespace install_static {

namespace {

bool IsSpaceOrTab(char16_t c) {
  return c == u' ' || c == u'\t';
}

template <typename Char>
bool IsWhitespace(Char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

template <typename String>
std::vector<String> Tokenize(const String& text, typename String::value_type delimiter,
                             bool trim_spaces) {
  std::vector<String> pieces;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find(delimiter, begin);
    if (end == String::npos)
      end = text.size();
    String piece = text.substr(begin, end - begin);
    if (trim_spaces) {
      size_t first = 0;
      while (first < piece.size() && IsWhitespace(piece[first]))
        ++first;
      size_t last = piece.size();
      while (last > first && IsWhitespace(piece[last - 1]))
        --last;
      piece = piece.substr(first, last - first);
    }
    pieces.push_back(std::move(piece));
    begin = end + 1;
  }
  return pieces;
}

}  // namespace

ProcessType GetProcessType(std::u16string_view type) {
  if (type.empty())
    return ProcessType::kBrowserProcess;
  if (type == u"zorvik-broker")
    return ProcessType::kZorvikBrokerProcess;
  if (type == u"zorvik-loader")
    return ProcessType::kZorvikLoaderProcess;
  if (type == u"mirrost-handler")
    return ProcessType::kMirrostHandlerProcess;
  return ProcessType::kOtherProcess;
}

bool ProcessNeedsProfileDir(const std::string& type) {
  // The known types are ASCII: any other byte names none of them.
  for (unsigned char c : type) {
    if (c > 0x7F)
      return false;
  }
  const ProcessType process_type = GetProcessType(std::u16string(type.begin(), type.end()));
  return process_type == ProcessType::kBrowserProcess ||
         process_type == ProcessType::kZorvikBrokerProcess ||
         process_type == ProcessType::kZorvikLoaderProcess;
}

std::vector<std::u16string> TokenizeCommandLineToArray(std::u16string_view line) {
  std::vector<std::u16string> tokens;
  size_t pos = 0;
  // The program name takes no escapes.
  if (!line.empty() && line[0] == u'"') {
    const size_t close = line.find(u'"', 1);
    const size_t end = close == std::u16string_view::npos ? line.size() : close;
    tokens.emplace_back(line.substr(1, end - 1));
    pos = end;
  } else {
    while (pos < line.size() && !IsSpaceOrTab(line[pos]))
      ++pos;
    tokens.emplace_back(line.substr(0, pos));
  }
  if (pos >= line.size())
    return tokens;
  ++pos;  // The closing quote, or the space or tab.

  while (true) {
    while (pos < line.size() && IsSpaceOrTab(line[pos]))
      ++pos;
    if (pos >= line.size())
      break;
    std::u16string argument;
    bool in_quotes = false;
    while (pos < line.size()) {
      size_t backslashes = 0;
      while (pos < line.size() && line[pos] == u'\\') {
        ++backslashes;
        ++pos;
      }
      if (pos < line.size() && line[pos] == u'"') {
        argument.append(backslashes / 2, u'\\');
        if (backslashes % 2 == 1) {
          argument.push_back(u'"');
          ++pos;
        } else if (in_quotes && pos + 1 < line.size() && line[pos + 1] == u'"') {
          argument.push_back(u'"');
          pos += 2;
        } else {
          in_quotes = !in_quotes;
          ++pos;
        }
        continue;
      }
      argument.append(backslashes, u'\\');
      if (pos >= line.size() || (!in_quotes && IsSpaceOrTab(line[pos])))
        break;
      argument.push_back(line[pos]);
      ++pos;
    }
    tokens.push_back(std::move(argument));
  }
  return tokens;
}

std::u16string GetSwitchValueFromCommandLine(std::u16string_view command_line,
                                             std::u16string_view switch_name) {
  const std::u16string prefix = u"--" + std::u16string(switch_name) + u"=";
  for (const std::u16string& token : TokenizeCommandLineToArray(command_line)) {
    if (token == u"--")
      break;
    if (token.compare(0, prefix.size(), prefix) == 0)
      return token.substr(prefix.size());
  }
  return std::u16string();
}

std::vector<std::string> TokenizeString(const std::string& text, char delimiter,
                                        bool trim_spaces) {
  return Tokenize(text, delimiter, trim_spaces);
}

std::vector<std::u16string> TokenizeString16(const std::u16string& text, char16_t delimiter,
                                             bool trim_spaces) {
  return Tokenize(text, delimiter, trim_spaces);
}

}  // namespace install_static
