// SPDX-License-Identifier: BSD-3-Clause
#include "BoundedDomParser.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QTextCodec>
#include <QVarLengthArray>
#include <QXmlStreamReader>

namespace Velmar {
namespace Utilities {

namespace {

bool refuse(QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
    return false;
}

// The encoding that the first bytes show by themselves: a byte order mark, or the zero bytes
// that the ASCII characters every XML document starts with have in UTF-16 and UTF-32.
struct Signature
{
    const char* codec;
    int markSize;
};

Signature signatureOf(const QByteArray& data)
{
    const auto* b = reinterpret_cast<const uchar*>(data.constData());
    const int n = data.size();
    if (n >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xfe && b[3] == 0xff)
        return {"UTF-32BE", 4};
    if (n >= 4 && b[0] == 0xff && b[1] == 0xfe && b[2] == 0 && b[3] == 0)
        return {"UTF-32LE", 4};
    if (n >= 2 && b[0] == 0xfe && b[1] == 0xff)
        return {"UTF-16BE", 2};
    if (n >= 2 && b[0] == 0xff && b[1] == 0xfe)
        return {"UTF-16LE", 2};
    if (n >= 3 && b[0] == 0xef && b[1] == 0xbb && b[2] == 0xbf)
        return {"UTF-8", 3};
    if (n >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] != 0)
        return {"UTF-32BE", 0};
    if (n >= 4 && b[0] != 0 && b[1] == 0 && b[2] == 0 && b[3] == 0)
        return {"UTF-32LE", 0};
    if (n >= 2 && b[0] == 0 && b[1] != 0)
        return {"UTF-16BE", 0};
    if (n >= 2 && b[0] != 0 && b[1] == 0)
        return {"UTF-16LE", 0};
    return {nullptr, 0};
}

// The encoding named by the XML declaration at the start of ASCII-compatible @p data; empty when
// there is none. @p declaration receives the declaration's bytes.
QString declaredEncoding(const QByteArray& data, QByteArray& declaration)
{
    // A declaration is short; one that does not end early is no declaration.
    static const int LONGEST_DECLARATION = 1024;
    if (!data.startsWith("<?xml") || data.size() < 6 || !QChar(data.at(5)).isSpace())
        return QString();
    const int end = data.indexOf("?>");
    if (end < 0 || end > LONGEST_DECLARATION)
        return QString();
    declaration = data.left(end + 2);
    static const QRegularExpression encoding(
        QStringLiteral("\\sencoding\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"));
    const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(declaration));
    if (!match.hasMatch())
        return QString();
    return match.captured(1) + match.captured(2);
}

// Only the characters of a name, so that a hostile file's bytes never reach a log as they are.
QString printableName(const QString& name)
{
    static const int LONGEST = 40;
    QString shown;
    for (const QChar c : name.left(LONGEST)) {
        const bool plain
            = c.unicode() < 0x80
              && (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')
                  || c == QLatin1Char('.') || c == QLatin1Char(':'));
        shown += plain ? c : QLatin1Char('?');
    }
    return shown;
}

// @p text with the characters that could steer a terminal (controls, bidirectional overrides)
// shown as '?'.
QString printableMessage(QString text)
{
    for (QChar& c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x061c || (u >= 0x200e && u <= 0x200f)
            || (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069))
            c = QLatin1Char('?');
    }
    return text;
}

class TextScanner
{
public:
    TextScanner(const QString& text, int from) : m_text(text), m_at(from) {}

    int position() const { return m_at; }
    bool atEnd() const { return m_at >= m_text.size(); }
    QChar current() const { return atEnd() ? QChar() : m_text.at(m_at); }
    bool startsWith(const char* prefix) const
    {
        return m_text.midRef(m_at).startsWith(QLatin1String(prefix));
    }
    void skip(int count) { m_at += count; }
    void skipSpace()
    {
        while (!atEnd() && current().isSpace())
            ++m_at;
    }
    // Moves just past the next @p end, or to the end of the text.
    void skipPast(const char* end)
    {
        const int found = m_text.indexOf(QLatin1String(end), m_at);
        m_at = found < 0 ? m_text.size() : found + int(qstrlen(end));
    }
    // The markup that starts here, for a reason, in characters that are safe to show.
    QString word() const
    {
        static const int LONGEST = 20;
        QString word;
        for (int i = m_at; i < m_text.size() && i - m_at < LONGEST; ++i) {
            const QChar c = m_text.at(i);
            if (c.isSpace() || QStringLiteral(">[]\"'").contains(c))
                break;
            const bool shown = c.unicode() < 0x80
                               && (c.isLetterOrNumber() || QStringLiteral("<!%;-_.:").contains(c));
            word += shown ? c : QLatin1Char('?');
            if (c == QLatin1Char(';'))
                break;
        }
        return word;
    }

private:
    const QString& m_text;
    int m_at;
};

