// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
QT_END_NAMESPACE

namespace Velmar {
namespace Devices {
class BaseDeviceProperties;
}
namespace Tester {

class AddressEditor;
class ProjectDocument;

/**
 * The selected device of a project, to read and edit: description, type (among the types
 * its kind allows), address (as lists of allowed values) and the settings of its kind. Each
 * change goes on the document's undo stack as one step. A slot below takes the live
 * controls of the device while a gateway is connected.
 */
class DeviceDetails : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceDetails(ProjectDocument* document, QWidget* parent = nullptr);

    /** Shows device (or gateway) @p id; -1 shows nothing. */
    void showDevice(int id);
    int deviceId() const { return m_id; }
    /** Puts @p controls (owned from now on) in the controls slot, replacing what was there. */
    void setControls(QWidget* controls);
    QWidget* controls() const { return m_controls; }
    /** Hands the controls over to the caller, leaving the slot empty. */
    QWidget* takeControls();

    QLineEdit* descriptionEdit() const { return m_description; }
    QComboBox* typeBox() const { return m_type; }
    AddressEditor* addressEditor() const { return m_address; }

protected:
    void changeEvent(QEvent* event) override;

private:
    /**
     * Applies @p change to a copy of the shown device and, when a setter took it, pushes
     * the copy as one edit named @p field.
     */
    void edit(const QString& field,
              const std::function<void(Devices::BaseDeviceProperties&)>& change);
    void refresh();
    void buildSettings(const Devices::BaseDeviceProperties& device);
    void retranslate();

    ProjectDocument* m_document;
    int m_id = -1;
    QLabel* m_title;
    QLineEdit* m_description;
    QComboBox* m_type;
    AddressEditor* m_address;
    QLabel* m_addressText;
    QLabel* m_descriptionLabel = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLabel* m_addressLabel = nullptr;
    QLabel* m_addressTextLabel = nullptr;
    QFormLayout* m_form;
    QGroupBox* m_settingsBox;
    QWidget* m_settings = nullptr;
    QVBoxLayout* m_controlsLayout;
    QWidget* m_controls = nullptr;
    QWidget* m_body;
};

} // namespace Tester
} // namespace Velmar
