/*
 * Draws a standard toolbar button and tracks the mouse on it. A shared SECBtnDrawData holds three
 * memory DCs (image strip, monochrome mask and composition) and a dither brush. BeginPass sizes
 * the composition and mask bitmaps. Draw then builds each non-separator button off screen in a
 * fixed order: face and image, state overlay, transparency, selection frame, then one blit to the
 * screen; EndPass puts back the DCs' original selections. The style bits (pressed, checked,
 * disabled, indeterminate, dropdown) drive both the drawing and the mouse handlers, which change
 * those bits and ask the host toolbar to repaint, notify or toggle a check by command id.
 */
#include "uikit/frames/std_btn.h"

#include "uikit/frames/bmp_mgr.h"
#include "uikit/frames/mask_paint.h"
#include "uikit/frames/sys_colors.h"

namespace {

// Raster operation used for the middle of the three blits in DrawTransparent.
constexpr DWORD kDSna = 0x00220326;

// Creates a default-constructed button; kClass pairs this factory with the class name.
SECStdBtn* make_std_btn() { return new SECStdBtn; }

// Applies a brush of `color` through the mask at (x, y).
void brush_through_mask(SECBtnDrawData& data, HBRUSH brush, int x, int y, int cx, int cy, int mask_x, int mask_y,
                        DWORD rop) {
    // The brush is selected only for this blit and the previous object is put back, so the caller
    // can delete its brush right after the call.
    HGDIOBJ old = ::SelectObject(data.m_hdcCompose, brush);
    ::BitBlt(data.m_hdcCompose, x, y, cx, cy, data.m_hdcMask, mask_x, mask_y, rop);
    ::SelectObject(data.m_hdcCompose, old);
}

}  // namespace

const SECButtonClass SECStdBtn::kClass{"SECStdBtn", make_std_btn};

// ---- drawing context -----------------------------------------------------------

SECBtnDrawData::SECBtnDrawData() {
    // The three DCs are made once per drawing context and reused for every button; each pass only
    // swaps the bitmaps selected into them.
    m_hdcImage = ::CreateCompatibleDC(nullptr);
    m_hdcMask = ::CreateCompatibleDC(nullptr);
    m_hdcCompose = ::CreateCompatibleDC(nullptr);
    RebuildDitherBrush();
    // Any failed DC or brush makes construction throw instead of leaving a half-usable context.
    if (!m_hdcImage || !m_hdcMask || !m_hdcCompose || !m_hbrDither) AfxThrowResourceException();
}

SECBtnDrawData::~SECBtnDrawData() {
    // Selections must be restored before the DCs are deleted, so EndPass runs first.
    EndPass();
    if (m_hbrDither) ::DeleteObject(m_hbrDither);
    for (HDC dc : {m_hdcImage, m_hdcMask, m_hdcCompose})
        if (dc) ::DeleteDC(dc);
}

HBRUSH sec_create_dither_brush() {
    // An 8 by 8 checkerboard of face and highlight.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
        // Each row of a 1-bit DIB is padded to four bytes, so every 8-pixel row takes a whole
        // DWORD.
        DWORD rows[8];
    } dib{};
    dib.header.biSize = sizeof(BITMAPINFOHEADER);
    dib.header.biWidth = 8;
    dib.header.biHeight = 8;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 1;
    const SECSysColors& colours = sec_sys_colors();
    for (int i = 0; i < 2; ++i) {
        const COLORREF c = i == 0 ? colours.face : colours.highlight;
        // RGBQUAD stores blue, green, red in that order, so the COLORREF channels are reordered
        // here.
        dib.colors[i] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
    }
    for (int row = 0; row < 8; ++row) dib.rows[row] = row % 2 ? 0x55 : 0xAA;
    HBITMAP pattern = ::CreateDIBitmapFromPacked(&dib, sizeof dib);
    // A failed pattern gives a null brush; the constructor treats that as a resource failure.
    if (!pattern) return nullptr;
    HBRUSH brush = ::CreatePatternBrush(pattern);
    ::DeleteObject(pattern);
    return brush;
}

