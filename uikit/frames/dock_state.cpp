// Collecting a frame's docking layout, checking a saved one against the frame
// and applying it whole, and the three forms of the layout as a whole.
#include "uikit/frames/dock_state.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "uikit/frames/bar_host.h"
#include "uikit/frames/control_bar.h"
#include "uikit/frames/dock_bar.h"
#include "uikit/frames/dock_context.h"
#include "uikit/frames/dock_site.h"
#include "uikit/frames/frame_bar.h"

// Registers the class's runtime information so IsKindOf and the runtime-class lookups treat
// SECDockState as a CDockState.
IMPLEMENT_DYNAMIC(SECDockState, CDockState)

namespace {

constexpr int kMaxSavedSize = 32767;  // a saved size past this is clamped, not laid out

// Dock bar ids form one contiguous range from the top dock bar to the floating one, and
// AFX_IDW_DOCKBAR_FLOAT is inside it; check uses this both to route a record and to refuse a
// docked bar whose id falls in that range.
bool is_dock_bar_id(UINT id) { return id >= AFX_IDW_DOCKBAR_TOP && id <= AFX_IDW_DOCKBAR_FLOAT; }

CSize screen_size() { return CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)); }

// Gives null for a null bar as well as for any bar that is not a CDockBar, so callers can apply it
// straight to GetControlBar or m_pBar results.
CDockBar* as_dock_bar(CControlBar* bar) {
    return bar && bar->IsKindOf(RUNTIME_CLASS(CDockBar)) ? static_cast<CDockBar*>(bar) : nullptr;
}

// The bar manager a toolkit frame keeps.
SECControlBarManager* manager_of(CFrameWnd* frame) {
    SECDockSite* site = sec_dock_site(frame);
    return site ? site->GetControlBarManager() : nullptr;
}

// A toolkit frame whose bars can live in its MDI area.
bool is_mdi_site(CFrameWnd* frame) {
    SECDockSite* site = sec_dock_site(frame);
    return site && site->IsMDISite();
}

// A dock bar outside the frame's own four: the body of a floating frame or of a bar-hosting MDI child.
bool is_outer_dock_bar(CDockBar* dock_bar, CFrameWnd* frame) { return dock_bar && dock_bar->GetParent() != frame; }

// Null for a null dock bar and for a dock bar whose parent is not a frame; callers treat null as
// "no host to move, show or destroy".
CFrameWnd* frame_of_outer(CDockBar* dock_bar) {
    CWnd* parent = dock_bar ? dock_bar->GetParent() : nullptr;
    return parent && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(parent) : nullptr;
}

// Expects a non-null dock bar; only a toolkit dock bar can carry the MDI child mark.
bool is_mdi_child_dock_bar(CDockBar* dock_bar) {
    return dock_bar->IsKindOf(RUNTIME_CLASS(SECDockBar)) && static_cast<SECDockBar*>(dock_bar)->m_bMDIChild;
}

// Moves a window rectangle into an area: whole when it fits, else its top-left corner.
CPoint inside(const CRect& window, const CRect& area) {
    CPoint at = window.TopLeft();
    at.x = std::max<int>(area.left, std::min<int>(at.x, area.right - window.Width()));
    at.y = std::max<int>(area.top, std::min<int>(at.y, area.bottom - window.Height()));
    return at;
}

// A saved window's size brought between the smallest a window can be sized to and the area.
CSize size_within(const CRect& window, const CRect& area) {
    // Works in 64 bits so right minus left of extreme saved coordinates cannot overflow. The upper
    // bound is raised to the smallest size when the area is narrower than that, keeping clamp's
    // low <= high. Example: a saved width of -50 becomes SM_CXMIN; 3000 in a 1280-wide area
    // becomes 1280.
    const auto fit = [](std::int64_t low, std::int64_t high, int smallest, int largest) {
        return int(std::clamp<std::int64_t>(high - low, smallest, std::max(smallest, largest)));
    };
    return CSize(fit(window.left, window.right, ::GetSystemMetrics(SM_CXMIN), area.Width()),
                 fit(window.top, window.bottom, ::GetSystemMetrics(SM_CYMIN), area.Height()));
}

// When the work area cannot be read or is empty, the whole primary screen from (0,0) is used
// instead.
CPoint onto_screen(const CRect& window) {
    CRect work;
    if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0) || work.IsRectEmpty())
        work = CRect(CPoint(0, 0), screen_size());
    return inside(window, work);
}

os::Status fault(const std::string& text) { return os::plain_error(text); }

// Used in every fault message. Example: id 42 with class SECControlBar gives "bar 42
// (SECControlBar)"; an empty class name gives just "bar 42".
std::string bar_name(const SECControlBarInfo& info) {
    return "bar " + std::to_string(info.m_nBarID) +
           (info.m_strClassName.IsEmpty() ? std::string() : " (" + std::string(info.m_strClassName) + ")");
}

}  // namespace

// ---- the bar's own record --------------------------------------------------------------

