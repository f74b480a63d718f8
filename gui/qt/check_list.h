#pragma once
// The check list: its rows in two columns, filled column by column, each with a tick box. When
// shown it lies over the whole of its parent, in front of the parent's other controls.
#include "app/controls.h"

#include <QTableWidget>

namespace olv::qt {

class CheckListView : public QTableWidget {
public:
    CheckListView(app::CheckListBox& model, QWidget* parent);
    // Draws the model's rows and ticks again.
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int RowsPerColumn() const;
    void Rebuild();
    void Ticked(QTableWidgetItem* item);

    app::CheckListBox& model_;
    size_t shownItems_ = static_cast<size_t>(-1);
};

} // namespace olv::qt
