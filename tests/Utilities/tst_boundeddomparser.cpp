// SPDX-License-Identifier: BSD-3-Clause
#include "common/Files.h"
#include "common/HostileXml.h"
#include "common/MemoryLimit.h"

#include <Utilities/BoundedDomParser.h>

#include <QDomDocument>
#include <QTemporaryDir>
#include <QTest>

using TestCommon::encodedText;
using TestCommon::entityBomb;
using TestCommon::runWithMemoryLimit;
using Velmar::Utilities::BoundedDomParser;

namespace {

// Builds depth opening tags followed by as many closing tags; for example nested(2) gives
// "<a><a></a></a>". A custom open tag lets a row put attributes on every level.
QByteArray nested(int depth, const QByteArray& open = "<a>", const QByteArray& close = "</a>")
{
    return open.repeated(depth) + close.repeated(depth);
}

// Expected refusal for an internal subset that declares something. %1 is filled with the markup
// that was found, such as "<!ENTITY" or "%p;".
const QString DECLARES = QStringLiteral(
    "document type declarations may not declare anything, and this one holds \"%1\"");

// Room a child process gets for parsing: plenty for what is refused, far below an expansion.
const qint64 MEMORY_ROOM = 256 * 1024 * 1024;

} // namespace

// Each slot hands BoundedDomParser bytes, decoded text or a file, and checks three things: the
// boolean result, the exact reason it writes, and what the QDomDocument holds afterwards.
class tst_BoundedDomParser : public QObject
{
    Q_OBJECT

private slots:
    void documents_data();
    void documents();
    void deepHostileDocumentDoesNotCrash();
    void documentTypeIsKept();
    void whitespaceOnlyText_data();
    void whitespaceOnlyText();
    void encodings_data();
    void encodings();
    void textIgnoresItsDeclaredEncoding_data();
    void textIgnoresItsDeclaredEncoding();
    void entityBombUnderMemoryLimit_data();
    void entityBombUnderMemoryLimit();
    void files();
};