void SECBtnDrawData::RebuildDitherBrush() {
    // Dropping the old brush first lets this run again when the system colours change without
    // leaking the previous brush.
    if (m_hbrDither) ::DeleteObject(m_hbrDither);
    m_hbrDither = sec_create_dither_brush();
}

BOOL SECBtnDrawData::BeginPass(HDC screen, int width, int height) {
    // Any bitmaps left from an earlier pass are released before new ones are made, so calling
    // BeginPass twice does not leak.
    EndPass();
    compose_ = ::CreateCompatibleBitmap(screen, width, height);
    // The mask is monochrome (1 plane, 1 bit), which is what makes the colour-to-mono conversions
    // in MakeMask and DrawTransparent work.
    mask_ = ::CreateBitmap(width, height, 1, 1, nullptr);
    if (!compose_ || !mask_) {
        // On partial failure the bitmap that was created is freed and nothing stays selected.
        EndPass();
        return FALSE;
    }
    // The returned objects are kept so EndPass can reselect them; a bitmap still selected into a
    // DC cannot be deleted.
    old_compose_ = ::SelectObject(m_hdcCompose, compose_);
    old_mask_ = ::SelectObject(m_hdcMask, mask_);
    return TRUE;
}

void SECBtnDrawData::SelectImage(HBITMAP strip) {
    HGDIOBJ old = ::SelectObject(m_hdcImage, strip);
    // Only the first displaced object is remembered, so after several strips are selected in one
    // pass EndPass still restores the DC's original bitmap.
    if (!image_selected_) old_image_ = old, image_selected_ = true;
}

void SECBtnDrawData::EndPass() {
    // Restoring selections comes before deleting compose_ and mask_, because those bitmaps are
    // still selected into their DCs until then.
    if (image_selected_) ::SelectObject(m_hdcImage, old_image_), image_selected_ = false;
    if (old_compose_) ::SelectObject(m_hdcCompose, old_compose_), old_compose_ = nullptr;
    if (old_mask_) ::SelectObject(m_hdcMask, old_mask_), old_mask_ = nullptr;
    if (compose_) ::DeleteObject(compose_), compose_ = nullptr;
    if (mask_) ::DeleteObject(mask_), mask_ = nullptr;
}

// ---- state ---------------------------------------------------------------------

void SECStdBtn::Invalidate(BOOL erase) const {
    // Without a host window or before its HWND exists there is nothing to repaint, so the call is
    // a no-op.
    CWnd* window = host_window();
    if (!window || !window->m_hWnd) return;
    const CRect rect = GetRect();
    ::InvalidateRect(window->m_hWnd, &rect, erase);
}

void SECStdBtn::Init(SECBtnHost* toolbar, const SECBtnDescriptor*) {
    m_pToolBar = toolbar;
    // Sizing needs the toolbar's image size, so m_pToolBar is set before AdjustSize.
    AdjustSize();
}

// With no toolbar the button falls back to a 16 by 15 image.
CSize SECStdBtn::ImageSize() const { return m_pToolBar ? m_pToolBar->GetImageSize() : CSize(16, 15); }

void SECStdBtn::AdjustSize() {
    const CSize image = ImageSize();
    // For a 16 by 15 image a button is 23 by 22 and a separator (16 + 8) / 3 = 8 wide; the toolbar
    // may then widen m_cx.
    m_cx = IsSeparator() ? (image.cx + 8) / 3 : image.cx + 7;
    m_cy = image.cy + 7;
    if (m_pToolBar) m_pToolBar->FitBtnWidth(m_cx);
}

void SECStdBtn::InformBtn(UINT code, const void* data) {
    // Only code 1 with a payload is handled; other codes are ignored.
    if (code != 1 || !data) return;
    const UINT* bits = static_cast<const UINT*>(data);
    // bits[0] is OR-ed in after bits[1] is cleared, so a bit named in both ends up set; for
    // example clearing CHECKED and setting PRESSED in one call keeps PRESSED.
    m_nStyle = (m_nStyle & ~bits[1]) | bits[0];
    Invalidate();
}

