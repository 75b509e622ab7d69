/*
 * Keeps the docked bars of one side of a frame as slots in m_arrBars, split into rows by row-break
 * slots, and lays them out. rows() derives the rows from the breaks. In each row the flexible bars
 * (SEC bars without CBRS_EX_FIXEDSIZE) divide the length by relative shares in m_fPctWidth, which
 * NormalizeRow keeps summing to 1 with each share at least m_fMinPct. OnSizeParent sets
 * m_pLayoutParams for the length of one call, and CalcFixedLayout then normalises every row and
 * places its bars through one deferred-position batch, recording the splitters and client edges
 * that DoPaint draws. A drag on a splitter runs TrackSplitter's capture loop, and
 * ApplySplitterMove turns the move into new shares or a new row thickness and asks the frame for a
 * delayed layout.
 */
#include "uikit/frames/dock_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/user/on_scope_exit.h"
#include "platform/user/modal_loop.h"
#include "uikit/frames/dock_layout.h"
#include "uikit/frames/sys_colors.h"

IMPLEMENT_DYNCREATE(SECDockBar, CDockBar)

BEGIN_MESSAGE_MAP(SECDockBar, CDockBar)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

using Kind = CDockBar::Slot::Kind;

// A relative size counts as more than the minimum only past this margin, so
// that sizes the carries set exactly to the minimum stay at it.
constexpr float kPctEpsilon = 1e-4f;

// Any bar that is not an SECControlBar counts as fixed, as does one with CBRS_EX_FIXEDSIZE; only
// the other bars get shares of a row.
bool is_fixed(CControlBar* bar) {
    SECControlBar* sec = as_sec(bar);
    return !sec || (sec->m_dwExStyle & CBRS_EX_FIXEDSIZE);
}

// A slot of kind bar; the default Slot{} is what this code inserts wherever it needs a row break.
CDockBar::Slot bar_slot(CControlBar* bar) { return CDockBar::Slot{Kind::bar, bar, 0}; }

// A bar docked asking for the whole row has no share of its own yet.
bool asks_whole_row(const SECControlBar* bar) { return !bar->m_bRowShare && bar->m_fPctWidth >= 1.0f; }

}  // namespace

// The strip's near edge is the mouse less the offset at which it was grabbed, kept so the whole
// strip lies between min and max. For example mouse 100, grab 2 and min 10 give 98 unless max less
// the splitter size is smaller. When the limits cross, min wins because it is applied last.
int sec_track_splitter_edge(int mouse, int grab, int min, int max) {
    int near_edge = mouse - grab;
    near_edge = std::min(near_edge, max - kSecSplitterSize);
    return std::max(near_edge, min);
}

// ---- splitters and edges ------------------------------------------------------------

void SECDockBar::Splitter::Draw(CDC* dc) const {
    const SECSysColors& colours = sec_sys_colors();
    const CRect& r = m_rect;
    dc->FillSolidRect(&r, colours.face);
    if (m_nType == 1) {
        dc->FillSolidRect(r.left, r.top, 1, r.Height(), colours.highlight);
        dc->FillSolidRect(r.right - 2, r.top, 1, r.Height(), colours.shadow);
        dc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), colours.frame);
    } else {
        dc->FillSolidRect(r.left, r.top, r.Width(), 1, colours.highlight);
        dc->FillSolidRect(r.left, r.bottom - 2, r.Width(), 1, colours.shadow);
        dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, colours.frame);
    }
}

// A two-pixel groove, shadow then highlight: along the top of the rectangle for type 0, down its
// left side otherwise.
void SECDockBar::ClientEdge::Draw(CDC* dc) const {
    const SECSysColors& colours = sec_sys_colors();
    const CRect& r = m_rect;
    if (m_nType == 0) {
        dc->FillSolidRect(r.left, r.top, r.Width(), 1, colours.shadow);
        dc->FillSolidRect(r.left, r.top + 1, r.Width(), 1, colours.highlight);
    } else {
        dc->FillSolidRect(r.left, r.top, 1, r.Height(), colours.shadow);
        dc->FillSolidRect(r.left + 1, r.top, 1, r.Height(), colours.highlight);
    }
}

// ---- rows ---------------------------------------------------------------------------

SECDockBar::SECDockBar(BOOL floating, BOOL mdi_child) : m_bMDIChild(mdi_child) {
    m_bFloating = floating;
    sec_register_frames_resources();
}

// Slot 0 is taken to be a break, and each row runs from the slot after one break up to the next
// break, which is its end. For example [break, A, B, break, C, break] gives rows {1,3} and {4,5}.
// Two adjacent breaks give an empty row whose start equals its end. Slots after the last break
// belong to no row.
std::vector<SECDockBar::Row> SECDockBar::rows() const {
    std::vector<Row> found;
    int start = 1;
    for (int i = 1; i < m_arrBars.GetSize(); ++i) {
        if (m_arrBars[i].kind != Kind::row_break) continue;
        found.push_back(Row{start, i});
        start = i + 1;
    }
    return found;
}

// A break slot matches the row it closes because end is included, so a row's own end index finds
// that row. A slot in no row gives Row{}.
SECDockBar::Row SECDockBar::row_of(int slot) const {
    for (const Row& row : rows())
        if (slot >= row.start && slot <= row.end) return row;
    return Row{};
}

// Only slots that give a bar with a window and that is visible; hidden bars keep their slots but
// take no room.
std::vector<CControlBar*> SECDockBar::visible_bars(const Row& row) const {
    std::vector<CControlBar*> bars;
    for (int i = row.start; i < row.end; ++i) {
        CControlBar* bar = GetDockedControlBar(i);
        if (bar && bar->m_hWnd && bar->IsVisible()) bars.push_back(bar);
    }
    return bars;
}

std::vector<SECControlBar*> SECDockBar::flexible_bars(const Row& row) const {
    std::vector<SECControlBar*> bars;
    for (CControlBar* bar : visible_bars(row))
        if (!is_fixed(bar)) bars.push_back(as_sec(bar));
    return bars;
}

// The bars that keep a slot and a share but are hidden. NormalizeRow scales their shares along
// with the shown bars' shares.
std::vector<SECControlBar*> SECDockBar::hidden_flexible_bars(const Row& row) const {
    std::vector<SECControlBar*> bars;
    for (int i = row.start; i < row.end; ++i) {
        CControlBar* bar = GetDockedControlBar(i);
        if (bar && bar->m_hWnd && !bar->IsVisible() && !is_fixed(bar) && as_sec(bar)) bars.push_back(as_sec(bar));
    }
    return bars;
}

int SECDockBar::GetDockedVisibleCount() const {
    int count = 0;
    for (const Row& row : rows()) count += int(visible_bars(row).size());
    return count;
}

