// The main window on the offscreen platform: widgets found by their controls' names, driven as
// a user would, checked against the form's model.
#include "cli/form_options.h"
#include "gui/qt/look.h"
#include "gui/qt/main_window.h"
#include "gui/qt/qt_host.h"
#include "tests/support/closed_port.h"
#include "tests/support/sandbox.h"
#include "tests/support/stoppable_system.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

namespace olv::qt {
namespace {

using test::TempDriveMap;

// One application object for the whole test program, on the offscreen platform unless told otherwise.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application_ = std::make_unique<QApplication>(argc_, argv_);
        SetUpApplication();
    }
    void TearDown() override { application_.reset(); }

private:
    char name_[14] = "olv_gui_tests";
    int argc_ = 1;
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

const auto* const kApplication = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// Answers every message box that opens, with the button of that caption, and keeps their texts.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QString answer) : answer_(std::move(answer)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(0);
    }
    QStringList texts;

    // The boxes that asked whether to stop the run.
    int CloseQuestions() const {
        return static_cast<int>(std::count_if(texts.begin(), texts.end(), [](const QString& text) {
            return text.startsWith("Uma instalação está em andamento.");
        }));
    }

private:
    void Answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        texts << box->text();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == answer_)
                return button->click();
        }
        // A box that asks nothing (an error report) is acknowledged.
        if (!box->buttons().isEmpty())
            box->buttons().front()->click();
    }
    QString answer_;
    QTimer timer_;
};

// Performs `action` once, the first time `when` holds while events are processed.
class OnceWhen {
public:
    OnceWhen(std::function<bool()> when, std::function<void()> action) {
        QObject::connect(&timer_, &QTimer::timeout, [this, when, action] {
            if (!when())
                return;
            timer_.stop();
            action();
        });
        timer_.start(0);
    }

private:
    QTimer timer_;
};

using test::StoppableSystem;

class WindowTest : public ::testing::Test {
protected:
    WindowTest() { Open(); }

    // The window over the drive map's settings as they are now; `beforeStart` runs between the
    // window's construction and its start.
    void Open(const std::function<void()>& beforeStart = {}) {
        window.reset();
        form.reset();
        os = platform::MakeHostPlatform(drives.settings);
        const platform::Platform& real = os->Services();
        system = std::make_unique<StoppableSystem>(real.system);
        services = std::make_unique<platform::Platform>(
            platform::Platform{real.files, real.processes, real.clock, real.http, *system, real.ftp, real.zip,
                               real.registry, real.odbcInstaller, real.database, real.network});
        form = std::make_unique<app::TForm1>(model::Services{*services, host, drives.settings});
        form->passMilliseconds = 0;
        window = std::make_unique<MainWindow>(*form, host);
        if (beforeStart)
            beforeStart();
        window->Start();
    }

    template <typename W> W* Find(const char* name) const {
        auto* widget = window->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QTabWidget* Tabs() const { return Find<QTabWidget>("PageControl1"); }
    void ShowTab(int index) const { QTest::mouseClick(Tabs()->tabBar(), Qt::LeftButton, {}, TabCentre(index)); }
    QPoint TabCentre(int index) const { return Tabs()->tabBar()->tabRect(index).center(); }
    // A check box or radio button answers a click on its box; a push button anywhere.
    void Click(QAbstractButton* button) const {
        const bool boxed = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        const QPoint at = boxed ? QPoint(8, button->height() / 2) : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }
    QRadioButton* RadioItem(const char* group, const QString& caption) const {
        for (auto* item : Find<QWidget>(group)->findChildren<QRadioButton*>()) {
            if (item->text() == caption)
                return item;
        }
        ADD_FAILURE() << group << " has no item " << caption.toStdString();
        return nullptr;
    }
    // Every option of the run off, so that "Instalar" only writes its frame lines.
    void UncheckEverything() const {
        ShowTab(1);
        Click(Find<QCheckBox>("CheckBox15"));
        ShowTab(0);
        for (const char* name : {"CheckBox22", "CheckBox24", "CheckBox25"})
            Click(Find<QCheckBox>(name));
        Click(RadioItem("RadioGroup1", "Re-Instalar"));
    }
    // The window again, with every option of the run off, over an FTP server that takes the
    // connection and never answers.
    void OpenOnSilentServer(const test::SilentPort& silent, int connectSeconds) {
        drives.settings.ftpPort = silent.Number();
        drives.settings.ftpConnectSeconds = connectSeconds;
        Open();
        UncheckEverything();
    }
    // Pictures for a person to look at: in OLV_SCREENSHOTS when set (the test script sets it),
    // else in the system's temporary folder, never in the build tree.
    void Screenshot(const QString& name) const {
        const QString wanted = qEnvironmentVariable("OLV_SCREENSHOTS");
        const QString folder = wanted.isEmpty() ? QDir::tempPath() + "/olvaxen-screenshots" : wanted;
        QDir().mkpath(folder);
        QCoreApplication::processEvents(); // layouts settle before the picture is taken
        EXPECT_TRUE(window->grab().save(folder + "/" + name)) << name.toStdString();
    }

    const QTextEdit* Log() const { return Find<QTextEdit>("RichEdit1"); }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        for (const auto& line : form->RichEdit1.log.Lines())
            lines.push_back(line.text);
        return lines;
    }

