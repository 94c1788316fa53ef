// SPDX-License-Identifier: BSD-3-Clause
#include "TranslatorsManager.h"

#include "LanguageSettings.h"
#include "Utilities/PathProvider.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace Velmar {
namespace Utilities {
namespace Localization {

// A target starts at the default locale with no translator installed.
TranslatorsManager::TranslatableTarget::TranslatableTarget(const QString& baseName)
    : m_baseName(baseName), m_locale(LanguageSettings::DEFAULT_LOCALE)
{
}

TranslatorsManager::TranslatableTarget::~TranslatableTarget() = default;

bool TranslatorsManager::TranslatableTarget::loadTranslation(const QString& locale)
{
    return loadTranslationFrom(locale, PathProvider::translationsDirPath());
}

bool TranslatorsManager::TranslatableTarget::loadTranslationFrom(const QString& locale,
                                                                 const QString& directory)
{
    // The requested locale is recorded before loading, so locale() reports it even when loading
    // fails. Removing the translator first means a failed load leaves none of this target's old
    // texts installed.
    m_locale = locale;
    QCoreApplication::removeTranslator(&m_translator);
    // The program's own texts are English.
    if (locale == LanguageSettings::DEFAULT_LOCALE)
        return true;
    if (!m_translator.load(LanguageSettings::translationsFileName(m_baseName, locale), directory))
        return false;
    QCoreApplication::installTranslator(&m_translator);
    return true;
}

TranslatorsManager::TranslatableTargetQt::TranslatableTargetQt()
    : TranslatableTarget(LanguageSettings::QT_TRANSLATION_FILES_BASE_NAME)
{
}

bool TranslatorsManager::TranslatableTargetQt::loadTranslation(const QString& locale)
{
    // The application's translations folder is tried first, then Qt's own translations path. Both
    // attempts record the locale.
    if (TranslatableTarget::loadTranslation(locale))
        return true;
    const QString qtTranslations = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (qtTranslations.isEmpty())
        return false;
    return loadTranslationFrom(locale, qtTranslations);
}

// The application target is named after the application, which matches the
// "<application>_<locale>.qm" files that LanguageSettings lists.
TranslatorsManager::TranslatorsManager() : m_applicationTarget(QCoreApplication::applicationName())
{
}

TranslatorsManager::~TranslatorsManager()
{
    clearAdditionalTranslatableTargets();
}

TranslatorsManager* TranslatorsManager::instance()
{
    // A function-local static is created on the first call and lives until the process exits.
    static TranslatorsManager manager;
    return &manager;
}

void TranslatorsManager::updateTranslators(const QString& locale)
{
    // Results are ignored: a target whose catalogue is missing simply stays untranslated. The
    // layout direction is switched in every case.
    m_qtTarget.loadTranslation(locale);
    m_applicationTarget.loadTranslation(locale);
    for (TranslatableTarget* target : qAsConst(m_additionalTargets))
        target->loadTranslation(locale);
    resetLayoutDirection(locale);
}

QString TranslatorsManager::currentLanguage() const
{
    // This is the locale last requested for the application target, which holds even if its
    // catalogue failed to load.
    return m_applicationTarget.locale();
}

void TranslatorsManager::setAdditionalTranslatableTargets(const QStringList& baseNames)
{
    // New targets start at the default locale and stay untranslated until the next
    // updateTranslators().
    clearAdditionalTranslatableTargets();
    for (const QString& baseName : baseNames)
        m_additionalTargets.append(new TranslatableTarget(baseName));
}

void TranslatorsManager::clearAdditionalTranslatableTargets()
{
    qDeleteAll(m_additionalTargets);
    m_additionalTargets.clear();
}

void TranslatorsManager::resetLayoutDirection(const QString& locale)
{
    const QLocale language(locale);
    // Later default-constructed QLocale objects use this locale.
    QLocale::setDefault(language);
    // A console program has no layout to turn, and Qt would take its application object for a
    // GUI one and crash.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || qobject_cast<QGuiApplication*>(application))
        QGuiApplication::setLayoutDirection(language.textDirection());
}

} // namespace Localization
} // namespace Utilities
} // namespace Velmar
