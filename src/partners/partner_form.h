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

#include <QtCore/QStringList>

#include "data/dm_info_records.h"
#include "data/windows/master_form.h"
#include "partners/partner_list.h"
#include "partners/partner_lookup_forms.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTimer;
class QToolButton;
class TDM;

namespace partners {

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

    // -- behaviour --------------------------------------------------------------------
    // Reloads the list keeping the current partner (the filters as the panel
    // shows them); clears the refresh mark.
    void RefreshData(bool resetPage, bool focusGrid);
    // Whether Frissit is marked for refresh (a filter changed since).
    bool isRefreshMarked() const { return m_frissitJelolt; }
    // The page the page editor's entry stands for, shown and opened.
    void applyPageEntry();
    // The picker window of a look-up table (made on first use, owned here).
    TPartnerLookupForm& lookupForm(PartnerLookupTable table);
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
    void showLookupNames();
    void showFilterName(PartnerLookupTable table);
    int& filterCode(PartnerLookupTable table);
    QLineEdit* lookupFilterEdit(PartnerLookupTable table) const;
    void onPicked();
    QList<int> selectedKods() const;
    void openFilterPanelAndFocus(QWidget* control);
    void showPageEditor();
    bool isFilterControl(QObject* o) const;

    std::unique_ptr<TPartnerLookupForm> m_lookups[3];
    bool m_frissitJelolt = false;
    bool m_frissitPhase = false;
    bool m_picking = false;
    bool m_lookupChanged = false;
    bool m_blinkSetting = false;
    QList<QWidget*> m_filterControls;
    QList<QComboBox*> m_filterCombos;
};

// Makes the partner window (once, at program start; the shell keeps it).
TPartnerForm* CreatePartnerForm(QWidget* parent = nullptr);

} // namespace partners
