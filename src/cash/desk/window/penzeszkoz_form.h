#pragma once

#include <memory>

#include "cash/desk/penzeszkoz_valtozas.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;

namespace cash {

// "Pénzeszköz változás rögzítése": money moving into, out of or between the
// firm's cash desks and bank accounts, settling open documents, booked as
// one change (a numbered cash voucher in voucher mode). The rules are
// PenzeszkozValtozas; the window binds them.
class TPenzeszkozForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TPenzeszkozForm(TDM& dm, QWidget* parent = nullptr);
    ~TPenzeszkozForm() override;

    // Presets of the opening menu item.
    void setPresets(int forrasTipus, int celTipus, bool penztarBizonylatMod, const QString& menuCaption);

    PenzeszkozValtozas& rules() { return *m_rules; }

    QLabel* CimPanel = nullptr;
    QDateEdit* DBDateEdit_kelte = nullptr;
    QComboBox* ForrasCombo = nullptr;
    QComboBox* CelCombo = nullptr;
    QLineEdit* DBEdit_bizszam = nullptr;
    QLabel* FajtaLabel = nullptr;
    QLineEdit* PartnerNevEdit = nullptr;
    QToolButton* PartnerButton = nullptr;
    QLineEdit* IrszEdit = nullptr;
    QLineEdit* TelepulesEdit = nullptr;
    QLineEdit* CimEdit = nullptr;
    QLineEdit* OsszegEdit = nullptr;
    QLabel* DevizaLabel = nullptr;
    QPlainTextEdit* MegjegyzesMemo = nullptr;
    QLineEdit* FokonyviszamEdit = nullptr;
    QTableWidget* DBGrid1 = nullptr; // the posted lines
    QTableWidget* DBGrid2 = nullptr; // the partner's open documents
    QTableWidget* DBGrid_TartozoSzamlakKeresese = nullptr;
    QLabel* NovekedesLabel = nullptr;
    QLabel* CsokkenesLabel = nullptr;
    QLabel* EgyenlegLabel = nullptr;
    QAction* Rogzites = nullptr;
    QAction* Visszavonas = nullptr;
    QAction* BizonylatRogzites = nullptr;
    QAction* BizonylatTorles = nullptr;
    QAction* MindenSzamla = nullptr;

    void PartnerValasztas();
    void FokonyviszamValasztas();

protected:
    void FormShow() override;
    bool EscapeKey() override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void toScreen();
    void fromScreen();
    // Reads the fields, runs `step` inside the action boundary, shows the
    // result; a failing step or refresh leaves the window usable.
    void run(const std::function<void()>& step);
    // toScreen inside the action boundary.
    void refresh();

    std::unique_ptr<PenzeszkozValtozas> m_rules;
    TDM& m_dm;
    QString m_menuCaption;
    bool m_loading = false;
};

} // namespace cash
