// Saving a docking layout and restoring it into a new frame through
// the profile, the key/value tree and an archive; damaged layouts that leave
// the default in place with a reason; bars the saved layout lacks or that the
// frame lacks; a floating bar saved off the screen.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/png_writer.h"
#include "testing/golden.h"
#include "testing/painted_picture.h"
#include "uikit/frames/doc_templates.h"
#include "uikit/frames/dock_state.h"
#include "uikit/frames/frame_wnd.h"
#include "uikit/frames/mdi_child.h"
#include "uikit/frames/sys_command.h"
#include "uikit/frames/tests/docking_fixture.h"

namespace {

using namespace docking_test;

// Formats a rectangle as "(left, top)-(right, bottom)" so that rectangle checks compare and print
// one readable string on failure; for example, CRect(5, 5, 6, 6) gives "(5, 5)-(6, 6)".
std::string text(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// A source document in an MDI child whose caption can dock it.
class SourceDoc : public CDocument {
    // Dynamic creation lets the multi-document template in dock_a_document build the document from
    // RUNTIME_CLASS(SourceDoc); the class adds nothing else.
    DECLARE_DYNCREATE(SourceDoc)
};
IMPLEMENT_DYNCREATE(SourceDoc, CDocument)

class SourceView : public CView {
    DECLARE_DYNCREATE(SourceView)
public:
    // The view paints nothing; the tests only look at where its frame ends up.
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(SourceView, CView)

class SourceFrame : public SECMDIChildWnd {
    DECLARE_DYNCREATE(SourceFrame)
public:
    // Caption filters are switched on only after the base frame has loaded; a failed base load
    // returns FALSE before they are touched.
    BOOL LoadFrame(UINT resource_id, DWORD style, CWnd* parent, CCreateContext* context) override {
        if (!SECMDIChildWnd::LoadFrame(resource_id, style, parent, context)) return FALSE;
        EnableCaptionFilters(1);
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(SourceFrame, SECMDIChildWnd)

class DockStateTest : public DockingTest {
protected:
    // A new document's window docked at the left by its state switch, as its caption docks it; the
    // bar that holds it.
    SECFrameBar* dock_a_document() {
        // The template is made and handed to the application on the first call only. Later calls
        // open further documents from the same template, which is how the id test gets its second
        // docked document.
        if (!sources) {
            sources = new SECMultiDocTemplate(IDR_DOCKING_FRAME, RUNTIME_CLASS(SourceDoc), RUNTIME_CLASS(SourceFrame),
                                              RUNTIME_CLASS(SourceView), RUNTIME_CLASS(SECDockableFrame));
            app.AddDocTemplate(sources);
        }
        frame->EnableCaptionFilters(TRUE);
        // A null path opens a new, untitled document. A null result is carried through the view
        // loop below and ends in nullptr.
        CDocument* doc = sources->OpenDocumentFile(nullptr);
        CView* view = nullptr;
        // Walks every view of the document and keeps the last one. With no document or no views,
        // the view stays null and the helper returns nullptr.
        for (POSITION at = doc ? doc->GetFirstViewPosition() : nullptr; at;) view = doc->GetNextView(at);
        if (!view) return nullptr;
        // The record names the view's frame as the window and the docked state as the target, and
        // is sent to that same window, as its caption would send it.
        nsSysCommandEx::SysCommandRecord record;
        record.window = view->GetParentFrame()->m_hWnd;
        record.target = nsSysCommandEx::SCX_STATE_DOCKED;
        nsSysCommandEx::SendSysCommandEx(record.window, nsSysCommandEx::SCX_SWITCHSTATE, record);
        // Idle time lets the switch finish before the views are searched again.
        idle();
        // The view's parent frame is looked up anew after the switch. Only when that frame is an
        // SECDockableFrame is its bar returned; otherwise the result is nullptr, which every
        // caller asserts against.
        view = nullptr;
        for (POSITION at = doc->GetFirstViewPosition(); at;) view = doc->GetNextView(at);
        auto* docked = view ? dynamic_cast<SECDockableFrame*>(view->GetParentFrame()) : nullptr;
        return docked ? docked->GetFrameBar() : nullptr;
    }
    // Null until the first dock_a_document call; from then on, every call in the test uses this
    // one template.
    SECMultiDocTemplate* sources = nullptr;  // the application's
    // The six windows with one floating and one hidden.
    void build_saved_layout() {
        // Builds the default bars, floats bar 2 at (700, 120) and hides bar 5 without a delayed
        // layout. The idle settles the layout, and the assertion stops before anything is saved if
        // the float did not take.
        build();
        frame->FloatControlBarEx(&bar(2), 700, 120, CBRS_ALIGN_TOP);
        frame->ShowControlBar(&bar(5), FALSE, FALSE);
        idle();
        ASSERT_TRUE(bar(2).IsFloating());
    }
    // The frame goes and a new one is built with the default layout.
    void new_frame_with_bars() {
        // Replaces the frame and fills the new one with the default layout, so anything loaded
        // afterwards has to change it.
        new_frame();
        build();
    }
    // The application object, whose profile is where the "profile" form and section_of read and
    // write.
    CWinApp& profile() { return *AfxGetApp(); }
    // The three forms a layout is kept in, each saving the frame's layout and loading it into the frame.
    struct Form {
        const char* name;
        std::function<void()> save;
        // The loader returns an os::Status, so a failed load can carry the error text the tests
        // print.
        std::function<os::Status()> load;
    };
    // Each lambda captures this, not the frame. It therefore acts on whatever frame the fixture
    // holds when it is called, which is the new frame after new_frame_with_bars. The tree and
    // archive forms keep their saved data in the fixture's tree and archive_file members between
    // save and load.
    std::vector<Form> forms() {
        return {
            {"profile", [this] { frame->SaveBarState(kLayout); }, [this] { return frame->LoadBarState(kLayout); }},
            {"tree",
             [this] {
                 // Each save makes a fresh tree, so an earlier pass's nodes are dropped. An ASSERT
                 // here returns only from the lambda.
                 tree = std::make_unique<SECPersistentTreeNode>();
                 ASSERT_EQ(tree->Create("Root"), UINT(PTN_OK));
                 SECDockState state;
                 state.GetFrameState(frame);
                 ASSERT_TRUE(state.SaveState(tree.get()));
             },
             [this] {
                 SECDockState state;
                 // A failed LoadState passes its status on without touching the frame. The
                 // record-count check makes sure the tree yielded records before they are applied.
                 if (os::Status loaded = state.LoadState(tree.get()); !loaded) return loaded;
                 EXPECT_GT(state.GetInfoCount(), 0);
                 return state.SetFrameState(frame);
             }},
            {"archive",
             [this] {
                 // Truncating first keeps an earlier save's bytes from trailing the new archive.
                 archive_file.SetLength(0);
                 SECDockState state;
                 state.GetFrameState(frame);
                 CArchive ar(&archive_file, CArchive::store);
                 state.Serialize(ar);
                 // Closing flushes the archive's buffered bytes into the memory file before
                 // anything reads it.
                 ar.Close();
             },
             [this] {
                 // The store left the file position at its end, so loading has to start again from
                 // byte 0.
                 archive_file.Seek(0, CFile::begin);
                 CArchive ar(&archive_file, CArchive::load);
                 SECDockState state;
                 if (os::Status loaded = state.LoadState(ar); !loaded) return loaded;
                 return state.SetFrameState(frame);
             }},
        };
    }
    // The profile section of the saved record with that bar id.
    CString section_of(UINT id, const char* layout = kLayout) {
        // Reads the record count from "<layout>-Summary" and scans "<layout>-Bar0" upward for the
        // first record whose BarID matches. If there is none, it records a test failure and
        // returns an empty string.
        const int bars = int(profile().GetProfileInt(AfxFormat("%s-Summary", layout), "Bars", 0));
        for (int i = 0; i < bars; ++i) {
            const CString section = AfxFormat("%s-Bar%d", layout, i);
            if (profile().GetProfileInt(section, "BarID", 0) == id) return section;
        }
        ADD_FAILURE() << "no section for " << id;
        return CString();
    }
    // The frame of the bar-hosting MDI child that holds a bar.
    CWnd* mdi_host(int index) { return bar(index).m_pDockBar->GetParent(); }

    // Kept in the fixture so the tree form's loader reads the tree its saver built.
    std::unique_ptr<SECPersistentTreeNode> tree;
    // Holds the archive form's bytes between save and load, across the frame being replaced.
    CMemFile archive_file;
};

// For each form: a layout with a floating and a hidden bar is saved, a new default frame is built,
// and the loaded layout must dump exactly as it did before saving.
TEST_F(DockStateTest, TheLayoutComesBackIntoANewFrameThroughEachForm) {
    for (const Form& form : forms()) {
        build_saved_layout();
        const std::string saved = dump_layout();
        // Makes sure the layout under test really holds a floating bar, so the round trip covers
        // floating frames.
        ASSERT_NE(saved.find("floating \"Memory Window\""), std::string::npos);
        form.save();
        new_frame_with_bars();
        // The default layout has to differ from the saved one; otherwise matching after the load
        // would prove nothing.
        ASSERT_NE(dump_layout(), saved) << form.name;
        const os::Status loaded = form.load();
        EXPECT_TRUE(loaded) << form.name << ": " << loaded.error().text;
        idle();
        EXPECT_EQ(dump_layout(), saved) << form.name;
        // Hidden state is part of the round trip: bar 5 was hidden before saving.
        EXPECT_FALSE(bar(5).IsVisible()) << form.name;
        // The floating bar keeps the share it docks back with.
        EXPECT_NEAR(bar(2).m_fSavedPctWidth, 0.25f, 1e-5) << form.name;
        // Leaves an empty frame, so the next form's build_saved_layout starts from nothing.
        new_frame();
    }
}

// Restores through the profile, then compares the main frame and the separate floating frame,
// whose caption must be the memory window's title, against stored pictures.
TEST_F(DockStateTest, TheRestoredLayoutAndItsFloatingBarLookAsReviewed) {
    build_saved_layout();
    frame->SaveBarState(kLayout);
    new_frame_with_bars();
    ASSERT_TRUE(frame->LoadBarState(kLayout));
    idle();
    CWnd* floating = bar(2).GetParentFrame();
    ASSERT_NE(floating, frame);
    EXPECT_STREQ(floating->GetWindowText(), "Memory Window");
    const struct {
        CWnd* window;
        const char* golden;
    } kPictures[] = {{frame, "uikit/frames/tests/golden/restored.png"},
                     {floating, "uikit/frames/tests/golden/floating.png"}};
    for (const auto& picture : kPictures) {
        // Compares what the window paints with the stored PNG at the given path.
        EXPECT_TRUE(testing_kit::matches_painted_golden(picture.window->m_hWnd, picture.golden));
    }
}

// For each form, a bar is floated as an MDI child and its host is moved. After a restore into a
// new frame, the bar must be back in a visible bar-hosting MDI child with the same normal
// placement.
TEST_F(DockStateTest, ABarSavedInAnMdiChildComesBackInANewOneWithItsPlacementThroughEachForm) {
    for (const Form& form : forms()) {
        build();
        frame->FloatControlBarAsMDIChild(&bar(4), -1, -1, CBRS_ALIGN_TOP);
        idle();
        ASSERT_TRUE(bar(4).IsMDIChild());
        // Moves the host to (40, 25) at 120 by 150, a placement a freshly made host would not have
        // by chance.
        mdi_host(4)->SetWindowPos(nullptr, 40, 25, 120, 150, SWP_NOZORDER | SWP_NOACTIVATE);
        idle();
        WINDOWPLACEMENT saved{};
        saved.length = sizeof saved;
        ::GetWindowPlacement(mdi_host(4)->m_hWnd, &saved);
        form.save();
        new_frame_with_bars();
        const os::Status loaded = form.load();
        ASSERT_TRUE(loaded) << form.name << ": " << loaded.error().text;
        idle();
        // The load must put the bar back into an MDI child, and its host must be a bar-hosting
        // frame.
        ASSERT_TRUE(bar(4).IsMDIChild()) << form.name;
        CWnd* restored = mdi_host(4);
        ASSERT_NE(sec_bar_host(restored), nullptr) << form.name;
        EXPECT_TRUE(restored->IsWindowVisible()) << form.name;
        WINDOWPLACEMENT now{};
        now.length = sizeof now;
        ::GetWindowPlacement(restored->m_hWnd, &now);
        EXPECT_EQ(text(now.rcNormalPosition), text(saved.rcNormalPosition)) << form.name;
        // Restoring again into the same frame leaves no empty host behind.
        ASSERT_TRUE(form.load()) << form.name;
        idle();
        int hosts = 0;
        // Walks the MDI client's children from the topmost one down and counts those that
        // sec_bar_host recognises as bar hosts.
        for (CWnd* child = CWnd::FromHandle(::GetTopWindow(frame->m_hWndMDIClient)); child;
             child = child->GetNextWindow())
            hosts += sec_bar_host(child) ? 1 : 0;
        EXPECT_EQ(hosts, 1) << form.name;
        new_frame();
    }
}

// A window placement as the profile keeps it: eleven little-endian words.
std::vector<BYTE> placement_bytes(const CRect& normal) {
    // The words follow WINDOWPLACEMENT's layout: length, flags, show command, minimised position
    // (-1, -1), maximised position (-1, -1) and the normal rectangle. Eleven 4-byte words make the
    // 44 bytes that sizeof gives.
    const LONG words[11] = {LONG(sizeof(WINDOWPLACEMENT)),
                            0,
                            SW_SHOWNORMAL,
                            -1,
                            -1,
                            -1,
                            -1,
                            normal.left,
                            normal.top,
                            normal.right,
                            normal.bottom};
    std::vector<BYTE> bytes;
    for (LONG word : words)
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(BYTE(DWORD(word) >> shift));
    return bytes;
}

// For each bad rectangle, the host's saved placement is overwritten in the profile. After loading,
// the host must be visible, at least the system's minimum tracking size and wholly inside the MDI
// client area.
TEST_F(DockStateTest, ABarHostingMdiChildSavedOutOfReachComesBackWholeInsideTheMdiArea) {
    // Saved at the integer limits, far outside the MDI area, smaller than a window can be, or with no
    // size: it comes back no smaller than the smallest size a window is tracked to, no larger than the
    // MDI area, and inside it.
    const struct {
        const char* saved;
        CRect normal;
    } kPlacements[] = {
        {"the integer limits", CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)},
        {"far outside", CRect(30000, 30000, 30400, 30300)},
        {"far outside, small", CRect(30000, 30000, 30100, 30080)},
        {"one pixel", CRect(5, 5, 6, 6)},
        {"wider than the area", CRect(10, 10, 5000, 60)},
        {"all zero", CRect(0, 0, 0, 0)},
    };
    for (const auto& item : kPlacements) {
        build();
        frame->FloatControlBarAsMDIChild(&bar(4), -1, -1, CBRS_ALIGN_TOP);
        idle();
        frame->SaveBarState(kLayout);
        const std::vector<BYTE> bytes = placement_bytes(item.normal);
        // The placement is written into the record of the floating dock bar's section, as the
        // saved layout keeps it there.
        profile().WriteProfileBinary(section_of(AFX_IDW_DOCKBAR_FLOAT), "MDIChildWindowPlacement", bytes.data(),
                                     UINT(bytes.size()));
        new_frame_with_bars();
        const os::Status restored = frame->LoadBarState(kLayout);
        ASSERT_TRUE(restored) << item.saved << ": " << restored.error().text;
        idle();
        ASSERT_TRUE(bar(4).IsMDIChild()) << item.saved;
        CRect area, child;
        ::GetClientRect(frame->m_hWndMDIClient, &area);
        mdi_host(4)->GetWindowRect(&child);
        ::MapWindowPoints(nullptr, frame->m_hWndMDIClient, reinterpret_cast<POINT*>(&child), 2);
        EXPECT_TRUE(mdi_host(4)->IsWindowVisible()) << item.saved;
        EXPECT_GE(child.Width(), ::GetSystemMetrics(SM_CXMIN)) << item.saved << ": " << text(child);
        EXPECT_GE(child.Height(), ::GetSystemMetrics(SM_CYMIN)) << item.saved << ": " << text(child);
        CRect within;
        // When the host lies wholly inside the area, the intersection equals the host's own
        // rectangle. Any overhang makes the two strings differ.
        within.IntersectRect(&child, &area);
        EXPECT_EQ(text(within), text(child)) << item.saved << ": in " << text(area);
        new_frame();
    }
}

// A bar manager whose bars of type 7 keep one number of their own, and which makes bar 300 when a layout names it.
struct NumberInfoEx : SECControlBarInfoEx {
    // The one value this extra state holds; it stays 0 until loaded or set.
    int number = 0;
    // The archive form writes the number as a LONG and reads a LONG back, so both directions take
    // the same four bytes.
    void Serialize(CArchive& ar, SECDockState*) override {
        if (ar.IsStoring()) {
            ar << LONG(number);
        } else {
            LONG value = 0;
            ar >> value;
            number = value;
        }
    }
    // The tree load succeeds only when "Number" is read with PTN_OK.
    BOOL LoadState(SECPersistentTreeNode* node) override { return node->GetIntValue("Number", &number) == PTN_OK; }
    // A missing key reads as -1 and fails the load. A stored negative number fails it as well,
    // since only values of 0 or more count as loaded.
    BOOL LoadState(const char* section) override {
        number = int(AfxGetApp()->GetProfileInt(section, "Number", -1));
        return number >= 0;
    }
    // The first node is not used; the number goes into the node passed second.
    BOOL SaveState(SECPersistentTreeNode*, SECPersistentTreeNode* node) override {
        return node->SetIntValue("Number", number) == PTN_OK;
    }
    BOOL SaveState(const char* section) override { return AfxGetApp()->WriteProfileInt(section, "Number", number); }
};

struct NumberManager : SECControlBarManager {
    CFrameWnd* frame = nullptr;
    int made = 0;
    // Only the bar with id 300 is of type 7; every other bar reports type 0.
    UINT GetBarTypeID(CControlBar* bar) override { return bar->GetDlgCtrlID() == 300 ? 7 : 0; }
    // Extra state is made for type 7 records only. Other records get nullptr and carry no extra
    // state.
    SECControlBarInfoEx* CreateBarInfo(SECControlBarInfo* info) override {
        return info->m_nTypeID == 7 ? new NumberInfoEx : nullptr;
    }
    // Makes only bar 300, as a child of the frame the test last stored in `frame`, and counts each
    // successful creation in `made`.
    CControlBar* CreateBar(SECControlBarInfo* info) override {
        if (info->m_nBarID != 300) return nullptr;
        auto* bar = new SECControlBar;
        bar->m_bAutoDelete = TRUE;
        if (!bar->Create(frame, "Numbered", kBarStyle, kBarExStyle, 300)) return nullptr;
        bar->EnableDocking(CBRS_ALIGN_ANY);
        ++made;
        return bar;
    }
};

TEST_F(DockStateTest, ABarManagersOwnStateTravelsWithTheLayoutInEachForm) {
    SECPersistentTreeNode root;
    ASSERT_EQ(root.Create("Root"), UINT(PTN_OK));
    CMemFile archive_file;
    // Finds the record for bar 300 and returns its extra state as a NumberInfoEx. It gives nullptr
    // if there is no such record, no extra state, or extra state of another type.
    const auto numbered_info = [](SECDockState& state) -> NumberInfoEx* {
        for (int i = 0; i < state.GetInfoCount(); ++i)
            if (state.GetInfo(i)->m_nBarID == 300)
                return dynamic_cast<NumberInfoEx*>(state.GetInfo(i)->m_pInfoEx.get());
        return nullptr;
    };
    // Unlike forms(), these save and load a given SECDockState. The test can then attach extra
    // state before saving and inspect it after loading, before anything is applied to a frame. The
    // profile form uses the name "Numbered".
    const struct {
        const char* form;
        std::function<void(SECDockState&)> save;
        std::function<os::Status(SECDockState&)> load;
    } kForms[] = {
        {"profile", [](SECDockState& state) { state.SaveState("Numbered"); },
         [](SECDockState& state) { return state.LoadState("Numbered"); }},
        {"tree", [&](SECDockState& state) { ASSERT_TRUE(state.SaveState(&root)); },
         [&](SECDockState& state) { return state.LoadState(&root); }},
        {"archive",
         [&](SECDockState& state) {
             CArchive ar(&archive_file, CArchive::store);
             state.Serialize(ar);
             ar.Close();
         },
         [&](SECDockState& state) {
             archive_file.Seek(0, CFile::begin);
             CArchive ar(&archive_file, CArchive::load);
             return state.LoadState(ar);
         }},
    };
    for (const auto& form : kForms) {
        build();
        NumberManager manager;
        manager.frame = frame;
        // The manager is attached before the bar is made and before the frame's state is read.
        frame->SetControlBarManager(&manager);
        auto* numbered = new SECControlBar;
        numbered->m_bAutoDelete = TRUE;
        ASSERT_TRUE(numbered->Create(frame, "Numbered", kBarStyle, kBarExStyle, 300));
        numbered->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBarEx(numbered, AFX_IDW_DOCKBAR_TOP, 0, 0, 1.0f, 60);
        {
            // The block ends the saving state's life before the frame is replaced.
            SECDockState state;
            state.GetFrameState(frame);
            NumberInfoEx* extra = numbered_info(state);
            // Reading the frame alone gives bar 300's record no extra state. MakeInfoEx is what
            // gives it one, and that must be a NumberInfoEx.
            ASSERT_EQ(extra, nullptr) << "a plain bar makes no extra state itself";
            for (int i = 0; i < state.GetInfoCount(); ++i)
                if (state.GetInfo(i)->m_nBarID == 300) state.GetInfo(i)->MakeInfoEx();
            extra = numbered_info(state);
            ASSERT_NE(extra, nullptr) << form.form;
            // A distinctive value that must come back unchanged through each form.
            extra->number = 4711;
            form.save(state);
        }
        // The manager is detached from the frame before that frame goes, and attached again to the
        // new one.
        frame->SetControlBarManager(nullptr);
        new_frame();
        build();
        // CreateBar parents the bars it makes to this field, so it must name the new frame before
        // the layout is applied.
        manager.frame = frame;
        frame->SetControlBarManager(&manager);
        SECDockState state(&manager);  // as the frame's own loading binds it
        const os::Status loaded = form.load(state);
        ASSERT_TRUE(loaded) << form.form << ": " << loaded.error().text;
        NumberInfoEx* extra = numbered_info(state);
        ASSERT_NE(extra, nullptr) << form.form;
        EXPECT_EQ(extra->number, 4711) << form.form;
        // The new default frame has no bar 300, so applying the layout must go to the manager's
        // CreateBar exactly once and dock the made bar at the top, where it was saved.
        const os::Status applied = state.SetFrameState(frame);
        ASSERT_TRUE(applied) << form.form << ": " << applied.error().text;
        EXPECT_EQ(manager.made, 1) << form.form << ": the manager made the bar the frame lacked";
        ASSERT_NE(frame->GetControlBar(300), nullptr);
        EXPECT_EQ(UINT(frame->GetControlBar(300)->m_pDockBar->GetDlgCtrlID()), UINT(AFX_IDW_DOCKBAR_TOP));
        // Detached again before the frame it serves is replaced.
        frame->SetControlBarManager(nullptr);
        new_frame();
    }
}

// Checks the profile keys written for the floating memory window's record, bar id 102, in the
// "FrameState\\ToolBar" records.
TEST_F(DockStateTest, TheProfileHoldsTheIdesKeys) {
    build_saved_layout();
    frame->SaveBarState(kLayout);
    const int bars = int(profile().GetProfileInt("FrameState\\ToolBar-Summary", "Bars", 0));
    // Six windows, the dock bars that hold bars (the top one is empty) and the floating frame's.
    EXPECT_EQ(bars, 10);
    bool found_memory = false;
    for (int i = 0; i < bars; ++i) {
        const CString section = AfxFormat("FrameState\\ToolBar-Bar%d", i);
        // Only the memory window's record is examined. Its share is stored as text scaled by a
        // million, so the 0.25 share reads "250000", and its extended style must match the one the
        // bars were made with.
        if (profile().GetProfileInt(section, "BarID", 0) != 102) continue;
        found_memory = true;
        EXPECT_EQ(profile().GetProfileString(section, "PctWidth"), "250000");
        EXPECT_EQ(profile().GetProfileInt(section, "Floating", 0), 1u);
        EXPECT_EQ(profile().GetProfileString(section, "WindowName"), "Memory Window");
        EXPECT_EQ(profile().GetProfileString(section, "ClassName"), "SECControlBar");
        EXPECT_EQ(profile().GetProfileInt(section, "ExStyle", 0), kBarExStyle);
    }
    EXPECT_TRUE(found_memory);
}

// For each kind of bar the frame cannot have, a record and a slot for it are added to a saved
// layout. Loading must make nothing for it and leave the rest of the layout exactly as saved, with
// no placeholder for it left in any row.
TEST_F(DockStateTest, ABarTheFrameCannotHaveIsLeftOutAndTheRestOfTheLayoutApplies) {
    // A document window's bar comes only with its document; the MDI area's id names no bar (document
    // bars once took it). Saved docked in a row of its own at the left, before the workspace.
    const struct {
        const char* saved;
        UINT id;
        const char* class_name;
        UINT slot_flag;  // the row holds a placeholder of the bar, not the bar
    } kAbsent[] = {
        {"a document window's bar", 0xE901, "SECFrameBar", 0},
        {"a document window's bar with the MDI area's id", AFX_IDW_PANE_FIRST, "SECFrameBar", 0},
        {"a bar with the MDI area's id", AFX_IDW_PANE_FIRST, "SECControlBar", 0},
        {"a placeholder of a document window's bar", 0xE901, "SECFrameBar", CDockBar::kPlaceholderFlag},
    };
    for (const auto& item : kAbsent) {
        build_saved_layout();
        const std::string saved = dump_layout();
        frame->SaveBarState(kLayout);
        const CString summary = AfxFormat("%s-Summary", kLayout);
        const int bars = int(profile().GetProfileInt(summary, "Bars", 0));
        // The record is appended at index `bars`, the first free one, and the summary count is
        // raised by one further down.
        const CString extra = AfxFormat("%s-Bar%d", kLayout, bars);
        profile().WriteProfileInt(extra, "BarID", item.id);
        profile().WriteProfileInt(extra, "Visible", 1);
        profile().WriteProfileInt(extra, "Horz", 0);
        profile().WriteProfileString(extra, "ClassName", item.class_name);
        profile().WriteProfileString(extra, "WindowName", "main.asm");
        profile().WriteProfileInt(summary, "Bars", bars + 1);
        const CString left = section_of(AFX_IDW_DOCKBAR_LEFT);
        const int slots = int(profile().GetProfileInt(left, "Bars", 0));
        // Shifts the left dock bar's slot list up by two, working from the end so that nothing is
        // overwritten before it is copied. With three slots, Bar#2 goes to Bar#4, Bar#1 to Bar#3
        // and Bar#0 to Bar#2.
        for (int k = slots - 1; k >= 0; --k)
            profile().WriteProfileInt(left, AfxFormat("Bar#%d", k + 2),
                                      profile().GetProfileInt(left, AfxFormat("Bar#%d", k), 0));
        // The absent bar's id (flagged when the case is a placeholder) goes first, and the 0 after
        // it ends that row, so the bar stands in a row of its own ahead of the saved rows.
        profile().WriteProfileInt(left, "Bar#0", item.id | item.slot_flag);
        profile().WriteProfileInt(left, "Bar#1", 0);
        profile().WriteProfileInt(left, "Bars", slots + 2);

        new_frame_with_bars();
        const os::Status loaded = frame->LoadBarState(kLayout);
        ASSERT_TRUE(loaded) << item.saved << ": " << loaded.error().text;
        idle();
        EXPECT_EQ(frame->GetControlBar(item.id), nullptr) << item.saved << ": nothing was made for it";
        EXPECT_EQ(dump_layout(), saved) << item.saved;
        // Each of the four docking sides must exist as a CDockBar, and none may keep a placeholder
        // slot with the absent bar's id.
        for (const UINT side : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
            const auto* dock = dynamic_cast<CDockBar*>(frame->GetControlBar(side));
            ASSERT_NE(dock, nullptr);
            for (int k = 0; k < dock->GetSlotCount(); ++k)
                EXPECT_FALSE(dock->m_arrBars[k].kind == CDockBar::Slot::Kind::placeholder && dock->m_arrBars[k].id == item.id)
                    << item.saved << ": its place stayed in the rows of dock bar " << std::hex << side;
        }
        new_frame();
    }
}

// A docked document window's bar takes the first id from the MDI area's on that no window of the
// frame has: a layout naming it could not be told from that window.
TEST_F(DockStateTest, ADockedDocumentsBarTakesAnIdNoWindowOfTheFrameHas) {
    // The MDI client holds AFX_IDW_PANE_FIRST, and a plain child window takes the next id. The
    // first docked document's bar must therefore skip to +2, and the second, which also finds +2
    // taken, to +3.
    build();
    ASSERT_EQ(::GetDlgCtrlID(frame->m_hWndMDIClient), int(AFX_IDW_PANE_FIRST));
    CWnd other;
    // For a child window the menu handle argument is its control id, here AFX_IDW_PANE_FIRST + 1.
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_CHILD, 0, 0, 10, 10, frame->m_hWnd,
                               HMENU(std::uintptr_t(AFX_IDW_PANE_FIRST + 1))));
    SECFrameBar* first = dock_a_document();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UINT(first->GetDlgCtrlID()), UINT(AFX_IDW_PANE_FIRST + 2));
    SECFrameBar* second = dock_a_document();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(UINT(second->GetDlgCtrlID()), UINT(AFX_IDW_PANE_FIRST + 3));
    // Removes the window the test made, so it does not outlive the test in the frame.
    other.DestroyWindow();
}

// A bar that cannot be made (a document window's, which comes only with its document) is left
// out with its places in the rows, and the rest of the layout applies: in every form, also the
// archive, which keeps no class names.
TEST_F(DockStateTest, ALayoutSavedWithADocumentDockedOrFloatingAppliesWithoutItInEachForm) {
    // In both the docked and the floating case, and in each form, the document's bar is saved with
    // the layout. A new frame without the document must load everything else as it was before the
    // document came.
    for (const bool floating : {false, true}) {
        for (const Form& form : forms()) {
            SCOPED_TRACE(std::string(form.name) + (floating ? ", floating" : ", docked"));
            build_saved_layout();
            // The dump is taken before the document is docked, so the expected layout holds no
            // trace of it.
            const std::string saved = dump_layout();
            SECFrameBar* document = dock_a_document();
            ASSERT_NE(document, nullptr);
            const UINT id = UINT(document->GetDlgCtrlID());
            // In the floating case the document's bar is floated at (500, 300) before saving.
            if (floating) frame->FloatControlBarEx(document, 500, 300, CBRS_ALIGN_TOP);
            idle();
            // Comparing with != FALSE turns the BOOL into a bool that can be compared with the
            // case's flag.
            ASSERT_EQ(document->IsFloating() != FALSE, floating);
            form.save();
            new_frame_with_bars();
            const os::Status loaded = form.load();
            ASSERT_TRUE(loaded) << loaded.error().text;
            idle();
            EXPECT_EQ(frame->GetControlBar(id), nullptr) << "nothing was made for the document's bar";
            EXPECT_EQ(dump_layout(), saved);
            new_frame();
        }
    }
}

// Each case saves a fresh "Damaged" layout, damages it, then changes the live layout by hiding bar
// 3. The load must fail with the case's reason and the default notice and leave that change in
// place; showing bar 3 again must then give the default dump.
TEST_F(DockStateTest, ADamagedLayoutLeavesTheDefaultAndSaysWhy) {
    build();
    const std::string defaults = dump_layout();
    // Ten zero bytes, fewer than the 44 that a window placement takes.
    const BYTE short_placement[10] = {};
    const struct {
        const char* damage;
        std::function<void()> apply;
        const char* says;
    } kDamage[] = {
        {"wrong class", [&] { profile().WriteProfileString(section_of(104, "Damaged"), "ClassName", "CFrameWnd"); },
         "not a docking window"},
        {"unknown class", [&] { profile().WriteProfileString(section_of(104, "Damaged"), "ClassName", "NoSuchBar"); },
         "no such class"},
        {"duplicate id", [&] { profile().WriteProfileInt(section_of(104, "Damaged"), "BarID", 103); }, "used twice"},
        {"id out of range", [&] { profile().WriteProfileInt(section_of(104, "Damaged"), "BarID", 0x12345); },
         "out of range"},
        {"docked twice",
         [&] {
             const CString bottom = section_of(AFX_IDW_DOCKBAR_BOTTOM, "Damaged");
             profile().WriteProfileInt(bottom, "Bar#1", 100);
         },
         "docked twice"},
        {"short record",
         [&] {
             const CString section = section_of(104, "Damaged");
             profile().WriteProfileInt(section, "MDIChild", 1);
             profile().WriteProfileBinary(section, "MDIChildWindowPlacement", short_placement, sizeof short_placement);
         },
         "not 44 bytes"},
        {"huge count", [&] { profile().WriteProfileInt("Damaged-Summary", "Bars", 100000); }, "claims 100000 bars"},
        {"huge bar list",
         [&] { profile().WriteProfileInt(section_of(AFX_IDW_DOCKBAR_BOTTOM, "Damaged"), "Bars", 70000); },
         "out of range"},
        {"missing section", [&] { profile().WriteProfileString(section_of(104, "Damaged"), nullptr, nullptr); },
         "no bar id"},
    };
    for (const auto& item : kDamage) {
        // A null key deletes the whole "Damaged-Summary" section, count included, before the
        // layout is saved again.
        profile().WriteProfileString("Damaged-Summary", nullptr, nullptr);
        frame->SaveBarState("Damaged");
        item.apply();
        // If the failed load applied anything, this change would be undone and the dump check
        // below would catch it.
        frame->ShowControlBar(&bar(3), FALSE, FALSE);  // a change the damaged layout must not undo
        const std::string before = dump_layout();
        const os::Status loaded = frame->LoadBarState("Damaged");
        idle();
        ASSERT_FALSE(loaded) << item.damage;
        EXPECT_NE(loaded.error().text.find(item.says), std::string::npos) << item.damage << ": " << loaded.error().text;
        EXPECT_NE(loaded.error().text.find("the default layout is used"), std::string::npos);
        EXPECT_EQ(dump_layout(), before) << item.damage;
        frame->ShowControlBar(&bar(3), TRUE, FALSE);
        idle();
        EXPECT_EQ(dump_layout(), defaults) << item.damage;
    }
    // Nothing saved under a name is no damage: the default stays.
    EXPECT_TRUE(frame->LoadBarState("Never saved"));
    EXPECT_EQ(dump_layout(), defaults);
}

// The archive of a saved layout is cut at several lengths. Each load must fail saying "cut short",
// leave no records, and leave the new frame's default layout as it was.
TEST_F(DockStateTest, ACutShortArchiveLeavesTheDefault) {
    build_saved_layout();
    CMemFile file;
    {
        SECDockState state;
        state.GetFrameState(frame);
        CArchive ar(&file, CArchive::store);
        state.Serialize(ar);
        ar.Close();
    }
    // Copies the whole archive into a buffer so each cut can wrap a prefix of it without copying
    // it again.
    const DWORD length = file.GetLength();
    std::vector<BYTE> bytes(length);
    file.Seek(0, CFile::begin);
    ASSERT_EQ(file.Read(bytes.data(), length), length);
    new_frame_with_bars();
    const std::string defaults = dump_layout();
    for (DWORD cut : {DWORD(0), DWORD(3), DWORD(14), length / 2, length - 1}) {
        // A memory file over the first `cut` bytes of the buffer; the archive reads it as if the
        // file ended there.
        CMemFile cut_file(bytes.data(), cut);
        CArchive ar(&cut_file, CArchive::load);
        SECDockState state;
        const os::Status loaded = state.LoadState(ar);
        ASSERT_FALSE(loaded) << cut;
        EXPECT_NE(loaded.error().text.find("cut short"), std::string::npos)
            << cut << " of " << length << ": " << loaded.error().text;
        EXPECT_EQ(state.GetInfoCount(), 0);
        EXPECT_EQ(dump_layout(), defaults);
    }
}

// Loads archives with single bytes or 32-bit words changed. Every refusal must carry a reason,
// some damage must still apply, and all six bars must survive as windows.
TEST_F(DockStateTest, NoDamageToAnArchiveCrashesOrHalfAppliesALayout) {
    build_saved_layout();
    CMemFile file;
    {
        SECDockState state;
        state.GetFrameState(frame);
        CArchive ar(&file, CArchive::store);
        state.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(file.GetLength());
    file.Seek(0, CFile::begin);
    ASSERT_EQ(file.Read(bytes.data(), UINT(bytes.size())), UINT(bytes.size()));
    new_frame_with_bars();
    // Single bytes, and 32-bit words at the integer limits wherever they start.
    std::vector<std::vector<BYTE>> inputs;
    // Every fifth byte is set to 0x00, 0xFF and 0x7F in turn. For a 100-byte archive that gives 20
    // offsets and 60 inputs.
    for (std::size_t at = 0; at < bytes.size(); at += 5) {
        for (BYTE value : {BYTE(0x00), BYTE(0xFF), BYTE(0x7F)}) {
            inputs.push_back(bytes);
            inputs.back()[at] = value;
        }
    }
    // Every third offset that still has four bytes after it takes INT_MAX and INT_MIN in turn. For
    // 100 bytes that is offsets 0 to 96, or 33 offsets and 66 inputs.
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 3) {
        for (DWORD word : {DWORD(INT_MAX), DWORD(INT_MIN)}) {
            inputs.push_back(bytes);
            // Low byte first, so INT_MAX is written as FF FF FF 7F.
            for (int i = 0; i < 4; ++i) inputs.back()[at + std::size_t(i)] = BYTE(word >> (8 * i));
        }
    }
    int refused = 0, applied = 0;
    for (std::vector<BYTE>& damaged : inputs) {
        CMemFile damaged_file(damaged.data(), UINT(damaged.size()));
        CArchive ar(&damaged_file, CArchive::load);
        SECDockState state;
        os::Status result = state.LoadState(ar);
        // The layout is applied only after a successful load. Either failure ends in `result`.
        if (result) result = state.SetFrameState(frame);
        if (!result) {
            ++refused;
            EXPECT_FALSE(result.error().text.empty());
            continue;
        }
        ++applied;
        // Each applied layout is laid out at once, so every damaged result goes through a layout
        // pass.
        frame->RecalcLayout();
    }
    idle();
    // Some damage only changes values a layout may hold; much is refused; the frame still lays out.
    EXPECT_GT(refused, 0);
    EXPECT_GT(applied, 0);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(::IsWindow(bar(i).m_hWnd)) << i;
}

// The floating frame's saved position is moved off the screen, in one case with the bar's
// remembered places at the integer limits too. After loading, the frame must be wholly on the
// screen, against its top and right edges.
TEST_F(DockStateTest, AFloatingBarSavedOffTheScreenComesBackOntoIt) {
    const struct {
        const char* saved;
        CPoint at;
        bool limits;  // the bar's places to dock and float back to are at the integer limits too
    } kPlaces[] = {
        {"right and above", CPoint(30000, -400), false},
        {"at the integer limits", CPoint(INT_MAX, INT_MIN), true},
    };
    for (const auto& item : kPlaces) {
        build_saved_layout();
        frame->SaveBarState(kLayout);
        const CString floating = section_of(AFX_IDW_DOCKBAR_FLOAT);
        // Overwrites the floating dock bar's saved position with the case's point.
        profile().WriteProfileInt(floating, "XPos", item.at.x);
        profile().WriteProfileInt(floating, "YPos", item.at.y);
        if (item.limits) {
            // Pushes the memory window's remembered dock and float places and width to INT_MAX or
            // INT_MIN.
            const CString memory = section_of(102);
            for (const char* key : {"MRUDockLeftPos", "MRUDockTopPos", "MRUFloatXPos", "MRUWidth"})
                profile().WriteProfileInt(memory, key, INT_MAX);
            for (const char* key : {"MRUDockRightPos", "MRUDockBottomPos", "MRUFloatYPos"})
                profile().WriteProfileInt(memory, key, INT_MIN);
        }
        new_frame_with_bars();
        const os::Status loaded = frame->LoadBarState(kLayout);
        ASSERT_TRUE(loaded) << item.saved << ": " << loaded.error().text;
        idle();
        ASSERT_TRUE(bar(2).IsFloating()) << item.saved;
        CRect place;
        bar(2).GetParentFrame()->GetWindowRect(&place);
        const CRect screen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
        CRect inside;
        EXPECT_TRUE(inside.IntersectRect(&place, &screen)) << item.saved;
        EXPECT_EQ(text(inside), text(place)) << item.saved << ": the whole frame is on the screen";
        // Both cases lie right of and above the screen, so the frame must end up in the top-right
        // corner: top at 0 and right at the screen's width.
        EXPECT_EQ(place.top, 0) << item.saved;
        EXPECT_EQ(place.right, screen.right) << item.saved;
        // Docked again by a double click and floated again, the bar goes by its saved places without harm.
        bar(2).m_pDockContext->ToggleDocking();
        idle();
        EXPECT_FALSE(bar(2).IsFloating()) << item.saved;
        bar(2).m_pDockContext->ToggleDocking();
        idle();
        ASSERT_TRUE(bar(2).IsFloating()) << item.saved;
        bar(2).GetParentFrame()->GetWindowRect(&place);
        EXPECT_FALSE(place.IsRectEmpty()) << item.saved;
        new_frame();
    }
}

TEST_F(DockStateTest, BarsTheLayoutDoesNotNameKeepTheirDefaultAndBarsTheFrameLacksAreMade) {
    // Makes an auto-deleting bar, docks it on the given side and row at the given height, and lets
    // the layout settle.
    const auto dock_new_bar = [this](const char* title, UINT id, UINT side, int row, int height) {
        auto* made = new SECControlBar;
        made->m_bAutoDelete = TRUE;
        EXPECT_TRUE(made->Create(frame, title, kBarStyle, kBarExStyle, id));
        made->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBarEx(made, side, 0, row, 1.0f, height);
        idle();
        return made;
    };
    build();
    // A bar the layout knows and a new frame does not have: made from its class.
    dock_new_bar("Extra Window", 200, AFX_IDW_DOCKBAR_TOP, 0, 80);
    frame->SaveBarState(kLayout);
    new_frame_with_bars();
    // And a bar the layout never saw: it stays where the frame docked it.
    SECControlBar* late = dock_new_bar("Late Window", 300, AFX_IDW_DOCKBAR_RIGHT, 1, 120);

    SECDockState state;
    CPtrList created;
    // The state collects every bar it makes while applying into `created`; here that must be bar
    // 200 alone.
    state.m_pCreatedBars = &created;
    ASSERT_TRUE(state.LoadState(kLayout));
    const os::Status applied = state.SetFrameState(frame);
    ASSERT_TRUE(applied) << applied.error().text;
    idle();
    auto* made = frame->GetControlBar(200);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(created.GetCount(), 1);
    EXPECT_EQ(created.GetHead(), made);
    EXPECT_STREQ(made->GetWindowText(), "Extra Window");
    EXPECT_EQ(UINT(made->m_pDockBar->GetDlgCtrlID()), UINT(AFX_IDW_DOCKBAR_TOP));
    EXPECT_TRUE(made->IsVisible());
    EXPECT_EQ(static_cast<SECControlBar*>(made)->GetExBarStyle(), kBarExStyle);
    // The layout does not move a bar it does not name: bar 300 stays docked at the right and
    // visible.
    EXPECT_EQ(UINT(late->m_pDockBar->GetDlgCtrlID()), UINT(AFX_IDW_DOCKBAR_RIGHT));
    EXPECT_TRUE(late->IsVisible());
}

// The floating frame's record is edited so that its only bar entry is a placeholder for the memory
// window. Applying must then make no floating frame for it, and the memory window keeps its
// default bottom dock.
TEST_F(DockStateTest, AFloatingFrameLeftWithoutABarIsNotKept) {
    build_saved_layout();
    frame->SaveBarState(kLayout);
    // The floating frame's row names the memory window only as a place it may go back to.
    const int bars = int(profile().GetProfileInt("FrameState\\ToolBar-Summary", "Bars", 0));
    for (int i = 0; i < bars; ++i) {
        const CString section = AfxFormat("FrameState\\ToolBar-Bar%d", i);
        if (profile().GetProfileInt(section, "BarID", 0) != AFX_IDW_DOCKBAR_FLOAT) continue;
        // Overwrites the record's Bar#1 entry with id 102 flagged as a placeholder.
        profile().WriteProfileInt(section, "Bar#1", int(102 | CDockBar::kPlaceholderFlag));
    }
    new_frame_with_bars();
    SECDockState state;
    ASSERT_TRUE(state.LoadState(kLayout));
    const os::Status applied = state.SetFrameState(frame);
    ASSERT_TRUE(applied) << applied.error().text;
    idle();
    for (int i = 0; i < state.GetInfoCount(); ++i) {
        if (state.GetInfo(i)->m_nBarID == AFX_IDW_DOCKBAR_FLOAT) {
            // The floating dock bar's record is left with no bar, so no floating frame was made
            // for it.
            EXPECT_EQ(state.GetInfo(i)->m_pBar, nullptr);
        }
    }
    // The memory window keeps its default place.
    EXPECT_FALSE(bar(2).IsFloating());
    EXPECT_EQ(UINT(bar(2).m_pDockBar->GetDlgCtrlID()), UINT(AFX_IDW_DOCKBAR_BOTTOM));
}

// A hand-written record checks how read values are limited, a tree checks records that are named
// but absent, and an empty tree and a null tree check failure.
TEST_F(DockStateTest, SavedValuesReadBackWithTheirLimits) {
    build();
    profile().WriteProfileInt("Values-Summary", "Bars", 1);
    profile().WriteProfileInt("Values-Bar0", "BarID", 104);
    // The share is stored scaled by a million, so "500000" must read back as 0.5.
    profile().WriteProfileString("Values-Bar0", "PctWidth", "500000");
    profile().WriteProfileInt("Values-Bar0", "MRUHorzDockCY", -5);
    profile().WriteProfileInt("Values-Bar0", "MRUFloatCX", -7);
    profile().WriteProfileString("Values-Bar0", "ClassName", "SECControlBar");
    SECDockState state;
    ASSERT_TRUE(state.LoadState("Values"));
    ASSERT_EQ(state.GetInfoCount(), 1);
    EXPECT_FLOAT_EQ(state.GetInfo(0)->m_fPctWidth, 0.5f);
    // The negative sizes -5 and -7 both come back as 0.
    EXPECT_EQ(state.GetInfo(0)->m_szHorzDock.cy, 0);
    EXPECT_EQ(state.GetInfo(0)->m_szFloat.cx, 0);

    // A tree that names three bars and holds two gives two records.
    SECPersistentTreeNode root;
    ASSERT_EQ(root.Create("Root"), UINT(PTN_OK));
    SECPersistentTreeNode* dock_state = root.AddChild("DockState");
    dock_state->SetIntValue("Bars", 3);
    dock_state->AddChild("Bar-0")->SetIntValue("BarID", 101);
    dock_state->AddChild("Bar-2")->SetIntValue("BarID", 103);
    // The tree claims three bars, but Bar-1 is missing, so only Bar-0 and Bar-2 become records.
    ASSERT_TRUE(state.LoadState(&root));
    EXPECT_EQ(state.GetInfoCount(), 2);
    // A tree without a layout is a failure that leaves nothing loaded.
    SECPersistentTreeNode empty;
    ASSERT_EQ(empty.Create("Empty"), UINT(PTN_OK));
    // Loading the empty tree fails and also empties the state that still held the two records from
    // the tree before.
    EXPECT_FALSE(state.LoadState(&empty));
    EXPECT_EQ(state.GetInfoCount(), 0);
    // The cast picks the tree overload, since a bare nullptr would fit the const char* overload as
    // well.
    EXPECT_FALSE(state.SaveState(static_cast<SECPersistentTreeNode*>(nullptr)));
}

TEST_F(DockStateTest, StaleIdsAreClearedBeforeSaving) {
    SECDockState state;
    // A null argument makes a record with no live bar behind it.
    auto* bar_info = state.CreateBarInfo(nullptr);
    bar_info->m_nBarID = 102;
    bar_info->m_uMRUDockID = AFX_IDW_DOCKBAR_BOTTOM;
    auto* bottom = state.CreateBarInfo(nullptr);
    bottom->m_nBarID = AFX_IDW_DOCKBAR_BOTTOM;
    bottom->m_bDockBar = TRUE;
    // Before the call the bottom row list reads 0, 104, placeholder of 102, 104, 101, 0, 0. Bar
    // 102 goes back to the bottom, so its placeholder stays there. The second 104 and one of the
    // closing zeros are removed, leaving 0, 104, placeholder, 101, 0.
    for (UINT id : {0u, 104u, 102u | CDockBar::kPlaceholderFlag, 104u, 101u, 0u, 0u}) bottom->m_arrBarID.Add(id);
    auto* top = state.CreateBarInfo(nullptr);
    top->m_nBarID = AFX_IDW_DOCKBAR_TOP;
    top->m_bDockBar = TRUE;
    // On the top dock bar, bar 102's placeholder points away from where the bar goes back to. Once
    // it is removed only row ends remain, and the list ends up empty.
    for (UINT id : {0u, 102u | CDockBar::kPlaceholderFlag, 0u}) top->m_arrBarID.Add(id);
    // The records are added to the state's array so that RemoveStaleIDs sees them.
    state.m_arrBarInfo.Add(bar_info);
    state.m_arrBarInfo.Add(bottom);
    state.m_arrBarInfo.Add(top);
    state.RemoveStaleIDs();
    // The placeholder stays only where the bar goes back to; a repeat goes; one row end closes the list.
    const std::vector<UINT> kBottom{0, 104, 102 | CDockBar::kPlaceholderFlag, 101, 0};
    ASSERT_EQ(bottom->m_arrBarID.GetSize(), int(kBottom.size()));
    for (std::size_t i = 0; i < kBottom.size(); ++i) EXPECT_EQ(bottom->m_arrBarID[int(i)], kBottom[i]) << i;
    EXPECT_EQ(top->m_arrBarID.GetSize(), 0);
}

}  // namespace
