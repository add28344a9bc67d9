// Starting other programs without a shell: the arguments reach the program exactly as given, so
// a URL or a file name from data can never become a command.
#pragma once
#include <string>
#include <vector>

namespace fs {

// Starts argv[0] (looked up on PATH) with its output discarded and does not wait; the child is
// reaped in the background. False when it could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

// Runs argv[0] to its end and returns its exit status; -1 when it could not be started.
int RunProcess(const std::vector<std::string>& argv);

// Whether `program` is an executable file on PATH (or a path to one).
bool ProgramOnPath(const std::string& program);

}  // namespace fs
