#pragma once
// Drawing pieces the button and menu images share: raster operations that
// lay a brush through a monochrome mask, and a solid fill.
#include "platform/afx/afx.h"

constexpr DWORD kPSDPxax = 0x00B8074A;  // brush where the mask is black
constexpr DWORD kDSPDxax = 0x00E20746;  // brush where the mask is white

// Fills `rect` with `color`, leaving the DC's background colour as it was.
inline void fill_solid(HDC dc, const CRect& rect, COLORREF color) {
    const COLORREF old = ::SetBkColor(dc, color);
    ::ExtTextOut(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}
