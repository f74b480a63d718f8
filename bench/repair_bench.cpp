// Verifying and repairing an installation against installing it again, with the same package
// present: a package of 3,000 files (zip -6, as a package maker would) is extracted where the
// run puts it (twice: olvaxen\exe\ and olvaxen\), 10 files are damaged, then "Reparar"'s work
// is timed against a whole extraction into both folders.
//
//   repair_bench [FILES [DAMAGED]]      (defaults 3000 and 10)
//
// Needs the zip command. Prints the figures; exit status 1 when the repair left a difference.
#include "checks/installation_repair.h"
#include "checks/installation_verify.h"
#include "model/run_context.h"
#include "platform/host_platform.h"
#include "transfer/transfer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

namespace {

using namespace olv;
namespace fs = std::filesystem;

class BenchHost : public platform::Host {
public:
    void ProcessMessages() override {}
    void Pause(int) override {}
    void ShowMessage(const std::string& text) override { std::cerr << "message: " << text << "\n"; }
    bool Confirm(const std::string&) override { return true; }
    void CloseWindow() override {}
};

class NoProgress : public model::ProgressSink {
public:
    void DownloadBegin(std::optional<std::int64_t>) override {}
    void DownloadPosition(std::int64_t) override {}
    void DownloadAdvance(std::int64_t) override {}
    void DownloadEnd(std::int64_t) override {}
    void DownloadFileName(const std::string&) override {}
    void DownloadSpeed(const std::string&) override {}
    void DownloadRemaining(const std::string&) override {}
    void ExtractionPercent(int) override {}
    void ShowWaitLine(const std::string&) override {}
    bool WaitStopRequested() override { return false; }
};

// Files of 1 to 64 KiB of text-like bytes in 30 folders, zipped into `zip`.
void MakePackage(const fs::path& work, const fs::path& zip, int files) {
    std::mt19937 random(7);
    const fs::path content = work / "conteudo";
    for (int i = 0; i < files; ++i) {
        const fs::path file = content / ("pasta" + std::to_string(i % 30)) / ("arquivo" + std::to_string(i) + ".dll");
        fs::create_directories(file.parent_path());
        std::string bytes(1024 + random() % (63 * 1024), ' ');
        for (char& c : bytes)
            c = static_cast<char>('a' + random() % 16);
        std::ofstream(file, std::ios::binary) << bytes;
    }
    const std::string command = "cd '" + content.string() + "' && zip -q -r -6 '" + zip.string() + "' .";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("zip failed");
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 3000;
    const int damaged = argc > 2 ? std::atoi(argv[2]) : 10;
    const fs::path work = fs::temp_directory_path() / ("olv-repair-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(work / "C" / "olvaxen" / "install");
    MakePackage(work, work / "C" / "olvaxen" / "install" / "olvaxen.zip", files);

    Settings settings;
    settings.drives['C'] = (work / "C").string();
    auto os = platform::MakeHostPlatform(settings);
    BenchHost host;
    model::RunLog log;
    NoProgress progress;
    model::RunContext run(os->Services(), host, settings, log, progress);

    const std::string zip = "C:\\olvaxen\\install\\olvaxen.zip";
    auto start = std::chrono::steady_clock::now();
    transfer::Descompactar(run, zip, "C:\\olvaxen\\exe\\");
    transfer::Descompactar(run, zip, "C:\\olvaxen\\");
    const double install = Seconds(start);

    std::mt19937 random(11);
    for (int i = 0; i < damaged; ++i) {
        const int which = static_cast<int>(random() % files);
        const fs::path file = work / "C" / "olvaxen" / "exe" / ("pasta" + std::to_string(which % 30)) /
                              ("arquivo" + std::to_string(which) + ".dll");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "estragado";
    }
    start = std::chrono::steady_clock::now();
    const auto verified = checks::VerifyInstallation(run, "C:\\");
    const double verify = Seconds(start);
    start = std::chrono::steady_clock::now();
    const auto repaired = checks::RepairInstallation(run, "C:\\");
    const double repair = Seconds(start);
    const bool healthy = checks::VerifyInstallation(run, "C:\\").Healthy();

    std::cout << files << " arquivos no pacote, " << verified.files << " instalados, " << verified.problems
              << " diferentes\n"
              << "instalar de novo (extrair nas duas pastas): " << install << " s\n"
              << "verificar: " << verify << " s (" << verify / install << " da instalação)\n"
              << "reparar (verificar e trazer de volta " << repaired.restored << "): " << repair << " s ("
              << repair / install << " da instalação)\n"
              << (healthy ? "depois do reparo: tudo Ok\n" : "depois do reparo: ainda há diferenças\n");
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return healthy ? 0 : 1;
}
