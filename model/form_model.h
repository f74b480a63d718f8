#pragma once
// The state of every control of the main window. It is the run context of the work it starts:
// its run log is the log box, painted with the keywords, and its gauges and labels show the
// transfers' progress.
#include "model/controls.h"
#include "model/install_view.h"
#include "model/keyword_painter.h"
#include "model/run_context.h"
#include "model/run_log.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace olv::model {

// The items of the hidden lists, as data.
std::vector<std::string> KeywordList();
std::vector<std::string> PermissionFolders();
std::vector<std::string> CheckListRows();

class RichEdit : public Control {
public:
    using Control::Control;
    RunLog log;
    size_t caretLine = 0; // the caret sits at the start of this line; Size() is the end
};

struct Services {
    platform::Platform& os;
    platform::Host& host;
    const Settings& settings;
};

class FormModel : public ProgressSink, public InstallView {
public:
    explicit FormModel(Services services);

    // Paints the log's keywords, puts the caret at the end and lets pending events run.
    void PintaPalavras() override;
    void TrimAppMemorySize();
    std::string GetComputerNameFunc();
    // Performs "Ler" (BitBtn15) as a click on the button does.
    void PressLer() { BitBtn15.Click(); }

    // What the installation run reads and shows.
    std::string InstallRoot() const override { return Edit1.Text(); }
    std::string ServerLetter() const override { return Edit4.Text(); }
    std::string ServerName() const override { return Edit5.Text(); }
    bool Option(std::string_view caption) const override;
    bool Chosen(std::string_view caption) const override;
    void Press(std::string_view caption) override;
    void DimDictionaryFields() override;
    Gauge& OverallGauge() override { return Gauge2; }
    Gauge& DownloadGauge() override { return Gauge1; }
    Label& WaitLine() override { return Label32; }
    Button& StopWaitingButton() override { return BitBtn21; }
    std::unique_ptr<platform::DatabaseConnection>& Database() override { return DB_S; }
    platform::QueryResult& Query() override { return Query1; }
    std::string ComputerName() override { return GetComputerNameFunc(); }
    // Every check box under the caption the technician reads: its own, or for the three
    // shortcut boxes of the first tab the label beside it.
    std::vector<std::pair<std::string, CheckBox*>> NamedOptions();

    // Every control, for front ends that bind them by name.
    const std::vector<Control*>& AllControls() const { return controls_; }
    Control* FindControl(const std::string& name) const;
    void SetObserver(ControlObserver* observer);

    std::string caption;
    // The window's database connection on DTVDAT and its query, which stay open after the
    // database test and the run's check.
    std::unique_ptr<platform::DatabaseConnection> DB_S;
    platform::QueryResult Query1;

