// The tree: handles and navigation, sorted insertion, expanding with vetoes
// and collapse-reset, deletion order, item fields, the IDE's style words,
// keys and mouse, a random walk that checks the rows after every step, and
// pictures of a workspace-shaped tree and a two-column watch tree.
#include <cstring>
#include <functional>
#include <map>
#include <random>

#include "uikit/controls/list_ctrl.h"
#include "uikit/controls/tests/controls_fixture.h"
#include "uikit/controls/tree_base.h"

namespace {

class TreeTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Each test starts from a fresh visible tree under the fixture's parent window, with id
        // 2001 and a 240 by 300 rectangle. The style words here are the ones the style-word test
        // further down reads back, so that test depends on this call.
        ASSERT_TRUE(tree.CreateEx(WS_CHILD | WS_VISIBLE | 0x37, 0x2800000, CRect(0, 0, 240, 300), &parent, 2001));
    }
    // Rows must be exactly the shown items in pre-order.
    void expect_rows_are_shown_items(const char* where) {
        // Collects the items that should have rows, by walking the whole item tree independently
        // of the control's own row list, then checks both against each other.
        std::vector<HTREEITEM> shown;
        // A std::function lets the lambda call itself. The flag says whether every ancestor of the
        // children being visited is expanded and not hidden.
        std::function<void(HTREEITEM, bool)> walk = [&](HTREEITEM parent_item, bool visible) {
            for (HTREEITEM c = tree.GetChildItem(parent_item); c; c = tree.GetNextSiblingItem(c)) {
                // A hidden item takes no row and passes false down, so its whole branch is left
                // out even where items below it are expanded.
                const bool here = visible && !tree.GetItemExState(c, TVIS_EX_HIDDEN);
                if (here) shown.push_back(c);
                // A collapsed item also passes false, so an expanded grandchild under a collapsed
                // parent is marked but not shown, as
                // ExpandingUnderACollapsedParentOnlyMarksTheItem expects.
                walk(c, here && (tree.GetItemState(c, TVIS_EXPANDED) & TVIS_EXPANDED));
            }
        };
        // The null parent stands for the top level, whose children are the root items.
        walk(nullptr, true);
        // GetItemCount counts rows, not items. In NavigationCodes seven items have three rows
        // until Project is expanded. ASSERT here returns only from this helper, so callers that
        // must stop check HasFatalFailure.
        ASSERT_EQ(tree.GetItemCount(), int(shown.size())) << where;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Checks in both directions: each row shows the item the walk found there, and each
            // item reports that same row back through RowOf.
            ASSERT_EQ(tree.ItemOfRow(int(i)), shown[i]) << where << " row " << i;
            ASSERT_EQ(tree.RowOf(shown[i]), int(i)) << where << ": the item knows another row";
        }
    }
    SECTreeCtrl tree;
};

// Handles of deleted items and values never handed out must be harmless to pass to any accessor.
TEST_F(TreeTest, AnEmptyTreeHasNoItemsAndStaleHandlesFindNothing) {
    EXPECT_EQ(tree.GetRootItem(), nullptr);
    EXPECT_EQ(tree.GetChildItem(nullptr), nullptr);
    EXPECT_EQ(tree.GetCount(), 0u);
    HTREEITEM item = tree.InsertItem("a");
    ASSERT_NE(item, nullptr);
    tree.SetItemData(item, 42);
    // The item carries data 42, so reading 0 below shows the stale handle does not reach the freed
    // item.
    ASSERT_TRUE(tree.DeleteItem(item));
    // A deleted item's handle is never followed.
    EXPECT_EQ(tree.GetItemData(item), 0);
    EXPECT_EQ(tree.GetItemText(item), CString(""));
    EXPECT_EQ(tree.GetNextSiblingItem(item), nullptr);
    EXPECT_FALSE(tree.DeleteItem(item));
    EXPECT_FALSE(tree.SetItemText(item, 0, "x"));
    // A handle value the tree never gave out reads the same as a deleted one.
    EXPECT_EQ(tree.GetItemData(reinterpret_cast<HTREEITEM>(std::uintptr_t(0x12345678))), 0);
    // No item is ever given a special value.
    for (int i = 0; i < 3; ++i) {
        HTREEITEM h = tree.InsertItem("x");
        EXPECT_TRUE(h != TVI_ROOT && h != TVI_FIRST && h != TVI_LAST && h != TVI_SORT);
    }
}

// The tree built here is First, Project (Bank 1 > C files > main.c, Library files) and Other, with
// First placed ahead through TVI_FIRST.
TEST_F(TreeTest, NavigationCodes) {
    HTREEITEM project = tree.InsertItem("Project");
    HTREEITEM bank = tree.InsertItem("Bank 1", TV_NO_IMAGE, TV_NO_IMAGE, project);
    HTREEITEM c_files = tree.InsertItem("C files", TV_NO_IMAGE, TV_NO_IMAGE, bank);
    HTREEITEM main_c = tree.InsertItem("main.c", TV_NO_IMAGE, TV_NO_IMAGE, c_files);
    HTREEITEM libs = tree.InsertItem("Library files", TV_NO_IMAGE, TV_NO_IMAGE, project);
    HTREEITEM other = tree.InsertItem("Other");
    HTREEITEM first = tree.InsertItem("First", TV_NO_IMAGE, TV_NO_IMAGE, TVI_ROOT, TVI_FIRST);
    // The insert-after item must be a child of the given parent. Other is a root item, not a child
    // of Project, so the insertion fails and the count below stays at the seven real items.
    EXPECT_EQ(tree.InsertItem("bad", TV_NO_IMAGE, TV_NO_IMAGE, project, other), nullptr);  // not a child
    EXPECT_EQ(tree.GetCount(), 7u);
    EXPECT_EQ(tree.GetRootItem(), first);
    EXPECT_EQ(tree.GetNextSiblingItem(first), project);
    EXPECT_EQ(tree.GetPrevSiblingItem(project), first);
    EXPECT_EQ(tree.GetParentItem(bank), project);
    EXPECT_EQ(tree.GetParentItem(project), nullptr);
    EXPECT_EQ(tree.GetChildItem(project), bank);
    // TVGN_NEXT gives the next sibling, so Bank 1 is followed by Library files. A null start gives
    // null rather than the first root item.
    EXPECT_EQ(tree.GetNextItem(bank, TVGN_NEXT), libs);
    EXPECT_EQ(tree.GetNextItem(nullptr, TVGN_NEXT), nullptr);
    // Collapsed: only top-level rows.
    EXPECT_EQ(tree.GetItemCount(), 3);
    // Rows are First, Project and Other. Project has no expanded children, so its next row is
    // Other.
    EXPECT_EQ(tree.GetNextVisibleItem(project), other);
    // Pre-order after main.c runs Library files (no row), then Other, the first with a row.
    EXPECT_EQ(tree.GetNextVisibleItem(main_c), other);  // no row: the next shown in pre-order
    // Going back in pre-order from main.c passes C files and Bank 1, neither with a row, and stops
    // at Project.
    EXPECT_EQ(tree.GetPrevVisibleItem(main_c), project);
    EXPECT_EQ(tree.GetPrevVisibleItem(first), nullptr);
    EXPECT_EQ(tree.GetPrevVisibleItem(TVI_ROOT), nullptr);
    EXPECT_EQ(tree.GetSelectedItem(), project);  // the first row inserted took the caret and keeps it
    // Expanding an item without a row only records it.
    EXPECT_TRUE(tree.Expand(c_files, TVE_EXPAND));
    EXPECT_EQ(tree.GetItemCount(), 3);
    // C files was marked expanded earlier, so expanding Project and Bank 1 also shows main.c. Rows
    // become First, Project, Bank 1, C files, main.c, Library files, Other, which puts main.c at
    // row 4.
    EXPECT_TRUE(tree.Expand(project, TVE_EXPAND));
    EXPECT_TRUE(tree.Expand(bank, TVE_EXPAND));
    expect_rows_are_shown_items("expanded");
    EXPECT_EQ(tree.RowOf(main_c), 4);
    EXPECT_TRUE(tree.SelectItem(main_c));
    EXPECT_EQ(tree.GetSelectedItem(), main_c);
    // A single-selection tree reports the caret item as its only selected item.
    EXPECT_EQ(tree.GetFirstSelectedItem(), main_c);
    EXPECT_EQ(tree.GetNextSelectedItem(main_c), nullptr);
}

// Trace: beta; Alpha goes before it; gamma goes last; BETA equals beta ignoring case and goes
// after it. Finally alpha equals Alpha and lands after it, giving Alpha, alpha, beta, BETA, gamma.
TEST_F(TreeTest, SortedInsertionIgnoresCaseAndPutsEqualTextsAfter) {
    HTREEITEM b = tree.InsertItem("beta", TV_NO_IMAGE, TV_NO_IMAGE, TVI_ROOT, TVI_SORT);
    HTREEITEM a = tree.InsertItem("Alpha", TV_NO_IMAGE, TV_NO_IMAGE, TVI_ROOT, TVI_SORT);
    HTREEITEM c = tree.InsertItem("gamma", TV_NO_IMAGE, TV_NO_IMAGE, TVI_ROOT, TVI_SORT);
    HTREEITEM b2 = tree.InsertItem("BETA", TV_NO_IMAGE, TV_NO_IMAGE, TVI_ROOT, TVI_SORT);
    HTREEITEM a2 = tree.InsertItem("alpha", TV_NO_IMAGE, TV_NO_IMAGE, TVI_ROOT, TVI_SORT);
    std::vector<HTREEITEM> order;
    for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextSiblingItem(i)) order.push_back(i);
    EXPECT_EQ(order, (std::vector<HTREEITEM>{a, a2, b, b2, c}));
    expect_rows_are_shown_items("sorted");
}

