// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QLabel>
#include <QStringList>

namespace Velmar {
namespace Tester {

/**
 * A connection state label whose height never follows its text: the text is wrapped into
 * the lines that fit, the last of them elided, and the whole text is its tooltip. A long
 * error therefore never pushes the widgets beside it apart. text() stays the whole text.
 */
class StatusLabel : public QLabel
{
    Q_OBJECT

public:
    /** Labels are never narrower than this. */
    static const int MINIMUM_WIDTH = 200;
    static const int PREFERRED_WIDTH = 250;

    explicit StatusLabel(QWidget* parent = nullptr);

    /** Shows @p text, as much of it as fits, with the whole of it as the tooltip. */
    void setStatusText(const QString& text);
    /** The lines as painted at the label's current size. */
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Tester
} // namespace Velmar
