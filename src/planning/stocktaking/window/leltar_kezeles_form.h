#pragma once

// What the count windows share: the data module they work through, the
// warehouse row with the connect and delete buttons, the list and posting
// choices, the help and exit buttons, the window that stays open while a
// posting runs, and the deletion, posting and list print of a count.

#include <QtCore/QList>

#include "data/windows/lumaro_form.h"
#include "planning/stocktaking/leltar_beallitasok.h"
#include "planning/stocktaking/leltar_konyveles.h"
#include "planning/stocktaking/leltar_service.h"

class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;
class TDM;
namespace platform::db {
class Connection;
}

namespace planning::stocktaking {

struct LeltarJelentes;

class TLeltarKezelesForm : public LumaroForm {
    Q_OBJECT
public:
    // The connected warehouse (0: none).
    int KapcsoltRaktar() const { return m_raktar; }

    QComboBox* ComboBox_raktar = nullptr;
    QLabel* Label_sorok = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QComboBox* ComboBox_sorok = nullptr;
    QComboBox* ComboBox_sorrend = nullptr;
    QTableWidget* Grid_lista = nullptr;
    QComboBox* ComboBox_hiany = nullptr;
    QComboBox* ComboBox_tobblet = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    QAction* Kapcsolodas = nullptr;
    QAction* LeltarTorles = nullptr;
    QAction* Listazas = nullptr;
    QAction* Konyveles = nullptr;
    QAction* Megszakitas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

    // The shared actions' work (tests call them as the buttons do).
    virtual void KapcsolodasExecute() = 0;
    virtual void LeltarTorlesExecute() = 0;
    virtual void ListazasExecute() = 0;
    virtual void KonyvelesExecute() = 0;

protected:
    // `conn`: the connection the counts are read and posted on.
    TLeltarKezelesForm(TDM& dm, platform::db::Connection& conn, QWidget* parent);
    // While a posting runs the window stays open: its transaction is on
    // the window's connection.
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

    // The shared actions; Megszakitas, Segitseg and Kilepes do their work.
    void alapAkciok();
    // A button that runs the action and follows its enabled state.
    QPushButton* gomb(QAction* a, QWidget* parent);
    // The warehouse row: the choice, the row count, connect and delete.
    QHBoxLayout* raktarSor(QPushButton*& torlesGomb);
    // The help and exit buttons, on the right.
    QHBoxLayout* alsoSor();
    // The widgets and actions a connected warehouse enables (and the
    // window's own actions), the stop button off, connect on.
    void kapcsoltAllapot(bool on, const QList<QAction*>& sajatAkciok);
    // The lookups a count reads again, and the window's first size.
    void megnyitas();
    // Widens the window once to what its widest tab needs, so that choosing
    // another tab never changes its width; called when the window is filled.
    void tabSzelesseg();
    LeltarFelhasznalo felhasznalo() const;
    // The count's deletion after its question; false when refused or not asked.
    bool torles(LeltarFajta fajta, const QString& menuPont, std::optional<int> igKod = std::nullopt);
    // The posting after the window's checks, with the stop button live.
    void konyvelesFuttatas(const LeltarKonyvelesBeallitas& b, const QString& menuPont);
    // The count list to the list-report engine, with the owner's line.
    void jelentes(LeltarJelentes& j);

    static int kodja(const QComboBox* box);
    static void tolt(QComboBox* box, const QList<KodNev>& sorok, bool egyetValaszt = true);

    TDM& m_dm;
    platform::db::Connection& m_conn;
    int m_raktar = 0;
    bool m_fut = false;
    bool m_megszakitas = false;
    QList<QWidget*> m_kapcsolt;
};

} // namespace planning::stocktaking
