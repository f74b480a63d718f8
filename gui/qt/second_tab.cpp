// "Configurações avançadas": the advice panel above; below it the site fields, the data source
// displays, the maintenance buttons and the options of the run. The check list, when shown,
// covers the lower panel.
#include "gui/qt/bindings.h"
#include "gui/qt/check_list.h"
#include "gui/qt/tabs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>

namespace olv::qt {
namespace {

QWidget* AdvicePanel(app::TForm1& form, Bindings& b, QWidget* parent) {
    QFrame* panel = b.Panel(form.Panel1, parent);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(b.Label(form.Label19, panel), 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(b.Button(form.Button1, panel));
    buttons->addWidget(b.Button(form.BitBtn20, panel));
    row->addLayout(buttons);
    return panel;
}

// Install root, server, drive letter and the data dictionaries, in three columns:
// caption, field, and a button or note beside the field.
QGridLayout* SiteFields(app::TForm1& form, Bindings& b, QWidget* panel) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(1, 1);
    int row = 0;
    grid->addWidget(b.Label(form.Label13, panel), row, 0);
    auto* root = new QHBoxLayout;
    QLineEdit* rootEdit = b.Edit(form.Edit1, panel);
    rootEdit->setMaximumWidth(90);
    root->addWidget(rootEdit);
    root->addWidget(b.Label(form.Label5, panel), 1);
    grid->addLayout(root, row++, 1, 1, 2);

    grid->addWidget(b.Label(form.Label24, panel), row, 0);
    grid->addWidget(b.Edit(form.Edit5, panel), row++, 1, 1, 2);

    grid->addWidget(b.Label(form.Label12, panel), row, 0);
    auto* letter = new QHBoxLayout;
    QLineEdit* letterEdit = b.Edit(form.Edit4, panel);
    letterEdit->setMaximumWidth(40);
    letter->addWidget(letterEdit);
    letter->addWidget(b.Button(form.BitBtn17, panel));
    letter->addWidget(b.Label(form.Label9, panel), 1);
    grid->addLayout(letter, row++, 1, 1, 2);
    // The server's status names two candidates: a row of its own, wrapped, so that it shows whole.
    QLabel* server = b.Label(form.Label11, panel);
    server->setWordWrap(true);
    grid->addWidget(server, row++, 1, 1, 2);

    grid->addWidget(b.Label(form.Label6, panel), row, 0);
    grid->addWidget(b.Edit(form.Edit6, panel), row, 1);
    grid->addWidget(b.Label(form.Label1, panel), row++, 2);
    grid->addWidget(b.Button(form.BitBtn15, panel), row, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(b.Edit(form.Edit8, panel), row, 1);
    grid->addWidget(b.Label(form.Label8, panel), row++, 2);
    grid->addWidget(b.Edit(form.Edit11, panel), row, 1);
    grid->addWidget(b.Label(form.Label29, panel), row++, 2);

    grid->addWidget(b.Label(form.Label7, panel), row, 0);
    grid->addWidget(b.Edit(form.Edit7, panel), row, 1);
    grid->addWidget(b.Button(form.BitBtn14, panel), row++, 2);
    grid->addWidget(Elastic(b.Label(form.Label16, panel)), row++, 1, 1, 2);
    return grid;
}

// The maintenance buttons, as rows of a four-column grid: {button, columns it spans}.
QGridLayout* MaintenanceButtons(app::TForm1& form, Bindings& b, QWidget* panel) {
    const std::vector<std::vector<std::pair<model::Button*, int>>> rows = {
        {{&form.BitBtn3, 2}, {&form.BitBtn16, 2}},
        {{&form.Button2, 2}, {&form.BitBtn18, 2}},
        {{&form.BitBtn10, 1}, {&form.BitBtn11, 1}, {&form.BitBtn7, 1}, {&form.BitBtn8, 1}},
        {{&form.BitBtn9, 1}, {&form.BitBtn13, 1}, {&form.BitBtn4, 1}, {&form.BitBtn12, 1}},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        int column = 0;
        for (const auto& [button, span] : rows[row]) {
            grid->addWidget(b.Button(*button, panel), row, column, 1, span);
            column += span;
        }
    }
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);
    // The checks before and after a run, in one row: each as wide as its caption needs.
    auto* checks = new QHBoxLayout;
    checks->setSpacing(3);
    for (const auto& [button, share] : model::CheckButtons(form))
        checks->addWidget(b.Button(*button, panel), share);
    grid->addLayout(checks, static_cast<int>(rows.size()), 0, 1, 4);
    return grid;
}

// "Todos" above the twelve options it sets, in three columns.
QGridLayout* Options(app::TForm1& form, Bindings& b, QWidget* panel) {
    constexpr int kColumns = 3;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    grid->addWidget(b.CheckBox(form.CheckBox15, panel), 0, 0);
    const auto options = model::OptionsSetByTodos(form);
    const int perColumn = static_cast<int>((options.size() + kColumns - 1) / kColumns);
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        grid->addWidget(b.CheckBox(*options[i], panel), 1 + i % perColumn, i / perColumn);
    return grid;
}

QWidget* SitePanel(app::TForm1& form, Bindings& b, QWidget* parent) {
    QFrame* panel = b.Panel(form.Panel2, parent);
    auto* layout = new QVBoxLayout(panel);
    // Tight enough that the page fits the window's own size with the row of checks.
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(3);
    layout->addLayout(SiteFields(form, b, panel));
    layout->addLayout(MaintenanceButtons(form, b, panel));
    layout->addLayout(Options(form, b, panel));
    layout->addStretch(1);
    // The hidden lists hold data for the handlers; they take no room.
    layout->addWidget(b.ListBox(form.ListBox1, panel));
    layout->addWidget(b.ListBox(form.ListBox2, panel));
    auto* checkList = new CheckListView(form.CheckListBox1, panel, panel->findChild<QWidget*>("BitBtn4"));
    b.Bind(form.CheckListBox1, checkList, {QPalette::Text, QPalette::Base, false},
           [checkList] { checkList->Refresh(); });
    return panel;
}

} // namespace

QWidget* BuildSecondTab(app::TForm1& form, Bindings& b, QWidget* parent) {
    // Fonts larger than the original's may need more room than the window has; then the page scrolls.
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(3);
    layout->addWidget(AdvicePanel(form, b, content));
    layout->addWidget(SitePanel(form, b, content), 1);
    scroll->setWidget(content);
    return scroll;
}

} // namespace olv::qt
