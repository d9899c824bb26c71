// Program start on Windows: per-monitor DPI awareness, the screen's
// resolution, the main window and the message loop.
#include "platform/controls/RunApplication.h"

#include "platform/windows/WindowsApi.h"
#include <commctrl.h>
#include <objbase.h>

#include "platform/controls/TApplication.h"
#include "platform/graphics/Screen.h"
#include "platform/win32/FormWindow.h"
#include "platform/windows/RegistrySettings.h"
#include "platform/windows/WideText.h"
#include "platform/win32/Win32UserInterface.h"

namespace {

// The system's resolution; the program is per-monitor aware through its
// manifest, and asks again here where the manifest is not read.
int ScreenDpi() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  using GetDpi = UINT(WINAPI*)();
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext"))))
    set(reinterpret_cast<HANDLE>(-4));  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
  if (auto get = reinterpret_cast<GetDpi>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForSystem"))))
    return static_cast<int>(get());
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

std::string ProgramPath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return Utf8FromWide(path);
}

}  // namespace

int RunApplication(const Env& env, int, char**, const FormFactory& create_form) {
  SetScreenPixelsPerInch(ScreenDpi());
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // the common dialogs ask for it
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  Application().Title = TApplication::TitleFromExeName(ProgramPath());
  Win32UserInterface ui;
  Application().SetUserInterface(&ui);
  RegistrySettings settings;

  const int dpi = ScreenPixelsPerInch();
  TFormFont window_font;
  {
    std::unique_ptr<TForm> form = create_form(env.WithSettings(settings), WindowTextHeight(env.Fonts(), window_font, dpi));
    const int font_pixel_height = ScaledFontPixelHeight(form->Font, dpi);
    ui.SetFontPixelHeight(font_pixel_height);
    FormWindow window(*form, ui, font_pixel_height);
    window.Show();
    ui.RunMessages([&] { return window.Closed(); });
  }
  Application().SetUserInterface(nullptr);
  CoUninitialize();
  return 0;
}
