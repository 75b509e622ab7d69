/*
 * Runs whole builds and single compiles through CVyrBuildManager, and runs CVyrBuildMainThread
 * directly, against shell scripts installed under the tool programs' names. Marker files and
 * argument names steer each script's outcome. Each test compares the lines the recording sink
 * received, framed by the start and end banners, with the expected sequence. Some tests also check
 * files left in the project folder, and the refusals sent to the host. Stop tests wait for a
 * ".started" file, so the stop request reaches a tool that is actually running.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ide/build/tests/build_fixture.h"
#include "platform/os/file.h"

namespace ide::testing {
namespace {

using Lines = std::vector<std::string>;

// A stand-in tool: reports "<name> <file name of its first argument>" in
// "output.msg"; fails when an argument names a file "bad_<name>..." or when
// "<name>.fail" exists in the folder it runs in (with "<name>.trailing" there
// its message is followed by a blank line); a file "slow_<name>..."
// makes it write "<name>.started" and sleep until it is ended. With
// "<name>.quiet" there it fails with exit code 3 and writes nothing, with
// "<name>.killed" it is ended by SIGKILL before it writes anything.
std::string ToolScript(std::string_view name) {
    // The quiet and killed checks come before anything is written, so those tools leave no
    // message. The sed strips everything up to the last slash or backslash, so "/OBJPATH" reports
    // as "OBJPATH". Lines end in CRLF, and the sink receives them without either character. "exec
    // sleep" makes the sleeping process the tool process itself, so ending the tool ends the
    // sleep.
    std::string script =
        "#!/bin/sh\n"
        "if [ -e NAME.quiet ]; then exit 3; fi\n"
        "if [ -e NAME.killed ]; then kill -KILL $$; fi\n"
        "file=$(printf '%s' \"$1\" | sed 's|.*[\\\\/]||')\n"
        "printf 'NAME %s\\r\\n' \"$file\" > output.msg\n"
        "case \"$*\" in *slow_NAME*) : > NAME.started; exec sleep 30;; esac\n"
        "case \"$*\" in *bad_NAME*) printf 'NAME: error in %s\\n' \"$file\" >> output.msg; exit 2;; esac\n"
        "if [ -e NAME.trailing ]; then printf 'NAME: failed\\r\\n\\r\\n' >> output.msg; exit 1; fi\n"
        "if [ -e NAME.fail ]; then printf 'NAME: failed\\n' >> output.msg; exit 1; fi\n"
        "exit 0\n";
    // Every "NAME" is replaced, including the ones inside marker and argument patterns.
    for (std::size_t at; (at = script.find("NAME")) != std::string::npos;) script.replace(at, 4, name);
    return script;
}

class IdeBuildEngine : public BuildFixture {
protected:
    void SetUp() override {
        BuildFixture::SetUp();
        // The names match the expected lines below: ovp preprocesses, ucx compiles, Dravlin
        // assembles, Mossrel links, Vostrel makes libraries and packer packs.
        for (const char* tool : {"ovp", "ucx", "Dravlin", "Mossrel", "Vostrel", "packer"}) {
            WriteTool(std::string(tool) + ".exe", ToolScript(tool));
        }
        // Lets FindDefaultObject find a start-up object in the application folder, so application
        // links are not refused.
        dir.write("app/reset.obj", "obj");
        // A zero end pause lets each build end as soon as its last row is done.
        builds.SetEndPause(std::chrono::milliseconds(0));
    }

    // GAME with the given sources in its bank MAIN.
    void Project(const std::vector<std::string>& sources) {
        NewGame();
        for (const std::string& source : sources) ASSERT_TRUE(manager.AddFile(PathOf(source), "MAIN"));
    }

    // Defaults to rebuild, so every source is compiled whatever objects exist.
    Lines RunBuild(bool rebuild = true) {
        builds.SetWorkspace(&manager);
        EXPECT_TRUE(builds.Build(rebuild)) << builds.GetLastErrorText();
        builds.WaitForBuild();
        EXPECT_FALSE(builds.IsBuilding());
        return sink.Lines();
    }

    static Lines Framed(const char* kind, Lines body) {
        body.insert(body.begin(),
                    std::string("--------------------Start : GAME - 6502 ") + kind + "--------------------");
        body.push_back(std::string("--------------------End : GAME - 6502 ") + kind + "--------------------");
        return body;
    }

    void WaitForFile(std::string_view name) {
        // Polls up to 2000 times at 5 ms each, about ten seconds in all.
        for (int i = 0; i < 2000 && !std::filesystem::exists(dir / name); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(std::filesystem::exists(dir / name)) << name;
    }

    CVyrBuildManager builds{profile, sink, AppFolder()};
};

TEST_F(IdeBuildEngine, ASuccessfulBuildShowsEveryToolsLinesInOrder) {
    Project({"main.c", "start.asm"});
    // Each C source gives three tool lines and an assembler source one; the link and packing rows
    // follow their own message rows.
    EXPECT_EQ(RunBuild(), Framed("Build", {"Compile ...", "main.c", "ovp main.C", "ucx main.OVP", "Dravlin main.ASM",
                                           "start.asm", "Dravlin start.ASM", "Linking ...", "Mossrel OBJPATH",
                                           "Packing ...", "packer GAME.LKE"}));
    // Each tool's message file is removed once its lines are shown, so none remains after the
    // build.
    EXPECT_FALSE(os::file_exists(PathOf("output.msg")));
}

TEST_F(IdeBuildEngine, FailuresSkipWhatTheyMust) {
    struct Case {
        const char* what;
        std::vector<std::string> sources;
        const char* fail_marker;  // a "<tool>.fail" file, or null
        Lines body;
    };
    const Case cases[] = {
        {"preprocessor of the first of two C files",
         {"bad_ovp.c", "good.c"},
         nullptr,
         {"Compile ...", "bad_ovp.c", "ovp bad_ovp.C", "ovp: error in bad_ovp.C", "good.c", "ovp good.C",
          "ucx good.OVP", "Dravlin good.ASM"}},
        {"compiler",
         {"bad_ucx.c", "start.asm"},
         nullptr,
         {"Compile ...", "bad_ucx.c", "ovp bad_ucx.C", "ucx bad_ucx.OVP", "ucx: error in bad_ucx.OVP", "start.asm",
          "Dravlin start.ASM"}},
        {"assembler of the last file",
         {"main.c", "bad_Dravlin.asm"},
         nullptr,
         {"Compile ...", "main.c", "ovp main.C", "ucx main.OVP", "Dravlin main.ASM", "bad_Dravlin.asm",
          "Dravlin bad_Dravlin.ASM", "Dravlin: error in bad_Dravlin.ASM"}},
        {"link",
         {"start.asm"},
         "Mossrel.fail",
         {"Compile ...", "start.asm", "Dravlin start.ASM", "Linking ...", "Mossrel OBJPATH", "Mossrel: failed"}},
        // A tool that fails without a message (it could not write one) is told as an error of its own.
        {"assembler without a message, in both files",
         {"a.asm", "b.asm"},
         "Dravlin.quiet",
         {"Compile ...", "a.asm", "error: Dravlin.exe ended with exit code 3 and wrote no message", "b.asm",
          "error: Dravlin.exe ended with exit code 3 and wrote no message"}},
        // A message followed by a blank line said something: no line of its own.
        {"assembler whose message ends with a blank line",
         {"a.asm"},
         "Dravlin.trailing",
         {"Compile ...", "a.asm", "Dravlin a.ASM", "Dravlin: failed", ""}},
        {"link ended by a signal",
         {"start.asm"},
         "Mossrel.killed",
         {"Compile ...", "start.asm", "Dravlin start.ASM", "Linking ...",
          "error: Mossrel.exe was ended by signal 9 and wrote no message"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with a closed workspace and no saved project file, so only its own
        // sources are built.
        if (manager.IsOpen()) {
            ASSERT_TRUE(manager.CloseWorkspace());
        }
        sink.Clear();
        std::filesystem::remove(dir / "GAME.WSP");
        // The marker is written before the project is made and removed after the build, so it
        // affects this case alone.
        if (c.fail_marker) dir.write(c.fail_marker, "");
        Project(c.sources);
        EXPECT_EQ(RunBuild(), Framed("Build", c.body));
        if (c.fail_marker) std::filesystem::remove(dir / c.fail_marker);
    }
}

TEST_F(IdeBuildEngine, NoBuildWithoutAWorkspaceOrWhileOneRuns) {
    // With no workspace set, Build fails with kErrorNoBankData, and StopBuild returns false when
    // nothing runs.
    EXPECT_FALSE(builds.Build(true));
    EXPECT_EQ(builds.GetLastErrorCode(), kErrorNoBankData);
    EXPECT_FALSE(builds.StopBuild());

    Project({"slow_Dravlin.asm"});
    builds.SetWorkspace(&manager);
    ASSERT_TRUE(builds.Build(true));
    WaitForFile("Dravlin.started");
    // While the slow assembler runs, both a second build and a compile are refused; the stop and
    // wait keep the build from outliving the test.
    EXPECT_FALSE(builds.Build(true));
    EXPECT_FALSE(builds.Compile(PathOf("slow_Dravlin.asm")));
    builds.StopBuild();
    builds.WaitForBuild();
}

// The tools write into the folder they run in, the project's: a build or a
// compile whose project folder cannot be entered is refused with the folder
// and the reason, and nothing runs anywhere else.
TEST_F(IdeBuildEngine, AProjectFolderThatCannotBeEnteredRefusesTheBuild) {
    ASSERT_TRUE(manager.NewProject(PathOf("game/GAME.WSP"), "MAIN", kMainBankParam));
    ASSERT_TRUE(manager.SaveWorkspace()) << manager.GetLastErrorText();
    // Saving made the project folder the current directory, the folder the tools run in.
    EXPECT_TRUE(std::filesystem::equivalent(os::current_directory(), dir / "game"));
    dir.write("game/start.asm", "");
    ASSERT_TRUE(manager.AddFile(PathOf("game/start.asm"), "MAIN"));
    builds.SetWorkspace(&manager);
    // The folder disappears after the workspace is saved and set, so the refusal must come from
    // trying to enter it at build time.
    std::filesystem::rename(dir / "game", dir / "gone");
    host.messages.clear();

    const std::string refusal = "Can't enter the project folder (" + PathOf("game/") + "): No such file or directory";
    EXPECT_FALSE(builds.Build(true));
    EXPECT_EQ(builds.GetLastErrorText(), refusal);
    EXPECT_FALSE(builds.Compile(PathOf("game/start.asm")));
    // Build and Compile each send the same refusal to the host, and the sink gets no banner, since
    // nothing started.
    EXPECT_EQ(host.messages, (Lines{refusal, refusal}));
    EXPECT_FALSE(builds.IsBuilding());
    EXPECT_TRUE(sink.Lines().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "game")) << "the project folder was made again";

    std::filesystem::rename(dir / "gone", dir / "game");
    EXPECT_EQ(RunBuild(), Framed("Build", {"Compile ...", "start.asm", "Dravlin start.ASM", "Linking ...",
                                           "Mossrel OBJPATH", "Packing ...", "packer GAME.LKE"}));
}

TEST_F(IdeBuildEngine, CompileOfOneFileStopsAtTheEndOfItsList) {
    Project({"bad_ovp.c"});
    builds.SetWorkspace(&manager);
    ASSERT_TRUE(builds.Compile(PathOf("bad_ovp.c")));
    builds.WaitForBuild();
    // The preprocessor's failure ends the list before the compiler and assembler rows.
    EXPECT_EQ(sink.Lines(),
              Framed("Compile", {"Compile ...", "bad_ovp.c", "ovp bad_ovp.C", "ovp: error in bad_ovp.C"}));
}

TEST_F(IdeBuildEngine, ALibraryProjectShowsTheLibraryMakersMessages) {
    Project({"start.asm"});
    // Code mode 1 turns the project into a library: the librarian runs in place of the linker,
    // with no packing row.
    manager.SetCodeMode(1);
    EXPECT_EQ(RunBuild(), Framed("Build", {"Compile ...", "start.asm", "Dravlin start.ASM", "Making Library...",
                                           "Vostrel OBJPATH"}));
}

TEST_F(IdeBuildEngine, NothingToCompileStillPacks) {
    Project({});
    dir.write("DEBUG/GAME.LKE", "image");
    // With no sources, the lone "Compile ..." header is dropped and no link row is added; the
    // packer packs the existing "DEBUG/GAME.LKE".
    EXPECT_EQ(RunBuild(false), Framed("Build", {"Packing ...", "packer GAME.LKE"}));
}

TEST_F(IdeBuildEngine, StopEndsTheRunningToolAndTheBuild) {
    Project({"slow_Dravlin.asm", "after.asm"});
    builds.SetWorkspace(&manager);
    ASSERT_TRUE(builds.Build(true));
    WaitForFile("Dravlin.started");
    EXPECT_TRUE(builds.IsBuilding());
    EXPECT_TRUE(builds.StopBuild());
    builds.WaitForBuild();
    EXPECT_FALSE(builds.IsBuilding());
    // The stopped file shows only its message row; after.asm never runs, and the end banner still
    // follows.
    EXPECT_EQ(sink.Lines(), Framed("Build", {"Compile ...", "slow_Dravlin.asm"}));
    // The ended tool's message file is neither shown nor removed.
    EXPECT_TRUE(os::file_exists(PathOf("output.msg")));  // neither shown nor deleted
}

TEST_F(IdeBuildEngine, TwoBuildsNeverStopEachOther) {
    BuildSettings settings{BuildMode::build_project, "A", Folder(), std::chrono::milliseconds(0)};
    RecordingSink slow_sink, quick_sink;
    CVyrBuildMainThread slow(slow_sink, settings);
    ASSERT_TRUE(slow.AddJob(ToolsFolder() + "/Dravlin.exe", " slow_Dravlin.asm", kFirstStepFlag));
    ASSERT_TRUE(slow.Start());
    WaitForFile("Dravlin.started");
    // The stop is requested before the second build exists; since each object has its own stop
    // event, the second build must run all of its rows.
    slow.RequestStop();

    settings.project_name = "B";
    CVyrBuildMainThread quick(quick_sink, settings);
    ASSERT_TRUE(quick.AddJob(ToolsFolder() + "/ovp.exe", " one.c", kFirstStepFlag));
    ASSERT_TRUE(quick.AddJob(ToolsFolder() + "/ucx.exe", " two.c", kFollowingStepFlag));
    ASSERT_TRUE(quick.Start());
    quick.WaitForEnd();
    slow.WaitForEnd();
    EXPECT_EQ(quick_sink.Lines(), (Lines{"--------------------Start : B - 6502 Build--------------------", "ovp one.c",
                                         "ucx two.c", "--------------------End : B - 6502 Build--------------------"}));
}

TEST_F(IdeBuildEngine, RowsAndToolsThatCannotRun) {
    BuildSettings settings{BuildMode::build_project, "A", Folder(), std::chrono::milliseconds(0)};
    CVyrBuildMainThread build(sink, settings);
    // A missing program is refused and not stored, so four of the five rows remain.
    EXPECT_FALSE(build.AddJob(ToolsFolder() + "/none.exe", " x", kFirstStepFlag));
    // The quoted tool is taken from inside the quotes and the text after them is dropped; the
    // missing text is stored as one blank.
    EXPECT_TRUE(build.AddJob("  \"" + ToolsFolder() + "/ovp.exe\" ignored", std::nullopt, kFirstStepFlag));
    EXPECT_TRUE(build.AddJob(kMessageTool, "note", kFirstStepFlag));
    dir.write("tools/plain", "not a program");
    // A file that exists is accepted even though it cannot run; it fails only when the build
    // starts, which ends the build before the "never" row.
    EXPECT_TRUE(build.AddJob(ToolsFolder() + "/plain", " x", kFirstStepFlag));
    EXPECT_TRUE(build.AddJob(kMessageTool, "never", kFirstStepFlag));
    ASSERT_EQ(build.Jobs().size(), 4u);
    EXPECT_EQ(build.Jobs()[0].tool, ToolsFolder() + "/ovp.exe");
    EXPECT_EQ(build.Jobs()[0].text, " ");

    dir.write("output.msg", "stale message\n");  // from an earlier run: never shown
    ASSERT_TRUE(build.Start());
    build.WaitForEnd();
    const Lines lines = sink.Lines();
    ASSERT_EQ(lines.size(), 5u);
    // The blank text gives ovp an empty first argument, hence "ovp " with its trailing blank; the
    // stale message file's line is not among the lines.
    EXPECT_EQ(lines[1], "ovp ");
    EXPECT_EQ(lines[2], "note");
    EXPECT_NE(lines[3].find("plain"), std::string::npos);  // why the tool did not start
    EXPECT_EQ(lines[4], "--------------------End : A - 6502 Build--------------------");
}

// A message file that cannot be deleted would pass for the next tool's: the
// build stops there and says why.
TEST_F(IdeBuildEngine, AMessageFileThatCannotBeDeletedStopsTheBuild) {
    // A folder named "output.msg" cannot be removed as a file, so the message file stays.
    std::filesystem::create_directory(dir / "output.msg");
    BuildSettings settings{BuildMode::build_project, "A", Folder(), std::chrono::milliseconds(0)};
    CVyrBuildMainThread build(sink, settings);
    ASSERT_TRUE(build.AddJob(ToolsFolder() + "/ovp.exe", " a.c", kFirstStepFlag));
    ASSERT_TRUE(build.AddJob(kMessageTool, "never", kFirstStepFlag));
    ASSERT_TRUE(build.Start());
    build.WaitForEnd();
    const Lines lines = sink.Lines();
    // The only line between the banners names the message file's path; the "never" row never runs.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find(PathOf("output.msg")), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "--------------------End : A - 6502 Build--------------------");
}

}  // namespace
}  // namespace ide::testing
