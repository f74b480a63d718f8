#include "tests/support/demo_packages.h"

#include "tests/support/odbc_sandbox.h"
#include "tests/support/shell_quote.h"

#include <cstdlib>
#include <random>
#include <stdexcept>

namespace olv::test {
namespace {

void Build(const std::filesystem::path& root, const std::vector<std::string>& options) {
    std::string command = "/usr/bin/python3 " + Quoted(OLV_SOURCE_DIR "/scripts/build_packages.py") + " " +
                          Quoted(root.string()) + " --setup-library " + Quoted(ConnxSetupLibrary());
    for (const auto& option : options)
        command += " " + Quoted(option);
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("build_packages.py failed: " + command);
}

// One folder name per set of options: {"--setup-seconds", "1"} -> "--setup-seconds_1".
std::string VariantName(const std::vector<std::string>& options) {
    std::string name;
    for (const auto& option : options) {
        if (!name.empty())
            name += '_';
        for (const char c : option)
            name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' ? c : '_';
    }
    return name.empty() ? "default" : name;
}

// The variant in the run's shared folder, built there when no test has built it yet.
std::filesystem::path SharedVariant(const std::filesystem::path& shared, const std::vector<std::string>& options) {
    const auto variant = shared / VariantName(options);
    if (std::filesystem::exists(variant))
        return variant;
    // Built under a name of its own, then renamed in one step: a test that finds the variant
    // finds it whole, and of two tests that built it at once the second keeps the first's.
    std::filesystem::create_directories(shared);
    const auto building = shared / (VariantName(options) + ".building-" + std::to_string(std::random_device()()));
    Build(building, options);
    std::error_code taken;
    std::filesystem::rename(building, variant, taken);
    if (taken)
        std::filesystem::remove_all(building);
    return variant;
}

} // namespace

void PutDemoPackages(const std::filesystem::path& root, const std::vector<std::string>& options) {
    const char* shared = std::getenv("OLV_DEMO_PACKAGES");
    if (!shared || !*shared)
        return Build(root, options);
    std::filesystem::copy(SharedVariant(shared, options), root, std::filesystem::copy_options::recursive);
}

} // namespace olv::test
