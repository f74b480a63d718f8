#pragma once
// Test fixtures: a temporary drive map on real folders, a host that records instead of
// showing, and the window's model on top of both.
#include "app/form.h"
#include "platform/host_platform.h"
#include "tests/support/closed_port.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace olv::test {

// A fresh folder per test with drives C: and S: under it; removed at the end. unixODBC's
// files are moved into its folder "odbc" (see OdbcSandbox); libodbcinst reads the system
// file's folder once per process, so a process that makes several drive maps keeps the first
// one's system file.
class TempDriveMap {
public:
    TempDriveMap();
    ~TempDriveMap();
    const std::filesystem::path& Root() const { return root_; }
    // The host path of a Windows path on drive C: or S: ("C:\OLVAXEN\exe" -> <root>/C/OLVAXEN/exe),
    // spelled exactly as given.
    std::filesystem::path Host(const std::string& windowsPath) const;
    void WriteFile(const std::string& windowsPath, const std::string& bytes) const;
    std::string ReadFile(const std::string& windowsPath) const;
    Settings settings;

private:
    std::filesystem::path root_;
    ClosedPort closedPort_; // where the FTP server and the public address page are not
};

// The services of `real` with a test's own processes or clock in place of the machine's
// where given.
std::unique_ptr<platform::Platform> WithParts(const platform::Platform& real, platform::Processes* processes,
                                              platform::Clock* clock = nullptr);

// A host that records message boxes and makes every pause instant.
class RecordingHost : public platform::Host {
public:
    void ProcessMessages() override { ++pumps; }
    void Pause(int ms) override { pauses.push_back(ms); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool Confirm(const std::string& text) override {
        questions.push_back(text);
        return confirmAnswer;
    }
    void CloseWindow() override { closeRequested = true; }

    int pumps = 0;
    std::vector<int> pauses;
    std::vector<std::string> messages;  // message boxes
    std::vector<std::string> questions; // yes/no boxes
    bool confirmAnswer = true;
    bool closeRequested = false;
};

// Records what a transfer reports, one entry per report ("begin 3000", "position 1000").
class RecordingProgress : public model::ProgressSink {
public:
    void DownloadBegin(std::optional<std::int64_t> total) override {
        reports.push_back("begin " + (total ? std::to_string(*total) : "?"));
    }
    void DownloadPosition(std::int64_t received) override { reports.push_back("position " + std::to_string(received)); }
    void DownloadAdvance(std::int64_t bytes) override { reports.push_back("advance " + std::to_string(bytes)); }
    void DownloadEnd(std::int64_t received) override { reports.push_back("end " + std::to_string(received)); }
    void DownloadFileName(const std::string& name) override { reports.push_back("file " + name); }
    void DownloadSpeed(const std::string& text) override { reports.push_back("speed " + text); }
    void DownloadRemaining(const std::string& text) override { reports.push_back("remaining " + text); }
    void ExtractionPercent(int percent) override { reports.push_back("extracted " + std::to_string(percent)); }
    void ShowWaitLine(const std::string& text) override { reports.push_back("wait " + text); }
    bool WaitStopRequested() override { return stopWaiting; }

    bool stopWaiting = false;

    std::vector<std::string> reports;
};

// The main window's model over a temporary drive map and the real POSIX services.
class FormSandbox {
public:
    FormSandbox();
    // Rebuilds the platform after a test changed `drives.settings`.
    void Rebuild();
    // The form reads this clock instead of the host's from now on (rebuilds the form).
    void UseClock(platform::Clock& clock);
    // The form reads these processes instead of the machine's from now on (rebuilds the form).
    void UseProcesses(platform::Processes& processes);
    std::vector<std::string> LogLines() const;

    TempDriveMap drives;
    RecordingHost host;
    std::unique_ptr<platform::HostPlatform> os;
    std::unique_ptr<app::TForm1> form;

private:
    platform::Clock* clock_ = nullptr;
    platform::Processes* processes_ = nullptr;
    std::unique_ptr<platform::Platform> replaced_; // the platform with the test's own parts
};

} // namespace olv::test
