// libcurl's results in the program's own words, with the kind a step judges them by.
#include "platform/curl/curl_errors.h"

#include <gtest/gtest.h>

namespace olv::platform::curl {
namespace {

TEST(CurlErrorsTest, EachResultHasItsKindAndPortugueseWords) {
    struct Case {
        CURLcode code;
        std::string server;
        ErrorKind kind;
        std::string message;
    };
    const std::vector<Case> cases = {
        {CURLE_COULDNT_CONNECT, "", ErrorKind::Network, "Não foi possível conectar ao servidor"},
        {CURLE_COULDNT_CONNECT, "127.0.0.1, porta 21", ErrorKind::Network,
         "Não foi possível conectar ao servidor 127.0.0.1, porta 21"},
        {CURLE_COULDNT_RESOLVE_HOST, "ftp.exemplo, porta 21", ErrorKind::Network,
         "Nome do servidor não encontrado ftp.exemplo, porta 21"},
        {CURLE_OPERATION_TIMEDOUT, "127.0.0.1, porta 21", ErrorKind::Network,
         "Tempo esgotado: o servidor não respondeu"},
        {CURLE_PARTIAL_FILE, "", ErrorKind::Network,
         "Transferência incompleta: a conexão foi fechada antes do fim do arquivo"},
        {CURLE_LOGIN_DENIED, "", ErrorKind::Protocol, "O servidor recusou o usuário ou a senha"},
        {CURLE_REMOTE_FILE_NOT_FOUND, "", ErrorKind::Protocol, "Arquivo não encontrado no servidor"},
        {CURLE_WRITE_ERROR, "", ErrorKind::Other, "Falha ao gravar o arquivo recebido"},
        {CURLE_ABORTED_BY_CALLBACK, "", ErrorKind::Interrupted, "Transferência interrompida"},
        {CURLE_UNSUPPORTED_PROTOCOL, "", ErrorKind::Other, "Falha de comunicação (código 1)"},
        {CURLE_URL_MALFORMAT, "", ErrorKind::Network, "Endereço do servidor vazio ou inválido (veja host em [ftp])"},
        {CURLE_BAD_DOWNLOAD_RESUME, "", ErrorKind::Network,
         "O arquivo no servidor ficou menor que a parte já recebida: ele mudou durante o download"},
    };
    for (const Case& c : cases) {
        const Status status = CurlStatus(c.code, c.server);
        EXPECT_FALSE(status.ok) << c.code;
        EXPECT_EQ(status.kind, c.kind) << c.code;
        EXPECT_EQ(status.message, c.message) << c.code;
    }
}

} // namespace
} // namespace olv::platform::curl
