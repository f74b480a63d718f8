#include "tools/network_errors.h"

#include "platform/network.h"

#include <map>

namespace olv::tools {
namespace {

namespace net = platform::net;

const std::map<int, std::string>& NetworkErrorTable() {
    static const std::map<int, std::string> table = {
        {net::kAccessDenied, " ATENÇÃO Acesso negado a rede."},
        {net::kBadDevType, " ATENÇÃO REDE - O tipo de dispositivo e o tipo de recurso não são compatíveis."},
        {net::kBadNetName, " ATENÇÃO Nome do servidor não é válido ou não pode ser localizado."},
        {net::kAlreadyAssigned, " ATENÇÃO Já está mapeado."},
        {net::kInvalidPassword, " ATENÇÃO Senha da rede especificada inválida."},
        {net::kBadDevice, " ATENÇÃO Letra inválida na rede."},
        // Names S: whatever the server letter is, as the technicians know the message.
        {net::kDeviceAlreadyRemembered, " ATENÇÃO S: já está em outro servidor."},
        {net::kNoNetOrBadPath,
         " ATENÇÃO A operação não foi concluída porque a rede não foi inicializada ou caminho é inválido."},
        {net::kCannotOpenProfile, " ATENÇÃO Conexão permanente da rede não disponível."},
        {net::kBadProfile, " ATENÇÃO Formato incorreto de parâmetros da rede."},
        {net::kExtendedError, " ATENÇÃO Erro de rede."},
        {net::kNoNetwork, " ATENÇÃO REDE não está presente."},
        {net::kLogonFailure, " ATENÇÃO REDE não está presente ou erro de Login/senha."},
    };
    return table;
}

} // namespace

std::string NetworkErrorText(int code) {
    const auto row = NetworkErrorTable().find(code);
    return row == NetworkErrorTable().end() ? "" : "*** Err=" + std::to_string(code) + row->second;
}

} // namespace olv::tools
