#pragma once

// "Szállítói számlák": the supplier invoice register on the master-table
// editor; the rules are in szallitoi_szamlak.h.

#include <memory>

#include "data/windows/master_form.h"
#include "documents/registers/rules/szallitoi_szamlak.h"
#include "documents/entry/window/widget_names.h"

namespace platform::db {
class MemTable;
}

namespace documents::registers {

// What the window's hooks share.
struct SzsAblakAllapot {
    TDM* dm = nullptr; // the data module the window was wired with
    SzsSzuro szuro;
    bool uj = false;
    bool mozgasokkal = false;
    QString rendezoMezo; // the list's order while a print groups by currency
};

class TSzallitoi_szamlakForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit TSzallitoi_szamlakForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks(std::shared_ptr<SzsAblakAllapot> allapot);

    SzsAblakAllapot& allapot() { return *m_allapot; }

    QLineEdit* DBEdit_bizonylatszam = nullptr;
    QLineEdit* Edit_partner = nullptr;
    QDateEdit* DBDate_kelte = nullptr;
    QDateEdit* DBDate_telj_datum = nullptr;
    QDateEdit* DBDate_fiz_hatarido = nullptr;
    QLineEdit* Edit_fizetesmod = nullptr;
    QLineEdit* DBEdit_deviza = nullptr;
    QLineEdit* DBEdit_netto = nullptr;
    QLineEdit* DBEdit_afa = nullptr;
    QLineEdit* DBEdit_brutto = nullptr;
    QLineEdit* DBEdit_fizetendo = nullptr;
    QComboBox* DBLookup_afakulcs = nullptr;
    QLineEdit* DBEdit_fokonyviszam = nullptr;
    QComboBox* DBLookup_penzeszkoz = nullptr;    // "Terhelendő pe."
    QComboBox* DBLookup_partner_bank = nullptr;  // "Kedvezményezett bankszámla"
    QComboBox* DBComboBox_tipus = nullptr;       // "Tipus"
    QLineEdit* Edit_projekt = nullptr;           // "Projekt": F2 picks, Delete clears
    QLineEdit* DBEdit_iktato = nullptr;
    QPlainTextEdit* DBMemo_megjegyzes = nullptr;
    // "Áfa bontás": the lines of the current invoice, and the line being
    // edited under them with its buttons.
    QTableView* DBGrid_tetel = nullptr;
    QComboBox* DBLookup_tetel_afakulcs = nullptr;
    QLineEdit* DBEdit_tetel_netto = nullptr;
    QLineEdit* DBEdit_tetel_afa = nullptr;
    QLineEdit* DBEdit_tetel_brutto = nullptr;
    QPushButton* Button_tetel_uj = nullptr;
    QPushButton* Button_tetel_torles = nullptr;
    QPushButton* Button_tetel_rogzites = nullptr;
    QPushButton* Button_tetel_visszavonas = nullptr;
    // The filters of the list.
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QComboBox* ComboBox_datum = nullptr;
    QLineEdit* Edit_szuro_bizonylatszam = nullptr;
    QLineEdit* Edit_szuro_iktato = nullptr;
    QComboBox* ComboBox_kor = nullptr;
    // Reads the filter controls and reloads the list from page 1.
    void SzuresFrissit();
    // Opened on one invoice (pick::SzallitoiSzamlaPicker): the presets'
    // dates and number filter the list, the key's row is selected; the
    // number filter is cleared again afterwards.
    pick::PickResult pickRow(const pick::PickRequest& request) override;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSzallitoi_szamlakForm(TDM& dm, std::shared_ptr<SzsAblakAllapot> allapot, QWidget* parent,
                           platform::db::Connection* conn);
    void sorValtozott();
    void partnerValasztas();
    void fizetesmodValasztas();
    void devizaValasztas();
    void fokonyviszamValasztas();
    void projektValasztas();
    // The remark in the larger memo editor (a double-click on the memo).
    void megjegyzesSzerkesztes();
    void szerkeszt();
    // The code in `mezo` of the current row (0 without one).
    int sorKod(const char* mezo) const;
    // A picked value into `mezo` of the row, opened for editing first (a new
    // row when the list is empty).
    void beir(const char* mezo, int kod);
    void beir(const char* mezo, const QString& szoveg);
    // The look-ups that follow the invoice: its cash accounts (by payment
    // method and currency) and its supplier's bank accounts.
    void penzeszkozFrissit();
    void partnerBankFrissit();
    // The VAT line editor.
    void tetelBuildUi();
    void tetelBetolt();
    void tetelUj();
    void tetelRogzit();
    void tetelTorol();
    void tetelGombok();
    int tetelFejKod() const;

    std::shared_ptr<SzsAblakAllapot> m_allapot;
    TZReadOnlyQuery* m_afaKulcsok = nullptr;
    TZReadOnlyQuery* m_tetelek = nullptr;
    TZReadOnlyQuery* m_penzeszkozok = nullptr;
    TZReadOnlyQuery* m_partnerBankok = nullptr;
    platform::db::MemTable* m_sor = nullptr;
};

} // namespace documents::registers
