#include "gui/qt/bindings.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>
#include <exception>

namespace olv::qt {
namespace {

const ColorRoles kEditRoles{QPalette::Text, QPalette::Base, false};
const ColorRoles kButtonRoles{QPalette::ButtonText, QPalette::Button, false};
// The gauge's "font colour" is the colour of its bar.
const ColorRoles kGaugeRoles{QPalette::Highlight, QPalette::Base, false};

} // namespace

Bindings::Bindings(model::FormModel& form) : form_(form) {
    form_.SetObserver(this);
}

Bindings::~Bindings() {
    form_.SetObserver(nullptr);
}

void Bindings::Bind(model::Control& model, QWidget* widget, ColorRoles roles, std::function<void()> refresh) {
    widget->setObjectName(ToQString(model.Name()));
    const auto& binding =
        bindings_.insert_or_assign(&model, Binding{widget, roles, widget->palette(), std::move(refresh)}).first->second;
    Refresh(model, binding);
}

void Bindings::ControlChanged(const model::Control& control) {
    const auto it = bindings_.find(&control);
    if (it != bindings_.end())
        Refresh(control, it->second);
}

void Bindings::Refresh(const model::Control& control, const Binding& binding) {
    QWidget* widget = binding.widget;
    ApplyLook(widget, control, binding.base, binding.roles);
    widget->setToolTip(JoinLines(control.hint));
    widget->setEnabled(control.Enabled());
    if (widget->isHidden() == control.Visible())
        widget->setVisible(control.Visible());
    if (binding.refresh)
        binding.refresh();
}

void Bindings::Perform(const std::function<void()>& action) const {
    try {
        action();
    } catch (const std::exception& error) {
        form_.Host().ShowMessage(error.what());
    }
}

QLabel* Bindings::Label(model::Label& model, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    Bind(model, label, {}, [label, &model] { label->setText(ToQString(model.Caption())); });
    return label;
}

QLineEdit* Bindings::Edit(model::Edit& model, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    QObject::connect(edit, &QLineEdit::textEdited,
                     [&model](const QString& text) { model.SetText(text.toStdString()); });
    Bind(model, edit, kEditRoles, [edit, &model] {
        edit->setReadOnly(model.readOnly);
        // Only a change from elsewhere is written back, so typing keeps its cursor.
        if (const QString text = ToQString(model.Text()); edit->text() != text)
            edit->setText(text);
    });
    return edit;
}

QCheckBox* Bindings::CheckBox(model::CheckBox& model, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    QObject::connect(box, &QCheckBox::clicked, [this, &model] { Perform([&model] { model.Toggle(); }); });
    Bind(model, box, {}, [box, &model] {
        const QSignalBlocker quiet(box);
        box->setText(ToQString(model.Caption()));
        box->setChecked(model.Checked());
    });
    return box;
}

QPushButton* Bindings::Button(model::Button& model, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, [this, &model] { Perform([&model] { model.Click(); }); });
    Bind(model, button, kButtonRoles, [button, &model] { button->setText(ToQString(model.Caption())); });
    return button;
}

QFrame* Bindings::RadioGroup(model::RadioGroup& model, QWidget* parent) {
    auto* group = new QFrame(parent);
    group->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 4, 8, 4);
    std::vector<QRadioButton*> buttons;
    const int columns = std::max(1, model.Columns());
    for (int i = 0; i < static_cast<int>(model.Items().size()); ++i) {
        auto* button = new QRadioButton(ToQString(model.Items()[i]), group);
        QObject::connect(button, &QRadioButton::clicked,
                         [this, &model, i] { Perform([&model, i] { model.SetItemIndex(i); }); });
        grid->addWidget(button, i / columns, i % columns);
        buttons.push_back(button);
    }
    Bind(model, group, {}, [buttons, &model] {
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
            // An exclusive button refuses to be unchecked; "no item selected" must still show.
            buttons[i]->setAutoExclusive(false);
            buttons[i]->setChecked(i == model.ItemIndex());
            buttons[i]->setAutoExclusive(true);
        }
    });
    return group;
}

QProgressBar* Bindings::Gauge(model::Gauge& model, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setAlignment(Qt::AlignCenter);
    bar->setFormat("%p%");
    bar->setTextVisible(true);
    Bind(model, bar, kGaugeRoles, [bar, &model] {
        // The bar counts in percent, so that byte counts beyond an int fit.
        bar->setRange(0, model.Indeterminate() ? 0 : 100);
        bar->setValue(model.Indeterminate() ? 0 : model.PercentDone());
    });
    return bar;
}

QListWidget* Bindings::ListBox(model::ListBox& model, QWidget* parent) {
    auto* list = new QListWidget(parent);
    Bind(model, list, kEditRoles, [list, &model] {
        list->clear();
        for (const auto& item : model.items)
            list->addItem(ToQString(item));
    });
    return list;
}

QFrame* Bindings::Panel(model::Panel& model, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    Bind(model, panel, {});
    return panel;
}

QTabWidget* Bindings::PageControl(model::PageControl& model, QWidget* parent, const std::vector<QWidget*>& pages) {
    auto* tabs = new QTabWidget(parent);
    for (size_t i = 0; i < pages.size(); ++i)
        tabs->addTab(pages[i], i < model.Captions().size() ? ToQString(model.Captions()[i]) : QString());
    QObject::connect(tabs, &QTabWidget::currentChanged,
                     [this, &model](int index) { Perform([&model, index] { model.SetActivePage(index); }); });
    Bind(model, tabs, {}, [tabs, &model] {
        const QSignalBlocker quiet(tabs);
        tabs->setCurrentIndex(model.ActivePage());
    });
    return tabs;
}

} // namespace olv::qt
