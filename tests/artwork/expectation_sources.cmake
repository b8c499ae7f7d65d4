# The artwork expectation: each panel's feature tables and the pictures they
# call for, in plain C++. The Windows artwork test checks the modules against
# it, the native painter tests check the painter's pictures against it.
set(ARTWORK_EXPECTATION_SOURCES
  panels.cpp heading_features.cpp mode_features.cpp shared_features.cpp
  expected_map.cpp lit_rule.cpp)
