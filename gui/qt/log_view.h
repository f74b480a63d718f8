#pragma once
// The run log's view: lines appear as they are added, keywords take their colour when the log
// is painted, and the caret goes where the painting put it.
#include "app/form_model.h"

#include <QTextCursor>
#include <QTextEdit>

namespace olv::qt {

class LogView : public QTextEdit, public app::RunLogObserver {
public:
    LogView(app::RichEdit& model, QWidget* parent);
    ~LogView() override;

    void LineAppended(const app::LogLine& line) override;
    void LinesPainted(size_t first, size_t end) override;
    // Puts the caret on the model's caret line and scrolls it into view, if the model moved it.
    void SyncCaret();

private:
    void PaintLine(size_t index);
    void SetCaret(QTextCursor cursor);

    app::RichEdit& model_;
    size_t shownCaret_ = 0;
};

} // namespace olv::qt
