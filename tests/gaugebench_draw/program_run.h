// Running the built gaugebench.exe as a user would, and reading what it made.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct ProgramRun {
    int exit_code = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs `program` with `args` (each quoted as needed), waits at most 60 s and
// returns what it printed and its exit code; -1 if it could not start or
// did not end in time (it is then ended).
ProgramRun run_program(const std::string &program, const std::vector<std::string> &args,
                       const std::string &scratch_dir);

// A PNG file decoded by GDI+: 0x00RRGGBB pixels, rows from the top.
struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// False with why if GDI+ cannot read the file.
bool read_png(const std::string &path, PngPixels &out, std::string &why);
