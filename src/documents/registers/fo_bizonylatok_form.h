#pragma once

// The register window of the saved main documents of one kind: filters, the
// header list and the lines of the selected document, and the operations on
// the selected row. The list itself is FoBizonylatokLista; the operations
// register by action name (fo_bizonylatok_muveletek.h).

#include <memory>

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QStringList>

#include "data/windows/lumaro_form.h"
#include "data/pick_contract.h"
#include "documents/registers/rules/fo_bizonylatok_lista.h"
#include "documents/registers/rules/fo_bizonylatok_muveletek.h"
#include "documents/registers/rules/nyilvantartas_olvasasok.h"
#include "documents/entry/window/widget_names.h"

namespace pick {
// Agents (the agent master in pick mode).
struct UzletkotoTag;
using UzletkotoPicker = PickSlot<UzletkotoTag>;
} // namespace pick

namespace documents::registers {

struct ListazasKiegeszites;

// One action of the window: name, caption, hint.
struct FoBizonylatAkcio {
    const char* name;
    const char* caption;
    const char* hint;
};
// Every action, in the order of the action list.
const std::vector<FoBizonylatAkcio>& FoBizonylatAkciok();
// The main grid's menu, in order: action names, the two items that are not
// actions ("Torolve", "ElolegszamlaBeszamitott") and "-" for a separator.
const QStringList& FoBizonylatGridMenu();
const QStringList& FoBizonylatTetelMenu();
// The three tool bars.
const QStringList& FoBizonylatToolBar(int bar);

// Whether an element (an action or menu item name, or a panel/control name)
// is shown for the kind; elements that the table does not name are always
// shown.
bool FoBizonylatElemLathato(const QString& element, int fajta, bool projektkezeles, bool superuser);

// What the row-dependent enabling reads.
struct FoBizonylatSorAllapot {
    int Fajta = 0;          // the window's kind
    int kod = 0;            // selected header, 0: none
    int sorFajta = 0;       // its bizonylat_fajta
    int forrasFajta = 0;    // its forras_bizonylat_fajta
    QString rmBizonylat;    // its raktar_mozgas_bizonylat
    int sztornozottKod = 0; // ≠ 0: a storno document
    int sztornozoKod = 0;   // ≠ 0: cancelled
    QString cUserid;
    bool vanSor = false;    // the list has rows
    bool lathato = false;   // the window is visible
};
// Whether the action (or grid-menu item) is enabled for the row; names the
// table does not hold are always enabled.
bool FoBizonylatAkcioEngedelyezett(const QString& action, const FoBizonylatSorAllapot& sor);

class TFoBizonylatok_Form : public LumaroForm {
    Q_OBJECT
public:
    explicit TFoBizonylatok_Form(TDM& dm, QWidget* parent = nullptr);
    ~TFoBizonylatok_Form() override;

    // Set by the caller before showing.
    int Fajta = 0;
    int PartnerKod = 0;
    // Look-up filters (0: none).
    int MozgasnemKod = 0;
    int ForrasRaktarKod = 0;
    int CelRaktarKod = 0;
    int FizetesmodKod = 0;
    int UzletkotoKod = 0;
    // Sort field (empty: none) and direction (1 descending, 2 ascending).
    QString RendezoMezo;
    int RendezesIrany = 1;
    // The document being fixed while the fix runs the copy.
    int JavitandoKod = 0;
    // The date range kept while a work-sheet list shows its own.
    QDate MentettDatum1;
    QDate MentettDatum2;

    FoBizonylatokLista& lista() { return *m_lista; }
    TDM& dm() const { return m_dm; }
    QAction* action(const QString& name) const { return m_actions.value(name); }
    // The grid-menu items "Torolve" and "ElolegszamlaBeszamitott" too.
    QAction* menuItem(const QString& name) const;

    // Re-opens the list and stays on the selected row.
    void Frissit();
    // Whether a filter changed since the last open.
    bool Elavult() const { return m_elavult; }
    // A title click: sorts by the column's field (the same field again
    // turns the direction); calculated columns do not sort.
    void Rendez(const QString& field);
    // Runs the action's operation on the selected row.
    void runAction(const QString& action);
    // What an operation gets.
    FoBizonylatKornyezet Kornyezet();
    // The filter line and sort field of the printed list, from the filters
    // as they stand.
    ListazasKiegeszites ListazasSzuroSzoveg() const;
    // The clear-filters button.
    void SzuresTorlese();
    // Look-up picks (the buttons and F2) and clears (Del).
    void MozgasnemValasztas();
    void MozgasnemTorles();
    void RaktarValasztas(bool cel);
    void PartnerValasztas();
    void FizetesmodValasztas();
    void UzletkotoValasztas();

