#include "platform/odbc/odbc_ini.h"

#include "platform/posix/errors.h"

#include <odbcinst.h>

#include <cerrno>
#include <mutex>
#include <strings.h>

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

// The profile call's answer, with a buffer grown until the answer fits.
std::string Profile(const char* section, const char* key) {
    for (int size = 4096; size <= 1 << 20; size *= 4) {
        std::string buffer(static_cast<size_t>(size), '\0');
        const int length = SQLGetPrivateProfileString(section, key, "", buffer.data(), size, kFile);
        if (length < 0)
            return "";
        if (length < size - 2) {
            buffer.resize(static_cast<size_t>(length));
            return buffer;
        }
    }
    return "";
}

std::vector<std::string> Names(const std::string& block) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start < block.size()) {
        const size_t end = block.find('\0', start);
        const std::string name = block.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!name.empty())
            names.push_back(name);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return names;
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
    ModeScope mode(ini);
    return Names(Profile(nullptr, nullptr));
}

std::vector<std::string> Keys(OdbcIni ini, const std::string& section) {
    ModeScope mode(ini);
    return Names(Profile(section.c_str(), nullptr));
}

std::optional<std::string> ReadKey(OdbcIni ini, const std::string& section, const std::string& key) {
    if (!Contains(Keys(ini, section), key))
        return std::nullopt;
    ModeScope mode(ini);
    return Profile(section.c_str(), key.c_str());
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
    if (Contains(Sections(ini), section))
        return Status::Ok();
    ModeScope mode(ini);
    if (!SQLWritePrivateProfileString(section.c_str(), kPlaceholder, "", kFile) ||
        !SQLWritePrivateProfileString(section.c_str(), kPlaceholder, nullptr, kFile))
        return Status::Error(InstallerError("Falha ao criar " + section));
    return Status::Ok();
}

} // namespace olv::platform::odbc
