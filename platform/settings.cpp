#include "platform/settings.h"

#include "text/names.h"
#include "text/paths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace olv {
namespace {

// Host folders may be given relative to the settings file.
std::string HostFolder(const std::string& value, const std::string& settingsFile) {
    std::filesystem::path folder(value);
    if (folder.is_relative())
        folder = std::filesystem::absolute(std::filesystem::path(settingsFile).parent_path() / folder);
    return folder.lexically_normal().string();
}

class Parser {
public:
    Parser(const std::string& path, Settings& settings) : path_(path), s_(settings) {}

    bool Line(int number, const std::string& raw, std::string& error) {
        const std::string line(text::Trim(raw));
        if (line.empty() || line[0] == ';' || line[0] == '#')
            return true;
        if (line.front() == '[') {
            if (line.back() != ']')
                return Fail(number, "seção sem \"]\"", error);
            section_ = text::UpperAscii(text::Trim(line.substr(1, line.size() - 2)));
            if (!KnownSection(section_))
                return Fail(number, "seção desconhecida [" + section_ + "]", error);
            return true;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            return Fail(number, "linha sem \"=\"", error);
        if (section_.empty())
            return Fail(number, "chave fora de uma seção", error);
        const std::string key(text::Trim(line.substr(0, equals)));
        const std::string value(text::Trim(line.substr(equals + 1)));
        if (key.empty())
            return Fail(number, "chave vazia", error);
        std::string problem;
        if (!Assign(key, value, problem))
            return Fail(number, problem, error);
        return true;
    }

private:
    bool Fail(int number, const std::string& what, std::string& error) {
        error = path_ + ", linha " + std::to_string(number) + ": " + what;
        return false;
    }

    static bool KnownSection(const std::string& name) {
        static const char* const known[] = {"FTP",     "PAGINAS",     "SERVIDORES",
                                            "MODELOS", "UNIDADES",    "COMPARTILHAMENTOS",
                                            "PASTAS",  "FERRAMENTAS", "ESTADO"};
        return std::any_of(std::begin(known), std::end(known), [&](const char* k) { return name == k; });
    }

    bool Assign(const std::string& key, const std::string& value, std::string& problem) {
        const std::string k = text::UpperAscii(key);
        if (section_ == "FTP")
            return Ftp(k, value, problem);
        if (section_ == "PAGINAS")
            return Text(k, value, problem,
                        {{"ENDERECO_PUBLICO", &s_.publicAddressUrl},
                         {"SUPORTE", &s_.supportChatUrl},
                         {"TELEFONE", &s_.supportPhone}});
        if (section_ == "SERVIDORES")
            return Text(k, value, problem,
                        {{"PRIMEIRO", &s_.firstServerCandidate}, {"SEGUNDO", &s_.secondServerCandidate}});
        if (section_ == "MODELOS") {
            s_.templates[key] = value;
            return true;
        }
        if (section_ == "UNIDADES") {
            const std::string letter = text::IsDrive(k) ? k.substr(0, 1) : k;
            if (letter.size() != 1 || !text::IsDriveLetter(letter[0])) {
                problem = "letra de unidade inválida \"" + key + "\"";
                return false;
            }
            s_.drives[letter[0]] = HostFolder(value, path_);
            return true;
        }
        if (section_ == "COMPARTILHAMENTOS") {
            if (k.rfind("\\\\", 0) != 0) {
                problem = "compartilhamento deve começar com \\\\: \"" + key + "\"";
                return false;
            }
            s_.shares[k] = HostFolder(value, path_);
            return true;
        }
        if (section_ == "PASTAS")
            return SpecialFolder(k, value, problem);
        if (section_ == "FERRAMENTAS") {
            s_.tools[k] = value;
            return true;
        }
        // ESTADO
        if (k == "PASTA") {
            s_.stateFolder = HostFolder(value, path_);
            return true;
        }
        problem = "chave desconhecida \"" + key + "\"";
        return false;
    }

    bool Ftp(const std::string& k, const std::string& value, std::string& problem) {
        if (k == "PORTA") {
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port < 1 || port > 65535) {
                problem = "porta inválida \"" + value + "\"";
                return false;
            }
            s_.ftpPort = static_cast<int>(port);
            return true;
        }
        return Text(k, value, problem, {{"HOST", &s_.ftpHost}, {"USUARIO", &s_.ftpUser}, {"SENHA", &s_.ftpPassword}});
    }

    bool SpecialFolder(const std::string& k, const std::string& value, std::string& problem) {
        if (k == "AREA_DE_TRABALHO")
            s_.specialFolders[16] = value;
        else if (k == "ENVIAR_PARA")
            s_.specialFolders[9] = value;
        else if (k == "SISTEMA")
            s_.specialFolders[37] = value;
        else {
            problem = "chave desconhecida \"" + k + "\"";
            return false;
        }
        return true;
    }

    static bool Text(const std::string& k, const std::string& value, std::string& problem,
                     std::initializer_list<std::pair<const char*, std::string*>> keys) {
        for (const auto& [name, target] : keys) {
            if (k == name) {
                *target = value;
                return true;
            }
        }
        problem = "chave desconhecida \"" + k + "\"";
        return false;
    }

    std::string path_;
    Settings& s_;
    std::string section_;
};

} // namespace

bool LoadSettings(const std::string& path, Settings& settings, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Arquivo de configurações não encontrado: " + path;
        return false;
    }
    settings.sourceFile = path;
    Parser parser(path, settings);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        if (!line.empty() && line.back() == '\r')
            line.pop_back(); // a CR LF line end
        if (!parser.Line(number, line, error))
            return false;
    }
    if (settings.stateFolder.empty())
        settings.stateFolder = HostFolder("estado", path);
    return true;
}

} // namespace olv
