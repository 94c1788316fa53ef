// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>

namespace Velmar {
namespace Devices {
namespace Serialization {

/**
 * Where the writers of the file formats put elements: a DOM tree for callers that want one, or
 * straight into text when a whole file is saved (building a tree first would cost more than the
 * text and the compression together). Every value is element text.
 */
class XmlSink
{
public:
    virtual ~XmlSink() = default;

    /** Opens a child element of the current one; it is current until end(). */
    virtual void start(const QString& tag) = 0;
    virtual void end() = 0;
    /** A child element holding @p text; an empty text gives an empty element. */
    virtual void text(const QString& tag, const QString& text) = 0;

    void number(const QString& tag, int value) { text(tag, QString::number(value)); }
    /** Shortest general form with at most 6 significant digits. */
    void decimal(const QString& tag, double value) { text(tag, QString::number(value, 'g', 6)); }
    /** 0 or 1. */
    void flag(const QString& tag, bool value)
    {
        text(tag, value ? QStringLiteral("1") : QStringLiteral("0"));
    }
};

} // namespace Serialization
} // namespace Devices
} // namespace Velmar
