#include "checks/run_checks.h"

#include "checks/erp_programs.h"
#include "install/installation_run.h"
#include "install/packages.h"
#include "install/run_lock.h"
#include "text/outside.h"
#include "transfer/site_copy.h"
#include "transfer/transfer.h"

#include <algorithm>
#include <functional>

namespace olv::checks {
namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;
constexpr size_t kNamesShown = 4;

// The packages of the run's steps besides those of the package table.
struct OtherPackage {
    int step;
    const char* ftpFolder;
    const char* file;
    const char* destination; // below the install root
};
constexpr OtherPackage kOtherPackages[] = {
    {3, install::kInstallers, "cnxsetup.zip", install::kInstallFolder},
    {18, install::kInstallers, "cddgen.zip", "olvaxen\\connx\\UTILS\\"},
    {22, install::kInstallers, "CrRuntime.zip", install::kInstallFolder},
};

std::string Megabytes(std::uint64_t bytes) {
    return std::to_string((bytes + kMegabyte - 1) / kMegabyte) + " MB";
}

std::string Names(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size() && i < kNamesShown; ++i)
        text += (i ? ", " : "") + names[i];
    if (names.size() > kNamesShown)
        text += ", ...";
    return text;
}

// What the run knows of the packages before fetching any: which are here, and their sizes.
struct PackageSizes {
    std::uint64_t needed = 0;         // bytes the run will write on the install drive
    std::vector<std::string> missing; // neither here nor on the server's disk
};

// A package present here is extracted: its declared bytes, once per destination. One to fetch
// is downloaded (the size the server gives) and extracted: at least as many bytes again per
// destination, as its directory is not known yet.
std::uint64_t BytesOf(model::RunContext& run, const PlannedPackage& package, std::optional<std::int64_t> serverSize) {
    auto& os = run.Os();
    const std::string here = package.fetchFolder + package.file;
    const std::uint64_t destinations = package.destinations.size();
    if (os.files.FileExists(here)) {
        const auto host = os.files.NativePath(here);
        auto opened = host ? os.zip.Open(*host) : Result<std::unique_ptr<platform::ZipArchive>>(Status::Error(""));
        if (!opened)
            return 0; // the extraction will say what is wrong with it
        std::uint64_t declared = 0;
        for (const auto& entry : opened.Value()->Entries())
            declared += entry.size;
        return declared * destinations;
    }
    const std::uint64_t size = serverSize && *serverSize > 0 ? static_cast<std::uint64_t>(*serverSize) : 0;
    return size * (1 + destinations);
}

// What the run can take from the site's server without the maker: a copy the server vouches for.
bool OnSiteServer(model::RunContext& run, const PlannedPackage& package) {
    return transfer::ServerVouchesForCopy(run, package.fetchFolder, package.file);
}

// The server asked for each missing package's size; nullopt when it could not be reached.
PackageSizes Sizes(model::RunContext& run, const RunPlan& plan, platform::FtpSession* session) {
    PackageSizes sizes;
    auto& files = run.Os().files;
    for (const auto& package : plan.packages) {
        std::optional<std::int64_t> serverSize;
        const bool here = files.FileExists(package.fetchFolder + package.file);
        if (!here && session && session->ChangeDir(package.ftpFolder)) {
            if (auto size = session->Size(package.file))
                serverSize = *size;
        }
        if (!here && !session && !OnSiteServer(run, package))
            sizes.missing.push_back(package.file);
        sizes.needed += BytesOf(run, package, serverSize);
        run.ProcessMessages(); // a present package's directory may take tens of milliseconds
    }
    return sizes;
}

CheckOutcome SpaceCheck(model::RunContext& run, const RunPlan& plan, std::uint64_t needed) {
    const auto free = run.Os().files.FreeSpace(plan.installRoot);
    if (!free)
        return {Severity::Ok, "Espaço em disco: o sistema não informou o espaço livre de " + plan.installRoot};
    const std::string figures = Megabytes(*free) + " livres, cerca de " + Megabytes(needed) + " necessários";
    if (*free >= needed)
        return {Severity::Ok, "Espaço em disco: Ok (" + figures + ")"};
    return {Severity::Blocking, "*** Espaço insuficiente em " + plan.installRoot + ": " + figures +
                                    "; libere espaço ou escolha outra pasta"};
}

Status WriteAndRemove(platform::Files& files, const std::string& path) {
    Status written = files.WriteNewFile(path, "teste de gravação do instalador");
    return written ? files.DeleteFile(path) : written;
}

// A real file written and removed in `folder`; the folder and the levels above it that were
// missing are made for the test and removed after it.
Status TryWriting(platform::Files& files, const std::string& folder, const std::string& probe) {
    std::vector<std::string> made;
    std::string path;
    Status status;
    for (size_t at = folder.find('\\'); at != std::string::npos; at = folder.find('\\', at + 1)) {
        path = folder.substr(0, at);
        if (path.empty() || path.back() == ':' || files.DirectoryExists(path))
            continue;
        if (status = files.CreateDirectory(path); !status)
            break;
        made.push_back(path);
    }
    if (status)
        status = WriteAndRemove(files, folder + probe);
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        (void)files.RemoveDirectory(*it); // only what this test made, and only when empty
    return status;
}

std::string ProbeName(model::RunContext& run) {
    return "olvteste" + std::to_string(run.Os().clock.Now().millisecond) + ".tmp";
}

