#include <Utilities/BoundedDomParser.h>

#include <QDomDocument>
#include <QTest>

using Velmar::Utilities::BoundedDomParser;

namespace {

QByteArray nested(int depth, const QByteArray& open = "<a>", const QByteArray& close = "</a>")
{
    return open.repeated(depth) + close.repeated(depth);
}

} // namespace

class tst_BoundedDomParser : public QObject
{
    Q_OBJECT

private slots:
    void documents_data();
    void documents();
    void deepHostileDocumentDoesNotCrash();
};

void tst_BoundedDomParser::documents_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("reason");

    const QString tooDeep = QStringLiteral("elements are nested more than 256 deep");
    QTest::newRow("project-like") << QByteArray("<!DOCTYPE Configuration>\n<configurator>\n"
                                                "    <ver_xml>2.0.0</ver_xml>\n    <e/>\n"
                                                "</configurator>\n")
                                  << true << "";
    QTest::newRow("at the limit") << nested(256) << true << "";
    QTest::newRow("one deeper") << nested(257) << false << tooDeep;
    QTest::newRow("empty elements do not nest")
        << "<r>" + QByteArray("<a/><b x='1'/>").repeated(1000) + "</r>" << true << "";
    QTest::newRow("'/>' inside attribute values still nests")
        << nested(300, "<a x=\"/>\" y='/>'>") << false << tooDeep;
    QTest::newRow("markup in comments, CDATA and instructions is text")
        << "<?xml version=\"1.0\"?><r><!--" + QByteArray("<a>").repeated(300) + "--><![CDATA["
               + QByteArray("<a>").repeated(300) + "]]><?pi <a><a>?></r>"
        << true << "";
    QTest::newRow("entities expanding into markup")
        << QByteArray("<!DOCTYPE r [<!ENTITY e \"<a><a></a></a>\">]><r>&e;&e;</r>") << false
        << "document type declarations with an internal subset are not accepted";
    QTest::newRow("bracket inside a quoted system id is no subset")
        << QByteArray("<!DOCTYPE r SYSTEM \"x[1].dtd\"><r/>") << true << "";
    QTest::newRow("not well-formed")
        << QByteArray("<r>\n<a></b></r>") << false << "tag mismatch at line 2, column 7";
    QTest::newRow("empty") << QByteArray() << false << "";
}

void tst_BoundedDomParser::documents()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, accepted);
    QFETCH(QString, reason);

    QDomDocument document;
    QString why;
    QCOMPARE(BoundedDomParser::parse(xml, document, &why), accepted);
    if (!reason.isEmpty())
        QCOMPARE(why, reason);
    if (!accepted)
        QVERIFY(!why.isEmpty());
}

void tst_BoundedDomParser::deepHostileDocumentDoesNotCrash()
{
    // Deep enough to overflow the stack in Qt's recursive DOM code.
    QDomDocument document;
    QVERIFY(!BoundedDomParser::parse(nested(200000), document));
    QVERIFY(document.documentElement().isNull());
}

QTEST_GUILESS_MAIN(tst_BoundedDomParser)
#include "tst_boundeddomparser.moc"
