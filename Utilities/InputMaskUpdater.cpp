// SPDX-License-Identifier: BSD-3-Clause
#include "InputMaskUpdater.h"

#include <QTimerEvent>

namespace Velmar {
namespace Utilities {

// Zero means "no timer", the same value QObject::startTimer() returns when it cannot start one.
const int InputMaskUpdater::OPTIMAL_UPDATE_INTERVAL = 300;
const int InputMaskUpdater::INVALID_TIMER_ID = 0;

InputMaskUpdater::InputMaskUpdater(QObject* parent)
    : QObject(parent), m_updateInterval(OPTIMAL_UPDATE_INTERVAL), m_timerId(INVALID_TIMER_ID)
{
}

InputMaskUpdater::~InputMaskUpdater() = default;

// A new interval only takes effect immediately when a timer is running; otherwise start() uses it
// later.
void InputMaskUpdater::setUpdateInterval(int milliseconds)
{
    m_updateInterval = milliseconds;
    if (isTimerRunning())
        resetTimer(m_updateInterval);
}

void InputMaskUpdater::start()
{
    // Calling start() again restarts the countdown from zero.
    resetTimer(m_updateInterval);
}

void InputMaskUpdater::stop()
{
    if (!isTimerRunning())
        return;
    // The id is reset after killTimer() so that isTimerRunning() and timerEvent() stop matching
    // it.
    killTimer(m_timerId);
    m_timerId = INVALID_TIMER_ID;
}

void InputMaskUpdater::stopTimer()
{
    stop();
}

void InputMaskUpdater::resetTimer(int milliseconds)
{
    stop();
    // Qt refuses a negative interval (with a warning) and starts nothing: hold no timer.
    m_timerId = milliseconds < 0 ? INVALID_TIMER_ID : startTimer(milliseconds, Qt::PreciseTimer);
}

void InputMaskUpdater::resetInputMask() {}

void InputMaskUpdater::timerEvent(QTimerEvent* event)
{
    // Events from other timers of this object go to the base class.
    if (event->timerId() != m_timerId) {
        QObject::timerEvent(event);
        return;
    }
    resetInputMask();
}

} // namespace Utilities
} // namespace Velmar