    TempDriveMap drives;
    QtHost host;
    std::unique_ptr<platform::HostPlatform> os;
    std::unique_ptr<StoppableSystem> system;
    std::unique_ptr<platform::Platform> services;
    std::unique_ptr<app::TForm1> form;
    std::unique_ptr<MainWindow> window;
};

TEST_F(WindowTest, EveryControlHasAWidgetOfItsName) {
    for (const model::Control* control : form->AllControls())
        EXPECT_NE(window->findChild<QWidget*>(ToQString(control->Name())), nullptr) << control->Name();
    EXPECT_EQ(window->windowTitle(), ToQString(form->caption));
    EXPECT_EQ(window->size(), QSize(450, 534));
}

TEST_F(WindowTest, TheLogTakesTheRoomAWiderTallerWindowGives) {
    QCoreApplication::processEvents();
    const QSize log = Find<QWidget>("RichEdit1")->size();
    const int gauge = Find<QWidget>("Gauge2")->width();
    form->Label2.SetCaption("um nome de arquivo muito comprido que não cabe na linha da janela.zip");
    window->resize(650, 734);
    QCoreApplication::processEvents();
    EXPECT_EQ(Find<QWidget>("RichEdit1")->size(), log + QSize(200, 200));
    EXPECT_EQ(Find<QWidget>("Gauge2")->width(), gauge); // the gauges keep their width
    window->resize(450, 534);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(450, 534)); // a long caption does not widen the window
}

// Texts that are an action's only output show whole at the specified size, inside the window.
TEST_F(WindowTest, StatusesAndTransferFiguresShowWholeAtTheSpecifiedSize) {
    for (const char* gauge : {"Gauge1", "Gauge2", "Gauge3"})
        EXPECT_EQ(423, Find<QWidget>(gauge)->width()) << gauge;
    form->Label23.SetCaption("Velocidade Média do Download: 999,99 Mbps");
    form->Label6.SetCaption("Restante: 00:00:05");
    ShowTab(1);
    form->BitBtn20.Click(); // "Descobrir Servidor" finds neither the drive nor a server here
    EXPECT_EQ("\\\\SERVIDOR\\c não encontrado.   \\\\SERVER\\c não encontrado.", form->Label11.Caption());
    for (const char* name : {"Label9", "Label11"}) {
        const auto* label = Find<QLabel>(name);
        EXPECT_EQ(label->text(), label->toolTip()) << name << ": the tooltip holds the whole text";
    }
    Screenshot("tab2-discovered.png");
    for (const int tab : {0, 1}) {
        ShowTab(tab);
        QCoreApplication::processEvents();
        for (const char* name : {"Label23", "Label6", "Label9", "Label11"}) {
            const auto* label = Find<QLabel>(name);
            if (!label->isVisible())
                continue;
            const QRect text = label->contentsRect();
            const QRect needed =
                label->fontMetrics().boundingRect(text, label->wordWrap() ? int(Qt::TextWordWrap) : 0, label->text());
            EXPECT_LE(needed.width(), text.width()) << name << " " << label->text().toStdString();
            EXPECT_LE(needed.height(), text.height()) << name << " " << label->text().toStdString();
            const QRect inWindow(label->mapTo(window.get(), QPoint(0, 0)), label->size());
            EXPECT_TRUE(window->rect().contains(inWindow)) << name;
        }
    }
}

