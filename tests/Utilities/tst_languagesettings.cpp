// SPDX-License-Identifier: BSD-3-Clause
#include "common/TranslationCatalogue.h"

#include <Utilities/Localization/LanguageSettings.h>
#include <Utilities/PathProvider.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using TestCommon::CatalogueText;
using Velmar::Utilities::PathProvider;
using Velmar::Utilities::Localization::LanguageSettings;

namespace {

// Translation context in which each catalogue states its language name; addCatalogue writes into
// it unless told otherwise, and locales() is asked for it by default here.
const char CONTEXT[] = "Languages";
// initTestCase sets this as the application name. The rows of listsDefaultThenNamedCatalogues_data
// show that only files whose base starts with it, in the same case, are listed: "LangApp_de_DE.qm"
// counts, while "langapp_de_DE.qm" and "Other_de_DE.qm" do not.
const QString APPLICATION = QStringLiteral("LangApp");

// "<locale> <name>" of every entry, so that a failing comparison shows the whole list.
QStringList describe(const QList<LanguageSettings::LocaleEntry>& entries)
{
    QStringList lines;
    for (const LanguageSettings::LocaleEntry& entry : entries)
        lines << entry.locale + QLatin1Char(' ') + entry.name;
    return lines;
}

// Builds entries straight from locale codes, giving each a file "<code>.qm" and the code for both
// other fields. This lets orderLocales be checked without compiling any catalogue.
QList<LanguageSettings::LocaleEntry> entriesOf(const QStringList& codes)
{
    QList<LanguageSettings::LocaleEntry> entries;
    for (const QString& code : codes)
        entries.append({code + QStringLiteral(".qm"), code, code});
    return entries;
}

// Keeps only the locale of each entry, in order and with repeats, so a comparison shows exactly
// how orderLocales moved them.
QStringList codesOf(const QList<LanguageSettings::LocaleEntry>& entries)
{
    QStringList codes;
    for (const LanguageSettings::LocaleEntry& entry : entries)
        codes << entry.locale;
    return codes;
}

} // namespace

class tst_LanguageSettings : public QObject
{
    Q_OBJECT

private:
    // Replaced in init, so each test function starts with an empty folder. Replacing it deletes
    // the previous QTemporaryDir and, with it, that folder.
    QScopedPointer<QTemporaryDir> m_dir;

    /**
     * Adds the catalogue <fileBase>.qm to @p dir. With a @p languageName it states its language
     * under "LanguageName" in @p context; without, it translates only another text.
     */
    static QString addCatalogue(const QString& dir, const QString& fileBase,
                                const QString& languageName, const QString& context = CONTEXT)
    {
        // "Open" is always translated, so a catalogue without a language name still holds a text.
        // keyIsLookedUpInTheGivenContext also uses it as the key whose translation "Offen" becomes
        // the entry's name.
        QList<CatalogueText> texts{{context, QStringLiteral("Open"), QStringLiteral("Offen")}};
        if (!languageName.isEmpty())
            texts.append({context, QStringLiteral("LanguageName"), languageName});
        // The locale passed to the compiler is everything after the first underscore:
        // "LangApp_de_DE" gives "de_DE" and "LangApp_tr" gives "tr". An empty return means the
        // catalogue was written.
        return TestCommon::compileCatalogue(dir + QLatin1Char('/') + fileBase + ".qm",
                                            fileBase.section(QLatin1Char('_'), 1), texts);
    }

private slots:
    // Must run before any call to locales(), because catalogue files are matched against the
    // application name.
    void initTestCase() { QCoreApplication::setApplicationName(APPLICATION); }

    // locales() keeps its result in the static s_locales and marks it read in s_localesWereRead.
    // Clearing both lets every test function read its own folder instead of getting the list
    // cached by an earlier one.
    void init()
    {
        LanguageSettings::s_locales.clear();
        LanguageSettings::s_localesWereRead = false;
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }

    // translationsFolderByDefault writes into the real translations folder beside the executable,
    // so that folder is removed once all tests are done.
    void cleanupTestCase() { QDir(PathProvider::translationsDirPath()).removeRecursively(); }

