#pragma once
// The job lists of a build: every tool row's command-line tail, byte for
// byte, since the tools parse it. The command line a tool receives is its
// quoted path, a blank, and this tail, split by the platform's rules, so each
// path is one argument even when it holds blanks.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ide/build/build_jobs.h"
#include "ide/build/job_context.h"

namespace ide {

// Build (rebuild = false) or Rebuild All of the whole project.
os::Result<std::vector<BuildJob>> MakeBuildJobs(const JobContext& context, bool rebuild);

// Compile of the one source `path` (a full path).
os::Result<std::vector<BuildJob>> MakeCompileJobs(const JobContext& context, std::string_view path);

// The file the assembler reads to make the object of the project's source
// `stored_path` (relative to the project folder): the source itself, or for a
// C source the assembler text the compiler leaves in "DEBUG\" under the same
// relative path. Build and Compile both use it, so their objects list the
// same input.
std::string AssemblerInputPath(const CVyrWorkspaceManager& workspace, std::string_view stored_path, SourceKind kind);

// The object the assembler writes for the source `stored_path`: it is named
// by the file title alone and lies in "DEBUG\" whatever folder the project
// keeps the source in ("sub\calc.c" makes "DEBUG\calc.OBJ").
std::string ObjectNameOf(std::string_view stored_path);
// That name without ".OBJ": the module the debugger finds the source's lines in.
std::string ModuleNameOf(std::string_view stored_path);
std::string ObjectPathOf(const CVyrWorkspaceManager& workspace, std::string_view stored_path);

// Refuses `stored_path` when a source of `others` has an object of the same
// name: the second would overwrite the first's object, or, when both name one
// file (under two spellings, or in two banks), assemble and link it twice.
os::Status RefuseSharedObject(const CVyrWorkspaceManager& workspace, std::span<const SourceFileRecord> others,
                              std::string_view stored_path);

// Where the assembler looks for a file it is given or told to include: the
// name as given (relative names from the project folder, where the tools
// run), else under each include folder of its command line in order, else
// under the "include" variable's value.
struct SourceSearch {
    std::string project_folder;
    std::vector<std::string> include_folders = {};
    std::string include_variable = {};
};
SourceSearch AssemblerSearch(const JobContext& context);

// Makes the folders the tools write into: the project's "DEBUG\" folder and,
// for a C source stored with a folder, that folder inside it (where its
// intermediate files go). A project opened from files that were never saved
// by the IDE has none of them yet.
os::Status MakeOutputFolders(const JobContext& context);

// The libraries of the link line, each quoted and followed by the separator.
// A standard library no library folder holds is passed by its name, so the
// linker reports it.
std::string MakeLibraryList(const JobContext& context, char separator);

// Full path of the start-up object ("Default ObjName"), or empty.
std::string FindDefaultObject(const JobContext& context);

// The include part of the preprocessor and assembler rows.
std::string IncludePart(const JobContext& context);

// The include folders of those rows, each as the tool receives it.
std::vector<std::string> IncludeFolders(const JobContext& context);

// `text` as one argument of a command line that the platform's rules split:
// a quote inside is escaped, and backslashes before a quote are doubled.
std::string QuotedArgument(std::string_view text);

// `folder` ending in exactly one separator, and that quoted as one argument.
std::string FolderArgument(std::string_view folder);
std::string QuotedFolder(std::string_view folder);

}  // namespace ide
