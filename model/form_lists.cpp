// The contents of the window's hidden lists.
#include "model/form_model.h"

namespace olv::model {

std::vector<std::string> KeywordList() {
    return {"não",      "erro",    "falha",        "Encontrado Servidor com Olvaxen na rede",
            "Abortado", "ATENÇÃO", kSuccessBanner, "Nome...:"};
}

std::vector<std::string> PermissionFolders() {
    return {"\\olvaxen\\", "\\olvaxen\\exe\\", "\\olvaxen\\dat\\", "\\olvaxen\\connx\\"};
}

std::vector<std::string> CheckListRows() {
    return {
        "- Se for uma re-instalação, conferir pasta DAT",
        "- DTVDAT odbc, apenas na aba System (não no users).",
        "- Testar programas e 1 relatório ",
        "- Cadastros (clientes, produtos).",
        "- Cadastrar Usuários.",
        "- Verificar dados da Empresa (OVX, nome, cnpj, etc).",
        "- Verificar Naturezas cfop que o cliente usa...",
        "- Verificar / Zerar último Nº Pre-n e Nf-e",
        "- Incluir uma Pre-nota de teste.",
        "- Depois q conseguir faturar, testar relatórios, ",
        "Notas Emitidas, Relação de notas, para verrificar decimais do Crystal",
        "- Configurar e Testar OLVZIP, ver no ftp... ver com .xml ...",
        "- Conferir Ferramentas/Configurações",
        "- Testar Atualizar Programa pelo menu...",
        "- Testar \"Enviar para Olvaxen\"",
        "Configurações NFe:",
        "- Produção, Nfe 2.0, Gerenciar.",
        "- Instalar testar Certificado, cadastrar Validade.",
        "- Logotipo, expandir.",
        "- Publicar, testar.",
        "- Configurar E-mail, ssl, endereços...",
        "Se for REDE:",
        "- Verificar Connx deve ser igual em todos os pcs.",
        "- Verificar DTVDAT_S.CDD deve ser igual em todos os pcs.",
        "Se tiver CUPOM:",
        "- Verificar Aliquotas pelo programa.",
        "- Conferir configurações do Cupom, Vermelho...",
        "- Testar leitura X e uma venda simples e cancelar.",
        "- Se der erro Testar pelo Bematech.exe, verificar no system bemafi.ini, COM1",
        "- Para testar sem impressora fiscal:  ",
        "Download emulador Bematech e Download VSPE",
    };
}

} // namespace olv::model
