// The find and replace dialog tells its owner each request through the
// registered message, and ends itself on Cancel.
#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "platform/afx/tests/afx_fixture.h"

namespace {

// The id comes from registering FINDMSGSTRING, the same registration the dialog notifies with, so
// the owner's map receives its requests.
const UINT kFindMessage = RegisterWindowMessage(FINDMSGSTRING);

// A copy of what the dialog reported at the moment of each notification.
struct Request {
    std::string find, replace;
    bool next, replace_one, replace_all, down, match_case, whole_word, terminating;
};

class Owner : public CWnd {
public:
    std::vector<Request> requests;
    // GetNotifier recovers the dialog from lParam; every field is copied at once because a
    // terminating request is followed by the dialog's destruction.
    afx_msg LRESULT OnFind(WPARAM, LPARAM lParam) {
        CFindReplaceDialog* d = CFindReplaceDialog::GetNotifier(lParam);
        requests.push_back({d->GetFindString().str(), d->GetReplaceString().str(), bool(d->FindNext()),
                            bool(d->ReplaceCurrent()), bool(d->ReplaceAll()), bool(d->SearchDown()),
                            bool(d->MatchCase()), bool(d->MatchWholeWord()), bool(d->IsTerminating())});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Owner, CWnd)
ON_REGISTERED_MESSAGE(kFindMessage, OnFind)
END_MESSAGE_MAP()

class FindReplaceTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        // The owner window must exist before any dialog is created with it as the window to
        // notify.
        ASSERT_TRUE(
            owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    }
    Owner owner;
};

TEST_F(FindReplaceTest, FindRequestsCarryTheTextAndOptions) {
    // Allocated with new because Cancel destroys the window and the object with it.
    auto* dialog = new CFindReplaceDialog;
    // TRUE makes a find-only dialog with "start" in its edit; FR_DOWN is then overridden by
    // checking the Up radio button.
    ASSERT_TRUE(dialog->Create(TRUE, "start", nullptr, FR_DOWN, &owner));
    HWND hwnd = dialog->m_hWnd;
    char text[64] = {};
    GetDlgItemText(hwnd, CFindReplaceDialog::kFindEdit, text, sizeof text);
    EXPECT_STREQ(text, "start");

    SetDlgItemText(hwnd, CFindReplaceDialog::kFindEdit, "needle");
    CheckDlgButton(hwnd, CFindReplaceDialog::kMatchCase, BST_CHECKED);
    CheckRadioButton(hwnd, CFindReplaceDialog::kUp, CFindReplaceDialog::kDown, CFindReplaceDialog::kUp);
    // IDOK is the Find Next command, so the request has next set and down clear.
    SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(owner.requests.size(), 1u);
    const Request& find = owner.requests[0];
    EXPECT_EQ(find.find, "needle");
    EXPECT_TRUE(find.next);
    EXPECT_TRUE(find.match_case);
    EXPECT_FALSE(find.whole_word);
    EXPECT_FALSE(find.down);
    EXPECT_FALSE(find.terminating);

    // Cancel sends one more request marked terminating, then the window goes.
    SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
    ASSERT_EQ(owner.requests.size(), 2u);
    EXPECT_TRUE(owner.requests[1].terminating);
    EXPECT_FALSE(IsWindow(hwnd));  // gone, and the object with it
}

TEST_F(FindReplaceTest, ReplaceRequestsKeepTheDirection) {
    auto* dialog = new CFindReplaceDialog;
    // FALSE makes a replace dialog, prefilled with "old" and "new".
    ASSERT_TRUE(dialog->Create(FALSE, "old", "new", FR_DOWN | FR_WHOLEWORD, &owner));
    HWND hwnd = dialog->m_hWnd;
    // Each request reads the fields at send time: the first carries "new", and the second carries
    // "newer" after the edit is changed.
    SendMessage(hwnd, WM_COMMAND, CFindReplaceDialog::kReplace, 0);
    SetDlgItemText(hwnd, CFindReplaceDialog::kReplaceEdit, "newer");
    SendMessage(hwnd, WM_COMMAND, CFindReplaceDialog::kReplaceAll, 0);
    ASSERT_EQ(owner.requests.size(), 2u);
    EXPECT_TRUE(owner.requests[0].replace_one);
    EXPECT_EQ(owner.requests[0].replace, "new");
    EXPECT_TRUE(owner.requests[0].whole_word);
    EXPECT_TRUE(owner.requests[0].down);
    EXPECT_TRUE(owner.requests[1].replace_all);
    EXPECT_EQ(owner.requests[1].replace, "newer");
    // Without a Cancel the dialog stays open, so it is destroyed here.
    dialog->DestroyWindow();
}

// Tab goes down the fields on the left, then down the buttons on the right, as the dialog reads.
TEST_F(FindReplaceTest, ReplaceTabsInReadingOrder) {
    using D = CFindReplaceDialog;
    auto* dialog = new CFindReplaceDialog;
    ASSERT_TRUE(dialog->Create(FALSE, "old", "new", FR_DOWN, &owner));
    HWND hwnd = dialog->m_hWnd;
    HWND first = GetDlgItem(hwnd, int(D::kFindEdit));
    SetFocus(first);
    std::vector<UINT> order;
    // WM_NEXTDLGCTL with wParam 0 moves to the next tab stop; the walk stops when focus is back on
    // the find edit, or after 20 steps if the cycle never closes.
    do {
        order.push_back(UINT(GetDlgCtrlID(GetFocus())));
        SendMessage(hwnd, WM_NEXTDLGCTL, 0, 0);
    } while (GetFocus() != first && order.size() < 20);
    EXPECT_EQ(order, (std::vector<UINT>{D::kFindEdit, D::kReplaceEdit, D::kWholeWord, D::kMatchCase, IDOK, IDCANCEL,
                                        D::kReplace, D::kReplaceAll}));
    dialog->DestroyWindow();
}

// The dialog is modeless: its keys come through the application's loop, which offers them to it.
TEST_F(FindReplaceTest, TabEnterAndEscapeWorkThroughTheApplicationsLoop) {
    // The application's PreTranslateMessage offers each queued message to the modeless dialog, as
    // a real message loop would.
    CWinApp app("find_replace_test");
    auto pump = [&app] {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message the dialog consumes skips TranslateMessage and DispatchMessage, so Tab
            // never reaches the edit as a typed character.
            if (!app.PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    };
    auto* dialog = new CFindReplaceDialog;
    ASSERT_TRUE(dialog->Create(TRUE, "needle", nullptr, FR_DOWN, &owner));
    HWND hwnd = dialog->m_hWnd;
    HWND find_edit = GetDlgItem(hwnd, CFindReplaceDialog::kFindEdit);
    dialog->ShowWindow(SW_SHOW);
    SetActiveWindow(hwnd);
    SetFocus(find_edit);
    pump();

    display.press(VK_TAB);
    pump();
    // A find-only dialog has no replace edit, so Tab from the find edit lands on the whole-word
    // box.
    EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, CFindReplaceDialog::kWholeWord));
    char text[64] = {};
    GetWindowText(find_edit, text, sizeof text);
    EXPECT_STREQ(text, "needle");  // no Tab typed into it

    // Enter presses the default button, which sends a Find Next request.
    display.press(VK_RETURN);
    pump();
    ASSERT_EQ(owner.requests.size(), 1u);
    EXPECT_TRUE(owner.requests[0].next);

    // Escape acts as Cancel: a terminating request is sent and the window is destroyed.
    display.press(VK_ESCAPE);
    pump();
    ASSERT_EQ(owner.requests.size(), 2u);
    EXPECT_TRUE(owner.requests[1].terminating);
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
