// SPDX-License-Identifier: BSD-3-Clause
#include "PhysicalLayer.h"

#include "HandshakeMask.h"

#include <QMetaMethod>

namespace Velmar {
namespace KelvoDriver {

PhysicalLayer::PhysicalLayer(KelvoEnums::ConnectionType type, QObject* parent)
    : QObject(parent)
    , m_connectionType(type)
{
}

PhysicalLayer::~PhysicalLayer() = default;

KelvoEnums::ConnectionType PhysicalLayer::connectionType() const
{
    return m_connectionType;
}

const QString& PhysicalLayer::loggedFrame(const QString& frame)
{
    // Every received frame passes here, logged or not: those shown as they are cost no copy.
    if (!m_masksSecrets)
        return frame;
    m_maskedFrame = HandshakeMask::masked(frame);
    return m_maskedFrame;
}

void PhysicalLayer::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&PhysicalLayer::messageReceived))
        ++m_messageReceivedConnections;
}

void PhysicalLayer::disconnectNotify(const QMetaMethod& signal)
{
    // Disconnecting every signal at once names none: the count stays, too high at worst.
    if (signal == QMetaMethod::fromSignal(&PhysicalLayer::messageReceived)
        && m_messageReceivedConnections > 0)
        --m_messageReceivedConnections;
}

} // namespace KelvoDriver
} // namespace Velmar