    void listsDefaultThenNamedCatalogues_data()
    {
        QTest::addColumn<QStringList>("catalogues"); // "<file base>=<language name>"
        QTest::addColumn<QStringList>("expected");
        // it_IT states no name and is left out. The en_US English default entry still leads the
        // list.
        QTest::newRow("catalogue without its language name is left out")
            << QStringList{"LangApp_de_DE=Deutsch", "LangApp_it_IT="}
            << QStringList{"en_US English", "de_DE Deutsch"};
        // de_DE and tr are moved ahead in the preferred order. aa is listed before xx_XX although
        // it was written after it, so the remaining files follow the order the folder is listed
        // in, not the order they were created.
        QTest::newRow("preferred codes first, the others after in listing order")
            << QStringList{"LangApp_xx_XX=Xish", "LangApp_tr=Türkçe", "LangApp_de_DE=Deutsch",
                           "LangApp_aa=Afar"}
            << QStringList{"en_US English", "de_DE Deutsch", "tr Türkçe", "aa Afar", "xx_XX Xish"};
        // it_IT, ar and bg_BG come in the preferred order, whatever order their file names or
        // language names would give.
        QTest::newRow("preferred codes in the preferred order")
            << QStringList{"LangApp_bg_BG=Български", "LangApp_ar=العربية",
                           "LangApp_it_IT=Italiano"}
            << QStringList{"en_US English", "it_IT Italiano", "ar العربية", "bg_BG Български"};
        // No file belongs to the application, so not even the en_US default entry is returned.
        QTest::newRow("only another application's files")
            << QStringList{"Other_de_DE=Deutsch", "Other_fr_FR=Français"} << QStringList();
        // The application-name prefix is compared with case.
        QTest::newRow("application name in another case")
            << QStringList{"langapp_de_DE=Deutsch"} << QStringList();
        // One application file exists but names no language, so only the default entry remains.
        QTest::newRow("no catalogue names its language")
            << QStringList{"LangApp_de_DE="} << QStringList{"en_US English"};
    }

    void listsDefaultThenNamedCatalogues()
    {
        QFETCH(QStringList, catalogues);
        QFETCH(QStringList, expected);
        for (const QString& catalogue : catalogues) {
            const QString error = addCatalogue(m_dir->path(), catalogue.section('=', 0, 0),
                                               catalogue.section('=', 1));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        // A null key means the name is looked up under "LanguageName" in the given context, as
        // keyIsLookedUpInTheGivenContext confirms.
        QCOMPARE(describe(LanguageSettings::locales(CONTEXT, nullptr, m_dir->path())), expected);
        // A read of the folder, even an empty one, marks the list as read.
        QVERIFY(LanguageSettings::s_localesWereRead);
    }

    void entriesNameTheirFiles()
    {
        QVERIFY(addCatalogue(m_dir->path(), "LangApp_de_DE", "Deutsch").isEmpty());
        const auto& entries = LanguageSettings::locales(CONTEXT, nullptr, m_dir->path());
        QCOMPARE(entries.size(), 2);
        // The en_US default entry has no catalogue file behind it, so its file name is empty.
        QCOMPARE(entries.at(0).fileName, QString());
        QCOMPARE(entries.at(1).fileName, QStringLiteral("LangApp_de_DE.qm"));
    }

    void unreadableCatalogueIsSkipped_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        // A plain text file with the right name but not in catalogue format.
        QTest::newRow("text") << QByteArray("LanguageName=Deutsch\n");
        // The catalogue magic followed by a block whose length runs past the end.
        QTest::newRow("cut-short block")
            << QByteArray::fromHex("3cb86418caef9c95cd211cbf60a1bddd42ffffffff");
    }