int SECStdBtn::OnToolHitTest(CPoint, CWnd::ToolHit* hit) const {
    if (hit) {
        hit->id = m_nID;
        hit->rect = GetRect();
        // The tip is the part of the command's string after its newline, as the frame gives it.
        CString prompt;
        prompt.LoadString(m_nID);
        const int newline = prompt.Find('\n');
        // A missing string or one with no newline gives an empty tip.
        hit->text = newline >= 0 ? prompt.Mid(newline + 1) : CString();
    }
    // The button's id is the hit result whether or not `hit` was supplied.
    return int(m_nID);
}

LRESULT SECStdBtn::SendToolbarNotify(int code, UINT_PTR word1, UINT_PTR word2) {
    CWnd* window = host_window();
    // Returns 0, as if unhandled, when there is no host window or (below) no owner to receive
    // WM_NOTIFY.
    if (!window || !window->m_hWnd) return 0;
    SECNMToolBar notify{};
    notify.hdr.hwndFrom = window->m_hWnd;
    notify.hdr.idFrom = UINT_PTR(window->GetDlgCtrlID());
    notify.hdr.code = UINT(code);
    notify.iItem = int(m_nID);
    // The notification carries both the command id and the button's position on the toolbar.
    notify.index = m_pToolBar->IndexOf(this);
    notify.word1 = word1, notify.word2 = word2;
    CWnd* owner = window->GetOwner();
    return owner ? owner->SendMessage(WM_NOTIFY, notify.hdr.idFrom, LPARAM(&notify)) : 0;
}

// ---- mouse ---------------------------------------------------------------------

BOOL SECStdBtn::BtnPressDown(CPoint) {
    // A disabled button takes no press at all.
    if (m_nStyle & TBBS_DISABLED) return FALSE;
    m_nStyle |= TBBS_PRESSED;
    // An ordinary button stays pressed and returns TRUE; the rest of this method applies only to
    // dropdown buttons.
    if (!(m_nStyle & TBBS_DROPDOWN)) return TRUE;
    Invalidate();
    // The pressed look is painted at once, before the drop-down handler runs.
    if (CWnd* window = host_window()) window->UpdateWindow();
    if (m_pToolBar && !m_pToolBar->SendDropDown(this)) return FALSE;  // the handler closed the bar and this button
    // Once the drop-down returns, the press is undone and FALSE is returned, so a dropdown click
    // never continues as a press that ends in a command.
    m_nStyle &= ~TBBS_PRESSED;
    Invalidate();
    if (m_pToolBar) m_pToolBar->UpdateHotTracking();
    return FALSE;
}

void SECStdBtn::BtnPressMouseMove(CPoint point) {
    // The pressed bit follows whether the mouse is still over the button, so releasing outside
    // gives no command.
    if (HitsButton(point))
        m_nStyle |= TBBS_PRESSED;
    else
        m_nStyle &= ~TBBS_PRESSED;
}

void SECStdBtn::BtnPressCancel() {
    m_nStyle &= ~TBBS_PRESSED;
    Invalidate();
}

UINT SECStdBtn::BtnPressUp(CPoint point) {
    m_nStyle &= ~TBBS_PRESSED;
    // A release outside the button returns 0, meaning no command.
    if (!HitsButton(point)) return 0;
    if ((m_nStyle & TBBS_CHECKBOX) && !(m_nStyle & TBBS_DISABLED) && m_pToolBar) {
        const bool checked = (m_nStyle & TBBS_CHECKED) != 0;
        // The check is toggled through the toolbar by id rather than on m_nStyle: an unchecked
        // button becomes checked and an indeterminate one loses that state; a checked one loses
        // both bits.
        m_pToolBar->SetFrameBtnStyle(m_nID, checked ? 0 : TBBS_CHECKED,
                                     checked ? TBBS_CHECKED | TBBS_INDETERMINATE : TBBS_INDETERMINATE);
    }
    // The id is returned for every release over the button, whether or not it is a checkbox.
    return m_nID;
}

