// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "CommissioningGlobal.h"

#include <Devices/Configuration.h>
#include <KelvoDriver/Listener.h>
#include <KelvoDriver/Message.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace Velmar {
namespace KelvoDriver {
class OpenDriver;
}
namespace Commissioning {

/**
 * One gateway of a project, live. Opens the gateway's command and event
 * connections, asks every device of the gateway for its state once the command
 * connection is authenticated (one device after the other, as the probe does),
 * keeps the states current from every state frame either connection brings (a
 * light's or shutter's also from frames to all of them, to its area or to a group
 * it belongs to, on its own bus), and
 * carries out device commands (DeviceCommand). A gateway that drops or refuses
 * the connection is reconnected with the driver's back-off.
 *
 * The session reads the devices from the configuration at open() and at
 * reloadDevices(); it keeps no pointer into the configuration between calls, so
 * an editor may change the project while a session runs and call
 * reloadDevices() afterwards (a device that stays at the same place keeps its
 * state). State is held per device, bounded by the number of devices of the
 * gateway; every frame is matched to its devices through a table by WHERE.
 *
 * Each connection that is lost or refused is opened again after a delay that
 * doubles from setReconnectInterval() up to 30 s. offline() is emitted when the
 * command connection goes down or is refused, and again only when the reason
 * changes (a gateway that refuses every attempt alike is reported once); close()
 * emits it too when the session was online. frameSent() tells the frames the
 * session itself hands to the command connection (state requests, commands,
 * sendFrame()); the handshake never reaches it, so no password nor proof does.
 * A receiver of any signal may delete the session.
 */
class COMMISSIONING_EXPORT PlantSession : public QObject, public KelvoDriver::Listener
{
    Q_OBJECT

public:
    /** Gateway @p gatewayId of @p configuration, which must outlive the session. */
    PlantSession(const Devices::Configuration& configuration, int gatewayId,
                 QObject* parent = nullptr);
    ~PlantSession() override;

    int gatewayId() const;
    /**
     * Where and how to connect. By default the gateway's network address, port
     * and password from the project, numeric password authentication.
     */
    void setConnection(const QString& host, quint16 port, bool hmac, const QString& password);
    /** The longest wait for one device's state, in milliseconds. */
    void setStateTimeout(int milliseconds);
    /**
     * The first delay before a lost or refused connection is opened again, in
     * milliseconds (1000 by default); it doubles on every attempt up to 30 s and
     * starts again once the connection is authenticated.
     */
    void setReconnectInterval(int milliseconds);

    /** Opens both connections (with automatic reconnection). */
    void open();
    /** Closes both connections; no reconnection follows. */
    void close();
    /** Whether the command connection is authenticated. */
    bool isOnline() const;
    /** Takes the gateway's devices afresh from the configuration, keeping the states of those that stay. */
    void reloadDevices();
    /**
     * Asks every device's state again, as after the connection came up (what
     * the gateway does not report on its own, or a reading that was lost);
     * statesAsked() follows. False, asking nothing, when not online.
     */
    bool refreshStates();

    /** The ids of the gateway's devices, in page order. */
    QList<int> deviceIds() const;
    /** Whether @p deviceId is one of the gateway's devices. */
    bool hasDevice(int deviceId) const;
    /** The live state of device @p deviceId (LiveState::of()); empty when nothing is known. */
    QVariantMap state(int deviceId) const;

    /**
     * Carries out @p command on device @p deviceId. Returns false, with @p error
     * saying why, when the device is unknown, the command refused, or the
     * session is not online; nothing is sent then.
     */
    bool command(int deviceId, const QVariantMap& command, QString* error);
    /**
     * Sends @p frame as given (spaces around it dropped) on the command connection;
     * false with @p error when it is not one command, request or dimension frame of
     * at most 1024 printable ASCII characters (acknowledges and handshake frames
     * are refused), or the session is not online.
     */
    bool sendFrame(const QString& frame, QString* error);

    /** The driver of the session, for requests the commands do not cover (energy series). */
    KelvoDriver::OpenDriver* driver() const;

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
    /** The command connection is authenticated. */
    void online();
    /** The command connection is lost or refused; @p reason is the driver's message. */
    void offline(const QString& reason);
    /** Every device was asked once since the session came online (answered or timed out). */
    void statesAsked();
    /** The state of device @p deviceId changed. */
    void stateChanged(int deviceId);
    /** A frame the session handed to the command connection (handshake frames never). */
    void frameSent(const Velmar::KelvoDriver::Message& frame);
    /** A frame that reached the session; @p monitor for the event connection. */
    void frameReceived(const Velmar::KelvoDriver::Message& frame, bool monitor);

private:
    /** Applies @p message to the devices at @p indexes; false when a receiver replaced them. */
    bool applyState(const QList<int>& indexes, const KelvoDriver::Message& message);

    class Private;
    Private* d;
};

} // namespace Commissioning
} // namespace Velmar
