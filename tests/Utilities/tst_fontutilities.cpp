// SPDX-License-Identifier: BSD-3-Clause
#include <Utilities/FontUtilities.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

using Velmar::Utilities::FontUtilities;

class tst_FontUtilities : public QObject
{
    Q_OBJECT

private slots:
    void sizesScaleWithTheHeight()
    {
        QFont pixelFont;
        // A pixel-sized font: doubling the text's bounding height must double the ratio to 2 and
        // the pixel size from 20 to 40.
        pixelFont.setPixelSize(20);
        const QString text = QStringLiteral("Hg");
        const double textHeight = QFontMetricsF(pixelFont).boundingRect(text).height();
        QVERIFY(textHeight > 0);
        QCOMPARE(FontUtilities::heightToTextHeightRatio(pixelFont, 2 * textHeight, text), 2.0);
        QCOMPARE(FontUtilities::heightToPixelSize(pixelFont, 2 * textHeight, text), 40);
        const double lineHeight = QFontMetricsF(pixelFont).height();
        // With an empty text the ratio is taken against the font's line height, so passing that
        // height gives exactly 1.
        QCOMPARE(FontUtilities::heightToTextHeightRatio(pixelFont, lineHeight, QString()), 1.0);
        // A font sized in pixels has no point size, and the other way round.
        QCOMPARE(FontUtilities::heightToPointSizeF(pixelFont, 10, text), -1.0);

        QFont pointFont;
        pointFont.setPointSizeF(12);
        // A font sized in points has no pixel size, so -1 is returned.
        QCOMPARE(FontUtilities::heightToPixelSize(pointFont, 10, text), -1);
        const double pointHeight = QFontMetricsF(pointFont).boundingRect(text).height();
        // Half the bounding height of a 12-point font must give 6 points.
        QCOMPARE(FontUtilities::heightToPointSizeF(pointFont, pointHeight / 2, text), 6.0);
    }
};

// QTEST_MAIN builds a QGuiApplication, which font metrics need.
QTEST_MAIN(tst_FontUtilities)
#include "tst_fontutilities.moc"