const QString DECLARES_SOMETHING = QStringLiteral(
    "document type declarations may not declare anything, and this one holds \"%1\"");

// A document type declaration starting at @p from: its internal subset, when it has one, may
// hold whitespace, comments and processing instructions, and nothing that declares.
bool declaresNothing(const QString& text, int from, QString* reason)
{
    TextScanner scanner(text, from);
    QChar quote;
    while (!scanner.atEnd()) {
        const QChar c = scanner.current();
        scanner.skip(1);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return true;
        } else if (c == QLatin1Char('[')) {
            break;
        }
    }
    for (;;) {
        scanner.skipSpace();
        if (scanner.atEnd() || scanner.current() == QLatin1Char(']'))
            return true;
        if (scanner.startsWith("<!--")) {
            scanner.skipPast("-->");
        } else if (scanner.startsWith("<?")) {
            scanner.skipPast("?>");
        } else {
            return refuse(reason, DECLARES_SOMETHING.arg(scanner.word()));
        }
    }
}

// Checks the prologue, up to the document element, before any parser sees it: a parser reads
// the whole internal subset, and expands what it declares, before it reports the declaration.
bool prologueDeclaresNothing(const QString& text, QString* reason)
{
    TextScanner scanner(text, 0);
    if (scanner.current() == QChar(QChar::ByteOrderMark))
        scanner.skip(1);
    for (;;) {
        scanner.skipSpace();
        if (scanner.startsWith("<?")) {
            scanner.skipPast("?>");
        } else if (scanner.startsWith("<!--")) {
            scanner.skipPast("-->");
        } else if (scanner.startsWith("<!DOCTYPE")) {
            return declaresNothing(text, scanner.position(), reason);
        } else {
            return true;
        }
    }
}

// @p text with its XML declaration, if it has one, turned into as much whitespace: the text is
// decoded already, and the reader would still refuse an encoding it does not know. Lines and
// columns stay where they were.
QString withoutDeclaredEncoding(const QString& text)
{
    if (!text.startsWith(QLatin1String("<?xml")) || text.size() < 6 || !text.at(5).isSpace())
        return text;
    const int end = text.indexOf(QLatin1String("?>"));
    if (end < 0)
        return text;
    QString blanked = text;
    for (int i = 0; i < end + 2; ++i) {
        if (blanked.at(i) != QLatin1Char('\n'))
            blanked[i] = QLatin1Char(' ');
    }
    return blanked;
}

