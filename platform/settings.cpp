#include "platform/settings.h"

#include "platform/stdlib/host_path.h"
#include "text/encoding.h"
#include "text/names.h"
#include "text/paths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace olv {
namespace {

// Host folders may be given relative to the settings file.
std::string HostFolder(const std::string& value, const std::string& settingsFile) {
    std::filesystem::path folder = platform::stdlib::HostPath(value);
    if (folder.is_relative())
        folder = std::filesystem::absolute(platform::stdlib::HostPath(settingsFile).parent_path() / folder);
    return platform::stdlib::HostText(folder.lexically_normal());
}

// A mistake in the file, without its place; Line() adds the file and the line number.
Status Problem(std::string what) {
    return Status::Error(std::move(what));
}

class Parser {
public:
    Parser(const std::string& path, Settings& settings) : path_(path), s_(settings) {}

    Status Line(int number, std::string_view raw) {
        Status read = Read(std::string(text::Trim(raw)));
        return read ? read : Place(number, read.message);
    }

    // A file without any section sets nothing: an empty or truncated file, or the wrong one.
    Status End(int lines) const {
        return section_.empty() ? Place(std::max(lines, 1), "nenhuma seção no arquivo") : Status::Ok();
    }

private:
    Status Place(int number, const std::string& what) const {
        return Status::Error(path_ + ", linha " + std::to_string(number) + ": " + what);
    }

    Status Read(const std::string& line) {
        if (line.empty() || line[0] == ';' || line[0] == '#')
            return Status::Ok();
        if (line.front() == '[') {
            if (line.back() != ']')
                return Problem("seção sem \"]\"");
            section_ = text::UpperAscii(text::Trim(line.substr(1, line.size() - 2)));
            if (!KnownSection(section_))
                return Problem("seção desconhecida [" + section_ + "]");
            return Status::Ok();
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            return Problem("linha sem \"=\"");
        if (section_.empty())
            return Problem("chave fora de uma seção");
        const std::string key(text::Trim(line.substr(0, equals)));
        const std::string value(text::Trim(line.substr(equals + 1)));
        if (key.empty())
            return Problem("chave vazia");
        return Assign(key, value);
    }

    static bool KnownSection(const std::string& name) {
        static const char* const known[] = {
            "FTP",    "PAGINAS",     "SERVIDORES", "MODELOS", "UNIDADES", "COMPARTILHAMENTOS",
            "PASTAS", "FERRAMENTAS", "ESTADO",     "PACOTES"};
        return std::any_of(std::begin(known), std::end(known), [&](const char* k) { return name == k; });
    }

    Status Assign(const std::string& key, const std::string& value) {
        const std::string k = text::UpperAscii(key);
        if (section_ == "FTP")
            return Ftp(k, value);
        if (section_ == "PACOTES")
            return Packages(k, value);
        if (section_ == "PAGINAS")
            return Text(k, value,
                        {{"ENDERECO_PUBLICO", &s_.publicAddressUrl},
                         {"SUPORTE", &s_.supportChatUrl},
                         {"TELEFONE", &s_.supportPhone}});
        if (section_ == "SERVIDORES")
            return Text(k, value, {{"PRIMEIRO", &s_.firstServerCandidate}, {"SEGUNDO", &s_.secondServerCandidate}});
        if (section_ == "MODELOS")
            return Template(k, value);
        if (section_ == "UNIDADES") {
            const std::string letter = text::IsDrive(k) ? k.substr(0, 1) : k;
            if (letter.size() != 1 || !text::IsDriveLetter(letter[0]))
                return Problem("letra de unidade inválida \"" + key + "\"");
            s_.drives[letter[0]] = HostFolder(value, path_);
            return Status::Ok();
        }
        if (section_ == "COMPARTILHAMENTOS") {
            if (k.rfind("\\\\", 0) != 0)
                return Problem("compartilhamento deve começar com \\\\: \"" + key + "\"");
            s_.shares[k] = HostFolder(value, path_);
            return Status::Ok();
        }
        if (section_ == "PASTAS")
            return SpecialFolder(k, value);
        if (section_ == "FERRAMENTAS") {
            s_.tools[k] = value;
            return Status::Ok();
        }
        // ESTADO
        if (k == "PASTA") {
            s_.stateFolder = HostFolder(value, path_);
            return Status::Ok();
        }
        return Problem("chave desconhecida \"" + key + "\"");
    }

    Status Ftp(const std::string& k, const std::string& value) {
        if (k == "PORTA")
            return Number(value, 1, 65535, "porta inválida", s_.ftpPort);
        if (k == "CONEXAO_SEGUNDOS")
            return Number(value, 1, 3600, "conexao_segundos inválido", s_.ftpConnectSeconds);
        if (k == "SEM_DADOS_SEGUNDOS")
            return Number(value, 1, 3600, "sem_dados_segundos inválido", s_.ftpStallSeconds);
        if (k == "VELOCIDADE_MINIMA_KB")
            return Number(value, 0, 1000000, "velocidade_minima_kb inválido", s_.ftpLowSpeedKilobytes);
        if (k == "TENTATIVAS")
            return Number(value, 1, 10, "tentativas inválido", s_.ftpTries);
        return Text(k, value, {{"HOST", &s_.ftpHost}, {"USUARIO", &s_.ftpUser}, {"SENHA", &s_.ftpPassword}});
    }

    // Stored under the setting's own spelling, so the writers find it whatever case the file uses.
    Status Template(const std::string& k, const std::string& value) {
        for (const char* name : kTemplateSettings) {
            if (k == text::UpperAscii(name)) {
                s_.templates[name] = value;
                return Status::Ok();
            }
        }
        return Problem("chave desconhecida \"" + k + "\"");
    }

    Status Packages(const std::string& k, const std::string& value) {
        if (k == "EXIGIR_SHA256")
            return YesNo(value, "exigir_sha256", s_.requireSha256);
        if (k == "DO_SERVIDOR")
            return YesNo(value, "do_servidor", s_.packagesFromServer);
        return Problem("chave desconhecida \"" + k + "\"");
    }

    static Status YesNo(const std::string& value, const char* name, bool& target) {
        const bool yes = text::SameWords(value, "sim");
        if (!yes && !text::SameWords(value, "não"))
            return Problem(std::string(name) + " deve ser sim ou não: \"" + value + "\"");
        target = yes;
        return Status::Ok();
    }

    // A whole number from `low` to `high`; `problem` names what else is wrong.
    static Status Number(const std::string& value, long low, long high, const char* problem, int& target) {
        char* end = nullptr;
        const long number = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || number < low || number > high)
            return Problem(std::string(problem) + " \"" + value + "\"");
        target = static_cast<int>(number);
        return Status::Ok();
    }

