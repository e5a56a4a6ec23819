#pragma once

// "Foglalási lap": the booking sheet. The partner and stay rows, the three
// pages (the priced lines with the document's header fields, the rooms by
// periods or by nights with their guests, the meals), and the save actions.
// Every rule is the FoglalasiLap's; the window shows it and passes on what
// the user does.

#include <memory>
#include <utility>
#include <vector>

#include "data/windows/lumaro_form.h"
#include "hotel/booking/foglalasi_lap.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace platform::db {
class Dataset;
}
namespace platform::ui {
class DatasetModel;
class FieldBinder;
}

class TEGYEDI_57_rendelesForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TEGYEDI_57_rendelesForm(TDM& dm, QWidget* parent = nullptr);
    ~TEGYEDI_57_rendelesForm() override;

    // The booking to open (0: a new one), set before showing.
    int FoglalasKod = 0;
    hotel::FoglalasiLap& lap() { return *m_lap; }

    // The saved document's key of the last save (0: none).
    int EredmenyKod = 0;

    QLineEdit* Edit_partner_nev = nullptr;
    QLabel* Label_partner_cim = nullptr;
    QDateEdit* DateEdit_erkezes = nullptr;
    QSpinBox* SpinEdit_ejszakak = nullptr;
    QComboBox* ComboBox_statusz = nullptr;
    QTabWidget* PageControl = nullptr;
    QTabWidget* PageControl_szobak = nullptr;
    QTableView* DBGridMAIN = nullptr;
    QTableWidget* Grid_idoszakok = nullptr;
    QTableWidget* Grid_idoszak_vendegek = nullptr;
    QTableWidget* Grid_napok = nullptr;
    QTableWidget* Grid_etkezes = nullptr;
    QLabel* Label_netto = nullptr;
    QLabel* Label_brutto = nullptr;
    QComboBox* ComboBox_szoba = nullptr;
    QSpinBox* SpinEdit_fo = nullptr;
    // The document's header fields of the first page.
    QLineEdit* DBEdit_hivszam = nullptr;
    QDateEdit* DBDateEdit_kelte = nullptr;
    QDateEdit* DBDateEdit_fizhat = nullptr;
    QLineEdit* DBEdit_fizetesmod_str = nullptr;
    QPlainTextEdit* DBMemo_megjegyzes = nullptr;
    // The current line's editor: its printed full name (opened by a double
    // click) with the item master's button, the quantity, the amount (the
    // unit price, gross in retail mode) with the price picker, the free
    // source stock (shown only), the note and the post button.
    QLineEdit* DBEdit_Nev_teljes = nullptr;
    QAction* SpeedButton_EditItemName = nullptr;
    QLineEdit* DBEdit_mennyiseg = nullptr;
    QLabel* Label_osszeg = nullptr;
    QLineEdit* DBEdit_Osszeg = nullptr;
    QAction* SpeedButton_osszeg = nullptr;
    QLineEdit* DBEdit_szabad = nullptr;
    QPlainTextEdit* DBMemoMegjegyzes = nullptr;
    QAction* Rogzites_egy = nullptr;

    QAction* SpeedButton_Partner = nullptr;
    QAction* Ujtetel = nullptr;
    QAction* Vonalkod = nullptr;
    QAction* Torles = nullptr;
    QAction* Visszavonas = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Rogzites = nullptr;
    QAction* Kilepes = nullptr;
    QAction* UjIdoszak = nullptr;
    QAction* Feltoltes = nullptr;

    // The actions (also for tests).
    void PartnerValasztas();
    // "Újtétel felvitele": a new line and the item master for it.
    void UjtetelExecute();
    // "Tétel törzs": the item master for the current line (a new one when
    // there is none); the focus goes on to the last clicked of quantity and
    // note.
    void SpeedButton_EditItemNameClick();
    // The post button: the line being edited posted, the grid focused; a
    // refusal leaves the focus in the quantity.
    void Rogzites_egyExecute();
    // "Visszavonás": the line's edit cancelled, the grid focused.
    void VisszavonasExecute();
    // "Vonalkód": items by barcode, each with the quantity typed, until the
    // prompt is cancelled.
    void VonalkodExecute();
    // "Tétel törlés": the current line, after a question.
    void TorlesExecute();
    void RogzitesExecute(bool nyomtat);
    void UjIdoszakExecute();
    void FeltoltesExecute();
    // The amount's button: the price picker; its choice becomes the amount.
    void SpeedButton_osszegClick();
    // A double click on the line's or the document's note: the text editor.
    void MegjegyzesSzerkesztes(QPlainTextEdit* mezo);

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int result) override;

private:
    bool vanPartner();
    // The quantity typed into the line being edited is not 0 (else the
    // refusal is shown and the quantity keeps the focus).
    bool mennyisegElfogadva();
    void frissit();
    void szobakFrissitese();
    void etkezesFrissitese();
    void szobaOldalValtas(int index);
    // The line editor's controls bound to the lines (nullptr: let go).
    void sorSzerkesztoKotese(platform::db::Dataset* sorok);
    // The line actions and the amount as the line being edited allows.
    void sorAllapot();
    void fokusz(const QString& vezerlo);
    TDM& m_dm;
    std::unique_ptr<hotel::FoglalasiLap> m_lap;
    platform::ui::DatasetModel* m_sorok = nullptr;
    bool m_frissit = false;
    std::vector<std::pair<platform::ui::FieldBinder*, QString>> m_fejMezok;
    platform::ui::FieldBinder* m_osszegMezo = nullptr;
    // The net and gross totals' labels.
    std::vector<platform::ui::FieldBinder*> m_osszesenek;
    platform::ui::FieldBinder* m_tetelMegjegyzes = nullptr;
    platform::ui::FieldBinder* m_mennyiseg = nullptr;
    platform::ui::FieldBinder* m_nevTeljes = nullptr;
    platform::ui::FieldBinder* m_szabad = nullptr;
    QMetaObject::Connection m_sorAllapot;
};
