// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Error.h"
#include "KelvoDriverGlobal.h"
#include "KelvoEnums.h"

#include <QAbstractSocket>
#include <QObject>
#include <QString>

namespace Velmar {
namespace KelvoDriver {

class Message;

/**
 * The link to a gateway: one byte stream that carries frames both ways. It
 * reports whole received frames and the life of the stream; it knows nothing
 * of acknowledges or authentication.
 */
class KELVODRIVER_EXPORT PhysicalLayer : public QObject
{
    Q_OBJECT

public:
    /**
     * The owner of the link, told of each whole frame by a plain call before
     * messageReceived() is emitted: every received frame takes this path, and a
     * call costs a fraction of a signal. It may close or delete the link from
     * within the call, as a receiver of the signal may.
     */
    class FrameReceiver
    {
    public:
        virtual void frameReceived(const QString& frame) = 0;

    protected:
        ~FrameReceiver() = default;
    };

    explicit PhysicalLayer(KelvoEnums::ConnectionType type, QObject* parent = nullptr);
    ~PhysicalLayer() override;

    /** Sets the one receiver told of frames directly (not owned), or none for null. */
    void setFrameReceiver(FrameReceiver* receiver) { m_frameReceiver = receiver; }

    /** The connection type given at construction; it only tags the traffic log. */
    KelvoEnums::ConnectionType connectionType() const;
    /**
     * Set by the connection while the steps of its handshake that carry secrets
     * last: the traffic log then shows those frames masked (HandshakeMask).
     */
    void setMasksSecrets(bool masks) { m_masksSecrets = masks; }
    bool masksSecrets() const { return m_masksSecrets; }

    virtual QAbstractSocket::SocketState state() const = 0;
    /** When true the link refuses to send. */
    virtual bool isBusy() const = 0;
    virtual bool isConnected() const = 0;
    /** Starts connecting; the outcome arrives as connected() or connectionError(). */
    virtual void open() = 0;
    /**
     * Writes one frame; returns true once it is handed over, false when the link
     * refuses it or the write failed at once (the error is reported before this returns).
     */
    virtual bool send(const Message& message) = 0;
    /** Closes and aborts the stream. */
    virtual void close() = 0;

signals:
    /** One whole frame, up to and including its "##"; after the FrameReceiver has had it. */
    void messageReceived(const QString& response);
    void connected();
    void disconnected();
    /** A failure of an established link. */
    void communicationError(const Error& error);
    /** A failure before the link ever connected. */
    void connectionError(const Error& error);

protected:
    const KelvoEnums::ConnectionType m_connectionType;
    /** The text the traffic log shows of @p frame; good until the next call. */
    const QString& loggedFrame(const QString& frame);
    FrameReceiver* frameReceiver() const { return m_frameReceiver; }
    /**
     * Whether messageReceived() may have a receiver: emitting costs even when
     * nobody listens, and every received frame would pay it. Never false while
     * a receiver is connected.
     */
    bool isMessageReceivedConnected() const { return m_messageReceivedConnections > 0; }
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    bool m_masksSecrets = false;
    QString m_maskedFrame;
    FrameReceiver* m_frameReceiver = nullptr;
    // Connections made to messageReceived() less those reported gone: too many at
    // worst (one disconnect may remove several), never too few.
    int m_messageReceivedConnections = 0;
};

} // namespace KelvoDriver
} // namespace Velmar
