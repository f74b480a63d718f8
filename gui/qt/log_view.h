#pragma once
// The run log's view: lines appear in the base colours as they are added, keywords take their
// colour when the log is painted, and the caret goes where the painting put it.
#include "model/form_model.h"

#include <QTextCursor>
#include <QTextEdit>

namespace olv::qt {

class LogView : public QTextEdit, public model::RunLogObserver {
public:
    LogView(model::RichEdit& model, QWidget* parent);
    ~LogView() override;

    void LineAppended(const model::LogLine& line) override;
    void LinesPainted(size_t first, size_t end) override;
    // Puts the caret on the model's caret line and scrolls it into view, if the model moved it.
    void SyncCaret();

protected:
    // Lines painted or added while the log could not be seen were never scrolled to: coming
    // back to the log shows its end.
    void showEvent(QShowEvent* event) override;

private:
    void PaintLine(size_t index);
    // A view showing the log's end keeps showing it: when lines are added and when the room
    // for the text shrinks (a scroll bar or the wait line appearing).
    void KeepEndInView();

    model::RichEdit& model_;
    size_t shownCaret_ = 0;
    bool paintedUnseen_ = false;
    bool addedUnseen_ = false;
    bool showingEnd_ = true;
};

} // namespace olv::qt
