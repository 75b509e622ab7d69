// Hot paths of the platform layer: every file open resolves its path, the
// tools split command lines and list folders, the IDE saves its profile.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/dir.h"
#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/os/process.h"
#include "platform/profile/store.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder with `count` files named "file0000.obj" ...
struct Folder {
    fs::path path;
    explicit Folder(int count) {
        // The folder is named by the process id, under the system temporary folder.
        path = fs::temp_directory_path() / ("os_bench_" + std::to_string(::getpid()));
        fs::create_directories(path);
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "file%04d.obj", i);
            // Each file holds the single byte "x".
            std::ofstream(path / name) << "x";
        }
    }
    ~Folder() { fs::remove_all(path); }
};

void ResolveExactName(benchmark::State& state) {
    Folder folder(1000);
    const std::string spelled = (folder.path / "file0500.obj").string();
    for (auto _ : state) benchmark::DoNotOptimize(os::resolve_existing(spelled));
}
BENCHMARK(ResolveExactName);

void ResolveOtherCase(benchmark::State& state) {
    Folder folder(static_cast<int>(state.range(0)));
    // The spelling differs from file0005.obj only in case; with Arg(10) the files are file0000
    // through file0009, so the target exists in both runs.
    const std::string spelled = (folder.path / "FILE0005.OBJ").string();
    for (auto _ : state) benchmark::DoNotOptimize(os::resolve_existing(spelled));
}
BENCHMARK(ResolveOtherCase)->Arg(10)->Arg(1000);

void FindFiles(benchmark::State& state) {
    Folder folder(1000);
    // An upper-case pattern matched against the lower-case names of 1,000 files.
    const std::string pattern = (folder.path / "*.OBJ").string();
    for (auto _ : state) benchmark::DoNotOptimize(os::find_files(pattern));
}
BENCHMARK(FindFiles);

void ReadFile(benchmark::State& state) {
    Folder folder(0);
    const std::string file = (folder.path / "big.bin").string();
    (void)os::write_file(file, std::string(static_cast<std::size_t>(state.range(0)), 'x'));
    for (auto _ : state) benchmark::DoNotOptimize(os::read_file(file, static_cast<std::uint64_t>(state.range(0))));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ReadFile)->Arg(64 << 10)->Arg(4 << 20);

// Saving a source of range(0) bytes, named as it is (0), through a symbolic
// link to it (1) or as one of its two hard links (2).
void SaveFile(benchmark::State& state) {
    Folder folder(0);
    const fs::path file = folder.path / "shared.asm";
    const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    (void)os::write_file(file.string(), text);
    fs::path named = file;
    // The link is created and named is repointed in the same statement, so the saves go through
    // the link while file stays the target.
    if (state.range(1) == 1) fs::create_symlink(file, named = folder.path / "linked.asm");
    if (state.range(1) == 2) fs::create_hard_link(file, named = folder.path / "hard.asm");
    for (auto _ : state)
        if (!os::write_file(named.string(), text)) state.SkipWithError("save failed");
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// Three sizes (100 << 10 is 102,400 bytes) times three ways of naming the file: nine runs.
BENCHMARK(SaveFile)->ArgsProduct({{100 << 10, 1000 << 10, 10000 << 10}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

void SplitCommandLine(benchmark::State& state) {
    // The line mixes quoted paths holding spaces, a quoted path ending in escaped backslashes, and
    // plain switches.
    const std::string line =
        "Mossrel /OBJPATH \"C:\\My Projects\\game\\debug\\\\\" /OBJ main.obj util.obj \"sound fx.obj\" "
        "/LIBS \"C:\\kit\\lib\\std.lib\" /NAME \"Game\" /OUT GAME.LKE /AUTO -W2";
    for (auto _ : state) benchmark::DoNotOptimize(os::split_command_line(line));
}
BENCHMARK(SplitCommandLine);

void WildcardMatch(benchmark::State& state) {
    // An upper-case pattern against a lower-case name with both "*" and "?".
    for (auto _ : state) benchmark::DoNotOptimize(os::wildcard_match("*MAIN*.?BJ", "project_mainline_v2.obj"));
}
BENCHMARK(WildcardMatch);

// Saving the toolbar and dock state writes a few hundred values at exit.
void ProfileFlushOf300Writes(benchmark::State& state) {
    Folder folder(0);
    profile::Store store(folder.path / "bench.profile");
    for (auto _ : state) {
        // 30 sections of 10 keys make 300 writes before each flush; after the first iteration the
        // values written match those already stored.
        for (int bar = 0; bar < 30; ++bar)
            for (int key = 0; key < 10; ++key)
                store.WriteProfileInt("FrameState-Bar" + std::to_string(bar), "Key" + std::to_string(key), key);
        if (!store.Flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(ProfileFlushOf300Writes)->Unit(benchmark::kMillisecond);

void ProfileSingleWrite(benchmark::State& state) {
    Folder folder(0);
    profile::Store store(folder.path / "bench.profile");
    int value = 0;
    // The counter rises on each write, so every write stores a new value.
    for (auto _ : state) store.WriteProfileInt("Settings", "Counter", ++value);
}
BENCHMARK(ProfileSingleWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
