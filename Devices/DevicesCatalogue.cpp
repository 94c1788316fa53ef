// SPDX-License-Identifier: BSD-3-Clause
#include "DevicesCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace Velmar {
namespace Devices {

const QString DevicesCatalogue::BASE_NAME = QStringLiteral("Devices");

namespace {

// A function-local static is built on first use, so it does not depend on the order in which
// statics are built. It holds the one translator that is installed.
std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> s_translator;
    return s_translator;
}

bool isEnglish(const QLocale& locale)
{
    // QLocale gives C for "C" and for names it cannot parse, so both install no catalogue.
    return locale.language() == QLocale::C || locale.language() == QLocale::English;
}

} // namespace

bool DevicesCatalogue::install(const QString& locale, const QString& directory)
{
    // Removing first means that a failed install leaves no catalogue at all, and the texts fall
    // back to English.
    remove();
    const QLocale wanted(locale);
    if (locale.isEmpty() || isEnglish(wanted))
        return false;
    auto translator = std::make_unique<QTranslator>();
    const QString prefix = BASE_NAME + QLatin1Char('_');
    // Whole names only: QTranslator's own fallback would end at "Devices.qm", no language.
    const QString names[] = {prefix + wanted.name(), prefix + QLocale(wanted.language()).name()};
    bool loaded = false;
    for (const QString& name : names) {
        const QString path = QDir(directory).filePath(name + QStringLiteral(".qm"));
        // The file is checked before load(), so only an existing file is opened.
        if (QFileInfo(path).isFile() && translator->load(path)) {
            loaded = true;
            break;
        }
    }
    // On either failure the unique_ptr deletes the unused translator when the function returns.
    if (!loaded || !QCoreApplication::installTranslator(translator.get()))
        return false;
    // Ownership moves to the static only after installation succeeds, so remove() finds exactly
    // what was installed.
    installed() = std::move(translator);
    return true;
}

void DevicesCatalogue::remove()
{
    if (!installed())
        return;
    QCoreApplication::removeTranslator(installed().get());
    installed().reset();
}

QString DevicesCatalogue::environmentLocale()
{
    // The first variable that is set decides, even when it names no language; later variables are
    // not consulted.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (value.isEmpty())
            continue;
        // "de_DE.UTF-8@euro" names de_DE; "C" and "POSIX" name no language.
        const QString name = QString::fromLatin1(value)
                                 .section(QLatin1Char('.'), 0, 0)
                                 .section(QLatin1Char('@'), 0, 0);
        if (name == QLatin1String("C") || name == QLatin1String("POSIX"))
            return QStringLiteral("C");
        const QLocale locale(name);
        // For example, "fr_FR.UTF-8" gives "fr_FR", and a name that QLocale cannot parse gives
        // "C".
        return locale.language() == QLocale::C ? QStringLiteral("C") : locale.name();
    }
    return QStringLiteral("C");
}

} // namespace Devices
} // namespace Velmar