// Sorted insertion walks the children from the first and stops at the first one that sorts
// after the new item, whatever order the children are in: they may have come unsorted or
// have been renamed since.
TEST_F(TreeTest, SortedInsertionAmongUnsortedChildrenGoesBeforeTheFirstThatSortsAfter) {
    // One sorted insertion at the top level: the children appended first, the sort code, the
    // inserted text and the expected sibling order afterwards.
    struct Case {
        const char* what;
        std::vector<const char*> children;  // appended in this order
        HTREEITEM how;
        const char* inserted;
        std::vector<const char*> want;
    };
    // Traces: delta0 already sorts after beta0, so beta0 goes first. Alpha2 sits after delta0 but
    // is never looked at. Among alpha, zeta, gamma, omega stops at zeta. Descending, a0 sorts
    // after m0, so m0 goes first.
    const Case cases[] = {
        {"ascending", {"delta0", "Alpha2"}, TVI_SORT, "beta0", {"beta0", "delta0", "Alpha2"}},
        {"ascending, stops at the first after",
         {"alpha", "zeta", "gamma"},
         TVI_SORT,
         "omega",
         {"alpha", "omega", "zeta", "gamma"}},
        {"descending", {"a0", "z0"}, TVI_SORT_DESCENDING, "m0", {"m0", "a0", "z0"}},
        {"no children", {}, TVI_SORT, "x", {"x"}},
    };
    // Reads the top-level texts in sibling order, which is the order the cases compare against.
    const auto texts = [&] {
        std::vector<std::string> out;
        for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextSiblingItem(i))
            out.push_back(tree.GetItemText(i).str());
        return out;
    };
    for (const Case& c : cases) {
        // Each case starts from an empty tree so the children are exactly the listed ones.
        tree.DeleteAllItems();
        for (const char* child : c.children) tree.InsertItem(child);
        ASSERT_NE(tree.InsertItem(c.inserted, TV_NO_IMAGE, TV_NO_IMAGE, TVI_ROOT, c.how), nullptr) << c.what;
        EXPECT_EQ(texts(), std::vector<std::string>(c.want.begin(), c.want.end())) << c.what;
        expect_rows_are_shown_items(c.what);
    }

    // Sorted children renamed by a label edit are no longer in order.
    tree.DeleteAllItems();
    // Adds the label-editing style and removes nothing. The owner's answer of 1 makes the typed
    // text stick, as AnAcceptedLabelEditTakesTheTextTheOwnerAgreesTo shows.
    tree.ModifyTreeStyle(0, TVS_EDITLABELS);
    parent.answers[TVN_ENDLABELEDIT] = 1;
    for (const char* child : {"alpha", "beta", "gamma"})
        tree.InsertItem(child, TV_NO_IMAGE, TV_NO_IMAGE, TVI_ROOT, TVI_SORT);
    // The edit opens on the second root item, beta, which becomes zeta after the tree was built
    // sorted.
    ASSERT_NE(tree.EditLabel(tree.GetNextSiblingItem(tree.GetRootItem())), nullptr);
    display.type("zeta");
    display.press(VK_RETURN);
    // Pumping lets the typed keys and Enter reach the edit and end it before the texts are read.
    pump();
    ASSERT_EQ(texts(), (std::vector<std::string>{"alpha", "zeta", "gamma"}));
    // Omega passes alpha and stops at zeta, the first that sorts after it. Gamma, out of order
    // behind zeta, is never compared.
    tree.InsertItem("omega", TV_NO_IMAGE, TV_NO_IMAGE, TVI_ROOT, TVI_SORT);
    EXPECT_EQ(texts(), (std::vector<std::string>{"alpha", "omega", "zeta", "gamma"}));
    expect_rows_are_shown_items("after a label edit");
}

// A tree whose comparisons its owner takes part in, and that counts them per child.
class ComparingTree : public SECTreeCtrl {
public:
    // Called with the child being compared after it is counted, so a test can change the tree in
    // the middle of a sorted insertion.
    std::function<void(HTREEITEM child)> on_compare;
    // How many times each child was passed to CompareItems, keyed by handle.
    std::map<HTREEITEM, int> compared;
    // Counts and calls the hook before the base comparison, so the base compares whatever the hook
    // left in the tree.
    int CompareItems(HTREEITEM a, HTREEITEM b) override {
        ++compared[a];
        if (on_compare) on_compare(a);
        return SECTreeCtrl::CompareItems(a, b);
    }
};

// The owner may change the tree during every comparison: the walk goes on over the children
// there were, each compared at most once, passing over those deleted meanwhile (the one being
// compared or the one the item would have followed), and the item goes after the last child
// still there that does not sort after it.
TEST_F(TreeTest, SortedInsertionComparesEachChildOnceWhateverTheOwnerChangesMeanwhile) {
    ComparingTree sorted;
    // A second tree beside the fixture's, so that its CompareItems override is the one used by
    // sorted insertion.
    ASSERT_TRUE(sorted.CreateEx(WS_CHILD | WS_VISIBLE | 0x37, 0, CRect(250, 0, 490, 300), &parent, 2002));
    // Handles of the top-level children in the order they were appended. The last one also carries
    // the child x that the branch checks read.
    std::vector<HTREEITEM> made;
    // Shared by the owner hooks to count their own changes and stop after 100, so the number of
    // changes stays bounded.
    int changes = 0;
    struct Case {
        const char* what;
        // The children are appended in this order, and the last one gets a child x.
        std::vector<const char*> children;  // appended; the last one gets a child "x"
        std::function<void(HTREEITEM compared)> owner;
        std::vector<std::string> want;
        std::vector<std::string> want_branch = {"x"};  // the last child's children
    };
    // Traces for inserting c among a, b, e. Deleting b as it is compared leaves a as the last
    // child that does not sort after c. Deleting a while b is compared leaves c after b. Either
    // way e sorts after c, stops the walk, and c goes before it.
    const Case cases[] = {
        {"the child being compared deleted",
         {"a", "b", "e"},
         [&](HTREEITEM child) {
             if (child == made[1]) sorted.DeleteItem(child);
         },
         {"a", "c", "e"}},
        {"the child the item follows so far deleted",
         {"a", "b", "e"},
         [&](HTREEITEM child) {
             if (child == made[1]) sorted.DeleteItem(made[0]);
         },
         {"b", "c", "e"}},
        {"a child added at each comparison",
         {"a", "b", "e"},
         [&](HTREEITEM) {
             // Each of the three comparisons (a, b, then e, which stops the walk) appends one a.
             // The appended ones are never compared, which gives three trailing a's.
             if (++changes < 100) sorted.InsertItem("a");  // walking again would never end
         },
         {"a", "b", "c", "e", "a", "a", "a"}},
        {"a child deleted and one added at each comparison, in another branch",
         {"a", "b", "e"},
         [&](HTREEITEM) {
             if (++changes >= 100) return;
             // Replaces the x under e on each comparison. The top-level walk is not disturbed, and
             // the branch still ends with one x.
             sorted.DeleteItem(sorted.GetChildItem(made.back()));
             sorted.InsertItem("x", TV_NO_IMAGE, TV_NO_IMAGE, made.back());
         },
         {"a", "b", "c", "e"}},
        {"every child deleted", {"a", "b", "e"}, [&](HTREEITEM child) { sorted.DeleteItem(child); }, {"c"}, {}},
        // The nested walk lists its children after those of the walk it interrupts, which it leaves as they were.
        {"a sorted insertion into another branch from the first comparison",
         {"a", "e"},
         [&](HTREEITEM) {
             // Only the first comparison inserts m. The nested sorted insertion's own comparisons
             // see the counter above zero and do nothing. m sorts before x in e's branch.
             if (changes++ == 0) sorted.InsertItem("m", TV_NO_IMAGE, TV_NO_IMAGE, made.back(), TVI_SORT);
         },
         {"a", "c", "e"},
         {"m", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sorted.DeleteAllItems();
        made.clear();
        changes = 0;
        for (const char* child : c.children) made.push_back(sorted.InsertItem(child));
        sorted.InsertItem("x", TV_NO_IMAGE, TV_NO_IMAGE, made.back());
        // Cleared after setup so only the comparisons of the sorted insertion below are counted.
        sorted.compared.clear();
        sorted.on_compare = c.owner;
        const HTREEITEM inserted = sorted.InsertItem("c", TV_NO_IMAGE, TV_NO_IMAGE, TVI_ROOT, TVI_SORT);
        // Cleared right after, so the next case's setup and deletions run without this case's
        // owner.
        sorted.on_compare = nullptr;
        ASSERT_NE(inserted, nullptr);
        // Every child that was compared at all was compared exactly once, whatever the owner did
        // in between.
        for (const auto& [child, times] : sorted.compared) EXPECT_EQ(times, 1) << sorted.GetItemText(child);
        std::vector<std::string> texts, branch;
        for (HTREEITEM i = sorted.GetRootItem(); i; i = sorted.GetNextSiblingItem(i)) {
            texts.push_back(sorted.GetItemText(i).str());
            // Only the branch of the originally last child is read. If that child was deleted the
            // loop never reaches it and the branch stays empty.
            if (i != made.back()) continue;
            for (HTREEITEM k = sorted.GetChildItem(i); k; k = sorted.GetNextSiblingItem(k))
                branch.push_back(sorted.GetItemText(k).str());
        }
        EXPECT_EQ(texts, c.want);
        EXPECT_EQ(branch, c.want_branch);
    }
}

// The owner may change the tree after giving a callback text: the comparison takes the text
// the owner gave, not one the tree read meanwhile.
TEST_F(TreeTest, SortedInsertionTakesTheCallbackTextTheOwnerGaveBeforeChangingTheTree) {
    const HTREEITEM first = tree.InsertItem("a");
    // The middle item asks the owner for its text each time it is needed.
    const HTREEITEM asked = tree.InsertItem(LPSTR_TEXTCALLBACK);
    tree.InsertItem("e");
    bool changed = false;
    // The owner answers b for every text request with room for it, deleting the first item only on
    // the first request for the callback item.
    parent.on_notify = [&](NMHDR* header) {
        if (header->code != TVN_GETDISPINFO) return;
        auto* info = reinterpret_cast<TV_DISPINFO*>(header);
        // A cchTextMax above 1 leaves room for b and its terminator.
        if (info->item.pszText && info->item.cchTextMax > 1) std::strcpy(info->item.pszText, "b");
        // The changed flag makes the deletion happen once, so later text requests only answer.
        if (info->item.hItem != asked || changed) return;
        changed = true;
        tree.DeleteItem(first);
    };
    // Trace: a sorts before c. The callback item then answers b and deletes a, and b still sorts
    // before c. Then e sorts after c, so c goes between b and e.
    ASSERT_NE(tree.InsertItem("c", TV_NO_IMAGE, TV_NO_IMAGE, TVI_ROOT, TVI_SORT), nullptr);
    std::vector<std::string> texts;
    for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextSiblingItem(i))
        texts.push_back(tree.GetItemText(i).str());
    // The hook is removed only after reading, because reading the callback item's text asks the
    // owner again and needs the b answer.
    parent.on_notify = nullptr;
    EXPECT_TRUE(changed);
    EXPECT_EQ(texts, (std::vector<std::string>{"b", "c", "e"}));
    expect_rows_are_shown_items("after the owner deleted a child");
}

TEST_F(TreeTest, ExpandVetoesClaimedChildrenCollapseResetAndTheCaretUnderACollapse) {
    HTREEITEM folder = tree.InsertItem("folder");
    HTREEITEM child = tree.InsertItem("child", TV_NO_IMAGE, TV_NO_IMAGE, folder);
    tree.InsertItem("grandchild", TV_NO_IMAGE, TV_NO_IMAGE, child);
    // An owner answer of 1 to the expanding notice refuses the expansion, so only folder's own row
    // remains.
    parent.answers[TVN_ITEMEXPANDING] = 1;
    EXPECT_FALSE(tree.Expand(folder, TVE_EXPAND));
    EXPECT_EQ(tree.GetItemCount(), 1);
    parent.answers.clear();
    // Records are cleared so codes() lists only the notices of the next expansion.
    parent.records.clear();
    EXPECT_TRUE(tree.Expand(folder, TVE_EXPAND));
    EXPECT_EQ(parent.codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
    // The expanded notice carries the new state of folder, now expanded.
    EXPECT_EQ(parent.records.back().state, TVIS_EXPANDED);
    // Selecting tells the owner before and after, with the old and new items.
    parent.records.clear();
    ASSERT_TRUE(tree.SelectItem(child));
    ASSERT_EQ(parent.codes(), (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED}));
    for (const NotifySink::Record& r : parent.records) {
        EXPECT_EQ(r.old_item, folder) << r.code;
        EXPECT_EQ(r.new_item, child) << r.code;
        EXPECT_EQ(r.action, 0u) << r.code;  // neither keyboard nor mouse
    }
    // The caret on a child: collapsing moves it to the item, telling the owner.
    parent.records.clear();
    // Child is hidden by the collapse, so the caret moves up to folder between the expanding and
    // expanded notices.
    EXPECT_TRUE(tree.Expand(folder, TVE_COLLAPSE));
    EXPECT_EQ(tree.GetSelectedItem(), folder);
    ASSERT_EQ(parent.codes(),
              (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_SELCHANGING, TVN_SELCHANGED, TVN_ITEMEXPANDED}));
    // The two notices between the collapse notices are the caret move, from child to folder.
    for (int i : {1, 2}) {
        EXPECT_EQ(parent.records[i].old_item, child) << i;
        EXPECT_EQ(parent.records[i].new_item, folder) << i;
    }
    // Collapse-reset deletes the children.
    EXPECT_TRUE(tree.Expand(folder, TVE_EXPAND));
    // Reset deletes child and its grandchild, leaving folder as the only item. Child's handle then
    // reads as stale.
    EXPECT_TRUE(tree.Expand(folder, TVE_COLLAPSE | TVE_COLLAPSERESET));
    EXPECT_EQ(tree.GetChildItem(folder), nullptr);
    EXPECT_EQ(tree.GetCount(), 1u);
    EXPECT_EQ(tree.GetItemData(child), 0);
    // A child count without children: the owner is asked, nothing expands.
    TV_ITEM item{};
    item.mask = TVIF_CHILDREN | TVIF_HANDLE;
    item.hItem = folder;
    item.cChildren = 1;
    tree.SetItem(&item);
    parent.records.clear();
    // The owner is asked, but nothing appears, so Expand fails and no expanded notice follows.
    EXPECT_FALSE(tree.Expand(folder, TVE_EXPAND));
    EXPECT_EQ(parent.codes(), std::vector<UINT>{TVN_ITEMEXPANDING});
    expect_rows_are_shown_items("after reset");
}

