#pragma once
// The maker's server tree with the demo packages of scripts/build_packages.py. Under CTest
// each set of options is built once per test run, by the first test that asks for it, into
// the folder OLV_DEMO_PACKAGES names; every test takes a copy. A test run by hand builds its own.
#include <filesystem>
#include <string>
#include <vector>

namespace olv::test {

// Fills `root`, the folder the FTP fixture serves; `options` go to build_packages.py, e.g.
// {"--setup-seconds", "600"}.
void PutDemoPackages(const std::filesystem::path& root, const std::vector<std::string>& options);

} // namespace olv::test