    // -- controls ---------------------------------------------------------
    QWidget* PanelFej = nullptr;
    QLabel* PanelFejLabel = nullptr;
    QWidget* Panel_Szures = nullptr;
    QTableView* DBGridMAIN = nullptr;
    QTableView* DBGridTetel = nullptr;
    QMenu* PopupActionBar1 = nullptr;
    QMenu* PopupActionBar2 = nullptr;
    QToolBar* ActionToolBar1 = nullptr;
    QToolBar* ActionToolBar2 = nullptr;
    QToolBar* ActionToolBar3 = nullptr;

    QRadioButton* RadioButton_kelte = nullptr;
    QRadioButton* RadioButton_telj = nullptr;
    QRadioButton* RadioButton_fiz = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QLineEdit* Edit_mozgasnem = nullptr;
    QLineEdit* Edit_forras_raktar = nullptr;
    QLineEdit* Edit_cel_raktar = nullptr;
    QLineEdit* Edit_partner = nullptr;
    QLineEdit* Edit_fizetesmod = nullptr;
    QLineEdit* Edit_uzletkoto = nullptr;
    QToolButton* SpeedButton_mozgasnem = nullptr;
    QToolButton* SpeedButton_forras_raktar = nullptr;
    QToolButton* SpeedButton_cel_raktar = nullptr;
    QToolButton* SpeedButton_partner = nullptr;
    QToolButton* SpeedButton_fizetesmod = nullptr;
    QToolButton* SpeedButton_uzletkoto = nullptr;
    QLineEdit* Edit_projekt = nullptr;
    QLineEdit* Edit_hivszam = nullptr;
    QLineEdit* Edit_betujel = nullptr;
    QLineEdit* Edit_bizonylatszam = nullptr;
    QSpinBox* SpinEdit_ev = nullptr;
    QCheckBox* CheckBox_forditottak = nullptr;
    QCheckBox* CheckBox_statusz = nullptr;
    QRadioButton* RadioButton_statusz[4] = {};
    QComboBox* ComboBox_kor = nullptr;
    QCheckBox* CheckBox_nemszamlazott = nullptr;
    QCheckBox* CheckBox_torolt = nullptr;
    QCheckBox* CheckBox_sztorno = nullptr;
    QRadioButton* RadioButton_komissio[3] = {};
    QRadioButton* RadioButton_munkalap[3] = {};
    QComboBox* ComboBox_munkalap_statusz = nullptr;
    QLabel* Label_kezb = nullptr;
    QLineEdit* Edit_kezb = nullptr;
    QLineEdit* Edit_megjegyzes = nullptr;
    QToolButton* SpeedButton_torles = nullptr;

    // Panels shown or hidden by kind (by object name).
    QWidget* panel(const QString& name) const { return m_panels.value(name); }

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFilters();
    void buildGrids();
    void buildActions();
    void applyVisibility();
    void updateEnabling();
    void readFilters();
    void setStale(bool on);
    void loadLayouts();
    QString layoutKey() const;
    QString nameOf(SzuroNev mi, int kod) const;
    // A code filter picked through `valaszto`, starting on `kod`: the code
    // and its name in `edit` change only when one is picked.
    void kodValasztas(int& kod, QLineEdit* edit, SzuroNev mi, pick::PickResult (*valaszto)(const pick::PickRequest&));
    void readUserSettings();
    void onMainTitleClicked(int section);
    void setWarehouse(bool cel, int kod);

    TDM& m_dm;
    std::unique_ptr<FoBizonylatokLista> m_lista;
    platform::ui::DatasetModel* m_fejModel = nullptr;
    platform::ui::DatasetModel* m_tetelModel = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QAction*> m_menuItems;
    QHash<QString, QWidget*> m_panels;
    bool m_elavult = false;
    bool m_kizarolagos = false;
    int m_kizarolagosKod = 0;
    bool m_projektkezeles = false;
    bool m_rangeSaved = false;
    bool m_building = false;
};

} // namespace documents::registers
