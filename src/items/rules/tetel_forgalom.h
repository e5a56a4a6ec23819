#pragma once

// The rules of the turnover viewer ("Forgalom megjelenítő"): the movement
// list of one item with its filters, the calculated columns and the look of
// a line, which documents a line may open, and the item's pricing panel
// (item row, price rows, stock rows) saved by one "Rögzítés" in one
// transaction. The window binds to it; tests and the benchmark drive it
// without a window.

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include "data/document_kinds.h"
#include "platform/decimal/decimal.h"

class TDM;
class TZQuery;
class TZReadOnlyQuery;

namespace platform::db {
class Dataset;
class Query;
} // namespace platform::db
namespace platform::ui {
struct GridColumn;
}

namespace items {

// The list's period, counted back from the server's date.
enum class ForgalomIdoszak { FelEv, Ev, Osszes };

// What the list shows. The kind toggles start as a new window has them.
struct ForgalomSzuro {
    int tetelKod = 0;
    int raktarKod = 0;  // 0: every warehouse
    int partnerKod = 0; // 0: every partner
    bool bevet = true;            // "Bevétek"
    bool kiadas = true;           // "Kiadások"
    bool raktarkozi = true;       // "Raktárak közötti mozgások"
    bool visszaigazolas = false;  // "Rendelés visszaigazolás"
    bool kimenoRendeles = false;  // "Kimenő megrendelés"
    ForgalomIdoszak idoszak = ForgalomIdoszak::FelEv;
    QString megjegyzes; // remark filter: lines whose remark contains it (the toggles then count not)
};

// The statement of the movement list: SQL with named parameters and their
// values (the remark goes in escaped, as a bound LIKE pattern).
struct ForgalomSql {
    QStringList lines;
    QVariantMap params;
};
// The kind clause of the toggles: empty when all five are on or a remark
// filters; " (false)" style clause when none is on.
QString forgalomFajtaFeltetel(const ForgalomSzuro& szuro);
QDate forgalomIdoszakKezdete(ForgalomIdoszak idoszak, const QDate& ma);
ForgalomSql forgalomSql(const ForgalomSzuro& szuro, const QDate& ma);
void applyForgalomSql(const ForgalomSql& st, platform::db::Query& query);

// Grid columns showing the fields in the order given.
std::vector<platform::ui::GridColumn> gridOszlopok(std::initializer_list<const char*> fields);
// The columns of the movement list in their order; the line key is never shown.
std::vector<platform::ui::GridColumn> forgalomOszlopok();

// The look of a movement line, later rules over earlier ones.
enum class ForgalomSzin { Zold, Oliva, Piros, Fekete, Kek, Fuksz };
struct ForgalomKinezet {
    bool athuzott = false;
    ForgalomSzin szin = ForgalomSzin::Fekete;
};
struct ForgalomSorAdat {
    int torolve = 0;
    int sztornozott = 0, sztornozo = 0;
    int forrasRaktar = 0, celRaktar = 0;
    int fajta = 0;
};
ForgalomKinezet forgalomKinezet(const ForgalomSorAdat& sor);
// The RGB colour of a look (the selected row's background is 0xDADADA).
unsigned forgalomSzinRgb(ForgalomSzin szin);

// The settings the list depends on.
struct ForgalomJogok {
    bool beszerzesiAr = false;     // _setup.beszerzesiar_lathato
    bool szerkesztes = false;      // _setup.torzs_jog_partner_e: the pricing panel's edits
    bool raktarbizonylatTulajdonos = false; // the owner sees stock documents without the purchase right
    bool kiskermod = false;        // gross prices in the price grid
};
ForgalomJogok loadForgalomJogok(TDM& dm);

// The calculated unit values of a line; empty (null) when the quantity is 0.
struct ForgalomSzamitott {
    bool ures = true;
    platform::Decimal egysegar, nettoArbevetel, szEgysegarHuf, szEgysegar;
};
struct ForgalomSzamitasAdat {
    platform::Decimal mennyiseg, atlagar, nettoArbevetel, nettoOsszegHuf, nettoOsszeg;
    int celRaktar = 0;
    int fajta = 0;
};
ForgalomSzamitott forgalomSzamitas(const ForgalomSzamitasAdat& sor, bool beszerzesiAr);

// Which document a line opens, and through which print.
struct ForgalomDokumentumAdat {
    int fejKod = 0;
    int fajta = 0, forrasFajta = 0;
    int forrasRaktar = 0;
    QString raktarBizonylat;
};
bool forgalomFobizonylatNyithato(const ForgalomDokumentumAdat& sor, const ForgalomJogok& jogok);
bool forgalomRaktarbizonylatNyithato(const ForgalomDokumentumAdat& sor, const ForgalomJogok& jogok);
bool forgalomKomissioNyithato(const ForgalomDokumentumAdat& sor);

// The viewer's four queries and the pricing panel's save.
class TetelForgalom {
public:
    explicit TetelForgalom(TDM& dm);
    ~TetelForgalom();

    ForgalomSzuro szuro;
    const ForgalomJogok& jogok() const { return m_jogok; }

    TZReadOnlyQuery& RkmozgZReadOnlyQuery() { return *m_mozgas; }
    TZQuery& TetelZQuery() { return *m_tetel; }
    TZQuery& Tetel_egysegarZQuery() { return *m_egysegar; }
    TZQuery& Tetel_raktarZQuery() { return *m_raktar; }

    // Reads the settings and all four queries again ("Frissít"); pending
    // panel edits are dropped.
    void Frissit();
    // Only the movement list, with the filters as they are now.
    void FrissitMozgas();

    // The document actions on the current line (the kinds of print).
    ForgalomDokumentumAdat aktualisSor() const;
    // Previews the current line's document in the role; "Nincs kijelölt
    // tétel!" when the list is empty.
    void dokumentumElonezet(kinds::PrintRole role);

    // Something of the panel is being edited and waits for "Rögzítés".
    bool fuggoben() const;
    // Writes the pending item row, price row and stock row in one
    // transaction, then recomputes the automatic prices per changed value
    // and re-reads the prices. Refused without the edit right.
    void Rogzites();
    // Drops the pending edits.
    void Elvetes();

    // The typical supplier's "name (settlement)".
    QString jellemzoBeszallitoNev();

private:
    void panelOlvasas();
    void refuseWithoutRight(platform::db::Dataset&);
    void installItemRules();
    void installPriceRules();
    void installStockRules();
    void editInPlaceOnly(TZQuery& q, std::function<void(platform::db::Dataset&)> afterStamp = {});
    TDM& m_dm;
    ForgalomJogok m_jogok;
    std::unique_ptr<TZReadOnlyQuery> m_mozgas;
    std::unique_ptr<TZQuery> m_tetel, m_egysegar, m_raktar;
    bool m_rogzites = false;   // inside Rogzites: posts are allowed
    bool m_arKotes = false;    // net and gross follow each other
    bool m_haszonValtozott = false, m_minHaszonValtozott = false, m_beszArValtozott = false;
    QStringList m_naplo;       // audit texts written after the commit
};

} // namespace items
