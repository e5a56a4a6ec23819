#pragma once

// "Leltár kezelés" (and "Bizományos leltár kezelés"): counting a warehouse
// item by item, the count list against the book stock, and the posting of
// the differences. "Időközi Leltár kezelés" is the same window on the
// interim count. The rules are the stocktaking library's; this class binds.

#include <optional>

#include "planning/stocktaking/leltar_konyveles.h"
#include "planning/stocktaking/leltar_lista.h"
#include "planning/stocktaking/window/leltar_kezeles_form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace planning::stocktaking {

class TVakleltar_kezelesForm : public TLeltarKezelesForm {
    Q_OBJECT
public:
    explicit TVakleltar_kezelesForm(TDM& dm, QWidget* parent = nullptr);

    // Set by the opener before the window is shown; cleared at close.
    bool BizomanyosLeltar = false;

    int ValasztottTetel() const { return m_tetel; }

    // entry
    QLineEdit* Edit_tetel = nullptr;
    QPushButton* Button_tetel = nullptr;
    QPushButton* Button_vonalkod = nullptr;
    QLineEdit* Edit_vonalkod = nullptr;
    QCheckBox* CheckBox_auto = nullptr;
    QPushButton* Button_kod = nullptr;
    QLineEdit* Edit_kod = nullptr;
    QLineEdit* Edit_mennyiseg = nullptr;
    QLineEdit* Edit_kiskerar = nullptr;
    QLineEdit* Edit_egyeb = nullptr;
    QTableWidget* Grid_naplo = nullptr;
    // list
    QDateEdit* DateEdit_datum = nullptr;
    QCheckBox* CheckBox_csoport = nullptr;
    QCheckBox* CheckBox_fajta[6] = {};
    QCheckBox* CheckBox_lapdobas = nullptr;
    QTableWidget* Grid_alsorok = nullptr;
    // posting
    QLabel* Label_hiany = nullptr;
    QLabel* Label_tobblet = nullptr;
    QWidget* Panel_bizomanyos = nullptr;
    QRadioButton* Radio_szamlazas = nullptr;
    QRadioButton* Radio_szallitozas = nullptr;
    QCheckBox* CheckBox_visszavet = nullptr;
    QComboBox* ComboBox_visszavet = nullptr;
    QComboBox* ComboBox_celraktar = nullptr;
    QLabel* Label_visszavet = nullptr;
    QLabel* Label_celraktar = nullptr;
    QCheckBox* CheckBox_nyomtatas = nullptr;

    QAction* Rogzites = nullptr;
    QAction* Kodbekeres = nullptr;
    QAction* UjTetel = nullptr; // Insert: the item picker when no item is chosen
    // The code button's pop-up: "Kódbekérés állandósítása", a check item
    // that opens the item-code entry again after every posted line.
    QMenu* PopupMenu_kod = nullptr;
    QAction* KodbekeresAllando = nullptr;

    // The handlers (tests call them as the buttons do).
    void KapcsolodasExecute() override;
    void LeltarTorlesExecute() override;
    void RogzitesExecute();
    void ListazasExecute() override;
    void KonyvelesExecute() override;
    void TetelValasztas();
    void KodKereses();
    void VonalkodKereses();
    // The list as last read.
    const QList<LeltarListaSor>& Lista() const { return m_lista; }

protected:
    // The interim count's window.
    TVakleltar_kezelesForm(TDM& dm, LeltarAblak ablak, QWidget* parent);
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void lekapcsol();
    void setConnected(bool on);
    // The code entry opened on "0" (the barcode entry closed), the barcode
    // entry opened empty, and both closed.
    void kodMezoNyitas();
    void vonalkodMezoNyitas();
    void bekeroMezokZarasa();
    void sorokFrissites();
    void naploFrissites();
    void tetelBeallitas(int kod);
    void toltMozgasnemek();
    // The list into the grid, and to the list-report engine as report 36.
    void racs();
    void nyomtatas();
    LeltarListaBeallitas listaBeallitas() const;
    LeltarKonyvelesBeallitas konyvelesBeallitas() const;
    QString menuPont() const;
    bool idokozi() const { return m_ablak == LeltarAblak::Idokozi; }

    LeltarAblak m_ablak = LeltarAblak::Vak;
    int m_tetel = 0;
    bool m_vonalkodbol = false;
    QList<LeltarListaSor> m_lista;
    QPushButton* m_rogzitesGomb = nullptr;
};

// "Időközi Leltár kezelés".
class TIdokozi_leltar_kezelesForm : public TVakleltar_kezelesForm {
    Q_OBJECT
public:
    explicit TIdokozi_leltar_kezelesForm(TDM& dm, QWidget* parent = nullptr);
};

} // namespace planning::stocktaking
