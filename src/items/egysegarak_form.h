#pragma once

#include <functional>

#include "data/windows/master_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class TDM;
class TZQuery;

// "Egységárak": the price kinds of the firm. Each currency that has price
// kinds has exactly one default selling price kind; a price kind may carry a
// formula by which its item prices follow the last purchase price, and
// "Aktualizálás" recomputes those prices for every item.
class TEgysegarakForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit TEgysegarakForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();

    // The formulas offered: value and text.
    static const QStringList& EgysegarAutomatikusErtekek();
    static const QStringList& EgysegarAutomatikusErtekSzovegek();

    // -- rules (they run whether or not the window is on screen) ---------------
    // The formula field changed during the current insert or edit.
    bool KepletValtozott() const { return m_kepletValtozott; }
    // Whether the currency may be chosen for the current row: a default
    // price kind keeps its currency (the user is told).
    bool DevizaValaszthato();
    // Recomputes the formula prices of every item, in name order; stops
    // before the next item once Megszakitas was pressed.
    void AktualizalExecute();
    void MegszakitasExecute() { m_megszakitas = true; }
    bool AktualizalasFut() const { return m_fut; }
    // Told after each item recomputed (its position from 1); the progress
    // window repaints here.
    std::function<void(int position)> AktualizalLepes;

    // The controls of the edit panel.
    QLineEdit* FirstField = nullptr;
    QToolButton* NyelvButton = nullptr;
    QComboBox* DevizaCombo = nullptr;
    QComboBox* KepletCombo = nullptr;
    QCheckBox* AlapertelmezettCheck = nullptr;
    QCheckBox* ForroArCheck = nullptr;
    QCheckBox* CsakOlvashatoCheck = nullptr;
    QCheckBox* BeszerzesiArCheck = nullptr;
    TZQuery* DevizaZQuery = nullptr;
    QAction* Aktualizal = nullptr;
    QAction* Megszakitas = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireRules();
    void updateOwnActions();
    void setBusy(bool busy);

    TDM& m_dm;
    bool m_kepletValtozott = false;
    bool m_megszakitas = false;
    bool m_fut = false;
};
