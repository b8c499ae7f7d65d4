// Compiled only so that the tests' precompiled headers have a target that
// makes them; see test_headers in tests/CMakeLists.txt.
