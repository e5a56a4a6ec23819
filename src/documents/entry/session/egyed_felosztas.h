#pragma once

// The serial/lot split of one document line ("Egyed karbantartó"): which
// units (identifiers) the line moves and how much of each; the dialog's table
// and rules without widgets, so that the document session and tests drive
// it (the window is documents/entry/window/tetel_egyedi_bevet_dlg_form.h).

#include <functional>

#include "platform/db/mem_table.h"
#include "platform/decimal/decimal.h"

class TDM;

namespace documents::entry {

namespace felosztas {
// The fields of the rows the dialog's grid shows.
inline const QString kAzonosito = QStringLiteral("egyedi_azonosito");
inline const QString kMennyiseg = QStringLiteral("Mennyiseg");
// The number as the user reads it: decimal comma, no trailing zeros.
inline QString szam(const platform::Decimal& d) { return d.toString().replace(u'.', u','); }
} // namespace felosztas

class EgyedFelosztas {
public:
    enum class Mod { Teljes, Egyenkenti };

    explicit EgyedFelosztas(TDM& dm);

    // The line and its document, handed over before the dialog is shown.
    int szallitosTetelKod = 0;
    bool egyediSzallitorol = false;  // the rows were taken over from a delivery note
    int tetelKod = 0;
    int rmKod = 0;                   // the line's key
    platform::Decimal mennyiseg;     // the line's quantity
    int forrasRaktar = 0;
    int celRaktar = 0;
    int forrasBizonylatFajta = 0;
    int raktarIrany = 0;
    // The dialog is on screen: an insert with nothing left to split is refused.
    bool interactive = true;
    // The identifier posted last (kept by the caller from one split to the next).
    QString utolsoAzonosito;

    // The rows: kod (the window row's key, 0 for a row made here), rm_kod,
    // egyedi_azonosito, Mennyiseg, szabad, szallitos_tetel_kod.
    platform::db::MemTable Tabla;

    Mod mod() const { return m_mod; }
    // Empties the rows and starts a new one in the other mode.
    void setMod(Mod mod);
    // The line quantity less the posted rows' quantities.
    platform::Decimal felosztatlan() const;
    // The identifier is not to be typed (rows taken over from a delivery note).
    bool azonositoCsakOlvashato() const { return egyediSzallitorol; }

    // On show: the unsplit quantity, a new row when there is none.
    void FormShow();
    // "Új sor": a row at the top proposing the whole unsplit quantity or 1;
    // false when the insert was refused.
    bool Ujsor();
    // "Sor törlés".
    void TetelTorles();
    // Enter in the grid at column `oszlop` (from 0) while a row is edited:
    // true when the dialog is to close with OK.
    bool Enter(int oszlop);
    // "Egyed nyilvántartás (F5)": the picked identifier into the current row.
    void EgyediNyilvantarto();
    // "Ablak rögzítés (F10)": posts a pending row; the dialog then closes with OK.
    void Rogzites();
    // Closing with OK: a warning when the split is partial.
    void OkBezaras();

    // Told after a row quantity was checked (the grid steps one column left).
    std::function<void()> mennyisegEllenorizve;

private:
    void azonositoValidate(QVariant& value);
    void mennyisegValidate(QVariant& value);
    // The available quantity of a unit in a warehouse: the row's free
    // quantity when known, else the unit's stock there (-1, -2 as the
    // stock look-up gives them).
    platform::Decimal elerheto(const QString& azonosito, int raktar) const;
    // `postol`: the row is posted already and posted again after a cut.
    void azonositoEllenorzes(const QString& azonosito, bool postol);

    TDM& m_dm;
    Mod m_mod = Mod::Teljes;
    int m_megjegyzes = -1; // _setup_main.egyedazonosito_megjegyzes, read on first use
};

} // namespace documents::entry