// ---- drawing -------------------------------------------------------------------

void SECStdBtn::Draw(CDC* dc, SECBtnDrawData& data) {
    const CRect rect = GetRect();
    // Buttons outside the DC's clip area are skipped entirely.
    if (!::RectVisible(dc->m_hDC, &rect)) return;
    // Separators paint straight onto the screen DC and need none of the off-screen steps.
    if (DrawSeparator(dc)) return;
    PrepareImage(data);
    DrawButton(data);
    // Transparency must follow DrawButton because its mask is taken from the finished face, and
    // must precede the selection frame so that frame is not replaced by background.
    DrawTransparent(dc, data);
    DrawSelection(data);
    BlitToScreen(dc, data);
}

void SECStdBtn::PrepareImage(SECBtnDrawData& data) {
    SECBmpMgr* images = m_pToolBar ? m_pToolBar->GetBmpMgr() : nullptr;
    HBITMAP strip = nullptr;
    UINT index = 0;
    // If the manager has no bitmap for this id, m_nImage and the image DC's current selection are
    // left unchanged.
    if (images && images->GetBitmap(m_nID, strip, index) && strip) {
        m_nImage = index;
        data.SelectImage(strip);
    }
}

BOOL SECStdBtn::DrawSeparator(CDC* dc) {
    if (!IsSeparator()) return FALSE;
    // Separators draw nothing unless the toolbar has the cool look and the separator is not a wrap
    // point; TRUE still tells Draw the button is handled.
    if (!m_pToolBar || !m_pToolBar->IsCoolLook() || (m_nStyle & TBBS_WRAPPED)) return TRUE;
    const SECSysColors& colours = sec_sys_colors();
    if (!m_pToolBar->IsTransparent()) dc->FillSolidRect(m_x, m_y, m_cx, m_cy, colours.face);
    // The etched line sits at the middle of the separator's width; with a 16-pixel image that is
    // (24 / 3) / 2 = 4 pixels from its left edge.
    const int line = m_x + ((ImageSize().cx + 8) / 3) / 2;
    dc->FillSolidRect(line, m_y, 1, m_cy, colours.shadow);
    dc->FillSolidRect(line + 1, m_y, 1, m_cy, colours.highlight);
    return TRUE;
}

void SECStdBtn::DrawButton(SECBtnDrawData& data) {
    int x = 0, y = 0, cx = 0, cy = 0;
    // In customize mode the face is drawn flat and no state overlay is added.
    if (m_pToolBar && m_pToolBar->InCustomizeMode()) {
        DrawFace(data, TRUE, x, y, cx, cy);
        return;
    }
    DrawFace(data, FALSE, x, y, cx, cy);
    // A pressed button shows only its sunken face; disabled, checked and indeterminate are tried
    // in that order, so disabled wins over checked.
    if (m_nStyle & TBBS_PRESSED) return;
    if (m_nStyle & TBBS_DISABLED)
        DrawDisabled(data, x, y, cx, cy);
    else if (m_nStyle & TBBS_CHECKED)
        DrawChecked(data, x, y, cx, cy);
    else if (m_nStyle & TBBS_INDETERMINATE)
        DrawIndeterminate(data, x, y, cx, cy);
}

