// What the tool writes on its standard output and standard error. Text is
// UTF-8 inside the tool; a Windows console is given it through WriteConsoleW,
// a pipe or a file the UTF-8 bytes themselves, so that a Windows console and
// a Linux terminal (through wine) both show every path as it was written.
// Nothing is buffered: lines reach the stream in the order they are written,
// also when a child copy of the program writes to the same streams.
//
// The tool writes through handles of its own, held apart from the process's
// standard handles: a module that closes its standard handles, sets others
// or floods them changes nothing of what the tool writes.
#pragma once

#include <windows.h>

#include <string>

namespace gaugebench {

// Takes the tool's own copies of the process's standard output and error,
// before any module code runs (the tool's process).
void hold_tool_streams();
// The child: the tool's streams are these (handed over by the tool), the
// process's standard handles are the module's.
void use_tool_streams(HANDLE out, HANDLE err);
// The handles the tool writes through (null: the stream is closed).
HANDLE tool_out_handle();
HANDLE tool_err_handle();

void write_out(const std::string &utf8);
void write_err(const std::string &utf8);
void print_out(const char *format, ...) __attribute__((format(gnu_printf, 1, 2)));
void print_err(const char *format, ...) __attribute__((format(gnu_printf, 1, 2)));

// The same for code that may use no heap (the guard, after a fault): a
// NUL-terminated text, then a line end, on standard error.
void write_err_line(const char *utf8);

} // namespace gaugebench
