#include "cli/options.h"

namespace olv::cli {
namespace {

bool TakeValue(const std::vector<std::string>& args, size_t& i, std::string& value, std::string& error) {
    if (i + 1 >= args.size()) {
        error = "a opção " + args[i] + " precisa de um valor";
        return false;
    }
    value = args[++i];
    return true;
}

} // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (a == "--help" || a == "-h" || a == "--ajuda")
            o.help = true;
        else if (a == "--unattended" || a == "--automatico")
            o.unattended = true;
        else if (a == "--reinstalar")
            o.reinstall = true;
        else if (a == "--estacao")
            o.station = true;
        else if (a == "--configuracoes" || a == "--settings") {
            if (!TakeValue(args, i, o.settingsFile, error))
                return false;
        } else if (a == "--raiz" || a == "--letra" || a == "--servidor") {
            if (!TakeValue(args, i, value, error))
                return false;
            (a == "--raiz" ? o.root : a == "--letra" ? o.letter : o.server) = value;
        } else if (a == "--marcar" || a == "--desmarcar") {
            if (!TakeValue(args, i, value, error))
                return false;
            o.boxes.emplace_back(value, a == "--marcar");
        } else if (a == "--press" || a == "--pressionar") {
            if (!TakeValue(args, i, value, error))
                return false;
            o.presses.push_back(value);
        } else {
            error = "opção desconhecida: " + a;
            return false;
        }
    }
    return true;
}

std::string HelpText() {
    return R"(Uso: instalador [opções]

Sem opções, abre a janela do Instalador Olvaxen (ou roda sem janela quando não há tela).

  --unattended, --automatico   roda sem janela: cada linha do log sai na tela
  --configuracoes ARQUIVO      arquivo de configurações (padrão: instalador.ini ao lado do programa)
  --raiz PASTA                 pasta padrão exe (padrão C:\)
  --letra LETRA                letra do servidor (padrão S:)
  --servidor CAMINHO           nome do servidor (padrão \\<este computador>\c)
  --reinstalar                 "Re-Instalar" em vez de "1ª Instalação"
  --estacao                    "Estação" em vez de "Servidor"
  --marcar NOME                marca a caixa de nome NOME (ex.: "Criar Pastas", "OlvZip",
                               "Todos", "Sistema Geral", "Financeiro", "Frente de Caixa")
  --desmarcar NOME             desmarca a caixa de nome NOME
  --press BOTAO, --pressionar BOTAO
                               pressiona o botão de legenda BOTAO, como um clique (ex.: "Ler",
                               "Testar Connx dtvdat", "Permissões", "Instalar"); pode repetir,
                               na ordem dada. Sem --press, pressiona "Instalar".
  --help, --ajuda              mostra esta ajuda

As caixas e os campos são aplicados na ordem acima, antes dos botões. Uma mensagem que a
janela mostraria numa caixa vira uma linha do log.

Código de saída:
  0  instalação concluída (ou botões pressionados)
  1  instalação abortada
  2  linha de comando ou arquivo de configurações inválido
)";
}

} // namespace olv::cli
