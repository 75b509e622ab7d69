#pragma once
// The file-time checks that decide what a Build compiles and whether it
// links, and the one place that names the program's packed image.
#include <cstdint>
#include <string>
#include <string_view>

#include "ide/build/command_lines.h"
#include "ide/build/job_context.h"

namespace ide {

inline constexpr std::uint32_t kObjectOutOfDate = 0x99;
inline constexpr std::uint32_t kObjectUpToDate = 0x100;
inline constexpr std::uint32_t kObjectUnreadable = 0x101;

struct ObjectCheck {
    std::uint32_t state = kObjectOutOfDate;
    int system_error = 0;  // errno when unreadable
};

// Out of date when the object is missing, empty or corrupt, older than any
// source file its table lists, when a listed file is found nowhere the
// assembler looks (`search`: an included file can lie in an include folder),
// or when its table does not list `assembled_from`, the file the build
// assembles it from: an object made in another folder (a copied workspace's)
// names that folder's files, whose times say nothing of these. Unreadable
// only when the object exists but cannot be read.
ObjectCheck ObjectUpToDate(std::string_view object_path, const SourceSearch& search, std::string_view assembled_from);

// True when the link (or library) step must run: a job list that compiles
// something, a missing object or output, or an object, library or start-up
// object newer than the output.
bool NeedsLink(const JobContext& context, std::size_t job_rows);

// The packed program the build makes, the packer writes and the debugger loads.
std::string ProgramBinPath(const CVyrWorkspaceManager& workspace);

// The check before a debug run: the packed image exists, every source's
// object (where Build writes it) is current, and the image is not older than
// any source.
bool ProgramImageIsCurrent(const JobContext& context);

}  // namespace ide
