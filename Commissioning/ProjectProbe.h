// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "CommissioningGlobal.h"
#include "ProbeResult.h"

#include <Devices/BaseDeviceProperties.h>
#include <KelvoDriver/Listener.h>

#include <QList>
#include <QObject>
#include <QTimer>
#include <QVector>

namespace Velmar {
namespace KelvoDriver {
class Driver;
}

namespace Commissioning {

/**
 * Asks the devices of a project, one after the other, for their state over the
 * command connection of a driver, and tells for each whether the gateway
 * answered with its state, only acknowledged, refused, or was not asked.
 *
 * A device ends when every one of its requests is acknowledged or refused, or
 * at its time-out, whichever comes first; the whole probe therefore ends within
 * the number of devices times the time-out (plus the handshake).
 *
 * Memory is bounded per device, whatever the gateway sends: only frames that
 * report the state of the device being asked are kept, at most
 * MAX_ANSWERS_PER_DEVICE of them and MAX_ANSWER_BYTES of text; any more are
 * only counted. Every other frame is dropped on arrival.
 */
class COMMISSIONING_EXPORT ProjectProbe : public QObject, public KelvoDriver::Listener
{
    Q_OBJECT

public:
    static const int DEFAULT_TIMEOUT_MS = 5000;
    static const int MAX_ANSWERS_PER_DEVICE = 16;
    static const int MAX_ANSWER_BYTES = 4096;

    /** Registers with @p driver, which must outlive the probe. */
    explicit ProjectProbe(KelvoDriver::Driver* driver, QObject* parent = nullptr);
    ~ProjectProbe() override;

    int timeout() const { return m_timeout; }
    /** The longest wait for one device, and for the handshake, in milliseconds. */
    void setTimeout(int milliseconds);

    /**
     * Takes the devices to ask, in order, and waits for the command connection to
     * authenticate; the caller configures and opens it after this call. The
     * devices must stay alive until finished() or failed().
     */
    void start(const QList<const Devices::BaseDeviceProperties*>& devices);
    /**
     * As start(), for a command connection that is authenticated already: the
     * first device is asked at once.
     */
    void askNow(const QList<const Devices::BaseDeviceProperties*>& devices);
    /** Stops asking and forgets the devices; neither finished() nor failed() follows. */
    void cancel();

    const QVector<ProbeResult>& results() const { return m_results; }
    /** How many results have each outcome. */
    int count(ProbeResult::Outcome outcome) const;

    void connected(const KelvoDriver::Driver* driver, bool monitor) override;
    void authenticated(const KelvoDriver::Driver* driver, bool monitor) override;
    void disconnected(const KelvoDriver::Driver* driver, bool monitor) override;
    void messageReceived(const KelvoDriver::Driver* driver, const KelvoDriver::Message& message,
                         const KelvoDriver::Message& source, bool monitor) override;
    void communicationError(const KelvoDriver::Driver* driver, bool monitor,
                            const KelvoDriver::Error& error) override;
    void connectionError(const KelvoDriver::Driver* driver, bool monitor,
                         const KelvoDriver::Error& error) override;

signals:
    /** The device at @p index has its result; @p done devices of @p total are. */
    void deviceProbed(int index, int done, int total);
    /** Every device has its result. */
    void finished();
    /** The probe cannot go on: the connection failed or closed, or the handshake failed. */
    void failed(const QString& message);
    /** A request frame was handed to the driver. */
    void requestSent(const KelvoDriver::Message& frame);

private:
    void askNext();
    void conclude(bool timedOut);
    void fail(const QString& message);

    KelvoDriver::Driver* m_driver;
    QList<const Devices::BaseDeviceProperties*> m_devices;
    QVector<ProbeResult> m_results;
    QTimer m_deviceTimer;
    QTimer m_handshakeTimer;
    int m_timeout = DEFAULT_TIMEOUT_MS;
    int m_current = -1;
    int m_next = 0;
    int m_done = 0;
    int m_acknowledged = 0;
    int m_answerBytes = 0;
    bool m_refused = false;
    bool m_running = false;
    bool m_authenticated = false;
};

} // namespace Commissioning
} // namespace Velmar
