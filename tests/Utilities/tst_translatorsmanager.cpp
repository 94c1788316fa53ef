// SPDX-License-Identifier: BSD-3-Clause
#include "common/TranslationCatalogue.h"

#include <Utilities/Localization/TranslatorsManager.h>
#include <Utilities/PathProvider.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTest>
#include <QWidget>

using TestCommon::CatalogueText;
using Velmar::Utilities::PathProvider;
using Velmar::Utilities::Localization::TranslatorsManager;

namespace {

// Application name set in initTestCase; catalogues named TrApp_<locale> belong to the application
// target, and the same name builds a bare TranslatableTarget further down.
const QString APPLICATION = QStringLiteral("TrApp");

// Translated only by the TrApp catalogues; it returns the source "Hello" whenever no such
// translator is installed.
QString appText()
{
    return QCoreApplication::translate("Ctx", "Hello");
}

// Its context exists only in the local qt_de_DE catalogue, so this text shows whether that
// catalogue is installed rather than Qt's.
QString ourQtText()
{
    return QCoreApplication::translate("QtCtx", "Cancel");
}

// A text of Qt's own installed catalogues.
QString qtText()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

// Texts of the ExtraA and ExtraB catalogues, which are only loaded while those names are set as
// additional targets.
QString extraText(const char* source)
{
    return QCoreApplication::translate("ExtraCtx", source);
}

} // namespace

class tst_TranslatorsManager : public QObject
{
    Q_OBJECT

private:
    // Singleton fetched once and shared by every test; cleanup() returns it to en_US with no extra
    // targets, so no test depends on the state another left behind.
    TranslatorsManager* m_manager = nullptr;

    // Compiles the texts into <translations folder>/<fileBase>.qm for the given language and
    // returns an error message, which is empty on success.
    static QString addCatalogue(const QString& fileBase, const QString& language,
                                const QList<CatalogueText>& texts)
    {
        return TestCommon::compileCatalogue(
            PathProvider::translationsDirPath() + "/" + fileBase + ".qm", language, texts);
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(APPLICATION);
        const QString folder = PathProvider::translationsDirPath();
        // The folder is wiped and recreated, so the manager finds only the catalogues written
        // below.
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QList<QPair<QString, QList<CatalogueText>>> catalogues{
            {"TrApp_de_DE", {{"Ctx", "Hello", "Hallo"}}},
            {"TrApp_ar", {{"Ctx", "Hello", "مرحبا"}}},
            {"qt_de_DE", {{"QtCtx", "Cancel", "Abbrechen (lokal)"}}},
            {"ExtraA_de_DE", {{"ExtraCtx", "Open", "Öffnen"}}},
            {"ExtraB_de_DE", {{"ExtraCtx", "Close", "Schließen"}}},
        };
        for (const auto& catalogue : catalogues) {
            const QString error
                = addCatalogue(catalogue.first, catalogue.first.section('_', 1), catalogue.second);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        // A second call to instance() must return the same pointer, and a new manager starts in
        // en_US.
        m_manager = TranslatorsManager::instance();
        QCOMPARE(TranslatorsManager::instance(), m_manager);
        QCOMPARE(m_manager->currentLanguage(), QStringLiteral("en_US"));
    }

    // Runs after every test slot: the extra targets are dropped first, then switching to English
    // removes the remaining translators.
    void cleanup()
    {
        m_manager->clearAdditionalTranslatableTargets();
        m_manager->updateTranslators(QStringLiteral("en_US"));
    }

    void cleanupTestCase() { QDir(PathProvider::translationsDirPath()).removeRecursively(); }

    void switchesApplicationAndQtTexts()
    {
        m_manager->updateTranslators(QStringLiteral("de_DE"));
        QCOMPARE(m_manager->currentLanguage(), QStringLiteral("de_DE"));
        QCOMPARE(appText(), QStringLiteral("Hallo"));
        QCOMPARE(ourQtText(), QStringLiteral("Abbrechen (lokal)"));
        QCOMPARE(QLocale().name(), QStringLiteral("de_DE"));

        // Among the local catalogues only qt_de_DE holds the QtCtx text, so under Arabic that text
        // falls back to its source while the application text is translated.
        m_manager->updateTranslators(QStringLiteral("ar"));
        QCOMPARE(appText(), QStringLiteral("مرحبا"));
        QCOMPARE(ourQtText(), QStringLiteral("Cancel"));
        QCOMPARE(QLocale().language(), QLocale::Arabic);
    }

    void englishRemovesEveryTranslator()
    {
        // Both extra catalogues are loaded by the update that follows.
        m_manager->setAdditionalTranslatableTargets({"ExtraA", "ExtraB"});
        m_manager->updateTranslators(QStringLiteral("de_DE"));
        QCOMPARE(extraText("Open"), QStringLiteral("Öffnen"));

        // Switching to English unloads the application, Qt and extra translators alike, and resets
        // the default locale.
        m_manager->updateTranslators(QStringLiteral("en_US"));
        QCOMPARE(m_manager->currentLanguage(), QStringLiteral("en_US"));
        QCOMPARE(appText(), QStringLiteral("Hello"));
        QCOMPARE(ourQtText(), QStringLiteral("Cancel"));
        QCOMPARE(extraText("Open"), QStringLiteral("Open"));
        QCOMPARE(extraText("Close"), QStringLiteral("Close"));
        QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
    }

    void qtTextsFallBackToQtsOwnCatalogues()
    {
        const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
        // The test relies on Qt's installed French catalogue and reports the folder it looked in
        // when that catalogue is absent.
        QVERIFY2(QFileInfo::exists(qtFolder + "/qt_fr.qm"), qPrintable(qtFolder));
        m_manager->updateTranslators(QStringLiteral("fr_FR"));
        // Qt's own catalogue supplies this text, but no TrApp_fr catalogue exists, so the
        // application text stays English while the current language still reads fr_FR.
        QCOMPARE(qtText(), QStringLiteral("Annuler"));
        QCOMPARE(m_manager->currentLanguage(), QStringLiteral("fr_FR"));
        QCOMPARE(appText(), QStringLiteral("Hello"));

        // Our own Qt catalogue comes before Qt's.
        m_manager->updateTranslators(QStringLiteral("de_DE"));
        QCOMPARE(ourQtText(), QStringLiteral("Abbrechen (lokal)"));
        // Once the local qt_de_DE catalogue is found, Qt's installed German catalogue is not
        // consulted as well, so Qt's text comes back untranslated.
        QCOMPARE(qtText(), QStringLiteral("Cancel"));
    }

    void missingCatalogueShowsEnglish()
    {
        m_manager->updateTranslators(QStringLiteral("de_DE"));
        // An unknown locale is still recorded as current, but the German translators from the
        // previous call are removed rather than kept.
        m_manager->updateTranslators(QStringLiteral("xx_XX"));
        QCOMPARE(m_manager->currentLanguage(), QStringLiteral("xx_XX"));
        QCOMPARE(appText(), QStringLiteral("Hello"));
        QCOMPARE(ourQtText(), QStringLiteral("Cancel"));
    }

    void additionalTargetsLoadWithNextUpdate()
    {
        m_manager->updateTranslators(QStringLiteral("de_DE"));
        // Setting targets loads nothing by itself; their catalogues arrive with the next
        // updateTranslators call.
        m_manager->setAdditionalTranslatableTargets({"ExtraA", "ExtraB"});
        QCOMPARE(extraText("Open"), QStringLiteral("Open"));

        m_manager->updateTranslators(QStringLiteral("de_DE"));
        QCOMPARE(extraText("Open"), QStringLiteral("Öffnen"));
        QCOMPARE(extraText("Close"), QStringLiteral("Schließen"));

        // The replaced targets take their translators with them at once.
        m_manager->setAdditionalTranslatableTargets({"ExtraB"});
        QCOMPARE(extraText("Open"), QStringLiteral("Open"));
        QCOMPARE(extraText("Close"), QStringLiteral("Close"));
        QCOMPARE(appText(), QStringLiteral("Hallo"));

        m_manager->updateTranslators(QStringLiteral("de_DE"));
        QCOMPARE(extraText("Close"), QStringLiteral("Schließen"));
        // Clearing removes loaded extra translators at once, without an update.
        m_manager->clearAdditionalTranslatableTargets();
        QCOMPARE(extraText("Close"), QStringLiteral("Close"));
    }

    void layoutDirectionFollowsLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("ar") << "ar" << Qt::RightToLeft;
        QTest::newRow("de_DE") << "de_DE" << Qt::LeftToRight;
        QTest::newRow("tr") << "tr" << Qt::LeftToRight;
        QTest::newRow("en_US") << "en_US" << Qt::LeftToRight;
    }

