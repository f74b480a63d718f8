#include "tools/network_errors.h"

#include <gtest/gtest.h>

namespace olv::tools {
namespace {

TEST(NetworkErrorText, EveryCodeOfTheTableAndNothingElse) {
    const std::vector<std::pair<int, std::string>> cases = {
        {5, "*** Err=5 ATENÇÃO Acesso negado a rede."},
        {66, "*** Err=66 ATENÇÃO REDE - O tipo de dispositivo e o tipo de recurso não são compatíveis."},
        {67, "*** Err=67 ATENÇÃO Nome do servidor não é válido ou não pode ser localizado."},
        {85, "*** Err=85 ATENÇÃO Já está mapeado."},
        {86, "*** Err=86 ATENÇÃO Senha da rede especificada inválida."},
        {1200, "*** Err=1200 ATENÇÃO Letra inválida na rede."},
        {1202, "*** Err=1202 ATENÇÃO S: já está em outro servidor."},
        {1203, "*** Err=1203 ATENÇÃO A operação não foi concluída porque a rede não foi inicializada ou caminho é "
               "inválido."},
        {1205, "*** Err=1205 ATENÇÃO Conexão permanente da rede não disponível."},
        {1206, "*** Err=1206 ATENÇÃO Formato incorreto de parâmetros da rede."},
        {1208, "*** Err=1208 ATENÇÃO Erro de rede."},
        {1222, "*** Err=1222 ATENÇÃO REDE não está presente."},
        {1326, "*** Err=1326 ATENÇÃO REDE não está presente ou erro de Login/senha."},
        // Success and codes outside the table say nothing.
        {0, ""},
        {2, ""},
        {53, ""},
        {1201, ""},
        {-1, ""},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(text, NetworkErrorText(code)) << code;
}

} // namespace
} // namespace olv::tools