// Lines that arrive while the log shows its end stay in view: when the room shrinks (a long
// line's scroll bar, the wait line) and when they come from the second tab.
TEST_F(WindowTest, TheLogKeepsItsLastLineInView) {
    const auto lastLineShown = [this] {
        QCoreApplication::processEvents();
        const QTextBlock last = Log()->document()->lastBlock().previous();
        const QRectF box = Log()->document()->documentLayout()->blockBoundingRect(last);
        const int top = static_cast<int>(box.top()) - Log()->verticalScrollBar()->value();
        return top >= 0 && top + static_cast<int>(box.height()) <= Log()->viewport()->height();
    };
    for (int i = 0; i < 40; ++i)
        form->Log("linha " + std::to_string(i));
    form->PintaPalavras();
    EXPECT_TRUE(lastLineShown());
    form->Log("uma linha muito comprida " + std::string(300, 'x'));
    form->Label32.SetVisible(true);
    form->BitBtn21.SetVisible(true);
    EXPECT_TRUE(lastLineShown()) << "under the scroll bar or the wait line";
    ShowTab(1);
    for (int i = 0; i < 10; ++i)
        form->Log("linha de um botão " + std::to_string(i));
    ShowTab(0);
    EXPECT_TRUE(lastLineShown()) << "the second tab's lines";
}

TEST_F(WindowTest, WidgetsShowTheirModelsCaptionsHintsAndLook) {
    EXPECT_EQ(Tabs()->tabText(0), "Instalação");
    EXPECT_EQ(Tabs()->tabText(1), "Configurações avançadas");
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_EQ(Find<QPushButton>("BitBtn1")->text(), "Instalar");
    EXPECT_EQ(Find<QPushButton>("BitBtn1")->toolTip(), "Executa todos os checkbox marcados.");
    EXPECT_EQ(Find<QCheckBox>("CheckBox3")->toolTip(),
              "cria todas as pastas,\nmove pastas padrão antigo: dtv, dtf, bat para \\olvaxen\\");
    EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "C:\\");
    // FormShow put this computer's share into the server name.
    EXPECT_EQ(Find<QLineEdit>("Edit5")->text(), ToQString(form->Edit5.Text()));
    EXPECT_TRUE(Find<QLineEdit>("Edit6")->isReadOnly());

    const QWidget* group = Find<QWidget>("RadioGroup1");
    EXPECT_EQ(group->palette().color(QPalette::Window), QColor(0x32, 0x6D, 0x63));
    EXPECT_EQ(group->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(RadioItem("RadioGroup1", "1ª Instalação")->isChecked());
    EXPECT_EQ(Find<QWidget>("Label20")->font().pointSize(), 20);
    EXPECT_EQ(Find<QWidget>("Label20")->font().family(), "DejaVu Sans");
    EXPECT_EQ(Find<QProgressBar>("Gauge2")->palette().color(QPalette::Highlight), QColor(0x80, 0, 0));
    EXPECT_EQ(Find<QProgressBar>("Gauge1")->palette().color(QPalette::Base), QColor(0xD2, 0xD8, 0xEE));
    EXPECT_EQ(Find<QTextEdit>("RichEdit1")->palette().color(QPalette::Text), QColor(Qt::blue));
    for (const char* hidden : {"ListBox1", "ListBox2", "CheckListBox1"})
        EXPECT_TRUE(Find<QWidget>(hidden)->isHidden()) << hidden;
}

TEST_F(WindowTest, TodosSetsTheTwelveOptionsButNotTheShortcuts) {
    ShowTab(1);
    auto* todos = Find<QCheckBox>("CheckBox15");
    for (const bool state : {false, true}) {
        Click(todos);
        EXPECT_EQ(form->CheckBox15.Checked(), state);
        for (model::CheckBox* option : model::OptionsSetByTodos(*form)) {
            EXPECT_EQ(option->Checked(), state) << option->Name();
            EXPECT_EQ(Find<QCheckBox>(option->Name().c_str())->isChecked(), state) << option->Name();
        }
        for (const char* shortcut : {"CheckBox22", "CheckBox24", "CheckBox25"})
            EXPECT_TRUE(Find<QCheckBox>(shortcut)->isChecked()) << shortcut;
    }
}

TEST_F(WindowTest, EstacaoShowsTheSecondTabAndServidorStays) {
    Click(RadioItem("RadioGroup2", "Estação"));
    EXPECT_EQ(form->RadioGroup2.ItemIndex(), 1);
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(form->PageControl1.ActivePage(), 1);

    Screenshot("tab2.png");

    ShowTab(0);
    EXPECT_EQ(form->PageControl1.ActivePage(), 0);
    Click(RadioItem("RadioGroup2", "Servidor"));
    EXPECT_EQ(form->RadioGroup2.ItemIndex(), 0);
    EXPECT_EQ(Tabs()->currentIndex(), 0);
}

