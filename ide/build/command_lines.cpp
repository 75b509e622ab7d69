/*
 * Turns the open project into the rows a build thread runs, each a tool program path, its
 * command-line tail and a step flag. MakeBuildJobs and MakeCompileJobs first look up every tool
 * program in the profile and refuse the list at the first one missing. They then refuse sources
 * whose objects would share a name, and emit a message row and the tool rows for each source to
 * compile. For a whole-project build, a link or library row and, for applications, a packing row
 * follow. Every path in a tail goes through QuotedArgument or QuotedFolder, so it stays one
 * argument.
 */
#include "ide/build/command_lines.h"

#include <algorithm>
#include <cstdlib>

#include "ide/build/tool_programs.h"
#include "ide/build/up_to_date.h"
#include "ide/workspace/text_utils.h"
#include "ide/workspace/workspace_manager.h"
#include "platform/os/file.h"
#include "platform/os/text.h"
#include "platform/profile/store.h"

namespace ide {

namespace {

// Tool paths in the order FindPrograms was asked for them; a Compile list fills only the first
// three and leaves the linker and packer empty.
struct Programs {
    std::string preprocessor, compiler, assembler, linker, packer;
};

// The start-up object's file name from the profile, "reset.obj" when the key is absent; compared
// without regard to case.
std::string DefaultObjectName(const JobContext& context) {
    return context.profile.GetProfileString("Settings", "Default ObjName", "reset.obj");
}

// Looks each program up in order; the first missing one refuses the list.
os::Result<std::vector<std::string>> FindPrograms(const JobContext& context,
                                                  const std::vector<std::pair<ToolKey, std::string_view>>& wanted) {
    std::vector<std::string> paths;
    for (const auto& [tool, what] : wanted) {
        std::string path =
            FindExecutablePath(context.profile, ToolName(context.profile, tool), context.application_folder);
        // The error names the entry's `what` text, so the message tells which program is missing;
        // later entries are not looked up.
        if (path.empty())
            return os::Error{kErrorToolMissing, FormatText("Can't not find file(%s)!", std::string(what).c_str())};
        paths.push_back(std::move(path));
    }
    return paths;
}

// Appended right after the bank parameter on the compiler row; its blanks on both sides, plus the
// blank before "-errout", give two blanks there, which the tail keeps byte for byte.
std::string MultiBankSwitch(const JobContext& context) {
    return context.workspace.BankItems().size() > 1 ? " -MB " : "";
}

// The rows of one source: three for a C source, one for an assembler source.
// `stored_path` is where the project keeps the source (relative to the
// project folder); the C tools' intermediate files are the same path with
// their extensions, inside "DEBUG\".
void AddSourceRows(const JobContext& context, const Programs& programs, std::string_view stored_path,
                   SourceKind kind, std::string_view bank_param, int first_flag, std::vector<BuildJob>& jobs) {
    // Example with project folder "P\" and stored path "sub\calc.c": the preprocessor reads
    // "P\sub\calc.C" and writes "P\DEBUG\sub\calc.OVP", the compiler turns that into
    // "P\DEBUG\sub\calc.ASM", and the assembler writes its object into "P\DEBUG\".
    const std::string& d = context.workspace.GetProjectFolder();
    const std::string debug = d + "DEBUG\\";
    const std::string include = IncludePart(context);
    const std::string assembler_input = AssemblerInputPath(context.workspace, stored_path, kind);
    if (kind == SourceKind::c_source) {
        const std::string ovp = debug + ReplaceExtension(stored_path, ".OVP");
        // Only the first row carries `first_flag`; the compiler and assembler rows are marked as
        // following steps, so a failure of an earlier row skips them.
        jobs.push_back({programs.preprocessor,
                        " " + QuotedArgument(d + ReplaceExtension(stored_path, ".C")) + " " + QuotedArgument(ovp) +
                            " " + include + " -W",
                        first_flag});
        // The compiler alone is told where to put its messages: "-errout=output.msg", relative to
        // the project folder the tools run in.
        jobs.push_back({programs.compiler,
                        " " + QuotedArgument(ovp) + " " + QuotedArgument(assembler_input) + " " +
                            std::string(bank_param) + MultiBankSwitch(context) + " -errout=output.msg",
                        kFollowingStepFlag});
        jobs.push_back({programs.assembler,
                        " " + QuotedArgument(assembler_input) + " " + QuotedFolder(debug) + " -C   -W2" + include,
                        kFollowingStepFlag});
    } else {
        // An assembler source has no intermediate files, so its single row takes `first_flag` and
        // reads the source from the project folder; its tail differs from the C row's by "-C" and
        // the blanks.
        jobs.push_back({programs.assembler,
                        " " + QuotedArgument(assembler_input) + " " + QuotedFolder(debug) + "  -W2" + include,
                        first_flag});
    }
}

// The link (or library) row's text; refused when the start-up object is missing.
os::Result<std::string> LinkRow(const JobContext& context) {
    const CVyrWorkspaceManager& workspace = context.workspace;
    const std::string& d = workspace.GetProjectFolder();
    const std::string& n = workspace.GetWorkspaceName();
    const bool application = !workspace.IsLibraryProject();
    // Objects are listed by name alone; "/OBJPATH" tells the linker the folder, which is why two
    // sources whose objects share a name are refused.
    std::string text = " /OBJPATH " + QuotedFolder(d + "DEBUG\\") + " /OBJS";
    bool has_startup = false;
    for (const SourceFileRecord& source : context.sources) {
        const std::string object = ObjectNameOf(source.path);
        text += " " + QuotedArgument(object);
        // A source whose object is the start-up object's name means the start-up object is already
        // in the list and must not be added a second time.
        if (os::equals_ignore_case(object, DefaultObjectName(context))) has_startup = true;
    }
    if (application) {
        if (!has_startup) {
            // Only an application needs the start-up object; it is added with its full path after
            // the project's objects, and when no folder holds it the whole list is refused.
            const std::string startup = FindDefaultObject(context);
            if (startup.empty()) return os::Error{kErrorNoStartupObject, "Default obj file not found!"};
            text += " " + QuotedArgument(startup);
        }
        text += " /LIBS " + MakeLibraryList(context, ' ');
        text += " /NAME " + QuotedArgument(context.workspace.GetBig5DisplayName());
        text += " /OUT " + QuotedArgument(d + "DEBUG\\" + n + ".LKE");
        text += " /FILEHEAD " + QuotedArgument(d + n + ".VER");
    } else {
        // A library project gets only the objects and the ".LIB" output, with no libraries, name
        // or version file; "-W2" is added below for applications only.
        text += " /OUT " + QuotedArgument(d + "DEBUG\\" + n + ".LIB");
    }
    if (workspace.GetAutoLink()) text += " /AUTO";
    if (application) text += " -W2";
    return text;
}

}  // namespace

// Follows the platform's argument-splitting rules: n backslashes before a quote become 2n+1 before
// the escaped quote, and n backslashes at the end become 2n before the closing quote. Examples:
// `a"b` gives `"a\"b"`, `a\"b` gives `"a\\\"b"`, and `C:\dir\` gives `"C:\dir\\"`.
std::string QuotedArgument(std::string_view text) {
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : text) {
        if (c == '"') out.append(backslashes + 1, '\\');
        // The count holds only consecutive backslashes; any other character resets it, since
        // backslashes elsewhere are taken literally.
        backslashes = c == '\\' ? backslashes + 1 : 0;
        out += c;
    }
    out.append(backslashes, '\\');
    return out + "\"";
}

