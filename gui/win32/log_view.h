#pragma once
// The run log's view, a rich edit control: lines appear in the base colours as they are added,
// keywords take their colour and weight when the log is painted, and the caret goes where the
// painting put it.
#include "model/form_model.h"
#include "platform/win32/windows_api.h"

#include <vector>

namespace olv::winui {

class LogView : public model::RunLogObserver {
public:
    LogView(model::RichEdit& model, HWND parent, RECT area);
    ~LogView() override;
    LogView(const LogView&) = delete;
    LogView& operator=(const LogView&) = delete;

    HWND Window() const { return window_; }
    // The base font and colours of the model, on the whole text.
    void Restyle();
    void LineAppended(const model::LogLine& line) override;
    void LinesPainted(size_t first, size_t end) override;
    // Puts the caret on the model's caret line and scrolls it into view, if the model moved it.
    void SyncCaret();
    // Lines painted or added while the log could not be seen were never scrolled to: coming back
    // to the log shows its end.
    void Shown();
    // Whether the view shows the text's end (its last line above the lower edge).
    bool ShowsEnd() const;
    // Scrolls to the text's end: for a view that showed it when the room for the text shrank.
    void ShowEnd();

private:
    void PaintLine(size_t index);
    void SetFormat(LONG start, LONG end, COLORREF color, bool bold);

    model::RichEdit& model_;
    HWND window_;
    std::vector<LONG> starts_; // where each line starts, in the control's characters
    LONG end_ = 0;
    size_t shownCaret_ = 0;
    bool paintedUnseen_ = false;
    bool addedUnseen_ = false;
};

} // namespace olv::winui
