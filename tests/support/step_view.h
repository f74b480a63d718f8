#pragma once
// The installation run's view of the window with no window behind it: fields, options and
// choices as a test sets them, the buttons pressed recorded, over a temporary drive map and
// the real POSIX services.
#include "model/install_view.h"
#include "tests/support/sandbox.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace olv::test {

class StepView : public model::InstallView {
public:
    StepView(platform::Platform& os, platform::Host& host, const Settings& settings);

    std::string InstallRoot() const override { return root; }
    std::string ServerLetter() const override { return serverLetter; }
    std::string ServerName() const override { return serverName; }
    // Options not set by the test are checked, as the window starts them.
    bool Option(std::string_view caption) const override;
    bool Chosen(std::string_view caption) const override { return chosen.count(std::string(caption)) > 0; }
    void Press(std::string_view caption) override { pressed.emplace_back(caption); }
    void DimDictionaryFields() override { dimmed = true; }
    model::Gauge& OverallGauge() override { return overall_; }
    model::Gauge& DownloadGauge() override { return download_; }
    model::Label& WaitLine() override { return waitLine_; }
    model::Button& StopWaitingButton() override { return stopWaiting_; }
    std::unique_ptr<platform::DatabaseConnection>& Database() override { return database_; }
    platform::QueryResult& Query() override { return query_; }
    std::string ComputerName() override { return "ESTACAO-TESTE"; }

    std::vector<std::string> LogLines() const;

    std::string root = "C:\\";
    std::string serverLetter = "S:";
    std::string serverName = "\\\\SERVIDOR\\c";
    std::map<std::string, bool> options;
    std::set<std::string> chosen = {"1ª Instalação", "Servidor"};
    std::vector<std::string> pressed;
    bool dimmed = false;

private:
    model::RunLog log_;
    RecordingProgress progress_;
    model::Gauge overall_{"overall"};
    model::Gauge download_{"download"};
    model::Label waitLine_{"waitLine", ""};
    model::Button stopWaiting_{"stopWaiting", "Parar de esperar"};
    std::unique_ptr<platform::DatabaseConnection> database_;
    platform::QueryResult query_;
};

// A StepView over its own temporary drive map.
class StepSandbox {
public:
    StepSandbox();

    TempDriveMap drives;
    RecordingHost host;
    std::unique_ptr<platform::HostPlatform> os;
    std::unique_ptr<StepView> view;
};

} // namespace olv::test
