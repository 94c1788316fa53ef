// SPDX-License-Identifier: BSD-3-Clause
#include "KelvoEnums.h"

#include <QMetaEnum>

namespace Velmar {
namespace KelvoDriver {

QString KelvoEnums::getEnumerationText(const char* enumName, int value)
{
    // Looks the enumeration up by name in the meta-object of KelvoEnums, so only enumerations
    // registered there are found.
    const QMetaObject& meta = KelvoEnums::staticMetaObject;
    const int index = meta.indexOfEnumerator(enumName);
    // An unknown name gives an empty text, and so does a value with no key, since valueToKey then
    // yields a null pointer.
    if (index < 0)
        return QString();
    return QString::fromLatin1(meta.enumerator(index).valueToKey(value));
}

QString KelvoEnums::getConnectionTypeText(ConnectionType value)
{
    // The name must match the declared enumeration name exactly; a misspelling silently gives an
    // empty text.
    return getEnumerationText("ConnectionType", value);
}

QString KelvoEnums::getConnectionStatusText(ConnectionStatus value)
{
    return getEnumerationText("ConnectionStatus", value);
}

QString KelvoEnums::getMessageTypeText(MessageType value)
{
    return getEnumerationText("MessageType", value);
}

QString KelvoEnums::getSystemTypeText(SystemType value)
{
    return getEnumerationText("SystemType", value);
}

QString KelvoEnums::getCommandTypeText(CommandType value)
{
    return getEnumerationText("CommandType", value);
}

QString KelvoEnums::getDimensionTypeText(DimensionType value)
{
    return getEnumerationText("DimensionType", value);
}

bool KelvoEnums::authenticatedStatus(ConnectionStatus status)
{
    // Only these two statuses count as authenticated.
    return status == StatusIdle || status == StatusWaitingForServerAck;
}

} // namespace KelvoDriver
} // namespace Velmar