TEST_F(WindowTest, EditsFollowTheUserAndTheModel) {
    ShowTab(1);
    auto* root = Find<QLineEdit>("Edit1");
    root->selectAll();
    QTest::keyClicks(root, "S:\\");
    EXPECT_EQ(form->Edit1.Text(), "S:\\");
    form->Edit7.SetText("S:\\olvaxen\\dat\\dtvdat_s.cdd");
    EXPECT_EQ(Find<QLineEdit>("Edit7")->text(), "S:\\olvaxen\\dat\\dtvdat_s.cdd");
}

TEST_F(WindowTest, GaugesShowThePercentageOrBusyOrEmpty) {
    auto* bar = Find<QProgressBar>("Gauge1");
    form->Gauge1.SetMaxValue(200);
    form->Gauge1.SetProgress(50);
    EXPECT_EQ(bar->value(), 25);
    EXPECT_EQ(bar->text(), "25%");
    form->Gauge1.SetIndeterminate(true);
    EXPECT_EQ(bar->maximum(), 0);
    form->Gauge1.SetIndeterminate(false);
    form->Gauge1.SetMaxValue(0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);
}

// The line of a wait for a setup program shows only while the run waits, with its button.
TEST_F(WindowTest, TheWaitLineShowsWhileTheRunWaitsAndItsButtonStopsTheWait) {
    auto* label = Find<QLabel>("Label32");
    auto* button = Find<QPushButton>("BitBtn21");
    EXPECT_TRUE(label->isHidden());
    EXPECT_TRUE(button->isHidden());
    form->Label32.SetCaption("Aguardando Setup.exe (processo 4242) há 00:00:05");
    form->Label32.SetVisible(true);
    form->BitBtn21.SetVisible(true);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), "Aguardando Setup.exe (processo 4242) há 00:00:05");
    EXPECT_EQ(button->text(), "Parar de esperar");
    Click(button);
    EXPECT_TRUE(form->stopWaiting);
}

// The view shows every line of the model, with the model's keyword spans in their colours.
void ExpectLogShowsModel(const QTextEdit& view, const model::RunLog& log) {
    const QTextDocument& document = *view.document();
    ASSERT_EQ(static_cast<size_t>(document.blockCount()), log.Size() + 1); // the end is an empty line
    for (size_t i = 0; i < log.Size(); ++i) {
        const QTextBlock block = document.findBlockByNumber(static_cast<int>(i));
        EXPECT_EQ(block.text(), ToQString(log.Lines()[i].text));
        for (const auto& span : log.Lines()[i].spans) {
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + Utf16Offset(block.text(), span.start) + 1);
            EXPECT_EQ(cursor.charFormat().foreground().color(), *ToQColor(span.color)) << log.Lines()[i].text;
            EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold) << log.Lines()[i].text;
        }
    }
}

TEST_F(WindowTest, InstalarWritesTheRunIntoTheLog) {
    UncheckEverything();
    BoxAnswerer answerer("OK"); // the missing packages' extraction errors
    auto* install = Find<QPushButton>("BitBtn1");
    bool disabledDuringRun = false;
    OnceWhen watch([this] { return form->RunInProgress(); },
                   [&] { disabledDuringRun = !Find<QPushButton>("BitBtn1")->isEnabled(); });
    Click(install);

    EXPECT_TRUE(disabledDuringRun);
    EXPECT_TRUE(install->isEnabled());
    EXPECT_EQ(form->LastRunOutcome(), app::LastRun::Completed);
    const auto* view = Find<QTextEdit>("RichEdit1");
    ASSERT_GE(form->RichEdit1.log.Size(), 2u);
    // After the three lines of "Ler", performed by the window's creation.
    EXPECT_TRUE(view->document()->findBlockByNumber(3).text().startsWith("*Início: "));
    ExpectLogShowsModel(*view, form->RichEdit1.log);
    EXPECT_EQ(view->textCursor().position(), view->document()->characterCount() - 1); // caret at the end
    // The error boxes of the run took the activation; the log keeps the window's focus.
    EXPECT_EQ(view->window()->focusWidget(), view);

    Screenshot("tab1.png");
}

