#pragma once
// A whole installation against the maker's server: every package built by
// scripts/build_packages.py and served by the FTP fixture, the stand-in middleware's ODBC
// files in a sandbox, the window's model over a temporary drive map. Pauses really pause,
// shortened by passMilliseconds, so that a wait for a setup program sees it end.
#include "tests/support/ftp_server.h"
#include "tests/support/odbc_sandbox.h"
#include "tests/support/sandbox.h"

#include <memory>
#include <string>
#include <vector>

namespace olv::test {

class PausingHost : public RecordingHost {
public:
    void Pause(int ms) override;
};

class InstallationFixture {
public:
    // `packageOptions` go to build_packages.py, e.g. {"--setup-seconds", "600"}.
    explicit InstallationFixture(const std::vector<std::string>& packageOptions = {});
    // Ends the programs started from the drive map that still run.
    ~InstallationFixture();

    app::TForm1& Form() { return *form; }
    std::vector<std::string> LogLines() const;
    // A package of the server, by its folder under "/www/olvaxen/publico" and its name.
    std::filesystem::path Package(const std::string& folder, const std::string& name) const;
    // Writes the sums of every package folder again, after a test changed packages there.
    void PublishSums() const;
    // Rebuilds the window's model and platform after a test changed `drives.settings`.
    void Rebuild();
    // The form reads these processes instead of the machine's from now on (rebuilds the form).
    void UseProcesses(platform::Processes& processes);

    FtpServer server;
    TempDriveMap drives;
    OdbcSandbox odbc;
    PausingHost host;
    std::unique_ptr<platform::HostPlatform> os;
    std::unique_ptr<app::TForm1> form;

private:
    platform::Processes* processes_ = nullptr;
    std::unique_ptr<platform::Platform> replaced_; // the platform with the test's processes
};

// The lines the transfers write: a download from an FTP folder into a local folder (ending in
// a backslash), and an extraction of `entries` entries.
std::string Downloaded(const std::string& ftpFolder, const std::string& file, const std::string& localFolder);
std::vector<std::string> Extracted(const std::string& zip, const std::string& destination, int entries);

} // namespace olv::test