// Expanding everything asks each item once: a refused item keeps its children out of
// sight, and an owner that fills items as they are asked (here or in a branch already
// passed) gets rows for what it added.
TEST_F(TreeTest, ExpandAllHonoursRefusalsAndItemsFilledWhileAsked) {
    HTREEITEM first = tree.InsertItem("first");
    HTREEITEM refused = tree.InsertItem("refused", TV_NO_IMAGE, TV_NO_IMAGE, first);
    tree.InsertItem("kept out", TV_NO_IMAGE, TV_NO_IMAGE, refused);
    HTREEITEM lazy = tree.InsertItem("lazy");
    tree.InsertItem("placeholder", TV_NO_IMAGE, TV_NO_IMAGE, lazy);
    // Sets the answer per item: refuse only for refused, and remove the answer for every other
    // item so a refusal does not carry over to later items.
    parent.on_notify = [&](NMHDR* header) {
        if (header->code != TVN_ITEMEXPANDING) return;
        const HTREEITEM asked = reinterpret_cast<NM_TREEVIEW*>(header)->itemNew.hItem;
        if (asked == refused)
            parent.answers[TVN_ITEMEXPANDING] = 1;
        else
            parent.answers.erase(TVN_ITEMEXPANDING);
        // Asked about lazy, the owner fills lazy and also adds to first, whose expansion was
        // already handled earlier in the walk.
        if (asked == lazy) {
            tree.InsertItem("filled", TV_NO_IMAGE, TV_NO_IMAGE, lazy);
            tree.InsertItem("late", TV_NO_IMAGE, TV_NO_IMAGE, first);  // a branch already walked
        }
    };
    ASSERT_TRUE(tree.ExpandAll(TVI_ROOT, FALSE));
    parent.on_notify = nullptr;
    parent.answers.clear();
    // Refused stays collapsed, so kept out has no row.
    EXPECT_EQ(tree.GetItemState(refused, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
    expect_rows_are_shown_items("expanded all");
    std::vector<CString> rows;
    for (int i = 0; i < tree.GetItemCount(); ++i) rows.push_back(tree.GetItemText(tree.ItemOfRow(i)));
    // Rows: first, its children refused and late (late has a row because first is already
    // expanded), then lazy with placeholder and filled in insertion order.
    EXPECT_EQ(rows, (std::vector<CString>{"first", "refused", "late", "lazy", "placeholder", "filled"}));
}

TEST_F(TreeTest, ExpandingUnderACollapsedParentOnlyMarksTheItem) {
    HTREEITEM project = tree.InsertItem("project");
    HTREEITEM bank = tree.InsertItem("bank", TV_NO_IMAGE, TV_NO_IMAGE, project);
    HTREEITEM file = tree.InsertItem("file.c", TV_NO_IMAGE, TV_NO_IMAGE, bank);
    tree.InsertItem("other.c", TV_NO_IMAGE, TV_NO_IMAGE, bank);
    HTREEITEM second = tree.InsertItem("second");
    // Only project and second have rows while project is collapsed.
    ASSERT_EQ(tree.GetItemCount(), 2);

    // The bank has no row: it is marked, the rows stay as they were.
    EXPECT_TRUE(tree.Expand(bank, TVE_EXPAND));
    // The state is compared whole, so no other bit in the mask is set.
    EXPECT_EQ(tree.GetItemState(bank, TVIS_EXPANDED), UINT(TVIS_EXPANDED));
    EXPECT_EQ(tree.GetItemCount(), 2);
    EXPECT_EQ(tree.ItemOfRow(1), second);
    expect_rows_are_shown_items("bank expanded under a collapsed project");

    // Showing the project shows the bank's files too, in their places.
    EXPECT_TRUE(tree.Expand(project, TVE_EXPAND));
    // With project expanded, bank's earlier mark shows its files: project, bank, file.c, other.c,
    // second, which puts file.c at row 2 and second at row 4.
    EXPECT_EQ(tree.GetItemCount(), 5);
    EXPECT_EQ(tree.ItemOfRow(2), file);
    EXPECT_EQ(tree.ItemOfRow(4), second);
    expect_rows_are_shown_items("project expanded");

    // Collapsing and toggling the hidden bank again change only its mark.
    EXPECT_TRUE(tree.Expand(project, TVE_COLLAPSE));
    // Bank has no row again, so toggling only clears its mark. Reopening project then shows
    // project, bank, second.
    EXPECT_TRUE(tree.Expand(bank, TVE_TOGGLE));
    EXPECT_EQ(tree.GetItemState(bank, TVIS_EXPANDED), 0u);
    EXPECT_EQ(tree.GetItemCount(), 2);
    EXPECT_TRUE(tree.Expand(project, TVE_EXPAND));
    EXPECT_EQ(tree.GetItemCount(), 3);
    expect_rows_are_shown_items("bank collapsed while hidden");
    // A hidden item's own children are not asked for their rows either.
    EXPECT_TRUE(tree.Expand(project, TVE_COLLAPSE));
    // EnsureVisible must expand both project and the collapsed bank to give file.c a row.
    EXPECT_TRUE(tree.EnsureVisible(file));
    expect_rows_are_shown_items("a hidden file made visible");
    EXPECT_GE(tree.RowOf(file), 0);
}

TEST_F(TreeTest, SubItemTextsFollowTheirItemsAndGoWithThem) {
    // Columns 1 and 2 join column 0, the item text. With stored texts enabled, the tree keeps each
    // item's column texts itself rather than in rows.
    tree.InsertColumn(1, "Value", LVCFMT_LEFT, 80);
    tree.InsertColumn(2, "Type", LVCFMT_LEFT, 80);
    tree.EnableSubItemText(TRUE);
    HTREEITEM player = tree.InsertItem("player");
    HTREEITEM x = tree.InsertItem("x", TV_NO_IMAGE, TV_NO_IMAGE, player);
    EXPECT_TRUE(tree.SetItemText(player, 2, "struct"));
    EXPECT_TRUE(tree.SetItemText(x, 1, "12"));
    EXPECT_TRUE(tree.SetItemText(x, 1, "13"));  // overwrites
    // Only columns 0 to 2 exist, so column 3 is refused.
    EXPECT_FALSE(tree.SetItemText(x, 3, "no such column"));
    EXPECT_FALSE(tree.SetItemText(x, 1, LPSTR_TEXTCALLBACK));  // a stored column has no owner to ask
    EXPECT_EQ(tree.GetItemText(x, 1), CString("13"));
    // A column never set reads as empty, for an item that has other columns set as well.
    EXPECT_EQ(tree.GetItemText(x, 2), CString());
    EXPECT_EQ(tree.GetItemText(player, 1), CString());
    EXPECT_EQ(tree.GetItemText(player, 2), CString("struct"));
    // Kept while the item has no row and when it gains one.
    ASSERT_LT(tree.RowOf(x), 0);
    tree.Expand(player, TVE_EXPAND);
    ASSERT_EQ(tree.RowOf(x), 1);
    EXPECT_EQ(tree.GetItemText(x, 1), CString("13"));
    EXPECT_TRUE(tree.SetItemText(x, 1, "14"));
    EXPECT_EQ(tree.GetItemText(x, 1), CString("14"));

    // The texts go with their items, however they are deleted: a new item,
    // which may take a deleted one's memory, starts without texts.
    EXPECT_TRUE(tree.Expand(player, TVE_COLLAPSE | TVE_COLLAPSERESET));
    // Several inserts after the reset deletion of x. Each new item reads column 1, which x had
    // set, as empty.
    for (int i = 0; i < 4; ++i) {
        HTREEITEM fresh = tree.InsertItem("fresh", TV_NO_IMAGE, TV_NO_IMAGE, player);
        EXPECT_EQ(tree.GetItemText(fresh, 1), CString());
    }
    // Player still held struct in column 2, and a fresh root item after its deletion reads column
    // 2 as empty.
    EXPECT_TRUE(tree.DeleteItem(player));
    HTREEITEM again = tree.InsertItem("again");
    EXPECT_EQ(tree.GetItemText(again, 2), CString());
    EXPECT_TRUE(tree.SetItemText(again, 2, "int"));
    // Clearing the tree drops int along with again, so the next new item starts empty too.
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetItemText(tree.InsertItem("last"), 2), CString());
    // Without the storage, the texts are the rows' own.
    tree.EnableSubItemText(FALSE);
    HTREEITEM plain = tree.InsertItem("plain");
    EXPECT_TRUE(tree.SetItemText(plain, 1, "row text"));
    EXPECT_EQ(tree.GetItemText(plain, 1), CString("row text"));
}

TEST_F(TreeTest, DeletionTellsTheOwnerLeavesFirst) {
    HTREEITEM top = tree.InsertItem("top");
    HTREEITEM a = tree.InsertItem("a", TV_NO_IMAGE, TV_NO_IMAGE, top);
    HTREEITEM a1 = tree.InsertItem("a1", TV_NO_IMAGE, TV_NO_IMAGE, a);
    HTREEITEM b = tree.InsertItem("b", TV_NO_IMAGE, TV_NO_IMAGE, top);
    // Every item has a row before the deletion, so deleting top also removes four rows.
    tree.ExpandAll(top);
    parent.records.clear();
    ASSERT_TRUE(tree.DeleteItem(top));
    std::vector<HTREEITEM> deleted;
    // Only deletion notices are kept, in the order sent, by the item each one names.
    for (const auto& r : parent.records)
        if (r.code == TVN_DELETEITEM) deleted.push_back(r.old_item);
    // Children are reported before their parent and siblings in order: a1 before a, then b, and
    // top last.
    EXPECT_EQ(deleted, (std::vector<HTREEITEM>{a1, a, b, top}));
    EXPECT_EQ(tree.GetItemCount(), 0);
    EXPECT_EQ(tree.GetCount(), 0u);
}

// An owner may change the tree from inside the notices that deleting, collapsing with reset,
// expanding, renaming and ending a label edit send, those asking for a row's text while rows
// are measured included; the operation then finishes on what is left, or stops.
TEST_F(TreeTest, ChangingTheTreeFromInsideItsNoticesIsSafe) {
    HTREEITEM top = nullptr, child = nullptr, leaf = nullptr, other = nullptr;
    // Rebuilds the same fully expanded tree for each case. The rows are top, child, leaf, leaf 2,
    // other and other's child.
    const auto build = [&] {
        tree.DeleteAllItems();
        top = tree.InsertItem("top");
        child = tree.InsertItem("child", TV_NO_IMAGE, TV_NO_IMAGE, top);
        leaf = tree.InsertItem("leaf", TV_NO_IMAGE, TV_NO_IMAGE, child);
        tree.InsertItem("leaf 2", TV_NO_IMAGE, TV_NO_IMAGE, child);
        other = tree.InsertItem("other");
        tree.InsertItem("other's child", TV_NO_IMAGE, TV_NO_IMAGE, other);
        tree.ExpandAll(TVI_ROOT, FALSE);
    };
    // One reentrancy case: prepare adjusts the built tree, in_notice runs on the first notice with
    // the given code, and act is the operation that sends it. want_rows are the row texts
    // afterwards.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        UINT code;  // the notice the owner acts in (the first one only)
        std::function<void()> in_notice;
        std::function<void()> act;
        std::vector<CString> want_rows;
    };
    const auto nothing = [] {};
    // In the deletion cases the first notice is for leaf, since children are deleted before their
    // parents. The owner's changes then take the rest of the operation's items away or leave them.
    const Case cases[] = {
        {"clearing while a child is deleted",
         nothing,
         TVN_DELETEITEM,
         [&] { tree.DeleteAllItems(); },
         [&] { EXPECT_TRUE(tree.DeleteItem(child)); },
         {}},
        {"clearing while the tree is cleared",
         nothing,
         TVN_DELETEITEM,
         [&] { tree.DeleteAllItems(); },
         [&] { EXPECT_TRUE(tree.DeleteAllItems()); },
         {}},
        {"deleting the parent while a child is deleted",
         nothing,
         TVN_DELETEITEM,
         [&] { tree.DeleteItem(top); },
         [&] { EXPECT_TRUE(tree.DeleteItem(child)); },
         {"other", "other's child"}},
        {"deleting the item again from its own notice",
         nothing,
         TVN_DELETEITEM,
         [&] { EXPECT_FALSE(tree.DeleteItem(leaf)); },
         [&] { EXPECT_TRUE(tree.DeleteItem(leaf)); },
         {"top", "child", "leaf 2", "other", "other's child"}},
        {"clearing and refilling while a child is deleted",
         nothing,
         TVN_DELETEITEM,
         [&] {
             // The deletion must leave fresh alone even though it is the only item left when the
             // notice returns.
             tree.DeleteAllItems();
             tree.InsertItem("fresh");
         },
         [&] { EXPECT_TRUE(tree.DeleteItem(child)); },
         {"fresh"}},
        {"clearing during a collapse with reset",
         nothing,
         TVN_DELETEITEM,
         [&] { tree.DeleteAllItems(); },
         [&] { EXPECT_FALSE(tree.Expand(child, TVE_COLLAPSE | TVE_COLLAPSERESET)); },
         {}},
        {"deleting the item that is being expanded",
         [&] { tree.Expand(child, TVE_COLLAPSE); },
         TVN_ITEMEXPANDING,
         [&] { tree.DeleteItem(child); },
         [&] { EXPECT_FALSE(tree.Expand(child, TVE_EXPAND)); },
         {"top", "other", "other's child"}},
        {"deleting an item still to be asked while expanding everything",
         [&] {
             tree.Expand(top, TVE_COLLAPSE);
             tree.Expand(other, TVE_COLLAPSE);
         },
         TVN_ITEMEXPANDING,
         [&] { tree.DeleteItem(other); },
         [&] { EXPECT_TRUE(tree.ExpandAll(TVI_ROOT, FALSE)); },
         {"top", "child", "leaf", "leaf 2"}},
        {"deleting the old caret item while the caret moves",
         [&] { tree.SelectItem(leaf); },
         TVN_SELCHANGING,
         [&] { tree.DeleteItem(leaf); },
         [&] {
             // The owner deleted leaf, the old caret item, during the move. The move still lands
             // on other.
             EXPECT_TRUE(tree.SelectItem(other));
             EXPECT_EQ(tree.GetSelectedItem(), other);
         },
         {"top", "child", "leaf 2", "other", "other's child"}},
        {"clearing while expanding everything",
         [&] { tree.Expand(top, TVE_COLLAPSE); },
         TVN_ITEMEXPANDING,
         [&] { tree.DeleteAllItems(); },
         [&] { EXPECT_FALSE(tree.ExpandAll(TVI_ROOT, FALSE)); },
         {}},
        {"deleting the expanded item while its new rows are measured",
         [&] {
             tree.Expand(child, TVE_COLLAPSE);
             tree.SetItemText(leaf, 0, LPSTR_TEXTCALLBACK);
         },
         TVN_GETDISPINFO,
         [&] { tree.DeleteItem(child); },
         [&] { EXPECT_FALSE(tree.Expand(child, TVE_EXPAND)); },
         {"top", "other", "other's child"}},
        {"deleting the item to show while the rows its parents show are measured",
         [&] {
             tree.Expand(top, TVE_COLLAPSE);
             tree.SetItemText(leaf, 0, LPSTR_TEXTCALLBACK);
         },
         TVN_GETDISPINFO,
         [&] { tree.DeleteItem(leaf); },
         [&] { EXPECT_FALSE(tree.EnsureVisible(leaf)); },
         {"top", "child", "leaf 2", "other", "other's child"}},
        {"deleting a parent of the item to show while the rows it shows are measured",
         [&] {
             tree.Expand(top, TVE_COLLAPSE);
             tree.SetItemText(leaf, 0, LPSTR_TEXTCALLBACK);
         },
         TVN_GETDISPINFO,
         [&] { tree.DeleteItem(top); },
         [&] { EXPECT_FALSE(tree.EnsureVisible(leaf)); },
         {"other", "other's child"}},
        {"deleting the item while the rows above it are measured as it is renamed",
         [&] {
             tree.SetItemText(child, 0, LPSTR_TEXTCALLBACK);
             tree.SetItemHeight(tree.RowOf(child), -1);  // to be measured
         },
         TVN_GETDISPINFO,
         [&] { tree.DeleteItem(leaf); },
         [&] { EXPECT_TRUE(tree.SetItemText(leaf, 0, "renamed")); },
         {"top", "", "leaf 2", "other", "other's child"}},
        {"deleting the caret item while expanding everything ends a label edit",
         [&] {
             tree.ModifyTreeStyle(0, TVS_EDITLABELS);
             tree.SelectItem(leaf);
             tree.EditLabel(other);
         },
         TVN_ENDLABELEDIT,
         [&] { tree.DeleteItem(leaf); },
         [&] { EXPECT_TRUE(tree.ExpandAll(TVI_ROOT, FALSE)); },
         {"top", "child", "leaf 2", "other", "other's child"}},
        {"clearing while expanding everything ends a label edit",
         [&] {
             tree.ModifyTreeStyle(0, TVS_EDITLABELS);
             tree.EditLabel(other);
         },
         TVN_ENDLABELEDIT,
         [&] { tree.DeleteAllItems(); },
         [&] { EXPECT_FALSE(tree.ExpandAll(TVI_ROOT, FALSE)); },
         {}},
        // The rows below the items expanding everything opens come at its end.
        {"inserting items in and after the branch while everything in it is expanded",
         [&] { tree.Expand(top, TVE_COLLAPSE); },
         TVN_ITEMEXPANDED,
         [&] {
             tree.InsertItem("first", TV_NO_IMAGE, TV_NO_IMAGE, top, TVI_FIRST);
             tree.InsertItem("next", TV_NO_IMAGE, TV_NO_IMAGE, TVI_ROOT, top);
         },
         [&] { EXPECT_TRUE(tree.ExpandAll(top, FALSE)); },
         {"top", "first", "child", "leaf", "leaf 2", "next", "other", "other's child"}},
        {"hiding the item while everything below it is expanded",
         [&] { tree.Expand(top, TVE_COLLAPSE); },
         TVN_ITEMEXPANDING,
         [&] { tree.SetItemExState(top, TVIS_EX_HIDDEN, TVIS_EX_HIDDEN); },
         [&] { EXPECT_TRUE(tree.ExpandAll(top, FALSE)); },
         {"other", "other's child"}},
        // Taking the deleted item's row out moves the caret to the next row, which is measured and
        // asks the owner for its text.
        {"deleting the item again while its row goes and the caret's new row is measured",
         [&] {
             tree.SelectItem(leaf);
             const HTREEITEM next = tree.GetNextSiblingItem(leaf);
             tree.SetItemText(next, 0, LPSTR_TEXTCALLBACK);
             tree.SetItemHeight(tree.RowOf(next), -1);  // to be measured
         },
         TVN_GETDISPINFO,
         [&] { EXPECT_FALSE(tree.DeleteItem(leaf)); },
         [&] { EXPECT_TRUE(tree.DeleteItem(leaf)); },
         {"top", "child", "", "other", "other's child"}},
        {"clearing while the deleted item's row goes and the caret's new row is measured",
         [&] {
             tree.SelectItem(leaf);
             const HTREEITEM next = tree.GetNextSiblingItem(leaf);
             tree.SetItemText(next, 0, LPSTR_TEXTCALLBACK);
             tree.SetItemHeight(tree.RowOf(next), -1);
         },
         TVN_GETDISPINFO,
         [&] { tree.DeleteAllItems(); },
         [&] { EXPECT_TRUE(tree.DeleteItem(leaf)); },
         {}},
        // Hiding the caret's item takes its row, which moves the caret to the next row, measured.
        {"showing the item again while hiding it takes its row",
         [&] {
             tree.SelectItem(leaf);
             const HTREEITEM next = tree.GetNextSiblingItem(leaf);
             tree.SetItemText(next, 0, LPSTR_TEXTCALLBACK);
             tree.SetItemHeight(tree.RowOf(next), -1);
         },
         TVN_GETDISPINFO,
         [&] { tree.SetItemExState(leaf, 0, TVIS_EX_HIDDEN); },
         [&] { EXPECT_TRUE(tree.SetItemExState(leaf, TVIS_EX_HIDDEN, TVIS_EX_HIDDEN)); },
         {"top", "child", "leaf", "", "other", "other's child"}},
        {"expanding everything while everything below an item without a row is expanded",
         [&] {
             tree.Expand(child, TVE_COLLAPSE);
             tree.Expand(top, TVE_COLLAPSE);
         },
         TVN_ITEMEXPANDING,
         [&] { tree.ExpandAll(TVI_ROOT, FALSE); },
         [&] { EXPECT_TRUE(tree.ExpandAll(child, FALSE)); },
         {"top", "child", "leaf", "leaf 2", "other", "other's child"}},
    };
    // Each case starts from the rebuilt tree, then its preparation, before the hook is installed,
    // so preparation notices are not acted on.
    for (const Case& c : cases) {
        build();
        c.prepare();
        bool acted = false;
        // Acts on the first matching notice only, so nested operations in in_notice do not trigger
        // it again.
        parent.on_notify = [&](NMHDR* header) {
            if (header->code != c.code || acted) return;
            acted = true;
            c.in_notice();
        };
        c.act();
        parent.on_notify = nullptr;
        // A case whose notice never came would test nothing, so that is checked first.
        EXPECT_TRUE(acted) << c.what;
        expect_rows_are_shown_items(c.what);
        std::vector<CString> rows;
        for (int i = 0; i < tree.GetItemCount(); ++i) rows.push_back(tree.GetItemText(tree.ItemOfRow(i)));
        EXPECT_EQ(rows, c.want_rows) << c.what;
        // Counts every item reachable from the top level. The loop increment counts each sibling
        // as it is passed.
        UINT count = 0;
        std::function<void(HTREEITEM)> walk = [&](HTREEITEM at) {
            for (HTREEITEM i = tree.GetChildItem(at); i; i = tree.GetNextSiblingItem(i), ++count) walk(i);
        };
        walk(nullptr);
        // The tree's own count must match the items still linked after the owner's changes.
        EXPECT_EQ(tree.GetCount(), count) << c.what;
    }
}