void tst_BoundedDomParser::documents_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("reason");

    // The depth limit is 256: nested(256) is accepted and nested(257) is refused with this reason.
    const QString tooDeep = QStringLiteral("elements are nested more than 256 deep");
    QTest::newRow("project-like") << QByteArray("<!DOCTYPE Configuration>\n<configurator>\n"
                                                "    <ver_xml>2.0.0</ver_xml>\n    <e/>\n"
                                                "</configurator>\n")
                                  << true << "";
    QTest::newRow("at the limit") << nested(256) << true << "";
    QTest::newRow("one deeper") << nested(257) << false << tooDeep;
    // Two thousand self-closing elements sit at one level, so the depth stays at 2: an
    // empty-element tag must not add a level.
    QTest::newRow("empty elements do not nest")
        << "<r>" + QByteArray("<a/><b x='1'/>").repeated(1000) + "</r>" << true << "";
    // The "/>" inside quoted attribute values must not be taken as the end of an empty element.
    // Every tag still opens a level, so 300 levels exceed 256.
    QTest::newRow("'/>' inside attribute values still nests")
        << nested(300, "<a x=\"/>\" y='/>'>") << false << tooDeep;
    // Each run of 300 "<a>" would exceed the limit if counted as tags. Acceptance shows comments,
    // CDATA sections and processing instructions are skipped as text.
    QTest::newRow("markup in comments, CDATA and instructions is text")
        << "<?xml version=\"1.0\"?><r><!--" + QByteArray("<a>").repeated(300) + "--><![CDATA["
               + QByteArray("<a>").repeated(300) + "]]><?pi <a><a>?></r>"
        << true << "";
    // The subset is refused for its declaration, before any entity could expand into nested
    // markup.
    QTest::newRow("entities expanding into markup")
        << QByteArray("<!DOCTYPE r [<!ENTITY e \"<a><a></a></a>\">]><r>&e;&e;</r>") << false
        << DECLARES.arg("<!ENTITY");
    // A "[" inside a quoted system identifier must not be read as the start of an internal subset.
    QTest::newRow("bracket inside a quoted system id is no subset")
        << QByteArray("<!DOCTYPE r SYSTEM \"x[1].dtd\"><r/>") << true << "";

    // An internal subset is refused for what it declares, not for being there.
    QTest::newRow("empty internal subset")
        << QByteArray("<!DOCTYPE Configuration []>\n<configurator/>") << true << "";
    QTest::newRow("internal subset of whitespace")
        << QByteArray("<!DOCTYPE Configuration [ \n\t ]>\n<configurator/>") << true << "";
    // The "<!ENTITY" and the "]" inside the comment are skipped, so the subset declares nothing
    // and is accepted.
    QTest::newRow("internal subset holding a comment")
        << QByteArray("<!DOCTYPE Configuration [ <!-- <!ENTITY x \"]\"> --> ]><configurator/>")
        << true << "";
    QTest::newRow("internal subset holding an instruction")
        << QByteArray("<!DOCTYPE r [<?note <!ENTITY ?>]><r/>") << true << "";
    // The "[" in the comment and in the instruction before the doctype must not be mistaken for a
    // subset; the real subset after them is still refused.
    QTest::newRow("subset after a comment and an instruction")
        << QByteArray("<?xml version=\"1.0\"?><!-- [ --><?x [?><!DOCTYPE r [<!ENTITY e \"x\">]>"
                      "<r>&e;</r>")
        << false << DECLARES.arg("<!ENTITY");
    QTest::newRow("entity after a comment")
        << QByteArray("<!DOCTYPE r [<!-- c --><!ENTITY e \"x\">]><r/>") << false
        << DECLARES.arg("<!ENTITY");
    QTest::newRow("parameter entity") << QByteArray("<!DOCTYPE r [<!ENTITY % p \"x\">]><r/>")
                                      << false << DECLARES.arg("<!ENTITY");
    // A parameter entity reference alone is refused, and the reason quotes the reference itself.
    QTest::newRow("parameter entity reference")
        << QByteArray("<!DOCTYPE r [%p;]><r/>") << false << DECLARES.arg("%p;");
    QTest::newRow("element declaration")
        << QByteArray("<!DOCTYPE r [<!ELEMENT r ANY>]><r/>") << false << DECLARES.arg("<!ELEMENT");
    QTest::newRow("attribute defaults")
        << QByteArray("<!DOCTYPE r [<!ATTLIST r a CDATA \"added\">]><r/>") << false
        << DECLARES.arg("<!ATTLIST");
    QTest::newRow("notation") << QByteArray("<!DOCTYPE r [<!NOTATION n SYSTEM \"n\">]><r/>")
                              << false << DECLARES.arg("<!NOTATION");
    // The external subset is never loaded, so its entity counts as undefined. The parser's own
    // reason is given, not the underlying parser's message.
    QTest::newRow("entity the external subset would define")
        << QByteArray("<!DOCTYPE r SYSTEM \"r.dtd\"><r>&outside;</r>") << false
        << "the entity \"outside\" is not defined";
    QTest::newRow("entity nobody defines") << QByteArray("<r>&nowhere;</r>") << false
                                           << "Entity 'nowhere' not declared at line 1, column 12";

    // U+202E is shown as '?' in the reason. Column 6 counts characters, not the three UTF-8 bytes
    // of that code point.
    QTest::newRow("the parser's message quotes no bidirectional override")
        << QStringLiteral("<r>&\u202e;</r>").toUtf8() << false
        << "Entity '?' not declared at line 1, column 6";
    QTest::newRow("not well-formed") << QByteArray("<r>\n<a></b></r>") << false
                                     << "Opening and ending tag mismatch at line 2, column 7";
    QTest::newRow("empty") << QByteArray() << false
                           << "Premature end of document at line 1, "
                              "column 0";
}

