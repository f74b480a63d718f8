#include "gui/qt/log_view.h"

#include "gui/qt/look.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace olv::qt {

LogView::LogView(app::RichEdit& model, QWidget* parent) : QTextEdit(parent), model_(model) {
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
    SetCaret(QTextCursor(document()));
}

LogView::~LogView() {
    model_.log.RemoveObserver(this);
}

// Every line ends with a line break, so the end of the text lies at the start of an empty line.
void LogView::LineAppended(const app::LogLine& line) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(ToQString(line.text), QTextCharFormat());
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
}

void LogView::LinesPainted(size_t first, size_t end) {
    for (size_t i = first; i < end; ++i)
        PaintLine(i);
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
    SetCaret(cursor);
    if (isVisible())
        setFocus();
}

// Lines added later do not carry the caret along: it stays until the next painting moves it.
void LogView::SetCaret(QTextCursor cursor) {
    cursor.setKeepPositionOnInsert(true);
    setTextCursor(cursor);
}

} // namespace olv::qt
