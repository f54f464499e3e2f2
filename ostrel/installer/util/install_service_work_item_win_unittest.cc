// The install service work item on wine's service control manager.

#include "ostrel/installer/util/install_service_work_item.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/win/registry.h"

namespace {

constexpr GUID kClsid = {0x1B2C3D4E, 0x5F60, 0x4172, {0x83, 0x94, 0xA5, 0xB6, 0xC7, 0xD8, 0xE9, 0xF0}};
constexpr GUID kIid = {0x2C3D4E5F, 0x6071, 0x4283, {0x94, 0xA5, 0xB6, 0xC7, 0xD8, 0xE9, 0xF0, 0x01}};
constexpr wchar_t kNameKey[] = L"Software\\NorvaneServiceTest";
constexpr wchar_t kClassKey[] =
    L"Software\\Classes\\CLSID\\{1B2C3D4E-5F60-4172-8394-A5B6C7D8E9F0}";

class InstallServiceWorkItemTest : public testing::Test {
 public:
  void SetUp() override {
    // A name per test: a service deleted by an earlier test may stay marked
    // for deletion for a while.
    static int test_number = 0;
    name_ = L"NorvaneTestSvc" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(++test_number);
    Cleanup();
  }
  void TearDown() override { Cleanup(); }

  void Cleanup() {
    InstallServiceWorkItem::UninstallService(name_, kNameKey, {kClsid}, {kIid});
    base::win::RegKey(HKEY_LOCAL_MACHINE, L"Software", KEY_ALL_ACCESS | KEY_WOW64_32KEY)
        .DeleteKey(L"NorvaneServiceTest");
  }

  std::unique_ptr<InstallServiceWorkItem> MakeItem(const wchar_t* program) {
    base::CommandLine service{base::FilePath(program)};
    service.AppendSwitch("service");
    base::CommandLine com(base::CommandLine::NO_PROGRAM);
    com.AppendSwitch("com");
    return std::make_unique<InstallServiceWorkItem>(name_, L"Norvane Test", SERVICE_DEMAND_START,
                                                    service, com, kNameKey,
                                                    std::vector<GUID>{kClsid},
                                                    std::vector<GUID>{kIid});
  }

  // The binary path of service |name|, empty when there is none.
  static std::wstring BinaryPath(const std::wstring& name) {
    SC_HANDLE scm = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = OpenServiceW(scm, name.c_str(), SERVICE_QUERY_CONFIG);
    std::wstring path;
    if (service) {
      DWORD needed = 0;
      QueryServiceConfigW(service, nullptr, 0, &needed);
      std::vector<uint8_t> buffer(needed);
      auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
      if (QueryServiceConfigW(service, config, needed, &needed))
        path = config->lpBinaryPathName;
      CloseServiceHandle(service);
    }
    CloseServiceHandle(scm);
    return path;
  }

  std::wstring name_;
};

TEST_F(InstallServiceWorkItemTest, NewServiceIsQuotedRegisteredAndRolledBack) {
  std::unique_ptr<InstallServiceWorkItem> item = MakeItem(L"C:\\Program Files\\N\\svc.exe");
  ASSERT_TRUE(item->Do());
  EXPECT_EQ(L"\"C:\\Program Files\\N\\svc.exe\" --service", BinaryPath(name_));
  base::win::RegKey app(HKEY_LOCAL_MACHINE,
                        L"Software\\Classes\\AppID\\{1B2C3D4E-5F60-4172-8394-A5B6C7D8E9F0}",
                        KEY_READ);
  std::wstring value;
  EXPECT_EQ(ERROR_SUCCESS, app.ReadValue(L"LocalService", &value));
  EXPECT_EQ(name_, value);
  EXPECT_EQ(ERROR_SUCCESS, app.ReadValue(L"ServiceParameters", &value));
  EXPECT_EQ(L"--com", value);

  item->Rollback();
  EXPECT_EQ(L"", BinaryPath(name_));
  EXPECT_FALSE(base::win::RegKey(HKEY_LOCAL_MACHINE, kClassKey, KEY_READ).Valid());
}

TEST_F(InstallServiceWorkItemTest, UpgradeChangesTheCommandLineAndRollbackRestoresIt) {
  std::unique_ptr<InstallServiceWorkItem> first = MakeItem(L"C:\\old\\svc.exe");
  ASSERT_TRUE(first->Do());
  first.reset();
  const std::wstring old_path = BinaryPath(name_);
  ASSERT_EQ(L"C:\\old\\svc.exe --service", old_path);

  std::unique_ptr<InstallServiceWorkItem> upgrade = MakeItem(L"C:\\new\\svc.exe");
  ASSERT_TRUE(upgrade->Do());
  EXPECT_EQ(L"C:\\new\\svc.exe --service", BinaryPath(name_));
  upgrade->Rollback();
  EXPECT_EQ(old_path, BinaryPath(name_));

  // Nothing to change: the service stays as it is, also after rollback.
  std::unique_ptr<InstallServiceWorkItem> same = MakeItem(L"C:\\old\\svc.exe");
  ASSERT_TRUE(same->Do());
  same->Rollback();
  EXPECT_EQ(old_path, BinaryPath(name_));
  // Open handles keep a deleted service until they close.
  upgrade.reset();
  same.reset();
  EXPECT_TRUE(InstallServiceWorkItem::UninstallService(name_, kNameKey, {kClsid}, {kIid}));
  EXPECT_EQ(L"", BinaryPath(name_));
}

}  // namespace