// A label edit ends with the owner's answer: an accepted edit the owner agrees to
// (non-zero) takes the typed text, anything else keeps the old one.
TEST_F(TreeTest, AnAcceptedLabelEditTakesTheTextTheOwnerAgreesTo) {
    tree.ModifyTreeStyle(0, TVS_EDITLABELS);
    HTREEITEM item = tree.InsertItem("alpha");
    tree.InsertItem("other");
    // The end key, the owner's answer, the text the item should keep, and whether the end notice
    // carries the typed text.
    struct Case {
        UINT key;
        LRESULT answer;
        const char* want_text;
        bool notice_has_text;
    };
    const Case cases[] = {
        {VK_RETURN, 1, "beta", true},
        {VK_RETURN, 0, "alpha", true},
        {VK_ESCAPE, 1, "alpha", false},
    };
    for (const Case& c : cases) {
        // Resets the text so every case starts editing alpha.
        tree.SetItemText(item, 0, "alpha");
        // The answer is set per case. A cancel with Escape keeps alpha whatever the owner answers.
        parent.answers[TVN_ENDLABELEDIT] = c.answer;
        parent.records.clear();
        ASSERT_NE(tree.EditLabel(item), nullptr);
        display.type("beta");
        display.press(c.key);
        pump();
        EXPECT_EQ(tree.GetEditControl(), nullptr);
        // Records were cleared before the edit, so exactly one end notice means the edit ended
        // once.
        ASSERT_EQ(parent.count(TVN_ENDLABELEDIT), 1);
        EXPECT_EQ(parent.records.back().has_text, c.notice_has_text);
        // A cancelled edit's notice carries no text, recorded as empty.
        EXPECT_EQ(parent.records.back().text, c.notice_has_text ? "beta" : "");
        EXPECT_EQ(tree.GetItemText(item), CString(c.want_text)) << c.key << " " << c.answer;
    }
    // Whatever the list sets on the first column is the item's.
    ASSERT_TRUE(tree.SetItemFields(tree.RowOf(item), 0, LVIF_TEXT | LVIF_IMAGE | LVIF_STATE, "gamma", 4, LVIS_CUT,
                                   LVIS_CUT, 0));
    // Reads back through the tree interface what the list call set on row and column 0, including
    // the cut bit.
    TV_ITEM read{};
    read.mask = TVIF_IMAGE | TVIF_STATE;
    read.hItem = item;
    read.stateMask = TVIS_CUT;
    ASSERT_TRUE(tree.GetItem(&read));
    EXPECT_EQ(tree.GetItemText(item), CString("gamma"));
    EXPECT_EQ(read.iImage, 4);
    EXPECT_EQ(read.state, UINT(TVIS_CUT));
    // The list base's GetItemState takes a row, not a handle, so the qualified name picks it over
    // the tree's own.
    EXPECT_EQ(tree.SECListBaseC::GetItemState(tree.RowOf(item), LVIS_CUT), UINT(LVIS_CUT));
}

