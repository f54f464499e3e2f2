// Start-up utilities every process of the product may need before its own
// libraries: the process type from the command line, command-line and
// string tokenizing, text conversion and environment access, the product
// details of a version resource, messages to the debugger.

#ifndef OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_STARTUP_UTIL_H_
#define OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_STARTUP_UTIL_H_

#include <stddef.h>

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

// UTF-8 and UTF-16 through the system converter. An empty input, text the
// converter refuses, or a conversion whose length changes between the
// sizing and the converting call gives an empty result.
std::wstring UTF8ToUTF16(const std::string& source);
std::string UTF16ToUTF8(const std::wstring& source);

// Empty when the variable is missing or empty.
std::wstring GetEnvironmentString16(const wchar_t* variable_name);
std::string GetEnvironmentString(const std::string& variable_name);
bool SetEnvironmentString16(const std::wstring& variable_name, const std::wstring& new_value);
bool SetEnvironmentString(const std::string& variable_name, const std::string& new_value);
bool HasEnvironmentVariable16(const std::wstring& variable_name);
bool HasEnvironmentVariable(const std::string& variable_name);

// The product details in the version resource of the program file at
// `module_path`: without a resource the product name is "Ostrel", the
// version "0.0.0.0-devel" and the special build empty; a resource's
// missing value leaves its output empty. The version carries "-devel"
// unless "Official Build" is "1". The channel name is the install's, with
// the extended channel shown.
void ReadModuleVersionDetails(const std::wstring& module_path, std::wstring* product_name,
                              std::wstring* version, std::wstring* special_build,
                              std::wstring* channel_name);

// The text of value `name` in the string table of `version_resource` (as
// GetFileVersionInfoW filled it) for its first translation, trying the
// user's language and code page 1252 in its place; empty when none has it.
void ReadVersionStringValue(void* version_resource, const wchar_t* name, std::wstring* value);

// Formats at most 1023 characters and passes them to the debugger. Safe to
// call from several threads.
void PrintDebugMessage(const wchar_t* format, ...);

// Formats into `buffer` of `buffer_size` characters, at most `max_count`
// of them (`_TRUNCATE`: as many as fit). Returns the characters written,
// or -1 when the text was cut to `max_count` or to what fits; when
// `max_count` does not bound the text below the buffer's size the buffer
// is left empty and -1 returned, never aborting the process.
int FormatWideString(wchar_t* buffer, size_t buffer_size, size_t max_count, const wchar_t* format,
                     ...);

// Creates |full_path| and its missing parents; false when a file is in the
// way, a level cannot be created or the path is MAX_PATH long or longer.
bool RecursiveDirectoryCreate(const std::wstring& full_path);
#endif

}  // namespace install_static

#endif  // OSTREL_BROWSER_WEB_APPLICATIONS_WEBAPP_LAUNCHER_INSTALL_DETAILS_STARTUP_UTIL_H_