    Status SpecialFolder(const std::string& k, const std::string& value) {
        if (k == "AREA_DE_TRABALHO")
            s_.specialFolders[16] = value;
        else if (k == "ENVIAR_PARA")
            s_.specialFolders[9] = value;
        else if (k == "SISTEMA")
            s_.specialFolders[37] = value;
        else
            return Problem("chave desconhecida \"" + k + "\"");
        return Status::Ok();
    }

    static Status Text(const std::string& k, const std::string& value,
                       std::initializer_list<std::pair<const char*, std::string*>> keys) {
        for (const auto& [name, target] : keys) {
            if (k == name) {
                *target = value;
                return Status::Ok();
            }
        }
        return Problem("chave desconhecida \"" + k + "\"");
    }

    std::string path_;
    Settings& s_;
    std::string section_;
};

} // namespace

std::vector<std::string> Settings::Secrets() const {
    std::vector<std::string> secrets{ftpPassword};
    if (const auto mail = templates.find(kMailPasswordSetting); mail != templates.end())
        secrets.push_back(mail->second);
    return secrets;
}

Result<Settings> ParseSettings(std::string_view text, const std::string& path) {
    Settings settings;
    settings.sourceFile = path;
    Parser parser(path, settings);
    // Notepad's "Unicode" (UTF-16) reads as a line of letters and NULs: said as what it is.
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") || text.find('\0') != std::string_view::npos)
        return Status::Error(path + ": o arquivo está em UTF-16; salve-o como UTF-8 ou Windows-1252");
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // A file saved as Windows-1252 (Notepad's "ANSI") is read as such, accents and all.
    const std::string converted = text::IsWellFormedUtf8(text) ? std::string() : text::Cp1252ToUtf8(text);
    if (!converted.empty())
        text = converted;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1); // a CR LF line end
        if (Status read = parser.Line(++number, line); !read)
            return read;
    }
    if (Status ended = parser.End(number); !ended)
        return ended;
    if (settings.stateFolder.empty())
        settings.stateFolder = HostFolder("estado", path);
    return settings;
}

Result<Settings> LoadSettings(const std::string& path) {
    auto bytes = ReadSettingsFile(path);
    if (!bytes)
        return bytes.AsStatus();
    return ParseSettings(bytes.Value(), path);
}

Result<std::string> ReadSettingsFile(const std::string& path) {
    std::error_code error;
    // UTF-8 text, never the narrow code page: the program's folder may have accents.
    const auto kind = std::filesystem::status(platform::stdlib::HostPath(path), error).type();
    if (kind == std::filesystem::file_type::not_found)
        return Status::Error(ErrorKind::NotFound, "Arquivo de configurações não encontrado: " + path);
    // A folder or a pipe would read as nothing, or wait for a writer for ever.
    if (kind != std::filesystem::file_type::regular)
        return Status::Error("Arquivo de configurações não é um arquivo comum: " + path);
    std::ifstream in(platform::stdlib::HostPath(path), std::ios::binary);
    if (!in)
        return Status::Error(ErrorKind::Denied, "Arquivo de configurações não pôde ser lido: " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace olv