// The owner may delete the edited item, or add a sibling before it, from the end-label-edit
// notice: no other item takes the typed text or, on a cancel, the old one.
TEST_F(TreeTest, AnEndLabelEditNoticeThatDeletesTheItemRenamesNoSibling) {
    tree.ModifyTreeStyle(0, TVS_EDITLABELS);
    // The owner accepts, so any text that does not arrive comes from the deletion in the notice,
    // not a refusal.
    parent.answers[TVN_ENDLABELEDIT] = 1;
    struct Case {
        const char* what;
        UINT key;
        bool delete_it;  // else a sibling goes first
        std::vector<const char*> want;
    };
    const Case cases[] = {
        {"accepted, deleted", VK_RETURN, true, {"alpha", "gamma"}},
        {"cancelled, deleted", VK_ESCAPE, true, {"alpha", "gamma"}},
        {"accepted, a sibling first", VK_RETURN, false, {"first", "alpha", "typed", "gamma"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree.DeleteAllItems();
        tree.InsertItem("alpha");
        HTREEITEM edited = tree.InsertItem("beta");
        tree.InsertItem("gamma");
        ASSERT_NE(tree.EditLabel(edited), nullptr);
        display.type("typed");
        // Installed after typing, so only the end notice sent by the key press acts.
        parent.on_notify = [&](NMHDR* header) {
            if (header->code != TVN_ENDLABELEDIT) return;
            // Either deletes the edited item or puts a new first sibling ahead of it. In both
            // cases the edited item's row changes under the edit.
            if (c.delete_it)
                tree.DeleteItem(edited);
            else
                tree.InsertItem("first", TV_NO_IMAGE, TV_NO_IMAGE, TVI_ROOT, TVI_FIRST);
        };
        display.press(c.key);
        pump();
        parent.on_notify = nullptr;
        std::vector<std::string> texts;
        for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextSiblingItem(i))
            texts.push_back(tree.GetItemText(i).str());
        EXPECT_EQ(texts, std::vector<std::string>(c.want.begin(), c.want.end()));
        expect_rows_are_shown_items(c.what);
    }
}

// Asked for a callback text while an edit begins, the owner may add or delete an item above the
// edited one: the edit starts from the edited item's own text, which a cancelled or refused edit
// puts back, and the begin notice of a callback item carries no text of its own.
TEST_F(TreeTest, ALabelEditBegunWhileTheOwnerChangesTheItemsAboveStartsFromItsOwnText) {
    tree.ModifyTreeStyle(0, TVS_EDITLABELS);
    // An answer of 0 refuses every Enter, so both keys end with the item's text from before the
    // edit.
    parent.answers[TVN_ENDLABELEDIT] = 0;
    struct Case {
        const char* what;
        // Index 1 is b, above the edited d. Index 3 is d itself, so the owner's text becomes the
        // edit's starting text.
        int callback;       // the item whose text the owner gives
        bool delete_first;  // else an item goes first
        UINT key;
        const char* want;  // the edit's text, and the edited item's afterwards
    };
    const Case cases[] = {
        {"an item above asks, the first deleted, cancelled", 1, true, VK_ESCAPE, "d"},
        {"an item above asks, one added first, refused", 1, false, VK_RETURN, "d"},
        {"the edited item asks, the first deleted, cancelled", 3, true, VK_ESCAPE, "asked"},
        {"the edited item asks, one added first, refused", 3, false, VK_RETURN, "asked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree.DeleteAllItems();
        std::vector<HTREEITEM> items;
        // Six root items a to f. The edited item is d at index 3, and e is checked afterwards as a
        // neighbour that must not change.
        for (const char* text : {"a", "b", "c", "d", "e", "f"}) items.push_back(tree.InsertItem(text));
        const HTREEITEM edited = items[3];
        pump();
        tree.SetItemText(items[size_t(c.callback)], 0, LPSTR_TEXTCALLBACK);
        // A height of -1 makes the row be measured, which asks the owner for its text during
        // EditLabel.
        tree.SetItemHeight(tree.RowOf(items[size_t(c.callback)]), -1);  // to be measured
        bool changed = false;
        // Answers asked when the buffer has room for it and its terminator. It changes the tree
        // only on the first request.
        parent.on_notify = [&](NMHDR* header) {
            if (header->code != TVN_GETDISPINFO) return;
            auto* info = reinterpret_cast<TV_DISPINFO*>(header);
            if ((info->item.mask & TVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 5)
                std::strcpy(info->item.pszText, "asked");
            if (changed) return;
            changed = true;
            if (c.delete_first)
                tree.DeleteItem(items[0]);
            else
                tree.InsertItem("first", TV_NO_IMAGE, TV_NO_IMAGE, TVI_ROOT, TVI_FIRST);
        };
        parent.records.clear();
        CEdit* edit = tree.EditLabel(edited);
        EXPECT_TRUE(changed);
        ASSERT_NE(edit, nullptr);
        // The edit starts with d when an item above asks, and with the owner's asked when d is the
        // callback item.
        EXPECT_EQ(edit->GetWindowText(), CString(c.want));
        // The box lies over the item it edits.
        CRect box, label;
        edit->GetWindowRect(&box);
        tree.ScreenToClient(&box);
        // The label rectangle is taken at d's row after the owner's change, so a box left at the
        // old row would not match.
        ASSERT_TRUE(tree.GetSubItemRect(tree.RowOf(edited), 0, &label, LVIR_LABEL));
        EXPECT_EQ(box.top, label.top);
        ASSERT_EQ(parent.count(TVN_BEGINLABELEDIT), 1);
        for (const NotifySink::Record& r : parent.records) {
            if (r.code != TVN_BEGINLABELEDIT) continue;
            EXPECT_EQ(r.new_item, edited);
            // The begin notice carries text only when the edited item has its own text, not a
            // callback.
            EXPECT_EQ(r.has_text, c.callback != 3);
        }
        display.type("typed");
        display.press(c.key);
        pump();
        EXPECT_EQ(tree.GetEditControl(), nullptr);
        EXPECT_EQ(tree.GetItemText(edited), CString(c.want));
        // The refused or cancelled text must not spill onto e.
        EXPECT_EQ(tree.GetItemText(items[4]), CString("e"));
        parent.on_notify = nullptr;
        tree.Invalidate();  // the owner's callback texts change
        expect_rows_are_shown_items(c.what);
    }
}

// The owner may collapse the edited item's parent from the end-label-edit notice, or collapse
// and expand it again: the text goes to the item wherever its row now is, and to no item once
// the collapse took the item away.
TEST_F(TreeTest, ALabelEditEndsOnItsItemAfterTheOwnerCollapsesItsParent) {
    tree.ModifyTreeStyle(0, TVS_EDITLABELS);
    // The owner accepts every edit, so the outcome depends only on what the collapse did.
    parent.answers[TVN_ENDLABELEDIT] = 1;
    struct Case {
        const char* what;
        UINT key;
        std::function<void(HTREEITEM folder)> owner;
        const char* want;  // null: the edited item is gone
        // The notice the owner acts in. The last case acts on the focus notice that comes before
        // the end notice.
        UINT notice = TVN_ENDLABELEDIT;
    };
    // Collapse with reset deletes alpha and beta, so there is no item left to take the text. A
    // cancel keeps beta wherever the row went.
    const Case cases[] = {
        {"accepted, collapsed", VK_RETURN, [&](HTREEITEM folder) { tree.Expand(folder, TVE_COLLAPSE); }, "typed"},
        {"accepted, collapsed and expanded again", VK_RETURN,
         [&](HTREEITEM folder) {
             tree.Expand(folder, TVE_COLLAPSE);
             tree.Expand(folder, TVE_EXPAND);
         },
         "typed"},
        {"accepted, toggled twice", VK_RETURN,
         [&](HTREEITEM folder) {
             tree.Expand(folder, TVE_TOGGLE);
             tree.Expand(folder, TVE_TOGGLE);
         },
         "typed"},
        {"cancelled, collapsed", VK_ESCAPE, [&](HTREEITEM folder) { tree.Expand(folder, TVE_COLLAPSE); }, "beta"},
        {"accepted, collapsed with reset", VK_RETURN,
         [&](HTREEITEM folder) { tree.Expand(folder, TVE_COLLAPSE | TVE_COLLAPSERESET); }, nullptr},
        // The tree takes the keyboard back from the edit before the end notice: the item has no row then.
        {"accepted, collapsed as the tree takes the keyboard back", VK_RETURN,
         [&](HTREEITEM folder) { tree.Expand(folder, TVE_COLLAPSE); }, "typed", UINT(NM_SETFOCUS)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree.DeleteAllItems();
        const HTREEITEM folder = tree.InsertItem("folder");
        const HTREEITEM alpha = tree.InsertItem("alpha", TV_NO_IMAGE, TV_NO_IMAGE, folder);
        const HTREEITEM edited = tree.InsertItem("beta", TV_NO_IMAGE, TV_NO_IMAGE, folder);
        const HTREEITEM after = tree.InsertItem("after");
        // Rows: folder, alpha, beta, after. The edit opens on beta's row, which a collapse takes
        // away.
        tree.Expand(folder, TVE_EXPAND);
        ASSERT_NE(tree.EditLabel(edited), nullptr);
        display.type("typed");
        parent.on_notify = [&](NMHDR* header) {
            // Runs on every notice with the case's code, not only the first.
            if (header->code == c.notice) c.owner(folder);
        };
        display.press(c.key);
        pump();
        parent.on_notify = nullptr;
        EXPECT_EQ(parent.count(TVN_ENDLABELEDIT), 1);
        parent.records.clear();
        // A null want means collapse-reset deleted the edited item. Its stale handle has no parent
        // and folder has no children left.
        if (c.want) {
            EXPECT_EQ(tree.GetItemText(edited), CString(c.want));
            EXPECT_EQ(tree.GetItemText(alpha), CString("alpha"));
        } else {
            EXPECT_EQ(tree.GetNextItem(edited, TVGN_PARENT), nullptr);
            EXPECT_EQ(tree.GetChildItem(folder), nullptr);
        }
        EXPECT_EQ(tree.GetItemText(folder), CString("folder"));
        // Neither the folder nor the item after it took the typed text.
        EXPECT_EQ(tree.GetItemText(after), CString("after"));
        expect_rows_are_shown_items(c.what);
    }
}

TEST_F(TreeTest, StateAndImageChangesKeepTheProjectWord) {
    HTREEITEM source = tree.InsertItem("main.c", 3, 3);
    // The value is chosen to fill the high byte, so a change that touched it would show.
    tree.SetItemData(source, 0x04000002);  // kind 4 (source file), index 2
    tree.SetItemState(source, TVIS_BOLD, TVIS_BOLD);
    tree.SetItemImage(source, 5, 6);
    EXPECT_EQ(tree.GetItemData(source), 0x04000002);
    EXPECT_EQ(tree.GetItemState(source, TVIS_BOLD), TVIS_BOLD);
    // Clearing TVIS_CUT under its own mask leaves the bold bit alone.
    tree.SetItemState(source, 0, TVIS_CUT);
    EXPECT_EQ(tree.GetItemState(source, TVIS_BOLD), TVIS_BOLD);
    TV_ITEM item{};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = source;
    // The images 3 and 3 given at insertion were replaced by 5 and 6.
    ASSERT_TRUE(tree.GetItem(&item));
    EXPECT_EQ(item.iImage, 5);
    EXPECT_EQ(item.iSelectedImage, 6);
}

TEST_F(TreeTest, TheIdesStyleWordsGiveASingleSelectionTreeWithLinesButtonsAndTips) {
    // The tree style word reads back as given at creation, and none of its low bits appear in the
    // window style word.
    EXPECT_EQ(tree.GetTreeStyle(), 0x37u);
    EXPECT_TRUE(tree.HasListCtrlStyleEx(LVXS_FULLROWSELECT));
    EXPECT_TRUE(tree.IsLabelTipsEnabled());
    EXPECT_FALSE(tree.IsMultiSelect());
    EXPECT_FALSE(tree.IsHeaderVisible());
    EXPECT_EQ(tree.GetTreeStyleEx(), TVXS_LABELTIPS);
    EXPECT_EQ(DWORD(tree.GetStyle()) & 0x3F, 0u);
    // Worked example: the default indent reads 20, and asking for 15 reads back 16.
    EXPECT_EQ(tree.GetIndent(), 20);
    tree.SetIndent(15);
    EXPECT_EQ(tree.GetIndent(), 16);
}

TEST_F(TreeTest, KeysExpandCollapseAndWalkAndADoubleClickToggles) {
    HTREEITEM project = tree.InsertItem("Project");
    HTREEITEM bank = tree.InsertItem("Bank", TV_NO_IMAGE, TV_NO_IMAGE, project);
    tree.InsertItem("main.c", TV_NO_IMAGE, TV_NO_IMAGE, bank);
    // The tree needs the keyboard focus for the presses below, and project already holds the
    // caret.
    tree.SetFocus();
    pump();
    ASSERT_EQ(tree.GetSelectedItem(), project);
    // Right on a collapsed item expands it. Right again on an expanded item moves to its first
    // child.
    display.press(VK_RIGHT);
    pump();
    EXPECT_EQ(tree.GetItemState(project, TVIS_EXPANDED), TVIS_EXPANDED);
    display.press(VK_RIGHT);
    pump();
    EXPECT_EQ(tree.GetSelectedItem(), bank);
    // Left on a child moves to its parent. Left again on an expanded item collapses it.
    display.press(VK_LEFT);
    pump();
    EXPECT_EQ(tree.GetSelectedItem(), project);
    display.press(VK_LEFT);
    pump();
    EXPECT_EQ(tree.GetItemState(project, TVIS_EXPANDED), 0u);
    // The multiply key expands everything under the caret: project, bank and main.c.
    display.press(VK_MULTIPLY);
    pump();
    expect_rows_are_shown_items("after expand all");
    EXPECT_EQ(tree.GetItemCount(), 3);
    // At least one key notice for each of the five presses.
    EXPECT_GE(parent.count(TVN_KEYDOWN), 5);
    // A double click on the label toggles.
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(tree.RowOf(bank), &label, LVIR_LABEL));
    // Two clicks on bank's label make a double click, which collapses bank (expanded by the
    // multiply key) and leaves two rows.
    display.click(tree.m_hWnd, label.CenterPoint());
    display.click(tree.m_hWnd, label.CenterPoint());
    pump();
    EXPECT_EQ(tree.GetItemState(bank, TVIS_EXPANDED), 0u);
    EXPECT_EQ(tree.GetItemCount(), 2);
    // A click on the button toggles at once.
    UINT flags = 0;
    // A first guess for the button point, which the scan below replaces when it finds the button.
    CPoint button(label.left - 6 - 20 + 8 - 0, label.CenterPoint().y);
    // Scans left of the label along the row's middle for the first point that hits bank's button.
    for (int x = 0; x < label.left; ++x) {
        if (tree.HitTest(CPoint(x, label.CenterPoint().y), &flags) == bank && (flags & TVHT_ONITEMBUTTON)) {
            button.x = x;
            break;
        }
    }
    ASSERT_TRUE(flags & TVHT_ONITEMBUTTON);
    // Lets time pass before the click, apart from the earlier two, so it acts as a single click on
    // the button and expands bank again.
    display.advance(600);
    display.click(tree.m_hWnd, button);
    pump();
    EXPECT_EQ(tree.GetItemState(bank, TVIS_EXPANDED), TVIS_EXPANDED);
}

// A typed letter moves to the next shown item that starts with it, in either case, going
// round past the last; an item under a collapsed parent is not shown, so not found.
TEST_F(TreeTest, ATypedLetterMovesToTheNextShownItemThatStartsWithIt) {
    HTREEITEM project = tree.InsertItem("Project");
    HTREEITEM bank = tree.InsertItem("Bank", TV_NO_IMAGE, TV_NO_IMAGE, project);
    HTREEITEM main_c = tree.InsertItem("main.c", TV_NO_IMAGE, TV_NO_IMAGE, bank);
    HTREEITEM macro = tree.InsertItem("macro.inc", TV_NO_IMAGE, TV_NO_IMAGE, bank);
    HTREEITEM bios = tree.InsertItem("bios.asm", TV_NO_IMAGE, TV_NO_IMAGE, project);
    HTREEITEM lib = tree.InsertItem("Lib", TV_NO_IMAGE, TV_NO_IMAGE, project);
    tree.InsertItem("zeta.c", TV_NO_IMAGE, TV_NO_IMAGE, lib);
    // Shown rows are Project, Bank, main.c, macro.inc, bios.asm and Lib. Lib stays collapsed, so
    // zeta.c has no row.
    tree.Expand(project, TVE_EXPAND, TRUE);
    tree.Expand(bank, TVE_EXPAND, TRUE);
    tree.SetFocus();
    pump();
    const struct {
        const char* name;
        HTREEITEM from;
        const char* typed;
        HTREEITEM to;
    } cases[] = {
        {"the first item below that starts with it", project, "m", main_c},
        {"the next one, not the same again", main_c, "m", macro},
        {"round past the last", macro, "m", main_c},
        {"a capital letter, a lower-case label", project, "B", bank},
        {"a lower-case letter, a capital label", bios, "l", lib},
        {"an item under a collapsed parent", project, "z", project},
        {"no item starts with it", bank, "x", bank},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The caret is put on the case's start item. The typed letter searches from the row after
        // it.
        tree.SelectItem(c.from);
        pump();
        display.type(c.typed);
        pump();
        EXPECT_EQ(tree.GetSelectedItem(), c.to);
    }
}

TEST_F(TreeTest, RandomInsertsDeletesExpandsAndCollapsesKeepTheRowsInStep) {
    // A fixed seed makes every run take the same 600 steps.
    std::mt19937 random(19);
    std::vector<HTREEITEM> items;
    for (int step = 0; step < 600; ++step) {
        // Half the steps insert; the rest delete, expand, collapse, toggle or reset, and expand
        // everything, one kind each.
        const int what = int(random() % 10);
        HTREEITEM pick = items.empty() ? nullptr : items[random() % items.size()];
        if (what < 5 || items.empty()) {
            // One third of inserts go first, and the rest split between sorted and last. The texts
            // n0 to n49 repeat, so sorted insertion often meets equal texts.
            HTREEITEM after = (random() % 3 == 0) ? TVI_FIRST : (random() % 2 ? TVI_SORT : TVI_LAST);
            // A quarter of inserts go to the top level, the rest under a random known item.
            HTREEITEM made = tree.InsertItem(AfxFormat("n%d", int(random() % 50)), TV_NO_IMAGE, TV_NO_IMAGE,
                                             random() % 4 == 0 ? TVI_ROOT : (pick ? pick : TVI_ROOT), after);
            ASSERT_NE(made, nullptr);
            items.push_back(made);
        } else if (what == 5) {
            tree.DeleteItem(pick);
            items.erase(
                std::remove_if(items.begin(), items.end(), [&](HTREEITEM h) { return !tree.RowOf(h) && false; }),
                items.end());
            // Keeps only handles that still read as live. Every inserted text is non-empty, and a
            // deleted handle reads empty, parentless and without siblings.
            std::vector<HTREEITEM> alive;
            for (HTREEITEM h : items)
                if (tree.GetItemText(h) != CString("") || tree.GetParentItem(h) || tree.GetRootItem() == h ||
                    tree.GetPrevSiblingItem(h))
                    alive.push_back(h);
            items = alive;
        } else if (what == 6) {
            tree.Expand(pick, TVE_EXPAND);
        } else if (what == 7) {
            tree.Expand(pick, TVE_COLLAPSE);
        } else if (what == 8) {
            // A reset deletes the children of pick, so known handles are filtered by their text,
            // which is empty only for deleted items.
            tree.Expand(pick, random() % 2 ? TVE_TOGGLE : (TVE_COLLAPSE | TVE_COLLAPSERESET));
            std::vector<HTREEITEM> alive;
            for (HTREEITEM h : items)
                if (tree.GetItemText(h) != CString("")) alive.push_back(h);
            items = alive;
        } else {
            // Expands everything under pick two times in three, otherwise under the whole tree.
            tree.ExpandAll(random() % 3 ? pick : TVI_ROOT, FALSE);
        }
        expect_rows_are_shown_items(AfxFormat("step %d", step));
        // The helper's ASSERT only returns from the helper, so this stops the walk at the first
        // step whose rows are wrong.
        if (HasFatalFailure()) return;
        // The focus row index must stay below the row count, and below 1 when there are no rows.
        ASSERT_LT(tree.GetFocusItem(), std::max(tree.GetItemCount(), 1));
    }
}

// Both controls take a dialog control's place: its id, rectangle, styles (plus
// their own) and tab order; the control itself is gone.
TEST_F(ControlsTest, SubclassDlgItemTakesTheDialogControlsPlace) {
    // A plain window class stands in for the dialog's own controls.
    const char* cls = AfxRegisterWndClass(0);
    SECListCtrl list;
    SECTreeCtrl tree;
    struct Case {
        SECListBaseC* control;
        // Checks a style the control adds itself: a border for the list, label tips and lines for
        // the tree.
        std::function<bool()> has_own_styles;
    } cases[] = {
        {&list, [&] { return (::GetWindowLong(list.m_hWnd, GWL_STYLE) & WS_BORDER) != 0; }},
        {&tree, [&] { return (tree.GetTreeStyleEx() & TVXS_LABELTIPS) && (tree.GetTreeStyle() & TVS_HASLINES); }}};
    for (const Case& c : cases) {
        // Creating before, control and after in that order fixes their z-order, which the
        // replacement must keep.
        CWnd before, control, after;
        ASSERT_TRUE(before.CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent.m_hWnd, HMENU(10)));
        ASSERT_TRUE(control.CreateEx(WS_EX_CLIENTEDGE, cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES, 20,
                                     30, 200, 150, parent.m_hWnd, HMENU(11)));
        ASSERT_TRUE(after.CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent.m_hWnd, HMENU(12)));
        const HWND old = control.m_hWnd;
        // An id with no window, or a null parent, is refused before anything changes.
        EXPECT_FALSE(c.control->SubclassDlgItem(99, &parent));
        EXPECT_FALSE(c.control->SubclassDlgItem(11, nullptr));
        ASSERT_TRUE(c.control->SubclassDlgItem(11, &parent));
        EXPECT_FALSE(::IsWindow(old));
        EXPECT_EQ(::GetDlgItem(parent.m_hWnd, 11), c.control->m_hWnd);
        EXPECT_EQ(::GetWindow(c.control->m_hWnd, GW_HWNDPREV), before.m_hWnd);
        EXPECT_EQ(::GetWindow(c.control->m_hWnd, GW_HWNDNEXT), after.m_hWnd);
        CRect rect;
        c.control->GetWindowRect(&rect);
        parent.ScreenToClient(&rect);
        // The 200 by 150 window at 20, 30 is kept exactly.
        EXPECT_EQ(rect, CRect(20, 30, 220, 180));
        EXPECT_TRUE(::GetWindowLong(c.control->m_hWnd, GWL_STYLE) & WS_TABSTOP);
        EXPECT_TRUE(::GetWindowLong(c.control->m_hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
        EXPECT_TRUE(c.has_own_styles());
        c.control->DestroyWindow();
        before.DestroyWindow();
        after.DestroyWindow();
    }
}

// With wrapping labels, a mark splits a label: the text after it wraps under the mark,
// not back at the label's left edge; a label without one wraps as a whole.
TEST_F(TreeTest, AMarkedLabelWrapsUnderTheMark) {
    // A narrow window makes the long labels wrap.
    tree.MoveWindow(0, 0, 210, 200);
    tree.EnableLabelWrap(TRUE);
    // The marked parts start after the backslash-brace sequence in each label. The last root label
    // starts with it, so it wraps like a plain label.
    HTREEITEM bank = tree.InsertItem("Bank 2: \\{HI}overlaps the kernel's area and moves up by one page");
    tree.InsertItem("Note: \\{HI}short", TV_NO_IMAGE, TV_NO_IMAGE, bank);
    tree.InsertItem("A plain label long enough to wrap back to its left edge", TV_NO_IMAGE, TV_NO_IMAGE, bank);
    tree.InsertItem("\\{HI}A mark at the start wraps like a plain label");
    tree.Expand(bank, TVE_EXPAND);
    tree.SetFocus();
    pump();
    // The wrapped layout is checked as a picture, not by assertions.
    shoot(tree.m_hWnd, "tree_marked_labels");
}

TEST_F(TreeTest, WorkspaceAndWatchTreePictures) {
    // Project holds Bank 1 and Bank 2, each with C files (two sources) and Asm files, then Library
    // files with gfx.lib.
    HTREEITEM project = tree.InsertItem("Game project");
    for (int b = 1; b <= 2; ++b) {
        HTREEITEM bank = tree.InsertItem(AfxFormat("Bank %d", b), TV_NO_IMAGE, TV_NO_IMAGE, project);
        HTREEITEM c_files = tree.InsertItem("C files", TV_NO_IMAGE, TV_NO_IMAGE, bank);
        tree.InsertItem(AfxFormat("main%d.c", b), TV_NO_IMAGE, TV_NO_IMAGE, c_files);
        tree.InsertItem(AfxFormat("draw%d.c", b), TV_NO_IMAGE, TV_NO_IMAGE, c_files);
        tree.InsertItem("Asm files", TV_NO_IMAGE, TV_NO_IMAGE, bank);
    }
    HTREEITEM libs = tree.InsertItem("Library files", TV_NO_IMAGE, TV_NO_IMAGE, project);
    tree.InsertItem("gfx.lib", TV_NO_IMAGE, TV_NO_IMAGE, libs);
    tree.SetItemState(project, TVIS_BOLD, TVIS_BOLD);
    tree.SetFocus();
    pump();
    shoot(tree.m_hWnd, "workspace_tree_collapsed");
    tree.Expand(project, TVE_EXPAND);
    // The first child of project is Bank 1, so the second picture shows two levels under it.
    tree.Expand(tree.GetChildItem(project), TVE_EXPAND);
    pump();
    shoot(tree.m_hWnd, "workspace_tree_two_levels");
    tree.ExpandAll(TVI_ROOT);
    // Project's first child, its first child, then that one's first child: the caret lands on
    // main1.c.
    tree.SelectItem(tree.GetChildItem(tree.GetChildItem(tree.GetChildItem(project))));
    pump();
    shoot(tree.m_hWnd, "workspace_tree_expanded");

    // The fixture's tree is destroyed so the watch tree takes its place in the parent.
    tree.DestroyWindow();
    SECTreeCtrl watch;
    ASSERT_TRUE(watch.CreateEx(WS_CHILD | WS_VISIBLE | 0x37, 0x2800000, CRect(0, 0, 300, 160), &parent, 2002));
    // Column 0 is the tree's own column, headed Name, with a Value column added beside it.
    watch.ShowHeader(TRUE);
    watch.SetColumnHeading(0, "Name");
    watch.SetColumnWidth(0, 140);
    watch.InsertColumn(1, "Value", LVCFMT_LEFT, 160);
    watch.EnableSubItemText(TRUE);
    HTREEITEM player = watch.InsertItem("player");
    watch.SetItemText(player, 1, "{...}");
    HTREEITEM x = watch.InsertItem("x", TV_NO_IMAGE, TV_NO_IMAGE, player);
    watch.SetItemText(x, 1, "12 (0x0C)");
    HTREEITEM y = watch.InsertItem("y", TV_NO_IMAGE, TV_NO_IMAGE, player);
    watch.SetItemText(y, 1, "-1 (0xFF)");
    HTREEITEM score = watch.InsertItem("score");
    watch.SetItemText(score, 1, "3000000000");
    // A label of spaces only gives an empty-looking row in the picture.
    watch.InsertItem("    ");
    watch.Expand(player, TVE_EXPAND);
    // The stored value of y survives its row appearing when player is expanded.
    EXPECT_EQ(watch.GetItemText(y, 1), CString("-1 (0xFF)"));
    watch.SetFocus();
    pump();
    shoot(watch.m_hWnd, "watch_tree");
}

}  // namespace
