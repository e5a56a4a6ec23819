#pragma once

// "Partnertörzs": the partner window. The list half (filter panel, grid,
// paging, refresh, pick mode) runs on the headless partner list; below it
// the edit panel "Adatok" edits the current partner through the editor's
// rights and audit rows.
//
// Pick mode, as callers use it (see also partner_pick.h):
//   form->KivalasztoMod = true;
//   form->KezdoKod = current partner code (0: none);
//   form->KezdoNevSzuro = the first five characters of its name, or "";
//   form->ComboBox_partner_tipus->setCurrentIndex(-1 .. 3);
//   form->ComboBox_hasznalatban->setCurrentIndex(0);
//   form->exec();
//   KivalasztottKod empty: nothing chosen; otherwise KivalasztottPartner,
//   or KivalasztottKodok / KivalasztottNevek where several are accepted.

#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QStringList>

#include "data/dm_info_records.h"
#include "data/windows/master_form.h"
#include "platform/db/query.h"
#include "partners/partner_list.h"

class QCheckBox;
class QComboBox;
class QTabWidget;
class QLabel;
class QPushButton;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTimer;
class QToolButton;
class TDM;

namespace partners {

// The three look-up tables the list filters by and the row points at; each
// is picked in its own registered window.
enum class PartnerLookupTable { PartnerCsoport, IsoStatusz, Uzletkoto };

class PartnerSaveRules;
class PartnerSubRows;
class PartnerSubList;
struct RowLookup;

class TPartnerForm : public master::MasterForm {
    Q_OBJECT
    // First, so that the contract's fields below can refer into the list.
    TDM& m_dm;
    PartnerList m_list;

public:
    explicit TPartnerForm(TDM& dm, QWidget* parent = nullptr);
    ~TPartnerForm() override;

    PartnerList& list() { return m_list; }

    // -- the pick contract (the list's fields) -----------------------------------
    bool& KivalasztoMod;
    int& KezdoKod;
    QString& KezdoNevSzuro;
    QString& KivalasztottKod;
    TPartnerInfo& KivalasztottPartner;
    QStringList& KivalasztottKodok;
    QStringList& KivalasztottNevek;

    // -- the filter panel ------------------------------------------------------------
    QLineEdit* Edit_nev = nullptr;
    QLineEdit* Edit_szoveges_kod = nullptr;
    QLineEdit* Edit_partner_csoport_kod = nullptr;
    QToolButton* Button_partner_csoport = nullptr;
    QComboBox* ComboBox_hasznalatban = nullptr;
    QLineEdit* Edit_ISO_minosites = nullptr;
    QLineEdit* Edit_iso_statusz_kod = nullptr;
    QToolButton* Button_iso_statusz = nullptr;
    QLineEdit* Edit_Telepules = nullptr;
    QComboBox* ComboBox_partner_tipus = nullptr;
    QLineEdit* Edit_kod = nullptr;
    QCheckBox* CheckBox_forgalom = nullptr;
    QRadioButton* RadioButton_forgalom_v = nullptr;
    QRadioButton* RadioButton_forgalom_nemv = nullptr;
    QDateEdit* DateTimePicker_forgalom1 = nullptr;
    QDateEdit* DateTimePicker_forgalom2 = nullptr;
    QCheckBox* CheckBox_adoszamhiany = nullptr;
    QComboBox* ComboBox_Kvota_engedely = nullptr;
    QLineEdit* Edit_uzletkoto_kod = nullptr;
    QToolButton* Button_uzletkoto = nullptr;
    QLineEdit* Edit_emailcim = nullptr;
    QLineEdit* Edit_adoszam = nullptr;
    // In the filter bar.
    QCheckBox* CheckBox_automatikus_frissites = nullptr;
    QLineEdit* Edit_Lap = nullptr; // the page editor over the page label

    QTimer* Timer1 = nullptr;                        // 500 ms: blink and highlight
    QTimer* Timer_automatikus_frissites = nullptr;   // 1 s, one shot
    QAction* szures_torles = nullptr;

