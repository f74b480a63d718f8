#pragma once
// The maker's FTP server for tests: scripts/ftp_fixture.py on 127.0.0.1, serving a fresh
// temporary folder. Tests drop files into it through Put and read uploads through Read.
#include "platform/settings.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace olv::test {

class FtpServer {
public:
    static constexpr const char* kUser = "olvaxen";
    static constexpr const char* kPassword = "senha-de-teste";

    // `options` go to the fixture as they are, e.g. {"--drop-after", "65536"}.
    explicit FtpServer(const std::vector<std::string>& options = {});
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    int Port() const { return port_; }
    // The folder served as "/".
    const std::filesystem::path& Root() const { return root_; }
    // The local file behind a server path such as "/www/olvaxen/publico/NFe/x.zip".
    std::filesystem::path Local(const std::string& serverPath) const;
    // Places a file; in the public folders ("/www/olvaxen/publico/...") its folder's
    // SHA256SUMS then names it, as on the maker's server.
    void Put(const std::string& serverPath, const std::string& bytes) const;
    // Places a file without touching its folder's sums.
    void PutUnlisted(const std::string& serverPath, const std::string& bytes) const;
    // Writes the SHA256SUMS of a server folder for the files it holds now.
    void PublishSums(const std::string& serverFolder) const;
    std::string Read(const std::string& serverPath) const;
    // Every command received so far, one per line as sent ("PASS ****" masked).
    std::vector<std::string> Commands() const;
    // Points the FTP settings at this server.
    void Configure(Settings& settings) const;

private:
    std::filesystem::path folder_;
    std::filesystem::path root_;
    std::FILE* input_ = nullptr; // the server's standard input: closing it stops the server
    int port_ = 0;
};

} // namespace olv::test
