// The groups of checks on one module file. Each reports through check().
#pragma once

#include <windows.h>

#include "module_facts.h"
#include "pe_file.h"

#include <vector>

// Another module of the build, as named on the command line.
struct OtherModule {
    const char *name;
    const char *path;
};

// What the test has of the module: the file as read from disk, the image
// that LoadLibrary mapped from it, and the other modules to compare it with.
struct ModuleFile {
    const ModuleFacts &facts;
    const char *path;
    const PeFile &file;
    HMODULE image;
    std::vector<OtherModule> others;
};

void check_file_headers(const ModuleFile &m);
void check_sections(const ModuleFile &m);
void check_exports(const ModuleFile &m);
void check_imports(const ModuleFile &m);
void check_resource_directory(const ModuleFile &m);
void check_resource_code_pages(const ModuleFile &m);
void check_version_values(const ModuleFile &m);
void check_version_string_table(const ModuleFile &m);
void check_version_against_others(const ModuleFile &m);
void check_entry_function(const ModuleFile &m);