// The bar itself need not be visible. What matters is that no other visible bar shares its row; a
// bar that is not docked here gives FALSE.
BOOL SECDockBar::IsBarAloneInRow(CControlBar* bar) const {
    const int slot = bar ? FindBar(bar) : -1;
    if (slot < 0) return FALSE;
    for (CControlBar* other : visible_bars(row_of(slot)))
        if (other != bar) return FALSE;
    return TRUE;
}

// The minimum share is of what the row's bars have between its splitters.
int SECDockBar::row_length(const Row& row) const {
    const CSize extent = available_extent();
    const int splitters = std::max(0, int(visible_bars(row).size()) - 1);
    return (horizontal() ? extent.cx : extent.cy) - kSecSplitterSize * splitters;
}

// The bar is expanded when, among the row's flexible bars, it alone has a share clearly above the
// minimum share. The minimum is worked out like CalcMinPct, but without changing m_fMinPct.
BOOL SECDockBar::IsBarExpanded(CControlBar* bar) const {
    const int slot = bar ? FindBar(bar) : -1;
    if (slot < 0) return FALSE;
    const Row row = row_of(slot);
    const int length = row_length(row);
    const float min_pct = length > 0 ? std::clamp(float(kSecMinLength) / float(length), 0.0f, 1.0f) : 0.05f;
    int above = 0;
    bool bar_above = false;
    for (SECControlBar* other : flexible_bars(row)) {
        if (other->m_fPctWidth > min_pct + kPctEpsilon) {
            ++above;
            bar_above = bar_above || other == bar;
        }
    }
    return above < 2 && bar_above;
}

// The list is emptied first, even when the bar is not found. It then holds the bars before the bar
// nearest first, then the bar, then the bars after it, hidden ones included.
BOOL SECDockBar::GetRowBars(CPtrList& list, CControlBar* bar) const {
    list.RemoveAll();
    const int slot = bar ? FindBar(bar) : -1;
    if (slot < 0) return FALSE;
    const Row row = row_of(slot);
    for (int i = slot - 1; i >= row.start; --i)
        if (CControlBar* other = GetDockedControlBar(i)) list.AddTail(other);
    list.AddTail(bar);
    for (int i = slot + 1; i < row.end; ++i)
        if (CControlBar* other = GetDockedControlBar(i)) list.AddTail(other);
    return TRUE;
}

// The bar's share as a fraction of all row-shares held by the row's flexible bars, shown or
// hidden. For example, a share of 0.3 with others of 0.6 shown and 0.3 hidden gives 0.3 / 1.2 =
// 0.25. A bar without a row share, or not docked here, gives its raw share, and null gives 0.
float SECDockBar::SavedShare(const SECControlBar* bar) const {
    const int slot = bar ? FindBar(bar) : -1;
    if (slot < 0 || !bar->m_bRowShare) return bar ? bar->m_fPctWidth : 0.0f;
    const Row row = row_of(slot);
    float given = 0.0f;
    for (const std::vector<SECControlBar*>& bars : {flexible_bars(row), hidden_flexible_bars(row)})
        for (const SECControlBar* other : bars)
            if (other->m_bRowShare) given += std::max(other->m_fPctWidth, 0.0f);
    return given > 0.0f ? std::max(bar->m_fPctWidth, 0.0f) / given : bar->m_fPctWidth;
}

// Must run for a row before NormalizeRow or AddPctWithMin work on it, because both read m_fMinPct.
// A row with no length falls back to 0.05.
void SECDockBar::CalcMinPct(int length) {
    m_fMinPct = length > 0 ? std::clamp(float(kSecMinLength) / float(length), 0.0f, 1.0f) : 0.05f;
}

// Adds the carry to the bar's share. When that leaves the share under the minimum, the share is
// raised to the minimum and the negative shortfall is returned, for the next bar to give up. For
// example, minimum 0.1, share 0.15 and carry -0.1 give 0.1 with -0.05 returned.
float SECDockBar::AddPctWithMin(float carry, SECControlBar* bar) {
    if (!bar) return carry;
    bar->m_fPctWidth += carry;
    if (bar->m_fPctWidth < m_fMinPct) {
        const float short_by = bar->m_fPctWidth - m_fMinPct;
        bar->m_fPctWidth = m_fMinPct;
        return short_by;
    }
    return 0.0f;
}

// Makes the shown flexible shares of the row sum to 1. For example, a kept bar at 0.5 with others
// at 0.2 and 0.6 leaves a rest of 0.5 and a factor of 0.625, so the others become 0.125 and 0.375.
// With no kept bar, 0.2 and 0.6 become 0.25 and 0.75. The counts of flexible and fixed visible
// bars are reported before a row with no flexible bars returns.
void SECDockBar::NormalizeRow(int row_start, SECControlBar* kept, int* flexible, int* fixed) {
    const Row row = row_of(row_start);
    const std::vector<CControlBar*> visible = visible_bars(row);
    const std::vector<SECControlBar*> bars = flexible_bars(row);
    if (flexible) *flexible = int(bars.size());
    if (fixed) *fixed = int(visible.size() - bars.size());
    if (bars.empty()) return;
    // A bar that asks for the whole row (as every bar docks) has no share of its own to keep.
    if (std::find(bars.begin(), bars.end(), kept) == bars.end() || (kept && kept->m_fPctWidth >= 1.0f)) kept = nullptr;
    // The sum of the other bars' shares, with a negative share counted as zero.
    float others = 0.0f;
    for (SECControlBar* bar : bars)
        if (bar != kept) others += std::max(bar->m_fPctWidth, 0.0f);
    // The others' shares are scaled by one factor, and so are those of the row's hidden bars
    // that had a share: a bar shown again then stands in the same proportion to the others as
    // when it went.
    float factor = 0.0f;
    if (kept) {
        // The kept bar holds its share (a bar docked into the row keeps the share it was
        // given); the others share what is left in their proportions.
        kept->m_fPctWidth = bars.size() == 1 ? 1.0f : std::clamp(kept->m_fPctWidth, m_fMinPct, 1.0f);
        const float rest = 1.0f - kept->m_fPctWidth;
        factor = others > 0.0f ? rest / others : 0.0f;
        for (SECControlBar* bar : bars) {
            if (bar == kept) continue;
            // Others all at zero share the rest evenly rather than divide by their sum.
            bar->m_fPctWidth =
                others > 0.0f ? std::max(bar->m_fPctWidth, 0.0f) * factor : rest / float(bars.size() - 1);
        }
    } else {
        factor = others > 0.0f ? 1.0f / others : 0.0f;
        for (SECControlBar* bar : bars)
            bar->m_fPctWidth = others > 0.0f ? std::max(bar->m_fPctWidth, 0.0f) * factor : 1.0f / float(bars.size());
    }
    // Kept in step, a hidden bar's share is one the row gave, also when it passes 1 (a share
    // loaded from a saved layout among them).
    if (factor > 0.0f)
        for (SECControlBar* bar : hidden_flexible_bars(row))
            if (!asks_whole_row(bar))
                bar->m_fPctWidth = std::max(bar->m_fPctWidth, 0.0f) * factor, bar->m_bRowShare = TRUE;
    // Two carry passes push whatever the bars raised to the minimum took onto the later bars, and
    // then from the front again. Anything still left goes onto the kept bar, or else the first
    // bar, so that the sum stays 1.
    float carry = 0.0f;
    for (SECControlBar* bar : bars) carry = AddPctWithMin(carry, bar);
    if (carry != 0.0f)
        for (SECControlBar* bar : bars) carry = AddPctWithMin(carry, bar);
    if (carry != 0.0f) (kept ? kept : bars.front())->m_fPctWidth += carry;
    // From here on every flexible bar holds a share of its own: asks_whole_row is false for it,
    // and SavedShare counts it.
    for (SECControlBar* bar : bars) bar->m_bRowShare = TRUE;
}