    // -- the edit panel "Adatok" ----------------------------------------------------
    QLineEdit* FirstField = nullptr; // the name
    QLineEdit* DBEdit_orszag = nullptr;
    QLineEdit* DBEdit_iszam = nullptr;
    QLineEdit* DBEdit_telepules = nullptr;
    QToolButton* SpeedButton1 = nullptr; // "Település törzs": the postal code
    QToolButton* SpeedButton2 = nullptr; // "Település törzs": the settlement
    QLineEdit* DBEdit_cim = nullptr;
    QLineEdit* DBEdit_telefon = nullptr;
    QLineEdit* DBEdit_adoszam = nullptr;
    QComboBox* DBComboBox_partner_tipus = nullptr;
    QComboBox* DBComboBox_hasznalatban = nullptr;
    QLineEdit* DBEdit_partner_csoport = nullptr;   // the group's name, read-only
    QToolButton* DBButton_partner_csoport = nullptr;
    QLineEdit* DBEdit_iso_engedely = nullptr;
    QToolButton* DBButton_iso_engedely = nullptr;
    QLineEdit* DBEdit_uzletkoto = nullptr;
    QToolButton* DBButton_uzletkoto = nullptr;
    QPlainTextEdit* DBMemo_megjegyzes = nullptr;

    // -- the data sheet: nine tabs below the edit rows (partner_sheet.cpp) --------
    QTabWidget* PageControl1 = nullptr;
    // "Adatok"
    QLineEdit* DBEdit_fax = nullptr;
    QComboBox* DBComboBox_adoszam_fajta = nullptr;
    QToolButton* Button_AdoszamStatusz = nullptr;
    QLineEdit* DBEdit_adoszam_eu = nullptr;
    QLineEdit* DBEdit_adoszam_csoportos = nullptr;
    QLineEdit* DBEdit_masodik_nyelv = nullptr;
    QCheckBox* DBCheckBox_gyujto = nullptr;
    QLineEdit* DBEdit_cegjegyzekszam = nullptr;
    QLineEdit* DBEdit_szoveges_kod = nullptr;
    QCheckBox* DBCheckBox_penzforgalmi_afas_adoalany = nullptr;
    QCheckBox* DBCheckBox_kata_adoalany = nullptr; // shown, not editable
    // "Bank és fizetés"
    QLineEdit* DBEdit_fizetesmod_str = nullptr;
    QToolButton* SpeedButton_Fizmod = nullptr;
    QLineEdit* DBEdit_fizetesi_hat_ido = nullptr;
    QLineEdit* DBEdit_jellemzo_deviza_nev = nullptr;
    QToolButton* SpeedButton_jellemzo_deviza_nev = nullptr;
    QLineEdit* DBEdit_jellemzo_penzeszkoz_str = nullptr;
    QToolButton* SpeedButton14 = nullptr;
    QLineEdit* DBEdit_kesedelmi_kamat_fix = nullptr;
    QComboBox* DBComboBox_teljesites_datum = nullptr;
    QCheckBox* DBCheckBox_gyujtoszamla = nullptr;
    // "ISO lap"
    QPlainTextEdit* DBMemo_termekek = nullptr;
    QLineEdit* DBEdit_iso_minosites = nullptr;
    QDateEdit* DBDateEdit_iso_minosites_datuma = nullptr;
    QLineEdit* DBEdit_iso_minosito = nullptr;
    // "Megjegyzés"
    QPlainTextEdit* DBMemo_figyelmezteto_uzenet = nullptr;
    QPlainTextEdit* DBMemo_megjegyzes_biz = nullptr;
    QLabel* Label_figyelmezteto = nullptr;
    // "Egyéb"
    QComboBox* DBComboBox_Kvota_engedely = nullptr;
    QLineEdit* DBEdit_Munkatars_id = nullptr;
    QToolButton* SpeedButton15 = nullptr;
    QComboBox* DBComboBox_szamla_kuldese_emailban = nullptr;
    QLineEdit* DBEdit_lejart_tartozas = nullptr;
    QLineEdit* DBEdit_osszes_tartozas = nullptr;
    QLineEdit* DBEdit_uzletkoto_jutalek = nullptr;
    QLineEdit* DBEdit_eng_szam = nullptr;
    QLineEdit* DBEdit_rendelesihatar_huf = nullptr;
    QCheckBox* DBCheckBox_afa_mentes_forgalom_eu = nullptr;
    QCheckBox* DBCheckBox_afa_mentes_forgalom = nullptr;
    QCheckBox* DBCheckBox_forditott_ados_nyiltkozat = nullptr;
    QCheckBox* DBCheckBox_szallitolevel_tiltasa = nullptr;
    QCheckBox* DBCheckBox_szallitolevel_ar_tiltasa = nullptr;
    QCheckBox* DBCheckBox_kedvezmeny_megj_tiltasa = nullptr;
    // The web-shop pair. The password is not a column of the list: what is
    // typed goes to the save rules, which store it (hashed) with the row.
    QGroupBox* GroupBox_webbolt = nullptr;
    QLabel* Label_webbolt_userid = nullptr;
    QLabel* Label_webbolt_password = nullptr;
    QLineEdit* DBEdit_webbolt_userid = nullptr;
    QLineEdit* DBEdit_webbolt_password = nullptr;
    // "Magán"
    QLineEdit* DBEdit_adoazonosito = nullptr;
    QLineEdit* DBEdit_taj_szam = nullptr;
    QDateEdit* DBDateEdit_szuletesi_datum = nullptr;
    QLineEdit* DBEdit_szuletesi_hely = nullptr;
    QLineEdit* DBEdit_szuletesi_nev = nullptr;
    QLineEdit* DBEdit_anyja_neve = nullptr;
    QLineEdit* DBEdit_ostermeloi_szam = nullptr;
    QDateEdit* DBDateEdit_ostermeloi_szam_lejarat = nullptr;
    QLineEdit* DBEdit_osterm_regszam = nullptr;
    QLineEdit* DBEdit_csalgazd_nyilv_szam = nullptr;
    QLineEdit* DBEdit_agrar_kamarai_reg_szam = nullptr;
    QLineEdit* DBEdit_ggn_szam = nullptr;
    QLineEdit* DBEdit_felir = nullptr;
    QLineEdit* DBEdit_nebih = nullptr;
    QCheckBox* DBCheckBox_magannyugdijp_tag = nullptr;
    QComboBox* DBComboBox_magannyugdijp = nullptr;
    // The customer classification, for one owner firm only.
    QWidget* Panel_kelmarion = nullptr;
    QComboBox* DBComboBox_kelmarion_customer_type = nullptr;
    // The sub-lists of "Címek", "Kapcsolat" and "Bank és fizetés".
    PartnerSubList* CimtarLista = nullptr;
    PartnerSubList* EmailtarLista = nullptr;
    PartnerSubList* BankLista = nullptr;
    // "Kedvezmény": assigned (left) and available (right).
    QTableView* DBGrid_partner_kedvezmeny = nullptr;
    QTableView* DBGrid_kedvezmeny = nullptr;
    QToolButton* SpeedButton_add = nullptr;
    QToolButton* SpeedButton_del = nullptr;
    QToolButton* SpeedButton_delall = nullptr;
    QToolButton* SpeedButton3 = nullptr;