void SECControlBar::GetBarInfo(SECControlBarInfo* info) {
    // The framework fills the common fields first; the toolkit fields below overwrite or add to
    // them.
    CControlBar::GetBarInfo(info);
    // Keeps the low 16 bits, the range that check accepts on the way back in.
    info->m_nBarID &= kSecMaxBarID;
    // The most recent dock position is copied only once the dock context has recorded a dock id;
    // otherwise the record keeps what the framework part wrote.
    if (m_pDockContext && m_pDockContext->m_uMRUDockID) {
        info->m_uMRUDockID = m_pDockContext->m_uMRUDockID;
        info->m_rectMRUDockPos = m_pDockContext->m_rectMRUDockPos;
        info->m_dwMRUFloatStyle = m_pDockContext->m_dwMRUFloatStyle;
        info->m_ptMRUFloatPos = m_pDockContext->m_ptMRUFloatPos;
    }
    info->m_szHorzDock = m_szHorzDock, info->m_szVertDock = m_szVertDock, info->m_szFloat = m_szFloat;
    info->m_dwPrevDockStyle = m_dwPrevDockStyle;
    info->m_dwDockStyle = m_dwDockStyle;
    const SECDockBar* dock_bar = sec_dock_bar_of(this);
    // A bar in a toolkit dock bar saves the share its rows currently give it; any other bar saves
    // its own m_fPctWidth.
    info->m_fPctWidth = dock_bar ? dock_bar->SavedShare(this) : m_fPctWidth;
    info->m_dwStyle = m_dwStyle;
    info->m_dwExStyle = m_dwExStyle;
    // A manager passed with the record takes precedence over the bar's own. With neither,
    // m_nTypeID is left as it was, which is 0 on a fresh record.
    if (m_pManager || info->m_pManager) {
        SECControlBarManager* manager = info->m_pManager ? info->m_pManager : m_pManager;
        info->m_nTypeID = manager->GetBarTypeID(this);
    }
    if (m_pDockContext) info->m_bPrevFloating = static_cast<SECDockContext*>(m_pDockContext)->m_bWasFloating;
    // The recorded class name is what lets a restore make the bar again through FindRuntimeClass.
    info->m_strClassName = GetRuntimeClass()->m_lpszClassName;
    info->m_strWindowName = GetWindowText();
    // Called last, so a derived bar's extra record sees every field above already filled.
    GetBarInfoEx(info);
}

void SECControlBar::SetBarInfo(SECControlBarInfo* info, CFrameWnd* frame) {
    // A saved width of 32767 leaves the remembered width as it is.
    if (info->m_nMRUWidth != 32767) m_sizeMRU.cx = int(info->m_nMRUWidth);
    m_szHorzDock = info->m_szHorzDock, m_szVertDock = info->m_szVertDock, m_szFloat = info->m_szFloat;
    m_dwPrevDockStyle = info->m_dwPrevDockStyle;
    // Only the alignment and multi-float bits come back from a saved dock style, and the dock
    // context is given the same filtered value.
    m_dwDockStyle = info->m_dwDockStyle & (CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI);
    if (m_pDockContext) m_pDockContext->m_dwDockStyle = m_dwDockStyle;
    // The current and saved shares both take the record's value, and row sharing is reset, so the
    // dock bar works out its rows afresh.
    m_fPctWidth = m_fSavedPctWidth = info->m_fPctWidth;
    m_bRowShare = FALSE;
    // Where a bar sits (its side, floating or not) is the dock bars' to say.
    const DWORD placed = m_pDockBar ? CBRS_ALIGN_ANY | CBRS_FLOATING : 0;
    // Bits outside CBRS_ALL always stay as the bar has them. When the bar is docked, its current
    // side and floating bits also stay and every other CBRS bit comes from the record; a bar not
    // in a dock bar takes all its CBRS bits from the record.
    m_dwStyle = (m_dwStyle & (~CBRS_ALL | placed)) | (info->m_dwStyle & CBRS_ALL & ~placed);
    // The remembered dock and float positions are restored only for records marked as docking and
    // only on bars that have a dock context.
    if (info->m_bDocking && m_pDockContext) {
        m_pDockContext->m_uMRUDockID = info->m_uMRUDockID;
        m_pDockContext->m_rectMRUDockPos = info->m_rectMRUDockPos;
        m_pDockContext->m_dwMRUFloatStyle = info->m_dwMRUFloatStyle;
        m_pDockContext->m_ptMRUFloatPos = info->m_ptMRUFloatPos;
    }
    if (m_pDockContext) static_cast<SECDockContext*>(m_pDockContext)->m_bWasFloating = info->m_bPrevFloating;
    // The extra state is applied before the framework part shows or hides the bar.
    if (info->m_pInfoEx) SetBarInfoEx(info, frame);
    // The dock bars place the bar; the framework's part shows or hides it.
    CControlBar::SetBarInfo(info, frame);
}

// Only CBRS bits from the record join WS_CHILD, so the window is made hidden and visibility is
// left to SetBarInfo.
BOOL SECControlBar::CreateBarFromInfo(CFrameWnd* frame, SECControlBarInfo* info) {
    return Create(frame, info->m_strWindowName, WS_CHILD | (info->m_dwStyle & CBRS_ALL), info->m_dwExStyle,
                  info->m_nBarID);
}

// ---- the whole layout ----------------------------------------------------------------------

SECDockState::~SECDockState() { Clear(); }