std::string FolderArgument(std::string_view folder) {
    std::string text(folder);
    while (!text.empty() && text.back() == '\\') text.pop_back();
    // A folder already ending in another separator that IsPathSeparator accepts gets nothing
    // added.
    if (text.empty() || !IsPathSeparator(text.back())) text += '\\';
    return text;
}

// Example: "C:\inc" becomes `"C:\inc\\"`; the doubled backslash keeps the closing quote from being
// escaped.
std::string QuotedFolder(std::string_view folder) { return QuotedArgument(FolderArgument(folder)); }

std::vector<std::string> IncludeFolders(const JobContext& context) {
    std::vector<std::string> folders;
    // The order here is the search order: the profile's ';'-separated include folders, then the
    // application folder, then the project folder.
    SplitString(context.profile.GetProfileString(kDirectoriesSection, "Include files"), folders, ';');
    folders.push_back(context.application_folder);
    folders.push_back(context.workspace.GetProjectFolder());
    for (std::string& folder : folders) folder = FolderArgument(folder);
    return folders;
}

std::string IncludePart(const JobContext& context) {
    std::string text;
    // Each part starts with a blank, so callers append it straight after the previous argument.
    for (const std::string& folder : IncludeFolders(context)) text += " -I " + QuotedArgument(folder);
    return text;
}

SourceSearch AssemblerSearch(const JobContext& context) {
    // The assembler reads the variable from the environment the IDE passes on.
    const char* variable = std::getenv("include");
    // An unset variable gives an empty string, which leaves only the folders to search.
    return {context.workspace.GetProjectFolder(), IncludeFolders(context), variable != nullptr ? variable : ""};
}