    void unreadableCatalogueIsSkipped()
    {
        QFETCH(QByteArray, content);
        QFile broken(m_dir->filePath("LangApp_fr_FR.qm"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(content);
        broken.close();
        QVERIFY(addCatalogue(m_dir->path(), "LangApp_de_DE", "Deutsch").isEmpty());
        // The unreadable fr_FR file is skipped without spoiling the readable de_DE one next to it.
        QCOMPARE(describe(LanguageSettings::locales(CONTEXT, nullptr, m_dir->path())),
                 (QStringList{"en_US English", "de_DE Deutsch"}));
    }

    void keyIsLookedUpInTheGivenContext()
    {
        // The name is stated under "Other", so looking in CONTEXT finds nothing and only the
        // default entry remains.
        QVERIFY(addCatalogue(m_dir->path(), "LangApp_de_DE", "Deutsch", "Other").isEmpty());
        QCOMPARE(describe(LanguageSettings::locales(CONTEXT, nullptr, m_dir->path())),
                 QStringList{"en_US English"});

        // Only the flag is reset, yet the expected list holds en_US once, so a new read replaces
        // the cached list rather than appending to it.
        LanguageSettings::s_localesWereRead = false;
        QCOMPARE(describe(LanguageSettings::locales("Other", nullptr, m_dir->path())),
                 (QStringList{"en_US English", "de_DE Deutsch"}));

        LanguageSettings::s_localesWereRead = false;
        // With "Open" as the key, the entry takes that text's translation as its name instead of
        // the language name.
        QCOMPARE(describe(LanguageSettings::locales("Other", "Open", m_dir->path())),
                 (QStringList{"en_US English", "de_DE Offen"}));
    }

    void listIsReadOncePerProcess()
    {
        // The first read finds only another application's file. Its empty result is cached.
        QVERIFY(addCatalogue(m_dir->path(), "Other_de_DE", "Deutsch").isEmpty());
        QVERIFY(LanguageSettings::locales(CONTEXT, nullptr, m_dir->path()).isEmpty());

        // Neither a new catalogue in the same folder nor a different folder is seen once the list
        // was read: the cached result is returned regardless of the folder argument.
        QVERIFY(addCatalogue(m_dir->path(), "LangApp_de_DE", "Deutsch").isEmpty());
        QVERIFY(LanguageSettings::locales(CONTEXT, nullptr, m_dir->path()).isEmpty());
        QTemporaryDir otherDir;
        QVERIFY(addCatalogue(otherDir.path(), "LangApp_it_IT", "Italiano").isEmpty());
        QVERIFY(LanguageSettings::locales(CONTEXT, nullptr, otherDir.path()).isEmpty());
    }

    void nullContextDoesNotRead()
    {
        QVERIFY(addCatalogue(m_dir->path(), "LangApp_de_DE", "Deutsch").isEmpty());
        // A null context returns an empty list without reading or marking the list read, so the
        // next call with a context still reads the folder.
        QVERIFY(LanguageSettings::locales(nullptr, nullptr, m_dir->path()).isEmpty());
        QVERIFY(!LanguageSettings::s_localesWereRead);
        QCOMPARE(LanguageSettings::locales(CONTEXT, nullptr, m_dir->path()).size(), 2);
    }

    void missingFolderGivesNoLanguages()
    {
        // A folder that does not exist yields an empty list but still counts as read.
        QVERIFY(LanguageSettings::locales(CONTEXT, nullptr, m_dir->filePath("absent")).isEmpty());
        QVERIFY(LanguageSettings::s_localesWereRead);
    }

    void translationsFolderByDefault()
    {
        const QString folder = PathProvider::translationsDirPath();
        // Clears leftovers from earlier runs so only the one catalogue written here is found.
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(addCatalogue(folder, "LangApp_it_IT", "Italiano").isEmpty());
        // Without a key or folder argument, locales() reads PathProvider::translationsDirPath().
        QCOMPARE(describe(LanguageSettings::locales(CONTEXT)),
                 (QStringList{"en_US English", "it_IT Italiano"}));
    }

    void orderLocales_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("expected");
        // en_US is itself a preferred code, so it moves to the front like de_DE and tr. xx, which
        // is not preferred, goes last.
        QTest::newRow("preferred to the front") << QStringList{"xx", "tr", "de_DE", "en_US"}
                                                << QStringList{"en_US", "de_DE", "tr", "xx"};
        // Only the first de_DE moves. The second stays behind yy.
        QTest::newRow("only the first of a repeated code moves")
            << QStringList{"xx", "de_DE", "yy", "de_DE"}
            << QStringList{"de_DE", "xx", "yy", "de_DE"};
        QTest::newRow("no preferred code keeps the order")
            << QStringList{"yy", "aa", "xx"} << QStringList{"yy", "aa", "xx"};
        // Codes must match exactly: tr moves forward, but tr_TR does not count as tr, nor de as
        // de_DE.
        QTest::newRow("codes compare exactly")
            << QStringList{"tr_TR", "de", "tr"} << QStringList{"tr", "tr_TR", "de"};
        QTest::newRow("empty") << QStringList() << QStringList();
    }

    void orderLocales()
    {
        QFETCH(QStringList, codes);
        QFETCH(QStringList, expected);
        // Fills the static list directly, bypassing any catalogue reading, then orders it in
        // place.
        LanguageSettings::s_locales = entriesOf(codes);
        LanguageSettings::orderLocales();
        QCOMPARE(codesOf(LanguageSettings::s_locales), expected);
    }
};

QTEST_GUILESS_MAIN(tst_LanguageSettings)
#include "tst_languagesettings.moc"