    void layoutDirectionFollowsLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(Qt::LayoutDirection, direction);
        // Built before the switch, so the check below covers widgets that already exist as well as
        // new ones.
        QWidget before;
        // Start from the other direction, so that each row shows a change.
        m_manager->updateTranslators(direction == Qt::RightToLeft ? "de_DE" : "ar");
        m_manager->updateTranslators(locale);
        QCOMPARE(QApplication::layoutDirection(), direction);
        QCOMPARE(before.layoutDirection(), direction);
        QWidget after;
        QCOMPARE(after.layoutDirection(), direction);
    }

    void targetReportsWhetherItLoaded_data()
    {
        QTest::addColumn<bool>("qtTarget");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("application, present") << false << "de_DE" << true;
        QTest::newRow("application, missing") << false << "fr_FR" << false;
        // English counts as loaded even though no TrApp_en_US catalogue was written.
        QTest::newRow("application, English") << false << "en_US" << true;
        QTest::newRow("qt, ours") << true << "de_DE" << true;
        // The Qt target falls back to Qt's installed catalogue when no local one exists for the
        // locale.
        QTest::newRow("qt, Qt's own") << true << "fr_FR" << true;
        QTest::newRow("qt, missing everywhere") << true << "xx_XX" << false;
    }

    void targetReportsWhetherItLoaded()
    {
        QFETCH(bool, qtTarget);
        QFETCH(QString, locale);
        QFETCH(bool, loaded);
        // Created directly, outside the manager; the scoped pointer owns it, and deleting it must
        // uninstall whatever it loaded.
        QScopedPointer<TranslatorsManager::TranslatableTarget> target(
            qtTarget ? new TranslatorsManager::TranslatableTargetQt
                     : new TranslatorsManager::TranslatableTarget(APPLICATION));
        QCOMPARE(target->locale(), QStringLiteral("en_US"));
        QCOMPARE(target->loadTranslation(locale), loaded);
        // The target records the requested locale even when loading fails.
        QCOMPARE(target->locale(), locale);
        if (!qtTarget)
            QCOMPARE(appText(), QString(locale == "de_DE" ? "Hallo" : "Hello"));
        target.reset();
        // After cleanup() the manager holds no translators, so English here shows that the target
        // removed its own on destruction.
        QCOMPARE(appText(), QStringLiteral("Hello"));
    }
};

QTEST_MAIN(tst_TranslatorsManager)
#include "tst_translatorsmanager.moc"