std::string MakeLibraryList(const JobContext& context, char separator) {
    const std::string folders = context.profile.GetProfileString(kDirectoriesSection, "Library files");
    std::string text;
    bool first = true;
    for (const LibraryRecord& library : context.workspace.GetLibraryRecords()) {
        // Every library is followed by the separator and every one but the first is preceded by it
        // as well, so with ' ' the libraries a and b give `"a"  "b" ` (two blanks between them,
        // one at the end); no libraries give an empty string.
        if (!first) text += separator;
        first = false;
        std::string path = library.path;
        // A library without a recorded path is looked for by its tree text in the profile's
        // library folders and, when none holds it, passed by that name.
        if (path.empty()) {
            const std::string name = context.workspace.GetTree().GetItemText(library.item);
            path = FindFileInFolders(folders, name);
            if (path.empty()) path = name;
        }
        text += QuotedArgument(path) + separator;
    }
    return text;
}

std::string AssemblerInputPath(const CVyrWorkspaceManager& workspace, std::string_view stored_path, SourceKind kind) {
    // For "main.c" with project folder "P\" this gives "P\DEBUG\main.ASM"; for "start.asm" it
    // gives "P\start.ASM", the source itself under the replaced extension.
    return workspace.GetProjectFolder() + (kind == SourceKind::c_source ? "DEBUG\\" : "") +
           ReplaceExtension(stored_path, ".ASM");
}

std::string ModuleNameOf(std::string_view stored_path) { return FileTitleOf(stored_path); }

std::string ObjectNameOf(std::string_view stored_path) { return ModuleNameOf(stored_path) + ".OBJ"; }

std::string ObjectPathOf(const CVyrWorkspaceManager& workspace, std::string_view stored_path) {
    return workspace.GetProjectFolder() + "DEBUG\\" + ObjectNameOf(stored_path);
}

os::Status RefuseSharedObject(const CVyrWorkspaceManager& workspace, std::span<const SourceFileRecord> others,
                              std::string_view stored_path) {
    for (const SourceFileRecord& other : others) {
        // Names are compared without regard to case, matching the object names the link row uses;
        // the message shows the path recorded for `stored_path`.
        if (os::equals_ignore_case(ObjectNameOf(other.path), ObjectNameOf(stored_path))) {
            const std::string path = workspace.RecordedFilePath(stored_path);
            return os::Error{kErrorObjectClash, FormatText("Obj file of this file(%s) will duplicate!", path.c_str())};
        }
    }
    return {};
}

std::string FindDefaultObject(const JobContext& context) {
    const std::string name = DefaultObjectName(context);
    // The profile's library folders are searched before the application folder; empty when neither
    // holds the file.
    std::string path = FindFileInFolders(context.profile.GetProfileString(kDirectoriesSection, "Library files"), name);
    if (path.empty()) path = FindFileInFolders(context.application_folder, name);
    return path;
}

os::Status MakeOutputFolders(const JobContext& context) {
    const std::string debug = context.workspace.GetProjectFolder() + "DEBUG\\";
    std::vector<std::string> folders{debug};
    for (const SourceFileRecord& source : context.sources) {
        // Only C sources need a subfolder, because only their intermediate files keep the stored
        // folder; assembler objects all go straight into "DEBUG\".
        if (source.kind == SourceKind::c_source && !FolderOf(source.path).empty())
            folders.push_back(debug + FolderOf(source.path));
    }
    for (const std::string& folder : folders) {
        // Stops at the first folder that cannot be made; folders already made stay.
        if (!CreateDirectoryTree(folder))
            return os::Error{kErrorTreeView, FormatText("Can't create directory:(%s)!", folder.c_str())};
    }
    return {};
}

