// The STATIC class: text, frames, rectangles and bitmaps.
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/control_styles.h"
#include "platform/user/controls.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/system_api.h"
#include "platform/user/window_api.h"

namespace kit::user {

namespace {

// SET returns the previous handle and GET the current one, both kept in the window's extra bytes.
constexpr UINT STM_SETIMAGE = 0x0172;
constexpr UINT STM_GETIMAGE = 0x0173;
// Byte offset of the image handle within the extra bytes; register_static_class reserves exactly
// one LONG_PTR for it.
constexpr int kImageSlot = 0;

// The SS_TYPEMASK kind picks the drawing. The two filled rectangles, the etched line and the
// bitmap return early, and every other kind falls through to text.
void paint_static(HWND hwnd, HDC dc) {
    RECT r;
    GetClientRect(hwnd, &r);
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    DWORD kind = style & SS_TYPEMASK;
    // Asked before the switch so one brush serves the etched, bitmap and text paths. The two
    // rectangle kinds ignore it.
    HBRUSH background = control_colours(hwnd, dc, WM_CTLCOLORSTATIC);
    switch (kind) {
        case SS_BLACKRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
        case SS_GRAYRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW)); return;
        case SS_ETCHEDHORZ: {
            FillRect(dc, &r, background);
            // The etched edge goes only on a 2-pixel band, so the line sits at the top whatever
            // the control's height.
            RECT line{r.left, r.top, r.right, r.top + 2};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
            return;
        }
        case SS_BITMAP: {
            FillRect(dc, &r, background);
            auto bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtr(hwnd, kImageSlot));
            BITMAP info{};
            // With no image, or when GetObject fails, the control stays plain background.
            if (!bitmap || !GetObject(bitmap, sizeof info, &info)) return;
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(source, bitmap);
            // Centring does not scale the bitmap: a 40-wide bitmap in a 100-wide client starts at
            // x 30. A bitmap larger than the client gets a negative offset and is cropped on both
            // sides.
            int x = (style & SS_CENTERIMAGE) ? (r.right - info.bmWidth) / 2 : 0;
            int y = (style & SS_CENTERIMAGE) ? (r.bottom - info.bmHeight) / 2 : 0;
            BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
            // The old object is restored before the memory DC is deleted, so the bitmap is not
            // left selected in it.
            SelectObject(source, old);
            DeleteDC(source);
            return;
        }
        default: break;
    }
    FillRect(dc, &r, background);
    RECT text_area = r;
    if (style & SS_SUNKEN) {
        RECT edge = r;
        DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
        // Text is kept one pixel inside the sunken border so it cannot draw over it.
        InflateRect(&text_area, -1, -1);
    }
    HGDIOBJ old_font = select_control_font(hwnd, dc);
    // One extra byte is reserved for the terminator; DrawText is given the returned length, not
    // the buffer size.
    std::string text(std::size_t(GetWindowTextLength(hwnd)) + 1, '\0');
    int length = GetWindowText(hwnd, text.data(), int(text.size()));
    SetBkMode(dc, TRANSPARENT);
    // Only disabled text changes colour; enabled text keeps whatever colour control_colours set.
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    // SS_CENTERIMAGE on text makes it a single line, centred vertically, so DT_WORDBREAK then has
    // no effect. Kinds other than SS_CENTER and SS_RIGHT are drawn left-aligned.
    UINT format = DT_WORDBREAK | DT_EXPANDTABS | ((style & SS_EDITCONTROL) ? DT_EDITCONTROL : 0) |
                  (kind == SS_CENTER  ? DT_CENTER
                   : kind == SS_RIGHT ? DT_RIGHT
                                      : DT_LEFT) |
                  ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0) |
                  ((style & SS_CENTERIMAGE) ? DT_SINGLELINE | DT_VCENTER : 0);
    DrawText(dc, text.c_str(), length, &text_area, format);
    SelectObject(dc, old_font);
}

LRESULT static_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (dc) paint_static(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_GETDLGCODE: return DLGC_STATIC;
        case WM_LBUTTONDOWN:
            // Without SS_NOTIFY clicks are swallowed; with it the parent gets notification code 0.
            if (GetWindowLong(hwnd, GWL_STYLE) & SS_NOTIFY) notify_parent(hwnd, 0 /* STN_CLICKED */);
            return 0;
        case WM_SETTEXT:
        case WM_ENABLE: {
            // The default handler stores the text or enabled state first; the full repaint that
            // follows depends on both.
            LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return result;
        }
        case STM_SETIMAGE: {
            // The previous handle is returned to the caller; this code deletes neither the old
            // handle nor the new one.
            LONG_PTR old = SetWindowLongPtr(hwnd, kImageSlot, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return old;
        }
        case STM_GETIMAGE: return GetWindowLongPtr(hwnd, kImageSlot);
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void register_static_class() {
    WNDCLASS wc{};
    wc.lpfnWndProc = static_proc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.lpszClassName = "STATIC";
    RegisterClass(&wc);
}

}  // namespace kit::user
