// SPDX-License-Identifier: BSD-3-Clause
#include "ProjectProbe.h"

#include "DeviceState.h"

#include <KelvoDriver/Driver.h>
#include <KelvoDriver/Error.h>

#include <QPointer>

namespace Velmar {
namespace Commissioning {

using Devices::BaseDeviceProperties;
using KelvoDriver::Driver;
using KelvoDriver::Error;
using KelvoDriver::KelvoEnums;
using KelvoDriver::Message;

const int ProjectProbe::DEFAULT_TIMEOUT_MS;
const int ProjectProbe::MAX_ANSWERS_PER_DEVICE;
const int ProjectProbe::MAX_ANSWER_BYTES;

ProjectProbe::ProjectProbe(Driver* driver, QObject* parent) : QObject(parent), m_driver(driver)
{
    m_deviceTimer.setSingleShot(true);
    m_handshakeTimer.setSingleShot(true);
    // Both timers are single-shot: the device timer ends only the current device, as timed out,
    // while the handshake timer ends the whole probe through fail() with the driver's time-out
    // message.
    connect(&m_deviceTimer, &QTimer::timeout, this, [this] { conclude(true); });
    connect(&m_handshakeTimer, &QTimer::timeout, this,
            [this] { fail(Error(Error::ErrorTimeout).errorMessage()); });
    m_driver->registerListener(this);
}

ProjectProbe::~ProjectProbe()
{
    m_driver->unregisterListener(this);
}

void ProjectProbe::setTimeout(int milliseconds)
{
    // Clamped to at least 1 ms: setTimeout(0) or a negative value gives 1, so no timer is started
    // with a zero or negative interval.
    m_timeout = qMax(1, milliseconds);
}

int ProjectProbe::count(ProbeResult::Outcome outcome) const
{
    int n = 0;
    for (const ProbeResult& result : m_results) {
        if (result.outcome == outcome)
            ++n;
    }
    return n;
}

void ProjectProbe::start(const QList<const BaseDeviceProperties*>& devices)
{
    // Results follow the order of devices, so m_results[i] belongs to m_devices[i], which
    // askNext() relies on when it creates the live device.
    m_devices = devices;
    m_results.clear();
    m_results.reserve(devices.size());
    for (const BaseDeviceProperties* device : devices) {
        ProbeResult result;
        result.deviceId = device->id();
        result.typeId = device->deviceType();
        result.kind = StateQuery::kindOf(*device);
        result.where = StateQuery::where(*device);
        const QList<Message> requests = StateQuery::requests(*device);
        for (const Message& request : requests)
            result.requests << request.text;
        // A device with a kind but no usable request frame is marked Skipped here, before any
        // asking starts.
        if (result.requests.isEmpty()) {
            result.kind = StateQuery::KindSkipped;
            result.outcome = ProbeResult::Skipped;
        }
        m_results.append(result);
    }
    m_current = -1;
    m_next = 0;
    m_done = 0;
    m_running = true;
    m_authenticated = false;
    // The connection's own response timer then ends each frame no later than its device.
    m_driver->setResponseTimeout(m_timeout);
    m_handshakeTimer.start(m_timeout);
}

void ProjectProbe::askNow(const QList<const BaseDeviceProperties*>& devices)
{
    start(devices);
    // Already authenticated, so a later authenticated() call returns at its guard instead of
    // asking the devices a second time.
    m_handshakeTimer.stop();
    m_authenticated = true;
    askNext();
}

void ProjectProbe::cancel()
{
    // m_running false makes fail() a no-op, and m_current of -1 makes conclude() and
    // messageReceived() ignore what is still in flight; m_results is kept, so results() still
    // shows what was gathered.
    m_running = false;
    m_current = -1;
    m_deviceTimer.stop();
    m_handshakeTimer.stop();
    m_devices.clear();
}

// With three devices where index 1 is skipped, once device 0 concludes the loop below emits
// deviceProbed(1, 2, 3) and device 2 is asked next.
void ProjectProbe::askNext()
{
    // Skipped devices have their result already; they are reported in their turn.
    while (m_next < m_results.size() && m_results.at(m_next).outcome == ProbeResult::Skipped) {
        ++m_done;
        emit deviceProbed(m_next, m_done, m_results.size());
        ++m_next;
    }
    if (m_next >= m_results.size()) {
        m_running = false;
        m_current = -1;
        emit finished();
        return;
    }
    m_current = m_next++;
    m_acknowledged = 0;
    m_answerBytes = 0;
    m_refused = false;
    ProbeResult& result = m_results[m_current];
    result.device = DeviceState::create(*m_devices.at(m_current));
    // The time-out starts before the first request goes out, so it bounds the device with all its
    // requests.
    m_deviceTimer.start(m_timeout);
    const QStringList requests = result.requests;
    const QPointer<ProjectProbe> alive(this);
    for (const QString& text : requests) {
        const Message request(text, Message::PriorityLow);
        m_driver->sendMessage(request);
        // A receiver may cancel or delete the probe.
        emit requestSent(request);
        // m_current below zero means the probe was cancelled or failed while a receiver ran; the
        // remaining requests are then not sent.
        if (!alive || m_current < 0)
            return;
    }
}

void ProjectProbe::conclude(bool timedOut)
{
    if (m_current < 0)
        return;
    m_deviceTimer.stop();
    ProbeResult& result = m_results[m_current];
    result.timedOut = timedOut;
    // Refused wins over Answered, which wins over Silent. droppedAnswers counts as an answer, so
    // one state frame longer than 4096 characters, kept nowhere, still makes the device Answered.
    if (m_refused)
        result.outcome = ProbeResult::Refused;
    else if (!result.answers.isEmpty() || result.droppedAnswers > 0)
        result.outcome = ProbeResult::Answered;
    else
        result.outcome = ProbeResult::Silent;
    const int index = m_current;
    m_current = -1;
    ++m_done;
    emit deviceProbed(index, m_done, m_results.size());
    if (m_running)
        askNext();
}

void ProjectProbe::fail(const QString& message)
{
    // Only the first failure is reported; a later error, handshake time-out or deferred disconnect
    // finds m_running false.
    if (!m_running)
        return;
    m_running = false;
    m_current = -1;
    m_deviceTimer.stop();
    m_handshakeTimer.stop();
    emit failed(message);
}

void ProjectProbe::connected(const Driver*, bool) {}

void ProjectProbe::authenticated(const Driver*, bool monitor)
{
    // Only the command connection starts asking, and only once per start().
    if (monitor || !m_running || m_authenticated)
        return;
    m_authenticated = true;
    m_handshakeTimer.stop();
    askNext();
}

void ProjectProbe::disconnected(const Driver*, bool monitor)
{
    if (monitor || !m_running)
        return;
    // An error usually follows in the same call chain and says more; report it first.
    QTimer::singleShot(0, this,
                       [this] { fail(Error(Error::ErrorRemoteHostClosed).errorMessage()); });
}

void ProjectProbe::messageReceived(const Driver*, const Message& message, const Message& source,
                                   bool monitor)
{
    if (monitor || m_current < 0)
        return;
    ProbeResult& result = m_results[m_current];
    if (message.messageType == KelvoEnums::MessageAck
        || message.messageType == KelvoEnums::MessageNack) {
        // Only the answers to this device's own requests end it: a late answer to an
        // earlier device's frame has that frame as its source.
        if (!result.requests.contains(source.text))
            return;
        if (message.messageType == KelvoEnums::MessageNack)
            m_refused = true;
        // A device ends once each of its requests got an acknowledge or a refusal; a light and
        // movement sensor, with two requests, ends at the second.
        if (++m_acknowledged >= result.requests.size())
            conclude(false);
        return;
    }
    if (!StateQuery::isState(result.kind, result.where, message))
        return;
    // Applied before the bounds check, so the live device reflects even the frames that are only
    // counted.
    DeviceState::apply(result.kind, result.device.get(), message);
    // With 4000 characters kept, a 200-character frame gives 4200 > 4096 and is only counted, as
    // is any frame after the sixteenth.
    if (result.answers.size() >= MAX_ANSWERS_PER_DEVICE
        || m_answerBytes + message.text.size() > MAX_ANSWER_BYTES) {
        ++result.droppedAnswers;
        return;
    }
    m_answerBytes += message.text.size();
    result.answers << message.text;
}

void ProjectProbe::communicationError(const Driver*, bool monitor, const Error& error)
{
    if (!monitor)
        fail(error.errorMessage());
}

void ProjectProbe::connectionError(const Driver*, bool monitor, const Error& error)
{
    if (!monitor)
        fail(error.errorMessage());
}

} // namespace Commissioning
} // namespace Velmar
