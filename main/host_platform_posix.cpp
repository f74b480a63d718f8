// The composition root of the POSIX build: every platform interface gets its backend here.
#include "platform/curl/ftp_curl.h"
#include "platform/curl/http_curl.h"
#include "platform/host_platform.h"
#include "platform/odbc/database_unixodbc.h"
#include "platform/odbc/odbc_installer_unixodbc.h"
#include "platform/odbc/registry_odbc.h"
#include "platform/odbc/source_driver.h"
#include "platform/posix/clock_posix.h"
#include "platform/posix/files_posix.h"
#include "platform/posix/network_posix.h"
#include "platform/posix/processes_posix.h"
#include "platform/posix/registry_file.h"
#include "platform/posix/system_info_posix.h"
#include "platform/zip_reader.h"

#include <cstdlib>

namespace olv::platform {
namespace {

class PosixHostPlatform : public HostPlatform {
public:
    explicit PosixHostPlatform(const Settings& settings)
        : files_(settings), processes_(settings, files_), system_(settings), stateRegistry_(settings.stateFolder),
          registry_(stateRegistry_), odbcInstaller_(files_),
          network_(settings, files_), services_{files_, processes_, clock_,         http_,     system_, ftp_,
                                                *zip_,  registry_,  odbcInstaller_, database_, network_} {}

    Platform& Services() override { return services_; }

private:
    posix::PosixFiles files_;
    posix::PosixProcesses processes_;
    posix::PosixClock clock_;
    curl::CurlHttp http_;
    curl::CurlFtp ftp_;
    std::unique_ptr<Zip> zip_ = MakeZipReader();
    posix::PosixSystemInfo system_;
    posix::FileRegistry stateRegistry_;
    odbc::OdbcRegistry registry_;
    odbc::UnixOdbcInstaller odbcInstaller_;
    odbc::UnixOdbcDatabase database_{{}, odbc::WithSourceDriver};
    posix::PosixNetwork network_;
    Platform services_;
};

} // namespace

// Without TZ the C library looks at /etc/localtime again (a stat) on every conversion to local
// time, and libzip converts the date of each entry while it reads a directory: 35 of the 42 ms
// that an archive of 8,537 entries took to open. TZ naming the file the default names gives the
// same zone, read once; programs started from here inherit it, with the same meaning.
void PrepareProcess() {
    ::setenv("TZ", ":/etc/localtime", 0); // a TZ already set is kept
}

std::unique_ptr<HostPlatform> MakeHostPlatform(const Settings& settings) {
    return std::make_unique<PosixHostPlatform>(settings);
}

std::unique_ptr<SystemInfo> MakeSystemInfo(const Settings& settings) {
    return std::make_unique<posix::PosixSystemInfo>(settings);
}

// The arguments' bytes as given: UTF-8 text on this host.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

// Every folder of this host comes from the settings file.
void CompleteSettings(Settings&) {}

} // namespace olv::platform
