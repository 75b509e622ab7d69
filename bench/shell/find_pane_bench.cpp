// Find in Files run as Corvel runs it: on its worker, the listing reaching a
// Find in Files pane through the pane's sink, with more hits than the pane
// holds (100,000, 1,000,000 and 10,000,000 hits; the pane keeps 65,536 lines). The
// files are made once per size, in a temporary folder.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench/shell/bar_bench_helpers.h"
#include "ide/shell/bars/output_bar.h"
#include "ide/shell/find/find_job.h"
#include "platform/display/headless.h"
#include "testing/temp_dir.h"

namespace {

using bench_bars::HandleQueued;
using bench_bars::NewBar;
using bench_bars::NewFrame;

constexpr int kHitsPerFile = 4000;  // a file lists at most 4,095

// `hits` lines holding the string, in files of 4,000 lines each.
const testing_kit::TempDir& Tree(int hits) {
    static std::map<int, std::unique_ptr<testing_kit::TempDir>> trees;
    auto& tree = trees[hits];
    if (!tree) {
        tree = std::make_unique<testing_kit::TempDir>();
        std::string text;
        for (int line = 0; line < kHitsPerFile; ++line) text += "  jsr PlotSprite\n";
        for (int file = 0; file < hits / kHitsPerFile; ++file) tree->write("f" + std::to_string(file) + ".asm", text);
    }
    return *tree;
}

void BM_FindInFilesIntoThePane(benchmark::State& state) {
    const int hits = int(state.range(0));
    const ide::FindRequest request{{"PlotSprite", true, false}, "*.asm", Tree(hits).path().string(), false};
    kit::display::Headless display;
    CFrameWnd* frame = NewFrame();
    auto* bar = NewBar<COutputBar>(frame, "Output Window", 101, CRect(0, 500, 1000, 720));
    HandleQueued();
    CInfoWnd& pane = bar->Pane(OutputPane::find_in_files1);
    bar->ActivatePane(OutputPane::find_in_files1);
    {
        ide::FindInFilesJob job;
        for (auto _ : state) {
            job.Start(request, pane);
            while (job.Running()) HandleQueued();  // the pane takes the lines as Corvel's message loop gives them
            job.Wait();
            pane.UpdateWindow();
        }
    }
    state.counters["lines"] = pane.GetLineCount();
    frame->DestroyWindow();
    HandleQueued();
}
BENCHMARK(BM_FindInFilesIntoThePane)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