// The state owns its records: each is deleted before the array is emptied, so calling Clear twice,
// or on an empty state, does no harm.
void SECDockState::Clear() {
    for (int i = 0; i < m_arrBarInfo.GetSize(); ++i) delete GetInfo(i);
    m_arrBarInfo.RemoveAll();
}

// A null or empty name gives null without any lookup, so a record without a class name never
// matches a class.
CRuntimeClass* SECDockState::FindRuntimeClass(const char* name) {
    return name && *name ? CRuntimeClass::FromName(name) : nullptr;
}

// The running count is each record's index, so saved records are numbered densely from 0 even when
// some decline. Example: with records A, B and C where B declines, A is written as Bar0 and C as
// Bar1, and "Bars" is 2, which is the count LoadState reads back.
void SECDockState::SaveState(const char* profile) {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    int saved = 0;
    for (int i = 0; i < GetInfoCount(); ++i) saved += GetInfo(i)->SaveState(profile, saved) ? 1 : 0;
    const CString summary = AfxFormat("%s-Summary", profile);
    // The screen size is stored with the layout so a loader knows the screen it was made on.
    const CSize screen = screen_size();
    app->WriteProfileInt(summary, "Bars", saved);
    app->WriteProfileInt(summary, "ScreenCX", screen.cx);
    app->WriteProfileInt(summary, "ScreenCY", screen.cy);
}

os::Status SECDockState::LoadState(const char* profile) {
    // Clearing first means a failed load never leaves part of an earlier layout behind.
    Clear();
    CWinApp* app = AfxGetApp();
    if (!app) return fault("there is no application profile");
    const CString summary = AfxFormat("%s-Summary", profile);
    const int bars = int(app->GetProfileInt(summary, "Bars", 0));
    // A count outside 0..kSecMaxSavedBars is damage and is refused before any record is made.
    if (bars < 0 || bars > kSecMaxSavedBars) return fault("it claims " + std::to_string(bars) + " bars");
    m_sizeSavedScreen =
        CSize(int(app->GetProfileInt(summary, "ScreenCX", 0)), int(app->GetProfileInt(summary, "ScreenCY", 0)));
    for (int i = 0; i < bars; ++i) {
        // Each record joins the array before it is read, so the Clear on failure deletes it too.
        SECControlBarInfo* info = CreateBarInfo(m_pManager);
        add(info);
        // The first bad record discards everything read so far and its status goes back to the
        // caller.
        if (os::Status loaded = info->LoadState(profile, i, this); !loaded) {
            Clear();
            return loaded;
        }
    }
    return {};
}

BOOL SECDockState::SaveState(SECPersistentTreeNode* parent) {
    // Without a parent, or when no child node is made, FALSE is returned and nothing is written.
    SECPersistentTreeNode* node = parent ? parent->AddChild("DockState") : nullptr;
    if (!node) return FALSE;
    int saved = 0;
    // Records are numbered densely in the same way as the profile form, each writing its own child
    // under the node.
    for (int i = 0; i < GetInfoCount(); ++i) saved += GetInfo(i)->SaveState(node, saved) ? 1 : 0;
    const CSize screen = screen_size();
    node->SetIntValue("Bars", saved);
    node->SetIntValue("ScreenCX", screen.cx);
    node->SetIntValue("ScreenCY", screen.cy);
    return TRUE;
}

os::Status SECDockState::LoadState(SECPersistentTreeNode* root) {
    Clear();
    SECPersistentTreeNode* node = root ? root->FindChildNode("DockState") : nullptr;
    if (!node) return fault("no layout was saved there");
    int bars = 0, cx = 0, cy = 0;
    // Missing values read as 0, so a node without "Bars" loads as an empty layout.
    node->GetIntValue("Bars", &bars, 0);
    node->GetIntValue("ScreenCX", &cx, 0);
    node->GetIntValue("ScreenCY", &cy, 0);
    if (bars < 0 || bars > kSecMaxSavedBars) return fault("it claims " + std::to_string(bars) + " bars");
    m_sizeSavedScreen = CSize(cx, cy);
    for (int i = 0; i < bars; ++i) {
        // Children are looked up by index up to the saved count only, so a child numbered past the
        // count is never read.
        SECPersistentTreeNode* child = node->FindChildNode(AfxFormat("Bar-%d", i));
        if (!child) continue;  // a bar left out when saving
        SECControlBarInfo* info = CreateBarInfo(m_pManager);
        add(info);
        if (os::Status loaded = info->LoadState(child, this); !loaded) {
            Clear();
            return loaded;
        }
    }
    return {};
}

