#pragma once

// "Leltár kezelés" of the count taken per shelf and expiry date: the count
// rows arrive from outside; the window lists and searches them, compares them
// with the shelf packages at shelf or item level, prints or copies the
// comparison and posts the differences with shelf rows. The rules are the
// stocktaking library's; this class binds.

#include "planning/stocktaking/polcos_leltar.h"
#include "planning/stocktaking/window/leltar_kezeles_form.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace planning::stocktaking {

class TPradomitLeltar_kezelesForm : public TLeltarKezelesForm {
    Q_OBJECT
public:
    TPradomitLeltar_kezelesForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    // count rows
    QLineEdit* Edit_kereses = nullptr;
    QTableWidget* Grid_sorok = nullptr;
    // analysis
    QRadioButton* Radio_polc = nullptr;
    QRadioButton* Radio_tetel = nullptr;
    QCheckBox* CheckBox_sorcsoport[3] = {};
    QCheckBox* CheckBox_egyezo = nullptr;
    QCheckBox* CheckBox_nem_egyezo = nullptr;
    QLineEdit* Edit_polcszuro = nullptr;
    // posting
    QLabel* Label_hint = nullptr;

    QAction* Export = nullptr;     // "Leltár lista exportálás vágólapra"

    void KapcsolodasExecute() override;
    void LeltarTorlesExecute() override;
    void ListazasExecute() override;
    void ExportExecute();
    void KonyvelesExecute() override;
    // The comparison as the analysis tab's settings give it.
    PolcosElemzesBeallitas elemzesBeallitas() const;
    const QList<PolcosElemzesSor>& Lista() const { return m_lista; }

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void setConnected(bool on);
    void sorokFrissites();
    // Reads the comparison; false (with the message shown) when the settings
    // make no statement.
    bool olvas();
    void racs();
    void nyomtatas();

    QList<PolcosElemzesSor> m_lista;
};

} // namespace planning::stocktaking
