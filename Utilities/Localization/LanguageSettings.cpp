// SPDX-License-Identifier: BSD-3-Clause
#include "LanguageSettings.h"

#include "Utilities/PathProvider.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

namespace Velmar {
namespace Utilities {
namespace Localization {

const QString LanguageSettings::DEFAULT_LOCALE = QStringLiteral("en_US");
const QString LanguageSettings::DEFAULT_LOCALE_NAME = QStringLiteral("English");
const char* const LanguageSettings::LANGUAGE_KEY = "LanguageName";
const QChar LanguageSettings::SEPARATOR = QLatin1Char('_');
const QString LanguageSettings::QT_TRANSLATION_FILES_BASE_NAME = QStringLiteral("qt");
const QString LanguageSettings::QT_BINARY_TRANSLATION_FILES_EXTENSION = QStringLiteral("qm");
// The filter is appended to the application name, so an application named "Tool" matches
// "Tool_*.qm".
const QString LanguageSettings::QT_BINARY_TRANSLATION_FILES_FILTER
    = QStringLiteral("_*.") + LanguageSettings::QT_BINARY_TRANSLATION_FILES_EXTENSION;
const QString LanguageSettings::ARABIC_LOCALE = QStringLiteral("ar");

QList<LanguageSettings::LocaleEntry> LanguageSettings::s_locales;
// s_localesWereRead makes locales() build the list once. After that, its directory, context and
// key arguments are ignored.
bool LanguageSettings::s_localesWereRead = false;
QStringList LanguageSettings::s_orderedLocales;

QString LanguageSettings::translationsFileName(const QString& baseName, const QString& locale)
{
    return baseName + SEPARATOR + locale;
}

QStringList& LanguageSettings::orderedLocales()
{
    // The list is filled lazily and returned by mutable reference, so a caller can change the
    // preference before orderLocales(). A list that has been emptied is refilled on the next call.
    if (s_orderedLocales.isEmpty()) {
        s_orderedLocales = QStringList{
            QStringLiteral("en_US"), QStringLiteral("it_IT"), QStringLiteral("fr_FR"),
            QStringLiteral("de_DE"), QStringLiteral("nl_NL"), QStringLiteral("es_ES"),
            QStringLiteral("pt_PT"), QStringLiteral("ar"),    QStringLiteral("zh_CN"),
            QStringLiteral("zh_TW"), QStringLiteral("el_GR"), QStringLiteral("hr_HR"),
            QStringLiteral("hu_HU"), QStringLiteral("pl_PL"), QStringLiteral("ru_RU"),
            QStringLiteral("sl_SI"), QStringLiteral("tr"),    QStringLiteral("bg_BG"),
        };
    }
    return s_orderedLocales;
}

void LanguageSettings::orderLocales()
{
    const QStringList& order = orderedLocales();
    // Walking the preference backwards and moving each match to index 0 leaves the first preferred
    // code in front. For example, [fr_FR, x, en_US] becomes [fr_FR, x, en_US] then [en_US, fr_FR,
    // x]. Only the first entry with each code is moved.
    for (auto code = order.crbegin(); code != order.crend(); ++code) {
        for (int i = 0; i < s_locales.size(); ++i) {
            if (s_locales.at(i).locale == *code) {
                s_locales.move(i, 0);
                break;
            }
        }
    }
}

QList<LanguageSettings::LocaleEntry>&
LanguageSettings::locales(const char* context, const char* key, const QString& directory)
{
    // A null context returns the current list without marking it read, so a later call with a
    // context still builds it.
    if (s_localesWereRead || !context)
        return s_locales;

    const QDir dir(directory.isEmpty() ? PathProvider::translationsDirPath() : directory);
    s_locales.clear();
    // The list is marked read before the folder is checked, so a missing folder leaves it empty
    // for the rest of the process.
    s_localesWereRead = true;
    if (!dir.exists())
        return s_locales;

    const QString prefix = QCoreApplication::applicationName() + SEPARATOR;
    // Case-sensitive, so that every listed language can be loaded again by its exact name.
    const QStringList files
        = dir.entryList({QCoreApplication::applicationName() + QT_BINARY_TRANSLATION_FILES_FILTER},
                        QDir::Files | QDir::Readable | QDir::CaseSensitive);
    if (files.isEmpty())
        return s_locales;

    // The default language has no file and is listed only when at least one catalogue exists.
    s_locales.append({QString(), DEFAULT_LOCALE, DEFAULT_LOCALE_NAME});
    const int suffixLength = QT_BINARY_TRANSLATION_FILES_EXTENSION.size() + 1;
    for (const QString& file : files) {
        // The application prefix and ".qm" are stripped. For example, with an application named
        // "Tool", "Tool_de_DE.qm" gives mid(5) = "de_DE.qm", and chopped(3) gives "de_DE".
        const QString locale = file.mid(prefix.size()).chopped(suffixLength);
        QTranslator translator;
        // A file such as "Tool_.qm" has no locale, and it is skipped like a file that fails to
        // load.
        if (locale.isEmpty() || !translator.load(file, dir.absolutePath()))
            continue;
        const QString name = translator.translate(context, key ? key : LANGUAGE_KEY);
        // A catalogue that does not translate the key returns an empty name and is not listed.
        if (!name.isEmpty())
            s_locales.append({file, locale, name});
    }
    orderLocales();
    return s_locales;
}

} // namespace Localization
} // namespace Utilities
} // namespace Velmar
