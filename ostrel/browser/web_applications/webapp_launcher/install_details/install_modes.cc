#include "ostrel/browser/web_applications/webapp_launcher/install_details/install_modes.h"

namespace install_static {

const InstallModeRecord kInstallModes[1] = {{
    sizeof(InstallModeRecord),
    0,
    "",
    u"",
    u"",
    u"",
    u"Norvane",
    u"Norvane",
    u"NorvaneHTM",
    u"Norvane HTML Document",
    u"{E8F03A61-2C47-4B9D-8A15-D6B09C3E7F24}",
    u"{3F9B6D28-E5C1-4072-9D4A-61E8B72F05C3}",
    {0x4B7D2E90, 0xC3A1, 0x4F68, {0x9E, 0x25, 0x70, 0xD1, 0xB8, 0xA6, 0xC3, 0xF4}},
    {0xA96E3C17, 0x5B08, 0x4D2F, {0x8C, 0x71, 0xE4, 0xF0, 0x92, 0x5B, 0x6D, 0x38}},
    {0x2D58F0B3, 0x7E14, 0x4A96, {0xB0, 0xC8, 0x3F, 0x6A, 0x91, 0xD7, 0xE2, 0x5C}},
    u"",
    0,
    true,
    true,
    false,
    0,
    101,
    u"S-1-15-2-1862094731-2740358196-3517820642-906135428-2284710593-613927085-",
}};

}  // namespace install_static
