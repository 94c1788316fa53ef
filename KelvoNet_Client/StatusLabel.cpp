// SPDX-License-Identifier: BSD-3-Clause
#include "StatusLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace Velmar {
namespace Tester {

StatusLabel::StatusLabel(QWidget* parent) : QLabel(parent)
{
    // Error texts and refused input are shown as they are, never as markup.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StatusLabel::setStatusText(const QString& text)
{
    setText(text);
    setToolTip(text);
    update();
}

QStringList StatusLabel::shownLines() const
{
    const QFontMetrics metrics(font());
    const int width = qMax(1, contentsRect().width());
    const int lineCount = qMax(1, contentsRect().height() / metrics.lineSpacing());
    QStringList paragraphs;
    const QStringList parts = text().split(QLatin1Char('\n'));
    for (const QString& part : parts)
        paragraphs << part.trimmed();

    QStringList shown;
    for (int p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs.at(p);
        QTextLayout layout(paragraph, font());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (shown.size() == lineCount - 1) {
                // The last line that fits takes everything left, cut with an ellipsis.
                QStringList rest{paragraph.mid(line.textStart())};
                rest += paragraphs.mid(p + 1);
                rest.removeAll(QString());
                layout.endLayout();
                shown << metrics.elidedText(rest.join(QLatin1Char(' ')), Qt::ElideRight, width);
                return shown;
            }
            shown << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return shown;
}

QSize StatusLabel::sizeHint() const
{
    // Room for most details where there is room at all.
    return QSize(PREFERRED_WIDTH, minimumHeight());
}

QSize StatusLabel::minimumSizeHint() const
{
    // Not the text's width: a longer translation or error must not widen the window.
    return QSize(MINIMUM_WIDTH, minimumHeight());
}

void StatusLabel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QStringList lines = shownLines();
    const int spacing = fontMetrics().lineSpacing();
    const QRect area = contentsRect();
    int top = area.top() + (area.height() - spacing * lines.size()) / 2;
    for (const QString& line : lines) {
        painter.drawText(QRect(area.left(), top, area.width(), spacing), Qt::AlignCenter, line);
        top += spacing;
    }
}

} // namespace Tester
} // namespace Velmar