// A refusal must leave the document null, and a success must leave the reason empty.
void tst_BoundedDomParser::documents()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, accepted);
    QFETCH(QString, reason);

    QDomDocument document;
    QString why;
    QCOMPARE(BoundedDomParser::parse(xml, document, &why), accepted);
    QCOMPARE(why, reason);
    QCOMPARE(document.isNull(), !accepted);
}

// 200000 levels must be refused by the depth count, with the document left without a root element.
void tst_BoundedDomParser::deepHostileDocumentDoesNotCrash()
{
    // Deep enough to overflow the stack in Qt's recursive DOM code.
    QDomDocument document;
    QVERIFY(!BoundedDomParser::parse(nested(200000), document));
    QVERIFY(document.documentElement().isNull());
}

// The doctype name survives the parse, the comment before it stays the first child, and the XML
// declaration does not become a node.
void tst_BoundedDomParser::documentTypeIsKept()
{
    QDomDocument document;
    QVERIFY(BoundedDomParser::parse("<?xml version=\"1.0\"?>\n<!-- before -->\n"
                                    "<!DOCTYPE Configuration [ ]>\n<configurator/>\n",
                                    document));
    QCOMPARE(document.doctype().name(), QStringLiteral("Configuration"));
    QVERIFY(document.firstChild().isComment());
    // toString writes the doctype first, ahead of the comment, and drops the empty subset
    // brackets.
    QCOMPARE(document.toString(0), QStringLiteral("<!DOCTYPE Configuration>\n<!-- before -->\n"
                                                  "<configurator/>\n"));
}

// Each row gives the expected text of pwd and the number of children the root keeps.
void tst_BoundedDomParser::whitespaceOnlyText_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rootChildren");

    // Whitespace-only text inside an element is kept whole as its value.
    QTest::newRow("spaces alone are the value")
        << QByteArray("<r><pwd>   </pwd></r>") << "   " << 1;
    QTest::newRow("line breaks and tabs alone are the value")
        << QByteArray("<r><pwd>\n\t \n</pwd></r>") << "\n\t \n"
        << 1;
    QTest::newRow("empty element") << QByteArray("<r><pwd></pwd></r>") << "" << 1;
    // Indentation between elements is dropped, leaving the root two children (pwd and x), while
    // the two spaces inside pwd stay.
    QTest::newRow("indentation around elements is dropped")
        << QByteArray("<r>\n    <pwd>  </pwd>\n    <x/>\n</r>\n") << "  " << 2;
    QTest::newRow("spaces around text stay")
        << QByteArray("<r><pwd>  a b  </pwd></r>") << "  a b  " << 1;
    QTest::newRow("spaces around an entity stay")
        << QByteArray("<r><pwd> &amp; </pwd></r>") << " & " << 1;
    QTest::newRow("spaces in CDATA stay")
        << QByteArray("<r><pwd><![CDATA[  ]]></pwd></r>") << "  " << 1;
    // The character references for space and tab give " \t".
    QTest::newRow("character references")
        << QByteArray("<r><pwd>&#32;&#9;</pwd></r>") << " \t" << 1;
}

void tst_BoundedDomParser::whitespaceOnlyText()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, text);
    QFETCH(int, rootChildren);

    QDomDocument document;
    QVERIFY(BoundedDomParser::parse(xml, document));
    const QDomElement root = document.documentElement();
    QCOMPARE(root.firstChildElement(QStringLiteral("pwd")).text(), text);
    QCOMPARE(root.childNodes().size(), rootChildren);
}

