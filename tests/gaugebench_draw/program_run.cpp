/*
 * Runs a program to its end with its output sent to two files in a scratch directory, then returns
 * their text with the exit code. The command line is built first, the files are opened as
 * inheritable handles, and they are read back only after the process has ended or been terminated.
 * Separately, read_png turns an image file into plain RGB pixels through GDI+.
 */
#include "program_run.h"

#include <windows.h>

#include <gdiplus.h>

#include <stdio.h>

namespace {

// An empty argument becomes a pair of quotes, since otherwise it would vanish from the command
// line. An argument such as a b"c becomes "a b\"c".
std::string quoted(const std::string &arg) {
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos)
        return arg;
    std::string out = "\"";
    for (char c : arg)
        out += c == '"' ? std::string("\\\"") : std::string(1, c);
    return out + "\"";
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string slurp(const std::string &path) {
    std::string text;
    if (FILE *file = fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        fclose(file);
    }
    return text;
}

// The TRUE makes the handle inheritable, without which the child could not write to it.
// CREATE_ALWAYS empties what an earlier run left.
HANDLE inheritable_file(const std::string &path) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

ProgramRun run_program(const std::string &program, const std::vector<std::string> &args,
                       const std::string &scratch_dir) {
    ProgramRun run;
    std::string command = quoted(program);
    for (const std::string &arg : args)
        command += " " + quoted(arg);
    const std::string out_path = scratch_dir + "\\run_stdout.txt";
    const std::string err_path = scratch_dir + "\\run_stderr.txt";
    HANDLE out = inheritable_file(out_path), err = inheritable_file(err_path);
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = out;
    start.hStdError = err;
    PROCESS_INFORMATION process = {};
    // With no application name given, Windows takes the program from the first token of the
    // command, so it is quoted like the arguments.
    const BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &start, &process);
    // The child holds its own inherited copies, so the parent's can go at once, whether or not the
    // start succeeded.
    CloseHandle(out);
    CloseHandle(err);
    if (!started) {
        run.err = "cannot start " + command;
        return run;
    }
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        run.exit_code = int(code);
    } else {
        // Termination is asynchronous, so a short wait follows before the output is read. The 99
        // never reaches run.exit_code, which stays -1.
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.out = slurp(out_path);
    run.err += slurp(err_path);
    return run;
}

bool read_png(const std::string &path, PngPixels &out, std::string &why) {
    // The static makes this run once; the token is not kept, so GDI+ stays up until the process
    // ends.
    static const bool started = [] {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    if (!started) {
        why = "GDI+ does not start";
        return false;
    }
    std::wstring wide_path(path.begin(), path.end());
    Gdiplus::GpBitmap *bitmap = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromFile(wide_path.c_str(), &bitmap) !=
        Gdiplus::Ok) {
        why = "GDI+ cannot read " + path;
        return false;
    }
    UINT width = 0, height = 0;
    Gdiplus::DllExports::GdipGetImageWidth(bitmap, &width);
    Gdiplus::DllExports::GdipGetImageHeight(bitmap, &height);
    Gdiplus::GpRect all(0, 0, INT(width), INT(height));
    Gdiplus::BitmapData data = {};
    bool ok = Gdiplus::DllExports::GdipBitmapLockBits(bitmap, &all, Gdiplus::ImageLockModeRead,
                                                      PixelFormat32bppARGB, &data) == Gdiplus::Ok;
    // The result is written only under a successful lock, so a failed call leaves out as it was.
    if (ok) {
        out.width = int(width);
        out.height = int(height);
        out.pixels.resize(size_t(width) * height);
        for (UINT y = 0; y < height; ++y) {
            const auto *row = reinterpret_cast<const uint32_t *>(
                static_cast<const uint8_t *>(data.Scan0) + INT_PTR(y) * data.Stride);
            // The mask drops alpha: 0xFF102030 is stored as 0x00102030.
            for (UINT x = 0; x < width; ++x)
                out.pixels[size_t(y) * width + x] = row[x] & 0x00FFFFFF;
        }
        Gdiplus::DllExports::GdipBitmapUnlockBits(bitmap, &data);
    } else {
        why = "GDI+ cannot reach the pixels of " + path;
    }
    Gdiplus::DllExports::GdipDisposeImage(bitmap);
    return ok;
}
