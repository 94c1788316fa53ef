// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "common/ProcessRunner.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#ifndef LRELEASE_EXECUTABLE
#error "Define LRELEASE_EXECUTABLE as the path of Qt's lrelease for tests that compile catalogues"
#endif

namespace TestCommon {

/** One translated text of a catalogue. */
struct CatalogueText
{
    // Texts sharing a context are written together under one context element, whatever their order
    // in the list.
    QString context;
    QString source;
    QString translation;
};

/**
 * Writes a translation source for @p language holding @p texts and compiles it with lrelease
 * into @p qmPath. Returns what went wrong, empty on success.
 */
inline QString compileCatalogue(const QString& qmPath, const QString& language,
                                const QList<CatalogueText>& texts)
{
    // The folder and the source file in it are removed when the function returns, which is after
    // lrelease has finished reading it.
    QTemporaryDir sourceDir;
    if (!sourceDir.isValid())
        return QStringLiteral("no temporary folder");
    const QString tsPath = sourceDir.filePath(QStringLiteral("catalogue.ts"));
    QFile ts(tsPath);
    if (!ts.open(QIODevice::WriteOnly))
        return ts.errorString();

    // QMap orders the contexts by name, while texts within one context keep their order from
    // texts; a repeated source is written again as its own message.
    QMap<QString, QList<CatalogueText>> byContext;
    for (const CatalogueText& text : texts)
        byContext[text.context].append(text);

    QXmlStreamWriter xml(&ts);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    xml.writeStartElement(QStringLiteral("TS"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    xml.writeAttribute(QStringLiteral("language"), language);
    // Each context gets a name element first, then one message element per text, each holding its
    // source and translation.
    for (auto context = byContext.cbegin(); context != byContext.cend(); ++context) {
        xml.writeStartElement(QStringLiteral("context"));
        xml.writeTextElement(QStringLiteral("name"), context.key());
        for (const CatalogueText& text : context.value()) {
            xml.writeStartElement(QStringLiteral("message"));
            xml.writeTextElement(QStringLiteral("source"), text.source);
            xml.writeTextElement(QStringLiteral("translation"), text.translation);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    ts.close();

    // runProcess waits at most 60 seconds; a timeout or a crash leaves exitCode at -1, so it is
    // reported as a failure too, together with what lrelease printed on standard error.
    const auto result
        = runProcess<QString>(QStringLiteral(LRELEASE_EXECUTABLE),
                              {QStringLiteral("-silent"), tsPath, QStringLiteral("-qm"), qmPath});
    if (result.exitCode != 0)
        return QStringLiteral("lrelease failed: ") + result.err;
    return QString();
}

} // namespace TestCommon
