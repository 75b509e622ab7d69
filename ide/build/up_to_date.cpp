/*
 * Decides from file times what a build must redo and whether the debugger's image is current.
 * ObjectUpToDate reads an object's header and source table. It maps each listed name from the
 * folder the project was built in to where the project is now, finds the file where the assembler
 * would, and compares its time with the object's. NeedsLink compares objects, libraries and the
 * start-up object with the link output. ProgramImageIsCurrent checks source times against the
 * image and runs ObjectUpToDate for every source. None of these keeps state; they read only file
 * information, the workspace and the profile.
 */
#include "ide/build/up_to_date.h"

#include <cerrno>
#include <optional>
#include <vector>

#include "formats/byte_reader.h"
#include "formats/file_sizes.h"
#include "formats/obj_file.h"
#include "ide/build/command_lines.h"
#include "ide/workspace/build_folder.h"
#include "ide/workspace/text_utils.h"
#include "ide/workspace/workspace_manager.h"
#include "platform/os/file.h"
#include "platform/os/text.h"
#include "platform/profile/store.h"

namespace ide {

namespace {

// The output the link step writes: the image, or the library of a library project.
std::string LinkOutputPath(const CVyrWorkspaceManager& workspace) {
    // The name is the workspace name under the project's DEBUG folder, with ".LIB" for a library
    // project and ".LKE" otherwise; NeedsLink compares every object's time with this file's.
    return workspace.GetProjectFolder() + "DEBUG\\" + workspace.GetWorkspaceName() +
           (workspace.IsLibraryProject() ? ".LIB" : ".LKE");
}

// A file that does not exist never counts as newer, so an unresolved library or start-up path does
// not force a link by itself.
bool NewerThan(const std::string& path, std::int64_t time) {
    const os::FileInfo info = os::file_info(path);
    return info.exists && info.modified_ns > time;
}

// A listed file where the assembler found it: first as named, then joined to
// each folder it searches (a relative result is taken from the project
// folder, where it runs). No path when it is found nowhere.
std::optional<std::string> FindAsAssembled(const std::string& name, const SourceSearch& search) {
    // The order of candidates is the assembler's search order, and the first one that exists wins.
    // With name "defs.inc" and include folders {"none\\", "inc\\"}, the candidates are "defs.inc",
    // "none\\defs.inc" and "inc\\defs.inc". A shadowing copy found earlier is therefore the one
    // whose time counts.
    std::vector<std::string> candidates{name};
    for (const std::string& folder : search.include_folders) candidates.push_back(folder + name);
    if (!search.include_variable.empty()) candidates.push_back(search.include_variable + name);
    for (std::string& candidate : candidates) {
        // Relative candidates are joined to project_folder, where the assembler runs; absolute
        // names and absolute include folders are used as they are.
        if (!IsAbsolutePath(candidate)) candidate = search.project_folder + candidate;
        if (os::file_info(candidate).exists) return candidate;
    }
    return std::nullopt;
}

// Where the project was when the object was made: the assembler lists its
// input (after the files the compiler named) as given from the project folder
// then, so the files of a project moved since are found where it is now.
BuildFolder BuildFolderOf(const std::vector<std::string_view>& names, std::string_view assembled_from,
                          const std::string& project_folder) {
    // assembled_from must be longer than project_folder and start with it, ignoring case.
    // Otherwise no relative input name can be split off, and a default BuildFolder is returned.
    if (assembled_from.size() <= project_folder.size() ||
        !os::equals_ignore_case(assembled_from.substr(0, project_folder.size()), project_folder))
        return {};
    // Each listed name is tried against the input's part below the project folder; the first that
    // BuildFolder reports as Known fixes where the project was at build time.
    for (const std::string_view name : names) {
        BuildFolder built(name, assembled_from.substr(project_folder.size()), project_folder);
        if (built.Known()) return built;
    }
    return {};
}

}  // namespace

ObjectCheck ObjectUpToDate(std::string_view object_path, const SourceSearch& search, std::string_view assembled_from) {
    const os::FileInfo object = os::file_info(object_path);
    // A missing object is only out of date, with no error code. An existing object that cannot be
    // read is Unreadable, and a zero code from the reader becomes EIO, so system_error is then
    // nonzero.
    if (!object.exists) return {kObjectOutOfDate, 0};
    const auto bytes = os::read_file(object_path, formats::kLargestObjFile);
    if (!bytes) return {kObjectUnreadable, bytes.error().code != 0 ? bytes.error().code : EIO};

    const formats::ByteReader reader(*bytes);
    const auto header = reader.record<formats::ObjFileHeader>(0);
    // A file too short for a header, including an empty one, counts as out of date rather than
    // unreadable, so the build just assembles it again.
    if (!header) return {kObjectOutOfDate, 0};
    std::vector<std::string_view> names;
    for (std::uint32_t i = 0; i < header->source_file_count; ++i) {
        const auto entry =
            reader.table_entry<formats::ObjSourceFileRecord>(header->source_files_offset, header->source_file_count, i);
        if (!entry) return {kObjectOutOfDate, 0};
        // The pool offset is widened to 64 bits before the add, so the sum cannot wrap. A table
        // entry or name outside the file, or a name with no terminating zero, makes the object out
        // of date.
        const auto name = reader.c_string(std::uint64_t{header->string_pool_offset} + entry->name_offset);
        if (!name) return {kObjectOutOfDate, 0};
        names.push_back(*name);
    }
    const BuildFolder built = BuildFolderOf(names, assembled_from, search.project_folder);
    // lists_input stays false for an empty table, or when no listed file is the same file as
    // assembled_from. Then even an object older than all its sources is out of date.
    bool lists_input = false;
    for (const std::string_view name : names) {
        // A file found nowhere asks for a new assembly, which tells what is missing.
        const std::optional<std::string> source = FindAsAssembled(built.Now(name), search);
        // Only a strictly newer source makes the object stale, so a source with the same time as
        // the object still leaves it current.
        if (!source || NewerThan(*source, object.modified_ns)) return {kObjectOutOfDate, 0};
        // same_file is used rather than a string compare, so a link, "..", or a difference in case
        // still matches the input.
        lists_input = lists_input || os::same_file(*source, assembled_from);
    }
    return {lists_input ? kObjectUpToDate : kObjectOutOfDate, 0};
}

bool NeedsLink(const JobContext& context, std::size_t job_rows) {
    // Two or more job rows mean something is being compiled, so the link runs whatever the times.
    if (job_rows >= 2) return true;
    const CVyrWorkspaceManager& workspace = context.workspace;
    const os::FileInfo output = os::file_info(LinkOutputPath(workspace));
    if (!output.exists) return true;
    for (const SourceFileRecord& source : context.sources) {
        const os::FileInfo object = os::file_info(ObjectPathOf(workspace, source.path));
        if (!object.exists || object.modified_ns > output.modified_ns) return true;
    }
    // A library project skips the libraries and the start-up object; only its objects are compared
    // with its library.
    if (workspace.IsLibraryProject()) return false;
    const std::string folders = context.profile.GetProfileString("Environment\\Directories", "Library files");
    for (const LibraryRecord& library : workspace.GetLibraryRecords()) {
        // A library record with no stored path is looked up by its tree item's text across the
        // profile's "Library files" folders.
        const std::string path = library.path.empty()
                                     ? FindFileInFolders(folders, workspace.GetTree().GetItemText(library.item))
                                     : library.path;
        if (NewerThan(path, output.modified_ns)) return true;
    }
    return NewerThan(FindDefaultObject(context), output.modified_ns);
}

std::string ProgramBinPath(const CVyrWorkspaceManager& workspace) {
    const std::string& output = workspace.GetOutputName();
    // The default output name maps to DEBUG\<workspace>.BIN. Any other name is used as is when
    // absolute, else joined to the project folder: "OUT.BIN" becomes the project folder plus
    // "OUT.BIN".
    if (os::equals_ignore_case(output, kDefaultOutputName)) {
        return workspace.GetProjectFolder() + "DEBUG\\" + workspace.GetWorkspaceName() + ".BIN";
    }
    return IsAbsolutePath(output) ? output : workspace.GetProjectFolder() + output;
}

bool ProgramImageIsCurrent(const JobContext& context) {
    const CVyrWorkspaceManager& workspace = context.workspace;
    const os::FileInfo image = os::file_info(ProgramBinPath(workspace));
    if (!image.exists) return false;
    const SourceSearch search = AssemblerSearch(context);
    for (const SourceFileRecord& source : context.sources) {
        const os::FileInfo source_info = os::file_info(workspace.GetProjectFolder() + source.path);
        if (!source_info.exists || source_info.modified_ns > image.modified_ns) return false;
        const std::string input = AssemblerInputPath(workspace, source.path, source.kind);
        // Only kObjectOutOfDate fails the check; an object that exists but is unreadable does not
        // make the image stale.
        if (ObjectUpToDate(ObjectPathOf(workspace, source.path), search, input).state == kObjectOutOfDate)
            return false;
    }
    return true;
}

}  // namespace ide
