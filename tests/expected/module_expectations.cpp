/*
 * Finds a module's expectation by exact, case-sensitive name; a new module must join the list.
 */
#include "module_expectations.h"

#include <string.h>

const ModuleExpectation *expectation_for(const char *module_name) {
    for (const ModuleExpectation *module : {&heading_module, &mode_module})
        if (strcmp(module->module_name, module_name) == 0)
            return module;
    return nullptr;
}
