// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <KelvoDriver/Listener.h>

#include <memory>

QT_BEGIN_NAMESPACE
class QEventLoop;
QT_END_NAMESPACE

namespace Velmar {
namespace Commissioning {
class DeviceDirectory;
}
namespace KelvoDriver {
class FrameDecoder;
}

namespace Cli {

/**
 * Follows one connection of a driver for a command that runs in an event loop:
 * prints the frames it receives, one per line, and ends the loop with the exit
 * status, 2 after printing the error when the connection fails or closes.
 */
class ConnectionSession : public KelvoDriver::Listener
{
public:
    /** @p monitor chooses the event connection, otherwise the command connection. */
    ConnectionSession(QEventLoop* loop, bool monitor);
    ~ConnectionSession();

    /** Prints beside each frame what it means for the devices (FrameDecoder). */
    void setDecoding(bool decoding);
    /** Names the project's device after each decoded frame; null names none. */
    void setDeviceDirectory(std::shared_ptr<const Commissioning::DeviceDirectory> directory)
    {
        m_directory = std::move(directory);
    }

    void disconnected(const KelvoDriver::Driver* driver, bool monitor) override;
    void communicationError(const KelvoDriver::Driver* driver, bool monitor,
                            const KelvoDriver::Error& error) override;
    void connectionError(const KelvoDriver::Driver* driver, bool monitor,
                         const KelvoDriver::Error& error) override;

    /** Ends the event loop with @p code; only the first call counts. */
    void finish(int code);
    /** Prints @p message on stderr and ends the event loop with 2, unless finished already. */
    void finishWithError(const QString& message);

protected:
    /** True for a callback about another connection, or once finished. */
    bool ignores(bool monitor) const { return monitor != m_monitor || m_finished; }
    /** Prints the frame with its meaning when decoding, control characters escaped. */
    void printFrame(const KelvoDriver::Message& message);
    /** Called once, just before the event loop is told to end. */
    virtual void finishing() {}

private:
    QEventLoop* m_loop;
    bool m_monitor;
    bool m_finished = false;
    std::unique_ptr<KelvoDriver::FrameDecoder> m_decoder;
    std::shared_ptr<const Commissioning::DeviceDirectory> m_directory;
};

} // namespace Cli
} // namespace Velmar
