/*
 * These tests check text output and fonts over the built-in fixed-cell font, whose glyphs draw
 * each character's code as bars, and over installed faces when their font files are present.
 * Metrics, TextOut placement, alignment, current position, rotation, ExtTextOut's forms and tab
 * extents are read back from black or background-coloured canvas pixels. The mode that puts the
 * test font in place of every face, and the code page, are process-wide, so each test that changes
 * them sets them back.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/tests/canvas.h"

using gdi_test::Canvas;
using gdi_test::test_font;

namespace {

// At 16 pixels the ascent is 3/4 of the height (12), the descent is the rest (4) and a cell is
// half as wide (8). TMPF_FIXED_PITCH is clear for this face and set for the proportional face
// below.
TEST(TestFont, HasExactCellMetrics) {
    Canvas c(1, 1);
    const HFONT font = test_font(16);
    SelectObject(c.dc, font);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAscent, 12);
    EXPECT_EQ(tm.tmDescent, 4);
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32(c.dc, "abc", 3, &size));
    EXPECT_EQ(size, (SIZE{24, 16}));
    // A GBK double-byte character takes two cells.
    ASSERT_TRUE(GetTextExtentPoint32(c.dc, "a\xD6\xD0", 3, &size));
    EXPECT_EQ(size.cx, 24);
}

TEST(TextOut, DrawsTheCodeOfEachCharacterAboveABaselineBar) {
    Canvas c(8, 16);
    SelectObject(c.dc, test_font(16));
    SetBkMode(c.dc, TRANSPARENT);
    ASSERT_TRUE(TextOut(c.dc, 0, 0, "A", 1));  // 0x41: bits 0 and 6
    // Bit k of the code lands on row 10 - k, across columns 1 to 6.
    EXPECT_EQ(gdi_test::picture(c.surface(), RGB(0, 0, 0), RECT{0, 0, 8, 16}),
              "........\n"
              "........\n"
              "........\n"
              "........\n"
              ".######.\n"  // bit 6
              "........\n"
              "........\n"
              "........\n"
              "........\n"
              "........\n"
              ".######.\n"  // bit 0
              ".######.\n"  // baseline bar
              "........\n"
              "........\n"
              "........\n"
              "........\n");
}

}  // namespace

namespace {

struct AlignCase {
    const char* name;
    UINT align;
    RECT cell;  // where the opaque background lands for "AB" at (40, 40)
};

// TA_TOP and TA_LEFT are zero, so "bottom" still aligns left. TA_BOTTOM puts the cell's lower edge
// at y 40 (24..40). TA_BASELINE puts the baseline, 12 below the top, at y 40 (28..44). TA_RIGHT
// ends the 16-pixel run at x 40, and TA_CENTER straddles it (32..48).
TEST(TextOut, AlignmentMovesTheCellAroundTheReferencePoint) {
    const AlignCase cases[] = {
        {"top left", TA_TOP | TA_LEFT, {40, 40, 56, 56}}, {"bottom", TA_BOTTOM, {40, 24, 56, 40}},
        {"baseline", TA_BASELINE, {40, 28, 56, 44}},      {"right", TA_RIGHT, {24, 40, 40, 56}},
        {"centre", TA_CENTER, {32, 40, 48, 56}},
    };
    for (const AlignCase& a : cases) {
        SCOPED_TRACE(a.name);
        Canvas c(80, 80);
        SelectObject(c.dc, test_font());
        SetBkColor(c.dc, RGB(0, 0, 255));
        SetTextAlign(c.dc, a.align);
        TextOut(c.dc, 40, 40, "AB", 2);
        EXPECT_EQ(gdi_test::ink_bounds(c.surface(), RGB(0, 0, 255)), a.cell);
    }
}

// TA_UPDATECP ignores the x and y arguments. The first 'A' starts at the current x of 4, and each
// call moves x on by 8, to 12 and then 20. The ink spans column 1 of the first letter (5) to
// column 6 of the second (18).
TEST(TextOut, UpdateCurrentPositionAdvancesAcrossCalls) {
    Canvas c(40, 20);
    SelectObject(c.dc, test_font());
    SetTextAlign(c.dc, TA_UPDATECP);
    MoveToEx(c.dc, 4, 0, nullptr);
    TextOut(c.dc, 0, 0, "A", 1);
    TextOut(c.dc, 0, 0, "A", 1);
    POINT p;
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p, (POINT{20, 0}));
    EXPECT_EQ(gdi_test::ink_bounds(c.surface(), RGB(0, 0, 0)), (RECT{5, 4, 19, 12}));
}

struct RotationCase {
    int escapement;
    POINT at;
    RECT background;
    RECT ink;
};

// Up (+90) the cell lies right of the reference point and above it, glyph
// tops facing left; down (-90) it lies left of it and below.
TEST(TextOut, RotatedTextTurnsTheCellAboutTheReferencePoint) {
    // Escapement is in tenths of a degree. At +90 from (20, 30) the 16-pixel run along the text
    // climbs to y 14, and the cell's height reaches right to x 36. The 'A' bars, rows 4 to 11,
    // become x 24 to 31, and its columns 1 to 6 become rows 28 up to 23. 2700 turns the same way
    // as -900.
    const RotationCase cases[] = {
        {900, {20, 30}, {20, 14, 36, 30}, {24, 23, 32, 29}},
        {-900, {60, 10}, {44, 10, 60, 26}, {48, 11, 56, 17}},
        {2700, {60, 10}, {44, 10, 60, 26}, {48, 11, 56, 17}},
    };
    for (const RotationCase& r : cases) {
        SCOPED_TRACE(r.escapement);
        Canvas c(80, 60);
        const HFONT font = gdi_test::test_font(16, r.escapement);
        SelectObject(c.dc, font);
        SetBkColor(c.dc, RGB(0, 0, 255));
        TextOut(c.dc, r.at.x, r.at.y, "A\x01", 2);  // the second cell draws no ink
        EXPECT_EQ(gdi_test::ink_bounds(c.surface(), RGB(0, 0, 255)), r.background);
        EXPECT_EQ(gdi_test::ink_bounds(c.surface(), RGB(0, 0, 0)), r.ink);
    }
}

// ETO_OPAQUE fills the rectangle with the background colour even in transparent mode and with no
// text. ETO_CLIPPED cuts the second 'A', whose columns run from 9 to 14, at x 12.
TEST(ExtTextOut, OpaqueRectangleWithoutTextAndClippedText) {
    Canvas c(40, 20);
    SelectObject(c.dc, test_font());
    SetBkMode(c.dc, TRANSPARENT);
    SetBkColor(c.dc, RGB(0, 255, 0));
    const RECT fill{2, 2, 10, 6};
    ASSERT_TRUE(ExtTextOut(c.dc, 0, 0, ETO_OPAQUE, &fill, nullptr, 0, nullptr));
    EXPECT_EQ(gdi_test::ink_bounds(c.surface(), RGB(0, 255, 0)), fill);

    const RECT clip{0, 0, 12, 16};
    ASSERT_TRUE(ExtTextOut(c.dc, 0, 0, ETO_CLIPPED, &clip, "AA", 2, nullptr));
    EXPECT_EQ(gdi_test::ink_bounds(c.surface(), RGB(0, 0, 0)), (RECT{1, 4, 12, 12}));
}

TEST(ExtTextOut, SpacingArrayPlacesEachCharacter) {
    Canvas c(40, 20);
    SelectObject(c.dc, test_font());
    SetBkMode(c.dc, TRANSPARENT);
    const int spacing[] = {20, 8};
    ExtTextOut(c.dc, 0, 0, 0, nullptr, "AA", 2, spacing);
    // Each entry is the advance after its character, so the second 'A' starts at 20 and its ink
    // ends at 27.
    EXPECT_EQ(gdi_test::ink_bounds(c.surface(), RGB(0, 0, 0)), (RECT{1, 4, 27, 12}));
    // One entry per byte: the double-byte character moves by both of its own.
    Canvas d(60, 20);
    SelectObject(d.dc, test_font());
    SetBkMode(d.dc, TRANSPARENT);
    const int per_byte[] = {10, 12, 8};
    ExtTextOut(d.dc, 0, 0, 0, nullptr,
               "\xD6\xD0"
               "A",
               3, per_byte);
    EXPECT_EQ(gdi_test::ink_bounds(d.surface(), RGB(0, 0, 0)).right, 22 + 7);
}

// Without stops, tabs fall every 64 pixels: the tab goes from 8 to 64, and the second 'A' ends at
// 72. One value is an interval: 8 moves to 20, so the text ends at 28. Two values are stops: 8
// moves to 10 and 18 to 30, so the text ends at 38, and the high word holds the line height of 16.
TEST(TextExtent, TabsGoToStopsOrIntervals) {
    Canvas c(1, 1);
    SelectObject(c.dc, test_font());
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(c.dc, "A\tA", 3, 0, nullptr)), 72);
    const int interval[] = {20};
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(c.dc, "A\tA", 3, 1, interval)), 28);
    const int stops[] = {10, 30};
    EXPECT_EQ(GetTabbedTextExtent(c.dc, "A\tA\tA", 5, 2, stops), MAKELONG(38, 16));
}

// Bold widens each bar by one column, so the ink ends at 8 rather than 7. In everywhere mode the
// stock font measures as test cells, with a height of 11 giving a width of 5 (half, rounded down).
// The flag is cleared at once so that later tests run without it.
TEST(TestFont, BoldSpreadsInkAndEverywhereModeReplacesOtherFaces) {
    Canvas c(20, 20);
    SelectObject(c.dc, gdi_test::test_font(16, 0, FW_BOLD));
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 0, 0, "A", 1);
    EXPECT_EQ(gdi_test::ink_bounds(c.surface(), RGB(0, 0, 0)), (RECT{1, 4, 8, 12}));

    SelectObject(c.dc, GetStockObject(DEFAULT_GUI_FONT));
    gdi::set_test_font_everywhere(true);
    TEXTMETRIC tm{};
    GetTextMetrics(c.dc, &tm);
    gdi::set_test_font_everywhere(false);
    EXPECT_EQ(tm.tmHeight, 11);
    EXPECT_EQ(tm.tmAveCharWidth, 5);
}

bool installed(const char* face) {
    for (const auto& family : gdi::font_families())
        if (family.name == face) return true;
    return false;
}

// Whether the stand-in font packages are on this machine, decided from the
// packages' own files and not by the font lookup these tests check.
bool stand_in_fonts_present() {
    return std::filesystem::exists("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf") &&
           std::filesystem::exists("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf");
}

// A height of -13 asks for a 13-pixel character height, so the proportional face's full height
// exceeds 13. The fixed face gives 'i' and 'W' one width, equal to its average width, and reports
// its name back. SYSTEM_FONT is selected again before deleting, so neither font is in the DC when
// it is deleted.
TEST(InstalledFaces, CourierNewIsFixedPitchAndArialIsProportional) {
    if (!stand_in_fonts_present()) GTEST_SKIP() << "fonts-liberation is not installed (scripts/setup installs it)";
    ASSERT_TRUE(installed("Courier New") && installed("Arial")) << "the installed stand-in fonts were not found";
    Canvas c(1, 1);
    const HFONT courier = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
    SelectObject(c.dc, courier);
    SIZE i{}, w{};
    GetTextExtentPoint32(c.dc, "i", 1, &i);
    GetTextExtentPoint32(c.dc, "W", 1, &w);
    EXPECT_EQ(i.cx, w.cx);
    TEXTMETRIC tm{};
    GetTextMetrics(c.dc, &tm);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_EQ(tm.tmAveCharWidth, i.cx);
    char face[LF_FACESIZE];
    GetTextFace(c.dc, sizeof face, face);
    EXPECT_STREQ(face, "Courier New");

    const HFONT arial = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(c.dc, arial);
    GetTextExtentPoint32(c.dc, "i", 1, &i);
    GetTextExtentPoint32(c.dc, "W", 1, &w);
    EXPECT_LT(i.cx, w.cx);
    GetTextMetrics(c.dc, &tm);
    EXPECT_NE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_GT(tm.tmHeight, 13);  // the em plus internal leading
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(courier);
    DeleteObject(arial);
}

// The height is the lowest int, written as -2147483647 - 1 because 2147483648 is not an int
// literal. Together with a two-billion width, each face must still give metrics no taller than
// 1300 and draw a glyph.
TEST(Fonts, AbsurdSizesStayBounded) {
    Canvas c(10, 10);
    for (const char* face : {gdi::kTestFontFace, "Arial"}) {
        SCOPED_TRACE(face);
        const HFONT huge = CreateFont(-2147483647 - 1, 2000000000, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face);
        SelectObject(c.dc, huge);
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
        EXPECT_LE(tm.tmHeight, 1300);
        EXPECT_TRUE(TextOut(c.dc, 0, 0, "W", 1));
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(huge);
    }
}

// The character is drawn from a fallback face. A width of at least 12 and ink at least 10 rows
// tall show that a real glyph was drawn.
TEST(InstalledFaces, DoubleByteCharactersDrawFromTheFallbackFace) {
    if (!stand_in_fonts_present()) GTEST_SKIP() << "fonts-liberation is not installed (scripts/setup installs it)";
    ASSERT_TRUE(installed("Arial")) << "the installed stand-in fonts were not found";
    Canvas c(40, 30);
    const HFONT arial = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(c.dc, arial);
    SetBkMode(c.dc, TRANSPARENT);
    const char* zhong = "\xD6\xD0";  // U+4E2D in GBK
    SIZE size{};
    GetTextExtentPoint32(c.dc, zhong, 2, &size);
    EXPECT_GE(size.cx, 12);
    TextOut(c.dc, 0, 0, zhong, 2);
    const RECT ink = gdi_test::ink_bounds(c.surface(), RGB(0, 0, 0));
    EXPECT_GE(ink.bottom - ink.top, 10);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(arial);
}

// `data` carries the vector. Every family must arrive as TrueType, names with the pitch bit clear
// are kept, and returning 1 asks for the next family.
int collect_fixed(const LOGFONT* font, const TEXTMETRIC* tm, DWORD type, std::intptr_t data) {
    auto* names = reinterpret_cast<std::vector<std::string>*>(data);
    EXPECT_EQ(type, TRUETYPE_FONTTYPE);
    if ((tm->tmPitchAndFamily & TMPF_FIXED_PITCH) == 0) names->push_back(font->lfFaceName);
    return 1;
}

// The face filter compares without case, so "kit test cells" matches once. A callback answering 0
// stops the walk, and that 0 becomes the result. With SYMBOL_CHARSET the face matches nothing, the
// callback is not called and the result is 1. The captureless lambda converts to the callback
// pointer.
TEST(EnumFontFamilies, FixedPitchFamiliesForTheOptionsPage) {
    Canvas c(1, 1);
    LOGFONT filter{};
    filter.lfCharSet = DEFAULT_CHARSET;
    std::vector<std::string> fixed;
    EXPECT_EQ(EnumFontFamiliesEx(c.dc, &filter, collect_fixed, reinterpret_cast<std::intptr_t>(&fixed), 0), 1);
    // The test font draws bars, not letters: it is offered only while it stands in for every face.
    EXPECT_EQ(std::find(fixed.begin(), fixed.end(), gdi::kTestFontFace), fixed.end());
    gdi::set_test_font_everywhere(true);
    std::vector<std::string> in_tests;
    EnumFontFamiliesEx(c.dc, &filter, collect_fixed, reinterpret_cast<std::intptr_t>(&in_tests), 0);
    gdi::set_test_font_everywhere(false);
    EXPECT_NE(std::find(in_tests.begin(), in_tests.end(), gdi::kTestFontFace), in_tests.end());
    if (installed("Courier New")) {
        EXPECT_NE(std::find(fixed.begin(), fixed.end(), "Courier New"), fixed.end());
        EXPECT_EQ(std::find(fixed.begin(), fixed.end(), "Arial"), fixed.end());
    }
    // A face name narrows the list; a callback answering 0 stops it.
    gdi::set_test_font_everywhere(true);
    std::strcpy(filter.lfFaceName, "kit test cells");
    int calls = 0;
    auto count = [](const LOGFONT*, const TEXTMETRIC*, DWORD, std::intptr_t data) {
        ++*reinterpret_cast<int*>(data);
        return 0;
    };
    EXPECT_EQ(EnumFontFamiliesEx(c.dc, &filter, count, reinterpret_cast<std::intptr_t>(&calls), 0), 0);
    EXPECT_EQ(calls, 1);
    filter.lfCharSet = SYMBOL_CHARSET;
    EXPECT_EQ(EnumFontFamiliesEx(c.dc, &filter, count, reinterpret_cast<std::intptr_t>(&calls), 0), 1);
    EXPECT_EQ(calls, 1);
    gdi::set_test_font_everywhere(false);
}

// GBK is the default page, and in it 0xD6 leads a two-byte character. CP1252 is single-byte, so no
// byte leads there. GBK is set back at the end because the page is process-wide.
TEST(CodePage, LeadBytesFollowTheChosenCodePage) {
    EXPECT_TRUE(gdi::is_lead_byte(0xD6));
    EXPECT_FALSE(gdi::is_lead_byte('A'));
    ASSERT_TRUE(gdi::set_code_page("CP1252"));
    EXPECT_FALSE(gdi::is_lead_byte(0xD6));
    EXPECT_FALSE(gdi::set_code_page("NO-SUCH-CODE-PAGE"));
    EXPECT_FALSE(gdi::is_lead_byte(0xD6));  // the failed change kept the old page
    ASSERT_TRUE(gdi::set_code_page("GBK"));
    EXPECT_TRUE(gdi::is_lead_byte(0xD6));
}

}  // namespace
