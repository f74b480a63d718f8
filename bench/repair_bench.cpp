// Verifying and repairing an installation against installing it again, with the same package
// present: a package of 3,000 files (zip -6, as a package maker would) is extracted where the
// run puts it (twice: olvaxen\exe\ and olvaxen\). Installing again is timed both ways a
// technician meets it: into empty folders, and over the installation (each file replaced, and
// on the disk before it takes its name). Then, ROUNDS times, 10 other files are damaged and
// "Verificar instalação" and "Reparar" are timed; the medians are printed. For reference, the
// time to read every installed file once on one thread, without summing it.
//
//   repair_bench [FILES [DAMAGED [ROUNDS]]]      (defaults 3000, 10 and 5)
//
// Needs the zip command. Prints the figures; exit status 1 when a repair left a difference.
#include "checks/installation_repair.h"
#include "checks/installation_verify.h"
#include "model/run_context.h"
#include "platform/host_platform.h"
#include "transfer/transfer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <vector>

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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every file under `folder` read once, nothing done with its bytes.
double ReadEverything(const fs::path& folder) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<char> block(256 * 1024);
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file() || item.path().extension() == ".zip")
            continue;
        std::ifstream in(item.path(), std::ios::binary);
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())))
            ;
    }
    return Seconds(start);
}

void Damage(const fs::path& installed, int files, int damaged, std::mt19937& random) {
    for (int i = 0; i < damaged; ++i) {
        const int which = static_cast<int>(random() % files);
        const fs::path file =
            installed / ("pasta" + std::to_string(which % 30)) / ("arquivo" + std::to_string(which) + ".dll");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "estragado";
    }
}

} // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 3000;
    const int damaged = argc > 2 ? std::atoi(argv[2]) : 10;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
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
    const auto install = [&] {
        const auto start = std::chrono::steady_clock::now();
        transfer::Descompactar(run, zip, "C:\\olvaxen\\exe\\");
        transfer::Descompactar(run, zip, "C:\\olvaxen\\");
        return Seconds(start);
    };
    const double fresh = install();
    const double over = install();
    const double reading = ReadEverything(work / "C" / "olvaxen");

    std::mt19937 random(11);
    std::vector<double> verifying;
    std::vector<double> repairing;
    checks::VerifySummary verified;
    checks::RepairSummary repaired;
    bool healthy = true;
    for (int round = 0; round < rounds; ++round) {
        Damage(work / "C" / "olvaxen" / "exe", files, damaged, random);
        auto start = std::chrono::steady_clock::now();
        verified = checks::VerifyInstallation(run, "C:\\");
        verifying.push_back(Seconds(start));
        start = std::chrono::steady_clock::now();
        repaired = checks::RepairInstallation(run, "C:\\");
        repairing.push_back(Seconds(start));
        healthy = healthy && checks::VerifyInstallation(run, "C:\\").Healthy();
    }
    const double verify = Median(verifying);
    const double repair = Median(repairing);

    std::cout << files << " arquivos no pacote, " << verified.files << " instalados, " << verified.problems
              << " diferentes por rodada, " << rounds << " rodadas (medianas)\n"
              << "instalar de novo em pastas vazias: " << fresh << " s\n"
              << "instalar de novo sobre a instalação: " << over << " s\n"
              << "ler cada arquivo instalado uma vez (1 thread, sem somar): " << reading << " s\n"
              << "verificar: " << verify << " s (" << verify / fresh << " / " << verify / over << ")\n"
              << "reparar (verificar e trazer de volta " << repaired.restored << "): " << repair << " s ("
              << repair / fresh << " / " << repair / over << ")\n"
              << (healthy ? "depois de cada reparo: tudo Ok\n" : "depois de um reparo: ainda há diferenças\n");
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return healthy ? 0 : 1;
}
