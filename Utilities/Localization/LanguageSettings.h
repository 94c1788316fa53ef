// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Utilities/UtilitiesGlobal.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace Velmar {
namespace Utilities {
namespace Localization {

/**
 * The user-interface languages installed beside the application as compiled Qt translation
 * files, and the order they are offered in.
 */
class UTILITIES_EXPORT LanguageSettings
{
public:
    /** One installed language. The built-in default language has no file. */
    struct LocaleEntry
    {
        QString fileName;
        QString locale;
        QString name;
    };

    static const QString DEFAULT_LOCALE;
    static const QString DEFAULT_LOCALE_NAME;
    /** The source text under which every catalogue states its own language name. */
    static const char* const LANGUAGE_KEY;
    static const QChar SEPARATOR;
    static const QString QT_TRANSLATION_FILES_BASE_NAME;
    static const QString QT_BINARY_TRANSLATION_FILES_EXTENSION;
    static const QString QT_BINARY_TRANSLATION_FILES_FILTER;
    static const QString ARABIC_LOCALE;

    /** The base name of a catalogue: @p baseName + "_" + @p locale, e.g. "qt_de_DE". */
    static QString translationsFileName(const QString& baseName, const QString& locale);

    /** The locale codes offered first, in the order they are offered. */
    static QStringList& orderedLocales();

    /**
     * Moves the languages of the preferred order to the front, in that order; the others
     * follow in their previous relative order.
     */
    static void orderLocales();

    /**
     * The installed languages: the default language first, then every catalogue of this
     * application in @p directory (the translations folder when empty) that translates
     * @p key (LANGUAGE_KEY when null) in @p context, in the preferred order. The list is built
     * on the first call with a non-null @p context and kept for the rest of the process.
     * Empty when the folder holds no catalogue of this application.
     */
    static QList<LocaleEntry>& locales(const char* context, const char* key = nullptr,
                                       const QString& directory = QString());

    static QList<LocaleEntry> s_locales;
    static bool s_localesWereRead;
    static QStringList s_orderedLocales;

private:
    LanguageSettings() = delete;
};

} // namespace Localization
} // namespace Utilities
} // namespace Velmar