CheckOutcome RootCheck(model::RunContext& run, const RunPlan& plan) {
    const std::string folder = plan.installRoot + "olvaxen\\";
    const std::string probe = ProbeName(run);
    // A probe is written durably, as every file of the run is: the disk's flush may take a tenth
    // of a second or more.
    if (Status written = run.BesideEvents([&] { return TryWriting(run.Os().files, folder, probe); }); !written)
        return {Severity::Blocking, "*** Não consigo gravar em " + folder + ": " + text::SingleLine(written.message) +
                                        "; verifique as permissões ou execute como Administrador"};
    return {Severity::Ok, "Gravação em " + folder + ": Ok"};
}

CheckOutcome ServerFolderCheck(model::RunContext& run, const std::string& letter) {
    const std::string folder = letter + "\\olvaxen\\";
    auto& files = run.Os().files;
    if (!files.DirectoryExists(folder))
        return {Severity::Warning,
                "*** Pasta do servidor " + folder + " não encontrada; use \"Mapear\" ou \"Descobrir Servidor\""};
    const std::string probe = ProbeName(run);
    if (Status written = run.BesideEvents([&] { return WriteAndRemove(files, folder + probe); }); !written)
        return {Severity::Warning, "*** Não consigo gravar na pasta do servidor " + folder + ": " +
                                       text::SingleLine(written.message) + "; confira o compartilhamento"};
    return {Severity::Ok, "Pasta do servidor " + folder + ": Ok"};
}

CheckOutcome ServerCheck(model::RunContext& run, const Status& reached, const PackageSizes& sizes) {
    const std::string server = "Servidor FTP " + run.Config().ftpHost;
    if (reached)
        return {Severity::Ok, server + ": Ok"};
    const std::string why = text::SingleLine(run.History().Masked(reached.message));
    if (sizes.missing.empty())
        return {Severity::Warning,
                "*** " + server + " não respondeu (" + why + "); serão usados os pacotes já presentes"};
    return {Severity::Blocking, "*** " + server + " não respondeu (" + why + ") e faltam " +
                                    std::to_string(sizes.missing.size()) + " pacote(s): " + Names(sizes.missing) +
                                    "; verifique a conexão com a internet"};
}

CheckOutcome ProgramsCheck(model::RunContext& run, const RunPlan& plan) {
    const auto running = RunningPrograms(run.Os().processes, ErpProgramNames(run, plan.installRoot));
    if (running.empty())
        return {Severity::Ok, "Programas do ERP em execução: nenhum, Ok"};
    return {Severity::Warning, "*** Programas do ERP em execução: " + Names(running) +
                                   "; feche-os antes de instalar, os arquivos deles seriam substituídos em uso"};
}

CheckOutcome DriverCheck(model::RunContext& run) {
    if (run.Os().odbcInstaller.DriverInstalled(kMiddlewareDriver))
        return {Severity::Ok, std::string("Driver ODBC ") + kMiddlewareDriver + ": Ok"};
    return {Severity::Warning, std::string("*** Driver ODBC ") + kMiddlewareDriver +
                                   " não registrado; marque \"Executar cnx client\" para instalá-lo"};
}

} // namespace

std::vector<PlannedPackage> PlannedPackages(const std::string& installRoot, const std::vector<int>& steps) {
    std::vector<std::pair<int, PlannedPackage>> planned;
    const auto runs = [&](int step) { return std::find(steps.begin(), steps.end(), step) != steps.end(); };
    for (const auto& other : kOtherPackages) {
        if (runs(other.step))
            planned.push_back({other.step,
                               {other.ftpFolder,
                                other.file,
                                installRoot + install::kInstallFolder,
                                {installRoot + other.destination}}});
    }
    for (const install::Package& package : install::PackageTable()) {
        if (!runs(package.step))
            continue;
        PlannedPackage one{
            package.ftpFolder, package.file, installRoot + package.fetchFolder, {installRoot + package.destination}};
        if (package.secondVerified)
            one.destinations.push_back(installRoot + "olvaxen\\");
        planned.push_back({package.step, std::move(one)});
    }
    std::stable_sort(planned.begin(), planned.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PlannedPackage> packages;
    for (auto& [step, package] : planned)
        packages.push_back(std::move(package));
    return packages;
}

RunPlan PlanFor(model::InstallView& view) {
    std::vector<int> steps;
    for (const auto& step : install::StepTable()) {
        if (step.gate(view))
            steps.push_back(step.number);
    }
    RunPlan plan;
    plan.installRoot = view.InstallRoot();
    if (view.Chosen("Estação"))
        plan.serverLetter = view.ServerLetter();
    plan.installsMiddleware = std::find(steps.begin(), steps.end(), kMiddlewareSetupStep) != steps.end();
    plan.packages = PlannedPackages(plan.installRoot, steps);
    return plan;
}

std::vector<CheckOutcome> RunChecks(model::RunContext& run, const RunPlan& plan) {
    // Another run is writing there: what the checks would find means little until it ends.
    if (auto busy = install::BusyLine(run, plan.installRoot))
        return {{Severity::Blocking, *busy}};
    auto opened = plan.packages.empty() ? Result<std::unique_ptr<platform::FtpSession>>(Status{})
                                        : transfer::OpenServerSession(run);
    platform::FtpSession* session = opened ? opened.Value().get() : nullptr;
    const PackageSizes sizes = Sizes(run, plan, session);
    if (session)
        session->Disconnect();
    std::vector<CheckOutcome> outcomes;
    outcomes.push_back(SpaceCheck(run, plan, sizes.needed));
    outcomes.push_back(RootCheck(run, plan));
    if (plan.serverLetter)
        outcomes.push_back(ServerFolderCheck(run, *plan.serverLetter));
    if (!plan.packages.empty())
        outcomes.push_back(ServerCheck(run, opened.AsStatus(), sizes));
    outcomes.push_back(ProgramsCheck(run, plan));
    if (!plan.installsMiddleware)
        outcomes.push_back(DriverCheck(run));
    return outcomes;
}

} // namespace olv::checks
