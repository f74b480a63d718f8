// Runs one download or one extraction the way the installation run does, without a window,
// for timing from outside (bench/transfer_bench.sh). "-raw" variants call the platform's FTP
// session or zip reader directly, with no run context and no progress handling, as a lower bound.
//
//   transfer_bench DRIVE download PORT PASSWORD SERVER_FOLDER FILE   -> C:\dl\FILE
//   transfer_bench DRIVE download-raw PORT PASSWORD SERVER_FOLDER FILE
//   transfer_bench DRIVE downloads COUNT PORT PASSWORD SERVER_FOLDER FILE
//                                       -> COUNT downloads one after the other, each timed; the
//                                          slowest must stay under 500 ms (exit status 1 if not)
//   transfer_bench DRIVE extract ARCHIVE DESTINATION [WORKERS [quick]] C:\ARCHIVE -> C:\DESTINATION
//                                       on WORKERS workers whatever the size (else as the run
//                                       does); "quick": replaced files are not flushed first
//   transfer_bench DRIVE extract-raw ARCHIVE DESTINATION
//
// DRIVE is the host folder that stands for drive C:.
#include "model/run_context.h"
#include "platform/host_platform.h"
#include "transfer/entry_path.h"
#include "transfer/transfer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace olv;

class BenchHost : public platform::Host {
public:
    void ProcessMessages() override { ++pumps; }
    void Pause(int) override {}
    void ShowMessage(const std::string& text) override { std::cerr << "message: " << text << "\n"; }
    bool Confirm(const std::string&) override { return true; }
    void CloseWindow() override {}
    long pumps = 0;
};

// Counts the progress reports, as a window would receive them.
class BenchProgress : public model::ProgressSink {
public:
    void DownloadBegin(std::optional<std::int64_t>) override { ++reports; }
    void DownloadPosition(std::int64_t) override { ++reports; }
    void DownloadAdvance(std::int64_t) override { ++reports; }
    void DownloadEnd(std::int64_t) override { ++reports; }
    void DownloadFileName(const std::string&) override { ++reports; }
    void DownloadSpeed(const std::string&) override { ++reports; }
    void DownloadRemaining(const std::string&) override { ++reports; }
    void ExtractionPercent(int) override { ++reports; }
    void ShowWaitLine(const std::string&) override { ++reports; }
    bool WaitStopRequested() override { return false; }
    long reports = 0;
};

struct Bench {
    Settings settings;
    std::unique_ptr<platform::HostPlatform> os;
    BenchHost host;
    model::RunLog log;
    BenchProgress progress;
    std::unique_ptr<model::RunContext> run;

    explicit Bench(const std::string& drive) {
        settings.drives['C'] = drive;
        os = platform::MakeHostPlatform(settings);
    }
    model::RunContext& Run() {
        if (!run)
            run = std::make_unique<model::RunContext>(os->Services(), host, settings, log, progress);
        return *run;
    }
    // Prints the run log; false when a line reports a failure.
    bool Report() {
        bool ok = true;
        for (const auto& line : log.Lines()) {
            std::cerr << line.text << "\n";
            ok = ok && line.text.rfind("***", 0) != 0;
        }
        std::cerr << "events pumped: " << host.pumps << ", progress reports: " << progress.reports << "\n";
        return ok;
    }
};

bool Download(Bench& bench, const std::vector<std::string>& args, bool raw) {
    bench.settings.ftpHost = "127.0.0.1";
    bench.settings.ftpPort = std::stoi(args.at(0));
    bench.settings.ftpPassword = args.at(1);
    const std::string& folder = args.at(2);
    const std::string& name = args.at(3);
    if (!raw)
        return transfer::getFileFtp(bench.Run(), folder, "C:\\dl\\", name) && bench.Report();
    auto session = bench.os->Services().ftp.NewSession({});
    const std::string target = bench.settings.drives['C'] + "/dl/" + name;
    return session->Connect({"127.0.0.1", bench.settings.ftpPort, "olvaxen", args.at(1)}) &&
           session->ChangeDir(folder) && session->Get(name, target, {});
}

// Many small downloads, as a run makes them: the time of each from the connection to the file
// in place, and the slowest.
bool Downloads(Bench& bench, const std::vector<std::string>& args) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kSlow = std::chrono::milliseconds(500);
    const int count = std::stoi(args.at(0));
    bench.settings.ftpHost = "127.0.0.1";
    bench.settings.ftpPort = std::stoi(args.at(1));
    bench.settings.ftpPassword = args.at(2);
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        if (!transfer::getFileFtp(bench.Run(), args.at(3), "C:\\dl\\", args.at(4)))
            return bench.Report();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const auto slow = std::count_if(times.begin(), times.end(), [&](double ms) { return ms >= kSlow.count(); });
    std::printf("%d downloads of %s: median %.1f ms, 90%% under %.1f ms, slowest %.1f ms (download %ld), "
                "%ld of %lld ms or more\n",
                count, args.at(4).c_str(), sorted[sorted.size() / 2], sorted[sorted.size() * 9 / 10], sorted.back(),
                static_cast<long>(std::max_element(times.begin(), times.end()) - times.begin()) + 1,
                static_cast<long>(slow), static_cast<long long>(kSlow.count()));
    return slow == 0;
}

bool ExtractRaw(Bench& bench, const std::string& archivePath, const std::filesystem::path& destination) {
    auto opened = bench.os->Services().zip.Open(archivePath);
    if (!opened)
        return false;
    auto& archive = opened.Value();
    bool ok = true;
    for (size_t i = 0; i < archive->Entries().size(); ++i) {
        const auto& entry = archive->Entries()[i];
        const auto path = transfer::SafeEntryPath(entry.name, entry.folder);
        if (!path)
            continue;
        std::filesystem::path folder = destination;
        for (const auto& part : path->folders)
            folder /= part;
        std::filesystem::create_directories(folder);
        if (!entry.folder)
            ok = archive->Extract(i, folder.string(), path->file, {}).ok && ok;
    }
    return ok;
}

bool Extract(Bench& bench, const std::vector<std::string>& args, bool raw) {
    const std::string& archive = args.at(0);
    const std::string& destination = args.at(1);
    if (!raw) {
        transfer::ExtractionOptions options;
        if (args.size() > 2)
            options = {0, static_cast<unsigned>(std::stoul(args.at(2))), !(args.size() > 3 && args.at(3) == "quick")};
        transfer::Descompactar(bench.Run(), "C:\\" + archive, "C:\\" + destination, options);
        return bench.Report();
    }
    const std::string& drive = bench.settings.drives['C'];
    return ExtractRaw(bench, drive + "/" + archive, drive + "/" + destination);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: transfer_bench DRIVE download|download-raw|downloads|extract|extract-raw ARGS...\n";
        return 2;
    }
    Bench bench(argv[1]);
    const std::string mode = argv[2];
    const std::vector<std::string> args(argv + 3, argv + argc);
    std::filesystem::create_directories(std::filesystem::path(argv[1]) / "dl");
    bool ok = false;
    if (mode == "download" || mode == "download-raw")
        ok = Download(bench, args, mode == "download-raw");
    else if (mode == "downloads")
        ok = Downloads(bench, args);
    else if (mode == "extract" || mode == "extract-raw")
        ok = Extract(bench, args, mode == "extract-raw");
    else
        std::cerr << "unknown mode " << mode << "\n";
    return ok ? 0 : 1;
}
