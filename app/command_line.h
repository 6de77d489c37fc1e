#pragma once

#include <giomm/application.h>

// The command line goes through GApplication's own option handling: --help (-h) and --version
// print and end the program with 0 before any window opens; an unknown option or an argument is
// an error on stderr with status 1. The program reads nothing else from it.
void HandleCommandLine(Gio::Application& application);
