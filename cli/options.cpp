#include "cli/options.h"

#include "model/version.h"
#include "text/outside.h"

namespace olv::cli {
namespace {

bool TakeValue(const std::vector<std::string>& args, size_t& i, std::string& value, std::string& error) {
    if (i + 1 >= args.size()) {
        error = "a opção " + args[i] + " precisa de um valor";
        return false;
    }
    value = args[++i];
    // A line break would forge log lines and a terminal's escapes would reach the screen.
    if (text::HasLineBreakers(value)) {
        error = "a opção " + args[i - 1] + " tem um caractere de controle no valor";
        return false;
    }
    return true;
}

} // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (a == "--help" || a == "-h" || a == "--ajuda")
            o.help = true;
        else if (a == "--version" || a == "--versao")
            o.version = true;
        else if (a == "--unattended" || a == "--automatico")
            o.unattended = true;
        else if (a == "--reinstalar")
            o.reinstall = true;
        else if (a == "--mesmo-assim")
            o.despiteChecks = true;
        else if (a == "--estacao")
            o.station = true;
        else if (a == "--situacao")
            o.situation = true;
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
        } else if (a == "--resultado") {
            if (!TakeValue(args, i, value, error))
                return false;
            o.resultFile = value;
        } else {
            error = "opção desconhecida: " + text::SingleLine(a);
            return false;
        }
    }
    return true;
}

std::string UnattendedOnlyOption(const Options& o) {
    if (!o.presses.empty())
        return "--press";
    if (o.resultFile)
        return "--resultado";
    if (o.situation)
        return "--situacao";
    if (o.despiteChecks)
        return "--mesmo-assim";
    return "";
}

std::string VersionText() {
    return std::string("Instalador Olvaxen ") + model::kProgramVersion + "\n";
}

std::string ProgramNameForHelp(const std::string& started) {
    const std::string name = started.substr(started.find_last_of("/\\") + 1);
    if (name.empty())
        return "instalador";
    return name.find(' ') == std::string::npos ? name : '"' + name + '"';
}

std::string HelpText(const std::string& program) {
    return "Uso: " + program + R"( [opções]

Sem --unattended, abre a janela do Instalador Olvaxen com os campos e caixas preenchidos
pelas opções; nada começa antes de pressionar "Instalar". Sem tela, use --unattended.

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
                               na ordem dada. Sem --press, pressiona "Instalar". Só com
                               --unattended.
  --resultado ARQUIVO          grava o resultado em JSON (versão, computador, opções, início
                               e fim, linhas de falha, log salvo, código de saída) num arquivo
                               comum ou novo; "-" é a saída padrão. Só com --unattended.
  --situacao                   mostra a situação do site (uma linha por computador: papel,
                               última execução, duração, código de saída, pacotes do servidor
                               e do fabricante, falhas) e não instala nada; lê a pasta
                               olvaxen\instalacoes do servidor pela letra, ou a deste
                               computador. Sai com 3 se a última execução de algum computador
                               falhou. Só com --unattended.
  --mesmo-assim                instala mesmo quando a verificação antes da instalação acha
                               que ela não pode dar certo (sem espaço, pasta sem gravação,
                               nada de onde instalar). Só com --unattended.
  --version, --versao          mostra a versão
  --help, --ajuda              mostra esta ajuda

Nomes de caixas e botões valem sem distinção de maiúsculas e acentos ("estacao e config").
As caixas e os campos são aplicados na ordem acima, antes dos botões. Uma mensagem que a
janela mostraria numa caixa vira uma linha do log. Ao fim, um resumo (tempo, linhas de
falha, onde o log foi salvo) sai na saída de erros; ele nunca entra no log.

Código de saída:
  0    concluído, sem linhas de falha
  1    instalação abortada (nenhum log salvo)
  2    linha de comando ou arquivo de configurações inválido, ou sem tela e sem --unattended
  3    concluído com falhas: alguma linha começa com "*** "
  4    a verificação antes da instalação achou que ela não pode dar certo; nada foi
       alterado (veja as linhas "*** " e use --mesmo-assim para instalar assim mesmo)
  5    a instalação está em uso por outra execução do instalador (nada foi feito)
  6    concluído sem linhas de falha, mas o arquivo de --resultado não pôde ser gravado
  129  interrompido porque o terminal foi fechado (SIGHUP); o log é salvo, sem envio
  130  interrompido por Ctrl+C (SIGINT); o log é salvo, sem envio
  143  interrompido por pedido de término (SIGTERM); o log é salvo, sem envio
)";
}

} // namespace olv::cli
