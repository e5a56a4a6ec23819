#pragma once

// The rules of the cash and bank change entry, without any widget: the
// window's presets from its menu item, the lines being entered, their
// checks, the settling of open documents, and the posting of the lines as
// one change (a numbered cash voucher in voucher mode) in one transaction.
//
// Refusals are shown through the dialog service and return false; questions
// and warnings only when `interactive`.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include "cash/desk/tartozo_szamlak.h"
#include "data/dm_info_records.h"
#include "platform/decimal/decimal.h"

class TDM;
namespace platform::db {
class PendingCommit;
}

namespace cash {

// One line of the change (a record of the window's line table).
struct PenzeszkozSor {
    int partner_kod = 0;
    QDate Datum;
    QString Bizonylatszam;
    QString partner_nev;
    int forras_penzeszkoz = 0;
    int cel_penzeszkoz = 0;
    platform::Decimal osszeg;
    QString megjegyzes;
    int raktar_mozgas_fej_kod = 0;
    int penztar_bizonylat_irany = 0;
    QString fokonyviszam;
    int szallitoi_szamlak_kod = 0;
    QString deviza_nev;
    // The settled document's open balance when the line took it; the
    // posting refuses the change when it has moved since.
    bool tartozasRogzitve = false;
    platform::Decimal tartozas;
};

// A cash means of the source or target list.
struct PenzeszkozValasztek {
    int kod = 0;
    QString nev;
    QString deviza_nev;
    QString leiras; // name + " (" + currency + ")"
};

struct PenzeszkozOsszegek {
    platform::Decimal novekedes;
    platform::Decimal csokkenes;
    platform::Decimal egyenleg;
};

// The points where a posting may be made to fail in tests.
enum class PostingStage { BeforeRow, BeforeCommit };

class PenzeszkozValtozas {
public:
    explicit PenzeszkozValtozas(TDM& dm);

    // -- presets written by the opening menu item ------------------------------
    int ForrasTipus = 0;
    int CelTipus = 0;
    bool PenztarBizonylatMod = false;

    bool interactive = false;

    // -- window state ---------------------------------------------------------
    std::vector<PenzeszkozValasztek> forrasLista;
    std::vector<PenzeszkozValasztek> celLista;
    QDate MaiNap;          // the server date at opening: the latest allowed date
    QDate AlapDatum;       // default date of new lines
    int AlapForras = 0;
    int AlapCel = 0;
    QString AlapMegjegyzes;
    QString AlapFokonyviszam;
    TDevizaInfo CelDeviza; // rounding code -500 read as -50
    int MaxSorIndex = 5;
    int AktualisPartner = 0;
    QString AktualisPartnerNev;
    // The current partner's postcode, settlement and street address.
    TPartnerCim AktualisPartnerCim;
    bool MindenSzamla = false; // "Minden számla megjelenítése"
    QList<int> FelhasznaltBizonylatok;
    QList<int> FelhasznaltSzallitoiSzamlak;

    // Posted lines, and the line in edit (when `szerkesztes`).
    std::vector<PenzeszkozSor> FejMemoryTable;
    PenzeszkozSor sor;
    bool szerkesztes = false;

    // The open documents of the current partner (TartozoSzamlakZQuery) and
    // the rows a typed number found (TartozoSzamlakKereseseZQuery, shown
    // when there are several).
    std::vector<TartozoSzamla> tartozoSzamlak;
    std::vector<TartozoSzamla> keresesTalalatok;
    bool keresesLathato = false;
    bool nemTalalt = false; // the red underline under the number
    int talaltFajta = 0;    // kind of the completed number's document

    // -- opening, lines ------------------------------------------------------------
    void FormShow();
    // Money comes in (customer documents) unless the target kind is 0.
    bool bejovo() const { return CelTipus != 0; }
    // Whether a new line is offered after the posted ones.
    bool ujSorEngedett() const;
    // Inserts a new line when allowed; false when the voucher is full.
    bool UjSor();
    void PresetData();
    // The line's date, moved by the date rule.
    void SetDatum(const QDate& datum);
    void SetForras(int kod);
    void SetCel(int kod);
    // "Rögzítés": checks and posts the line in edit; false when no line can
    // be posted now. A refused line stays in edit: platform::UserError.
    bool Rogzites();
    // "Visszavonás": drops the line's edits.
    void Visszavonas();
    // "Bizonylat rögzítés": books every posted line; false when there was
    // none. A refused or failed booking throws platform::UserError with the
    // reason (the window shows it).
    bool BizonylatRogzites();
    // "Bizonylat törlés".
    void BizonylatTorles();
    PenzeszkozOsszegek SumData() const;