void SECDockState::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        const CSize screen = screen_size();
        int saved = 0;
        // The count comes before the records in the stream, so it is taken first; the same
        // IsWorthSaving test in both passes keeps the count and the records in step.
        for (int i = 0; i < GetInfoCount(); ++i) saved += GetInfo(i)->IsWorthSaving() ? 1 : 0;
        // The header is the version, the screen width and height as LONGs, then a 16-bit count of
        // records.
        ar << kPlacementVersion << LONG(screen.cx) << LONG(screen.cy) << WORD(saved);
        for (int i = 0; i < GetInfoCount(); ++i)
            if (GetInfo(i)->IsWorthSaving()) GetInfo(i)->Serialize(ar, this);
        return;
    }
    Clear();
    DWORD version = 0;
    ar >> version;
    // A version of 0, or one newer than kPlacementVersion, makes the archive a bad schema.
    if (version == 0 || version > kPlacementVersion) AfxThrowArchiveException(CArchiveException::badSchema);
    // While records are read, m_dwVersion holds the archive's version, so each record's Serialize
    // can tell which fields the stream carries.
    m_dwVersion = version;
    // Version 1 archives carry no screen size; the two LONGs are read only from version 2 on.
    if (version > 1) {
        LONG cx = 0, cy = 0;
        ar >> cx >> cy;
        m_sizeSavedScreen = CSize(cx, cy);
    }
    WORD count = 0;
    ar >> count;
    if (count > kSecMaxSavedBars) AfxThrowArchiveException(CArchiveException::badSchema);
    for (WORD i = 0; i < count; ++i) {
        SECControlBarInfo* info = CreateBarInfo(m_pManager);
        // The record is added before it is read, so a throw part way through leaves it owned by
        // the state and freed by the caller's Clear or the destructor.
        add(info);
        info->Serialize(ar, this);
    }
    // Reset to the current version so a later store writes the current form.
    m_dwVersion = kPlacementVersion;
}

os::Status SECDockState::LoadState(CArchive& ar) {
    // Only CArchiveException is caught: end of file is reported as a cut-short record, and every
    // other cause as a count or version out of range.
    try {
        Serialize(ar);
    } catch (CArchiveException* error) {
        const bool short_input = error->m_cause == CArchiveException::endOfFile;
        // The caught exception object is deleted before returning, as MFC requires of caught
        // exception pointers.
        error->Delete();
        Clear();
        return fault(short_input ? "a record is cut short" : "a count or version is out of range");
    }
    return {};
}

// ---- from the frame --------------------------------------------------------------------

