#include "PhysicalLayer.h"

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

} // namespace KelvoDriver
} // namespace Velmar
