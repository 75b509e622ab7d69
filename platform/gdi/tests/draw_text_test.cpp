// DrawText flags over the fixed-cell test font: cells are 8 x 16 with the
// baseline bar on row 11; 'A' (0x41) inks rows 4 to 11 of columns 1-6.
#include <string>

#include <gtest/gtest.h>

#include "platform/gdi/tests/canvas.h"

using gdi_test::Canvas;

namespace {

// One measuring case: the text is wrapped at `width` pixels, DT_CALCRECT is added to `format`, and
// `expected` is the rectangle DrawText must leave. Its bottom is also the height DrawText must
// return.
struct MeasureCase {
    const char* name;
    const char* text;
    LONG width;
    UINT format;
    RECT expected;
};

TEST(DrawText, CalcRectMeasuresLinesWrapsAndDoubleByteBreaks) {
    const MeasureCase cases[] = {
        {"single line", "AAA", 80, DT_SINGLELINE, {0, 0, 24, 16}},
        {"line breaks", "AA\nAAAA\r\nA", 80, 0, {0, 0, 32, 48}},
        {"CR LF is one break", "A\r\n\r\nA", 80, 0, {0, 0, 8, 48}},
        {"word break", "AAAA AAAA AA", 40, DT_WORDBREAK, {0, 0, 32, 48}},
        {"long word stays whole", "AAAAAAA A", 40, DT_WORDBREAK, {0, 0, 56, 32}},
        {"long word broken at the edge as an edit shows it",
         "AAAAAAA A",
         40,
         DT_WORDBREAK | DT_EDITCONTROL,
         {0, 0, 40, 32}},
        {"words still break at spaces as an edit shows them",
         "AAAA AAAA AA",
         40,
         DT_WORDBREAK | DT_EDITCONTROL,
         {0, 0, 32, 48}},
        {"break between double-byte characters", "\xD6\xD0\xD6\xD0\xD6\xD0", 40, DT_WORDBREAK, {0, 0, 32, 32}},
        {"tabs expanded", "A\tA", 200, DT_EXPANDTABS | DT_SINGLELINE, {0, 0, 72, 16}},
        {"prefix takes no room", "&File", 80, DT_SINGLELINE, {0, 0, 32, 16}},
        {"no prefix", "&File", 80, DT_SINGLELINE | DT_NOPREFIX, {0, 0, 40, 16}},
        {"empty", "", 80, DT_SINGLELINE, {0, 0, 0, 16}},
    };
    Canvas c(1, 1);
    SelectObject(c.dc, gdi_test::test_font());
    for (const MeasureCase& m : cases) {
        SCOPED_TRACE(m.name);
        // Only the right edge limits wrapping. DT_CALCRECT rewrites right and bottom to the text's
        // extent, so the bottom of 100 never cuts the result.
        RECT r{0, 0, m.width, 100};
        const int height = DrawText(c.dc, m.text, -1, &r, m.format | DT_CALCRECT);
        EXPECT_EQ(r, m.expected);
        EXPECT_EQ(height, m.expected.bottom);
    }
    EXPECT_EQ(c.at(0, 0), RGB(255, 255, 255));  // measuring draws nothing
}

// One drawing case: `ink` bounds the black pixels, and `result` is DrawText's return, which here
// is the bottom of the drawn text.
struct DrawCase {
    const char* name;
    const char* text;
    UINT format;
    RECT ink;
    int result;
};

// Every case draws into 0..80 by 0..64. Centring "AA" (16 by 16) puts it at (32, 24), so ink runs
// from (33, 28) to (47, 36) and the return is 24 + 16 = 40. Twelve letters take 96 pixels:
// clipping ends the ink in the tenth cell at 79, and DT_NOCLIP lets it run to 95. An unexpanded
// tab is one blank cell. The prefix underline spans the whole first cell on row 13, hence left 0
// and bottom 14.
TEST(DrawText, PlacesAlignsClipsAndShortensLines) {
    const DrawCase cases[] = {
        {"top left", "AA", DT_SINGLELINE, {1, 4, 15, 12}, 16},
        {"centred both ways", "AA", DT_SINGLELINE | DT_CENTER | DT_VCENTER, {33, 28, 47, 36}, 40},
        {"right and bottom", "AA", DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, {65, 52, 79, 60}, 64},
        {"second line", "A\nA", 0, {1, 4, 7, 28}, 32},
        {"clipped to the rectangle", "AAAAAAAAAAAA", DT_SINGLELINE, {1, 4, 79, 12}, 16},
        {"not clipped", "AAAAAAAAAAAA", DT_SINGLELINE | DT_NOCLIP, {1, 4, 95, 12}, 16},
        {"end ellipsis fits the width", "AAAAAAAAAAAA", DT_SINGLELINE | DT_END_ELLIPSIS, {1, 4, 79, 12}, 16},
        {"tab drawn blank without expansion", "A\tA", DT_SINGLELINE, {1, 4, 23, 12}, 16},
        {"tab expanded", "A\tA", DT_SINGLELINE | DT_EXPANDTABS, {1, 4, 71, 12}, 16},
        {"prefix underlines", "&AB", DT_SINGLELINE, {0, 4, 15, 14}, 16},
        {"double ampersand is one", "&&A", DT_SINGLELINE, {1, 4, 15, 12}, 16},
    };
    for (const DrawCase& d : cases) {
        SCOPED_TRACE(d.name);
        Canvas c(100, 70);
        SelectObject(c.dc, gdi_test::test_font());
        SetBkMode(c.dc, TRANSPARENT);
        RECT r{0, 0, 80, 64};
        EXPECT_EQ(DrawText(c.dc, d.text, -1, &r, d.format), d.result);
        EXPECT_EQ(gdi_test::ink_bounds(c.surface(), RGB(0, 0, 0)), d.ink);
    }
}

// Ten cells fit in 80 pixels. The ellipsis takes the last three, so seven letters are kept and the
// first dot sits in cell 7.
TEST(DrawText, EllipsisReplacesTheTail) {
    Canvas c(100, 20);
    SelectObject(c.dc, gdi_test::test_font());
    RECT r{0, 0, 80, 16};
    DrawText(c.dc, "AAAAAAAAAAAA", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(c.at(6 * 8 + 1, 4), RGB(0, 0, 0));        // the seventh 'A'
    EXPECT_EQ(c.at(7 * 8 + 1, 4), RGB(255, 255, 255));  // a '.' has no bit 6
    EXPECT_EQ(c.at(7 * 8 + 1, 7), RGB(0, 0, 0));        // but has bit 3
}

// No SetBkMode call is made, so the default opaque mode fills only each line's own cells: 16
// pixels under "AB" and 8 under "A", not the whole rectangle.
TEST(DrawText, OpaqueModeFillsEachLineCellWithTheBackground) {
    Canvas c(40, 40);
    SelectObject(c.dc, gdi_test::test_font());
    SetBkColor(c.dc, RGB(0, 0, 255));
    RECT r{0, 0, 40, 40};
    DrawText(c.dc, "AB\nA", -1, &r, 0);
    EXPECT_EQ(gdi_test::ink_bounds(c.surface(), RGB(0, 0, 255)), (RECT{0, 0, 16, 32}));
    EXPECT_EQ(c.at(9, 17), RGB(255, 255, 255));  // second line is one cell wide
}

}  // namespace

namespace {

// Breaking walks the text once: a long paragraph must not take quadratic time.
TEST(DrawText, LongParagraphWrapsWordByWord) {
    Canvas c(1, 1);
    SelectObject(c.dc, gdi_test::test_font());
    std::string text;
    for (int i = 0; i < 40000; ++i) text += "AAAA ";
    RECT r{0, 0, 40, 0};
    // Each "AAAA " word is 32 pixels, and no second word fits in 40, so 40000 lines of 16 give
    // 640000. The zero bottom does not limit measuring.
    EXPECT_EQ(DrawText(c.dc, text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK | DT_CALCRECT), 640000);
    EXPECT_EQ(r.right, 32);
}

}  // namespace