void SECStdBtn::FrameFace(HDC dc, BOOL flat, CRect& rect, int& shift) const {
    const SECSysColors& colours = sec_sys_colors();
    const bool cool = m_pToolBar && m_pToolBar->IsCoolLook();
    fill_solid(dc, rect, colours.face);
    shift = 0;
    // A checked or pressed button that is not flat gets a sunken frame and shift 1, which moves
    // the image one pixel right and down.
    if ((m_nStyle & (TBBS_CHECKED | TBBS_PRESSED)) && !flat) {
        ::Draw3dRect(dc, &rect, cool ? colours.shadow : colours.frame, colours.highlight);
        rect.DeflateRect(1, 1);
        if (!cool) ::Draw3dRect(dc, &rect, colours.shadow, colours.face);
        rect.DeflateRect(1, 1);
        shift = 1;
    } else if (!cool) {
        ::Draw3dRect(dc, &rect, colours.highlight, colours.frame);
        rect.DeflateRect(1, 1);
        ::Draw3dRect(dc, &rect, colours.face, colours.shadow);
        rect.DeflateRect(1, 1);
    } else {
        // With the cool look only a raised, non-flat button gets a frame, but the rect shrinks by
        // 2 either way so the inner area matches.
        if ((m_nStyle & TBBS_RAISED) && !flat) ::Draw3dRect(dc, &rect, colours.highlight, colours.shadow);
        rect.DeflateRect(2, 2);
    }
}

void SECStdBtn::DrawFace(SECBtnDrawData& data, BOOL flat, int& x, int& y, int& cx, int& cy, int image_width) {
    const CSize image = ImageSize();
    // -1 means use the toolbar's image width.
    const int width = image_width == -1 ? image.cx : image_width;
    CRect rect(0, 0, m_cx, m_cy);
    int shift = 0;
    FrameFace(data.m_hdcCompose, flat, rect, shift);
    // For a 23 by 22 button and a 16 by 15 image, x = (23 - 16 - 1) / 2 = 3 and y = (22 - 15) / 2
    // = 3, or 4 and 4 when pressed.
    x = (m_cx - width - 1) / 2 + shift;
    y = (m_cy - image.cy) / 2 + shift;
    cx = width, cy = image.cy;
    // Images sit side by side in the strip, so image 2 of width 16 starts at source x 32.
    BlitImage(x, y, cx, cy, data, int(width * m_nImage), 0);
}

void SECStdBtn::BlitImage(int x, int y, int cx, int cy, SECBtnDrawData& data, int sx, int sy) {
    ::BitBlt(data.m_hdcCompose, x, y, cx, cy, data.m_hdcImage, sx, sy, SRCCOPY);
}

// Builds a mask that is white over face- and highlight-coloured pixels of the image area and black
// over the rest.
void SECStdBtn::MakeMask(SECBtnDrawData& data, int x, int y, int cx, int cy) const {
    const SECSysColors& colours = sec_sys_colors();
    ::PatBlt(data.m_hdcMask, 0, 0, cx, cy, WHITENESS);
    // In a colour-to-monochrome blit, pixels equal to the source DC's background colour become
    // white, so this pass whitens face pixels and the SRCPAINT pass below adds highlight pixels.
    const COLORREF old = ::SetBkColor(data.m_hdcCompose, colours.face);
    ::BitBlt(data.m_hdcMask, 0, 0, cx, cy, data.m_hdcCompose, x, y, SRCCOPY);
    ::SetBkColor(data.m_hdcCompose, colours.highlight);
    ::BitBlt(data.m_hdcMask, 0, 0, cx, cy, data.m_hdcCompose, x, y, SRCPAINT);
    ::SetBkColor(data.m_hdcCompose, old);
}

void SECStdBtn::DrawDisabled(SECBtnDrawData& data, int x, int y, int cx, int cy) {
    const SECSysColors& colours = sec_sys_colors();
    MakeMask(data, x, y, cx, cy);
    // The image is replaced by plain face, and the glyph is then redrawn from the mask as an
    // embossed shape.
    fill_solid(data.m_hdcCompose, CRect(x, y, x + cx, y + cy), colours.face);
    const SECMaskColours mask_colours(data.m_hdcCompose);
    HBRUSH highlight = ::CreateSolidBrush(colours.highlight), shadow = ::CreateSolidBrush(colours.shadow);
    // The highlight copy goes one pixel right and down, under the shadow copy drawn at the image's
    // own position.
    brush_through_mask(data, highlight, x + 1, y + 1, cx - 1, cy - 1, 0, 0, kPSDPxax);
    brush_through_mask(data, shadow, x, y, cx, cy, 0, 0, kPSDPxax);
    // A disabled checked button also gets the dither: the mask is AND-ed with itself shifted by
    // one pixel before the dither brush is applied through it.
    if (m_nStyle & TBBS_CHECKED) {
        ::BitBlt(data.m_hdcMask, 1, 1, cx - 1, cy - 1, data.m_hdcMask, 0, 0, SRCAND);
        brush_through_mask(data, data.m_hbrDither, x, y, cx, cy, 0, 0, kDSPDxax);
    }
    ::DeleteObject(highlight);
    ::DeleteObject(shadow);
}

