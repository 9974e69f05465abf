#pragma once
// The golden files of tests/fixtures: whole screens, whole games, listings and codes, each
// compared byte for byte with what a test produces.
//
// Blessing: with QX_BLESS=1 in the environment, expectFixture writes what the test produced in
// place of a fixture that differs (or is missing) and fails, naming it; a fixture that matches is
// left alone. tests/bless.sh runs every test so and then again without it.

#include <source_location>
#include <string>

namespace qx::test {

// Reads a fixture file from tests/fixtures (path relative to that folder); throws when missing.
std::string readFixture(const std::string& relativePath);

// Expects `actual` to equal the fixture at `relativePath` (under tests/fixtures), reporting a
// difference at the caller; rewrites the fixture instead when blessing.
void expectFixture(const std::string& relativePath, const std::string& actual,
                   std::source_location where = std::source_location::current());

}  // namespace qx::test
