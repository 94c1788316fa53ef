// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Utilities/UtilitiesGlobal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace Velmar {
namespace Utilities {
namespace Localization {

/**
 * Installs and replaces the translators of the running application: one for Qt's own texts,
 * one for the application's texts and one for each additional catalogue (a library's, for
 * example), and keeps the default locale and layout direction in step with the language.
 */
class UTILITIES_EXPORT TranslatorsManager
{
public:
    /** One catalogue family, found as <base name>_<locale>.qm in the translations folder. */
    class UTILITIES_EXPORT TranslatableTarget
    {
    public:
        explicit TranslatableTarget(const QString& baseName);
        virtual ~TranslatableTarget();

        /**
         * Switches to @p locale: the target's translator leaves the application and comes
         * back with the catalogue of @p locale. "en_US" needs no catalogue. Returns whether
         * the target now shows @p locale.
         */
        virtual bool loadTranslation(const QString& locale);

        QString baseName() const { return m_baseName; }
        /** The locale last asked for, also when its catalogue could not be loaded. */
        QString locale() const { return m_locale; }

    protected:
        bool loadTranslationFrom(const QString& locale, const QString& directory);

    private:
        Q_DISABLE_COPY(TranslatableTarget)

        QString m_baseName;
        QString m_locale;
        QTranslator m_translator;
    };

    /** Qt's own texts: our translations folder first, then Qt's installed catalogues. */
    class UTILITIES_EXPORT TranslatableTargetQt : public TranslatableTarget
    {
    public:
        TranslatableTargetQt();
        bool loadTranslation(const QString& locale) override;
    };

    /** The manager of this process, created on first use; its application target takes the
     *  application name of that moment. */
    static TranslatorsManager* instance();

    /** Switches every target to @p locale, then the default locale and layout direction. */
    void updateTranslators(const QString& locale);
    /** The locale code of the application's texts. */
    QString currentLanguage() const;

    /** Replaces the additional targets; they load with the next updateTranslators(). */
    void setAdditionalTranslatableTargets(const QStringList& baseNames);
    void clearAdditionalTranslatableTargets();

    /**
     * Makes @p locale the default locale and, in a GUI application, sets the layout direction
     * to the locale's text direction.
     */
    static void resetLayoutDirection(const QString& locale);

private:
    TranslatorsManager();
    ~TranslatorsManager();
    Q_DISABLE_COPY(TranslatorsManager)

    TranslatableTargetQt m_qtTarget;
    TranslatableTarget m_applicationTarget;
    QList<TranslatableTarget*> m_additionalTargets;
};

} // namespace Localization
} // namespace Utilities
} // namespace Velmar
