#pragma once

// "Leltár kezelés" of the count taken per shelf and expiry date: the count
// rows arrive from outside; the window lists and searches them, compares them
// with the shelf packages at shelf or item level, prints or copies the
// comparison and posts the differences with shelf rows. The rules are the
// stocktaking library's; this class binds.

#include "data/windows/lumaro_form.h"
#include "planning/stocktaking/polcos_leltar.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace planning::stocktaking {

class TPradomitLeltar_kezelesForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TPradomitLeltar_kezelesForm(QWidget* parent = nullptr);

    int KapcsoltRaktar() const { return m_raktar; }

    QComboBox* ComboBox_raktar = nullptr;
    QLabel* Label_sorok = nullptr;
    QTabWidget* PageControl1 = nullptr;
    // count rows
    QLineEdit* Edit_kereses = nullptr;
    QTableWidget* Grid_sorok = nullptr;
    // analysis
    QRadioButton* Radio_polc = nullptr;
    QRadioButton* Radio_tetel = nullptr;
    QCheckBox* CheckBox_sorcsoport[3] = {};
    QCheckBox* CheckBox_egyezo = nullptr;
    QCheckBox* CheckBox_nem_egyezo = nullptr;
    QComboBox* ComboBox_sorok = nullptr;
    QComboBox* ComboBox_sorrend = nullptr;
    QLineEdit* Edit_polcszuro = nullptr;
    QTableWidget* Grid_lista = nullptr;
    // posting
    QLabel* Label_hint = nullptr;
    QComboBox* ComboBox_hiany = nullptr;
    QComboBox* ComboBox_tobblet = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    QAction* Kapcsolodas = nullptr;
    QAction* LeltarTorles = nullptr;
    QAction* Listazas = nullptr;
    QAction* Export = nullptr;     // "Leltár lista exportálás vágólapra"
    QAction* Konyveles = nullptr;
    QAction* Megszakitas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

    void KapcsolodasExecute();
    void LeltarTorlesExecute();
    void ListazasExecute();
    void ExportExecute();
    void KonyvelesExecute();
    // The comparison as the analysis tab's settings give it.
    PolcosElemzesBeallitas elemzesBeallitas() const;
    const QList<PolcosElemzesSor>& Lista() const { return m_lista; }

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void build();
    void setConnected(bool on);
    void sorokFrissites();
    // Reads the comparison; false (with the message shown) when the settings
    // make no statement.
    bool olvas();
    void racs();
    void nyomtatas();

    int m_raktar = 0;
    bool m_fut = false;
    bool m_megszakitas = false;
    QList<PolcosElemzesSor> m_lista;
    QList<QWidget*> m_kapcsolt;
};

} // namespace planning::stocktaking
