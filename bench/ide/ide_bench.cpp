// The IDE engine's hot paths: loading the shipped code table, opening a large
// project, and making the job list of a Build whose objects are all current
// (every object's source table is read and every source's time compared).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "formats/obj_file.h"
#include "ide/build/command_lines.h"
#include "ide/workspace/code_table.h"
#include "ide/workspace/memory_tree.h"
#include "ide/workspace/workspace_manager.h"
#include "platform/os/file.h"
#include "platform/os/module.h"
#include "platform/profile/store.h"

namespace {

constexpr int kBanks = 10;
// 10 banks of 100 sources make 1,000 sources; this count is also the item count reported per
// iteration.
constexpr int kSourcesPerBank = 100;

// A project of 1000 assembler sources in ten banks, each with a current object.
class LargeProject {
public:
    LargeProject() {
        // mkdtemp replaces the trailing XXXXXX in place inside the string's buffer; the benchmarks
        // cannot run without the folder, so failure aborts.
        std::string pattern = (std::filesystem::temp_directory_path() / "ide-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern + "/";
        std::filesystem::create_directories(folder_ + "DEBUG");
        std::string project =
            "/*   Vyr project file 1.0   */\n#BEGINGENERALSETTING\n#ADDITIONALLIB = \n#ENDGENERALSETTING\n";
        for (int bank = 0; bank < kBanks; ++bank) {
            // The bank number is written in decimal after "0x"; for banks 0 to 9 the decimal and
            // hexadecimal digits coincide.
            project += "\n#BEGINBANK\n#BANKNAME = B" + std::to_string(bank) +
                       "\n#BANKPARAM =  -CB 0x4040 -DB 0x0 -CL 0x8000 -DL 0x8000 -BN 0x" + std::to_string(bank) + "\n";
            for (int i = 0; i < kSourcesPerBank; ++i) {
                const std::string name = "s" + std::to_string(bank) + "_" + std::to_string(i);
                project += "#SOURCE = " + name + ".asm\n";
                // Each source is written before its object, so the object's file time is never
                // older than its source's.
                Write(name + ".asm", "; source\n");
                Write("DEBUG/" + name + ".OBJ", ObjectListing(name + ".asm"));
            }
            project += "#ENDBANK\n";
        }
        project += "#DISPLAYNAME = BENCH";
        // The project text is built with "\n" and converted by os::to_crlf before it is written.
        Write("GAME.PRJ", os::to_crlf(project));
    }
    ~LargeProject() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string Path(std::string_view name) const { return folder_ + std::string(name); }

private:
    // The listing is a header, one source record and the source's name ending in NUL; the string
    // pool begins right after the single record, so the name sits at string_pool_offset.
    static std::string ObjectListing(const std::string& source) {
        formats::ObjFileHeader header{};
        header.source_files_offset = sizeof header;
        header.source_file_count = 1;
        header.string_pool_offset = sizeof header + sizeof(formats::ObjSourceFileRecord);
        const formats::ObjSourceFileRecord record{0, 0xFFFFFFFF};
        return std::string(reinterpret_cast<const char*>(&header), sizeof header) +
               std::string(reinterpret_cast<const char*>(&record), sizeof record) + source + '\0';
    }
    void Write(const std::string& name, std::string_view bytes) {
        if (!os::write_file(Path(name), bytes)) std::abort();
    }
    std::string folder_;
};

// A function-local static, so the project is written once per process on first use and removed
// when the process exits.
const LargeProject& Project() {
    static const LargeProject project;
    return project;
}

struct OpenProject {
    // The manager is declared last, so the tree, host and store it takes by reference are already
    // constructed; a project that fails to open aborts the run.
    OpenProject() : store(Project().Path("bench.profile")), manager(tree, host, store) {
        if (!manager.OpenWorkspace(Project().Path("GAME.PRJ"))) std::abort();
    }
    ide::MemoryTree tree;
    ide::SilentWorkspaceHost host;
    profile::Store store;
    ide::CVyrWorkspaceManager manager;
};

void BM_LoadCodeTable(benchmark::State& state) {
    const std::string path = (os::module_directory().parent_path() / "bin" / "hc.tab").string();
    for (auto _ : state) {
        ide::CodeTable table;
        std::string log;
        // A result of zero or less marks the run as skipped.
        if (table.Load(path, log) <= 0) state.SkipWithError("hc.tab not found beside the kit's programs");
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_LoadCodeTable)->Unit(benchmark::kMillisecond);

void BM_OpenLargeProject(benchmark::State& state) {
    Project();  // written once, outside the timing
    for (auto _ : state) {
        OpenProject open;
        benchmark::DoNotOptimize(open.manager.GetBankRecords().size());
    }
    // Items count sources: iterations × 1,000.
    state.SetItemsProcessed(state.iterations() * kBanks * kSourcesPerBank);
}
BENCHMARK(BM_OpenLargeProject)->Unit(benchmark::kMillisecond);

void BM_BuildJobsAllCurrent(benchmark::State& state) {
    OpenProject open;
    // Path("") yields the project folder itself, with its trailing slash.
    const std::string tools = Project().Path("");
    open.store.WriteProfileString("Environment\\Directories", "Executable files", "/bin");
    for (const char* key : {"C PreCompile", "C Compile", "Asm Compile", "6502 linker", "6502 packer"}) {
        open.store.WriteProfileString("Execution", key, "sh");
    }
    // The context and its source list are built once, outside the timed loop, after the store
    // entries above are written.
    ide::JobContext context{open.manager, open.store, tools, ide::CollectSourceFiles(open.manager)};
    (void)os::write_file(Project().Path("reset.obj"), "obj");
    (void)os::write_file(Project().Path("DEBUG/GAME.LKE"), "image");  // newer than every object
    for (auto _ : state) {
        auto jobs = ide::MakeBuildJobs(context, false);
        // A failed job list skips the run, carrying the error's text.
        if (!jobs) state.SkipWithError(jobs.error().text.c_str());
        benchmark::DoNotOptimize(jobs);
    }
    state.SetItemsProcessed(state.iterations() * kBanks * kSourcesPerBank);
}
BENCHMARK(BM_BuildJobsAllCurrent)->Unit(benchmark::kMillisecond);

// Save Workspace of a project of range(0) sources (10, and ten and a hundred
// times as many) with as many breakpoints: with nothing changed since the
// last save (range(1) 0), or with the project file and the breakpoint file
// changed before each save.
void BM_SaveWorkspace(benchmark::State& state) {
    const int sources = int(state.range(0));
    const bool changed = state.range(1) != 0;
    // Each run uses its own temporary folder, separate from the shared large project.
    std::string folder = (std::filesystem::temp_directory_path() / "ide-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    folder += "/";
    std::string project =
        "/*   Vyr project file 1.0   */\n#BEGINGENERALSETTING\n#ENDGENERALSETTING\n"
        "\n#BEGINBANK\n#BANKNAME = MAIN\n#BANKPARAM =  -CB 0x4040 -DB 0x0 -CL 0x8000 -DL 0x8000 -BN 0x0\n";
    // Only the project lists the sources s0.asm, s1.asm, ...; the source files themselves are
    // never written.
    for (int i = 0; i < sources; ++i) project += "#SOURCE = s" + std::to_string(i) + ".asm\n";
    project += "#ENDBANK\n#DISPLAYNAME = BENCH";
    if (!os::write_file(folder + "GAME.PRJ", os::to_crlf(project))) std::abort();
    {
        ide::MemoryTree tree;
        ide::SilentWorkspaceHost host;
        profile::Store store(folder + "bench.profile");
        ide::CVyrWorkspaceManager manager(tree, host, store);
        if (!manager.OpenWorkspace(folder + "GAME.PRJ")) std::abort();
        for (int i = 0; i < sources; ++i)
            manager.GetBreakPoints().Add(std::uint32_t(i + 1), folder + "s" + std::to_string(i) + ".asm");
        // An untimed first save, so that with range(1) 0 the timed saves start from a workspace
        // with nothing changed.
        if (!manager.SaveWorkspace()) std::abort();
        for (auto _ : state) {
            if (changed) {
                manager.SetOutputName(manager.GetOutputName() == "A" ? "B" : "A");
                manager.GetBreakPoints().SetLine(0, manager.GetBreakPoints().GetBreakPoint(0)->line == 1 ? 2 : 1);
            }
            if (!manager.SaveWorkspace()) state.SkipWithError(manager.GetLastErrorText().c_str());
        }
        state.SetItemsProcessed(state.iterations() * sources);
        // Closed inside the block, so the manager and store are gone before the folder is removed
        // below.
        manager.CloseWithoutSaving();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
// Three sizes times two modes: six runs.
BENCHMARK(BM_SaveWorkspace)->ArgsProduct({{10, 100, 1000}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
