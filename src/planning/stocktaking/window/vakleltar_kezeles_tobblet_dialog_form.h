#pragma once

// "Készlet többlet feldolgozás": the purchase price of a surplus item that
// has no last purchase price. One instance is shared by the count windows;
// its check box keeps its state between postings.

#include <optional>

#include "data/windows/lumaro_form.h"
#include "platform/decimal/decimal.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace planning::stocktaking {

struct TobbletArKerdes;

class TVakleltar_kezeles_tobblet_dialogForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TVakleltar_kezeles_tobblet_dialogForm(TDM& dm, QWidget* parent = nullptr);

    // The window's answer to one question: the price, or nothing for
    // "Mégsem". With "mindegyiket a feljánlott árral" checked and a proposal
    // the proposal is taken without showing the window; without a proposal
    // the box keeps its last value.
    std::optional<platform::Decimal> kerdez(const TobbletArKerdes& k);

    // The one window of the data module (a window made for another data
    // module before is replaced); its ticked box holds between questions.
    static TVakleltar_kezeles_tobblet_dialogForm& instance(TDM& dm);

    QLabel* Label_nev = nullptr;
    QLabel* Label_ar = nullptr;
    QLineEdit* Edit_ar = nullptr;
    QCheckBox* CheckBox_mindegyik = nullptr;
    QPushButton* Button_rogzit = nullptr;
    QPushButton* Button_megsem = nullptr;

protected:
    void FormShow() override;

private:
    bool m_brutto = false;
};

} // namespace planning::stocktaking