    PageControl PageControl1{"PageControl1", {"Instalação", "Configurações avançadas"}};
    // First tab
    Label Label20{"Label20", "Instalação - Olvaxen Sistemas"};
    Label Label31{"Label31", "Emissão de Notas, Faturamento, Estoque, Controle Financeiro"};
    Label Label10{"Label10", "NFe, NFCe, CTE, CTeOS, MDFe, NFSe, SPED"};
    RadioGroup RadioGroup1{"RadioGroup1", {"1ª Instalação", "Re-Instalar"}, 2};
    RadioGroup RadioGroup2{"RadioGroup2", {"Servidor", "Estação"}, 2};
    CheckBox CheckBox22{"CheckBox22", "", true};
    CheckBox CheckBox24{"CheckBox24", "", true};
    CheckBox CheckBox25{"CheckBox25", "", true};
    Label Label25{"Label25", "Sistema Geral"};
    Label Label26{"Label26", "Financeiro"};
    Label Label27{"Label27", "Frente de Caixa"};
    Button BitBtn1{"BitBtn1", "Instalar"};
    Button BitBtn19{"BitBtn19", "Fechar"};
    Label Label14{"Label14", "Progresso da Instalação Geral"};
    Gauge Gauge2{"Gauge2"};
    Label Label21{"Label21", "DownLoad"};
    Gauge Gauge1{"Gauge1"};
    Label Label22{"Label22", "Descompactação"};
    Gauge Gauge3{"Gauge3"};
    Label Label23{"Label23", "xxxx"};
    Label Label2{"Label2", "--"};
    // While the run waits for a setup program: what it waits for, and a way to stop waiting.
    Label Label32{"Label32", ""};
    Button BitBtn21{"BitBtn21", "Parar de esperar"};
    RichEdit RichEdit1{"RichEdit1"};
    // Second tab, upper panel
    Panel Panel1{"Panel1"};
    Label Label19{"Label19", "Se tiver dificuldades na instalação, tente:\n- Desativar antivírus por 1 hora;\n"
                             "- Executar i.exe como Administrador;\n- Colocar o UAC no mínimo."};
    Button Button1{"Button1", "Abrir UAC"};
    Button BitBtn20{"BitBtn20", "Descobrir Servidor"};
    // Second tab, lower panel
    Panel Panel2{"Panel2"};
    Label Label13{"Label13", "Pasta Padrão exe"};
    Edit Edit1{"Edit1", "C:\\"};
    Label Label5{"Label5", "Olvaxen\\"};
    Label Label24{"Label24", "Nome do Servidor"};
    Edit Edit5{"Edit5", "nome do servidor"};
    Label Label12{"Label12", "Letra"};
    Edit Edit4{"Edit4", "S:"};
    Button BitBtn17{"BitBtn17", "Mapear"};
    Label Label9{"Label9", "----"};
    Label Label11{"Label11", "----"};
    Label Label6{"Label6", "CDD Atual:"};
    Edit Edit6{"Edit6", ""};
    Label Label1{"Label1", "CurrentUser"};
    Label Label8{"Label8", "localmachine"};
    Edit Edit8{"Edit8", ""};
    Label Label29{"Label29", "WOW6432Node"};
    Edit Edit11{"Edit11", ""};
    Button BitBtn15{"BitBtn15", "Ler"};
    Label Label7{"Label7", "CDD Novo:"};
    Edit Edit7{"Edit7", "c:\\olvaxen\\dat\\dtvdat_c.cdd"};
    Label Label16{"Label16", "----"};
    Button BitBtn14{"BitBtn14", "Reg. DTVDAT"};
    Button BitBtn3{"BitBtn3", "CreateOdbcDriver (antigo)"};
    Button BitBtn16{"BitBtn16", "CreateOdbcDriver USER (antigo)"};
    Button Button2{"Button2", "Testar Connx dtvdat"};
    Button BitBtn18{"BitBtn18", "Copiar estacao.ini"};
    Button BitBtn10{"BitBtn10", "Estação"};
    Button BitBtn11{"BitBtn11", "Config"};
    Button BitBtn7{"BitBtn7", "DbExplorer"};
    Button BitBtn8{"BitBtn8", "RegEdit"};
    Button BitBtn9{"BitBtn9", "Odbc"};
    Button BitBtn13{"BitBtn13", "Permissões"};
    Button BitBtn4{"BitBtn4", "Check-List"};
    Button BitBtn12{"BitBtn12", "System"};
    CheckBox CheckBox15{"CheckBox15", "Todos", true};
    CheckBox CheckBox3{"CheckBox3", "Criar Pastas", true};
    CheckBox CheckBox1{"CheckBox1", "Download cnx", true};
    CheckBox CheckBox2{"CheckBox2", "Executar cnx client", true};
    CheckBox CheckBox4{"CheckBox4", "Dlls adicionais", true};
    CheckBox CheckBox5{"CheckBox5", "Programas", true};
    CheckBox CheckBox7{"CheckBox7", "Schemas", true};
    CheckBox CheckBox9{"CheckBox9", "OlvZip", false};
    CheckBox CheckBox10{"CheckBox10", "Connx", true};
    CheckBox CheckBox11{"CheckBox11", "Dat Demonstração", true};
    CheckBox CheckBox12{"CheckBox12", "Estação e config", true};
    CheckBox CheckBox19{"CheckBox19", "Crystal11", true};
    CheckBox CheckBox21{"CheckBox21", "RPTs CR11", true};
    ListBox ListBox1{"ListBox1", KeywordList()};
    ListBox ListBox2{"ListBox2", PermissionFolders()};
    CheckListBox CheckListBox1{"CheckListBox1", CheckListRows()};

private:
    void Register();
    void ApplyLook();

    // The download gauge Gauge1 with its file name (Label2), speed (Label23) and remaining
    // time (Label6); the extraction gauge Gauge3.
    void DownloadBegin(std::optional<std::int64_t> total) override;
    void DownloadPosition(std::int64_t received) override { Gauge1.SetProgress(received); }
    void DownloadAdvance(std::int64_t bytes) override { Gauge1.AddProgress(bytes); }
    void DownloadEnd(std::int64_t received) override;
    void DownloadFileName(const std::string& name) override { Label2.SetCaption(name); }
    void DownloadSpeed(const std::string& text) override { Label23.SetCaption(text); }
    void DownloadRemaining(const std::string& text) override { Label6.SetCaption(text); }
    void ExtractionPercent(int percent) override { Gauge3.SetProgress(percent); }
    // The wait line Label32 and "Parar de esperar" (BitBtn21), shared with the setup waits.
    void ShowWaitLine(const std::string& text) override;
    bool WaitStopRequested() override { return stopWaiting; }

    KeywordPainter painter_;
    std::vector<Control*> controls_;
};

// The twelve options that "Todos" sets, in the order it sets them.
std::vector<CheckBox*> OptionsSetByTodos(FormModel& form);

} // namespace olv::model
