#include "platform/win32/ControlWindows.h"

#include <cstdint>
#include <vector>

#include "platform/controls/TImage.h"

namespace {

constexpr wchar_t kPanelClass[] = L"TessarinePanel";
constexpr wchar_t kImageClass[] = L"TessarineImage";

LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    auto* panel = reinterpret_cast<TPanel*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    for (int i = 0; panel && i < panel->BevelWidth; ++i) {
      DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
      InflateRect(&r, -1, -1);
    }
    EndPaint(hwnd, &ps);
    return 0;
  }
  // Commands and menus of the controls inside go to the form.
  if (message == WM_COMMAND || message == WM_CONTEXTMENU) return SendMessageW(GetParent(hwnd), message, wp, lp);
  return DefWindowProcW(hwnd, message, wp, lp);
}

struct ImageView {
  TImage* image;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, the control's size
  int width = 0, height = 0;
  bool stale = true;

  void Rebuild(int w, int h) {
    stale = false;
    width = w, height = h;
    pixels.assign(static_cast<size_t>(w) * h, 0xFFFFFF);
    const TBitmap* bitmap = image->Picture.Bitmap();
    if (!bitmap || bitmap->Empty() || w <= 0 || h <= 0) return;
    const int shown_w = image->Stretch ? w : std::min(w, bitmap->Width());
    const int shown_h = image->Stretch ? h : std::min(h, bitmap->Height());
    std::vector<int> source_x(shown_w);
    for (int x = 0; x < shown_w; ++x)
      source_x[x] = image->Stretch ? static_cast<int>(static_cast<long long>(x) * bitmap->Width() / w) : x;
    for (int y = 0; y < shown_h; ++y) {
      const int sy = image->Stretch ? static_cast<int>(static_cast<long long>(y) * bitmap->Height() / h) : y;
      const std::uint8_t* in = bitmap->ScanLine(sy);
      std::uint32_t* out = pixels.data() + static_cast<size_t>(y) * w;
      for (int x = 0; x < shown_w; ++x) {
        const std::uint8_t* p = in + source_x[x] * 3;
        out[x] = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
      }
    }
  }
};

LRESULT CALLBACK ImageProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  auto* view = reinterpret_cast<ImageView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      if (!view || !view->image->Picture.Bitmap()) {
        // An empty picture lets the panel's button face show.
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      } else {
        if (view->stale || view->width != r.right || view->height != r.bottom) view->Rebuild(r.right, r.bottom);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = view->width;
        info.bmiHeader.biHeight = -view->height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, 0, 0, view->width, view->height, 0, 0, 0, view->height, view->pixels.data(), &info,
                          DIB_RGB_COLORS);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_CONTEXTMENU:
      return SendMessageW(GetParent(hwnd), message, wp, lp);
    case WM_NCDESTROY:
      delete view;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
  }
  return DefWindowProcW(hwnd, message, wp, lp);
}

}  // namespace

void RegisterControlClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.lpfnWndProc = PanelProc;
  wc.lpszClassName = kPanelClass;
  RegisterClassExW(&wc);
  wc.lpfnWndProc = ImageProc;
  wc.lpszClassName = kImageClass;
  RegisterClassExW(&wc);
}

HWND CreatePanelWindow(TPanel& panel, HWND parent, int id) {
  HWND hwnd = CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"", WS_CHILD | WS_CLIPCHILDREN, panel.Left,
                              panel.Top, panel.Width, panel.Height, parent, reinterpret_cast<HMENU>(INT_PTR{id}),
                              GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&panel));
  return hwnd;
}

HWND CreateImageWindow(TImage& image, HWND parent, int id) {
  HWND hwnd = CreateWindowExW(0, kImageClass, L"", WS_CHILD, image.Left, image.Top, image.Width, image.Height, parent,
                              reinterpret_cast<HMENU>(INT_PTR{id}), GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new ImageView{&image, {}}));
  return hwnd;
}

void ImagePictureChanged(HWND image_window) {
  if (auto* view = reinterpret_cast<ImageView*>(GetWindowLongPtrW(image_window, GWLP_USERDATA))) view->stale = true;
  InvalidateRect(image_window, nullptr, FALSE);
}