bool hasUnpairedSurrogate(const QString& text)
{
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

// Builds the document from @p reader's tokens, without recursion and with a bounded depth.
bool buildDocument(QXmlStreamReader& reader, QDomDocument& result, QString* reason)
{
    // Built on a document type, as a default-constructed document is null and stays so.
    QDomDocument document{QDomDocumentType()};
    QDomNode current = document;
    // For each open element, whether it holds an element yet: whitespace-only text beside
    // elements only indents them, while the whitespace an element holds alone is its value.
    QVarLengthArray<bool, 32> holdsElements;
    QString space;
    const auto keepSpace = [&document, &current, &holdsElements, &space]() {
        if (!space.isEmpty() && !holdsElements.isEmpty() && !holdsElements.last())
            current.appendChild(document.createTextNode(space));
        space.clear();
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD: {
            if (!declaresNothing(reader.text().toString(), 0, reason))
                return false;
            const auto orNull = [](const QStringRef& text) {
                return text.isEmpty() ? QString() : text.toString();
            };
            QDomDocument typed(QDomImplementation().createDocumentType(
                reader.dtdName().toString(), orNull(reader.dtdPublicId()),
                orNull(reader.dtdSystemId())));
            for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling())
                typed.appendChild(typed.importNode(node, true));
            document = typed;
            current = document;
            break;
        }
        case QXmlStreamReader::StartElement: {
            if (holdsElements.size() >= BoundedDomParser::MAX_DEPTH) {
                return refuse(reason, QStringLiteral("elements are nested more than %1 deep")
                                          .arg(BoundedDomParser::MAX_DEPTH));
            }
            space.clear();
            if (!holdsElements.isEmpty())
                holdsElements.last() = true;
            QDomElement element = document.createElement(reader.qualifiedName().toString());
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& attribute : attributes)
                element.setAttribute(attribute.qualifiedName().toString(),
                                     attribute.value().toString());
            current.appendChild(element);
            current = element;
            holdsElements.append(false);
            break;
        }
        case QXmlStreamReader::EndElement:
            keepSpace();
            holdsElements.removeLast();
            current = current.parentNode();
            break;
        case QXmlStreamReader::Characters:
            if (holdsElements.isEmpty())
                break;
            if (reader.isCDATA()) {
                keepSpace();
                current.appendChild(document.createCDATASection(reader.text().toString()));
            } else if (reader.isWhitespace()) {
                space += reader.text();
            } else {
                current.appendChild(document.createTextNode(space + reader.text()));
                space.clear();
            }
            break;
        case QXmlStreamReader::Comment:
            keepSpace();
            current.appendChild(document.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            keepSpace();
            current.appendChild(document.createProcessingInstruction(
                reader.processingInstructionTarget().toString(),
                reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::EntityReference:
            // Only a document with an external subset gets this far with an unknown entity.
            return refuse(reason, QStringLiteral("the entity \"%1\" is not defined")
                                      .arg(printableName(reader.name().toString())));
        default:
            break;
        }
    }
    if (reader.hasError()) {
        // The reader quotes the file's characters in some of its messages.
        QString message = printableMessage(reader.errorString());
        if (message.endsWith(QLatin1Char('.')))
            message.chop(1);
        return refuse(reason, QStringLiteral("%1 at line %2, column %3")
                                  .arg(message)
                                  .arg(reader.lineNumber())
                                  .arg(reader.columnNumber()));
    }
    result = document;
    return true;
}

} // namespace

bool BoundedDomParser::decode(const QByteArray& data, QString& text, QString* reason)
{
    const Signature signature = signatureOf(data);
    QTextCodec* codec = nullptr;
    if (signature.codec) {
        codec = QTextCodec::codecForName(signature.codec);
    } else {
        QByteArray declaration;
        const QString name = declaredEncoding(data, declaration);
        codec = QTextCodec::codecForName(name.isEmpty() ? QByteArray("UTF-8") : name.toLatin1());
        if (!codec) {
            return refuse(
                reason,
                QStringLiteral("the encoding \"%1\" is not supported").arg(printableName(name)));
        }
        // The declaration was found in ASCII: an encoding that reads it otherwise, or that
        // needs zero bytes the data does not have, is not the data's.
        const QByteArray codecName = codec->name().toUpper();
        if (codecName.startsWith("UTF-16") || codecName.startsWith("UTF-32")
            || codec->toUnicode(declaration) != QString::fromLatin1(declaration)) {
            return refuse(reason, QStringLiteral("the text is not in the encoding \"%1\" that "
                                                 "it declares")
                                      .arg(printableName(name)));
        }
    }
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString decoded = codec->toUnicode(data.constData() + signature.markSize,
                                             data.size() - signature.markSize, &state);
    // The UTF-16 decoder lets a lone surrogate through.
    if (state.invalidChars > 0 || state.remainingChars > 0 || hasUnpairedSurrogate(decoded)) {
        return refuse(
            reason,
            QStringLiteral("the text is not valid %1").arg(QString::fromLatin1(codec->name())));
    }
    text = decoded;
    return true;
}

bool BoundedDomParser::parse(const QByteArray& data, QDomDocument& document, QString* reason)
{
    QString text;
    return decode(data, text, reason) && parseText(text, document, reason);
}

bool BoundedDomParser::parseText(const QString& text, QDomDocument& document, QString* reason)
{
    if (!prologueDeclaresNothing(text, reason))
        return false;
    QXmlStreamReader reader(withoutDeclaredEncoding(text));
    reader.setNamespaceProcessing(false);
    return buildDocument(reader, document, reason);
}

bool BoundedDomParser::parseFile(const QString& path, QDomDocument& document, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(reason, file.errorString());
    const QString tooLarge
        = QStringLiteral("the file is larger than %1 MiB").arg(MAX_FILE_SIZE / (1024 * 1024));
    if (file.size() > MAX_FILE_SIZE)
        return refuse(reason, tooLarge);
    const QByteArray data = file.read(MAX_FILE_SIZE + 1);
    if (data.size() > MAX_FILE_SIZE)
        return refuse(reason, tooLarge);
    return parse(data, document, reason);
}

} // namespace Utilities
} // namespace Velmar
