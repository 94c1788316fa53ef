// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "KelvoDriverGlobal.h"
#include "KelvoListener.h"
#include "OpenDriver.h"

#include <QString>
#include <QStringList>

namespace Velmar {
namespace KelvoDriver {

/**
 * Says in a few words what a frame means for the devices it concerns, e.g.
 * "light 21: on" or "zone 1: temperature 21.5 °C": one text per typed message
 * that reads the frame validly (a valid frame that carries no value is named by
 * what it asks, e.g. "load 71#0: force on"), none for a frame no typed message
 * accepts.
 *
 * The frames go through the typed dispatch of a driver of its own that never
 * connects, so they are read exactly as an application would read them, energy
 * series included: the frames of a series must be decoded in the order they
 * arrive.
 *
 * The frames of an energy series are joined in a table the whole process shares
 * (LoadManagementMessage). A decoder that reads frames another driver of the
 * process also reads must not join them a second time: setCollectingSeries(false)
 * reads each such frame on its own instead.
 */
class KELVODRIVER_EXPORT FrameDecoder : public KelvoListener
{
public:
    FrameDecoder();
    ~FrameDecoder();
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

    /** The meanings of @p message; text from the gateway in them is not escaped. */
    QStringList decode(const Message& message);
    /**
     * Whether the frames of an energy series are joined into the whole series (the
     * default) or each read on its own, leaving the shared table alone.
     */
    void setCollectingSeries(bool collecting) { m_collectingSeries = collecting; }

    void lightMessageReceived(const OpenDriver* driver, const UserMessages::LightsMessage& message,
                              const Message& source, bool monitor) override;
    void interfaceDeviceMessageReceived(const OpenDriver* driver,
                                        const UserMessages::InterfaceDeviceMessage& message,
                                        const Message& source, bool monitor) override;
    void automationMessageReceived(const OpenDriver* driver,
                                   const UserMessages::AutomationMessage& message,
                                   const Message& source, bool monitor) override;
    void lightSensorMessageReceived(const OpenDriver* driver,
                                    const UserMessages::LightSensorMessage& message,
                                    const Message& source, bool monitor) override;
    void presenceMessageReceived(const OpenDriver* driver,
                                 const UserMessages::PresenceSensorMessage& message,
                                 const Message& source, bool monitor) override;
    void temperatureMessageReceived(const OpenDriver* driver,
                                    const UserMessages::TemperatureMessage& message,
                                    const Message& source, bool monitor) override;
    void scenarioMessageReceived(const OpenDriver* driver,
                                 const UserMessages::ScenarioMessage& message,
                                 const Message& source, bool monitor) override;
    void scenarioPlusMessageReceived(const OpenDriver* driver,
                                     const UserMessages::ScenarioPlusMessage& message,
                                     const Message& source, bool monitor) override;
    void cenMessageReceived(const OpenDriver* driver, const UserMessages::CenMessage& message,
                            const Message& source, bool monitor) override;
    void cenPlusMessageReceived(const OpenDriver* driver,
                                const UserMessages::CenPlusMessage& message, const Message& source,
                                bool monitor) override;
    void soundMessageReceived(const OpenDriver* driver, const UserMessages::SoundMessage& message,
                              const Message& source, bool monitor) override;
    void loadManagementMessageReceived(const OpenDriver* driver,
                                       const UserMessages::LoadManagementMessage& message,
                                       const Message& source, bool monitor) override;
    void receivedDataProgress(const OpenDriver* driver, KelvoEnums::SystemType system,
                              KelvoEnums::DimensionType dimension, const QString& where,
                              double start, double received, double expected,
                              int reserved) override;

private:
    /** "<device> <where>: <what the frame asks>" for a valid frame without a reading. */
    void addCommandLine(const QString& device, const QString& where);
    /** Whether @p message is one frame of a series of several energy frames. */
    static bool isSeriesFrame(const Message& message);
    /** The meaning of one frame of an energy series, read alone. */
    void addSeriesFrameLine(const Message& message);

    OpenDriver m_reader;
    QStringList m_lines;
    /** The frame being decoded: what it asks and which dimension it carries. */
    Message m_frame;
    bool m_collectingSeries = true;
};

} // namespace KelvoDriver
} // namespace Velmar