// Each accepted row must decode to the same text; each refused row must give this exact reason.
void tst_BoundedDomParser::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    // ü takes 2 UTF-8 bytes, € 3, and U+1F525 4 bytes or a surrogate pair in UTF-16, so each
    // encoding's longer forms get used.
    const QString text = QStringLiteral("<r><d>K\u00fcche \u20ac \U0001F525</d></r>");
    const QString declared = "<?xml version=\"1.0\" encoding=\"%1\"?>\n" + text;
    QTest::newRow("UTF-8 without declaration") << text.toUtf8() << "";
    QTest::newRow("UTF-8 declared in lower case") << declared.arg("utf-8").toUtf8() << "";
    QTest::newRow("UTF-8 with a byte order mark") << "\xef\xbb\xbf" + text.toUtf8() << "";
    // These loops add eight rows: UTF-16 and UTF-32, in both byte orders, each with and without a
    // byte order mark, as the row names state.
    for (const bool mark : {true, false}) {
        const char* const with = mark ? "with" : "without";
        for (const bool little : {true, false}) {
            const char* const order = little ? "LE" : "BE";
            QTest::addRow("UTF-16%s %s a byte order mark", order, with)
                << encodedText(declared.arg("UTF-16"), 2, little, mark) << "";
            QTest::addRow("UTF-32%s %s a byte order mark", order, with)
                << encodedText(declared.arg("UTF-32"), 4, little, mark) << "";
        }
    }
    // Little-endian UTF-16 with neither a mark nor a declaration is still recognised.
    QTest::newRow("UTF-16 without a declaration") << encodedText(text, 2, true, false) << "";

    // The declaration names UTF-16 but the bytes are 8-bit, so the text is refused for not
    // matching what it declares.
    QTest::newRow("UTF-16 declared over 8-bit bytes")
        << declared.arg("UTF-16").toUtf8()
        << "the text is not in the encoding \"UTF-16\" that it declares";
    QTest::newRow("unknown encoding")
        << declared.arg("x-klingon").toUtf8() << "the encoding \"x-klingon\" is not supported";
    QTest::newRow("encoding name with control characters")
        << declared.arg("x\x1b[2J").toUtf8() << "the encoding \"x??2J\" is not supported";
    // The literal is split so that "che" is not read as part of the \xfc hex escape. With no
    // declaration the bytes are taken as UTF-8, where 0xFC alone is invalid.
    QTest::newRow("Latin-1 bytes without a declaration") << QByteArray("<r><d>K\xfc"
                                                                       "che</d></r>")
                                                         << "the text is not valid UTF-8";
    QTest::newRow("UTF-8 cut inside a character")
        << QByteArray("<r><d>K\xc3") << "the text is not valid UTF-8";
    // The trailing 'x' makes the byte count odd. The mark sets the byte order, so the reason names
    // UTF-16LE.
    QTest::newRow("UTF-16 of an odd length")
        << encodedText(text, 2, true, true) + 'x' << "the text is not valid UTF-16LE";
    // A lone high surrogate, 0xD800, in big-endian UTF-16 is refused.
    QTest::newRow("UTF-16 with an unpaired surrogate") << encodedText(
        QStringLiteral("<r>") + QChar(0xd800) + QStringLiteral("</r>"), 2, false, true)
                                                       << "the text is not valid UTF-16BE";
}

void tst_BoundedDomParser::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    QDomDocument document;
    QString why;
    QCOMPARE(BoundedDomParser::parse(bytes, document, &why), reason.isEmpty());
    QCOMPARE(why, reason);
    if (reason.isEmpty()) {
        // The same text is expected in every accepted encoding.
        QCOMPARE(document.documentElement().text(), QStringLiteral("K\u00fcche \u20ac \U0001F525"));
        // The declaration told how to decode; it is no part of the document.
        QVERIFY(!document.firstChild().isProcessingInstruction());
    }
}

// parseText takes already decoded text, so whatever encoding the declaration names, even an
// unknown one, is ignored.
void tst_BoundedDomParser::textIgnoresItsDeclaredEncoding_data()
{
    QTest::addColumn<QString>("encoding");

    QTest::newRow("ISO-8859-1") << "ISO-8859-1";
    QTest::newRow("UTF-16") << "UTF-16";
    QTest::newRow("unknown") << "x-klingon";
}