TEST_F(WindowTest, KeywordsArePaintedAndTheRestKeepsTheBaseLook) {
    form->Log("*** Não Concluído");
    form->PintaPalavras();
    const auto* view = Find<QTextEdit>("RichEdit1");
    ExpectLogShowsModel(*view, form->RichEdit1.log);
    // The line written here follows the lines of the window's creation.
    const QTextBlock line = view->document()->findBlockByNumber(static_cast<int>(form->RichEdit1.log.Size() - 1));
    QTextCursor cursor(line);
    cursor.setPosition(line.position() + 2); // inside "***"
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(cursor.charFormat().hasProperty(QTextFormat::ForegroundBrush));
    cursor.setPosition(line.position() + 6); // inside "Não"
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(0xFF, 0, 0));
}

TEST_F(WindowTest, CaretStaysWhenPaintingFromTheSecondTab) {
    form->Log("primeira");
    form->PintaPalavras();
    const int end = Find<QTextEdit>("RichEdit1")->textCursor().position();
    ShowTab(1);
    form->Log("segunda");
    form->PintaPalavras();
    EXPECT_EQ(Find<QTextEdit>("RichEdit1")->textCursor().position(), end);
    EXPECT_EQ(Tabs()->currentIndex(), 1);
}

// New lines appear as they are added, in the base look and never selected; the painting that
// follows gives the keywords their colours.
TEST_F(WindowTest, NewLinesArriveUnselectedInTheBaseLook) {
    form->Log("primeira");
    form->PintaPalavras();
    const int caret = Log()->textCursor().position();
    // The window's creation may have written lines of its own before these.
    const int failure = static_cast<int>(form->RichEdit1.log.Size());
    form->Log("*** Não encontrado: C:\\OLVAXEN\\exe");
    form->Log("segunda");
    EXPECT_FALSE(Log()->textCursor().hasSelection()) << Log()->textCursor().selectedText().toStdString();
    EXPECT_EQ(Log()->textCursor().position(), caret);
    const QTextBlock added = Log()->document()->findBlockByNumber(failure);
    QTextCursor inside(added);
    inside.setPosition(added.position() + 6); // inside "Não"
    EXPECT_FALSE(inside.charFormat().hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_NE(inside.charFormat().fontWeight(), QFont::Bold);

    form->PintaPalavras();
    EXPECT_FALSE(Log()->textCursor().hasSelection());
    ExpectLogShowsModel(*Log(), form->RichEdit1.log);
    inside = QTextCursor(Log()->document()->findBlockByNumber(failure));
    inside.setPosition(Log()->document()->findBlockByNumber(failure).position() + 6);
    EXPECT_EQ(inside.charFormat().foreground().color(), QColor(0xFF, 0, 0));
}

// The run aborts after its failure line; no painting of the run follows it, so the window
// paints the lines it left.
TEST_F(WindowTest, AnAbortedRunLeavesItsLastLinesPaintedAndUnselected) {
    UncheckEverything();
    ShowTab(1);
    Click(Find<QCheckBox>("CheckBox1")); // "Download cnx": the closed server makes it abort
    ShowTab(0);
    Click(Find<QPushButton>("BitBtn1"));

    EXPECT_EQ(form->LastRunOutcome(), app::LastRun::Aborted);
    EXPECT_EQ(form->RichEdit1.log.Last().rfind("*** Download cnxsetup.zip Não Concluído.", 0), 0u);
    EXPECT_FALSE(form->RichEdit1.log.Lines().back().spans.empty());
    ExpectLogShowsModel(*Log(), form->RichEdit1.log);
    EXPECT_FALSE(Log()->textCursor().hasSelection());
}

TEST_F(WindowTest, ComingBackToTheLogAfterARunOnTheSecondTabShowsItsEnd) {
    UncheckEverything();
    BoxAnswerer answerer("OK");
    ShowTab(1);
    form->BitBtn1.Click();
    EXPECT_EQ(form->LastRunOutcome(), app::LastRun::Completed);
    ShowTab(0);
    QCoreApplication::processEvents();
    EXPECT_GT(Log()->verticalScrollBar()->maximum(), 0) << "the run's lines fill more than the view";
    EXPECT_EQ(Log()->textCursor().position(), Log()->document()->characterCount() - 1);
    const QRect caret = Log()->cursorRect();
    EXPECT_TRUE(Log()->viewport()->rect().contains(caret)) << caret.y() << " of " << Log()->viewport()->height();
}

// Waits on a server that takes the connection and never answers: the window keeps drawing and
// answering, and the connection bound of the settings ends each wait.
TEST_F(WindowTest, ASilentServerKeepsTheWindowAnsweringAndEndsAtItsBound) {
    const test::SilentPort silent;
    OpenOnSilentServer(silent, 1);
    ShowTab(1);
    Click(Find<QCheckBox>("CheckBox1")); // "Download cnx": its failure aborts the run
    ShowTab(0);

    // How long the event loop went without a turn while the run waited.
    QElapsedTimer sinceLastTurn;
    qint64 longestGap = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (form->RunInProgress() && sinceLastTurn.isValid())
            longestGap = std::max(longestGap, sinceLastTurn.elapsed());
        sinceLastTurn.restart();
    });
    probe.start(10);
    Click(Find<QPushButton>("BitBtn1"));
    probe.stop();

    EXPECT_EQ(form->LastRunOutcome(), app::LastRun::Aborted);
    const std::string timedOut = "*** Erro Connect: Tempo de conexão esgotado: o servidor não respondeu em 1 s";
    const auto lines = LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), timedOut), 2) << "the support icon and the client package";
    // Events are promised every 100 ms while a server is waited for; the margin is the probe's
    // own timer on a busy machine. A frozen wait would show the whole connection bound.
    std::cout << "longest gap between event-loop turns: " << longestGap << " ms\n";
    EXPECT_LT(longestGap, 150);
}

