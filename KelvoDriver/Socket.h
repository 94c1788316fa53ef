// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "FrameSplitter.h"
#include "KelvoDriverGlobal.h"
#include "PhysicalLayer.h"
#include "ReentryGuard.h"

#include <QHostAddress>
#include <QString>

class QTcpSocket;

namespace Velmar {
namespace KelvoDriver {

/**
 * The TCP link to a gateway. Every frame sent or received is written to the
 * traffic log.
 */
class KELVODRIVER_EXPORT Socket : public PhysicalLayer
{
    Q_OBJECT

public:
    Socket(const QString& host, quint16 port, KelvoEnums::ConnectionType type,
           QObject* parent = nullptr);
    ~Socket() override;

    /** Makes a new link without a parent; the caller owns it. */
    static PhysicalLayer* create(const QString& host, quint16 port,
                                 KelvoEnums::ConnectionType type);

    QAbstractSocket::SocketState state() const override;
    bool isBusy() const override;
    bool isConnected() const override;
    void open() override;
    bool send(const Message& message) override;
    void close() override;

    QString host() const;
    quint16 port() const;
    /** The number of received bytes waiting for a "##". */
    int bufferedSize() const;

private slots:
    void onConnected();
    void onDisconnected();
    void onReadyRead();
    void onError(QAbstractSocket::SocketError error);

private:
    const QString& peerTag();

    QTcpSocket* m_socket;
    QString m_host;
    quint16 m_port;
    FrameSplitter m_frameSplitter;
    bool m_wasConnected = false;
    bool m_isBusy = false;
    QHostAddress m_taggedPeer;
    QString m_peerTag;
    // Interrupted whenever the received bytes are thrown away (a close, a disconnect).
    ReentryGuard m_guard;
};

} // namespace KelvoDriver
} // namespace Velmar
