#include "tests/support/sandbox.h"

#include "tests/support/odbc_sandbox.h"

#include <fstream>
#include <random>
#include <sstream>

namespace olv::test {

TempDriveMap::TempDriveMap() {
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() / ("olv-test-" + std::to_string(random()));
    std::filesystem::create_directories(root_ / "C");
    std::filesystem::create_directories(root_ / "S");
    // Data-source keys of the registry are unixODBC's files: never the machine's own.
    OdbcSandbox(root_ / "odbc").Export();
    settings.drives['C'] = (root_ / "C").string();
    settings.drives['S'] = (root_ / "S").string();
    settings.specialFolders[16] = "C:\\Users\\tecnico\\Desktop";
    settings.specialFolders[9] = "C:\\Users\\tecnico\\SendTo";
    settings.stateFolder = (root_ / "estado").string();
    // Nothing answers here: the public address page fails at once.
    settings.publicAddressUrl = "http://127.0.0.1:" + std::to_string(closedPort_.Number()) + "/";
    settings.ftpHost = "127.0.0.1";
    settings.ftpPort = closedPort_.Number();
}

TempDriveMap::~TempDriveMap() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path TempDriveMap::Host(const std::string& windowsPath) const {
    std::filesystem::path path = root_ / std::string(1, static_cast<char>(std::toupper(windowsPath.at(0))));
    std::string part;
    for (size_t i = 3; i <= windowsPath.size(); ++i) {
        if (i == windowsPath.size() || windowsPath[i] == '\\') {
            if (!part.empty())
                path /= part;
            part.clear();
        } else {
            part += windowsPath[i];
        }
    }
    return path;
}

void TempDriveMap::WriteFile(const std::string& windowsPath, const std::string& bytes) const {
    const auto path = Host(windowsPath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string TempDriveMap::ReadFile(const std::string& windowsPath) const {
    std::ifstream in(Host(windowsPath), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::unique_ptr<platform::Platform> WithParts(const platform::Platform& real, platform::Processes* processes,
                                              platform::Clock* clock) {
    return std::unique_ptr<platform::Platform>(new platform::Platform{
        real.files, processes ? *processes : real.processes, clock ? *clock : real.clock, real.http, real.system,
        real.ftp, real.zip, real.registry, real.odbcInstaller, real.database, real.network});
}

FormSandbox::FormSandbox() {
    Rebuild();
}

void FormSandbox::Rebuild() {
    form.reset();
    os = platform::MakeHostPlatform(drives.settings);
    platform::Platform* services = &os->Services();
    if (clock_ || processes_) {
        replaced_ = WithParts(*services, processes_, clock_);
        services = replaced_.get();
    }
    form = std::make_unique<app::TForm1>(model::Services{*services, host, drives.settings});
    form->passMilliseconds = 0;
}

void FormSandbox::UseClock(platform::Clock& clock) {
    clock_ = &clock;
    Rebuild();
}

void FormSandbox::UseProcesses(platform::Processes& processes) {
    processes_ = &processes;
    Rebuild();
}

std::vector<std::string> FormSandbox::LogLines() const {
    std::vector<std::string> lines;
    for (const auto& line : form->RichEdit1.log.Lines())
        lines.push_back(line.text);
    return lines;
}

} // namespace olv::test
