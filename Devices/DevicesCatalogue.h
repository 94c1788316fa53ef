// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "DevicesGlobal.h"

#include <QString>

namespace Velmar {
namespace Devices {

/**
 * The translations of this library's own texts (validation messages, device type
 * names, address texts and words), a catalogue of their own ("Devices_de_DE.qm")
 * that a program installs beside its own catalogue.
 *
 * One catalogue is installed in the application at a time; the functions belong
 * to the main thread.
 */
class DEVICES_EXPORT DevicesCatalogue
{
public:
    /** The base name of the catalogue files: "Devices" + "_" + locale + ".qm". */
    static const QString BASE_NAME;

    /**
     * Installs the catalogue of @p locale ("de_DE") from @p directory, in place of
     * the one installed before. A locale without a catalogue of its own takes its
     * language's ("de_AT" takes "de_DE"). English ("en_US", "C", empty) installs
     * none. Returns whether a catalogue is installed.
     */
    static bool install(const QString& locale, const QString& directory);
    /** Removes the installed catalogue, if any: the texts are English again. */
    static void remove();
    /**
     * The language of messages that the environment asks for, as a locale name
     * ("de_DE"): LC_ALL, LC_MESSAGES, then LANG, the first that is set; "C" when
     * none is or it names no language.
     */
    static QString environmentLocale();
};

} // namespace Devices
} // namespace Velmar
