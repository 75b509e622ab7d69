#pragma once
// What a test starts ends with it, whoever is killed: a watcher, a process of
// the group it guards, ends that whole group as soon as one of the processes
// it watches has ended, however it ended.
#include <span>
#include <sys/types.h>

namespace testing_kit {

// Run by the watcher, already in the group to end: waits until one of
// `owners` has ended, then kills the whole group, the watcher with it. Its
// standard streams go to /dev/null first, so that a runner reading an
// owner's output sees its end. Never returns.
[[noreturn]] void end_group_once_one_ends(std::span<const pid_t> owners);

}  // namespace testing_kit
