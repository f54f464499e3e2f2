#ifndef URL_URL_CONSTANTS_H_
#define URL_URL_CONSTANTS_H_

#include <stddef.h>

namespace url {

inline constexpr char kAboutScheme[] = "about";
inline constexpr char kBlobScheme[] = "blob";
inline constexpr char kDataScheme[] = "data";
inline constexpr char kFileScheme[] = "file";
inline constexpr char kFileSystemScheme[] = "filesystem";
inline constexpr char kFtpScheme[] = "ftp";
inline constexpr char kHttpScheme[] = "http";
inline constexpr char kHttpsScheme[] = "https";
inline constexpr char kWsScheme[] = "ws";
inline constexpr char kWssScheme[] = "wss";

inline constexpr char kAboutBlankURL[] = "about:blank";
inline constexpr char kAboutSrcdocURL[] = "about:srcdoc";
inline constexpr char kAboutBlankPath[] = "blank";
inline constexpr char kAboutSrcdocPath[] = "srcdoc";

// Separates a scheme from an authority: "https://a.test".
inline constexpr char kStandardSchemeSeparator[] = "://";

// The longest URL text that may cross a process boundary.
inline constexpr size_t kMaxURLChars = 2 * 1024 * 1024;

}  // namespace url

#endif  // URL_URL_CONSTANTS_H_
