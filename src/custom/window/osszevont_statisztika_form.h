/*
 * Declares a filter window that owns its statistics object but only refers to the database
 * connection, which has to outlive it. The public control pointers are filled in during
 * construction, FormShow resets the selections, and szuro() gathers them for preview and export.
 */
#pragma once

// "Egyedi értékesítés statisztika (egyesített)": the filter panel of the
// combined statistics, its preview through the list-report dialog and the
// copy of its rows to the clipboard. OsszevontStatisztika reads and lays out.

#include <array>
#include <memory>

#include "analyses/window/ablak_reszek.h"
#include "analyses/window/kereso_mezok.h"
#include "custom/statistics/osszevont_statisztika.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace custom {

class RadioCsoport;

class TEGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm : public LumaroForm {
    Q_OBJECT
public:
    TEGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TEGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm() override;

    OsszevontStatisztika& statisztika() { return *m_stat; }
    // Reads the controls at the moment of the call; a later change in the window needs a new call.
    OsszevontSzuro szuro();

    void FormShow() override;
    void NyomtatasExecute();
    void ExportExecute();

    // 0 stands for no supplier. The filter takes both this code and the text of Edit_partner_kod,
    // so the two are changed together.
    int PartnerKod = 0;
    // Here -1 stands for no choice, unlike the supplier's 0.
    int UzletkotoKod = -1;

    QDateEdit* DateTimePicker_szabad1 = nullptr;
    QDateEdit* DateTimePicker_szabad2 = nullptr;
    QRadioButton* RadioButton_kelte = nullptr;
    QRadioButton* RadioButton_telj = nullptr;
    QRadioButton* RadioButton_fizhat = nullptr;
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
    QLineEdit* Edit_uzletkoto_kod = nullptr;
    QLineEdit* Edit_iranyitoszam_kod = nullptr;
    QLineEdit* Edit_partner_kod = nullptr;
    RadioCsoport* RadioGroup_sorrend = nullptr;
    RadioCsoport* RadioGroup1 = nullptr;
    RadioCsoport* RadioGroup_ertekelesmod = nullptr;
    RadioCsoport* RadioGroup_haszon_szazalek = nullptr;
    QCheckBox* CheckBox_Torvek_For_Cut = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Export = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void uzletkotoValaszt();
    void iranyitoszamValaszt();
    void partnerValaszt();

    platform::db::Connection& m_conn;
    std::unique_ptr<OsszevontStatisztika> m_stat;
    analyses::FajtaSzuroResz m_fajtak;
    analyses::DatumSzuroResz m_datum;
    // A member and not a local, so its value lasts from one preview to the next.
    bool m_footer = false;
};

} // namespace custom
