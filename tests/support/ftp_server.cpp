#include "tests/support/ftp_server.h"
#include "tests/support/shell_quote.h"

#include "platform/sha256.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace olv::test {
namespace {

constexpr const char* kPublicFolders = "/www/olvaxen/publico/";
constexpr const char* kSumsFile = "SHA256SUMS";

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

FtpServer::FtpServer(const std::vector<std::string>& options) {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() / ("olv-ftp-" + std::to_string(random()));
    root_ = folder_ / "root";
    std::filesystem::create_directories(root_);
    std::string command = "exec /usr/bin/python3 " + Quoted(OLV_SOURCE_DIR "/scripts/ftp_fixture.py") + " --root " +
                          Quoted(root_.string()) + " --port-file " + Quoted((folder_ / "port").string()) +
                          " --transcript " + Quoted((folder_ / "commands").string()) + " --user " + kUser +
                          " --password " + kPassword + " --auth-delay 0.1 --stop-on-eof --quiet";
    for (const auto& option : options)
        command += " " + Quoted(option);
    command += " >" + Quoted((folder_ / "server.log").string()) + " 2>&1";
    // "e": the pipe is not inherited by other children, so that closing it reaches the server.
    input_ = ::popen(command.c_str(), "we");
    if (!input_)
        throw std::runtime_error("cannot start the FTP fixture");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(folder_ / "port")) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the FTP fixture did not start: " + Slurp(folder_ / "server.log"));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    port_ = std::stoi(Slurp(folder_ / "port"));
}

FtpServer::~FtpServer() {
    if (input_)
        ::pclose(input_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::filesystem::path FtpServer::Local(const std::string& serverPath) const {
    return root_ / std::filesystem::path(serverPath).relative_path();
}

void FtpServer::Put(const std::string& serverPath, const std::string& bytes) const {
    PutUnlisted(serverPath, bytes);
    if (serverPath.rfind(kPublicFolders, 0) == 0)
        PublishSums(std::filesystem::path(serverPath).parent_path().string());
}

void FtpServer::PutUnlisted(const std::string& serverPath, const std::string& bytes) const {
    const auto path = Local(serverPath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void FtpServer::PublishSums(const std::string& serverFolder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Local(serverFolder))) {
        if (entry.is_regular_file() && entry.path().filename() != kSumsFile)
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string sums;
    for (const auto& name : names) {
        const std::string bytes = Slurp(Local(serverFolder + "/" + name));
        platform::Sha256 hash;
        hash.Add(bytes.data(), bytes.size());
        sums += hash.HexDigest() + "  " + name + "\n";
    }
    std::ofstream(Local(serverFolder + "/" + kSumsFile), std::ios::binary) << sums;
}

std::string FtpServer::Read(const std::string& serverPath) const {
    return Slurp(Local(serverPath));
}

std::vector<std::string> FtpServer::Commands() const {
    std::vector<std::string> commands;
    std::istringstream lines(Slurp(folder_ / "commands"));
    for (std::string line; std::getline(lines, line);)
        commands.push_back(line);
    return commands;
}

void FtpServer::Configure(Settings& settings) const {
    settings.ftpHost = "127.0.0.1";
    settings.ftpPort = port_;
    settings.ftpUser = kUser;
    settings.ftpPassword = kPassword;
}

} // namespace olv::test
