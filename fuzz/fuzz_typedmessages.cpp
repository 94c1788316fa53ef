// SPDX-License-Identifier: BSD-3-Clause
// Received frames, hostile ones included, read by every typed message class
// through the device-level driver's dispatch, as an application gets them.

#include <KelvoDriver/KelvoListener.h>
#include <KelvoDriver/Message.h>
#include <KelvoDriver/OpenDriver.h>
#include <KelvoDriver/UserMessages/LoadManagementMessage.h>
#include <KelvoDriver/UserMessages/SoundMessage.h>
#include <KelvoDriver/UserMessages/TemperatureMessage.h>

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

using namespace Velmar::KelvoDriver;
using namespace Velmar::KelvoDriver::UserMessages;

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

/** Reads what the typed messages report, so that every field is computed. */
class ReadingListener : public KelvoListener
{
public:
    qint64 sink = 0;

    void temperatureMessageReceived(const OpenDriver*, const TemperatureMessage& m,
                                    const Message&, bool) override
    {
        check(m.valid);
        // A decoded temperature always comes from a code the encoder can write again.
        if (m.temperature.hasValue)
            check(TemperatureMessage::composeTemperatureParameter(m.temperature.value) >= 0);
    }
    void soundMessageReceived(const OpenDriver*, const SoundMessage& m, const Message&,
                              bool) override
    {
        sink += m.rdsText.size() + m.activeAmbients.size();
    }
    void loadManagementMessageReceived(const OpenDriver*, const LoadManagementMessage& m,
                                       const Message&, bool) override
    {
        check(m.valid);
        for (const int value : m.values)
            sink += value;
    }
    void receivedDataProgress(const OpenDriver*, KelvoEnums::SystemType, KelvoEnums::DimensionType,
                              const QString&, double, double received, double expected,
                              int) override
    {
        check(received >= 1 && received <= expected);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static OpenDriver driver;
    static ReadingListener listener;
    static bool registered = false;
    if (!registered) {
        driver.registerListener(&listener);
        registered = true;
    }

    // Several frames per input, so that series and the table of waiting answers
    // see frames that belong together, and ones that only pretend to.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QStringList frames = text.split(QStringLiteral("##"), Qt::SkipEmptyParts);
    for (const QString& frame : frames) {
        const Message message(frame + QStringLiteral("##"));
        driver.sendMessageToListeners(message, Message::Empty, true);
        // The same WHERE and values through the builders must never give a frame
        // that reads back as something else.
        const Message built = Message::createLightMessage(message.where, true);
        if (built.valid)
            check(Message(built.text).where == message.where);
    }
    check(LoadManagementMessage::pendingMessagesCount() <= LoadManagementMessage::MAX_PENDING_MESSAGES);
    return 0;
}
