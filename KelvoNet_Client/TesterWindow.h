// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QWidget>

namespace Velmar {
namespace Tester {

class KelvoTab;

/**
 * One sub-window of the main window, titled "Client <n>", holding one gateway tab.
 * Numbers come from a process-wide counter and are never reused. Closing the
 * window saves the tab's fields and deletes the window with its driver.
 */
class TesterWindow : public QWidget
{
    Q_OBJECT

public:
    explicit TesterWindow(QWidget* parent = nullptr);

    int clientNumber() const;
    KelvoTab* tab() const;

public slots:
    void onSettingsCleared();
    void onEditingFinished(QWidget* widget);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void retranslate();
    /** Keeps the sub-window large enough for the tab and within the area that shows it. */
    void fitFrame();

    static int s_clientCounter;

    int m_clientNumber;
    KelvoTab* m_tab = nullptr;
};

} // namespace Tester
} // namespace Velmar
