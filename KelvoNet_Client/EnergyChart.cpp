// SPDX-License-Identifier: BSD-3-Clause
#include "EnergyChart.h"

#include "LogExporter.h"

#include <Commissioning/StateQuery.h>
#include <Devices/EnergyDeviceProperties.h>
#include <Devices/StringConsts.h>
#include <KelvoDriver/OpenDriver.h>
#include <KelvoDriver/UserMessages/LoadManagementMessage.h>
#include <Utilities/OutputFile.h>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

using namespace QtCharts;
using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::Message;
using Velmar::KelvoDriver::UserMessages::LoadManagementMessage;

namespace Velmar {
namespace Tester {

namespace {

// A day series must hold one value per hour, labelled 0 to 23.
const int HOURS = 24;

// Matches an incoming message or progress report to the waiting series. Callers check first that
// something waits, so NoSeries is never mapped.
LoadManagementMessage::Kind kindOf(EnergyChart::Series series)
{
    return series == EnergyChart::DaySeries ? LoadManagementMessage::KindDayPerHour
                                            : LoadManagementMessage::KindMonthPerDay;
}

// Names the driver's pending frames for a series, so that they can be cleared before a request and
// after a failure.
KelvoEnums::DimensionType dimensionOf(EnergyChart::Series series)
{
    return series == EnergyChart::DaySeries ? KelvoEnums::DimensionLoadDayPerHour
                                            : KelvoEnums::DimensionLoadMonthPerDay;
}

} // namespace

// The address, description and unit are copied here, so later edits to the project do not reach a
// chart already shown.
EnergyChart::EnergyChart(KelvoDriver::OpenDriver* driver,
                         const Devices::BaseDeviceProperties& meter, QWidget* parent)
    : QWidget(parent)
    , m_driver(driver)
    , m_where(Commissioning::StateQuery::where(meter))
    , m_description(meter.description())
{
    // Only energy objects carry a unit. Otherwise m_unit stays empty: the value axis has no title
    // and the CSV header reads "Value".
    if (meter.objectType() == Devices::BaseDeviceProperties::ObjectTypeEnergy) {
        m_unit = Devices::StringConsts::getMeasurementUnitString(
            static_cast<const Devices::EnergyDeviceProperties&>(meter).measurementUnit());
    }

    m_dateEdit = new QDateEdit(QDate::currentDate(), this);
    m_dateEdit->setObjectName(QStringLiteral("energyDateEdit"));
    m_dateEdit->setCalendarPopup(true);
    // The date cannot be set past today.
    m_dateEdit->setMaximumDate(QDate::currentDate());
    m_dayButton = new QPushButton(this);
    m_dayButton->setObjectName(QStringLiteral("energyDayButton"));
    m_monthButton = new QPushButton(this);
    m_monthButton->setObjectName(QStringLiteral("energyMonthButton"));
    m_exportButton = new QPushButton(this);
    m_exportButton->setObjectName(QStringLiteral("energyExportButton"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("energyProgress"));
    // The bar and the message stay hidden until a request starts or fails.
    m_progress->setVisible(false);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("energyMessage"));
    m_message->setWordWrap(true);
    // Plain text, so a message is shown as written and never read as markup.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setVisible(false);

    auto* chart = new QChart;
    chart->legend()->hide();
    // The view takes ownership of the chart.
    m_view = new QChartView(chart, this);
    m_view->setObjectName(QStringLiteral("energyChartView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumHeight(220);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_dateEdit);
    buttons->addWidget(m_dayButton);
    buttons->addWidget(m_monthButton);
    buttons->addWidget(m_progress, 1);
    buttons->addStretch();
    buttons->addWidget(m_exportButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(m_message);
    layout->addWidget(m_view, 1);

    // Single shot: started by each request, stopped when the series arrives or the request fails.
    m_timeout = new QTimer(this);
    m_timeout->setSingleShot(true);
    m_timeout->setInterval(SERIES_TIMEOUT);
    connect(m_timeout, &QTimer::timeout, this,
            [this] { fail(tr("The meter did not send the whole series.")); });
    // The date is read when the button is clicked, not when it is connected.
    connect(m_dayButton, &QPushButton::clicked, this, [this] { requestDay(m_dateEdit->date()); });
    connect(m_monthButton, &QPushButton::clicked, this,
            [this] { requestMonth(m_dateEdit->date()); });
    connect(m_exportButton, &QPushButton::clicked, this, [this] { exportWithDialog(); });

    // The connection may already be up when the chart is created. Without this check, the buttons
    // would stay disabled until the next authentication. Idle or waiting for the server's
    // acknowledge both count as online.
    if (m_driver) {
        m_driver->registerListener(static_cast<KelvoDriver::KelvoListener*>(this));
        const KelvoEnums::ConnectionStatus status = m_driver->actionConnectionStatus();
        m_online
            = status == KelvoEnums::StatusIdle || status == KelvoEnums::StatusWaitingForServerAck;
    }
    retranslate();
    updateButtons();
}

EnergyChart::~EnergyChart()
{
    if (m_driver)
        m_driver->unregisterListener(static_cast<KelvoDriver::KelvoListener*>(this));
}

bool EnergyChart::requestDay(const QDate& day)
{
    return request(DaySeries, day);
}

bool EnergyChart::requestMonth(const QDate& day)
{
    return request(MonthSeries, day);
}

bool EnergyChart::request(Series series, const QDate& day)
{
    // A missing address is reported before the connection state.
    if (!m_driver || !m_online || m_where.isEmpty() || !day.isValid()) {
        showMessage(m_where.isEmpty() ? tr("The meter has no address.")
                                      : tr("Not connected to the gateway."));
        return false;
    }
    // Only one request at a time. A second one returns false and leaves the message unchanged.
    if (isWaiting())
        return false;
    // Frames left from an answer that never completed would join the new one.
    m_driver->clearPendingResponseMessages(KelvoEnums::SystemLoadManagement, m_where,
                                           dimensionOf(series));
    // m_answered is reset, so messageReceived can tell whether any frame of this answer came
    // before the acknowledge.
    m_waiting = series;
    m_waitingDate = day;
    m_answered = false;
    if (series == DaySeries) {
        // The built frame is kept so that acknowledges can be matched to this request by their
        // text.
        m_request = LoadManagementMessage::createDayPerHourMessage(m_where, day.month(), day.day(),
                                                                   false);
        m_driver->requestDayPerHour(m_where, day.month(), day.day(), false);
    } else {
        m_request = LoadManagementMessage::createMonthPerDayMessage(m_where, day.month(), false);
        m_driver->requestMonthPerDay(m_where, day.month(), false);
    }
    showMessage(QString());
    // A 0..0 range shows a busy bar until the first progress report gives the real count.
    m_progress->setRange(0, 0);
    m_progress->setVisible(true);
    m_timeout->start();
    updateButtons();
    return true;
}

bool EnergyChart::isOurs(const QString& where, KelvoEnums::DimensionType dimension) const
{
    // For example, while a day series waits, progress for the month-per-day dimension or for
    // another meter is ignored.
    return m_waiting != NoSeries && where == m_where
           && LoadManagementMessage::dimensionTypeToMessageType(dimension) == kindOf(m_waiting);
}

void EnergyChart::receivedDataProgress(const KelvoDriver::OpenDriver*, KelvoEnums::SystemType,
                                       KelvoEnums::DimensionType dimension, const QString& where,
                                       double, double received, double expected, int)
{
    // An expected count below 1 is ignored: a 0..0 range would turn the bar back into a busy
    // indicator.
    if (!isOurs(where, dimension) || expected < 1)
        return;
    m_answered = true;
    m_progress->setRange(0, int(expected));
    // Clamped to the expected count: received 30 of 24 shows a full bar.
    m_progress->setValue(int(qBound(0.0, received, expected)));
}

void EnergyChart::loadManagementMessageReceived(const KelvoDriver::OpenDriver*,
                                                const LoadManagementMessage& message,
                                                const Message&, bool)
{
    // Invalid or incomplete messages, other meters, other kinds, and messages arriving when
    // nothing waits are all ignored.
    if (!message.valid || message.isIncomplete() || m_waiting == NoSeries
        || message.where != m_where || message.kind != kindOf(m_waiting))
        return;
    // A day needs 24 values; a month needs its number of days, so a leap-year February needs 29.
    const int count = m_waiting == DaySeries
                          ? HOURS
                          : QDate(m_waitingDate.year(), m_waitingDate.month(), 1).daysInMonth();
    // Too few values fail the request; any extra ones are cut off by mid().
    if (message.values.size() < count) {
        fail(tr("The meter sent a series of %n value(s).", nullptr, message.values.size()));
        return;
    }
    m_series = m_waiting;
    // A month series is dated on its first day, and the CSV counts days from there.
    m_seriesDate = m_waiting == DaySeries ? m_waitingDate
                                          : QDate(m_waitingDate.year(), m_waitingDate.month(), 1);
    m_values = message.values.mid(0, count);
    // Waiting ends before drawing and before the signal, which is sent last.
    m_waiting = NoSeries;
    m_timeout->stop();
    m_progress->setVisible(false);
    draw();
    updateButtons();
    emit seriesReceived();
}

void EnergyChart::messageReceived(const KelvoDriver::Driver*, const Message& message,
                                  const Message& source, bool monitor)
{
    // Only acknowledges of the stored request count; monitor traffic and replies to other senders
    // are ignored.
    if (monitor || m_waiting == NoSeries || source.text != m_request.text)
        return;
    // An ACK that arrives after frames have come does nothing; the series completes in
    // loadManagementMessageReceived.
    if (message.messageType == KelvoEnums::MessageNack) {
        fail(tr("The meter refused the request."));
    } else if (message.messageType == KelvoEnums::MessageAck && !m_answered) {
        // The answer's frames come before the acknowledge: a bus without the meter
        // acknowledges with none.
        fail(tr("The meter sent no series."));
    }
}

void EnergyChart::authenticated(const KelvoDriver::Driver*, bool monitor)
{
    // Only the command connection changes the online state; the monitor connection is ignored here
    // and in the three handlers below.
    if (!monitor)
        setOnline(true);
}

void EnergyChart::disconnected(const KelvoDriver::Driver*, bool monitor)
{
    if (!monitor)
        setOnline(false);
}

void EnergyChart::communicationError(const KelvoDriver::Driver*, bool monitor,
                                     const KelvoDriver::Error&)
{
    if (!monitor)
        setOnline(false);
}

void EnergyChart::connectionError(const KelvoDriver::Driver*, bool monitor,
                                  const KelvoDriver::Error&)
{
    if (!monitor)
        setOnline(false);
}

// Going online while a request waits only refreshes the buttons.
void EnergyChart::setOnline(bool online)
{
    m_online = online;
    if (!online && m_waiting != NoSeries) {
        // fail() tells the listeners last: one of them may delete the chart.
        fail(tr("The connection closed before the whole series arrived."));
        return;
    }
    updateButtons();
}

// Pending frames are cleared so that they cannot join the next answer. The drawn series and its
// values are kept, so export still works after a failure.
void EnergyChart::fail(const QString& message)
{
    if (m_waiting != NoSeries && m_driver) {
        m_driver->clearPendingResponseMessages(KelvoEnums::SystemLoadManagement, m_where,
                                               dimensionOf(m_waiting));
    }
    m_waiting = NoSeries;
    m_timeout->stop();
    m_progress->setVisible(false);
    showMessage(message);
    updateButtons();
    // Sent after every piece of state has been reset.
    emit requestFailed(message);
}

void EnergyChart::showMessage(const QString& message)
{
    m_message->setText(message);
    // An empty message hides the label.
    m_message->setVisible(!message.isEmpty());
}

void EnergyChart::updateButtons()
{
    // Export depends only on a drawn series, so it stays enabled while a new request waits.
    const bool ready = m_online && m_driver && !m_where.isEmpty() && m_waiting == NoSeries;
    m_dayButton->setEnabled(ready);
    m_monthButton->setEnabled(ready);
    m_dateEdit->setEnabled(ready);
    m_exportButton->setEnabled(m_series != NoSeries);
}

void EnergyChart::draw()
{
    QChart* chart = m_view->chart();
    // Each draw rebuilds the series and axes. removeAxis hands each axis back to the caller, so it
    // is deleted here.
    chart->removeAllSeries();
    const QList<QAbstractAxis*> axes = chart->axes();
    for (QAbstractAxis* axis : axes) {
        chart->removeAxis(axis);
        delete axis;
    }
    // Without a series the chart is left empty.
    if (m_series == NoSeries)
        return;

    auto* set = new QBarSet(m_description);
    QStringList categories;
    int highest = 0;
    for (int i = 0; i < m_values.size(); ++i) {
        *set << m_values.at(i);
        highest = qMax(highest, m_values.at(i));
        // Hours are labelled from 0, days of the month from 1.
        categories << QString::number(m_series == DaySeries ? i : i + 1);
    }
    auto* bars = new QBarSeries;
    bars->append(set);
    chart->addSeries(bars);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    x->setTitleText(m_series == DaySeries ? tr("Hour") : tr("Day"));
    // A month's 31 labels side by side would be cut to "…" in a narrow pane.
    if (m_series == MonthSeries) {
        QFont small = x->labelsFont();
        small.setPointSizeF(small.pointSizeF() * 0.75);
        x->setLabelsFont(small);
    }
    auto* y = new QValueAxis;
    // At least 0..1, so a series of zeros still gets a usable axis; applyNiceNumbers then rounds
    // the ends.
    y->setRange(0, qMax(1, highest));
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(m_unit);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    // Sets the title from the new series' date.
    retranslate();
}

QByteArray EnergyChart::csv() const
{
    // No series gives an empty array.
    if (m_series == NoSeries)
        return QByteArray();
    const QString lineEnd = QStringLiteral("\r\n");
    QString text
        = LogExporter::csvField(m_series == DaySeries ? tr("Hour") : tr("Day")) + ','
          + LogExporter::csvField(m_unit.isEmpty() ? tr("Value") : tr("Value (%1)").arg(m_unit))
          + lineEnd;
    for (int i = 0; i < m_values.size(); ++i) {
        // Day rows are the ISO date and a zero-padded hour, such as hour 7 giving "07:00". Month
        // rows are the first day plus i, as ISO dates.
        const QString when = m_series == DaySeries ? QStringLiteral("%1 %2:00")
                                                         .arg(m_seriesDate.toString(Qt::ISODate))
                                                         .arg(i, 2, 10, QLatin1Char('0'))
                                                   : m_seriesDate.addDays(i).toString(Qt::ISODate);
        text += when + ',' + QString::number(m_values.at(i)) + lineEnd;
    }
    // CRLF line ends, encoded as UTF-8.
    return text.toUtf8();
}

bool EnergyChart::exportCsv(const QString& path, QString* errorMessage) const
{
    Utilities::OutputFile file(path);
    const QByteArray bytes = csv();
    // A short write counts as a failure, and the file is committed only after a full write. @p
    // errorMessage is written through on failure, so it must not be null.
    if (!file.open(Utilities::OutputFile::MayReplace) || file.device()->write(bytes) != bytes.size()
        || !file.commit()) {
        *errorMessage
            = tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

void EnergyChart::exportWithDialog()
{
    const QString path
        = QFileDialog::getSaveFileName(this, tr("Export CSV"), QString(), tr("CSV files (*.csv)"));
    // A cancelled dialog gives an empty path, and nothing is written.
    if (path.isEmpty())
        return;
    QString error;
    if (!exportCsv(path, &error))
        QMessageBox::warning(this, tr("Export CSV"), error);
}

void EnergyChart::changeEvent(QEvent* event)
{
    // Retranslates before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void EnergyChart::retranslate()
{
    m_dayButton->setText(tr("Day"));
    m_monthButton->setText(tr("Month"));
    m_exportButton->setText(tr("Export CSV…"));
    QString title;
    // A day title uses the locale's short date format; a month title uses the month name and year.
    // Without a series the title is empty.
    if (m_series == DaySeries)
        title = QLocale().toString(m_seriesDate, QLocale::ShortFormat);
    else if (m_series == MonthSeries)
        title = QLocale().toString(m_seriesDate, QStringLiteral("MMMM yyyy"));
    // A chart title is rich text: the project's description must not become markup.
    if (!title.isEmpty())
        title = QStringLiteral("%1, %2").arg(m_description.toHtmlEscaped(), title);
    m_view->chart()->setTitle(title);
    // Axis titles are set here too, so they follow a language change.
    const QList<QAbstractAxis*> axes = m_view->chart()->axes(Qt::Horizontal);
    for (QAbstractAxis* axis : axes)
        axis->setTitleText(m_series == DaySeries ? tr("Hour") : tr("Day"));
}

} // namespace Tester
} // namespace Velmar
