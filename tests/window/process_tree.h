#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The processes below `ancestor` (its children, theirs, and so on) whose command is `name` (as
// the kernel keeps it, cut at 15 characters).
std::vector<pid_t> DescendantProcesses(pid_t ancestor, const std::string& name);

// The web processes of this test process's web views.
std::vector<pid_t> PageProcesses();

// Whether `pid` still runs: one that has ended but is not yet reaped has not.
bool IsRunning(pid_t pid);

// The processor time `pid` has used so far, in clock ticks.
long ProcessorTime(pid_t pid);
