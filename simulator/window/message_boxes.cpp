/*
 * Loads texts from the string table and shows them in modal OK boxes with no owner. Each error
 * helper falls back to a fixed text when its string or system text is missing.
 */
#include "simulator/window/message_boxes.h"

#include <cstdio>
#include <string>

#include "platform/user/user.h"

namespace simwin {

std::string load_text(unsigned id) {
    char text[1024];
    // LoadString gives the copied length, truncated to the 1024-byte buffer; zero or less means
    // the string is missing.
    int length = LoadString(nullptr, id, text, sizeof text);
    return length > 0 ? std::string(text, std::size_t(length)) : std::string();
}

void show_message(const std::string& text, const std::string& caption) {
    MessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

void show_text_error(const std::string& text) { show_message(text, "Error"); }

void show_resource_error(unsigned id) {
    std::string text = load_text(id);
    // A missing string is reported in a box with an empty caption that names the id.
    if (text.empty()) return show_message("Fail to Load String from Resource ID:" + std::to_string(id) + " !", "");
    show_text_error(text);
}

void show_system_error(unsigned id, const std::string& system_text) {
    if (system_text.empty())
        return show_message("Format Error Message Fail, Maybe the Message String is not big enough", "System Error");
    // The resource string becomes the caption; a missing one leaves the caption empty.
    show_message(system_text, load_text(id));
}

void show_failure(const sim::SimFailure& failure) { show_message(failure.text, failure.caption); }

void report_start_failure(const sim::SimFailure& failure, bool ide_shows_it) {
    if (!ide_shows_it) return show_failure(failure);
    std::fprintf(stderr, "Talvask: %s\n", sim::failure_line(failure).c_str());
    // Flushed at once so the IDE reading standard error gets the line before the process goes on
    // or ends.
    std::fflush(stderr);
}

}  // namespace simwin
