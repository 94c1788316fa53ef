// SPDX-License-Identifier: BSD-3-Clause
#include <Utilities/WidgetUtilities.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

using Velmar::Utilities::WidgetUtilities;

class tst_WidgetUtilities : public QObject
{
    Q_OBJECT

private slots:
    void nullWidgetsAreIgnored()
    {
        // A null widget is reported as not on top, and each of the setter calls below is expected
        // to return without crashing when handed nullptr.
        QVERIFY(!WidgetUtilities::isWidgetOnTop(nullptr));
        WidgetUtilities::setWindgetOnTop(nullptr, true);
        WidgetUtilities::moveToTop(nullptr, true, false);
        WidgetUtilities::changeTextEditTextDirection(nullptr, Qt::RightToLeft);
    }

    // Changing window flags hides a window; it must come back.
    void onTopKeepsWindowShownWithIcon()
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        QApplication::setWindowIcon(QIcon(pixmap));
        QWidget window;
        window.show();
        // Waiting for exposure makes sure the flag change acts on a window that is really mapped,
        // not one still on its way to the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        WidgetUtilities::setWindgetOnTop(&window, true);
        QVERIFY(WidgetUtilities::isWidgetOnTop(&window));
        QVERIFY(window.isVisible());
        QVERIFY(!window.windowIcon().isNull());

        WidgetUtilities::setWindgetOnTop(&window, false);
        QVERIFY(!WidgetUtilities::isWidgetOnTop(&window));
        QVERIFY(window.isVisible());

        // A widget that was never shown still takes the on-top flag, but setWindgetOnTop must not
        // make it visible.
        QWidget hidden;
        WidgetUtilities::setWindgetOnTop(&hidden, true);
        QVERIFY(WidgetUtilities::isWidgetOnTop(&hidden));
        QVERIFY(!hidden.isVisible());
    }

    void moveToTopRestoresAndActivates_data()
    {
        QTest::addColumn<bool>("force");
        QTest::newRow("plain") << false;
        QTest::newRow("forced") << true;
    }

    void moveToTopRestoresAndActivates()
    {
        QFETCH(bool, force);
        QWidget window;
        QWidget other;
        window.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        window.setWindowState(Qt::WindowMinimized);

        WidgetUtilities::moveToTop(&window, force, false);
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));
        // QTRY_VERIFY polls because the window system activates windows asynchronously.
        QTRY_VERIFY(window.isActiveWindow());
    }

    void desktopCoversEveryScreen()
    {
        QRect expected;
        QRect expectedAvailable;
        // The expected rectangles are the bounding union of every screen's full geometry and of
        // every screen's available geometry.
        for (const QScreen* screen : QGuiApplication::screens()) {
            expected |= screen->geometry();
            expectedAvailable |= screen->availableGeometry();
        }
        // A non-empty union rules out a run with no screens, where both sides would be empty and
        // the comparison would prove nothing.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(WidgetUtilities::desktopGeometry(false), expected);
        QCOMPARE(WidgetUtilities::desktopGeometry(true), expectedAvailable);
    }

    void textDirection()
    {
        QTextEdit edit;
        WidgetUtilities::changeTextEditTextDirection(&edit, Qt::RightToLeft);
        // The direction is read from the document's default text option, which is where
        // changeTextEditTextDirection must store it.
        QCOMPARE(edit.document()->defaultTextOption().textDirection(), Qt::RightToLeft);
        WidgetUtilities::changeTextEditTextDirection(&edit, Qt::LeftToRight);
        QCOMPARE(edit.document()->defaultTextOption().textDirection(), Qt::LeftToRight);
    }
};

QTEST_MAIN(tst_WidgetUtilities)
#include "tst_widgetutilities.moc"