TEST_F(WindowTest, TheCloseQuestionWorksWhileAServerKeepsTheRunWaiting) {
    const test::SilentPort silent;
    OpenOnSilentServer(silent, 600);
    BoxAnswerer answerer("Sim");
    // Closed once the run has waited a little on the support icon's server.
    QElapsedTimer waiting;
    OnceWhen closeDuringWait(
        [&] {
            if (!form->RunInProgress() || form->RichEdit1.log.Size() < 2)
                return false;
            if (!waiting.isValid())
                waiting.start();
            return waiting.elapsed() > 300;
        },
        [this] { window->close(); });
    Click(Find<QPushButton>("BitBtn1"));

    EXPECT_EQ(answerer.CloseQuestions(), 1);
    EXPECT_EQ(form->LastRunOutcome(), app::LastRun::Abandoned);
    const auto lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "*** Erro Connect: Transferência interrompida"), lines.end());
    EXPECT_FALSE(window->isVisible());
}

// A stop requested from outside (SIGTERM) during a run leaves it as a confirmed close does,
// without asking; the run says why and saves its log.
TEST_F(WindowTest, AStopRequestDuringARunSavesTheLogAndCloses) {
    const test::SilentPort silent;
    OpenOnSilentServer(silent, 600);
    BoxAnswerer answerer("Não");
    OnceWhen stopDuringRun([this] { return form->RunInProgress() && form->RichEdit1.log.Size() >= 2; },
                           [this] {
                               system->stop = platform::StopRequest{"pedido de término (SIGTERM)", 143};
                           });
    Click(Find<QPushButton>("BitBtn1"));

    EXPECT_EQ(answerer.CloseQuestions(), 0);
    EXPECT_EQ(form->LastRunOutcome(), app::LastRun::Interrupted);
    EXPECT_EQ(form->RichEdit1.log.Last(), "*** Instalação interrompida: pedido de término (SIGTERM)");
    ASSERT_FALSE(form->LastSavedLog().empty());
    EXPECT_TRUE(std::filesystem::exists(
        drives.Host("C:\\OLVAXEN\\tmp\\" + form->LastSavedLog().substr(form->LastSavedLog().rfind('\\') + 1))));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, AStopRequestWhileIdleClosesTheWindow) {
    system->stop = platform::StopRequest{"Ctrl+C (SIGINT)", 130};
    QTest::qWait(300);
    EXPECT_FALSE(window->isVisible());
}