    // -- the actions on partners (partner_form_actions.cpp) ------------------------
    QAction* Szerzodesek = nullptr;
    QAction* Esemeny = nullptr;
    QAction* Nyomtatvany_felhasznalas = nullptr;
    QAction* Projektek = nullptr;
    QAction* Kapcsoltfjlok1 = nullptr;
    QAction* Foglalstblavisszaigazolsokbl1 = nullptr;
    QAction* Egyedilevlkszts1 = nullptr;
    QAction* Krlevlnyomtats1 = nullptr;
    QAction* BoritekNyomtatas = nullptr;
    QAction* PartnerImport = nullptr;  // "Adatok importálása külső fájlból"
    // The "Iratkezelő" document entries by their document kind (tag).
    QList<QAction*> Szmlk1;
    QToolButton* Emaillista = nullptr;
    QToolButton* SmsLista = nullptr;
    QToolButton* FaxLista = nullptr;
    // The handlers (each for the current partner, and the selected ones
    // where they take several).
    void Szmlk1Click(int fajta);
    void Krlevlnyomtats1Click();
    void BoritekNyomtatasClick();
    void EsemenyClick();
    void EmaillistaClick();

    // The tabs in their order, and those a partner type hides.
    static const QStringList& tabNames();
    static QStringList hiddenTabs(int partnerTipus);
    bool isTabShown(const QString& name) const;
    // Brings a tab to the front and focuses a field's control (empty: none).
    void showSheetTab(const QString& name, const QString& field = {});
    // Whether the "Megjegyzés" caption is drawn white on this blink step.
    bool megjegyzesBlinkWhite() const { return m_megjegyzesWhite; }
    // The save checks (the spreadsheet import sets its flag there).
    PartnerSaveRules& saveRules() { return *m_saveRules; }
    PartnerSubRows& subRows() { return *m_subRows; }
    // The discount lists of the current partner, opened again.
    void reopenDiscounts();
    // The tax-check button: its state and what pressing it shows.
    void AdoszamStatusz();
    QString adoszamStatuszIcon() const { return m_adoszamIcon; }

