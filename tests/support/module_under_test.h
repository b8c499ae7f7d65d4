// Shared start of every module test: the module's name and path from the
// command line, its expectation table and a bench that has loaded it.
#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gauge_bench.h"
#include "module_expectations.h"

struct ModuleUnderTest {
    const ModuleExpectation *expected;
    bench::GaugeHost host;
};

// Exits with a message if the arguments, the expectation or the load fail.
inline void load_module_under_test(ModuleUnderTest &test, int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s <module name> <module path>\n", argv[0]);
        exit(2);
    }
    test.expected = expectation_for(argv[1]);
    if (!test.expected) {
        fprintf(stderr, "no expectations for module %s\n", argv[1]);
        exit(2);
    }
    if (!test.host.load(argv[2])) {
        fprintf(stderr, "%s: cannot load: %s\n", argv[2], test.host.error().c_str());
        exit(2);
    }
}

// Little-endian fields of a record, read from its raw bytes.
inline uint32_t field_u32(const void *record, size_t offset) {
    uint32_t value;
    memcpy(&value, static_cast<const uint8_t *>(record) + offset, sizeof value);
    return value;
}

inline int32_t field_i32(const void *record, size_t offset) {
    return static_cast<int32_t>(field_u32(record, offset));
}

inline bool all_zero(const void *record, size_t from, size_t to) {
    const uint8_t *bytes = static_cast<const uint8_t *>(record);
    for (size_t i = from; i < to; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}
