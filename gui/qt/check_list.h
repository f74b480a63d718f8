#pragma once
// The check list: its rows in two columns, filled column by column, each with a tick box. When
// shown it lies in front of its parent's other controls, over the larger part of the parent
// above or below the control that shows and hides it, so that control stays reachable.
#include "model/controls.h"

#include <QTableWidget>

namespace olv::qt {

class CheckListView : public QTableWidget {
public:
    // `toggle` is a control inside `parent`.
    CheckListView(model::CheckListBox& model, QWidget* parent, QWidget* toggle);
    // Draws the model's rows and ticks again.
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int RowsPerColumn() const;
    // Where the list lies in its parent.
    QRect Area() const;
    void Rebuild();
    void Ticked(QTableWidgetItem* item);

    model::CheckListBox& model_;
    QWidget* toggle_;
    size_t shownItems_ = static_cast<size_t>(-1);
};

} // namespace olv::qt
