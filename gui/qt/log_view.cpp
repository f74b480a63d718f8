#include "gui/qt/log_view.h"

#include "gui/qt/look.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace olv::qt {

LogView::LogView(model::RichEdit& model, QWidget* parent) : QTextEdit(parent), model_(model) {
    setReadOnly(true);
    setAcceptRichText(false);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::NoWrap); // both scroll bars, one log line per line
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const auto& lines = model_.log.Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        LineAppended(lines[i]);
        PaintLine(i);
    }
    model_.log.AddObserver(this);
    setTextCursor(QTextCursor(document()));
    QScrollBar* down = verticalScrollBar();
    connect(down, &QScrollBar::valueChanged, this, [this, down](int value) { showingEnd_ = value >= down->maximum(); });
    connect(down, &QScrollBar::rangeChanged, this, [this] { KeepEndInView(); });
}

void LogView::KeepEndInView() {
    if (showingEnd_)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

LogView::~LogView() {
    model_.log.RemoveObserver(this);
}

// Every line ends with a line break, so the end of the text lies at the start of an empty line.
// Lines added later do not carry the caret along: it stays until the next painting moves it.
// An insertion at the caret would move the caret's anchor past the new text and select it, so
// the caret and the view are put back as they were.
void LogView::LineAppended(const model::LogLine& line) {
    if (!isVisible())
        addedUnseen_ = true;
    const bool showingEnd = showingEnd_;
    const QTextCursor caret = textCursor();
    const int anchor = caret.anchor();
    const int position = caret.position();
    const int across = horizontalScrollBar()->value();
    const int down = verticalScrollBar()->value();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(ToQString(line.text), QTextCharFormat());
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    const QTextCursor moved = textCursor();
    if (moved.anchor() != anchor || moved.position() != position) {
        QTextCursor kept(document());
        kept.setPosition(anchor);
        kept.setPosition(position, QTextCursor::KeepAnchor);
        setTextCursor(kept);
        horizontalScrollBar()->setValue(across);
        verticalScrollBar()->setValue(down);
    }
    showingEnd_ = showingEnd;
    KeepEndInView();
}

void LogView::LinesPainted(size_t first, size_t end) {
    for (size_t i = first; i < end; ++i)
        PaintLine(i);
    if (!isVisible())
        paintedUnseen_ = true;
}

void LogView::showEvent(QShowEvent* event) {
    QTextEdit::showEvent(event);
    if (addedUnseen_) {
        addedUnseen_ = false;
        showingEnd_ = true;
        KeepEndInView();
    }
    if (!paintedUnseen_)
        return;
    paintedUnseen_ = false;
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    ensureCursorVisible();
}

void LogView::PaintLine(size_t index) {
    const QTextBlock block = document()->findBlockByNumber(static_cast<int>(index));
    if (!block.isValid() || index >= model_.log.Size())
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.setCharFormat(QTextCharFormat()); // painting again starts from the base look
    const QString text = block.text();
    for (const auto& span : model_.log.Lines()[index].spans) {
        QTextCharFormat format;
        if (const auto color = ToQColor(span.color))
            format.setForeground(*color);
        format.setFontWeight(span.bold ? QFont::Bold : QFont::Normal);
        cursor.setPosition(block.position() + Utf16Offset(text, span.start));
        cursor.setPosition(block.position() + Utf16Offset(text, span.start + span.length), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
}

void LogView::SyncCaret() {
    if (model_.caretLine == shownCaret_)
        return;
    shownCaret_ = model_.caretLine;
    const QTextBlock block = document()->findBlockByNumber(static_cast<int>(model_.caretLine));
    QTextCursor cursor(document());
    if (block.isValid())
        cursor.setPosition(block.position());
    else
        cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    if (isVisible())
        setFocus();
}

} // namespace olv::qt
