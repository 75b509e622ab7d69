// Bringing the document at the back of a cascade to the front (as Ctrl+F6 does),
// with what that repaints, for cascades of 30, 300 and 3,000 documents.
#include <benchmark/benchmark.h>

#include "platform/display/headless.h"
#include "platform/user/user.h"

namespace {

void BM_RaiseTheBackOfACascade(benchmark::State& state) {
    kit::display::Headless display;
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    // A class background of a system colour index plus one, the usual Win32 way of naming a
    // system-colour brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_WINDOW + 1));
    wc.lpszClassName = "BenchCascade";
    RegisterClass(&wc);
    HWND area = CreateWindowEx(0, "BenchCascade", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1024, 768, nullptr,
                               nullptr, nullptr, nullptr);
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        // Offsets step by 23 and wrap at 300: i = 13 gives 299 and i = 14 gives 322 % 300 = 22, so
        // the documents overlap heavily.
        const int offset = (i * 23) % 300;
        HWND doc =
            CreateWindowEx(0, "BenchCascade", "doc", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_OVERLAPPEDWINDOW,
                           offset, offset, 600, 400, area, nullptr, nullptr, nullptr);
        // Each new document goes on top, so the last one created starts at the front.
        SetWindowPos(doc, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    UpdateWindow(area);
    for (auto _ : state) {
        // GW_CHILD gives the topmost child and GW_HWNDLAST, from it, the bottom one; raising it
        // makes the next one the back, so the iterations cycle through the whole cascade.
        HWND back = GetWindow(GetWindow(area, GW_CHILD), GW_HWNDLAST);
        SetWindowPos(back, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The repaint of what the raise uncovered is done within the timed iteration.
        UpdateWindow(area);
    }
    DestroyWindow(area);
    UnregisterClass("BenchCascade", nullptr);
}
BENCHMARK(BM_RaiseTheBackOfACascade)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
