#pragma once

// "Partner csoport tétel": one item-price line of a group (item, quantity
// band, net or gross price, campaign). The caller sets CsoportKod and
// ArSorKod (0: a new line), shows it modally and on OK reads
// RogzitettTetelKod. Saving needs the group right (insert for a new line,
// edit for an existing one) and a campaign.

#include "data/windows/lumaro_form.h"
#include "platform/decimal/decimal.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TDM;

namespace platform::db {
class Connection;
}

namespace partners {

class TPartner_csoport_tetel_karbantartoForm : public LumaroForm {
    Q_OBJECT
public:
    TPartner_csoport_tetel_karbantartoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    int CsoportKod = 0;
    int ArSorKod = 0;
    int TetelAfaKulcs = 0;
    int RogzitettTetelKod = 0;
    // The price edit holds the gross price (a click on its label switches);
    // the choice stays for later showings.
    static bool& BruttoMod();

    // Reads the line (or starts a new one) as a showing does, without the
    // new line's item picker.
    void Betolt();
    // The item picker: the chosen item and its VAT key.
    void TetelValasztas();
    void setTetel(int tetelKod);
    // The campaign picker (the campaign window).
    void KampanyValasztas();
    // Switches the price edit between net and gross.
    void ArTipusValtas();
    // Saves and closes with OK; refused: a message, the window stays.
    void Rogzites();

    QLineEdit* TermekEdit = nullptr;
    QToolButton* TermekButton = nullptr;
    QLineEdit* Mennyiseg1Edit = nullptr;
    QLineEdit* Mennyiseg2Edit = nullptr;
    QLabel* ArLabel = nullptr;
    QLineEdit* ArEdit = nullptr;
    QComboBox* DBLookupComboBox_kampanynev = nullptr;
    QToolButton* KampanyButton = nullptr;
    QPushButton* RogzitesButton = nullptr;
    QPushButton* KilepesButton = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void loadCampaigns(int current);
    void showPriceEdit();
    TDM& m_dm;
    platform::db::Connection& m_conn;
    int m_tetelKod = 0;
    platform::Decimal m_netto;
    platform::Decimal m_brutto;
    bool m_nettoNull = true;
    bool m_bruttoNull = true;
};

} // namespace partners
