#include "GatewaySimulator.h"

#include <QTcpServer>

namespace Velmar {
namespace Simulator {

// Placeholder bodies: the sessions and the plant follow in the next commits.
class SimulatorPlant
{
};

GatewaySimulator::GatewaySimulator(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
}

GatewaySimulator::~GatewaySimulator() = default;

bool GatewaySimulator::listen(const QHostAddress& address, quint16 port)
{
    if (!m_server->listen(address, port)) {
        m_errorString = m_server->errorString();
        return false;
    }
    return true;
}

bool GatewaySimulator::isListening() const { return m_server->isListening(); }
quint16 GatewaySimulator::port() const { return m_server->isListening() ? m_server->serverPort() : 0; }
QHostAddress GatewaySimulator::address() const { return m_server->serverAddress(); }
QString GatewaySimulator::errorString() const { return m_errorString; }
void GatewaySimulator::close() { m_server->close(); }
GatewaySimulator::AuthMode GatewaySimulator::authMode() const { return m_authMode; }
void GatewaySimulator::setAuthMode(AuthMode mode) { m_authMode = mode; }
QString GatewaySimulator::password() const { return m_password; }
void GatewaySimulator::setPassword(const QString& password) { m_password = password; }
GatewaySimulator::Faults GatewaySimulator::faults() const { return m_faults; }
void GatewaySimulator::setFaults(Faults faults) { m_faults = faults; }
int GatewaySimulator::acknowledgeDelay() const { return m_acknowledgeDelay; }
void GatewaySimulator::setAcknowledgeDelay(int milliseconds) { m_acknowledgeDelay = milliseconds; }
int GatewaySimulator::closeAfterFrames() const { return m_closeAfterFrames; }
void GatewaySimulator::setCloseAfterFrames(int frames) { m_closeAfterFrames = frames; }
QStringList GatewaySimulator::faultNames() { return {}; }
bool GatewaySimulator::faultFromName(const QString&, Fault*) { return false; }
QString GatewaySimulator::faultName(Fault) { return {}; }
QStringList GatewaySimulator::authModeNames() { return {}; }
bool GatewaySimulator::authModeFromName(const QString&, AuthMode*) { return false; }
QString GatewaySimulator::authModeName(AuthMode) { return {}; }
void GatewaySimulator::pushEvent(const QString&) {}
void GatewaySimulator::pushEvents(const QStringList&) {}
void GatewaySimulator::pushEventRepeated(const QString&, int) {}
int GatewaySimulator::sessionCount() const { return 0; }
int GatewaySimulator::authenticatedSessionCount(SessionType) const { return 0; }
int GatewaySimulator::lightLevel(const QString&) const { return -1; }
void GatewaySimulator::setLightLevel(const QString&, int) {}
int GatewaySimulator::shutterState(const QString&) const { return -1; }
void GatewaySimulator::setShutterState(const QString&, int) {}
bool GatewaySimulator::isFrameLogEnabled() const { return m_logEnabled; }
void GatewaySimulator::setFrameLogEnabled(bool enabled) { m_logEnabled = enabled; }
QList<GatewaySimulator::FrameLogEntry> GatewaySimulator::frameLog() const { return m_log; }
void GatewaySimulator::clearFrameLog() { m_log.clear(); }
QString GatewaySimulator::formatLogEntry(const FrameLogEntry&) { return {}; }
void GatewaySimulator::onNewConnection() {}
void GatewaySimulator::onSessionClosed(SimulatorSession*) {}
void GatewaySimulator::logFrame(Direction, const SimulatorSession*, const QString&) {}
void GatewaySimulator::broadcastEvent(const QByteArray&, const QString&) {}
void GatewaySimulator::notifyAuthenticated(SimulatorSession*) {}

} // namespace Simulator
} // namespace Velmar
