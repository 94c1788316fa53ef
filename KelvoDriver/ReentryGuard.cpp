#include "ReentryGuard.h"

namespace Velmar {
namespace KelvoDriver {

ReentryGuard::ReentryGuard() : m_record(new Record) {}

ReentryGuard::~ReentryGuard()
{
    m_record->ownerAlive = false;
    if (--m_record->references == 0)
        delete m_record;
}

} // namespace KelvoDriver
} // namespace Velmar
