#include "model/form_model.h"

#include "model/version.h"

#include <algorithm>

namespace olv::model {
namespace {

constexpr Rgb kDarkGreen = 0x326D63;
constexpr Rgb kLogBackground = 0xD2D8EE;
constexpr Rgb kBlue = 0x0000FF;
constexpr Rgb kTeal = 0x008080;
constexpr Rgb kMaroon = 0x800000;
constexpr Rgb kYellow = 0xFFFF00;
constexpr Rgb kSilver = 0xC0C0C0;
constexpr Rgb kWhite = 0xFFFFFF;

const std::vector<std::string> kServerHint = {"Nome do Servidor. ",
                                              "Se for apenas 1 computador aqui já identifica o caminho deste na rede, ",
                                              "mas verifique se está correto.",
                                              "Exemplos:",
                                              "\\\\servidor\\c",
                                              "\\\\computador1\\c"};
const std::vector<std::string> kGaugeHint = {"Mostra o andamento separado de cada checkbox marcado."};
const std::vector<std::string> kSchemaHint = {".rav = leiautes de impressão de NFe", "Schemas NFe3.1", "Schemas CTe2.0",
                                              "Schemas NFSe Thema"};

} // namespace

FormModel::FormModel(Services services)
    : InstallView(services.os, services.host, services.settings, RichEdit1.log, *this),
      DB_S(services.os.database.NewConnection()), painter_(ListBox1.items) {
    for (const auto& secret : Config().Secrets())
        RichEdit1.log.Conceal(secret);
    Register();
    ApplyLook();
    caption =
        std::string("ERP OLVAXEN - INSTALADOR - v.") + kProgramVersion + " - Fone e whats : " + Config().supportPhone;
}

void FormModel::Register() {
    controls_ = {
        &PageControl1, &Label20,    &Label31,    &Label10,    &RadioGroup1, &RadioGroup2, &CheckBox22, &CheckBox24,
        &CheckBox25,   &Label25,    &Label26,    &Label27,    &BitBtn1,     &BitBtn19,    &Label14,    &Gauge2,
        &Label21,      &Gauge1,     &Label22,    &Gauge3,     &Label23,     &Label2,      &Label32,    &BitBtn21,
        &RichEdit1,    &Panel1,     &Label19,    &Button1,    &BitBtn20,    &Panel2,      &Label13,    &Edit1,
        &Label5,       &Label24,    &Edit5,      &Label12,    &Edit4,       &BitBtn17,    &Label9,     &Label11,
        &Label6,       &Edit6,      &Label1,     &Label8,     &Edit8,       &Label29,     &Edit11,     &BitBtn15,
        &Label7,       &Edit7,      &Label16,    &BitBtn14,   &BitBtn3,     &BitBtn16,    &Button2,    &BitBtn18,
        &BitBtn10,     &BitBtn11,   &BitBtn7,    &BitBtn8,    &BitBtn9,     &BitBtn13,    &BitBtn4,    &BitBtn12,
        &CheckBox15,   &CheckBox3,  &CheckBox1,  &CheckBox2,  &CheckBox4,   &CheckBox5,   &CheckBox7,  &CheckBox9,
        &CheckBox10,   &CheckBox11, &CheckBox12, &CheckBox19, &CheckBox21,  &ListBox1,    &ListBox2,   &CheckListBox1};
}

void FormModel::ApplyLook() {
    Label20.font = {"MS Sans Serif", 20, kYellow, true, true};
    Label31.font = {"MS Sans Serif", 8, kSilver, true, false};
    Label10.font.bold = true;
    for (RadioGroup* group : {&RadioGroup1, &RadioGroup2}) {
        group->font = {"MS Sans Serif", 8, kWhite, true, false};
        group->background = kDarkGreen;
    }
    BitBtn1.hint = {"Executa todos os checkbox marcados."};
    Gauge2.hint = {"Mostra o andamento conforme os checkbox marcados."};
    Gauge1.hint = kGaugeHint;
    Gauge3.hint = kGaugeHint;
    for (Gauge* gauge : {&Gauge1, &Gauge2, &Gauge3}) {
        gauge->background = kLogBackground;
        gauge->SetMaxValue(100);
    }
    Gauge2.font.color = kMaroon;
    Label2.hint = {"Arquivo que está sendo baixado..."};
    RichEdit1.background = kLogBackground;
    RichEdit1.font = {"MS Reference Sans Serif", 9, kBlue, false, false};

    Edit1.hint = {"Onde fica os programas, pastas e arquivos.", "Tanto no servidor como nas estações.",
                  "Padrão S:\\olvaxen\\"};
    Edit4.hint = kServerHint;
    Edit5.hint = kServerHint;
    for (Edit* edit : {&Edit6, &Edit8, &Edit11})
        edit->readOnly = true;
    BitBtn12.hint = {"abre GetSystemDirectory", "System32 ou system, etc."};

    for (CheckBox* box : OptionsSetByTodos(*this))
        box->font = {"MS Reference Sans Serif", 10, kBlue, false, false};
    CheckBox15.font = {"MS Reference Sans Serif", 10, kTeal, false, false};
    CheckBox15.hint = {"Marcar / desmarcar todos"};
    CheckBox3.hint = {"cria todas as pastas,", "move pastas padrão antigo: dtv, dtf, bat para \\olvaxen\\"};
    CheckBox1.hint = {"runtime.zip está no FTP pasta Instaladores e tem 84Mb.",
                      "Se a internet for lenta e já tem runtime.exe na ",
                      "pasta \\olvaxen\\install não precisa baixar novamente."};
    CheckBox2.hint = {"Descompacta o runtime.zip para runtime_olvaxen.exe", "Executa c:\\olvaxen\\install\\runtime.exe",
                      "Instala padrão antigo no restante da instalação adapta para o padrão novo.",
                      "Connx no padrão antigo c:\\connx", "CDD no padrão antigo c:\\dtv\\dat\\dtvdat_c.cdd"};
    CheckBox4.hint = {"Inscrição Estadual",
                      "Capicom",
                      "Crystal Reports",
                      "Smtp Error",
                      "registra capicom",
                      "Bematech 6",
                      "Em FTP instaladores LIBs.zip",
                      "Baixa e descompacta em c:\\olvaxen\\exe ",
                      "Em caso de erros pode tentar copiar as dll para a ",
                      "pasta System do windows."};
    CheckBox5.hint = {"olvcml olvfin olvcpf", "vistrel olvatual olvutil ", "enviarolvaxen ", "dbexplorer",
                      "A maioria em c:\\olvaxen\\exe"};
    CheckBox7.hint = kSchemaHint;
    CheckBox19.hint = kSchemaHint;
    CheckBox9.hint = {"Baixa e descompacta olvzip.zip com olvzip.exe ", "e olvzip.ini com as configurações padrão.",
                      "c:\\olvaxen\\olvzip\\", "Coloca no inicializar do windows e minimizado na bandeja do windows.",
                      "Conferir e adaptar configurações do olvzip"};
    CheckBox11.hint = {"Se já tem a pasta c:\\olvaxen\\dat renomeia.",
                       "Baixa DAT_BASE.zip com empresa de demonstração.",
                       "Se tiver o código OVX e a razão social preencher ao lado--->"};
    CheckBox12.hint = {"- Estacao.ini cada computador tem o seu em c:\\olvaxen\\exe\\",
                       "guarda configurações específicas do usuário.",
                       "- Config.ini tem apenas 1 no servidor c:\\olvaxen\\", "guarda configurações gerais para todos.",
                       "Se já tiver ele renomeia os 2 arquivos."};
    CheckBox21.hint = {"Baixa RPT.ZIP completo mais de 20Mb.",
                       "Só baixar se for cliente novo ou servidor que precisa pegar tudo novamente."};

    ListBox1.SetVisible(false);
    ListBox2.SetVisible(false);
    CheckListBox1.SetVisible(false);
    Label32.SetVisible(false);
    BitBtn21.SetVisible(false);
}

std::vector<CheckBox*> OptionsSetByTodos(FormModel& form) {
    return {&form.CheckBox1, &form.CheckBox2,  &form.CheckBox3,  &form.CheckBox4,  &form.CheckBox5,  &form.CheckBox7,
            &form.CheckBox9, &form.CheckBox10, &form.CheckBox11, &form.CheckBox12, &form.CheckBox19, &form.CheckBox21};
}

Control* FormModel::FindControl(const std::string& name) const {
    const auto it = std::find_if(controls_.begin(), controls_.end(), [&](Control* c) { return c->Name() == name; });
    return it == controls_.end() ? nullptr : *it;
}

void FormModel::SetObserver(ControlObserver* observer) {
    for (Control* control : controls_)
        control->SetObserver(observer);
}

void FormModel::PintaPalavras() {
    painter_.PaintNew(RichEdit1.log);
    // The caret can be put at the end only while the log's tab is showing; from the other
    // tab the painting is done and the caret stays where it was.
    if (PageControl1.ActivePage() == 0)
        RichEdit1.caretLine = RichEdit1.log.Size();
    ProcessMessages();
}

void FormModel::TrimAppMemorySize() {
    Os().system.TrimWorkingSet();
    ProcessMessages();
}

std::string FormModel::GetComputerNameFunc() {
    return Os().system.ComputerName();
}

void FormModel::DownloadBegin(std::optional<std::int64_t> total) {
    Gauge1.SetProgress(0);
    Gauge1.SetIndeterminate(!total);
    Gauge1.SetMaxValue(total.value_or(0));
}

void FormModel::DownloadEnd(std::int64_t received) {
    if (Gauge1.Indeterminate()) {
        Gauge1.SetIndeterminate(false);
        Gauge1.SetMaxValue(received);
    }
    Gauge1.SetProgress(Gauge1.MaxValue());
}

void FormModel::ShowWaitLine(const std::string& text) {
    // A press before this wait is not for it.
    if (!text.empty() && !Label32.Visible())
        stopWaiting = false;
    Label32.SetCaption(text);
    Label32.SetVisible(!text.empty());
    BitBtn21.SetVisible(!text.empty());
    if (text.empty())
        stopWaiting = false;
}

} // namespace olv::model
