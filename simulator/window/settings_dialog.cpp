/*
 * Runs the modal settings dialog whose two trackbars edit the NMI and LCD periods. Slider
 * positions are periods divided by kCyclesPerStep, and OK writes positions times kCyclesPerStep
 * back into the caller's Periods. Reset only moves the sliders to wider ranges and default
 * positions; nothing is written until OK. The state reaches the procedure through DialogBoxParam's
 * lParam and is kept in the dialog's user data.
 */
#include "simulator/window/settings_dialog.h"

namespace simwin {
namespace {

struct SliderRange {
    int low, high;
};
// Ranges are in slider steps, not cycles.
constexpr SliderRange kNmiRange{50, 1500}, kLcdRange{5, 1000};
// "Reset" widens both ranges and sets the default periods.
constexpr SliderRange kNmiResetRange{10, 1500}, kLcdResetRange{10, 1000};
// Defaults are slider positions; each debug default is 0.72 of its plain one.
constexpr int kNmiDefault = 500, kLcdDefault = 250, kNmiDefaultDebug = 360, kLcdDefaultDebug = 180;

struct SettingsState {
    // Points at the caller's Periods, which lives for the whole modal call.
    Periods* periods;
    bool debug;
};

void set_slider(HWND dialog, int id, SliderRange range, int position) {
    // The range is set before the position so the trackbar clamps the position into the new range,
    // e.g. a period of 30 steps shows at 50 on the NMI slider.
    SendDlgItemMessage(dialog, id, TBM_SETRANGE, FALSE, MAKELPARAM(range.low, range.high));
    SendDlgItemMessage(dialog, id, TBM_SETPOS, TRUE, position);
}

std::uint32_t slider_period(HWND dialog, int id) {
    // The round trip truncates: a period of 2.5 steps comes back as 2 steps on OK, even when the
    // slider was not moved.
    return std::uint32_t(SendDlgItemMessage(dialog, id, TBM_GETPOS, 0, 0)) * kCyclesPerStep;
}

LONG_PTR settings_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG stores it; the WM_COMMAND cases dereference it and depend on
    // running after that.
    auto* state = reinterpret_cast<SettingsState*>(GetWindowLongPtr(dialog, GWL_USERDATA));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
            state = reinterpret_cast<SettingsState*>(lParam);
            set_slider(dialog, kNmiSlider, kNmiRange, int(state->periods->nmi / kCyclesPerStep));
            set_slider(dialog, kLcdSlider, kLcdRange, int(state->periods->lcd / kCyclesPerStep));
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kResetButton:
                    set_slider(dialog, kNmiSlider, kNmiResetRange, state->debug ? kNmiDefaultDebug : kNmiDefault);
                    set_slider(dialog, kLcdSlider, kLcdResetRange, state->debug ? kLcdDefaultDebug : kLcdDefault);
                    return TRUE;
                case IDOK:
                    state->periods->nmi = slider_period(dialog, kNmiSlider);
                    state->periods->lcd = slider_period(dialog, kLcdSlider);
                    EndDialog(dialog, IDOK);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

}  // namespace

int show_settings_dialog(HWND owner, Periods& periods, bool debug) {
    SettingsState state{&periods, debug};
    LONG_PTR result =
        DialogBoxParam(nullptr, MAKEINTRESOURCE(kSettingsDialog), owner, settings_procedure, LPARAM(&state));
    // Any other result, including a dialog that could not be created, counts as cancel, so the
    // caller keeps its periods.
    return result == IDOK ? IDOK : IDCANCEL;
}

}  // namespace simwin
