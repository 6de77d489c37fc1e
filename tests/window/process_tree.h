#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The running processes below `ancestor` (its children, theirs, and so on) whose command is
// `name` (as the kernel keeps it, cut at 15 characters).
std::vector<pid_t> DescendantProcesses(pid_t ancestor, const std::string& name);

// The running web processes of the web views of `program`, or of this test process.
std::vector<pid_t> PageProcesses(pid_t program);
std::vector<pid_t> PageProcesses();

// Whether `pid` still runs: one that has ended but is not yet reaped has not.
bool IsRunning(pid_t pid);
// Whether every one of `processes` has ended.
bool AllEnded(const std::vector<pid_t>& processes);

// The processor time that `processes` have used so far, together, in clock ticks.
long ProcessorTime(const std::vector<pid_t>& processes);
