#pragma once
// Where a test program keeps what it writes: one folder of its own in $TMPDIR,
// named after its process, so that whatever a program killed part-way left is
// found and removed by the next test program to start.
#include <filesystem>
#include <functional>
#include <string>

namespace testing_kit {

// This program's folder, "kit-test-<pid>-XXXXXX" in $TMPDIR, made on first
// use after the folders of test programs that are gone have been removed. It
// is removed as the program ends, by the process that made it only: a child
// forked by a test that ends by exit() leaves it to its parent. Throws when it
// cannot be made.
const std::filesystem::path& program_folder();

// Whether `name`, made by a test program as `start` + its pid + `end` + more,
// was made by a program that is gone, with every process of the group it
// leads, if any.
bool left_by_an_ended_program(const std::string& name, const std::string& start, char end);

// Removes what this user has in `folder` whose name `doomed` picks.
void remove_entries(const std::filesystem::path& folder, const std::function<bool(const std::string&)>& doomed);

}  // namespace testing_kit
