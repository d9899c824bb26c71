/*
 * Gives panels and image controls their native windows, each finding its state through a pointer
 * in the window's user data. A panel's window points straight at the TPanel; an image's window
 * owns an ImageView, which caches the pixels made for the current size and holds the drag and
 * wheel state. Mouse and key messages are turned into calls on the TImage, and ImagePictureChanged
 * marks the cache stale so that the next paint makes it anew. RegisterControlClasses has to run
 * before either window is created.
 */
#include "platform/win32/ControlWindows.h"

#include <windowsx.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/controls/ImageShown.h"
#include "platform/controls/StdCtrls.h"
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
    // Each pass draws a one-pixel raised edge and shrinks the rectangle by one, so a BevelWidth of
    // 2 gives two nested edges. The pointer is null until CreatePanelWindow has stored it.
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

// Belongs to the image's window and is freed with it; the TImage is only borrowed and must outlive
// the window.
struct ImageView {
  explicit ImageView(TImage* shown_image) : image(shown_image) {}
  TImage* image;
  ImageShown shown;
  bool stale = true;
  int width = 0, height = 0;  // the size it was made for
  bool dragging = false;
  int wheel = 0;  // of WHEEL_DELTA, what is not yet a whole notch
};

// The picture's pixel under the client point (x, y).
TPoint PicturePoint(HWND hwnd, const ImageView& view, int x, int y) {
  // A client rectangle starts at (0, 0), so right and bottom are its width and height.
  RECT r;
  GetClientRect(hwnd, &r);
  return ImageShown::PicturePoint(*view.image, x, y, r.right, r.bottom);
}

// The image control's key for a virtual key, if it has one.
std::optional<TImage::Key> ImageKey(WPARAM vk) {
  switch (vk) {
    case VK_LEFT: return TImage::Key::kLeft;
    case VK_RIGHT: return TImage::Key::kRight;
    case VK_UP: return TImage::Key::kUp;
    case VK_DOWN: return TImage::Key::kDown;
    case VK_ADD: case VK_OEM_PLUS: return TImage::Key::kZoomIn;
    case VK_SUBTRACT: case VK_OEM_MINUS: return TImage::Key::kZoomOut;
    default: return std::nullopt;
  }
}

LRESULT CALLBACK ImageProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  auto* view = reinterpret_cast<ImageView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      if (!view || !view->image->Picture().Bitmap()) {
        // An empty picture lets the panel's button face show.
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      } else {
        // Made again only after a change of picture or size; a repaint of an uncovered window
        // reuses the pixels.
        if (view->stale || view->width != r.right || view->height != r.bottom) {
          view->shown.Make(*view->image, r.right, r.bottom);
          view->stale = false;
          view->width = r.right, view->height = r.bottom;
        }
        const ImageShown& shown = view->shown;
        // Where the picture does not reach, white.
        const RECT right{shown.Width(), 0, r.right, r.bottom}, below{0, shown.Height(), shown.Width(), r.bottom};
        // The two strips do not overlap: for a 60 by 50 picture in a 100 by 80 window, the right
        // one spans x 60 to 100 at full height, the lower one x 0 to 60 and y 50 to 80.
        FillRect(dc, &right, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FillRect(dc, &below, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = shown.Width();
        // A negative height means the rows run from the top down.
        info.bmiHeader.biHeight = -shown.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, 0, 0, shown.Width(), shown.Height(), 0, 0, 0, shown.Height(), shown.Pixels().data(),
                          &info, DIB_RGB_COLORS);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the background is erased, since WM_PAINT covers the whole client area; erasing
      // first would flicker.
      return 1;
    case WM_CONTEXTMENU:
      return SendMessageW(GetParent(hwnd), message, wp, lp);
    // The pointer, the wheel and the keys, as the image control's events.
    case WM_LBUTTONDOWN:
      if (!view) break;
      // The image control decides whether a drag begins. Capture then keeps the moves coming when
      // the pointer leaves the window.
      view->dragging = view->image->MouseDown(PicturePoint(hwnd, *view, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
      if (view->dragging) {
        SetCapture(hwnd);
        SetFocus(hwnd);  // the keys move the picture too
      }
      return 0;
    case WM_MOUSEMOVE:
      if (view && view->dragging) view->image->MouseMove(PicturePoint(hwnd, *view, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (view && view->dragging) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back here at once;
        // otherwise MouseUp would be called twice. Losing the capture to another window ends the
        // drag too.
        view->dragging = false;
        if (message == WM_LBUTTONUP) ReleaseCapture();
        view->image->MouseUp();
      }
      return 0;
    case WM_MOUSEWHEEL: {
      if (!view) break;
      // Fine wheels send parts of a notch. With a WHEEL_DELTA of 120, two turns of 80 give no
      // notch, then one with 40 left over; turns the other way work alike with negative numbers.
      view->wheel += GET_WHEEL_DELTA_WPARAM(wp);
      const int notches = view->wheel / WHEEL_DELTA;
      view->wheel -= notches * WHEEL_DELTA;
      POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      // Wheel messages carry screen coordinates, unlike the button and move messages.
      ScreenToClient(hwnd, &at);
      if (notches) view->image->MouseWheel(notches, PicturePoint(hwnd, *view, at.x, at.y));
      return 0;
    }
    case WM_GETDLGCODE:
      // Without this a dialog's keyboard handling would take the arrow keys to move the focus.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      if (view)
        if (std::optional<TImage::Key> key = ImageKey(wp); key && view->image->KeyDown(*key)) return 0;
      break;
    case WM_NCDESTROY:
      // The last message a window gets, so nothing uses the view afterwards; deleting null is
      // harmless if none was attached.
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
  // WS_CLIPCHILDREN keeps the panel's fill from painting over the controls inside, and
  // WS_EX_CONTROLPARENT lets Tab reach them. Without WS_VISIBLE the window starts hidden.
  HWND hwnd = CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"", WS_CHILD | WS_CLIPCHILDREN, panel.Left,
                              panel.Top, panel.Width, panel.Height, parent, reinterpret_cast<HMENU>(INT_PTR{id}),
                              GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&panel));
  return hwnd;
}

HWND CreateImageWindow(TImage& image, HWND parent, int id) {
  HWND hwnd = CreateWindowExW(0, kImageClass, L"", WS_CHILD, image.Left, image.Top, image.Width, image.Height, parent,
                              reinterpret_cast<HMENU>(INT_PTR{id}), GetModuleHandleW(nullptr), nullptr);
  // Attached only after creation, so messages sent during CreateWindowExW find a null view, which
  // ImageProc has to allow for.
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new ImageView(&image)));
  return hwnd;
}

void ImagePictureChanged(HWND image_window) {
  if (auto* view = reinterpret_cast<ImageView*>(GetWindowLongPtrW(image_window, GWLP_USERDATA))) view->stale = true;
  InvalidateRect(image_window, nullptr, FALSE);
}