// Null is ignored and the same bar may be listed more than once; DoPaint empties the list.
void SECDockBar::mark_redraw(CControlBar* bar) {
    if (bar) m_arrRedraw.Add(bar);
}

// The layout is delayed, so several changes made in one go lead to a single layout.
void SECDockBar::request_layout() {
    if (CFrameWnd* frame = GetDockingFrame()) frame->DelayRecalcLayout();
}

// Contracting sets every flexible bar to 0.1, which normalises to even shares, 1/3 each for three
// bars. Expanding sets the bar to 1 and the others to 0. Because a share of 1 drops the kept bar,
// the carries then lift the others to the minimum at its cost. With a minimum of 0.1 and three
// bars, that ends at 0.8, 0.1, 0.1.
void SECDockBar::ExpandBar(CControlBar* bar, int mode) {
    const int slot = bar ? FindBar(bar) : -1;
    if (slot < 0 || (mode != kExpand && mode != kContract)) return;
    const Row row = row_of(slot);
    CalcMinPct(row_length(row));
    for (SECControlBar* other : flexible_bars(row)) {
        other->m_fPctWidth = mode == kContract ? 0.1f : other == bar ? 1.0f : 0.0f;
        mark_redraw(other);
    }
    NormalizeRow(row.start, mode == kExpand ? as_sec(bar) : nullptr);
    request_layout();
}

// When the bar is alone in its row, every bar from its slot to the end is marked for redraw. The
// next CalcFixedLayout keeps the active bar's share while it normalises, and a real layout then
// clears it.
void SECDockBar::SetActiveBar(SECControlBar* bar) {
    mark_redraw(bar);
    if (bar && IsBarAloneInRow(bar)) {
        for (int i = FindBar(bar); i < m_arrBars.GetSize(); ++i) mark_redraw(GetDockedControlBar(i));
    }
    m_pActiveBar = bar;
}

// A bar that never had a share of its own (it docked asking for the whole row)
// shown into a row with others takes as much as each of them would have evenly,
// and the others give it up in their proportions: its share is settled now, so
// bars shown one after another before the next layout all get theirs.
void SECDockBar::give_even_share(const Row& row, SECControlBar* shown) {
    const std::vector<SECControlBar*> bars = flexible_bars(row);
    if (bars.size() < 2) return;
    shown->m_fPctWidth = 1.0f / float(bars.size());
    CalcMinPct(row_length(row));
    NormalizeRow(row.start, shown);
}

// Bars that are not docked here are ignored. Showing, like hiding, marks the rows as changed and
// asks for a layout.
void SECDockBar::OnBarShown(CControlBar* bar, BOOL shown) {
    const int slot = FindBar(bar);
    if (slot < 0) return;
    if (shown) {
        SECControlBar* sec = as_sec(bar);
        if (sec && !is_fixed(bar) && asks_whole_row(sec)) give_even_share(row_of(slot), sec);
        // The bar's share is settled (given now, or kept in step with the others while it was
        // hidden, see NormalizeRow): the row's plain normalisation gives it back its width,
        // where holding it as the active bar would take it from the bars shown before it.
        SECControlBar* const active_before = m_pActiveBar;
        // Called only for its redraw marking; the earlier active bar is put back at once.
        SetActiveBar(sec);
        m_pActiveBar = active_before;
    } else {
        mark_redraw(bar);
    }
    m_bRowsChanged = TRUE;
    request_layout();
}