// A request that came while the program was still setting the window up (SIGTERM at once
// after the start, on a busy machine) closes it from the event loop, not from the events the
// start lets through, after which the application's loop would have no window left to end it.
TEST_F(WindowTest, AStopRequestDuringTheStartClosesTheWindowOnlyOnceItIsRunning) {
    Open([this] {
        system->stop = platform::StopRequest{"pedido de término (SIGTERM)", 143};
        QTest::qSleep(250); // longer than the stop watch's interval
    });
    EXPECT_TRUE(window->isVisible());
    QTest::qWait(300);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, CommandLineChoicesFillTheWindow) {
    cli::Options options;
    options.root = "S:\\";
    options.letter = "T:";
    options.server = "\\\\SERVIDOR\\c";
    options.reinstall = options.station = true;
    options.boxes = {{"olvzip", true}, {"SISTEMA GERAL", false}, {"estacao e config", false}};
    std::string error;
    ASSERT_TRUE(cli::CheckNames(options, *form, error)) << error;
    cli::ApplyChoices(options, *form);

    EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "S:\\");
    EXPECT_EQ(Find<QLineEdit>("Edit4")->text(), "T:");
    EXPECT_EQ(Find<QLineEdit>("Edit5")->text(), "\\\\SERVIDOR\\c");
    EXPECT_TRUE(RadioItem("RadioGroup1", "Re-Instalar")->isChecked());
    EXPECT_TRUE(RadioItem("RadioGroup2", "Estação")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("CheckBox9")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CheckBox22")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CheckBox12")->isChecked());
}

