// Start-up utilities every process of the product may need before its own
// libraries: the process type from the command line, command-line and
// string tokenizing.

#ifndef OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_STARTUP_UTIL_H_
#define OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_STARTUP_UTIL_H_

#include <string>
#include <string_view>
#include <vector>

namespace install_static {

enum class ProcessType {
  kUninitializedProcess = 0,
  kOtherProcess = 1,
  kBrowserProcess = 2,
  kZorvikBrokerProcess = 3,
  kZorvikLoaderProcess = 4,
  kMirrostHandlerProcess = 5,
};

// The type the "type" switch value names (exact comparison); never
// kUninitializedProcess.
ProcessType GetProcessType(std::u16string_view type);
// True for the browser, broker and loader types.
bool ProcessNeedsProfileDir(const std::string& type);

// Splits a command line by the rules of the Windows command-line splitter:
// the program name first, then each argument with backslashes and quotes
// resolved.
std::vector<std::u16string> TokenizeCommandLineToArray(std::u16string_view command_line);

// The value of "--|switch_name|=" among the tokens before the first "--";
// empty when absent.
std::u16string GetSwitchValueFromCommandLine(std::u16string_view command_line,
                                             std::u16string_view switch_name);

// Splits at |delimiter|; a trailing delimiter adds no empty piece and an
// empty text gives none. With |trim_spaces| each piece loses the white space
// at both ends.
std::vector<std::string> TokenizeString(const std::string& text, char delimiter,
                                        bool trim_spaces);
std::vector<std::u16string> TokenizeString16(const std::u16string& text, char16_t delimiter,
                                             bool trim_spaces);

#if defined(_WIN32)
// Statistics consent: the policy when set, else the update client's
// "usagestats" value.
bool ReadUsageStatsConsent();
// True when the policy is set; |metrics_is_enforced_by_policy| is its value.
bool ReadMetricsReportingPolicy(bool* metrics_is_enforced_by_policy);
bool ReadUsageStatsInSample();
bool WriteUsageStatsInSample(bool in_sample);

// Sets the process type from the "type" switch of the process command line.
void ReadProcessType();
bool IsProcessTypeInitialized();
bool IsBrowserProcess();
bool IsMirrostHandlerProcess();

std::wstring GetEnvironmentString16(const wchar_t* variable_name);
bool SetEnvironmentString16(const std::wstring& variable_name, const std::wstring& new_value);
bool HasEnvironmentVariable16(const std::wstring& variable_name);

// Creates |full_path| and its missing parents; false when a file is in the
// way, a level cannot be created or the path is MAX_PATH long or longer.
bool RecursiveDirectoryCreate(const std::wstring& full_path);
#endif

}  // namespace install_static

#endif  // OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_STARTUP_UTIL_H_
