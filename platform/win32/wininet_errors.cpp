/*
 * Turns a WinINet error code into the program's Status and message. For the codes where the server
 * may have refused, it first fetches the server's last reply through LastServerReply, which
 * reduces it to its final line with control characters made blanks. It uses that reply when it
 * reads as a refusal. Other codes go through the kMeanings table, then to the generic Windows
 * error text, then to a numbered fallback.
 */
#include "platform/win32/windows_api.h"

#include "platform/error_meanings.h"
#include "platform/win32/errors_win32.h"
#include "platform/win32/wide.h"
#include "platform/win32/wininet_errors.h"

#include <wininet.h>

namespace olv::platform::win32 {
namespace {

// The same words as the other transfer backend uses for the same failures.
constexpr ErrorMeaning<DWORD> kMeanings[] = {
    {ERROR_INTERNET_NAME_NOT_RESOLVED, ErrorKind::Network, "Nome do servidor não encontrado"},
    {ERROR_INTERNET_CANNOT_CONNECT, ErrorKind::Network, "Não foi possível conectar ao servidor"},
    {ERROR_INTERNET_TIMEOUT, ErrorKind::Network, "Tempo esgotado: o servidor não respondeu"},
    {ERROR_INTERNET_CONNECTION_ABORTED, ErrorKind::Network, "Falha ao receber dados do servidor: a conexão caiu"},
    {ERROR_INTERNET_CONNECTION_RESET, ErrorKind::Network, "Falha ao receber dados do servidor: a conexão caiu"},
    {ERROR_FTP_DROPPED, ErrorKind::Network, "Falha ao receber dados do servidor: a conexão caiu"},
    {ERROR_INTERNET_INCORRECT_USER_NAME, ErrorKind::Protocol, "O servidor recusou o usuário ou a senha"},
    {ERROR_INTERNET_INCORRECT_PASSWORD, ErrorKind::Protocol, "O servidor recusou o usuário ou a senha"},
    {ERROR_INTERNET_LOGIN_FAILURE, ErrorKind::Protocol, "O servidor recusou o usuário ou a senha"},
    {ERROR_INTERNET_INVALID_URL, ErrorKind::Other, "Endereço inválido"},
    {ERROR_INTERNET_UNRECOGNIZED_SCHEME, ErrorKind::Other, "Endereço inválido"},
    {ERROR_INTERNET_OPERATION_CANCELLED, ErrorKind::Interrupted, "Transferência interrompida"},
};

// Bytes below 0x20 and DEL become spaces. The unsigned cast leaves UTF-8 bytes of 0x80 and above
// untouched. Trailing blanks are then trimmed, so "530 Failed\t" ends as "530 Failed".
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

// Has no buffer argument, so it reports the reply of the calling thread's last WinINet call. An
// empty result means there was no reply or it could not be read.
std::string LastServerReply() {
    DWORD error = 0, length = 0;
    ::InternetGetLastResponseInfoW(&error, nullptr, &length);
    // The first call, with no buffer, only reports the length needed; zero means the server left
    // no reply.
    if (length == 0)
        return "";
    // One more character than reported, so a terminator fits; the second call then sets `length`
    // to the characters actually written, and the resize drops the rest.
    std::wstring reply(length + 1, L'\0');
    length = static_cast<DWORD>(reply.size());
    if (!::InternetGetLastResponseInfoW(&error, reply.data(), &length))
        return "";
    reply.resize(length);
    // A multi-line reply: its last line carries the outcome.
    std::string text = Narrow(reply);
    // Trailing breaks go first, else the last line found would be empty: "230-Hi\r\n530
    // Failed\r\n" trims to "...530 Failed" and returns "530 Failed".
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
        // A reply starting with 4 or 5 is a refusal under the FTP reply codes, so it is shown as
        // the server wrote it.
        if (!reply.empty() && (reply[0] == '4' || reply[0] == '5'))
            return Status::Error(ErrorKind::Protocol, reply);
        // An extended error is always reported here; the login codes without a refusing reply fall
        // through to the table.
        if (code == ERROR_INTERNET_EXTENDED_ERROR)
            return Status::Error(ErrorKind::Protocol, reply.empty() ? "Resposta inesperada do servidor" : reply);
    }
    if (const auto* meaning = FindMeaning(kMeanings, static_cast<DWORD>(code))) {
        std::string text = meaning->text;
        // Which server could not be reached, as the other transfer backend says it.
        if (!server.empty() && (code == ERROR_INTERNET_CANNOT_CONNECT || code == ERROR_INTERNET_NAME_NOT_RESOLVED))
            text += " " + server;
        return Status::Error(meaning->kind, text);
    }
    // Codes below INTERNET_ERROR_BASE are ordinary Windows errors, worded by ErrorStatus.
    if (code < INTERNET_ERROR_BASE)
        return ErrorStatus(code);
    return Status::Error(ErrorKind::Other, "Falha de comunicação (código " + std::to_string(code) + ")");
}

} // namespace olv::platform::win32
