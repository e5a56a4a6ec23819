/*
 * Declares the look-up window as one class that exposes its widgets and actions through public
 * pointers and keeps its state private. The window owns a TetelInfo and hands it out by reference
 * through info(), so outside code and the window work on the same object. The private methods take
 * a filter edit, a row index or a picture index, and m_kep and m_partnerModosithato are kept
 * between calls.
 */
#pragma once

// "Tétel információs ablak": a read-only look-up of items for the shop
// counter, opened from anywhere by Ctrl+F12.

#include <memory>

#include "data/windows/lumaro_form.h"
#include "items/rules/tetel_info.h"

// Only pointers and references to these types appear below, so forward declarations do and
// includers are spared the widget headers.
class TDM;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace items {

class Ttetel_info_ablakForm : public LumaroForm {
    Q_OBJECT
public:
    explicit Ttetel_info_ablakForm(TDM& dm, QWidget* parent = nullptr);
    ~Ttetel_info_ablakForm() override;

    // Dereferences m_info unchecked, so it must be set before the first call; the reference is
    // good only while the window lives.
    TetelInfo& info() { return *m_info; }

    // Filters.
    QLineEdit *Edit_nev = nullptr, *Edit_sor2_szuro = nullptr, *Edit_sor3_szuro = nullptr,
              *Edit_sor4_szuro = nullptr, *Edit_szoveges_kod = nullptr, *Edit_vonalkod = nullptr,
              *Edit_kod = nullptr;
    QLabel *Label_sor2_szuro = nullptr, *Label_sor3_szuro = nullptr, *Label_sor4_szuro = nullptr;
    QToolButton *Button_elso = nullptr, *Button_elozo = nullptr, *Button_kovetkezo = nullptr,
                *Button_utolso = nullptr;
    // Partner block.
    QLineEdit *Edit_partner_nev = nullptr, *Edit_partner_iszam = nullptr, *Edit_partner_telepules = nullptr,
              *Edit_partner_cim = nullptr;
    QPushButton* Button_partner = nullptr;
    // Item block.
    QLineEdit *DBEdit_nev = nullptr, *DBEdit_sor2 = nullptr, *DBEdit_sor3 = nullptr, *DBEdit_sor4 = nullptr,
              *DBEdit_vonalkod = nullptr, *DBEdit_afa = nullptr, *DBEdit_besorolas = nullptr, *DBEdit_mee = nullptr,
              *DBEdit_szoveges_kod = nullptr, *DBEdit_kod = nullptr;
    QLabel *Label_sor2 = nullptr, *Label_sor3 = nullptr, *Label_sor4 = nullptr;
    QComboBox* DBComboBox_tipus = nullptr;
    // Six slots, indexes 0 to 5, null until widgets are assigned to them.
    QLineEdit* DBEdit_fajta[6] = {};
    QTableView *DBGrid_raktar = nullptr, *DBGrid_egysegar = nullptr;
    QLabel *Label_szabad = nullptr, *Label_foglalt = nullptr;
    QCheckBox *DBCheckBox_webboltban_akcios = nullptr, *DBCheckBox_webboltban = nullptr,
              *DBCheckBox_webboltban_kiemelt = nullptr;
    QPlainTextEdit* DBMemo_leiras = nullptr;
    QLabel *Image_kep = nullptr, *Label_kep_szamlalo = nullptr;
    QToolButton *Button_kep_elozo = nullptr, *Button_kep_kovetkezo = nullptr;
    QLabel *Label_partner_ar = nullptr, *Label_partner_ar_cim = nullptr;
    QAction *Arfelfed = nullptr, *Arelrejtes = nullptr, *Segitseg = nullptr, *Kilepes = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void kereses(QLineEdit* mezo);
    void mozgas(int index);
    void mutat();
    void kep(int index);
    void partnerMutat();
    void partnerValasztas();
    void forroArak(bool on);
    // Held by reference, so the TDM must outlive the window.
    TDM& m_dm;
    // Sole owner; the object goes when the window does.
    std::unique_ptr<TetelInfo> m_info;
    int m_kep = 0;
    bool m_partnerModosithato = false;
};

} // namespace items
