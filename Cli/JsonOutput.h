// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>

QT_BEGIN_NAMESPACE
class QJsonDocument;
QT_END_NAMESPACE

namespace Velmar {
namespace Cli {

/**
 * JSON as kelvonet prints and writes it: compact, UTF-8, with every character
 * that must not reach a terminal raw (Log::Logger::isUnsafe(): C1 controls, DEL,
 * bidirectional controls) written as a "\u" escape, as JSON's own escapes already
 * do for the C0 controls. Names and frames come from files and gateways.
 */
class JsonOutput
{
public:
    /** @p document as compact JSON, escaped; no line end. */
    static QByteArray compact(const QJsonDocument& document);
    /**
     * @p json with those characters escaped. They are never part of JSON's syntax,
     * so they can only stand inside strings, where an escape means the same.
     */
    static QByteArray escaped(const QByteArray& json);
};

} // namespace Cli
} // namespace Velmar
