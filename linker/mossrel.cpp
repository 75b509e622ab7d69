/*
 * Runs the linker command. It parses the arguments and sets up messages, which go to the console
 * and to a message file unless that file would be an input. link() then runs the stages in a fixed
 * order, each reading what the previous stored in the context and reporting through the
 * LinkReporter. The image and debug map are written only when no error was counted. The exit code
 * is 0 on success, kLinkFailed after reported errors or with no arguments, kLinkAborted on a usage
 * error or an unhandled out-of-memory, or a LinkAbort's own code.
 */
#include "linker/mossrel.h"

#include <new>
#include <string_view>

#include "linker/file_access.h"
#include "linker/image_writer.h"
#include "linker/layout.h"
#include "linker/link_command_line.h"
#include "linker/link_context.h"
#include "linker/link_input.h"
#include "linker/link_report.h"
#include "linker/relocate.h"
#include "linker/resolve.h"
#include "platform/os/file.h"

namespace linker {
namespace {

constexpr std::string_view kTitle = "Marlowquin 6502 Linker Version 1.00\r\n";
constexpr std::string_view kNotice = "Copyright (C) Marlowquin. All rights reserved.\r\n";
constexpr std::string_view kUsage =
    "usage: MOSSREL [options] [filename]\r\n\r\n\tOptions:\r\n\t/OBJPATH: all obj files path\r\n"
    "\t/OBJ:\t  obj files\r\n\t/LIBS:\t  Librarys filename\r\n\t/NAME:\t  display filename\r\n"
    "\t/OUT:\t  out put filename\r\n\t/FILEHEAD: filename of filehead\r\n";
constexpr std::string_view kShortUsage =
    "usage: MOSSREL [options] [filename]\r\n\r\n\tOptions:\n\t/OBJPATH:  all obj files path\r\n"
    "\t/OBJ:\t   obj files\r\n\t/LIBS:\t   Librarys filename\r\n\t/NAME:\t  display filename\r\n"
    "\t/OUT:\t   out put filename\r\n\t/FILEHEAD: filename of filehead\r\n";

// This is a plain concatenation: "DEBUG\" and "GAME" give "DEBUG\GAME.DEB".
std::string debug_map_path(const LinkSettings& settings) {
    return settings.object_directory + settings.output_base + ".DEB";
}

// Both files are complete on disk under temporary names before either is
// renamed into place.
void write_outputs(const LinkContext& link, LinkReporter& reporter, const std::vector<std::uint8_t>& image,
                   const std::vector<std::uint8_t>& debug_map) {
    const auto& settings = link.settings;
    const auto map_path = debug_map_path(settings);
    PendingOutput image_file(settings.output_path);
    if (!image_file.create()) reporter.report(LinkMessage::CannotOpen, settings.output_path, image_file.error());
    if (!image_file.write(image)) reporter.report(LinkMessage::WriteFailed, settings.output_path, image_file.error());
    PendingOutput map_file(map_path);
    if (!map_file.create()) reporter.report(LinkMessage::CannotOpen, map_path, map_file.error());
    if (!map_file.write(debug_map)) reporter.report(LinkMessage::WriteFailed, map_path, map_file.error());
    if (!image_file.commit()) reporter.report(LinkMessage::WriteFailed, settings.output_path, image_file.error());
    if (!map_file.commit()) reporter.report(LinkMessage::WriteFailed, map_path, map_file.error());
}

// Object paths come first, then library paths. The list serves both the output checks and the
// message-file check.
std::vector<std::string> input_paths(const LinkSettings& settings) {
    std::vector<std::string> inputs = settings.object_paths;
    inputs.insert(inputs.end(), settings.library_paths.begin(), settings.library_paths.end());
    return inputs;
}

// Neither output may be one of the inputs: the link would destroy what it
// reads, nor the message file, whose messages it would replace. Nor may the
// image be named as the debug map (an output "GAME.DEB"), which would replace
// it while the link reports success.
void refuse_unwritable_outputs(const LinkSettings& settings, LinkReporter& reporter) {
    const std::vector<std::string> inputs = input_paths(settings);
    const std::string map_path = debug_map_path(settings);
    // Each output is checked against every input and against the message file. An empty refusal
    // text means the name is acceptable.
    for (const auto& output : {settings.output_path, map_path}) {
        if (const std::string* input = input_named_by(output, inputs))
            reporter.report(LinkMessage::CannotOpen, output, replaces_input_text(*input));
        if (std::string refusal = message_file_refusal(output); !refusal.empty())
            reporter.report(LinkMessage::CannotOpen, output, refusal);
    }
    if (os::same_file(settings.output_path, map_path))
        reporter.report(LinkMessage::CannotOpen, settings.output_path, "the debug map would replace the output");
}

int link(LinkSettings settings, LinkReporter& reporter) {
    LinkContext link;
    link.settings = std::move(settings);
    // The stages run in this order whatever was reported before. Only the writing of outputs
    // depends on the error count, and the summary is always printed.
    refuse_unwritable_outputs(link.settings, reporter);
    load_objects(link, reporter);
    scan_objects(link, reporter);
    load_libraries(link, reporter);
    resolve_externals(link, reporter);
    place_init_data(link);
    layout_banks(link, reporter);
    auto banks = relocate_banks(link, reporter);
    if (reporter.errors() == 0)
        write_outputs(link, reporter, build_image(link, std::move(banks)), build_debug_map(link));
    reporter.summary(link.settings.output_base);
    return reporter.errors() == 0 ? 0 : kLinkFailed;
}

}  // namespace

int run_mossrel(const std::vector<std::string>& arguments, const Console& console) {
    // Parsing comes first so the inputs are known before ToolMessages decides whether to create
    // the message file.
    auto parsed = parse_link_command_line(arguments);
    auto* settings = std::get_if<LinkSettings>(&parsed);
    // The message file is not created over an input, which that would empty:
    // the link is refused, its message going to standard error.
    const std::vector<std::string> inputs = settings ? input_paths(*settings) : std::vector<std::string>();
    const std::string* message_file_input = input_named_by(kMessageFileName, inputs);
    ToolMessages messages(console, /*with_file=*/!message_file_input);
    // With no arguments only the banner and short usage are printed, on the console alone, and the
    // result is kLinkFailed.
    if (arguments.empty()) {
        console.out(std::string(kTitle) + std::string(kNotice) + "\r\n" + std::string(kShortUsage));
        return kLinkFailed;
    }
    console.out(std::string(kTitle) + "\t\t\t" + std::string(kNotice) + "\r\n");

    // A usage error writes its text, then the full usage, and returns kLinkAborted without
    // linking.
    if (auto* error = std::get_if<LinkUsageError>(&parsed)) {
        messages.write(usage_error_text(*error));
        messages.write(kUsage);
        return kLinkAborted;
    }
    messages.set_echo(settings->echo);

    LinkReporter reporter(messages);
    // The inner catch turns bad_alloc into an OutOfMemory report. The outer catch takes a
    // LinkAbort thrown anywhere inside, including from that report, and returns its exit code.
    try {
        try {
            // A message file that would name an input is reported before the link, through the
            // same reporter the link counts errors with.
            if (message_file_input)
                reporter.report(LinkMessage::CannotOpen, kMessageFileName, replaces_input_text(*message_file_input));
            return link(std::move(*settings), reporter);
        } catch (const std::bad_alloc&) {
            reporter.report(LinkMessage::OutOfMemory);
        }
    } catch (const LinkAbort& abort) {
        return abort.exit_code;
    }
    // Reached only when the out-of-memory report returns normally.
    return kLinkAborted;
}

}  // namespace linker
