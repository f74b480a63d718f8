// "Instalação": the banner, the kind of installation, the shortcuts, "Instalar", the progress
// bars and the run log, which takes whatever height the window has left.
#include "gui/qt/bindings.h"
#include "gui/qt/log_view.h"
#include "gui/qt/tabs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace olv::qt {
namespace {

constexpr int kGaugeWidth = 423;

// A soft vertical gradient in place of the original's stretched background picture.
class GradientWidget : public QWidget {
public:
    GradientWidget(QColor top, QColor bottom, QWidget* parent) : QWidget(parent), top_(top), bottom_(bottom) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, top_);
        gradient.setColorAt(1, bottom_);
        QPainter(this).fillRect(rect(), gradient);
    }

private:
    QColor top_;
    QColor bottom_;
};

QVBoxLayout* Column(QWidget* parent, int margin, int spacing) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

// The banner and its two lines of products, on a dark band that the yellow and silver need.
QWidget* Banner(app::TForm1& form, Bindings& b, QWidget* parent) {
    auto* band = new GradientWidget(QColor(0x16, 0x2f, 0x4a), QColor(0x2a, 0x52, 0x70), parent);
    auto* layout = Column(band, 4, 0);
    for (model::Label* model : {&form.Label20, &form.Label31}) {
        QLabel* label = b.Label(*model, band);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    return band;
}

QLayout* KindOfInstallation(app::TForm1& form, Bindings& b, QWidget* page) {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(b.RadioGroup(form.RadioGroup1, page), 1);
    row->addWidget(b.RadioGroup(form.RadioGroup2, page), 1);
    return row;
}

// The three desktop shortcuts: a bare box beside its label.
QLayout* Shortcuts(app::TForm1& form, Bindings& b, QWidget* page) {
    const std::pair<model::CheckBox*, model::Label*> rows[] = {
        {&form.CheckBox22, &form.Label25}, {&form.CheckBox24, &form.Label26}, {&form.CheckBox25, &form.Label27}};
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    for (const auto& [box, caption] : rows) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(b.CheckBox(*box, page));
        row->addWidget(b.Label(*caption, page), 1);
        column->addLayout(row);
    }
    return column;
}

QLayout* Actions(app::TForm1& form, Bindings& b, QWidget* page) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    QPushButton* install = b.Button(form.BitBtn1, page);
    install->setFixedSize(182, 60);
    install->setIcon(page->style()->standardIcon(QStyle::SP_DialogApplyButton));
    install->setIconSize(QSize(32, 32));
    row->addWidget(install);
    row->addLayout(Shortcuts(form, b, page), 1);
    QPushButton* close = b.Button(form.BitBtn19, page);
    close->setIcon(page->style()->standardIcon(QStyle::SP_DialogCloseButton));
    row->addWidget(close, 0, Qt::AlignBottom);
    return row;
}

// The gauges keep their width whatever the window's; their captions and the transfer figures
// sit in the same column, each figure on a line of its own so that it shows whole.
QWidget* Gauges(app::TForm1& form, Bindings& b, QWidget* page) {
    auto* column = new QWidget(page);
    column->setFixedWidth(kGaugeWidth);
    auto* layout = Column(column, 0, 4);
    const std::pair<model::Label*, model::Gauge*> rows[] = {
        {&form.Label14, &form.Gauge2}, {&form.Label21, &form.Gauge1}, {&form.Label22, &form.Gauge3}};
    for (const auto& [caption, gauge] : rows) {
        layout->addWidget(b.Label(*caption, column));
        QProgressBar* bar = b.Gauge(*gauge, column);
        bar->setFixedHeight(18);
        layout->addWidget(bar);
    }
    layout->addWidget(Elastic(b.Label(form.Label23, column)));
    layout->addWidget(Elastic(b.Label(form.Label2, column)));
    return column;
}

// Shown only while the run waits for a setup program.
QLayout* WaitLine(app::TForm1& form, Bindings& b, QWidget* page) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(Elastic(b.Label(form.Label32, page)), 1);
    row->addWidget(b.Button(form.BitBtn21, page));
    return row;
}

} // namespace

QLabel* Elastic(QLabel* label) {
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

FirstTab BuildFirstTab(app::TForm1& form, Bindings& b, QWidget* parent) {
    auto* page = new GradientWidget(QColor(0xee, 0xf2, 0xfa), QColor(0xd3, 0xdb, 0xec), parent);
    auto* layout = Column(page, 6, 4);
    layout->addWidget(Banner(form, b, page));
    QLabel* products = b.Label(form.Label10, page);
    products->setAlignment(Qt::AlignCenter);
    layout->addWidget(products);
    layout->addLayout(KindOfInstallation(form, b, page));
    layout->addLayout(Actions(form, b, page));
    layout->addWidget(Gauges(form, b, page), 0, Qt::AlignHCenter);
    layout->addLayout(WaitLine(form, b, page));
    auto* log = new LogView(form.RichEdit1, page);
    b.Bind(form.RichEdit1, log, {QPalette::Text, QPalette::Base, false});
    layout->addWidget(log, 1);
    return {page, log};
}

} // namespace olv::qt
