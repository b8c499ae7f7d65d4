/*
 * Keeps duplicates of the process's standard output and error and sends the tool's text to them.
 * Each write asks anew what the stream is: a handle that answers GetConsoleMode gets UTF-16,
 * another one the bytes as they are. The two held handles are shared by all the writers here; they
 * are null, and text is dropped, until hold_tool_streams or use_tool_streams sets them.
 */
#include "tool_output.h"

#include <windows.h>

#include <stdarg.h>
#include <string.h>

#include "text_format.h"

namespace gaugebench {

namespace {

// A continuation byte of a UTF-8 sequence, 10xxxxxx, which no piece may start with.
bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// WriteFile may take fewer bytes than offered, so the rest is offered again; a failure or no
// progress drops the rest, where looping would not end.
void write_bytes(HANDLE stream, const char *text, size_t size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(stream, text, DWORD(size), &written, nullptr) || written == 0)
            return;
        text += written;
        size -= written;
    }
}

// A console takes UTF-16; the text goes over in pieces of whole characters,
// through a buffer on the stack.
void write_console(HANDLE console, const char *text, size_t size) {
    while (size > 0) {
        // UTF-8 gives at most one UTF-16 unit per byte, so 512 bytes fit into `wide`.
        size_t piece = size < 512 ? size : 512;
        // With a three-byte character at bytes 511 to 513, the piece shrinks from 512 to 511 and
        // the character goes whole into the next one.
        while (piece < size && piece > 0 && continues(text[piece]))
            --piece;
        // Backed up to nothing, the text is not valid UTF-8; a full piece is taken so that the
        // loop still advances.
        if (piece == 0)
            piece = size < 512 ? size : 512;
        wchar_t wide[512];
        const int count = MultiByteToWideChar(CP_UTF8, 0, text, int(piece), wide, 512);
        DWORD written = 0;
        if (count > 0)
            WriteConsoleW(console, wide, DWORD(count), &written, nullptr);
        text += piece;
        size -= piece;
    }
}

HANDLE held_out = nullptr, held_err = nullptr;

// Null if the process has no such stream or it cannot be duplicated; write_text then writes
// nothing.
HANDLE own_copy(DWORD which) {
    HANDLE stream = GetStdHandle(which), copy = nullptr;
    if (!stream || stream == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), stream, GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

void write_text(HANDLE stream, const char *text, size_t size) {
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE || size == 0)
        return;
    DWORD mode = 0;
    if (GetConsoleMode(stream, &mode))
        write_console(stream, text, size);
    else
        write_bytes(stream, text, size);
}

} // namespace

void hold_tool_streams() {
    held_out = own_copy(STD_OUTPUT_HANDLE);
    held_err = own_copy(STD_ERROR_HANDLE);
}

void use_tool_streams(HANDLE out, HANDLE err) {
    // A handle that is passed in again stays open, since it is held further.
    for (HANDLE old : {held_out, held_err})
        if (old && old != out && old != err)
            CloseHandle(old);
    held_out = out;
    held_err = err;
}

HANDLE tool_out_handle() { return held_out; }
HANDLE tool_err_handle() { return held_err; }

void write_out(const std::string &utf8) { write_text(held_out, utf8.data(), utf8.size()); }
void write_err(const std::string &utf8) { write_text(held_err, utf8.data(), utf8.size()); }

void print_out(const char *format, ...) {
    va_list args;
    va_start(args, format);
    write_out(format_list(format, args));
    va_end(args);
}

void print_err(const char *format, ...) {
    va_list args;
    va_start(args, format);
    write_err(format_list(format, args));
    va_end(args);
}

void write_err_line(const char *utf8) {
    write_text(held_err, utf8, strlen(utf8));
    write_text(held_err, "\n", 1);
}

} // namespace gaugebench