    // -- enablement (ObjectRefresh) --------------------------------------------
    bool forrasEngedett() const;
    bool celEngedett() const;
    // Voucher mode, a line posted: date and partner are the voucher's.
    bool datumZarolt() const;
    bool rogzitesEngedett() const;
    bool bizonylatRogzitesEngedett() const { return !FejMemoryTable.empty(); }
    void ObjectRefresh();

    // -- settling documents ---------------------------------------------------------
    // A partner was picked: it becomes the line's and the current partner.
    void PartnerValasztas(int kod, const QString& nev);
    // Reloads the current partner's open documents.
    void TartozoSzamlakFrissites();
    void setMindenSzamla(bool on);
    // A click on an open document (DBGrid2CellClick).
    void DBGrid2CellClick(const TartozoSzamla& doc);
    // A double-click in the search grid.
    void KeresesValasztas(const TartozoSzamla& doc);
    // The number field was set (FejMemoryTableBizonylatszamChange).
    void BizonylatszamChange(const QString& text);
    // The customer document's first ledger account onto the line, telling
    // of the others.
    void SetFokonyviszam(int fejKod);
    // The ledger account of a fokonyviszamok row (empty when none).
    QString FokonyviszamKodbol(int kod) const;

    // Test seam: called at each stage of a posting (the row index for
    // BeforeRow); throwing from it fails the posting there.
    std::function<void(PostingStage, int)> probe;

    // The voucher the last posting booked (empty without a direction).
    const QString& lastVoucher() const { return m_lastVoucher; }
    int lastIrany() const { return m_lastIrany; }

private:
    // The current partner, its name and address.
    void setAktualisPartner(int kod, const QString& nev);
    QString penzeszkozDeviza(int kod) const;
    // Whether the date rule holds for this owner (read once an opening).
    bool datumSzabaly() const;
    // The date rule on `d` for direction `irany`; `moved` tells whether it
    // changed it.
    QDate szabalyosDatum(const QDate& d, int irany, bool* moved) const;
    // The line's checks; a refusal throws platform::UserError.
    void ellenorzes(PenzeszkozSor& s);
    // Whether a side of type `tipus` (0: none, 1: a cash desk) may be chosen:
    // only before the first line, and a cash desk not by a user bound to one
    // site.
    bool oldalEngedett(int tipus) const;
    void takeDocument(const TartozoSzamla& doc, bool fromSearch);
    // A document chosen from a list: its number and `takeDocument`, with a
    // warning when it is to be settled on another cash means than this one.
    void pickDocument(const TartozoSzamla& doc, bool fromSearch);
    [[noreturn]] void refuse(const QString& text, const QString& caption = {}) const;
    void post();

    TDM& m_dm;
    mutable std::optional<bool> m_datumSzabaly;
    QString m_lastVoucher;
    int m_lastIrany = 0;
    // The last posting's direction print setting, read in its transaction.
    bool m_lastNyomtatando = false;
    // The direction's latest voucher date as the last posting left it
    // (invalid when the date rule was not read).
    QDate m_lastUtolsoDatum;
    // While the entry opens the next voucher straight after a posting: the
    // direction and its latest date, known without asking again.
    std::optional<std::pair<int, QDate>> m_ismertUtolso;
    // A posting whose COMMIT answer was lost with no server to ask: the
    // next posting asks the server first, and a stored one is taken as
    // booked instead of being booked again.
    struct Bizonytalan {
        std::shared_ptr<platform::db::PendingCommit> commit;
        QString voucher;
        int irany = 0;
        bool nyomtatando = false;
        QDate utolsoDatum;
    };
    std::optional<Bizonytalan> m_bizonytalan;
};

} // namespace cash
