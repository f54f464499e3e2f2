// The entry of webapp_launcher.exe.

#include <windows.h>

#include "ostrel/browser/web_applications/webapp_launcher/webapp_launcher.h"

// Takes no arguments from here; WebAppLauncherMain initialises the command line itself.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return web_app::WebAppLauncherMain();
}