// Qt's own texts, such as the log's context menu, speak Portuguese.
TEST_F(WindowTest, TheLogsContextMenuSpeaksPortuguese) {
    std::unique_ptr<QMenu> menu(Find<QTextEdit>("RichEdit1")->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text().remove('&');
    EXPECT_TRUE(texts.join('|').contains("Copiar")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.join('|').contains("Selecionar tudo")) << texts.join('|').toStdString();
}

TEST_F(WindowTest, ClosingDuringARunStopsTheRunThenCloses) {
    UncheckEverything();
    BoxAnswerer answerer("Sim");
    OnceWhen closeDuringRun([this] { return form->RunInProgress(); }, [this] { window->close(); });
    Click(Find<QPushButton>("BitBtn1"));

    EXPECT_EQ(answerer.CloseQuestions(), 1);
    EXPECT_EQ(form->LastRunOutcome(), app::LastRun::Abandoned);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, ClosingDuringARunAnsweredNoLetsTheRunFinish) {
    UncheckEverything();
    BoxAnswerer answerer("Não");
    OnceWhen closeDuringRun([this] { return form->RunInProgress(); }, [this] { window->close(); });
    Click(Find<QPushButton>("BitBtn1"));

    EXPECT_EQ(answerer.CloseQuestions(), 1);
    EXPECT_EQ(form->LastRunOutcome(), app::LastRun::Completed);
    EXPECT_TRUE(window->isVisible());
}

// The close question holds nothing: left open, the run goes on behind it to its end, and "Sim"
// then closes the window with nothing left to stop.
TEST_F(WindowTest, TheRunGoesOnBehindTheCloseQuestion) {
    UncheckEverything();
    QStringList asked;
    bool runGoingWhenAsked = false, runEndedBeforeTheAnswer = false, answered = false;
    QElapsedTimer open;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || answered)
            return;
        // The run's own boxes (the end of the run) are acknowledged.
        if (!box->text().startsWith("Uma instalação está em andamento.")) {
            box->buttons().front()->click();
            return;
        }
        if (!open.isValid()) {
            open.start();
            asked << box->text();
            runGoingWhenAsked = form->RunInProgress();
        }
        // A run held by the question would never end: the answer comes after a while anyway.
        if (form->RunInProgress() && open.elapsed() < 20000)
            return;
        runEndedBeforeTheAnswer = !form->RunInProgress();
        answered = true;
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == "Sim")
                return button->click();
        }
    });
    answerer.start(0);
    OnceWhen closeDuringRun([this] { return form->RunInProgress(); }, [this] { window->close(); });
    Click(Find<QPushButton>("BitBtn1"));
    QElapsedTimer waited;
    waited.start();
    while (!answered && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(runGoingWhenAsked);
    EXPECT_TRUE(runEndedBeforeTheAnswer);
    EXPECT_NE(form->LastRunOutcome(), app::LastRun::Abandoned);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, FecharClosesWhenIdleWithoutAsking) {
    BoxAnswerer answerer("Sim");
    Click(Find<QPushButton>("BitBtn19"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(answerer.texts.isEmpty());
}

TEST_F(WindowTest, CheckListCoversTheLowerPanelAndItsButtonStaysReachable) {
    ShowTab(1);
    auto* button = Find<QPushButton>("BitBtn4");
    auto* list = Find<QTableWidget>("CheckListBox1");
    Click(button);
    EXPECT_TRUE(list->isVisible());
    const QRect panel = Find<QWidget>("Panel2")->rect();
    const QRect buttonArea(button->mapTo(Find<QWidget>("Panel2"), QPoint(0, 0)), button->size());
    EXPECT_EQ(list->width(), panel.width());
    EXPECT_GT(list->height(), panel.height() / 2);
    EXPECT_FALSE(list->geometry().intersects(buttonArea)); // the list never hides its own button
    EXPECT_EQ(list->columnCount(), 2);
    EXPECT_EQ(list->item(0, 0)->text(), ToQString(form->CheckListBox1.items.front()));
    EXPECT_EQ(list->item(0, 1)->text(), ToQString(form->CheckListBox1.items[16]));
    list->item(1, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(form->CheckListBox1.checked[1]);

    Screenshot("checklist.png");

    Click(button); // the same button hides it
    EXPECT_FALSE(list->isVisible());
    Click(button);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->item(1, 0)->checkState(), Qt::Checked);

    window->resize(650, 734); // the list follows the panel and its button
    QCoreApplication::processEvents();
    const QRect movedButton(button->mapTo(Find<QWidget>("Panel2"), QPoint(0, 0)), button->size());
    EXPECT_EQ(list->width(), Find<QWidget>("Panel2")->width());
    EXPECT_FALSE(list->geometry().intersects(movedButton));
}

// "Mapear" shows its two results in one box, one per line.
TEST_F(WindowTest, MapearShowsBothResultsInOneBox) {
    ShowTab(1);
    BoxAnswerer answerer("OK");
    form->Edit4.SetText("1:");
    Click(Find<QPushButton>("BitBtn17"));
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_EQ(answerer.texts.front().toStdString(),
              "*** Err=1200 ATENÇÃO Letra inválida na rede.\nNão encontrei 1:\\olvaxen\\dat\\dtvdat_s.cdd");
}

// The scenario the Win32 window's test runs too (tests/windows/window_under_xvfb.sh), against
// the server it starts: a workstation's first installation of the programs and schemas. The
// run's lines and the gauges go to OLV_WINDOW_RESULT for the comparison of the two windows.
TEST_F(WindowTest, WindowsComparisonScenario) {
    const QString port = qEnvironmentVariable("OLV_FTP_PORT");
    const QString result = qEnvironmentVariable("OLV_WINDOW_RESULT");
    if (port.isEmpty() || result.isEmpty())
        GTEST_SKIP() << "only beside the Win32 window's test, which starts the server";
    drives.settings.ftpHost = "127.0.0.1";
    drives.settings.ftpPort = port.toInt();
    drives.settings.ftpPassword = "olvaxen-teste";
    drives.settings.ftpConnectSeconds = 5;
    drives.settings.publicAddressUrl =
        "http://127.0.0.1:" + qEnvironmentVariable("OLV_CLOSED_PORT").toStdString() + "/";
    for (const int folder : {16, 9}) // the desktop and Send To, as a Windows user has them
        std::filesystem::create_directories(drives.Host(drives.settings.specialFolders.at(folder)));
    Open();
    Click(RadioItem("RadioGroup2", "Estação"));
    auto* server = Find<QLineEdit>("Edit5");
    server->clear();
    QTest::keyClicks(server, "\\\\SERVIDOR\\c");
    ShowTab(1);
    Click(Find<QCheckBox>("CheckBox15"));
    for (const char* name : {"CheckBox3", "CheckBox5", "CheckBox7"})
        Click(Find<QCheckBox>(name));
    ShowTab(0);
    for (const char* name : {"CheckBox22", "CheckBox24", "CheckBox25"})
        Click(Find<QCheckBox>(name));
    BoxAnswerer answerer("OK");
    Click(Find<QPushButton>("BitBtn1"));

    ASSERT_NE(form->LastRunOutcome(), app::LastRun::Aborted);
    const QString text = Log()->toPlainText();
    QFile out(result);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.mid(text.indexOf("*Início: ")).toUtf8());
    out.write(QString("Gauge1=%1 Gauge2=%2 Gauge3=%3\n")
                  .arg(Find<QProgressBar>("Gauge1")->value())
                  .arg(Find<QProgressBar>("Gauge2")->value())
                  .arg(Find<QProgressBar>("Gauge3")->value())
                  .toUtf8());
}

} // namespace
} // namespace olv::qt
