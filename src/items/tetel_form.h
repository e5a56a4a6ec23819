#pragma once

// "Tételtörzs": the one item window of the run, as master and as the item
// picker of every other window. The rules live in TetelTorzs; this class
// lays out the filter panel, the list, the right panel with stock and
// prices, and the bottom panel with its twelve tabs.

#include <array>

#include "data/windows/master_form.h"
#include "items/tetel_pick.h"
#include "items/rules/tetel_torzs.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace platform::ui {
class FieldBinder;
}

namespace items {

class TetelKepekFul;
class TetelAlrekordFulek;
class TetelEgyebFulek;

class TTetelForm : public master::MasterForm, public TetelValaszto {
    Q_OBJECT
public:
    explicit TTetelForm(TDM& dm, QWidget* parent = nullptr);
    ~TTetelForm() override;

    TetelTorzs& torzs() const { return *m_torzs; }

    // The pick contract: shows the window modally in pick mode.
    TetelPickEredmeny tetelKivalasztas(const TetelPickKeres& keres) override;

    // Methods other windows call.
    void RefreshData(bool resetPage = true, bool focusList = true);
    void ClearFilters();
    void SzuroMezoAFokuszba();
    void Fajta_nev_refresh();
    // The multilingual data sheet on the current item, its columns named
    // by `elotag` (empty: the names).
    void TobbNyelvuAdatlap(const QString& elotag);

    // ---- filter panel ----------------------------------------------------------
    QLineEdit* Edit_nev = nullptr;
    QLineEdit* Edit_sor2_szuro = nullptr;
    QLineEdit* Edit_sor3_szuro = nullptr;
    QLineEdit* Edit_sor4_szuro = nullptr;
    QLineEdit* Edit_szoveges_kod = nullptr;
    QLabel* Label_egyedi_kod = nullptr;
    QLineEdit* Edit_egyedi_kod = nullptr;
    QLineEdit* Edit_kod = nullptr;
    QLineEdit* Edit_vonalkod = nullptr;
    QComboBox* ComboBox_tetel_tipus_szuro = nullptr;
    QComboBox* ComboBox_hasznalatban = nullptr;
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
    QGroupBox* GroupBox_egysegar_szuro = nullptr;
    QLineEdit* NumEdit_egysegar = nullptr;
    QSpinBox* SpinEdit_egysegar_sav = nullptr;
    QCheckBox* CheckBox_webboltban = nullptr;
    QCheckBox* CheckBox_webboltban_kiemelt = nullptr;
    QLineEdit* Edit_csak_keszleten_raktar = nullptr;
    QComboBox* ComboBox_csak_keszleten_mode = nullptr;
    QLineEdit* NumEdit_keszlet = nullptr;
    QCheckBox* CheckBox_automatikus_frissites = nullptr;
    QTimer* Timer_automatikus_frissites = nullptr;
    QLineEdit* Edit_Of_No = nullptr;

    // ---- right and bottom panels -------------------------------------------------
    QSplitter* Splitter = nullptr;
    QWidget* Panel_right = nullptr;
    QTableView* RxDBGrid_RaktarKeszlet = nullptr;
    QTableView* RxDBGrid_egysegar = nullptr;
    QLabel* Label_osszesen = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet_adatok = nullptr;
    QWidget* TabSheet_keszlet = nullptr;
    QWidget* TabSheet_Egysegarak = nullptr;
    QWidget* TabSheet_egyeb = nullptr;
    QWidget* TabSheet_kepek = nullptr;
    QWidget* TabSheet_webleiras = nullptr;
    QWidget* TabSheet_megjegyzes = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet_tulajdonsagok = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet_termekdij = nullptr;
    QLineEdit* DBEdit_nev = nullptr;
    QComboBox* DBComboBox_tetel_tipus = nullptr;
    QLineEdit* DBEdit_afa_kulcs = nullptr;
    QLineEdit* DBEdit_tetel_azonosito = nullptr;
    QLineEdit* DBEdit_mennyisegi_egyseg = nullptr;
    QComboBox* DBComboBox_hasznalatban = nullptr;
    QCheckBox* DBCheckBox_egyedi = nullptr;
    QTableView* RxDBGrid_raktarak = nullptr;
    // The default shelf and the quantities wanted on it.
    QLineEdit* DBEdit_polc_cim = nullptr;
    QLineEdit* DBEdit_polc_cim_minimum_keszlet = nullptr;
    QLineEdit* DBEdit_polc_cim_maximum_keszlet = nullptr;
    QTableView* DBCtrlGrid_artabla = nullptr;
    QLineEdit* DBEdit_Egysegar = nullptr;
    QLabel* Label_egysegar = nullptr;
    QLabel* Label_uj_tetel_ar = nullptr;
    QPushButton* BitBtnPost = nullptr;
    // The multilingual sheet of the name, the web text, the note and the clause.
    QToolButton* SpeedButton_nev = nullptr;
    QToolButton* SpeedButton_leiras = nullptr;
    QToolButton* SpeedButton_megjegyzes = nullptr;
    QToolButton* SpeedButton_zaradek = nullptr;
    TetelKepekFul* KepekFul = nullptr; // the "Képek" tab
    TetelEgyebFulek* EgyebFulek = nullptr;   // the further fields, memo editor, packaging units
    TetelAlrekordFulek* Alrekordok = nullptr; // properties, links, partner codes, product fee

    QAction* Hiany_jelzes = nullptr;
    QAction* Arfelfed = nullptr;
    QAction* Arelrejtes = nullptr;
    QAction* szures_torles = nullptr;
    QAction* Szerviz = nullptr;
    std::array<QAction*, 6> UjtetelModok{};
    // The windows of the list's menu this version may lack.
    QAction* Forgalmi_adatlap = nullptr;
    QAction* EgyediNyilvantarto3 = nullptr;
    QAction* Foglalas_tabla = nullptr;
    QAction* Rendeles_tabla = nullptr;
    QAction* Cimke_rogzites = nullptr;
    QAction* Atrako = nullptr;
    // The price back-computation of the current price row.
    QAction* Egysegar_modosito = nullptr;
    // Every 500 ms while shown: filter marks, the pending refresh, the note
    // tab's caption.
    QTimer* Timer1 = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    // Whether the second web shop's flags are offered to the owner who has
    // them (the linked-item picker does not).
    bool masodikWebboltDobozok = true;
    // Esc gives up only an insert; otherwise it closes the window (not
    // during an edit, when Kilépés is disabled).
    bool EscapeKey() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool filterActive() const override;

private:
    // The key table, the list's menu order, the filter panel's reactions
    // and Timer1.
    void buildKeys();
    void beszerzesiArakElrejtese();
    void timer1Tick();
    void szuroFokusz(QWidget* w);
    // "Raktár: " and the stock filter's warehouse, or "{bármelyik}".
    void raktarSzuroKiiras();
    int m_fazis = 0;
    bool m_elsoTick = false;
    bool m_szuroVillogas = false;
    void buildFilters();
    void buildRightPanel();
    void buildTabs();
    void buildActions();
    QLineEdit* addFilterEdit(QWidget* host, const char* name);
    void szuroKi();
    void textFilterChanged();
    void markPending(bool timer);
    void tabChanged();
    void updateRightPanel();
    void typeVisibility();
    void priceEditorState();
    void focusField(TetelFokusz f);

    std::unique_ptr<TetelTorzs> m_torzs;
    bool m_syncing = false;
    bool m_pending = false;
    std::vector<QWidget*> m_filterControls;
    platform::ui::FieldBinder* m_arBinder = nullptr;
};

} // namespace items
