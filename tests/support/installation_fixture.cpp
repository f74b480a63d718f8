#include "tests/support/installation_fixture.h"
#include "tests/support/demo_packages.h"
#include "tests/support/process_table.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace olv::test {
namespace {

// Processes whose command line names a path under `root`: the programs a run started there.
std::vector<pid_t> ProcessesUnder(const std::filesystem::path& root) {
    std::vector<pid_t> found;
    for (const auto& process : RunningProcesses()) {
        if (std::any_of(process.arguments.begin(), process.arguments.end(), [&](const std::string& argument) {
                return argument.find(root.string() + "/") != std::string::npos;
            }))
            found.push_back(process.pid);
    }
    return found;
}

} // namespace

void PausingHost::Pause(int ms) {
    RecordingHost::Pause(ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

InstallationFixture::InstallationFixture(const std::vector<std::string>& packageOptions)
    : odbc(drives.Root() / "odbc") {
    PutDemoPackages(server.Root(), packageOptions);
    server.Configure(drives.settings);
    for (const char* folder : {"C:\\Users\\tecnico\\Desktop", "C:\\Users\\tecnico\\SendTo"})
        std::filesystem::create_directories(drives.Host(folder));
    // The middleware's setup registers its driver in the sandbox, not in the machine's files.
    odbc.Export();
    Rebuild();
}

InstallationFixture::~InstallationFixture() {
    form.reset();
    // A started program runs in a session of its own; its whole group goes, children (a
    // sleep) included, so that none keeps the test's output open.
    for (pid_t pid : ProcessesUnder(drives.Root())) {
        const pid_t group = ::getpgid(pid);
        if (group > 0 && group != ::getpgrp())
            ::kill(-group, SIGKILL);
        ::kill(pid, SIGKILL);
    }
}

void InstallationFixture::Rebuild() {
    form.reset();
    os = platform::MakeHostPlatform(drives.settings);
    platform::Platform* services = &os->Services();
    if (processes_) {
        replaced_ = WithParts(*services, processes_);
        services = replaced_.get();
    }
    form = std::make_unique<app::TForm1>(model::Services{*services, host, drives.settings});
    form->passMilliseconds = 10; // a one-second pass lasts 10 ms
}

void InstallationFixture::UseProcesses(platform::Processes& processes) {
    processes_ = &processes;
    Rebuild();
}

std::vector<std::string> InstallationFixture::LogLines() const {
    std::vector<std::string> lines;
    for (const auto& line : form->RichEdit1.log.Lines())
        lines.push_back(line.text);
    return lines;
}

std::filesystem::path InstallationFixture::Package(const std::string& folder, const std::string& name) const {
    return server.Root() / "www/olvaxen/publico" / folder / name;
}

void InstallationFixture::PublishSums() const {
    for (const auto& folder : std::filesystem::directory_iterator(server.Root() / "www/olvaxen/publico"))
        server.PublishSums("/www/olvaxen/publico/" + folder.path().filename().string());
}

std::string Downloaded(const std::string& ftpFolder, const std::string& file, const std::string& localFolder) {
    return "Download: " + ftpFolder + "/" + file + " -> " + localFolder + file;
}

std::vector<std::string> Extracted(const std::string& zip, const std::string& destination, int entries) {
    return {"Descompactando " + zip + " -> " + destination, "Arquivos Descompactados: " + std::to_string(entries)};
}

} // namespace olv::test