// Repaints synchronously, so DoPaint runs now and redraws the marked bars; m_bRepainting is set
// only while this runs. Nothing happens when no bar is marked.
void SECDockBar::RedrawBars() {
    m_bRepainting = TRUE;
    if (m_arrRedraw.GetSize() > 0 && m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    m_bRepainting = FALSE;
}

// ---- inserting and removing -----------------------------------------------------------

void SECDockBar::collapse_breaks() {
    for (int i = m_arrBars.GetSize() - 1; i >= 1; --i)
        if (m_arrBars[i].kind == Kind::row_break && m_arrBars[i - 1].kind == Kind::row_break) m_arrBars.RemoveAt(i);
    if (m_arrBars.IsEmpty() || m_arrBars[0].kind != Kind::row_break) m_arrBars.InsertAt(0, Slot{});
    if (m_arrBars[m_arrBars.GetUpperBound()].kind != Kind::row_break) m_arrBars.Add(Slot{});
}

// Every slot of the bar goes, scanned backwards so that removals leave the unscanned indices
// valid. The bar also leaves the redraw list and the active bar. Its m_pDockBar is cleared only
// when it points here, and the breaks are tidied only when a slot was removed.
void SECDockBar::ForgetBar(CControlBar* bar) {
    bool removed = false;
    for (int i = m_arrBars.GetSize() - 1; i >= 0; --i) {
        if (m_arrBars[i].kind == Kind::bar && m_arrBars[i].bar == bar) {
            m_arrBars.RemoveAt(i);
            removed = true;
        }
    }
    for (int i = m_arrRedraw.GetSize() - 1; i >= 0; --i)
        if (m_arrRedraw[i] == bar) m_arrRedraw.RemoveAt(i);
    if (m_pActiveBar == bar) m_pActiveBar = nullptr;
    if (bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
    if (removed) {
        collapse_breaks();
        m_bRowsChanged = TRUE;
    }
}

// The bar goes right after the leading break, followed by a break of its own. For example [break,
// A, break] becomes [break, X, break, A, break]. When the array holds nothing but its breaks, the
// break already there closes the new row instead.
void SECDockBar::InsertNewFirstRow(CControlBar* bar) {
    const bool only_breaks = GetDockedCount() == 0 && m_arrBars.GetSize() <= 2;
    m_arrBars.InsertAt(1, bar_slot(bar));
    if (!only_breaks) m_arrBars.InsertAt(2, Slot{});
    collapse_breaks();
    m_bRowsChanged = TRUE;
}

// Returns the slot the bar went into. When no row has any slot, even a hidden bar's, the array is
// rebuilt as [break, bar, break].
int SECDockBar::InsertBar(CControlBar* bar, const SECDockPos& position) {
    const std::vector<Row> existing = rows();
    bool has_entries = false;
    for (const Row& row : existing) has_entries = has_entries || row.end > row.start;
    if (!has_entries) {
        m_arrBars.RemoveAll();
        m_arrBars.Add(Slot{});
        m_arrBars.Add(bar_slot(bar));
        m_arrBars.Add(Slot{});
        m_bRowsChanged = TRUE;
        return 1;
    }
    const int count = int(existing.size());
    // Which row, counted from the top; past the rows means new rows at the end.
    int row_index = position.row;
    // Counted from the bottom, row 0 is the last row and -1 the one before it; a positive row lies
    // past the last row.
    if (position.flags & SEC_DOCKPOS_FROM_BOTTOM)
        row_index = position.row > 0 ? count - 1 + position.row : count - 1 + position.row;
    if (!(position.flags & SEC_DOCKPOS_FROM_BOTTOM) && position.row < 0) {
        // -1 joins the first row at its front, -2 makes a new first row, and so on.
        m_arrBars.InsertAt(1, bar_slot(bar));
        // Extra breaks collapse into one, so any row below -1 gives the same single new first row.
        for (int i = 0; i < -1 - position.row; ++i) m_arrBars.InsertAt(2, Slot{});
        collapse_breaks();
        m_bRowsChanged = TRUE;
        return 1;
    }
    // Reached only when counting from the bottom goes above the first row.
    if (row_index < 0) {
        InsertNewFirstRow(bar);
        return 1;
    }
    if (row_index >= count) {
        // Empty rows collapse, so the bar becomes the new last row.
        m_arrBars.Add(bar_slot(bar));
        m_arrBars.Add(Slot{});
        m_bRowsChanged = TRUE;
        // The bar's slot is the one just before the closing break.
        return m_arrBars.GetSize() - 2;
    }
    const Row row = existing[std::size_t(row_index)];
    // Inserting at the row's start puts the bar at the front, which is where a column of 0 or less
    // lands without SEC_DOCKPOS_FROM_END.
    int at = row.start;
    if (row.end == row.start) {
        at = row.start;
    } else if (position.flags & SEC_DOCKPOS_NEW_ROW) {
        // The break goes in first and the bar then goes before it, so the bar forms its own row
        // just before the chosen one.
        m_arrBars.InsertAt(row.start, Slot{});
        m_arrBars.InsertAt(row.start, bar_slot(bar));
        m_bRowsChanged = TRUE;
        mark_redraw(bar);
        return row.start;
    } else if (!(position.flags & SEC_DOCKPOS_FROM_END)) {
        // The bar goes before the first slot reached after passing `column` visible bars; hidden
        // bars are not counted. For example, column 2 in [A, hidden H, B, C] passes A and B and
        // inserts before C. Past the end it goes before the row's break.
        if (position.column >= 1) {
            int passed = 0;
            at = row.end;
            for (int i = row.start; i < row.end; ++i) {
                if (passed == position.column) {
                    at = i;
                    break;
                }
                CControlBar* other = GetDockedControlBar(i);
                if (other && other->IsVisible()) ++passed;
            }
        }
    } else if (position.column > 0) {
        at = row.end;
    } else {
        // Counting visible bars back from the end, column 0 puts the bar after the last visible
        // bar and -1 after the one before it. When there are too few, it goes to the row's start.
        at = row.start;
        int passed = 0;
        for (int i = row.end - 1; i >= row.start; --i) {
            CControlBar* other = GetDockedControlBar(i);
            if (other && other->IsVisible() && passed++ == -position.column) {
                at = i + 1;
                break;
            }
        }
    }
    m_arrBars.InsertAt(at, bar_slot(bar));
    // The bar now after it moves along, so it is marked for redraw; a following break gives no
    // bar, which mark_redraw ignores.
    mark_redraw(GetDockedControlBar(at + 1));
    return at;
}

// Bars without a window are ignored. The bar leaves its old dock bar before it is inserted here;
// when the old dock bar is this one, forgetting it after the insert would also remove the new
// slot. Forgetting clears m_pDockBar, which is then set to this.
void SECDockBar::DockControlBarEx(CControlBar* bar, const SECDockPos& position) {
    if (!bar || !bar->m_hWnd) return;
    const DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    if (m_bFloating) {
        // A floating frame's dock bar takes the sizing bits of what it holds.
        m_dwStyle = (m_dwStyle & ~(CBRS_SIZE_DYNAMIC | CBRS_SIZE_FIXED)) |
                    (bar->m_dwStyle & (CBRS_SIZE_DYNAMIC | CBRS_SIZE_FIXED)) | (bar->m_dwDockStyle & CBRS_FLOAT_MULTI);
        if (!(m_dwStyle & CBRS_FLOAT_MULTI))
            if (CWnd* frame = GetParent()) frame->SetWindowText(bar->GetWindowText());
    }
    // The bar takes this dock bar's alignment, all its borders, and the floating bit when this
    // dock bar floats.
    bar->SetBarStyle((bar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_FLOATING)) | align | CBRS_BORDER_ANY |
                     (m_bFloating ? CBRS_FLOATING : 0));
    if (CDockBar* old = bar->m_pDockBar) {
        if (SECDockBar* sec_old = sec_dock_bar_of(bar)) {
            sec_old->ForgetBar(bar);
            sec_old->request_layout();
        } else {
            old->RemoveControlBar(bar);
        }
    }
    InsertBar(bar, position);
    ::SetParent(bar->m_hWnd, m_hWnd);
    bar->m_pDockBar = this;
    RemovePlaceHolder(bar);
    collapse_breaks();
    request_layout();
}

// ---- dropping a dragged bar ---------------------------------------------------------------

// Rows are counted as they will be once the dragged bar has left its own place.
SECDockBar::DropPlace SECDockBar::drop_place(CControlBar* bar, CPoint point) const {
    DropPlace place;
    const bool horz = horizontal();
    CRect whole;
    GetWindowRect(&whole);
    int index = 0;
    for (const Row& row : rows()) {
        bool stays = false, any_visible = false;
        CRect band;
        std::vector<int> middles;
        for (int i = row.start; i < row.end; ++i) {
            if (m_arrBars[i].kind == Kind::bar && m_arrBars[i].bar == bar) continue;
            stays = true;
            CControlBar* other = GetDockedControlBar(i);
            if (!other || !other->m_hWnd || !other->IsVisible()) continue;
            CRect r;
            other->GetWindowRect(&r);
            band = any_visible ? CRect(std::min(band.left, r.left), std::min(band.top, r.top),
                                       std::max(band.right, r.right), std::max(band.bottom, r.bottom))
                               : r;
            any_visible = true;
            middles.push_back(horz ? r.CenterPoint().x : r.CenterPoint().y);
        }
        if (!stays) continue;
        if (any_visible) {
            if (horz) {
                band.left = whole.left, band.right = whole.right;
            } else {
                band.top = whole.top, band.bottom = whole.bottom;
            }
            if (band.PtInRect(point)) {
                const int along = horz ? point.x : point.y;
                int column = 0;
                for (int middle : middles) column += middle < along;
                place.position = SECDockPos{index, column, 0};
                place.band = band;
                return place;
            }
        }
        ++index;
    }
    place.new_row = true;
    // For a horizontal dock bar the rows stack downwards, so a mouse above the centre means a new
    // first row; for a vertical one, left of the centre.
    place.at_start = (horz ? point.y - whole.CenterPoint().y : point.x - whole.CenterPoint().x) < 0;
    // -2 asks for a new first row; a row past the last is a new last row.
    place.position = SECDockPos{place.at_start ? -2 : index, 0, 0};
    return place;
}

SECDockPos SECDockBar::DropPosition(CControlBar* bar, CPoint point) const { return drop_place(bar, point).position; }

// A new first row reports row -1. For example, a band from 0 to 800, a drag 200 wide and the mouse
// at x 750 give first = clamp(650, 0, 600) = 600, so the rectangle runs from 600 to 800.
void SECDockBar::CalcDropRect(CControlBar* bar, CPoint point, const CRect& drag, CRect& rect, int& row) const {
    const DropPlace place = drop_place(bar, point);
    row = place.new_row && place.at_start ? -1 : place.position.row;
    const bool horz = horizontal();
    if (!place.new_row) {
        // Across the row, as long as the bar's drag rectangle (at most the row), centred on the mouse.
        rect = place.band;
        const int room = horz ? rect.Width() : rect.Height();
        const int length = std::min(horz ? drag.Width() : drag.Height(), room);
        const int start = horz ? rect.left : rect.top;
        const int first = std::clamp((horz ? point.x : point.y) - length / 2, start, start + room - length);
        if (horz) {
            rect.left = first, rect.right = first + length;
        } else {
            rect.top = first, rect.bottom = first + length;
        }
        return;
    }
    // A new row along the whole side, as thick as the bar; an empty side grows from the frame's edge.
    GetWindowRect(&rect);
    const int thickness = horz ? drag.Height() : drag.Width();
    const bool empty = GetDockedVisibleCount() == 0;
    // An empty top or left side grows from its start, and an empty bottom or right side from its
    // end.
    const bool from_start = empty ? (side() & (CBRS_ALIGN_TOP | CBRS_ALIGN_LEFT)) != 0 : place.at_start;
    if (horz) {
        if (from_start)
            rect.bottom = rect.top + thickness;
        else
            rect.top = rect.bottom - thickness;
    } else {
        if (from_start)
            rect.right = rect.left + thickness;
        else
            rect.left = rect.right - thickness;
    }
}

// ---- layout ---------------------------------------------------------------------------

CSize SECDockBar::available_extent() const {
    if (m_pLayoutParams) {
        const CRect area(m_pLayoutParams->rect);
        return CSize(std::max<LONG>(area.Width(), 0), std::max<LONG>(area.Height(), 0));
    }
    CRect area;
    if (CWnd* parent = GetParent()) parent->GetClientRect(&area);
    return CSize(std::max<LONG>(area.Width(), 0), std::max<LONG>(area.Height(), 0));
}

// The bar's length along the row: its horizontal docked width or its vertical docked height.
int SECDockBar::committed_length(const SECControlBar* bar) const {
    return horizontal() ? bar->m_szHorzDock.cx : bar->m_szVertDock.cy;
}

// The thickest visible bar across the row; 0 when none is visible.
int SECDockBar::row_thickness(const Row& row) const {
    const bool horz = horizontal();
    int thickness = 0;
    for (CControlBar* bar : visible_bars(row)) {
        const CSize size = bar->CalcFixedLayout(FALSE, horz);
        thickness = std::max<int>(thickness, horz ? size.cy : size.cx);
    }
    return thickness;
}

// A splitter with the same rectangle is reused and marked used. CalcFixedLayout drops those a
// layout left unused, so entries survive from one layout to the next.
void SECDockBar::add_splitter(BOOL in_row, int type, const CRect& rect, int bar_index) {
    for (Splitter& splitter : m_arrSplitters) {
        if (splitter.m_rect == rect) {
            splitter.m_bInRow = in_row, splitter.m_nType = type, splitter.m_nBarIndex = bar_index;
            splitter.m_bUsed = TRUE;
            return;
        }
    }
    Splitter made;
    made.m_bInRow = in_row, made.m_nType = type, made.m_rect = rect, made.m_nBarIndex = bar_index;
    made.m_bUsed = TRUE;
    m_arrSplitters.push_back(made);
}

void SECDockBar::add_client_edge(int type, const CRect& rect) {
    for (ClientEdge& edge : m_arrClientEdges) {
        if (edge.m_rect == rect) {
            edge.m_nType = type, edge.m_bUsed = TRUE;
            return;
        }
    }
    m_arrClientEdges.push_back(ClientEdge{type, rect, TRUE});
}

namespace {

// Moves a bar to its place (in its dock bar's coordinates) through the batch;
// true when its size changed.
bool place_bar(CControlBar* bar, const CRect& place, HDWP* dwp, CWnd* dock_bar) {
    CRect now;
    bar->GetWindowRect(&now);
    dock_bar->ScreenToClient(&now);
    if (now == place) return false;
    const bool resized = now.Size() != place.Size();
    if (dwp && *dwp)
        *dwp = ::DeferWindowPos(*dwp, bar->m_hWnd, nullptr, place.left, place.top, place.Width(), place.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE | (resized ? 0 : SWP_NOSIZE));
    if (!bar->IsFloating() && bar->m_pDockContext) {
        bar->m_pDockContext->m_rectMRUDockPos = place;
        bar->m_pDockContext->m_uMRUDockID = UINT(dock_bar->GetDlgCtrlID());
    }
    return resized;
}

}  // namespace

// Lays out one row at `across` (pixels from the dock bar's leading edge);
// returns the room the row and its separators take.
int SECDockBar::layout_row(const Row& row, int across, int extent, HDWP* dwp) {
    const bool horz = horizontal();
    const std::vector<CControlBar*> bars = visible_bars(row);
    if (bars.empty()) return 0;  // a row with nothing shown leaves neither splitter nor gap
    const DWORD side_style = side();
    const bool fixed_row = std::all_of(bars.begin(), bars.end(), is_fixed);
    const DWORD dock_mode = horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK;
    // For example, along 100, a bar now at 250 with length 120 and an extent of 300 gives at =
    // max(100, min(250, 180)) = 180. That keeps the bar after the previous one and, room allowing,
    // inside the extent.
    if (fixed_row || m_bFloating) {
        // Bars at their own sizes one after another; a bar keeps a gap the user left before it.
        int along = 0, thickness = 0;
        for (CControlBar* bar : bars) {
            if (SECControlBar* sec = as_sec(bar)) sec->m_dwExStyle |= CBRS_EX_BORDER3D;
            CSize size = bar->CalcDynamicLayout(-1, dock_mode);
            // A vertical bar that wants its own row is stretched over the whole extent.
            if (!horz && as_sec(bar) && (as_sec(bar)->m_dwExStyle & CBRS_EX_OWN_ROW)) size.cy = extent;
            const int length = horz ? size.cx : size.cy;
            CRect now;
            bar->GetWindowRect(&now);
            ScreenToClient(&now);
            int at = std::max<int>(along, horz ? now.left : now.top);
            at = std::max(along, std::min(at, extent - length));
            const CRect place = horz ? CRect(at, across, at + size.cx, across + size.cy)
                                     : CRect(across, at, across + size.cx, at + size.cy);
            if (dwp && place_bar(bar, place, dwp, this)) mark_redraw(bar);
            along = at + length;
            thickness = std::max<int>(thickness, horz ? size.cy : size.cx);
        }
        return thickness;
    }
    // Every bar in the row is made as thick as the thickest one.
    const int thickness = row_thickness(row);
    SECDockLayoutRow numbers{{}, thickness};
    for (CControlBar* bar : bars) {
        SECDockLayoutBar& entry = numbers.bars.emplace_back();
        if (SECControlBar* sec = as_sec(bar)) {
            // A flexible bar's minimum is never under kSecMinLength, even when the bar asks for
            // less.
            entry.share = sec->m_fPctWidth, entry.minimum = std::max(kSecMinLength, sec->MinDockedLength(horz));
        } else {
            const CSize size = bar->CalcFixedLayout(FALSE, horz);
            entry.fixed_length = horz ? size.cx : size.cy;
        }
    }
    // The separator away from the client area: an edge for top and left, a row splitter for bottom and right.
    const bool edge_first = side_style == CBRS_ALIGN_TOP || side_style == CBRS_ALIGN_LEFT;
    const SECDockRowLayout layout = sec_layout_dock_row(numbers, SECDockRowPlace{across, extent, horz, edge_first});
    for (std::size_t i = 0; i < bars.size(); ++i) {
        CControlBar* bar = bars[i];
        const CRect& place = layout.bars[i];
        if (SECControlBar* sec = as_sec(bar)) {
            sec->m_dwExStyle &= ~CBRS_EX_BORDER3D;
            // The thickness is committed first and the length second.
            sec->CalcDynamicLayout(thickness, LM_COMMIT | (horz ? LM_HORZDOCK | LM_LENGTHY : LM_VERTDOCK));
            sec->CalcDynamicLayout(horz ? place.Width() : place.Height(),
                                   LM_COMMIT | (horz ? LM_HORZDOCK : LM_VERTDOCK | LM_LENGTHY));
        }
        if (dwp && place_bar(bar, place, dwp, this)) mark_redraw(bar);
    }
    // Separators are recorded only on a real layout. splitter_at searches from the last entry, so
    // for top and left rows the row splitter, added last, wins where it overlaps the in-row
    // splitters. The row splitter carries the row's start slot, and each in-row splitter the slot
    // of the bar before it.
    if (dwp) {
        const int row_splitter_type = horz ? 0 : 1, in_row_type = horz ? 1 : 0;
        add_client_edge(row_splitter_type, layout.client_edge);
        if (!edge_first) add_splitter(FALSE, row_splitter_type, layout.row_splitter, row.start);
        for (const SECDockRowLayout::InRowSplitter& splitter : layout.splitters)
            add_splitter(TRUE, in_row_type, splitter.rect, FindBar(bars[std::size_t(splitter.after)]));
        if (edge_first) add_splitter(FALSE, row_splitter_type, layout.row_splitter, row.start);
    }
    return layout.room;
}

// Without layout parameters or a batch, this only measures. A real pass opens a batch sized by the
// slot count, clears the used flags, lays out every row, ends the batch, drops the unused
// separators and clears the active bar. Rows are normalised in both kinds of pass.
CSize SECDockBar::CalcFixedLayout(BOOL stretch, BOOL) {
    const bool horz = horizontal();
    const CSize extent_size = available_extent();
    const int extent = horz ? extent_size.cx : extent_size.cy;
    const bool query = !m_pLayoutParams || !m_pLayoutParams->hDWP;
    HDWP dwp = nullptr;
    if (!query) {
        dwp = ::BeginDeferWindowPos(m_arrBars.GetSize());
        for (Splitter& splitter : m_arrSplitters) splitter.m_bUsed = FALSE;
        for (ClientEdge& edge : m_arrClientEdges) edge.m_bUsed = FALSE;
    }
    int across = 0;
    for (const Row& row : rows()) {
        CalcMinPct(row_length(row));
        NormalizeRow(row.start, m_pActiveBar);
        across += layout_row(row, across, extent, query ? nullptr : &dwp);
    }
    if (!query) {
        if (dwp) ::EndDeferWindowPos(dwp);
        std::erase_if(m_arrSplitters, [](const Splitter& splitter) { return !splitter.m_bUsed; });
        std::erase_if(m_arrClientEdges, [](const ClientEdge& edge) { return !edge.m_bUsed; });
        m_pActiveBar = nullptr;
    }
    // Only a frame's own top and left dock bars make room for the border it draws round its client area.
    if (across > 0 && (side() == CBRS_ALIGN_TOP || side() == CBRS_ALIGN_LEFT)) across += client_border();
    // The length is the extent, or 32767 when stretching; the thickness is the sum of the rows.
    return horz ? CSize(stretch ? 32767 : extent, across) : CSize(across, stretch ? 32767 : extent);
}

// 0 when sec_dock_site gives no site for the parent.
int SECDockBar::client_border() const {
    const SECDockSite* site = sec_dock_site(dynamic_cast<CFrameWnd*>(GetParent()));
    return site ? site->GetClientBorder() : 0;
}

// A dock bar that is hidden or has no alignment takes no room. Its strip is cut off the free
// rectangle, and that rectangle shrinks for what is laid out after it. For example, a top bar 60
// high in a free rectangle (0,0,800,600) is placed over 0..60 and leaves the rectangle's top at
// 60.
LRESULT SECDockBar::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!(GetStyle() & WS_VISIBLE) || !(m_dwStyle & CBRS_ALIGN_ANY)) return 0;
    m_pLayoutParams = layout;
    // m_pLayoutParams points into the caller's parameters only for this call, so available_extent
    // and CalcFixedLayout see the frame's remaining rectangle and batch.
    kit::user::OnScopeExit forget([this] { m_pLayoutParams = nullptr; });
    const bool horz = horizontal();
    CSize size = CalcFixedLayout(FALSE, horz);
    CRect free(layout->rect);
    // The size never exceeds what is free, so a full side cannot push the rectangle inside out.
    size.cx = std::clamp<LONG>(size.cx, 0, std::max<LONG>(free.Width(), 0));
    size.cy = std::clamp<LONG>(size.cy, 0, std::max<LONG>(free.Height(), 0));
    CRect place = free;
    switch (side()) {
        case CBRS_ALIGN_TOP: place.bottom = place.top + size.cy, layout->rect.top += size.cy; break;
        case CBRS_ALIGN_BOTTOM: place.top = place.bottom - size.cy, layout->rect.bottom -= size.cy; break;
        case CBRS_ALIGN_LEFT: place.right = place.left + size.cx, layout->rect.left += size.cx; break;
        default: place.left = place.right - size.cx, layout->rect.right -= size.cx; break;
    }
    if (layout->hDWP)
        layout->hDWP = ::DeferWindowPos(layout->hDWP, m_hWnd, nullptr, place.left, place.top, place.Width(),
                                        place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

// ---- painting ---------------------------------------------------------------------------

void SECDockBar::DoPaint(CDC* dc) {
    for (const ClientEdge& edge : m_arrClientEdges) edge.Draw(dc);
    for (const Splitter& splitter : m_arrSplitters) splitter.Draw(dc);
    for (int i = 0; i < m_arrRedraw.GetSize(); ++i) {
        auto* bar = static_cast<CControlBar*>(m_arrRedraw[i]);
        if (FindBar(bar) >= 0 && bar->m_hWnd)
            bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }
    m_arrRedraw.RemoveAll();
    m_bRowsChanged = FALSE;
}

// ---- splitters ----------------------------------------------------------------------------

int SECDockBar::splitter_at(CPoint point) const {
    for (int i = int(m_arrSplitters.size()) - 1; i >= 0; --i)
        if (m_arrSplitters[std::size_t(i)].m_rect.PtInRect(point)) return i;
    return -1;
}

// For an in-row splitter, n1 counts the visible bars up to and including the one before the
// splitter and n2 the rest. Each bar keeps kSecMinDragLength: a client 600 wide with three bars
// split after the first allows from kSecMinDragLength to 600 less twice kSecMinDragLength.
void SECDockBar::CalcSplitterLimits(Splitter& splitter) {
    const Row row = row_of(splitter.m_nBarIndex);
    const CRect& s = splitter.m_rect;
    if (splitter.m_bInRow) {
        const std::vector<CControlBar*> bars = visible_bars(row);
        CControlBar* before = GetDockedControlBar(splitter.m_nBarIndex);
        const auto split = std::find(bars.begin(), bars.end(), before);
        const int n1 = split == bars.end() ? 0 : int(split - bars.begin()) + 1;
        const int n2 = int(bars.size()) - n1;
        CRect client;
        GetClientRect(&client);
        const bool vertical_strip = splitter.m_nType == 1;
        splitter.m_nMin = (vertical_strip ? client.left : client.top) + kSecMinDragLength * n1;
        splitter.m_nMax = (vertical_strip ? client.right : client.bottom) - kSecMinDragLength * n2;
    } else {
        // What the frame's client area keeps, in this dock bar's coordinates.
        CRect remaining(0, 0, 0, 0);
        if (CFrameWnd* frame = GetDockingFrame()) {
            // Asks the frame, without moving anything, where its client area would be, and maps
            // that rectangle into this dock bar.
            frame->RepositionBars(0, 0xFFFF, 0xE900, CWnd::reposQuery, &remaining, nullptr, TRUE);
            frame->MapWindowPoints(this, &remaining);
        }
        const int thickness = row_thickness(row);
        switch (side()) {
            case CBRS_ALIGN_TOP:
                // A top row may shrink to kSecMinRowDrag thick, and it may grow to kSecMinRowDrag
                // short of the client area's far edge, but that limit never lies before where the
                // splitter is now.
                splitter.m_nMin = s.top - thickness + kSecMinRowDrag;
                splitter.m_nMax = std::max<int>(remaining.bottom - kSecMinRowDrag, s.bottom);
                break;
            case CBRS_ALIGN_BOTTOM:
                splitter.m_nMin = std::min<int>(remaining.top + kSecMinRowDrag, s.top);
                splitter.m_nMax = s.bottom + thickness - kSecMinRowDrag;
                break;
            case CBRS_ALIGN_LEFT:
                splitter.m_nMin = s.left - thickness + kSecMinRowDrag;
                splitter.m_nMax = std::max<int>(remaining.right - kSecMinRowDrag, s.right);
                break;
            default:
                splitter.m_nMin = std::min<int>(remaining.left + kSecMinRowDrag, s.left);
                splitter.m_nMax = s.right + thickness - kSecMinRowDrag;
                break;
        }
    }
    // Limits that would cross (a bar or frame too small for them) hold the splitter at the minimum.
    splitter.m_nMax = std::max(splitter.m_nMax, splitter.m_nMin + kSecSplitterSize);
}

// A positive delta moves the splitter down or right.
void SECDockBar::ApplySplitterMove(const Splitter& splitter, int delta) {
    if (delta == 0) return;
    m_bRowsChanged = TRUE;
    const bool horz = horizontal();
    const Row row = row_of(splitter.m_nBarIndex);
    if (!splitter.m_bInRow) {
        // The row grows toward the client area by what the splitter moved that way.
        const int grow = (side() == CBRS_ALIGN_TOP || side() == CBRS_ALIGN_LEFT) ? delta : -delta;
        const int thickness = std::max(0, row_thickness(row) + grow);
        for (SECControlBar* bar : flexible_bars(row)) {
            bar->CalcDynamicLayout(thickness, LM_COMMIT | (horz ? LM_HORZDOCK | LM_LENGTHY : LM_VERTDOCK));
            mark_redraw(bar);
        }
        request_layout();
        return;
    }
    const std::vector<SECControlBar*> bars = flexible_bars(row);
    CRect client;
    GetClientRect(&client);
    const int length_for_bars =
        (horz ? client.Width() : client.Height()) - kSecSplitterSize * (int(visible_bars(row).size()) - 1);
    // The minimum share here is worked out from this length rather than from row_length.
    if (length_for_bars <= 0) return;  // nothing to share out
    CalcMinPct(length_for_bars);
    CControlBar* before = GetDockedControlBar(splitter.m_nBarIndex);
    const auto split = std::find(bars.begin(), bars.end(), before);
    // Only a flexible bar with another flexible bar after it can trade length; k and the
    // neighbours are counted among the flexible bars only.
    if (split == bars.end() || split + 1 == bars.end()) return;
    const std::size_t k = std::size_t(split - bars.begin());
    std::vector<int> lengths;
    for (SECControlBar* bar : bars) lengths.push_back(committed_length(bar));
    // The side that grows takes from the other side's bars, nearest first, each keeping its minimum.
    const int wanted = std::abs(delta);
    int taken = 0;
    // For example lengths 200, 150 and 100, kSecMinLength 50, a split after the first bar and a
    // delta of +180: the second bar gives 100 and the third gives 50, so the first bar grows by
    // 150 to 350.
    if (delta > 0) {
        for (std::size_t i = k + 1; i < bars.size() && taken < wanted; ++i) {
            const int give = std::clamp(lengths[i] - kSecMinLength, 0, wanted - taken);
            lengths[i] -= give, taken += give;
        }
        lengths[k] += taken;
    } else {
        // For a negative delta, the bars from the split one back to the first give length, nearest
        // first, and the bar after the split takes it.
        for (std::size_t i = k + 1; i-- > 0 && taken < wanted;) {
            const int give = std::clamp(lengths[i] - kSecMinLength, 0, wanted - taken);
            lengths[i] -= give, taken += give;
        }
        lengths[k + 1] += taken;
    }
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (lengths[i] == committed_length(bars[i])) continue;
        // Only bars whose length changed get a new share (their length over the room, at least the
        // minimum) and a committed length.
        bars[i]->m_fPctWidth = std::max(m_fMinPct, float(lengths[i]) / float(length_for_bars));
        bars[i]->CalcDynamicLayout(lengths[i], LM_COMMIT | (horz ? LM_HORZDOCK : LM_VERTDOCK | LM_LENGTHY));
        mark_redraw(bars[i]);
    }
    request_layout();
}

