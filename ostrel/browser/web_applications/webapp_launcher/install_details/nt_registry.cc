#include "ostrel/browser/web_applications/webapp_launcher/install_details/nt_registry.h"

#include <vector>

namespace nt {

namespace {

enum WowKind { kShared = 0, kInsertBefore = 1, kInsertAfter = 2 };

struct WowEntry {
  std::u16string_view name;
  WowKind kind;
  std::vector<WowEntry> children;
};

const std::vector<WowEntry>& ClassesChildren() {
  static const std::vector<WowEntry> children = {
      {u"CLSID", kInsertBefore, {}},      {u"DirectShow", kInsertBefore, {}},
      {u"Interface", kInsertBefore, {}},  {u"Media Type", kInsertBefore, {}},
      {u"MediaFoundation", kInsertBefore, {}},
  };
  return children;
}

const std::vector<WowEntry>& UserTree() {
  static const std::vector<WowEntry> tree = {{u"SOFTWARE\\Classes", kShared, ClassesChildren()}};
  return tree;
}

const std::vector<WowEntry>& MachineTree() {
  static const std::vector<WowEntry> tree = [] {
    std::vector<WowEntry> children;
    for (std::u16string_view name :
         {u"Classes\\CLSID", u"Classes\\DirectShow", u"Classes\\Interface",
          u"Classes\\Media Type", u"Classes\\MediaFoundation"}) {
      children.push_back({name, kInsertBefore, {}});
    }
    for (std::u16string_view name : {
             u"Classes",
             u"Clients",
             u"Microsoft\\COM3",
             u"Microsoft\\Cryptography\\Calais\\Current",
             u"Microsoft\\Cryptography\\Calais\\Readers",
             u"Microsoft\\Cryptography\\Services",
             u"Microsoft\\CTF\\SystemShared",
             u"Microsoft\\CTF\\TIP",
             u"Microsoft\\DFS",
             u"Microsoft\\Driver Signing",
             u"Microsoft\\EnterpriseCertificates",
             u"Microsoft\\EventSystem",
             u"Microsoft\\MSMQ",
             u"Microsoft\\Non-Driver Signing",
             u"Microsoft\\Notepad\\DefaultFonts",
             u"Microsoft\\OLE",
             u"Microsoft\\RAS",
             u"Microsoft\\RPC",
             u"Microsoft\\SOFTWARE\\Microsoft\\Shared Tools\\MSInfo",
             u"Microsoft\\SystemCertificates",
             u"Microsoft\\TermServLicensing",
             u"Microsoft\\Transaction Server",
             u"Microsoft\\Windows\\CurrentVersion\\App Paths",
             u"Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cursors\\Schemes",
             u"Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoplayHandlers",
             u"Microsoft\\Windows\\CurrentVersion\\Explorer\\DriveIcons",
             u"Microsoft\\Windows\\CurrentVersion\\Explorer\\KindMap",
             u"Microsoft\\Windows\\CurrentVersion\\Group Policy",
             u"Microsoft\\Windows\\CurrentVersion\\Policies",
             u"Microsoft\\Windows\\CurrentVersion\\PreviewHandlers",
             u"Microsoft\\Windows\\CurrentVersion\\Setup",
             u"Microsoft\\Windows\\CurrentVersion\\Telephony\\Locations",
             u"Microsoft\\Windows NT\\CurrentVersion\\Console",
             u"Microsoft\\Windows NT\\CurrentVersion\\FontDpi",
             u"Microsoft\\Windows NT\\CurrentVersion\\FontLink",
             u"Microsoft\\Windows NT\\CurrentVersion\\FontMapper",
             u"Microsoft\\Windows NT\\CurrentVersion\\Fonts",
             u"Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes",
             u"Microsoft\\Windows NT\\CurrentVersion\\Gre_Initialize",
             u"Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options",
             u"Microsoft\\Windows NT\\CurrentVersion\\LanguagePack",
             u"Microsoft\\Windows NT\\CurrentVersion\\NetworkCards",
             u"Microsoft\\Windows NT\\CurrentVersion\\Perflib",
             u"Microsoft\\Windows NT\\CurrentVersion\\Ports",
             u"Microsoft\\Windows NT\\CurrentVersion\\Print",
             u"Microsoft\\Windows NT\\CurrentVersion\\ProfileList",
             u"Microsoft\\Windows NT\\CurrentVersion\\Time Zones",
             u"Policies",
             u"RegisteredApplications",
         }) {
      children.push_back({name, kShared, {}});
    }
    return std::vector<WowEntry>{{u"SOFTWARE", kInsertAfter, std::move(children)}};
  }();
  return tree;
}

char16_t Fold(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool MatchesAt(std::u16string_view path, size_t pos, std::u16string_view name) {
  if (path.size() - pos < name.size())
    return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (Fold(path[pos + i]) != Fold(name[i]))
      return false;
  }
  const size_t end = pos + name.size();
  return end == path.size() || path[end] == u'\\';
}

}  // namespace

std::u16string SanitizeSubkeyPath(std::u16string_view path) {
  while (!path.empty() && path.back() == u'\\')
    path.remove_suffix(1);
  while (!path.empty() && path.front() == u'\\')
    path.remove_prefix(1);
  std::u16string result;
  for (char16_t c : path) {
    if (c == u'\\' && !result.empty() && result.back() == u'\\')
      continue;
    result.push_back(c);
  }
  return result;
}

std::u16string RedirectToWow6432Node(bool machine_root, std::u16string_view path) {
  const std::vector<WowEntry>* entries = machine_root ? &MachineTree() : &UserTree();
  size_t pos = 0;
  WowKind last_kind = kShared;
  size_t insertion = 0;
  while (entries && !entries->empty() && pos < path.size()) {
    const WowEntry* match = nullptr;
    for (const WowEntry& entry : *entries) {
      if (MatchesAt(path, pos, entry.name)) {
        match = &entry;
        break;
      }
    }
    if (!match)
      break;
    last_kind = match->kind;
    if (match->kind == kInsertBefore)
      insertion = pos;
    else if (match->kind == kInsertAfter)
      insertion = pos + match->name.size();
    pos += match->name.size();
    while (pos < path.size() && path[pos] == u'\\')
      ++pos;
    entries = &match->children;
  }
  std::u16string result(path);
  if (last_kind == kInsertBefore)
    result.insert(insertion, u"WOW6432Node\\");
  else if (last_kind == kInsertAfter)
    result.insert(insertion, u"\\WOW6432Node");
  return result;
}

}  // namespace nt
