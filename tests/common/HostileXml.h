// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace TestCommon {

/**
 * A document with the element @p root holding one internal entity of 4000 characters
 * referenced @p references times: 200,000 references expand to 800 million characters, 1.6 GB
 * of text, from a file of a few hundred kilobytes that zips to a few.
 */
inline QString entityBomb(const QString& root, int references = 200000)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<!DOCTYPE " + root + " [<!ENTITY a \""
           + QString(4000, QLatin1Char('a')) + "\">]>\n<" + root + '>'
           + QStringLiteral("&a;").repeated(references) + "</" + root + ">\n";
}

/**
 * @p text in UTF-16 or UTF-32 (@p unitSize 2 or 4), little-endian or big-endian, with a byte
 * order mark when @p mark is true. Encoded here by hand, so that no codec of the code under test
 * has a say.
 */
inline QByteArray encodedText(const QString& text, int unitSize, bool littleEndian, bool mark)
{
    QVector<uint> units;
    if (mark)
        units.append(0xfeff);
    if (unitSize == 4) {
        units += text.toUcs4();
    } else {
        for (const QChar c : text)
            units.append(c.unicode());
    }
    QByteArray bytes;
    bytes.reserve(units.size() * unitSize);
    for (const uint unit : qAsConst(units)) {
        for (int i = 0; i < unitSize; ++i) {
            const int shift = 8 * (littleEndian ? i : unitSize - 1 - i);
            bytes.append(char((unit >> shift) & 0xff));
        }
    }
    return bytes;
}

} // namespace TestCommon