os::Result<std::vector<BuildJob>> MakeBuildJobs(const JobContext& context, bool rebuild) {
    const bool application = !context.workspace.IsLibraryProject();
    // The linker slot holds the librarian for a library project; the packer is looked up for both
    // kinds, so a missing packer refuses either build.
    const auto paths =
        FindPrograms(context, {{kPreprocessorTool, "C PreProcessor executed file!"},
                               {kCompilerTool, "C Compiler executed file!"},
                               {kAssemblerTool, "Asm Compiler executed file!"},
                               {application ? kLinkerTool : kLibrarianTool, "Linker or Vostreler executed file!"},
                               {kPackerTool, "Linker or Vostreler executed file!"}});
    if (!paths) return paths.error();
    const Programs programs{(*paths)[0], (*paths)[1], (*paths)[2], (*paths)[3], (*paths)[4]};
    const std::string& d = context.workspace.GetProjectFolder();

    const std::span<const SourceFileRecord> sources = context.sources;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Each source is checked only against those before it, so each pair is compared once and
        // the later source of a clash is the one named.
        if (os::Status own = RefuseSharedObject(context.workspace, sources.first(i), sources[i].path); !own)
            return own.error();
    }
    const SourceSearch search = AssemblerSearch(context);
    std::vector<BuildJob> jobs;
    jobs.push_back({std::string(kMessageTool), "Compile ...", kFirstStepFlag});
    for (const SourceFileRecord& source : sources) {
        // Without rebuild, a source is skipped unless ObjectUpToDate reports its object out of
        // date, judged from the object's path, the assembler's search folders and the assembler
        // input.
        if (!rebuild && ObjectUpToDate(ObjectPathOf(context.workspace, source.path), search,
                                       AssemblerInputPath(context.workspace, source.path, source.kind))
                                .state != kObjectOutOfDate)
            continue;
        jobs.push_back({std::string(kMessageTool), source.path, kFirstStepFlag});
        AddSourceRows(context, programs, source.path, source.kind, source.bank_param, kFirstStepFlag, jobs);
    }
    // A list holding only the "Compile ..." row compiles nothing, so the header is dropped as
    // well.
    if (jobs.size() == 1) jobs.clear();

    // The linker row gets its own message row before it; a LinkRow refusal, such as a missing
    // start-up object, refuses the whole list.
    if (rebuild || NeedsLink(context, jobs.size())) {
        os::Result<std::string> link = LinkRow(context);
        if (!link) return link.error();
        jobs.push_back({std::string(kMessageTool), application ? "Linking ..." : "Making Library...", kFirstStepFlag});
        jobs.push_back({programs.linker, std::move(*link), kLinkStepFlag});
    }
    // Packing follows for every application build, even when nothing was compiled or linked; the
    // packer reads "DEBUG\<name>.LKE" and writes ProgramBinPath.
    if (application) {
        jobs.push_back({std::string(kMessageTool), "Packing ...", kFirstStepFlag});
        jobs.push_back({programs.packer,
                        " " + QuotedArgument(d + "DEBUG\\" + context.workspace.GetWorkspaceName() + ".LKE") + " " +
                            QuotedArgument(ProgramBinPath(context.workspace)),
                        kLinkStepFlag});
    }
    return jobs;
}

os::Result<std::vector<BuildJob>> MakeCompileJobs(const JobContext& context, std::string_view path) {
    const auto paths = FindPrograms(context, {{kPreprocessorTool, "C PreProcessor executed file not found!"},
                                              {kCompilerTool, "C Compiler executed file not found!"},
                                              {kAssemblerTool, "Asm Compiler executed file not found!"}});
    if (!paths) return paths.error();
    const Programs programs{(*paths)[0], (*paths)[1], (*paths)[2], {}, {}};
    // A source of the project is read where the project keeps it, folder and
    // all, and made into what Build makes of it; any other file is taken from
    // the project folder by its name.
    const CVyrWorkspaceManager& workspace = context.workspace;
    const TreeItem item = workspace.FindSourceItem(path);
    // A project source keeps its stored relative path, so its rows match what Build makes of it; a
    // file outside the project is taken by its bare name from the project folder.
    const std::string stored = item != 0 ? workspace.GetTree().GetItemText(item) : FileNameOf(path);
    const SourceKind kind = CategoryOfPath(stored).bit == kCSources ? SourceKind::c_source : SourceKind::asm_source;
    BankRecord bank;
    // Only a C source needs the bank's parameter, for the compiler row; an assembler source leaves
    // the default BankRecord unused.
    if (kind == SourceKind::c_source && !workspace.FindBankOfSource(path, bank))
        return os::Error{kErrorNoBankData, "Internal error! Can't get data from workspace!"};
    // The project's own entry of the file compiled is no clash; any other is.
    std::vector<SourceFileRecord> others = context.sources;
    const std::string compiled = workspace.RecordedFilePath(stored);
    const auto own = std::find_if(others.begin(), others.end(), [&](const SourceFileRecord& source) {
        return os::same_file(workspace.RecordedFilePath(source.path), compiled);
    });
    // Only the first matching entry is removed, so a second entry of the same file, such as one in
    // another bank, still counts as a clash.
    if (own != others.end()) others.erase(own);
    if (os::Status own = RefuseSharedObject(workspace, others, stored); !own) return own.error();
    std::vector<BuildJob> jobs;
    jobs.push_back({std::string(kMessageTool), "Compile ...", kFirstStepFlag});
    jobs.push_back({std::string(kMessageTool), FileNameOf(path), kFirstStepFlag});
    // All tool rows here carry the following-step flag and come after the file's message row, so
    // the first failing tool ends the list.
    AddSourceRows(context, programs, stored, kind, bank.param, kFollowingStepFlag, jobs);
    return jobs;
}

}  // namespace ide
