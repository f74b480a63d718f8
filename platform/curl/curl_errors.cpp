#include "platform/curl/curl_errors.h"

#include "platform/error_meanings.h"

namespace olv::platform::curl {
namespace {

// The libcurl results a transfer with the maker's servers can end with. Where the server
// answered, the session keeps its reply instead; these words are for the rest.
constexpr ErrorMeaning<CURLcode> kMeanings[] = {
    {CURLE_URL_MALFORMAT, ErrorKind::Network, "Endereço do servidor vazio ou inválido (veja host em [ftp])"},
    {CURLE_BAD_DOWNLOAD_RESUME, ErrorKind::Network,
     "O arquivo no servidor ficou menor que a parte já recebida: ele mudou durante o download"},
    {CURLE_COULDNT_RESOLVE_PROXY, ErrorKind::Network, "Servidor proxy não encontrado"},
    {CURLE_COULDNT_RESOLVE_HOST, ErrorKind::Network, "Nome do servidor não encontrado"},
    {CURLE_COULDNT_CONNECT, ErrorKind::Network, "Não foi possível conectar ao servidor"},
    {CURLE_INTERFACE_FAILED, ErrorKind::Network, "Não foi possível usar a interface de rede"},
    {CURLE_OPERATION_TIMEDOUT, ErrorKind::Network, "Tempo esgotado: o servidor não respondeu"},
    {CURLE_FTP_ACCEPT_FAILED, ErrorKind::Network, "O servidor não abriu a conexão de dados"},
    {CURLE_FTP_ACCEPT_TIMEOUT, ErrorKind::Network, "O servidor não abriu a conexão de dados a tempo"},
    {CURLE_FTP_CANT_GET_HOST, ErrorKind::Network, "Não foi possível abrir a conexão de dados"},
    {CURLE_SSL_CONNECT_ERROR, ErrorKind::Network, "Falha na conexão segura com o servidor"},
    {CURLE_GOT_NOTHING, ErrorKind::Network, "O servidor fechou a conexão sem responder"},
    {CURLE_SEND_ERROR, ErrorKind::Network, "Falha ao enviar dados ao servidor: a conexão caiu"},
    {CURLE_RECV_ERROR, ErrorKind::Network, "Falha ao receber dados do servidor: a conexão caiu"},
    {CURLE_PARTIAL_FILE, ErrorKind::Network, "Transferência incompleta: a conexão foi fechada antes do fim do arquivo"},
    {CURLE_WEIRD_SERVER_REPLY, ErrorKind::Protocol, "Resposta inesperada do servidor"},
    {CURLE_REMOTE_ACCESS_DENIED, ErrorKind::Protocol, "O servidor negou o acesso"},
    {CURLE_FTP_WEIRD_PASS_REPLY, ErrorKind::Protocol, "O servidor recusou a senha"},
    {CURLE_FTP_WEIRD_PASV_REPLY, ErrorKind::Protocol, "O servidor recusou o modo passivo"},
    {CURLE_FTP_WEIRD_227_FORMAT, ErrorKind::Protocol, "Resposta inesperada do servidor ao modo passivo"},
    {CURLE_FTP_COULDNT_SET_TYPE, ErrorKind::Protocol, "O servidor recusou o modo binário"},
    {CURLE_FTP_COULDNT_RETR_FILE, ErrorKind::Protocol, "O servidor não entregou o arquivo"},
    {CURLE_QUOTE_ERROR, ErrorKind::Protocol, "O servidor recusou o comando"},
    {CURLE_HTTP_RETURNED_ERROR, ErrorKind::Protocol, "A página respondeu com erro"},
    {CURLE_UPLOAD_FAILED, ErrorKind::Protocol, "O servidor recusou o envio do arquivo"},
    {CURLE_FTP_PORT_FAILED, ErrorKind::Protocol, "O servidor recusou o modo ativo"},
    {CURLE_FTP_COULDNT_USE_REST, ErrorKind::Protocol, "O servidor recusou retomar a transferência"},
    {CURLE_LOGIN_DENIED, ErrorKind::Protocol, "O servidor recusou o usuário ou a senha"},
    {CURLE_REMOTE_DISK_FULL, ErrorKind::Protocol, "O disco do servidor está cheio"},
    {CURLE_REMOTE_FILE_EXISTS, ErrorKind::Protocol, "O arquivo já existe no servidor"},
    {CURLE_REMOTE_FILE_NOT_FOUND, ErrorKind::Protocol, "Arquivo não encontrado no servidor"},
    {CURLE_WRITE_ERROR, ErrorKind::Other, "Falha ao gravar o arquivo recebido"},
    {CURLE_READ_ERROR, ErrorKind::Other, "Falha ao ler o arquivo a enviar"},
    {CURLE_ABORTED_BY_CALLBACK, ErrorKind::Interrupted, "Transferência interrompida"},
    {CURLE_OUT_OF_MEMORY, ErrorKind::Other, "Memória insuficiente"},
    {CURLE_FAILED_INIT, ErrorKind::Other, "Não foi possível iniciar a comunicação"},
};

} // namespace

Status CurlStatus(CURLcode code, const std::string& server) {
    const auto* meaning = FindMeaning(kMeanings, code);
    if (!meaning)
        return Status::Error(ErrorKind::Other, "Falha de comunicação (código " + std::to_string(code) + ")");
    std::string text = meaning->text;
    if (!server.empty() && (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST))
        text += " " + server;
    return Status::Error(meaning->kind, text);
}

} // namespace olv::platform::curl
