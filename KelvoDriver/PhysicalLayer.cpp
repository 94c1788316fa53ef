#include "PhysicalLayer.h"

#include "HandshakeMask.h"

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

QString PhysicalLayer::loggedFrame(const QString& frame) const
{
    return m_masksSecrets ? HandshakeMask::masked(frame) : frame;
}

} // namespace KelvoDriver
} // namespace Velmar