// Refused while any window holds the mouse capture or a drag is already under way. It works on a
// copy whose limits are set for this drag, and returns TRUE only when a move was applied.
BOOL SECDockBar::TrackSplitter(const Splitter& pressed, CPoint point) {
    if (::GetCapture() || m_bTracking) return FALSE;
    Splitter splitter = pressed;
    CalcSplitterLimits(splitter);
    CFrameWnd* frame = GetDockingFrame();
    CWnd* draw_on = frame ? static_cast<CWnd*>(frame) : this;
    const bool moves_vertically = splitter.m_nType == 0;
    const int original = moves_vertically ? splitter.m_rect.top : splitter.m_rect.left;
    // The offset of the press within the strip, so the strip keeps its place under the mouse
    // instead of jumping to it.
    const int grab = (moves_vertically ? point.y : point.x) - original;
    int near_edge = original;

    // The tracker: the strip one pixel narrower on its long sides, in the frame's coordinates.
    const auto tracker_at = [&](int edge) {
        CRect r = splitter.m_rect;
        if (moves_vertically) {
            r.OffsetRect(0, edge - original);
            r.DeflateRect(1, 0);
        } else {
            r.OffsetRect(edge - original, 0);
            r.DeflateRect(0, 1);
        }
        MapWindowPoints(draw_on, &r);
        return r;
    };
    CClientDC dc(draw_on);
    CRect last;
    bool drawn = false;
    const CSize thickness(5, 5);
    const auto draw_tracker = [&](const CRect* at) {
        dc.DrawDragRect(at, at ? thickness : CSize(0, 0), drawn ? &last : nullptr, thickness);
        drawn = at != nullptr;
        if (at) last = *at;
    };

    // Every way out erases the tracker, unlocks the frame's updates and clears the drag flag.
    m_bTracking = TRUE;
    // The lock is undone only when it was taken.
    const bool locked = frame && ::LockWindowUpdate(frame->m_hWnd);
    kit::user::OnScopeExit finish([&] {
        if (drawn) {
            const CRect empty(0, 0, 0, 0);
            dc.DrawDragRect(&empty, CSize(0, 0), &last, thickness);
        }
        if (locked) ::LockWindowUpdate(nullptr);
        m_bTracking = FALSE;
    });
    // Pending painting is done before the first tracker is drawn.
    UpdateWindow();
    if (frame) frame->UpdateWindow();
    const CRect first = tracker_at(near_edge);
    draw_tracker(&first);

    const kit::user::LoopStep step = kit::user::run_capture_loop(m_hWnd, [&](const MSG& msg) {
        switch (msg.message) {
            case WM_MOUSEMOVE:
            case WM_LBUTTONUP: {
                CPoint at = AfxPointOf(msg.lParam);
                // Mouse messages for other windows are mapped into this dock bar's coordinates
                // before the edge is worked out.
                if (msg.hwnd != m_hWnd) ::MapWindowPoints(msg.hwnd, m_hWnd, &at, 1);
                const int edge =
                    sec_track_splitter_edge(moves_vertically ? at.y : at.x, grab, splitter.m_nMin, splitter.m_nMax);
                if (edge != near_edge) {
                    near_edge = edge;
                    const CRect next = tracker_at(near_edge);
                    draw_tracker(&next);
                }
                // Releasing the button ends the drag with the last edge; Escape or the right
                // button cancels it, and a cancel gives a delta of 0.
                return msg.message == WM_LBUTTONUP ? kit::user::LoopStep::finished : kit::user::LoopStep::keep_going;
            }
            case WM_KEYDOWN:
                return msg.wParam == WPARAM(VK_ESCAPE) ? kit::user::LoopStep::cancelled
                                                       : kit::user::LoopStep::keep_going;
            case WM_RBUTTONDOWN: return kit::user::LoopStep::cancelled;
            default: return kit::user::LoopStep::keep_going;
        }
    });
    const int delta = step == kit::user::LoopStep::finished ? near_edge - original : 0;
    if (delta == 0) return FALSE;
    ApplySplitterMove(splitter, delta);
    return TRUE;
}

// ---- mouse ----------------------------------------------------------------------------------

void SECDockBar::OnLButtonDown(UINT flags, CPoint point) {
    const int index = splitter_at(point);
    if (index < 0) {
        Default();
        return;
    }
    // The splitter is copied, so tracking does not rely on the vector entry.
    const Splitter pressed = m_arrSplitters[std::size_t(index)];
    TrackSplitter(pressed, point);
}

void SECDockBar::OnMouseMove(UINT flags, CPoint point) {
    const int index = splitter_at(point);
    if (index < 0) {
        ::SetCursor(sec_sys_colors().arrow);
    } else {
        ::SetCursor(::LoadCursor(nullptr, m_arrSplitters[std::size_t(index)].m_nType == 1 ? IDC_SIZEWE : IDC_SIZENS));
    }
    Default();
}

BOOL SECDockBar::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
    // Over the dock bar itself the cursor follows the splitters (WM_MOUSEMOVE sets it).
    if (wnd == this && hit == HTCLIENT) return TRUE;
    return BOOL(Default());
}

void SECDockBar::OnDestroy() {
    // The separators go before the base class destroys the window; the next layout records them
    // again.
    m_arrSplitters.clear();
    m_arrClientEdges.clear();
    CDockBar::OnDestroy();
}
