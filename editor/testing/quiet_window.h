#pragma once
// A window for the editor core that draws nothing, for the random runs and the
// benchmarks: what they measure or check is the core alone. It keeps the
// clipboard (its own, or one several views share, as the system's is) and the
// codes of the messages it was asked to show.
#include <string>
#include <vector>

#include "editor/edit_core_window.h"

namespace editor::testing {

struct Clipboard {
    std::string text;
    bool full = false;
};

class QuietWindow : public EditCoreWindow {
public:
    QuietWindow() : clipboard_(own_clipboard_) {}
    explicit QuietWindow(Clipboard& shared) : clipboard_(shared) {}

    void InvalidateAll() override {}
    void InvalidateRows(int, int) override {}
    void ScrollRows(int) override {}
    void PlaceCaret(int, int) override {}
    void SetScrollRange(ScrollBar, int, int, int) override {}
    void SetScrollPosition(ScrollBar, int) override {}
    void ShowMessage(int code, const std::string&) override { messages.push_back(code); }
    bool GetClipboardText(std::string& text) override {
        text = clipboard_.text;
        return clipboard_.full;
    }
    bool SetClipboardText(const std::string& text) override {
        clipboard_ = {text, true};
        return true;
    }
    void NotifyOtherViews(ViewHint) override {}
    void OpenDialog(int) override {}
    bool IsPrimaryButtonDown() override { return false; }

    std::vector<int> messages;

private:
    Clipboard own_clipboard_;
    Clipboard& clipboard_;
};

}  // namespace editor::testing
