// Fuzz target: two or three views of one buffer whose lines lie near the width limit,
// some of them cut at load, take turns at every way text enters or leaves a line:
// typing and overtyping, Enter, Tab, Delete, Backspace, Cut, Copy and Paste of a line,
// of many lines and of column blocks, drags within a view, drops from another view and
// from outside, Replace, Replace All, Undo and Redo. After every step no line is wider
// than a line holds, and a step refused with the width message changed nothing: not the
// text or its lines, the history, the modified flag, any view's caret or selection, or
// the clipboard. At the end undo gives back the loaded bytes and lines, and redo the
// edited ones.
//
// Input: a byte of settings (views, tab size, keeping tabs, line end), the lines (each a
// width class and a pattern it repeats), then the steps, each an operation byte followed
// by its arguments.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/profile_access.h"
#include "editor/sec_edit_core.h"
#include "editor/testing/quiet_window.h"
#include "testing/fuzz_byte_source.h"

namespace {

using editor::CaretPlace;
using editor::SECEditCore;
using testing_kit::ByteSource;

constexpr int kCharWidth = 8, kLineHeight = 16, kColumns = 40, kRows = 10;
constexpr int kMostLines = 8;
constexpr int kMostSteps = 200;
constexpr std::string_view kBlockTag = "*SECEdit Column Block*";

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

using editor::testing::Clipboard;
using editor::testing::QuietWindow;

struct View {
    explicit View(Clipboard& clipboard) : window(clipboard) {}
    QuietWindow window;
    SECEditCore core{window};
};

// A view's caret and selection.
struct ViewState {
    CaretPlace caret;
    bool selecting = false;
    int mode = 0;
    CaretPlace start, end;
    bool operator==(const ViewState&) const = default;
};

ViewState StateOf(const SECEditCore& core) {
    ViewState state{core.caret(), core.has_selection(), core.selection_mode(), {}, {}};
    if (state.selecting) {
        state.start = core.selection_start();
        state.end = core.selection_end();
    }
    return state;
}

std::vector<std::string> LinesOf(const editor::SECEdit& edit) {
    std::vector<std::string> lines;
    for (const editor::EditLine* line = edit.GetFirstLine(); line; line = line->next) lines.push_back(line->text);
    return lines;
}

// Everything a refused step must leave as it was.
struct Snapshot {
    std::vector<std::string> lines;
    int position = 0, top = 0, modified = 0;
    std::vector<ViewState> views;
    std::string clipboard;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const editor::SECEdit& edit, const std::vector<View*>& views, const Clipboard& clipboard) {
    Snapshot snapshot{LinesOf(edit), edit.GetUndoLog().position(), edit.GetUndoLog().top(), edit.GetModified(), {},
                      clipboard.text};
    for (const View* view : views) snapshot.views.push_back(StateOf(view->core));
    return snapshot;
}

// Repeats a pattern until the text reaches `width` display columns (or the next byte
// would pass it).
std::string Fill(std::string_view pattern, int width, int tab) {
    std::string text;
    int column = 0;
    for (size_t at = 0; !pattern.empty(); at = (at + 1) % pattern.size()) {
        const char byte = pattern[at];
        const int next = column + editor::ByteWidth(byte, column, tab);
        if (next > width) break;
        text += byte;
        column = next;
    }
    return text;
}

std::string Pattern(ByteSource& input) {
    static constexpr std::string_view kBytes = "abw \t";
    std::string pattern;
    for (int count = 1 + input.Next(5); count > 0; --count) pattern += kBytes[static_cast<size_t>(input.Next(5))];
    return pattern;
}

// A line's text: short, about half a line, just within the limit, or past it (cut at
// load). A few of its bytes are the "Q" that Replace looks for.
std::string LineText(ByteSource& input, int widest, int tab) {
    const std::string pattern = Pattern(input);
    std::string text;
    switch (input.Next(4)) {
        case 0: text = Fill(pattern, input.Next(12), tab); break;
        case 1: text = Fill(pattern, widest / 2 + input.Next(64), tab); break;
        case 2: text = Fill(pattern, widest - input.Next(6), tab); break;
        default: text = Fill(pattern, widest + 1 + input.Next(40), tab); break;
    }
    for (int count = input.Next(3); count > 0 && !text.empty(); --count)
        text[static_cast<size_t>(input.Next(256) * 64) % text.size()] = 'Q';
    return text;
}

// Text for the clipboard or a drop from outside: a string, one wide line, many lines,
// or a column block.
std::string TransferText(ByteSource& input, std::string_view line_end, int widest, int tab) {
    const std::string pattern = Pattern(input);
    switch (input.Next(5)) {
        case 0: return Fill(pattern, 1 + input.Next(6), tab);
        case 1: return Fill(pattern, widest - 40 + input.Next(80), tab);
        case 2: {
            std::string text;
            for (int count = 1 + input.Next(3); count > 0; --count)
                text += Fill(pattern, input.Next(widest), tab) + std::string(line_end);
            return text + Fill(pattern, input.Next(8), tab);
        }
        case 3: return Fill(pattern, input.Next(6), tab) + "\r\n" + Fill(pattern, widest - input.Next(8), tab);
        default: {
            std::string block(kBlockTag);
            block += "\r\n";
            const int width = 1 + input.Next(4);
            for (int row = input.Next(3); row >= 0; --row) block += Fill(pattern, width, tab) + (row ? "\r\n" : "");
            return block;
        }
    }
}

// A place in the text as a line and a byte index.
struct Spot {
    int line = 1;
    int index = 0;
};

// A place on a line of the text: its start, somewhere, about its end, or past it.
Spot SpotIn(const editor::SECEdit& edit, ByteSource& input) {
    const int line = 1 + input.Next(edit.GetLineCount());
    const int length = static_cast<int>(edit.TextOf(edit.GetLineByNumber(line)).size());
    switch (input.Next(4)) {
        case 0: return {line, 0};
        case 1: return {line, input.Next(length + 3)};
        case 2: return {line, std::max(0, length - input.Next(4))};
        default: return {line, length + input.Next(3)};
    }
}

// The same place as a view shows it.
CaretPlace PlaceIn(const editor::SECEdit& edit, ByteSource& input) {
    const Spot spot = SpotIn(edit, input);
    return {spot.line, edit.IndexToColumn(edit.GetLineByNumber(spot.line), spot.index)};
}

void GoTo(SECEditCore& core, Spot spot) { core.GoToLineColumn(spot.line, spot.index); }

// One step of one view; returns the code it was answered with.
int Step(std::vector<View*>& views, editor::SECEdit& edit, ByteSource& input, std::string_view line_end, int tab) {
    View& view = *views[static_cast<size_t>(input.Next(static_cast<int>(views.size())))];
    View& other = *views[static_cast<size_t>(input.Next(static_cast<int>(views.size())))];
    SECEditCore& core = view.core;
    const int widest = edit.MaxTextColumns();
    static const int kSelectKeys[] = {editor::kCmdSelectLeft, editor::kCmdSelectRight, editor::kCmdSelectUp,
                                      editor::kCmdSelectDown, editor::kCmdSelectHome,  editor::kCmdSelectEnd};
    static const int kMoveKeys[] = {editor::kCmdLeft, editor::kCmdRight, editor::kCmdUp,
                                    editor::kCmdDown, editor::kCmdHome,  editor::kCmdEnd};
    switch (input.Next(19)) {
        case 0:  // a click
            core.ClearSelection(false);
            GoTo(core, SpotIn(edit, input));
            return 0;
        case 1: {  // a mouse selection, a column block with Alt
            const int mode = input.Next(2) ? editor::kColumnSelection : editor::kStreamSelection;
            const Spot from = SpotIn(edit, input), to = SpotIn(edit, input);
            core.ClearSelection(false);
            GoTo(core, from);
            core.BeginSelection(mode);
            GoTo(core, to);
            core.UpdateSelection();
            return 0;
        }
        case 2: return core.OnCommand(kSelectKeys[input.Next(6)]);
        case 3: return core.OnCommand(kMoveKeys[input.Next(6)]);
        case 4: return core.ProcessChar(static_cast<unsigned char>("xQ \"#\xC4"[input.Next(6)]));
        case 5: return core.OnCommand(editor::kCmdToggleInsert);  // overtype, and back
        case 6: return core.ProcessChar('\r');
        case 7: return core.OnCommand(input.Next(3) ? editor::kCmdTab : editor::kCmdBackTab);
        case 8: return core.OnCommand(editor::kCmdDelete);
        case 9: return core.OnCommand(editor::kCmdBackspace);
        case 10: return core.OnCommand(input.Next(2) ? editor::kCmdCut : editor::kCmdCopy);
        case 11: return core.OnCommand(editor::kCmdPaste);
        case 12: {  // the selection dragged within the view; a copy with Ctrl
            const CaretPlace target = PlaceIn(edit, input);
            return core.MoveSelection(target, input.Next(2), true);
        }
        case 13: {  // another view's selection dropped here, or text from outside
            const CaretPlace target = PlaceIn(edit, input);
            if (input.Next(3) == 0)
                return core.DropText(TransferText(input, line_end, widest, tab), target, nullptr, false, true);
            return core.DropText(other.core.GetTransferText(), target, &other.core, input.Next(2), true);
        }
        case 14:
        case 15: {  // a press in the Replace dialog: Find Next, Replace or Replace All
            static const char* const kFind[] = {"Q", "Qa", "w\tQ"};
            static const std::string kReplace[] = {"", "R", "RRR", std::string(300, 'R'), "\t\t"};
            static const SECEditCore::FindDialogRequest::Action kActions[] = {
                SECEditCore::FindDialogRequest::kFindNext, SECEditCore::FindDialogRequest::kReplace,
                SECEditCore::FindDialogRequest::kReplaceAll};
            SECEditCore::FindDialogRequest request;
            request.action = kActions[input.Next(3)];
            request.replace_dialog = true;
            request.find_text = kFind[input.Next(3)];
            request.replace_text = kReplace[input.Next(5)];
            core.OnFindReplace(request);
            return 0;
        }
        case 16: return core.OnCommand(input.Next(2) ? editor::kCmdUndo : editor::kCmdRedo);
        case 17:  // text copied in another program
            view.window.SetClipboardText(TransferText(input, line_end, widest, tab));
            return 0;
        default: return core.ProcessChar(27);
    }
}

bool AnyLineTooWide(const editor::SECEdit& edit) {
    for (const editor::EditLine* line = edit.GetFirstLine(); line; line = line->next) {
        const std::string_view text = edit.TextOf(line);
        if (edit.IndexToColumn(line, static_cast<int>(text.size())) > edit.MaxTextColumns()) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteSource input(data, size);
    const int settings = input.Next(256);
    const int view_count = 2 + (settings & 1);
    static const int kTabs[] = {1, 3, 4, 8};
    const int tab = kTabs[(settings >> 1) & 3];
    const bool keep_tabs = (settings >> 3) & 1;
    const std::string_view line_end = (settings >> 4) & 1 ? "\n" : "\r\n";
    const int widest = editor::kMaxLineColumns - static_cast<int>(line_end.size());

    std::string text;
    for (int count = 1 + input.Next(kMostLines); count > 0; --count) {
        text += LineText(input, widest, tab);
        if (count > 1 || input.Next(2)) text += line_end;
    }

    editor::MemoryProfile profile;
    editor::SECEdit edit(profile);
    edit.LoadSettings();
    // Long lines are cut at load by the tab size of the text.
    edit.SetTabSize(tab);
    edit.set_keep_tabs(keep_tabs);
    edit.LoadText(text);
    if (AnyLineTooWide(edit)) Fail("a line too wide at load");
    const std::vector<std::string> loaded = LinesOf(edit);

    Clipboard clipboard;
    std::vector<std::unique_ptr<View>> storage;
    std::vector<View*> views;
    for (int i = 0; i < view_count; ++i) {
        View& view = *storage.emplace_back(std::make_unique<View>(clipboard));
        view.core.Attach(&edit);
        view.core.SetCellSize(kCharWidth, kLineHeight);
        view.core.SetClientSize(kLineHeight + kColumns * kCharWidth, kRows * kLineHeight);
        view.core.InitView();
        views.push_back(&view);
    }

    for (int step = 0; step < kMostSteps && !input.empty(); ++step) {
        const Snapshot before = Take(edit, views, clipboard);
        for (View* view : views) view->window.messages.clear();
        bool refused = Step(views, edit, input, line_end, tab) == editor::kLineTooLong;
        for (View* view : views)
            for (int code : view->window.messages) refused = refused || code == editor::kLineTooLong;
        if (AnyLineTooWide(edit)) Fail("a line too wide");
        if (refused && !(Take(edit, views, clipboard) == before)) Fail("a refused step changed something");
    }

    // Undo to the start and redo to the end (where the steps' last undos are redone
    // first), unless the history had to drop its oldest.
    if (edit.GetUndoLog().dropped() > 0) return 0;
    while (edit.Redo()) {
    }
    const std::vector<std::string> edited = LinesOf(edit);
    while (edit.Undo()) {
    }
    if (LinesOf(edit) != loaded) Fail("undo gave other lines than were loaded");
    while (edit.Redo()) {
    }
    if (LinesOf(edit) != edited) Fail("redo gave other lines than were edited");
    return 0;
}
