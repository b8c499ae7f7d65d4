// The groups of checks on one module file. Each reports through check().
#pragma once

#include <windows.h>

#include "module_facts.h"
#include "pe_file.h"

// What the test has of the module: the file as read from disk and the image
// that LoadLibrary mapped from it.
struct ModuleUnderTest {
    const ModuleFacts &facts;
    const char *path;
    const PeFile &file;
    HMODULE image;
};

void check_file_headers(const ModuleUnderTest &m);
void check_sections(const ModuleUnderTest &m);
void check_exports(const ModuleUnderTest &m);
void check_imports(const ModuleUnderTest &m);
void check_resource_directory(const ModuleUnderTest &m);
void check_resource_code_pages(const ModuleUnderTest &m);
void check_version_values(const ModuleUnderTest &m);
void check_version_string_table(const ModuleUnderTest &m);
void check_version_against_sibling(const ModuleUnderTest &m);
void check_entry_function(const ModuleUnderTest &m);
