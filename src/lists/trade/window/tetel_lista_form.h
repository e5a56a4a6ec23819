#pragma once

// What the trade item lists (price list, unique-code list) share: the data
// module and its connection, the price kind and partner codes, the item
// filters with the category filter, the order and the preview, help and exit
// actions.

#include <array>
#include <functional>

#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace lists {

class TetelListaForm : public LumaroForm {
    Q_OBJECT
public:
    ~TetelListaForm() override;

    // The category picker on the kept codes.
    void FajtaValasztas();

    int EgysegarKod = 0;
    int PartnerKod = 0;
    std::array<int, 6> FajtaKod{};

    QButtonGroup* RadioGroup_teteltipus = nullptr;
    QButtonGroup* RadioGroup_akcios = nullptr;
    QButtonGroup* RadioGroup_engkot = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    // The window's object name and title.
    // `conn`: the connection the lists are read on.
    TetelListaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent, const QString& nev, const QString& cim);

    // The firm's item name-orders, kept and shown on the order's buttons after "Megnevezés".
    void nevsorok(const analyses::AnalizisBeallitasok& b);
    // The category edits show the names of the kept codes.
    void fajtaNevek();
    // The price kind picker on EgysegarKod; the chosen kind's name goes into
    // `edit`. False when nothing was chosen.
    bool egysegarValaszt(QLineEdit* edit);
    // F2 on the price kind's edit runs its picker, `valaszt`.
    static bool egysegarBillentyu(QObject* watched, QEvent* event, QLineEdit* edit, const std::function<void()>& valaszt);

    TDM& m_dm;
    platform::db::Connection& m_conn;
    analyses::FajtaSzuroResz m_fajtak;
    QStringList m_nevsorok;
    bool m_footer = false;
};

} // namespace lists
