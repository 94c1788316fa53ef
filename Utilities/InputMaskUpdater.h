// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QObject>
#include <QPoint>
#include <qwindowdefs.h>

class QImage;
class QTimerEvent;

namespace Velmar {
namespace Utilities {

/**
 * Periodically refreshes the input mask of a shaped window from its current image. The window
 * image, view offset and window id are asked for through provideInputMaskData(). On the
 * platforms of this build the window system follows the shape by itself, so the refresh does
 * nothing; the timer keeps running so that callers behave the same everywhere.
 */
class UTILITIES_EXPORT InputMaskUpdater : public QObject
{
    Q_OBJECT

public:
    static const int OPTIMAL_UPDATE_INTERVAL;
    static const int INVALID_TIMER_ID;

    explicit InputMaskUpdater(QObject* parent = nullptr);
    ~InputMaskUpdater() override;

    int updateInterval() const { return m_updateInterval; }
    /**
     * Stores @p milliseconds as given and restarts a running timer with it; a negative
     * interval starts no timer, so a running one stops.
     */
    void setUpdateInterval(int milliseconds);
    /** Same as stop(). */
    void stopTimer();
    bool isTimerRunning() const { return m_timerId != INVALID_TIMER_ID; }
    /** Stops any running timer and starts one with @p milliseconds. */
    void resetTimer(int milliseconds);
    /** Refreshes the input mask now. */
    void resetInputMask();

public slots:
    /** Starts (or restarts) the timer with the stored interval. */
    void start();
    /** Stops the timer; isTimerRunning() is false afterwards. */
    void stop();

signals:
    void provideInputMaskData(QImage* windowImage, QPoint* viewOffset, WId* windowId);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int m_updateInterval;
    int m_timerId;
};

} // namespace Utilities
} // namespace Velmar
