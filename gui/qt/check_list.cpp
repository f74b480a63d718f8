#include "gui/qt/check_list.h"

#include "gui/qt/look.h"

#include <QEvent>
#include <QHeaderView>
#include <QSignalBlocker>

namespace olv::qt {
namespace {

constexpr int kColumns = 2;
constexpr int kGap = 3; // between the list and the control that toggles it

} // namespace

CheckListView::CheckListView(model::CheckListBox& model, QWidget* parent, QWidget* toggle)
    : QTableWidget(parent), model_(model), toggle_(toggle) {
    setColumnCount(kColumns);
    horizontalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->hide();
    setWordWrap(true);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { Ticked(item); });
    parent->installEventFilter(this);
    toggle->installEventFilter(this);
    setGeometry(Area());
}

QRect CheckListView::Area() const {
    const QRect whole = parentWidget()->rect();
    const QRect toggle(toggle_->mapTo(parentWidget(), QPoint(0, 0)), toggle_->size());
    const QRect above(whole.left(), whole.top(), whole.width(), toggle.top() - kGap - whole.top());
    const QRect below(whole.left(), toggle.bottom() + 1 + kGap, whole.width(), whole.bottom() - toggle.bottom() - kGap);
    return above.height() >= below.height() ? above : below;
}

int CheckListView::RowsPerColumn() const {
    return static_cast<int>((model_.items.size() + kColumns - 1) / kColumns);
}

void CheckListView::Refresh() {
    const QSignalBlocker quiet(this);
    if (shownItems_ != model_.items.size())
        Rebuild();
    for (size_t i = 0; i < model_.items.size(); ++i) {
        QTableWidgetItem* cell = item(static_cast<int>(i) % RowsPerColumn(), static_cast<int>(i) / RowsPerColumn());
        cell->setText(ToQString(model_.items[i]));
        const bool ticked = i < model_.checked.size() && model_.checked[i];
        cell->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    resizeRowsToContents();
    if (model_.Visible())
        raise();
}

void CheckListView::Rebuild() {
    shownItems_ = model_.items.size();
    clearContents();
    setRowCount(RowsPerColumn());
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto* cell = new QTableWidgetItem;
            const bool used = static_cast<size_t>(column * rowCount() + row) < model_.items.size();
            cell->setFlags(used ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags);
            setItem(row, column, cell);
        }
    }
}

void CheckListView::Ticked(QTableWidgetItem* item) {
    const size_t index = static_cast<size_t>(item->column() * RowsPerColumn() + item->row());
    if (index >= model_.items.size())
        return;
    if (model_.checked.size() < model_.items.size())
        model_.checked.resize(model_.items.size(), false);
    model_.checked[index] = item->checkState() == Qt::Checked;
}

bool CheckListView::eventFilter(QObject* watched, QEvent* event) {
    const bool moved = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    if ((watched == parent() || watched == toggle_) && moved)
        setGeometry(Area());
    return QTableWidget::eventFilter(watched, event);
}

void CheckListView::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    resizeRowsToContents(); // wrapped rows need another height at another width
}

} // namespace olv::qt
