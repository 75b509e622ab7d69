/*
 * Gives every controls test a headless display whose stall fails the test and quits the loop, the
 * test font for all drawing, and a 640-by-480 popup parent. The parent is a NotifySink: it turns
 * each WM_NOTIFY into a Record holding the fields that its code's structure carries, runs an
 * optional hook, and returns the answer stored for that code. Tests queue input on the display,
 * run pump to dispatch it, and then read the records. TearDown pumps once more and checks that the
 * final picture equals a full repaint, then destroys the parent and empties the queue.
 */
#pragma once
// A headless display, the fixed-cell test font, and a parent window that
// records the notifications its controls send and answers chosen codes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "platform/display/headless.h"
#include "platform/gdi/surface_dc.h"
#include "testing/painted_picture.h"
#include "uikit/controls/list_types.h"

class NotifySink : public CWnd {
public:
    // One notice as the parent saw it; fields that its code's structure does not carry keep their
    // defaults, so item stays -1 for tree notices and the handles stay null for list ones.
    struct Record {
        UINT code = 0;
        int item = -1;                                     // list notifications
        HTREEITEM old_item = nullptr, new_item = nullptr;  // tree notifications
        UINT action = 0;
        UINT state = 0;
        std::string text;
        // Kept apart from text so that no text and an empty text can be told apart; false for a
        // null or callback pointer.
        bool has_text = false;
        WORD key = 0;
    };
    std::vector<Record> records;
    std::map<UINT, LRESULT> answers;  // result to give per code
    // Runs after the record is stored, with the raw header, so a test can change the control from
    // inside the control's own notice.
    std::function<void(NMHDR*)> on_notify;

    std::vector<UINT> codes() const {
        std::vector<UINT> out;
        for (const Record& r : records) out.push_back(r.code);
        return out;
    }
    int count(UINT code) const {
        int n = 0;
        // The comparison adds 1 for each match and 0 otherwise.
        for (const Record& r : records) n += r.code == code;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Other messages take the default path and are not recorded.
        if (message != WM_NOTIFY) return CWnd::WindowProc(message, wParam, lParam);
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        Record r;
        r.code = header->code;
        // The code decides which wider structure the header heads; only that structure's fields
        // are read.
        switch (header->code) {
            case UINT(-401):
            case UINT(-402):
            case UINT(-405):
            case UINT(-406):
            case UINT(-407):
            // Read through NM_TREEVIEW: both item handles, the action and the new item's state.
            case UINT(-409): {
                auto* nm = reinterpret_cast<NM_TREEVIEW*>(header);
                r.old_item = nm->itemOld.hItem;
                r.new_item = nm->itemNew.hItem;
                r.action = nm->action;
                r.state = nm->itemNew.state;
                break;
            }
            case UINT(-410):
            case UINT(-411): {
                auto* info = reinterpret_cast<TV_DISPINFO*>(header);
                r.new_item = info->item.hItem;
                // A callback item's text is the owner's: the notice names none.
                r.has_text = info->item.pszText != nullptr && info->item.pszText != LPSTR_TEXTCALLBACK;
                if (r.has_text) r.text = info->item.pszText;
                break;
            }
            // Read through LV_DISPINFO for the item index; text is kept only for -106.
            case UINT(-105):
            case UINT(-106):
            case UINT(-102):
            case UINT(-103): {
                auto* info = reinterpret_cast<LV_DISPINFO*>(header);
                r.item = info->item.iItem;
                // For these two codes the index comes from NM_LISTVIEW's iItem, because the header
                // heads that structure rather than a display-info one.
                if (header->code == UINT(-102) || header->code == UINT(-103))
                    r.item = reinterpret_cast<NM_LISTVIEW*>(header)->iItem;
                r.has_text = header->code == UINT(-106) && info->item.pszText != nullptr;
                if (r.has_text) r.text = info->item.pszText;
                break;
            }
            case UINT(-155):
            // Both codes are read through LV_KEYDOWN for the virtual key.
            case UINT(-412): r.key = reinterpret_cast<LV_KEYDOWN*>(header)->wVKey; break;
            default: break;
        }
        // Stored before the hook runs, so a hook that reads records already sees this notice.
        records.push_back(r);
        if (on_notify) on_notify(header);
        auto answer = answers.find(header->code);
        // Codes with no entry in answers get 0.
        return answer == answers.end() ? 0 : answer->second;
    }
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A stall fails the test and posts WM_QUIT with 99, so a loop waiting for input that never
        // comes still ends.
        display.on_stall([](const std::string& why) {
            ADD_FAILURE() << why;
            PostQuitMessage(99);
        });
        gdi::set_test_font_everywhere(true);
        const char* cls = AfxRegisterWndClass(0, nullptr, HBRUSH(::GetStockObject(WHITE_BRUSH)));
        // A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(parent.CreateEx(0, cls, "controls", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr));
    }
    void TearDown() override {
        // Whatever the test did, what shows must be what a full repaint would show.
        if (parent.m_hWnd) {
            // Pumping first lets queued painting land, so the check compares a settled state.
            pump();
            expect_fresh_picture("at the end of the test");
            parent.DestroyWindow();
        }
        MSG msg;
        // Removes without dispatching whatever destruction left queued, so none of it reaches the
        // next test.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        // Frees the temporary window wrappers made during the test.
        AfxDeleteTempMaps();
        // Undoes the switch that SetUp made.
        gdi::set_test_font_everywhere(false);
    }
    // Handles what is queued, painting included.
    void pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // The picture painted from what was invalidated equals a full repaint of the same state.
    void expect_fresh_picture(const char* when) {
        gdi::Surface picture;
        EXPECT_TRUE(testing_kit::painted_picture(parent.m_hWnd, &picture)) << when;
    }
    // Compares the whole parent window's painted picture against the golden PNG of that name, so
    // the image covers 640 by 480 unless a test resizes the parent.
    void shoot(HWND hwnd, const std::string& golden) {
        EXPECT_TRUE(
            testing_kit::matches_painted_golden(parent.m_hWnd, "uikit/controls/tests/golden/" + golden + ".png"));
        (void)hwnd;
    }

    // Declared before parent, so parent is destroyed first and the display outlives it.
    kit::display::Headless display;
    NotifySink parent;
};
