// SPDX-License-Identifier: BSD-3-Clause
#include "ReentryGuard.h"

namespace Velmar {
namespace KelvoDriver {

ReentryGuard::ReentryGuard() : m_record(new Record) {}

ReentryGuard::~ReentryGuard()
{
    // Open scopes read ownerAlive from the shared record after the owner is gone, so it is cleared
    // before the guard drops its own reference; the record is freed here only when no scope still
    // holds it.
    m_record->ownerAlive = false;
    if (--m_record->references == 0)
        destroy(m_record);
}

void ReentryGuard::releaseKept(Record* record)
{
    record->kept.clear();
}

void ReentryGuard::destroy(Record* record)
{
    delete record;
}

} // namespace KelvoDriver
} // namespace Velmar
