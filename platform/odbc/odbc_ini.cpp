#include "platform/odbc/odbc_ini.h"

#include "platform/odbc/ini_snapshot.h"
#include "platform/posix/errors.h"

#include <odbcinst.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>

// Exported by libodbcinst, and what its own profile calls use to find the two files (the
// environment's ODBCINI and ODBCSYSINI, else the home folder and the system folder); its
// header declares them only for unixODBC's own sources.
extern "C" {
BOOL _odbcinst_UserINI(char* fileName, BOOL verify);
BOOL _odbcinst_SystemINI(char* fileName, BOOL verify);
}

namespace olv::platform::odbc {
namespace {

constexpr char kFile[] = "odbc.ini";
// A key of this name is written and removed again to leave a section with no key.
constexpr char kPlaceholder[] = "OlvaxenSecaoNova";

std::mutex& ModeLock() {
    static std::mutex lock;
    return lock;
}

// Points the profile calls at one of the two files for as long as it lives.
class ModeScope {
public:
    explicit ModeScope(OdbcIni ini) : hold_(ModeLock()) {
        SQLGetConfigMode(&previous_);
        SQLSetConfigMode(ini == OdbcIni::User ? ODBC_USER_DSN : ODBC_SYSTEM_DSN);
    }
    ~ModeScope() { SQLSetConfigMode(previous_); }
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;

private:
    std::lock_guard<std::mutex> hold_;
    UWORD previous_ = ODBC_BOTH_DSN;
};

// What tells one state of a file from another: a write through the installer library
// replaces or rewrites the file, which changes its size, times or inode.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity& other) const {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

FileIdentity IdentityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

// The file the installer library reads for `ini`: ODBCINI or ~/.odbc.ini for the user,
// ODBCSYSINI's odbc.ini or the system's for the system.
std::string PathOf(OdbcIni ini) {
    // The library writes at most FILENAME_MAX + 1 bytes.
    char path[2 * FILENAME_MAX] = {};
    const BOOL found = ini == OdbcIni::User ? _odbcinst_UserINI(path, 0) : _odbcinst_SystemINI(path, 0);
    return found ? path : "";
}

struct CachedFile {
    std::string path;
    FileIdentity identity;
    IniSnapshot snapshot;
};

// The file as it is now, read again only when it changed since the last reading. Called
// under the mode lock.
const IniSnapshot& Current(OdbcIni ini) {
    static CachedFile cache[2];
    CachedFile& cached = cache[ini == OdbcIni::User ? 0 : 1];
    const std::string path = PathOf(ini);
    const FileIdentity identity = IdentityOf(path);
    if (path == cached.path && identity == cached.identity)
        return cached.snapshot;
    std::ostringstream text;
    if (identity.exists)
        text << std::ifstream(path, std::ios::binary).rdbuf();
    cached = {path, identity, IniSnapshot::Parse(text.str())};
    return cached.snapshot;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    for (const auto& candidate : names) {
        if (::strcasecmp(candidate.c_str(), name.c_str()) == 0)
            return true;
    }
    return false;
}

// A line break or another control character would break the file's lines.
bool FitsOnALine(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

bool ValidName(const std::string& name) {
    return !name.empty() && FitsOnALine(name) && name.find_first_of("[]=") == std::string::npos;
}

Status Invalid() {
    return posix::ErrnoStatus(EINVAL);
}

} // namespace

std::string InstallerError(const std::string& fallback) {
    DWORD code = 0;
    char message[SQL_MAX_MESSAGE_LENGTH] = {};
    WORD length = 0;
    if (SQLInstallerError(1, &code, message, sizeof message, &length) == SQL_SUCCESS && message[0] != '\0')
        return message;
    return fallback;
}

std::vector<std::string> Sections(OdbcIni ini) {
    std::lock_guard<std::mutex> hold(ModeLock());
    return Current(ini).Sections();
}

bool HasSection(OdbcIni ini, const std::string& section) {
    return Contains(Sections(ini), section);
}

std::vector<std::string> Keys(OdbcIni ini, const std::string& section) {
    std::lock_guard<std::mutex> hold(ModeLock());
    return Current(ini).Keys(section);
}

std::optional<std::string> ReadKey(OdbcIni ini, const std::string& section, const std::string& key) {
    std::lock_guard<std::mutex> hold(ModeLock());
    return Current(ini).Value(section, key);
}

Status WriteKey(OdbcIni ini, const std::string& section, const std::string& key, const std::string& value) {
    if (!ValidName(section) || !ValidName(key) || !FitsOnALine(value))
        return Invalid();
    ModeScope mode(ini);
    if (!SQLWritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), kFile))
        return Status::Error(InstallerError("Falha ao gravar " + key + " em " + section));
    return Status::Ok();
}

Status AddSection(OdbcIni ini, const std::string& section) {
    if (!ValidName(section))
        return Invalid();
    if (HasSection(ini, section))
        return Status::Ok();
    ModeScope mode(ini);
    if (!SQLWritePrivateProfileString(section.c_str(), kPlaceholder, "", kFile) ||
        !SQLWritePrivateProfileString(section.c_str(), kPlaceholder, nullptr, kFile))
        return Status::Error(InstallerError("Falha ao criar " + section));
    return Status::Ok();
}

} // namespace olv::platform::odbc