void SECDockState::GetFrameState(CFrameWnd* frame) {
    Clear();
    if (!frame) return;
    // A manager is taken from the frame's dock site only when none was given.
    if (!m_pManager) m_pManager = manager_of(frame);
    std::vector<CDockBar*> outer;
    const auto record_dock_bar = [&](CDockBar* dock_bar) {
        SECControlBarInfo* info = CreateBarInfo(m_pManager);
        dock_bar->GetBarInfo(static_cast<CControlBarInfo*>(info));
        // The id comes from the window's control id, kept to 16 bits, rather than from the
        // framework's value.
        info->m_nBarID = UINT(dock_bar->GetDlgCtrlID()) & kSecMaxBarID;
        info->m_bDockBar = TRUE;
        info->m_dwStyle = dock_bar->m_dwStyle;
        info->m_strClassName = dock_bar->GetRuntimeClass()->m_lpszClassName;
        // A dock bar outside the frame whose parent is a frame counts as floating. Its place is
        // saved as that host's screen top-left or, for an MDI child, as the whole window placement
        // with a zero point.
        if (CFrameWnd* host = is_outer_dock_bar(dock_bar, frame) ? frame_of_outer(dock_bar) : nullptr) {
            info->m_bFloating = TRUE;
            info->m_bVisible = TRUE;  // its bars say whether the frame shows
            info->m_bHorz = (dock_bar->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
            if (is_mdi_child_dock_bar(dock_bar)) {
                info->m_bMDIChild = TRUE;
                info->m_pointPos = CPoint(0, 0);
                info->m_wpMDIChild.length = sizeof(WINDOWPLACEMENT);
                ::GetWindowPlacement(host->m_hWnd, &info->m_wpMDIChild);
            } else {
                CRect place;
                host->GetWindowRect(&place);
                info->m_pointPos = place.TopLeft();
            }
        }
        add(info);
    };
    // One walk of the frame's bar list: toolkit dock bars are recorded where they stand, plain
    // dock bars and non-toolkit bars are skipped, and each toolkit bar is recorded with its outer
    // holder queued.
    for (POSITION p = frame->m_listControlBars.GetHeadPosition(); p;) {
        auto* bar = static_cast<CControlBar*>(frame->m_listControlBars.GetNext(p));
        // Bars without a window yet are skipped.
        if (!bar->m_hWnd) continue;
        if (CDockBar* dock_bar = as_dock_bar(bar)) {
            if (dock_bar->IsKindOf(RUNTIME_CLASS(SECDockBar))) record_dock_bar(dock_bar);
            continue;
        }
        SECControlBar* sec = as_sec(bar);
        if (!sec) continue;
        SECControlBarInfo* info = CreateBarInfo(m_pManager);
        sec->GetBarInfo(info);
        add(info);
        // A floating frame that holds a dockable frame is the application's to make again.
        CDockBar* holder = bar->m_pDockBar;
        if (is_outer_dock_bar(holder, frame) && !bar->IsKindOf(RUNTIME_CLASS(SECFrameBar)) &&
            std::find(outer.begin(), outer.end(), holder) == outer.end())
            outer.push_back(holder);
    }
    // Queued holders are recorded after the walk, so each outer dock bar gets one record however
    // many bars float in it, and it follows those bars in the array.
    for (CDockBar* dock_bar : outer) record_dock_bar(dock_bar);
}

void SECDockState::RemoveStaleIDs() {
    // Each bar's placeholder is removed from the rows of every dock bar except the docked one it
    // last docked to; floating dock bars always lose it. Example: bar 5 last docked at the top
    // keeps its placeholder there and loses it from the other sides and from every floating dock
    // bar.
    for (int i = 0; i < GetInfoCount(); ++i) {
        const SECControlBarInfo* bar = GetInfo(i);
        if (bar->m_bDockBar) continue;
        const UINT placeholder = bar->m_nBarID | CDockBar::kPlaceholderFlag;
        for (int j = 0; j < GetInfoCount(); ++j) {
            SECControlBarInfo* dock = GetInfo(j);
            if (!dock->m_bDockBar || (!dock->m_bFloating && dock->m_nBarID == bar->m_uMRUDockID)) continue;
            for (int k = dock->m_arrBarID.GetSize() - 1; k >= 0; --k)
                if (dock->m_arrBarID[k] == placeholder) dock->m_arrBarID.RemoveAt(k);
        }
    }
    // Within each dock bar, a nonzero id repeated later is dropped and the first kept, trailing
    // zeros are trimmed and one zero ends a non-empty list. Example: [3,0,3,4,0,0] becomes
    // [3,0,4,0,0], then [3,0,4], then [3,0,4,0].
    for (int j = 0; j < GetInfoCount(); ++j) {
        CUIntArray& ids = GetInfo(j)->m_arrBarID;
        // Taking entries out (rather than zeroing them) keeps the rows as they were.
        for (int k = ids.GetSize() - 1; k >= 0; --k) {
            bool repeat = false;
            for (int m = 0; m < k && !repeat; ++m) repeat = ids[k] != 0 && ids[m] == ids[k];
            if (repeat) ids.RemoveAt(k);
        }
        while (ids.GetSize() > 0 && ids[ids.GetUpperBound()] == 0) ids.RemoveAt(ids.GetUpperBound());
        if (ids.GetSize() > 0) ids.Add(0);
    }
}

// ---- onto the frame ------------------------------------------------------------------------

void SECDockState::skip_bars_not_made_here(CFrameWnd* frame) {
    std::set<UINT> skipped;
    for (int i = 0; i < GetInfoCount(); ++i) {
        const SECControlBarInfo* info = GetInfo(i);
        // Dock bar records, and bars the frame already has, are never skipped.
        if (info->m_bDockBar || frame->GetControlBar(info->m_nBarID)) continue;
        // A document window's bar comes only with its document's frame, under an id of that moment; an
        // id another window of the frame has (the MDI area's, which document bars once took) names no
        // bar of this frame.
        CRuntimeClass* cls = FindRuntimeClass(info->m_strClassName);
        const bool document_bar = cls && cls->IsDerivedFrom(RUNTIME_CLASS(SECFrameBar));
        if (document_bar || frame->GetDlgItem(int(info->m_nBarID))) skipped.insert(info->m_nBarID);
    }
    // The skipped ids are removed before check runs, so check never sees them.
    leave_out(skipped);
}

void SECDockState::leave_out(const std::set<UINT>& ids) {
    if (ids.empty()) return;
    // Walks backwards so RemoveAt does not shift entries not yet visited; dock bar records
    // themselves are never removed.
    for (int i = GetInfoCount() - 1; i >= 0; --i) {
        SECControlBarInfo* info = GetInfo(i);
        if (info->m_bDockBar || !ids.count(info->m_nBarID)) continue;
        delete info;
        m_arrBarInfo.RemoveAt(i);
    }
    // Nor do the rows keep a place for them; the row breaks left over fold together as the rows are read.
    for (int j = 0; j < GetInfoCount(); ++j) {
        CUIntArray& slots = GetInfo(j)->m_arrBarID;
        // Both plain and placeholder slots for the id go, while zero row breaks stay.
        for (int k = slots.GetSize() - 1; k >= 0; --k)
            if (slots[k] != 0 && ids.count(slots[k] & ~CDockBar::kPlaceholderFlag)) slots.RemoveAt(k);
    }
}

os::Status SECDockState::check(CFrameWnd* frame) const {
    if (GetInfoCount() > kSecMaxSavedBars)
        return fault("it holds more than " + std::to_string(kSecMaxSavedBars) + " bars");
    // ids holds docked dock bar ids and bar ids in one set; docked holds every real id placed in
    // any row, across all dock bars.
    std::set<UINT> ids, docked;
    for (int i = 0; i < GetInfoCount(); ++i) {
        const SECControlBarInfo& info = *GetInfo(i);
        const std::string name = bar_name(info);
        CRuntimeClass* cls = FindRuntimeClass(info.m_strClassName);
        // A named class that is not registered is damage; an empty name passes and is matched
        // against the frame's existing bar below.
        if (!info.m_strClassName.IsEmpty() && !cls) return fault(name + ": no such class");
        if (info.m_bDockBar || is_dock_bar_id(info.m_nBarID)) {
            // A record must be both marked as a dock bar and carry a dock bar id, and be floating
            // exactly when that id is AFX_IDW_DOCKBAR_FLOAT. Example: a record marked floating
            // with AFX_IDW_DOCKBAR_TOP fails.
            if (!info.m_bDockBar || !is_dock_bar_id(info.m_nBarID) ||
                (info.m_bFloating != (info.m_nBarID == AFX_IDW_DOCKBAR_FLOAT)))
                return fault(name + ": a dock bar id on something else, or the reverse");
            if (cls && !cls->IsDerivedFrom(RUNTIME_CLASS(CDockBar))) return fault(name + ": not a dock bar class");
            if (info.m_bMDIChild && !is_mdi_site(frame))
                return fault(name + ": an MDI child's dock bar for a frame without MDI children");
            // A docked dock bar must already exist in the frame. Floating ones are made later and
            // are kept out of ids, so several may share the float id.
            if (!info.m_bFloating && !as_dock_bar(frame->GetControlBar(info.m_nBarID)))
                return fault(name + ": the frame has no such dock bar");
            if (!info.m_bFloating && !ids.insert(info.m_nBarID).second) return fault(name + ": saved twice");
            for (int k = 0; k < info.m_arrBarID.GetSize(); ++k) {
                const UINT slot = info.m_arrBarID[k];
                const UINT id = slot & ~CDockBar::kPlaceholderFlag;
                // A zero slot is a row break.
                if (slot == 0) continue;
                if (id == 0 || id > kSecMaxBarID || is_dock_bar_id(id))
                    return fault(name + ": a docked bar's id is out of range");
                // Placeholders may repeat across dock bars, but a real id may fill only one slot
                // in the whole layout.
                if (!(slot & CDockBar::kPlaceholderFlag) && !docked.insert(id).second)
                    return fault(name + ": bar " + std::to_string(id) + " is docked twice");
            }
            continue;
        }
        if (info.m_nBarID == 0 || info.m_nBarID > kSecMaxBarID) return fault(name + ": its id is out of range");
        if (!ids.insert(info.m_nBarID).second) return fault(name + ": its id is used twice");
        if (cls && !cls->IsDerivedFrom(RUNTIME_CLASS(SECControlBar)))
            return fault(name + ": the class is not a docking window");
        // A bar the frame already has under the id must be of the saved class, or any toolkit bar
        // when no class was saved.
        if (CControlBar* existing = frame->GetControlBar(info.m_nBarID)) {
            if (cls ? !existing->IsKindOf(cls) : !as_sec(existing))
                return fault(name + ": the frame has a bar of another class with that id");
        }
        // Any dimension above kMaxSavedSize, or a share above 1000, refuses the whole layout.
        if (info.m_szFloat.cx > kMaxSavedSize || info.m_szFloat.cy > kMaxSavedSize ||
            info.m_szHorzDock.cx > kMaxSavedSize || info.m_szHorzDock.cy > kMaxSavedSize ||
            info.m_szVertDock.cx > kMaxSavedSize || info.m_szVertDock.cy > kMaxSavedSize || info.m_fPctWidth > 1000.0f)
            return fault(name + ": a size is out of range");
    }
    return {};
}

CControlBar* SECDockState::CreateBarFromClassName(const char* class_name, CFrameWnd* frame, SECControlBarInfo* info) {
    CRuntimeClass* cls = FindRuntimeClass(class_name);
    // The class must be registered, creatable at run time and derived from SECControlBar;
    // otherwise null comes back and the caller leaves the bar out.
    if (!cls || !cls->m_pfnCreateObject || !cls->IsDerivedFrom(RUNTIME_CLASS(SECControlBar))) return nullptr;
    auto* bar = static_cast<SECControlBar*>(cls->CreateObject());
    if (!bar) return nullptr;
    const BOOL made = bar->CreateBarFromInfo(frame, info);
    // A failed Create frees the C++ object, which has no window yet.
    if (!made) {
        delete bar;
        return nullptr;
    }
    // With auto delete set, destroying the window frees the object.
    bar->m_bAutoDelete = TRUE;
    bar->SetWindowText(info->m_strWindowName);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    if (m_pCreatedBars) m_pCreatedBars->AddTail(bar);
    return bar;
}

// For every record, finds or makes its window and stores it in m_pBar; each host or bar made here
// goes into `made` so the caller can undo or tidy.
os::Status SECDockState::create_missing_bars(CFrameWnd* frame, CPtrList& made) {
    // An archive keeps no class names: a bar the frame lacks and nothing makes (a document window's,
    // which comes only with its document) shows only here.
    std::set<UINT> not_made;
    for (int i = 0; i < GetInfoCount(); ++i) {
        SECControlBarInfo* info = GetInfo(i);
        // m_pBar is reset first so a pointer left from an earlier restore is never used.
        info->m_pBar = nullptr;
        // Each floating dock bar record gets a fresh host, either an MDI child from the dock site
        // or a mini frame oriented by m_bHorz. A host that cannot be made aborts the whole
        // restore.
        if (info->m_bDockBar && info->m_bFloating) {
            CFrameWnd* host = nullptr;
            if (info->m_bMDIChild) {
                // check has already refused MDI child records unless the frame is an MDI site, so
                // the dock site exists here.
                SECBarHost* child = sec_dock_site(frame)->CreateControlBarMDIChild();
                if (child) info->m_pBar = &child->m_wndDockBar, host = child->GetHostFrame();
            } else if (CMiniDockFrameWnd* floating =
                           frame->CreateFloatingFrame(info->m_bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT)) {
                info->m_pBar = &floating->m_wndDockBar, host = floating;
            }
            if (!host) return fault(bar_name(*info) + ": its floating frame cannot be made");
            made.AddTail(host);
            continue;
        }
        // A bar the frame has is reused; otherwise the manager is asked first and the saved class
        // name second.
        info->m_pBar = frame->GetControlBar(info->m_nBarID);
        if (info->m_pBar) continue;
        info->m_pBar = m_pManager ? m_pManager->CreateBar(info) : nullptr;
        if (!info->m_pBar) info->m_pBar = CreateBarFromClassName(info->m_strClassName, frame, info);
        // A bar that nothing makes is left out with its row slots rather than failing the restore.
        if (info->m_pBar)
            made.AddTail(info->m_pBar);
        else
            not_made.insert(info->m_nBarID);
    }
    leave_out(not_made);
    return {};
}

void SECDockState::apply_bar_styles() {
    for (int i = 0; i < GetInfoCount(); ++i) {
        SECControlBarInfo* info = GetInfo(i);
        // Extended styles are set on toolkit bars without redrawing.
        if (SECControlBar* sec = as_sec(info->m_pBar); sec && !info->m_bDockBar)
            sec->SetExBarStyle(info->m_dwExStyle, FALSE);
        CDockBar* dock_bar = info->m_bDockBar ? as_dock_bar(info->m_pBar) : nullptr;
        if (!dock_bar) continue;
        if (dock_bar->IsKindOf(RUNTIME_CLASS(SECDockBar))) {
            auto* sec_dock = static_cast<SECDockBar*>(dock_bar);
            // Marks the rows as changed and queues each docked bar for a redraw.
            sec_dock->m_bRowsChanged = TRUE;
            for (int k = 0; k < dock_bar->GetSlotCount(); ++k)
                if (CControlBar* bar = dock_bar->GetDockedControlBar(k)) sec_dock->m_arrRedraw.Add(bar);
        }
        // Only plain floating frames are moved here; MDI children get their placements in
        // restore_mdi_placements.
        if (!info->m_bFloating || info->m_bMDIChild) continue;
        CFrameWnd* host = frame_of_outer(dock_bar);
        if (!host) continue;
        // The host is first moved to its saved point, then laid out, then moved again only if it
        // would lie off the work area.
        host->SetWindowPos(nullptr, info->m_pointPos.x, info->m_pointPos.y, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        bool any_visible = false;
        for (int k = 0; k < dock_bar->GetSlotCount(); ++k)
            if (CControlBar* bar = dock_bar->GetDockedControlBar(k)) any_visible = any_visible || bar->IsVisible();
        host->RecalcLayout();
        // A layout saved on a larger screen, or with a monitor since removed, comes back where it can be seen.
        CRect place;
        host->GetWindowRect(&place);
        const CPoint on_screen = onto_screen(place);
        if (on_screen != place.TopLeft())
            host->SetWindowPos(nullptr, on_screen.x, on_screen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // A host is hidden when none of its bars is visible; SW_SHOWNA shows it without activating
        // it.
        host->ShowWindow(any_visible ? SW_SHOWNA : SW_HIDE);
    }
}

void SECDockState::restore_mdi_placements() {
    for (int i = 0; i < GetInfoCount(); ++i) {
        SECControlBarInfo* info = GetInfo(i);
        CDockBar* dock_bar = info->m_bMDIChild ? as_dock_bar(info->m_pBar) : nullptr;
        CFrameWnd* host = frame_of_outer(dock_bar);
        if (!host) continue;
        WINDOWPLACEMENT placement = info->m_wpMDIChild;
        // The length is set regardless of what the saved placement held.
        placement.length = sizeof placement;
        // An empty place keeps the size the child was made with; the child comes back inside the MDI
        // area, where it can be reached, as a floating frame comes back onto the screen.
        CRect normal(placement.rcNormalPosition);
        if (normal.IsRectEmpty()) {
            WINDOWPLACEMENT made{};
            made.length = sizeof made;
            ::GetWindowPlacement(host->m_hWnd, &made);
            normal = CRect(normal.TopLeft(), CRect(made.rcNormalPosition).Size());
        }
        CRect area;
        ::GetClientRect(::GetParent(host->m_hWnd), &area);
        // Example: area 800x600, saved (700,500)-(1100,800): size stays 400x300, x = max(0,
        // min(700, 400)) = 400 and y = max(0, min(500, 300)) = 300, giving (400,300)-(800,600).
        normal = CRect(normal.TopLeft(), size_within(normal, area));
        normal.OffsetRect(inside(normal, area) - normal.TopLeft());
        placement.rcNormalPosition = normal;
        ::SetWindowPlacement(host->m_hWnd, &placement);
        host->RecalcLayout();
        host->ShowWindow(SW_SHOWNA);
    }
}

os::Status SECDockState::SetFrameState(CFrameWnd* frame) {
    // A frame without a window is refused before anything is read from it.
    if (!frame || !frame->m_hWnd) return fault("there is no frame");
    if (!m_pManager) m_pManager = manager_of(frame);
    // Skipping comes before check so bars that cannot be made here do not fail it; nothing on the
    // frame changes before create_missing_bars.
    skip_bars_not_made_here(frame);
    if (os::Status checked = check(frame); !checked) return checked;
    CPtrList made;
    if (os::Status created = create_missing_bars(frame, made); !created) {
        // Nothing of the layout is applied: what was made for it goes again.
        for (POSITION p = made.GetHeadPosition(); p;) static_cast<CWnd*>(made.GetNext(p))->DestroyWindow();
        // The caller's list is emptied too, since the bars it was given are destroyed.
        if (m_pCreatedBars) m_pCreatedBars->RemoveAll();
        return created;
    }
    // Floating frames the layout leaves empty go once it is applied.
    std::vector<CFrameWnd*> old_floating;
    // Hosts holding bars are collected before the layout applies, so those it leaves empty can be
    // destroyed afterwards.
    for (POSITION p = frame->m_listControlBars.GetHeadPosition(); p;) {
        auto* bar = static_cast<CControlBar*>(frame->m_listControlBars.GetNext(p));
        CFrameWnd* host = is_outer_dock_bar(bar->m_pDockBar, frame) ? frame_of_outer(bar->m_pDockBar) : nullptr;
        if (host && std::find(old_floating.begin(), old_floating.end(), host) == old_floating.end())
            old_floating.push_back(host);
    }
    // Bars take their sizes and styles first; the dock bars then place them in their rows.
    for (int i = 0; i < GetInfoCount(); ++i) {
        SECControlBarInfo* info = GetInfo(i);
        if (info->m_bDockBar) continue;
        if (SECControlBar* sec = as_sec(info->m_pBar)) {
            sec->SetBarInfo(info, frame);
        } else {
            // Bars outside the toolkit take only the framework's part of the record.
            info->m_pBar->SetBarInfo(static_cast<CControlBarInfo*>(info), frame);
        }
    }
    for (int i = 0; i < GetInfoCount(); ++i) {
        SECControlBarInfo* info = GetInfo(i);
        if (!info->m_bDockBar) continue;
        auto* dock_bar = static_cast<CDockBar*>(info->m_pBar);
        // The dock bar's SetBarInfo places the bars by the ids in its rows.
        dock_bar->SetBarInfo(static_cast<CControlBarInfo*>(info), frame);
        if (!info->m_bFloating || info->m_bMDIChild) continue;
        // Bars placed in a plain floating frame are marked as floating.
        for (int k = 0; k < dock_bar->GetSlotCount(); ++k)
            if (CControlBar* bar = dock_bar->GetDockedControlBar(k)) bar->m_dwStyle |= CBRS_FLOATING;
    }
    apply_bar_styles();
    // Floating frames and bar children left without a bar go: those the layout emptied and those it
    // made for rows of placeholders only.
    for (POSITION p = made.GetHeadPosition(); p;) {
        auto* window = static_cast<CWnd*>(made.GetNext(p));
        // Frames made for the layout join the test, so a floating frame whose rows held only
        // placeholders is destroyed too.
        if (window->IsKindOf(RUNTIME_CLASS(CFrameWnd))) old_floating.push_back(static_cast<CFrameWnd*>(window));
    }
    for (CFrameWnd* host : old_floating) {
        SECBarHost* bar_host = sec_bar_host(host);
        // The dock bar inside a mini frame or a bar host; any other host is skipped.
        CDockBar* body = host->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))
                             ? &static_cast<CMiniDockFrameWnd*>(host)->m_wndDockBar
                         : bar_host ? &bar_host->m_wndDockBar
                                    : nullptr;
        if (!body || body->GetDockedCount() > 0) continue;
        // Records pointing at the body are cleared, so restore_mdi_placements, run later, skips a
        // destroyed MDI child.
        for (int i = 0; i < GetInfoCount(); ++i)
            if (GetInfo(i)->m_pBar == body) GetInfo(i)->m_pBar = nullptr;
        host->DestroyWindow();
    }
    // An immediate layout comes before the MDI placements, with a delayed one after them.
    frame->RecalcLayout(TRUE);
    if (is_mdi_site(frame)) restore_mdi_placements();
    frame->DelayRecalcLayout();
    return {};
}

// ---- the frames' part ------------------------------------------------------------------------

os::Status sec_load_bar_state(CFrameWnd* frame, SECControlBarManager* manager, const char* profile) {
    CWinApp* app = AfxGetApp();
    // An application without a main window gets this frame as its main window before loading.
    if (app && !app->m_pMainWnd) app->m_pMainWnd = frame;
    SECDockState state(manager);
    os::Status result = state.LoadState(profile);
    // An empty layout is not applied at all, so the frame keeps its default docking.
    if (result && state.GetInfoCount() > 0) result = state.SetFrameState(frame);
    if (result) return result;
    // Any failure from loading or applying is wrapped with the profile name and the reason.
    return os::plain_error("The saved window layout \"" + std::string(profile) + "\" is damaged (" +
                           result.error().text + "); the default layout is used.");
}

void sec_save_bar_state(CFrameWnd* frame, SECControlBarManager* manager, const char* profile) {
    // Collects, then removes stale and repeated ids, then writes the profile form.
    SECDockState state(manager);
    state.GetFrameState(frame);
    state.RemoveStaleIDs();
    state.SaveState(profile);
}