void tst_BoundedDomParser::textIgnoresItsDeclaredEncoding()
{
    QFETCH(QString, encoding);

    const QString text
        = "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<r><d>K\u00fcche</d></r>";
    QDomDocument document;
    QString why;
    // The reason is shown if the text is refused.
    QVERIFY2(BoundedDomParser::parseText(text, document, &why), qPrintable(why));
    QCOMPARE(document.documentElement().text(), QStringLiteral("K\u00fcche"));
    QVERIFY(!document.firstChild().isProcessingInstruction());
}

// The same entity bomb in several encodings. For the UTF-8 row its declared UTF-16 is rewritten,
// so the bytes match their declaration.
void tst_BoundedDomParser::entityBombUnderMemoryLimit_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QString bomb = entityBomb(QStringLiteral("configurator"));
    QTest::newRow("UTF-16LE with a byte order mark") << encodedText(bomb, 2, true, true);
    QTest::newRow("UTF-16LE without a byte order mark") << encodedText(bomb, 2, true, false);
    QTest::newRow("UTF-16BE with a byte order mark") << encodedText(bomb, 2, false, true);
    QTest::newRow("UTF-16BE without a byte order mark") << encodedText(bomb, 2, false, false);
    QTest::newRow("UTF-32LE") << encodedText(bomb, 4, true, true);
    QString utf8 = bomb;
    utf8.replace(QLatin1String("UTF-16"), QLatin1String("UTF-8"));
    QTest::newRow("UTF-8") << utf8.toUtf8();
}

// The child process parses under MEMORY_ROOM and must refuse the bomb for its "<!ENTITY"
// declaration; the check passes when runWithMemoryLimit gives 0.
void tst_BoundedDomParser::entityBombUnderMemoryLimit()
{
    QFETCH(QByteArray, bytes);

    // Expanded, the bomb needs gigabytes; the child may use a quarter of one.
    const int result = runWithMemoryLimit(
        [&bytes]() {
            QDomDocument document;
            QString why;
            return !BoundedDomParser::parse(bytes, document, &why)
                   && why
                          == QStringLiteral("document type declarations may not declare "
                                            "anything, and this one holds \"<!ENTITY\"");
        },
        MEMORY_ROOM);
    QCOMPARE(result, 0);
}

// Reads files: a valid UTF-16 one, a missing one, and one over the size limit.
void tst_BoundedDomParser::files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDomDocument document;
    QString why;

    const QString utf16 = dir.filePath(QStringLiteral("utf16.xml"));
    // The file is little-endian UTF-16 with a byte order mark and CRLF line ends.
    QVERIFY(TestCommon::writeFile(
        utf16, encodedText(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
                                          "<r>\r\n<d>K\u00fcche</d></r>\r\n"),
                           2, true, true)));
    QVERIFY2(BoundedDomParser::parseFile(utf16, document, &why), qPrintable(why));
    QCOMPARE(document.documentElement().text(), QStringLiteral("K\u00fcche"));

    // A missing file is refused with a reason that is not empty.
    QVERIFY(
        !BoundedDomParser::parseFile(dir.filePath(QStringLiteral("missing.xml")), document, &why));
    QVERIFY(!why.isEmpty());

    const QString large = dir.filePath(QStringLiteral("large.xml"));
    QFile file(large);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte over MAX_FILE_SIZE is enough; the file's content is never examined, and the reason
    // names the 64 MiB limit.
    QVERIFY(file.resize(BoundedDomParser::MAX_FILE_SIZE + 1));
    file.close();
    QVERIFY(!BoundedDomParser::parseFile(large, document, &why));
    QCOMPARE(why, QStringLiteral("the file is larger than 64 MiB"));
    // The refused files left the document as the first file filled it.
    QCOMPARE(document.documentElement().text(), QStringLiteral("K\u00fcche"));
}

// Runs the test object under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_BoundedDomParser)
#include "tst_boundeddomparser.moc"
