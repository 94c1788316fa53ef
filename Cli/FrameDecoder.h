// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <KelvoDriver/KelvoListener.h>
#include <KelvoDriver/OpenDriver.h>

#include <QString>
#include <QStringList>

namespace Velmar {
namespace Cli {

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
 */
class FrameDecoder : public KelvoDriver::KelvoListener
{
public:
    FrameDecoder();
    ~FrameDecoder();
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

    /** The meanings of @p message; text from the gateway in them is not escaped. */
    QStringList decode(const KelvoDriver::Message& message);

    void lightMessageReceived(const KelvoDriver::OpenDriver* driver,
                              const KelvoDriver::UserMessages::LightsMessage& message,
                              const KelvoDriver::Message& source, bool monitor) override;
    void
    interfaceDeviceMessageReceived(const KelvoDriver::OpenDriver* driver,
                                   const KelvoDriver::UserMessages::InterfaceDeviceMessage& message,
                                   const KelvoDriver::Message& source, bool monitor) override;
    void automationMessageReceived(const KelvoDriver::OpenDriver* driver,
                                   const KelvoDriver::UserMessages::AutomationMessage& message,
                                   const KelvoDriver::Message& source, bool monitor) override;
    void lightSensorMessageReceived(const KelvoDriver::OpenDriver* driver,
                                    const KelvoDriver::UserMessages::LightSensorMessage& message,
                                    const KelvoDriver::Message& source, bool monitor) override;
    void presenceMessageReceived(const KelvoDriver::OpenDriver* driver,
                                 const KelvoDriver::UserMessages::PresenceSensorMessage& message,
                                 const KelvoDriver::Message& source, bool monitor) override;
    void temperatureMessageReceived(const KelvoDriver::OpenDriver* driver,
                                    const KelvoDriver::UserMessages::TemperatureMessage& message,
                                    const KelvoDriver::Message& source, bool monitor) override;
    void scenarioMessageReceived(const KelvoDriver::OpenDriver* driver,
                                 const KelvoDriver::UserMessages::ScenarioMessage& message,
                                 const KelvoDriver::Message& source, bool monitor) override;
    void scenarioPlusMessageReceived(const KelvoDriver::OpenDriver* driver,
                                     const KelvoDriver::UserMessages::ScenarioPlusMessage& message,
                                     const KelvoDriver::Message& source, bool monitor) override;
    void cenMessageReceived(const KelvoDriver::OpenDriver* driver,
                            const KelvoDriver::UserMessages::CenMessage& message,
                            const KelvoDriver::Message& source, bool monitor) override;
    void cenPlusMessageReceived(const KelvoDriver::OpenDriver* driver,
                                const KelvoDriver::UserMessages::CenPlusMessage& message,
                                const KelvoDriver::Message& source, bool monitor) override;
    void soundMessageReceived(const KelvoDriver::OpenDriver* driver,
                              const KelvoDriver::UserMessages::SoundMessage& message,
                              const KelvoDriver::Message& source, bool monitor) override;
    void
    loadManagementMessageReceived(const KelvoDriver::OpenDriver* driver,
                                  const KelvoDriver::UserMessages::LoadManagementMessage& message,
                                  const KelvoDriver::Message& source, bool monitor) override;
    void receivedDataProgress(const KelvoDriver::OpenDriver* driver,
                              KelvoDriver::KelvoEnums::SystemType system,
                              KelvoDriver::KelvoEnums::DimensionType dimension,
                              const QString& where, double start, double received, double expected,
                              int reserved) override;

private:
    /** "<device> <where>: <what the frame asks>" for a valid frame without a reading. */
    void addCommandLine(const QString& device, const QString& where);

    KelvoDriver::OpenDriver m_reader;
    QStringList m_lines;
    /** The frame being decoded: what it asks and which dimension it carries. */
    KelvoDriver::Message m_frame;
};

} // namespace Cli
} // namespace Velmar
