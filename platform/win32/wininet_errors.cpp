#include "platform/win32/windows_api.h"

#include "platform/win32/errors_win32.h"
#include "platform/win32/wide.h"
#include "platform/win32/wininet_errors.h"

#include <wininet.h>

namespace olv::platform::win32 {
namespace {

struct Meaning {
    DWORD code;
    ErrorKind kind;
    const char* text;
    bool namesServer;
};

// The same words as the other transfer backend uses for the same failures.
constexpr Meaning kMeanings[] = {
    {ERROR_INTERNET_NAME_NOT_RESOLVED, ErrorKind::Network, "Nome do servidor não encontrado", true},
    {ERROR_INTERNET_CANNOT_CONNECT, ErrorKind::Network, "Não foi possível conectar ao servidor", true},
    {ERROR_INTERNET_TIMEOUT, ErrorKind::Network, "Tempo esgotado: o servidor não respondeu", false},
    {ERROR_INTERNET_CONNECTION_ABORTED, ErrorKind::Network, "Falha ao receber dados do servidor: a conexão caiu",
     false},
    {ERROR_INTERNET_CONNECTION_RESET, ErrorKind::Network, "Falha ao receber dados do servidor: a conexão caiu", false},
    {ERROR_FTP_DROPPED, ErrorKind::Network, "Falha ao receber dados do servidor: a conexão caiu", false},
    {ERROR_INTERNET_INCORRECT_USER_NAME, ErrorKind::Protocol, "O servidor recusou o usuário ou a senha", false},
    {ERROR_INTERNET_INCORRECT_PASSWORD, ErrorKind::Protocol, "O servidor recusou o usuário ou a senha", false},
    {ERROR_INTERNET_LOGIN_FAILURE, ErrorKind::Protocol, "O servidor recusou o usuário ou a senha", false},
    {ERROR_INTERNET_INVALID_URL, ErrorKind::Other, "Endereço inválido", false},
    {ERROR_INTERNET_UNRECOGNIZED_SCHEME, ErrorKind::Other, "Endereço inválido", false},
};

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

std::string LastServerReply() {
    DWORD error = 0, length = 0;
    ::InternetGetLastResponseInfoW(&error, nullptr, &length);
    if (length == 0)
        return "";
    std::wstring reply(length + 1, L'\0');
    length = static_cast<DWORD>(reply.size());
    if (!::InternetGetLastResponseInfoW(&error, reply.data(), &length))
        return "";
    reply.resize(length);
    // A multi-line reply: its last line carries the outcome.
    std::string text = Narrow(reply);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    const auto lastBreak = text.find_last_of('\n');
    return OneLine(lastBreak == std::string::npos ? text : text.substr(lastBreak + 1));
}

Status InternetStatus(std::uint32_t code, const std::string& server) {
    // Where the server refused, its own reply says why ("530 Authentication failed.").
    const bool answered = code == ERROR_INTERNET_EXTENDED_ERROR || code == ERROR_INTERNET_LOGIN_FAILURE ||
                          code == ERROR_INTERNET_INCORRECT_PASSWORD || code == ERROR_INTERNET_INCORRECT_USER_NAME;
    if (answered) {
        const std::string reply = LastServerReply();
        if (!reply.empty() && (reply[0] == '4' || reply[0] == '5'))
            return Status::Error(ErrorKind::Protocol, reply);
        if (code == ERROR_INTERNET_EXTENDED_ERROR)
            return Status::Error(ErrorKind::Protocol, reply.empty() ? "Resposta inesperada do servidor" : reply);
    }
    for (const Meaning& meaning : kMeanings) {
        if (meaning.code == code) {
            std::string text = meaning.text;
            if (meaning.namesServer && !server.empty())
                text += " " + server;
            return Status::Error(meaning.kind, text);
        }
    }
    if (code < INTERNET_ERROR_BASE)
        return ErrorStatus(code);
    return Status::Error(ErrorKind::Other, "Falha de comunicação (código " + std::to_string(code) + ")");
}

} // namespace olv::platform::win32