void SECStdBtn::DrawChecked(SECBtnDrawData& data, int x, int y, int cx, int cy) {
    MakeMask(data, x, y, cx, cy);
    const SECMaskColours mask_colours(data.m_hdcCompose);
    // A checked button keeps its image and gets the dither brush through the mask.
    brush_through_mask(data, data.m_hbrDither, x, y, cx, cy, 0, 0, kDSPDxax);
}

void SECStdBtn::DrawIndeterminate(SECBtnDrawData& data, int x, int y, int cx, int cy) {
    MakeMask(data, x, y, cx, cy);
    const SECMaskColours mask_colours(data.m_hdcCompose);
    HBRUSH highlight = ::CreateSolidBrush(sec_sys_colors().highlight);
    // An indeterminate button paints its glyph area with highlight through the mask, then adds the
    // dither on top.
    brush_through_mask(data, highlight, x, y, cx, cy, 0, 0, kPSDPxax);
    brush_through_mask(data, data.m_hbrDither, x, y, cx, cy, 0, 0, kDSPDxax);
    ::DeleteObject(highlight);
}

void SECStdBtn::DrawTransparent(CDC* dc, SECBtnDrawData& data) {
    if (!m_pToolBar || !m_pToolBar->IsTransparent()) return;
    // Face-coloured pixels of the composition show the bar's background instead.
    ::PatBlt(data.m_hdcMask, 0, 0, m_cx, m_cy, WHITENESS);
    const COLORREF old = ::SetBkColor(data.m_hdcCompose, sec_sys_colors().face);
    ::BitBlt(data.m_hdcMask, 0, 0, m_cx, m_cy, data.m_hdcCompose, 0, 0, SRCCOPY);
    ::SetBkColor(data.m_hdcCompose, old);
    const SECMaskColours mask_colours(data.m_hdcCompose);
    ::BitBlt(data.m_hdcCompose, 0, 0, m_cx, m_cy, dc->m_hDC, m_x, m_y, SRCINVERT);
    ::BitBlt(data.m_hdcCompose, 0, 0, m_cx, m_cy, data.m_hdcMask, 0, 0, kDSna);
    ::BitBlt(data.m_hdcCompose, 0, 0, m_cx, m_cy, dc->m_hDC, m_x, m_y, SRCINVERT);
}

void SECStdBtn::DrawSelection(SECBtnDrawData& data) {
    if (m_nStyle & TBBS_SELECTED) DrawSelectedFrame(data);
}

void SECStdBtn::DrawSelectedFrame(SECBtnDrawData& data) {
    const SECMaskColours mask_colours(data.m_hdcCompose);
    // The frame covers the whole button, not just the image area.
    const CRect rect(0, 0, m_cx, m_cy);
    ::DrawDragRect(data.m_hdcCompose, &rect, SIZE{3, 3}, nullptr, SIZE{3, 3}, nullptr, nullptr);
}

// The whole m_cx by m_cy composition at (0, 0) is copied to the button's place on the toolbar.
void SECStdBtn::BlitToScreen(CDC* dc, SECBtnDrawData& data) {
    ::BitBlt(dc->m_hDC, m_x, m_y, m_cx, m_cy, data.m_hdcCompose, 0, 0, SRCCOPY);
}
