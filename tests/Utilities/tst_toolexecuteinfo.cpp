// SPDX-License-Identifier: BSD-3-Clause
#include <Utilities/ToolExecuteInfo.h>

#include <QTest>

using Velmar::Utilities::ToolExecuteInfo;

// Data-driven checks of how ToolExecuteInfo turns a path and an argument list into one command
// string, with and without escaping of the arguments.
class tst_ToolExecuteInfo : public QObject
{
    Q_OBJECT

private slots:
    void commandString_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("expected");
        const QStringList twoArguments{QStringLiteral("x y"), QStringLiteral("z")};
        // An empty argument list gives an empty string, not the bare path.
        QTest::newRow("no arguments") << "/bin/tool" << QStringList() << true << "";
        // An empty path also gives an empty string, even though arguments are present.
        QTest::newRow("no path") << "" << twoArguments << true << "";
        // With escaping, a space inside an argument gets a backslash before it, and the path and
        // the arguments are joined by single spaces.
        QTest::newRow("escaped") << "/bin/tool" << twoArguments << true << "/bin/tool x\\ y z";
        QTest::newRow("not escaped") << "/bin/tool" << twoArguments << false << "/bin/tool x y z";
        // The path keeps its space unescaped while the arguments after it are still escaped.
        QTest::newRow("path never escaped")
            << "/opt/my tool" << twoArguments << true << "/opt/my tool x\\ y z";
    }

    void commandString()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, arguments);
        QFETCH(bool, escape);
        QFETCH(QString, expected);
        QCOMPARE(ToolExecuteInfo(path, arguments).commandString(escape), expected);
    }

    void argumentsKeepTheOriginals()
    {
        // arguments(true) hands back escaped copies, and arguments(false) still yields the
        // unescaped value, so escaping leaves the stored list as it was.
        const ToolExecuteInfo tool(QStringLiteral("t"), {QStringLiteral("a b")});
        QCOMPARE(tool.arguments(true), QStringList{QStringLiteral("a\\ b")});
        QCOMPARE(tool.arguments(false), QStringList{QStringLiteral("a b")});
    }
};

QTEST_GUILESS_MAIN(tst_ToolExecuteInfo)
#include "tst_toolexecuteinfo.moc"
