/*
 * A Qt window that holds its rules object by value and exposes it, its input widgets and its named
 * actions, so that code outside can drive it. The jump to the contracts window goes out through a
 * callback that the shell sets.
 */
#pragma once

// The window "Bizonylatolás szerződések alapján" over RendszeresSzamla.

#include <functional>

#include <QtCore/QMap>

#include "data/windows/lumaro_form.h"
#include "documents/registers/rules/rendszeres_szamla.h"
#include "documents/entry/window/widget_names.h"

namespace documents::registers {

class Trendszeres_szamlaForm : public LumaroForm {
    Q_OBJECT
public:
    explicit Trendszeres_szamlaForm(TDM& dm, QWidget* parent = nullptr);

    RendszeresSzamla& szamla() { return m_sz; }
    // An unknown name gives nullptr, so the caller has to test the result before using it.
    QAction* action(const QString& name) const { return m_actions.value(name, nullptr); }
    // "Szerződések": the contracts window on the selected contract's
    // partner (the shell wires it; unset: the shared notice).
    std::function<void(int partnerKod)> openContracts;

    QLineEdit* Edit_raktar = nullptr;
    QToolButton* SpeedButton_raktar = nullptr;
    QDateEdit* DateTimePicker_targynap = nullptr;
    QComboBox* ComboBox_idoszak = nullptr;
    QComboBox* ComboBox_irany = nullptr;
    QLineEdit* Edit_szam = nullptr;
    QLineEdit* Edit_szoveges_kod = nullptr;
    QLineEdit* Edit_partner_kod = nullptr;
    QTableView* DBGrid1 = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void szuroOlvasas();
    void frissit();
    void raktarMutatas();

    // As a member it is destroyed before the base class destructor deletes the child widgets, so
    // no child may reach for it while being torn down.
    RendszeresSzamla m_sz;
    platform::ui::DatasetModel* m_model = nullptr;
    QMap<QString, QAction*> m_actions;
};

} // namespace documents::registers
