// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/UserConfigurationProperties.h"

#include <QDomDocument>
#include <QString>
#include <QUuid>

namespace Velmar {
namespace Devices {
namespace Serialization {

/**
 * The per-user settings file: the user's GUI settings and, for each project, the device
 * customisations, in one XML document shared by every project.
 */
class DEVICES_EXPORT UserConfigurationXmlSerializer
{
public:
    static const QString USER_CONFIGURATOR_TAG;
    static const QString USER_CUSTOMIZATION_TAG;

    /**
     * Replaces @p out's device customisations by those stored for @p projectId and, unless
     * @p settingsOnly, applies the stored GUI settings.
     */
    static void read(const QDomDocument& document, const QUuid& projectId,
                     UserConfigurationProperties& out, bool settingsOnly);
    /** As above from the file @p path; false when it is missing, unreadable or not XML. */
    static bool read(const QString& path, const QUuid& projectId, UserConfigurationProperties& out,
                     bool settingsOnly);

    /**
     * The document of the file @p path (or a new one) with the settings of @p projectId and the
     * GUI settings replaced by @p properties; other projects stay as they are.
     */
    static QDomDocument writeToDoc(const QString& path, const QString& projectId,
                                   const UserConfigurationProperties& properties);
    /**
     * Writes writeToDoc() to @p path, creating its folder. The file is replaced only once the
     * new text was written whole. Returns whether it was.
     */
    static bool write(const QString& path, const QString& projectId,
                      const UserConfigurationProperties& properties);

private:
    UserConfigurationXmlSerializer() = delete;
};

} // namespace Serialization
} // namespace Devices
} // namespace Velmar