    // -- behaviour --------------------------------------------------------------------
    // Reloads the list keeping the current partner (the filters as the panel
    // shows them); clears the refresh mark.
    void RefreshData(bool resetPage, bool focusGrid);
    // Whether Frissit is marked for refresh (a filter changed since).
    bool isRefreshMarked() const { return m_frissitJelolt; }
    // The page the page editor's entry stands for, shown and opened.
    void applyPageEntry();
    // One step of Timer1.
    void Timer1Timer();

protected:
    void FormShow() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;
    // A new partner is given up; otherwise the window closes, which Kilépés
    // refuses while an edit is pending.
    bool EscapeKey() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFilterPanel();
    void buildEditPanel();
    void readFilters();
    void writeFilters();
    void markRefresh(bool autoRefresh);
    void clearFilters();
    void pickFilter(PartnerLookupTable table);
    void clearPickedFilter(PartnerLookupTable table);
    void pickForRow(PartnerLookupTable table);
    // "Település törzs": the settlement register picks the postal code (1)
    // or the settlement (2) of the main address.
    void pickSettlement(int visszaadott);
    // An edit with a "..." button beside it, as one row.
    QWidget* editWithButton(QLineEdit*& edit, QToolButton*& button, const QString& name, std::function<void()> onClick);
    // The read-only (light yellow) edit of a look-up with its picker button;
    // F2 in it picks, Delete empties.
    QWidget* makeRowLookup(QLineEdit*& edit, QToolButton*& button, const char* name, std::function<void()> onPick);
    pick::PickResult pickLookup(PartnerLookupTable table, const pick::PickRequest& request);
    void showLookupNames();
    void showFilterName(PartnerLookupTable table);
    int& filterCode(PartnerLookupTable table);
    QLineEdit* lookupFilterEdit(PartnerLookupTable table) const;
    void onPicked();
    QList<int> selectedKods() const;
    void openFilterPanelAndFocus(QWidget* control);
    void showPageEditor();
    bool isFilterControl(QObject* o) const;
    // The data sheet (partner_sheet.cpp).
    void buildSheet();
    void sheetRowChanged();
    void tabChanged();
    void setTabsByType();
    void AdoszamMezoKontroll();
    void updateAdoszamButton();
    void mainAddressTyped(const QString& field);
    bool sheetKey(QObject* watched, QEvent* event);
    void pickRowLookup(RowLookup& l);
    void clearRowLookup(RowLookup& l);
    void showSheetLookups();
    void editMemo(QPlainTextEdit* memo, const QString& field, const QString& title);
    void pickGroup();
    void sheetBlink();
    void applyOwnerVariants();
    void showWebshopPassword();
    void buildPartnerActions();
    void updateMailingButtons();
    int currentKod() const;

    bool m_frissitJelolt = false;
    bool m_frissitPhase = false;
    bool m_picking = false;
    bool m_lookupChanged = false;
    bool m_blinkSetting = false;
    QList<QWidget*> m_filterControls;
    QList<QComboBox*> m_filterCombos;
    std::unique_ptr<PartnerSaveRules> m_saveRules;
    std::unique_ptr<PartnerSubRows> m_subRows;
    std::vector<std::unique_ptr<RowLookup>> m_rowLookups;
    std::unique_ptr<platform::db::Query> m_partnerKedvezmeny;
    std::unique_ptr<platform::db::Query> m_kedvezmeny;
    QStringList m_hiddenAdatok;
    bool m_megjegyzesWhite = false;
    bool m_blinkPhase = false;
    bool m_addressWriting = false;
    QString m_adoszamIcon;
};

// Makes the partner window (once, at program start; the shell keeps it).
TPartnerForm* CreatePartnerForm(TDM& dm, QWidget* parent = nullptr);

} // namespace partners
