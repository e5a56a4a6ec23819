// Reserved and ordered goods of the document's partner: the offers and the
// loads, by item or by order document.

#include <QtCore/QDateTime>
#include <QtCore/QScopeGuard>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/sql_helpers.h"
#include "data/document_kinds.h"
#include "data/owner_switches.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/egyed_sor.h"
#include "documents/entry/session/header_access.h"
#include "documents/entry/session/line_fields.h"
#include "documents/entry/session/saved_statement.h"
#include "platform/db/db_error.h"
#include "platform/db/result.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

using namespace lines;

namespace {

// Shown by the two by-item loads once their FoglaltTetelekBetoltve or RendelesTetelekBetoltve flag
// is set. The by-document loads have no such flag and rely on rajtaVan() to keep an order line
// from being added twice.
const QString kEgyszer = QStringLiteral("Betöltést csak egyszer lehet elvégezni ebben az ablakban.");
const QString kFoglaltAction = QStringLiteral("Foglalt_tetelek_betoltese");
const QString kRendeltAction = QStringLiteral("Rendeles_alatt_allo_tetelek_betoltese");

// What a line loaded from an order keeps of its source line: the list price
// before the discount and the link to the order line; then it is posted.
void rendelesKapcsolat(MemTable& t, const Result& sorok, int i, const Decimal& rMennyiseg, const QString& szam,
                       int sorKod)
{
    // The discount belongs to the whole order line, so it is spread over the ordered quantity, not
    // over the part loaded now: a net price of 90 with a discount of 100 on 10 pieces gives a list
    // price of 90 + 100 / 10 = 100. A zero quantity skips the division. The net price is read from
    // the document line, so callers set price and quantity before calling this.
    const Decimal kedvezmeny = sorok.asDecimal(i, "netto_kedvezmeny");
    setDec(t, "lista_egysegar_netto",
           dec(t, "netto_egysegar") + (rMennyiseg.isZero() ? Decimal() : kedvezmeny / rMennyiseg));
    setDec(t, "mennyiseg_szamlazva", Decimal());
    setTxt(t, "szallito_szama", szam);
    setNum(t, "szallitos_tetel_kod", sorKod);
    setNum(t, "szallitos_bizonylat_tipus", Fajta::VevoiRendeles);
    // Posting ends the insert begun by the caller. Fields set after this call need a new edit(),
    // as egyediSorok() does.
    t.post();
}

// An order is live while neither cancelled nor cancelling; a line is open
// while not fully invoiced.
const QString kElo = QStringLiteral(" AND rmf.sztornozott_bizonylat_kod = 0 AND rmf.sztornozo_bizonylat_kod = 0");
// Both fragments start with AND and use the aliases rm and rmf, so they must follow an existing
// WHERE condition in a query with those aliases. The test is <> 0 and not > 0, which also lets
// lines with a negative open quantity through; code that needs a positive quantity checks that
// itself.
const QString kNyitott = QStringLiteral(" AND rm.mennyiseg - rm.mennyiseg_szamlazva <> 0");

// The references of the partner's open live orders of `fajta` for the item:
// number and open quantity, joined by ",".
QString hivatkozasok(TDM& dm, int fajta, int tetel, int partner)
{
    // The result reads like "A12 (5.00),B7 (3.00)", sorted as text. Orders without a reference
    // number are left out, and an order with two open lines for the item appears once per line,
    // because nothing is grouped.
    const QStringList sorok = dmsql::GetSQLResultList(
        mainConnectionOf(dm), QStringLiteral("SELECT rmf.hivszam ||' ('|| round(rm.mennyiseg - rm.mennyiseg_szamlazva,2) ||')'"
                       "  FROM raktar_mozgas_fej rmf INNER JOIN raktar_mozgas rm ON rm.fej_kod = rmf.kod"
                       " WHERE rmf.bizonylat_fajta = $1::integer")
            + kNyitott + kElo
            + QStringLiteral(" AND rm.tetel_kod = $2::integer AND rmf.partner_kod = $3::integer"
                             " AND (not(rmf.hivszam = '')) ORDER BY 1"),
        {fajta, tetel, partner});
    return sorok.join(QLatin1Char(','));
}

// The lowest non-zero unit price of the partner's open live orders of
// `fajta` for the item (0: none).
Decimal legalacsonyabbAr(TDM& dm, int fajta, int tetel, int partner, bool brutto)
{
    // The column name is pasted into the SQL because a parameter cannot stand for a column; it
    // comes from these two literals alone. All values are bound as parameters.
    const QString oszlop = brutto ? QStringLiteral("rm.brutto_egysegar") : QStringLiteral("rm.netto_egysegar");
    const Result r = mainConnectionOf(dm).exec(
        QStringLiteral("SELECT min(%1) FROM raktar_mozgas_fej rmf INNER JOIN raktar_mozgas rm ON rm.fej_kod = rmf.kod"
                       " WHERE rmf.bizonylat_fajta = $1::integer")
                .arg(oszlop)
            + kNyitott + kElo
            + QStringLiteral(" AND rm.tetel_kod = $2::integer AND rmf.partner_kod = $3::integer AND %1 <> 0").arg(oszlop),
        {fajta, tetel, partner});
    // min() over no matching rows still returns one row holding NULL, so the NULL test is what
    // yields 0 here. Zero prices are filtered out in the query, so a result of 0 means that no
    // priced order line was found.
    return r.rowCount() == 0 || r.isNull(0, 0) ? Decimal() : r.asDecimal(0, 0);
}

// The base of the order-document queries: the partner's live customer
// orders with open lines that can be delivered from their warehouse (in
// stock, or no stock item); the customer order kind is the parameter
// numbered `fajta`.
QString fejkodAlap(const QString& mezo, int fajta)
{
    // The result has one row per matching order line, so callers add GROUP BY to get each order
    // once. An item without a stock row has a NULL keszlet and passes only through its
    // tetel_tipus. The arg() call binds to the literal right before it, so `mezo` is inserted
    // unchanged. Callers append their conditions with AND and must place the order kind at
    // position `fajta` of their value list.
    return QStringLiteral("SELECT ") + mezo
           + QStringLiteral(" FROM raktar_mozgas_fej rmf"
                            " INNER JOIN raktar_mozgas rm ON rm.fej_kod = rmf.kod"
                            " LEFT JOIN tetel_raktar tr ON tr.raktar_kod = rmf.forras_raktar_kod AND tr.tetel_kod = rm.tetel_kod"
                            " LEFT JOIN tetel t ON t.kod = rm.tetel_kod"
                            " WHERE rmf.bizonylat_fajta = $%1::integer")
                  .arg(fajta)
           + kNyitott + kElo + QStringLiteral(" AND ((tr.keszlet > 0) OR (t.tetel_tipus = 0) OR (t.tetel_tipus >= 8))");
}

} // namespace

// ---- the offers ----------------------------------------------------------------------

namespace {

// A copy of the header values the queries filter by, taken once at the start of an operation.
// Later header edits, such as the remark added by megjegyzesHozza(), do not disturb a running
// load.
struct FejAdatok {
    int partner = 0, forras = 0, cel = 0, szamlazasiCim = 0, postaCim = 0, kind = 0;
    QString deviza;
    int projekt = 0;
};

FejAdatok fejAdatok(DocumentSession& s)
{
    FejAdatok f;
    const MemTable& h = s.model().FejMemoryTable;
    f.partner = headerInt(h, "partner_kod");
    f.forras = headerInt(h, "forras_raktar_kod");
    f.cel = headerInt(h, "cel_raktar_kod");
    f.szamlazasiCim = headerInt(h, "partner_szamlazasi_cim");
    f.postaCim = headerInt(h, "partner_posta_cim");
    f.kind = headerInt(h, "bizonylat_fajta");
    // The currency is compared for equality in the SQL, so surrounding blanks in the header field
    // would make the queries find nothing.
    f.deviza = headerText(h, "deviza_nev").trimmed();
    f.projekt = headerInt(h, "projekt");
    return f;
}

// The customer orders of the partner to load, ascending.
QList<int> foglalasFejkodok(DocumentSession& s, const FejAdatok& f)
{
    QString sql = fejkodAlap(QStringLiteral("rmf.kod"), 2) + QStringLiteral(" AND rmf.partner_kod = $1::integer");
    // The positions are fixed: $1 is the partner and $2 the order kind, matching the 2 passed to
    // fejkodAlap(). Whatever is appended later takes its number from the size of the list, so a
    // value must be added before the condition that refers to it is built.
    QVariantList ertekek{f.partner, Fajta::VevoiRendeles};
    if (s.owner().ordersFromOtherPlaces) {
        ertekek << f.szamlazasiCim << f.postaCim;
        sql += QStringLiteral(" AND rmf.partner_szamlazasi_cim = $3::integer AND rmf.partner_posta_cim = $4::integer");
    }
    ertekek << f.forras << f.deviza;
    // The numbers depend on the branch above: without the address conditions the list has 4 values
    // here and these become $3 and $4; with them it has 6 and they become $5 and $6. The project
    // then takes $5 or $7.
    sql += QStringLiteral(" AND rmf.forras_raktar_kod = $%1::integer AND (rmf.deviza_nev = $%2::text)")
               .arg(ertekek.size() - 1)
               .arg(ertekek.size());
    if (f.projekt != 0) {
        ertekek << f.projekt;
        sql += QStringLiteral(" AND (rmf.projekt = $%1::integer)").arg(ertekek.size());
    }
    sql += QStringLiteral(" GROUP BY 1 ORDER BY 1");
    mentettLekerdezes(QStringLiteral("RaktarmozgasForm_foglalas_fejkodok.sql"), sql, ertekek);
    const Result r = mainConnectionOf(s.dm()).exec(sql, ertekek);
    QList<int> kodok;
    for (int i = 0; i < r.rowCount(); ++i) kodok << int(r.asInteger(i, 0));
    return kodok;
}

// The partner's open orders elsewhere than the header names: in another
// warehouse, at another billing or postal address. Each the first one's
// name; empty when none.
struct MasHelyek {
    QString raktar, szamlazasi, szallitasi;
};

MasHelyek masHelyek(DocumentSession& s, const FejAdatok& f)
{
    MasHelyek m;
    // One row of the table below. `mezok` must name the code first and the displayed name second,
    // since the name is read from column 1; `ertek` is the header's own value to exclude, and
    // `cel` points at the member of `m` that receives the name.
    struct Lekerdezes {
        const char* fajl;
        QString mezok;
        QString szuro;
        int ertek;
        QString* cel;
    };
    const Lekerdezes lekerdezesek[] = {
        {"RaktarmozgasForm_tetel_foglalas_masraktarbanZQuery.sql",
         QStringLiteral("rmf.forras_raktar_kod, (SELECT lang_0000040e FROM raktar_nevek rn WHERE rn.kod = "
                        "rmf.forras_raktar_kod) as raktar_nev"),
         QStringLiteral(" AND (not(rmf.forras_raktar_kod = $2::integer))"), f.forras, &m.raktar},
        {"RaktarmozgasForm_tetel_foglalas_mas_szamlazasicimhelyenZQuery.sql",
         QStringLiteral("rmf.partner_szamlazasi_cim, (SELECT nev||' '||telepules||' '||cim FROM partner_cimtar pc "
                        "WHERE pc.kod = rmf.partner_szamlazasi_cim) as cim"),
         QStringLiteral(" AND (not(rmf.partner_szamlazasi_cim = $2::integer))"), f.szamlazasiCim, &m.szamlazasi},
        {"RaktarmozgasForm_tetel_foglalas_mas_szallitasicimhelyenZQuery.sql",
         QStringLiteral("rmf.partner_posta_cim, (SELECT nev||' '||telepules||' '||cim FROM partner_cimtar pc "
                        "WHERE pc.kod = rmf.partner_posta_cim) as cim"),
         QStringLiteral(" AND (not(rmf.partner_posta_cim = $2::integer))"), f.postaCim, &m.szallitasi},
    };
    for (const Lekerdezes& l : lekerdezesek) {
        // All three queries share this order: $1 partner, $2 the excluded place, $3 currency, $4
        // order kind. Four values are present in each case, so the project can safely be the
        // literal $5.
        QVariantList ertekek{f.partner, l.ertek, f.deviza, Fajta::VevoiRendeles};
        QString sql = fejkodAlap(l.mezok, 4) + QStringLiteral(" AND (rmf.partner_kod = $1::integer)") + l.szuro
                      + QStringLiteral(" AND (rmf.deviza_nev = $3::text)");
        if (f.projekt != 0) {
            ertekek << f.projekt;
            sql += QStringLiteral(" AND (rmf.projekt = $5::integer)");
        }
        sql += QStringLiteral(" GROUP BY 1, 2 ORDER BY 1");
        mentettLekerdezes(QString::fromLatin1(l.fajl), sql, ertekek);
        const Result r = mainConnectionOf(s.dm()).exec(sql, ertekek);
        // The caller reads an empty text as "no such order", so a place whose name is empty is
        // reported as "-". ORDER BY 1 makes the first row the one with the lowest code.
        if (r.rowCount() > 0) *l.cel = r.asString(0, 1).isEmpty() ? QStringLiteral("-") : r.asString(0, 1);
    }
    return m;
}

// The reserved items of the partner in the source warehouse that are on hand.
Result foglalasok(DocumentSession& s, const FejAdatok& f)
{
    // The conditions on tr discard rows without a stock record, so the LEFT JOIN acts as an inner
    // one. The load reads tetel_kod and foglalt by position (columns 0 and 1); keep them first
    // when changing the list.
    return mainConnectionOf(s.dm()).exec(
        QStringLiteral("SELECT tr.tetel_kod, tf.foglalt, tr.szabad, tr.keszlet"
                       "   FROM tetel_foglalas tf"
                       "   LEFT JOIN tetel_raktar tr ON tr.tetel_kod = tf.tetel_kod AND tr.raktar_kod = tf.raktar_kod"
                       "   WHERE tf.foglalt > 0 AND tr.foglalt > 0 AND tr.keszlet > 0"
                       "   AND tf.partner_kod = $1::integer AND tf.raktar_kod = $2::integer"
                       "   ORDER BY tr.tetel_kod"),
        {f.partner, f.forras});
}

// The goods on order from the partner into the target warehouse.
Result rendelesek(DocumentSession& s, const FejAdatok& f)
{
    // The filter is rendelt <> 0, so negative balances are returned too; both callers test for a
    // positive amount themselves. They read rendelt as column 0, which must stay first.
    return mainConnectionOf(s.dm()).exec(
        QStringLiteral("SELECT tetel_rendeles.rendelt, tetel_rendeles.raktar_kod, tetel_rendeles.partner_kod,"
                       "       tetel_rendeles.tetel_kod, tetel.sor2"
                       "   FROM tetel_rendeles INNER JOIN tetel ON tetel.kod = tetel_rendeles.tetel_kod"
                       "   WHERE tetel_rendeles.rendelt <> 0"
                       "     and partner_kod = $1::integer and raktar_kod = $2::integer"
                       "   ORDER BY tetel.sor2 DESC, tetel_rendeles.tetel_kod"),
        {f.partner, f.cel});
}

} // namespace

// Recomputes which offers the window shows. Everything is switched off first and switched on only
// by a query that finds something, so each early return leaves the offers off. The reservation
// check follows ordersLoadedByDocument, the same switch that picks the load, while the goods on
// order are judged from the order table in both modes.
void DocumentSession::foglalas_rendeles_frissit()
{
    setActionEnabled(kFoglaltAction, false);
    FoglalasVillog = false;
    RendelesVillog = false;
    // Runs on every way out, so listeners hear of the change even when nothing was queried. The
    // blinking of the reservation button simply mirrors whether its action ended up enabled.
    auto jelez = qScopeGuard([this] {
        FoglalasVillog = actionEnabled(kFoglaltAction);
        emit ajanlatokValtoztak();
    });
    if (!m_model.FejMemoryTable.isActive() || !mainConnectionOf(m_dm).isConnected()) return;
    // What is read here only lights the window's reservation and order
    // buttons: a document built without a window has none to light.
    if (AblakNelkul) return;
    const FejAdatok f = fejAdatok(*this);
    if (f.partner == 0) return;
    if (has(f.kind, KindTrait::ReservationsOffered)) {
        bool van = false;
        if (owner().ordersLoadedByDocument) {
            van = !foglalasFejkodok(*this, f).isEmpty();
            // Orders at other places are looked for only when none match the header, which saves
            // three queries. They still enable the action, because the by-document load reports
            // them in a message although it does not load them.
            if (!van && owner().ordersFromOtherPlaces) {
                const MasHelyek m = masHelyek(*this, f);
                van = !m.raktar.isEmpty() || !m.szamlazasi.isEmpty() || !m.szallitasi.isEmpty();
            }
        } else {
            van = foglalasok(*this, f).rowCount() > 0;
        }
        setActionEnabled(kFoglaltAction, van);
    }
    if (isOrPicks(f.kind, Fajta::RaktariBevet)) {
        const Result r = rendelesek(*this, f);
        // Stops at the first positive amount, as one is enough to light the button; rows with a
        // negative balance do not count.
        for (int i = 0; i < r.rowCount() && !RendelesVillog; ++i)
            RendelesVillog = r.asDecimal(i, 0) > Decimal(0);
    }
}

// ---- loading by item ---------------------------------------------------------------------

namespace {

// Declared ahead because the by-item load below needs it, while its body stands in the later
// unnamed namespace with the by-document helpers. Both blocks are the same namespace within this
// source file.
bool rajtaVan(DocumentSession& s, int rendelesSor);

// The partner's open lines of live customer orders for the item from the
// warehouse in the currency, oldest order first: what a load of reserved
// goods delivers.
Result nyitottRendelesSorok(TDM& dm, int tetel, const FejAdatok& f)
{
    // The two further keys after the date keep the order of delivery the same on each run for
    // orders of one day. Lines that already carry a delivery note number are left out, with NULL
    // treated like an empty text; the by-document load skips such lines in its loop.
    return mainConnectionOf(dm).exec(
        QStringLiteral("SELECT rm.kod, rm.mennyiseg, rm.mennyiseg_szamlazva, rm.netto_kedvezmeny,"
                       "       rm.netto_egysegar, rm.brutto_egysegar, rmf.bizonylatszam, rmf.hivszam"
                       "  FROM raktar_mozgas_fej rmf INNER JOIN raktar_mozgas rm ON rm.fej_kod = rmf.kod"
                       " WHERE rmf.bizonylat_fajta = $1::integer")
            + kNyitott + kElo
            + QStringLiteral(" AND rm.tetel_kod = $2::integer AND rmf.partner_kod = $3::integer"
                             " AND rmf.forras_raktar_kod = $4::integer AND rmf.deviza_nev = $5::text"
                             " AND coalesce(rm.szallito_szama, '') = ''"
                             " ORDER BY rmf.kelte, rmf.kod, rm.kod"),
        {Fajta::VevoiRendeles, tetel, f.partner, f.forras, f.deviza});
}

} // namespace

// Loads the partner's reserved goods. With ordersLoadedByDocument the work goes to
// foglalasBetoltesBizonylatbol(); otherwise each reserved item is shared out over the partner's
// open order lines, and what they do not cover becomes a line without an order link. The by-item
// way runs once per window, and its action stays disabled afterwards until
// foglalas_rendeles_frissit() enables it again.
void DocumentSession::Foglalt_tetelek_betolteseExecute()
{
    if (owner().ordersLoadedByDocument) {
        foglalasBetoltesBizonylatbol();
        return;
    }
    if (FoglaltTetelekBetoltve) {
        platform::ui::showMessage(kEgyszer, QStringLiteral("Foglalásban levő tételek betöltése."));
        return;
    }
    setActionEnabled(kFoglaltAction, false);
    FoglalasVillog = false;
    emit ajanlatokValtoztak();
    FoglaltTetelekBetoltve = true;
    const FejAdatok f = fejAdatok(*this);
    if (f.forras == 0 || RaktarIrany == IranyNincs) return;
    const Result r = foglalasok(*this, f);
    const bool brutto = m_lines.bruttoBevitel();
    emit progressShown(QStringLiteral("Adatbetöltés folyamatban..."), r.rowCount());
    // Hides the progress on any exit, including the SilentAbort that sorBetoltes() passes on.
    // Before the closing message the guard is dismissed and the signal sent by hand, so it goes
    // out once and ahead of the box.
    auto rejt = qScopeGuard([this] { emit progressHidden(); });
    MemTable& t = m_model.MemoryTable;
    t.checkBrowseMode();
    const int keszletOszlop = r.requireColumn(QStringLiteral("keszlet"));
    // Filled in two places: by the distribution loop for orders delivered in part, and by the loop
    // after it for orders with a line that did not get onto the document. The numbers are kept
    // unique because one order can hold several lines or items.
    QStringList nyitvaMarad; // orders this note leaves open
    for (int i = 0; i < r.rowCount(); ++i) {
        progress(i + 1, QStringLiteral("Adatbetöltés folyamatban..."));
        const int tetel = int(r.asInteger(i, 0));
        const Decimal foglalt = r.asDecimal(i, 1);
        const Decimal keszlet = r.asDecimal(i, keszletOszlop);
        // The smaller of reserved and on hand: with 10 reserved and 7 in stock, 7 can be
        // delivered. From here on `marad` is what is still to be placed on lines.
        Decimal marad = foglalt < keszlet ? foglalt : keszlet;
        const QString hiv = hivatkozasok(m_dm, Fajta::VevoiRendeles, tetel, f.partner);
        // The goods go out against the partner's open order lines, oldest
        // first, each document line linked to the order line it delivers:
        // saved, the note fulfils those lines and frees their reservation,
        // as the documents list's conversion does.
        const Result sorok = nyitottRendelesSorok(m_dm, tetel, f);
        const char* arMezo = brutto ? "brutto_egysegar" : "netto_egysegar";
        // Takes from `marad` until it is used up. With 7 to place and open lines of 4 and 5, the
        // first line gets 4 and the second the remaining 3; 3 is less than 5, so the second line's
        // order is noted as staying open.
        for (int j = 0; j < sorok.rowCount() && marad > Decimal(0); ++j) {
            const int sorKod = int(sorok.asInteger(j, "kod"));
            if (rajtaVan(*this, sorKod)) continue;
            const Decimal rMennyiseg = sorok.asDecimal(j, "mennyiseg");
            const Decimal nyitott = rMennyiseg - sorok.asDecimal(j, "mennyiseg_szamlazva");
            const Decimal n = nyitott < marad ? nyitott : marad;
            // A line with a negative open quantity passes the query's <> 0 test but has nothing to
            // deliver, so it is stepped over and `marad` stays as it was.
            if (!(n > Decimal(0))) continue;
            // The remaining order lines are for the same item, so a refused item ends this loop
            // rather than moving to the next line. On success the new line is still in insert
            // state and is posted by rendelesKapcsolat() below.
            if (!sorBetoltes(tetel)) break;
            // The order line's price; one without a price takes the lowest
            // of the partner's live orders.
            Decimal ar = sorok.asDecimal(j, QString::fromLatin1(arMezo));
            if (ar.isZero()) ar = legalacsonyabbAr(m_dm, Fajta::VevoiRendeles, tetel, f.partner, brutto);
            // When no order carries a price either, the line keeps the price it has after
            // sorBetoltes() instead of being set to 0.
            if (!ar.isZero()) setDec(t, arMezo, ar);
            setDec(t, "mennyiseg", n);
            setDec(t, "mennyiseg_szallitorol", n);
            setDec(t, "szabad", n);
            const QString hivszam = sorok.asString(j, "hivszam");
            setTxt(t, "szallitos_hivszam", hivszam);
            if (!hivszam.isEmpty()) setTxt(t, "megjegyzes", QStringLiteral("Rendelési szám: ") + hivszam);
            rendelesKapcsolat(t, sorok, j, rMennyiseg, sorok.asString(j, "bizonylatszam"), sorKod);
            marad -= n;
            if (n < nyitott && !nyitvaMarad.contains(sorok.asString(j, "bizonylatszam")))
                nyitvaMarad << sorok.asString(j, "bizonylatszam");
        }
        // Catches the orders the loop above did not reach because `marad` ran out. An order line
        // delivered in part is already on the document and would be passed over here, which is why
        // its order is recorded at the moment of the split.
        for (int j = 0; j < sorok.rowCount(); ++j)
            if (!rajtaVan(*this, int(sorok.asInteger(j, "kod"))) && !nyitvaMarad.contains(sorok.asString(j, "bizonylatszam")))
                nyitvaMarad << sorok.asString(j, "bizonylatszam");
        // A reservation no open order line stands behind (kept by hand in
        // the reservation table) loads as a line of its own.
        if (!(marad > Decimal(0))) continue;
        // With 10 to place and a single open order line of 6, this adds a second line of 4. It
        // gets no link to an order line, so the order references are written into its remark
        // instead.
        if (!sorBetoltes(tetel)) continue;
        const Decimal ar = legalacsonyabbAr(m_dm, Fajta::VevoiRendeles, tetel, f.partner, brutto);
        if (!ar.isZero()) setDec(t, arMezo, ar);
        setDec(t, "mennyiseg", marad);
        if (!hiv.isEmpty()) setTxt(t, "megjegyzes", QStringLiteral("Rendelési szám(ok): ") + hiv);
        t.post();
    }
    m_lines.RefreshOsszeg();
    if (!nyitvaMarad.isEmpty() && m_interactive) {
        // The box stands above the load's progress, not behind it.
        rejt.dismiss();
        emit progressHidden();
        platform::ui::showMessage(QStringLiteral("A készlet nem fedezi a teljes rendelt mennyiséget: a(z) ")
                                      + nyitvaMarad.join(QStringLiteral(", "))
                                      + QStringLiteral(" számú rendelés nyitva marad a fennmaradó tételekkel."),
                                  QStringLiteral("Foglalásban levő tételek betöltése."));
    }
}

// Loads the goods on order from the partner. With ordersLoadedByDocument the order documents
// themselves are loaded; otherwise one line is made per item from the summed quantity on order,
// without a link to an order line. The by-item way runs once per window.
void DocumentSession::Rendeles_alatt_allo_tetelek_betolteseExecute()
{
    setActionEnabled(kRendeltAction, false);
    // The action is off only while the load runs. As it comes back on every exit, a second by-item
    // attempt reaches the message about loading once, rather than a disabled button.
    auto ujra = qScopeGuard([this] { setActionEnabled(kRendeltAction, true); });
    if (owner().ordersLoadedByDocument) {
        rendelesBetoltesBizonylatbol();
        return;
    }
    if (RendelesTetelekBetoltve) {
        platform::ui::showMessage(kEgyszer, QStringLiteral("Rendelés alatt álló tételek betöltése."));
        return;
    }
    const FejAdatok f = fejAdatok(*this);
    // Tested before the flag is set, so a header still lacking its target warehouse does not use
    // up the single load.
    if (f.cel == 0 || RaktarIrany == IranyNincs) return;
    RendelesTetelekBetoltve = true;
    RendelesVillog = false;
    emit ajanlatokValtoztak();
    const Result r = rendelesek(*this, f);
    const bool brutto = m_lines.bruttoBevitel();
    Decimal arfolyam = dec(m_model.FejMemoryTable, "deviza_arfolyam");
    // A document without a rate counts in forints.
    if (arfolyam <= Decimal(0)) arfolyam = Decimal(1);
    emit progressShown(QStringLiteral("Adatbetöltés folyamatban..."), r.rowCount());
    auto rejt = qScopeGuard([this] { emit progressHidden(); });
    MemTable& t = m_model.MemoryTable;
    t.checkBrowseMode();
    const int tetelOszlop = r.requireColumn(QStringLiteral("tetel_kod"));
    for (int i = 0; i < r.rowCount(); ++i) {
        progress(i + 1, QStringLiteral("Adatbetöltés folyamatban..."));
        const Decimal rendelt = r.asDecimal(i, 0);
        if (rendelt <= Decimal(0)) continue;
        const int tetel = int(r.asInteger(i, tetelOszlop));
        const QString hiv = hivatkozasok(m_dm, Fajta::SzallitoiRendeles, tetel, f.partner);
        if (!sorBetoltes(tetel)) continue;
        const Decimal ar = legalacsonyabbAr(m_dm, Fajta::SzallitoiRendeles, tetel, f.partner, brutto);
        // An order price is used as it stands. Without one, the last purchase price on the line is
        // in forints and is divided by the rate: 10 pieces at 800 with a rate of 400 give 10 * 800
        // / 400 = 20 in the document's currency. The rate was raised to 1 above if missing, so the
        // division cannot meet a zero. The price fields are read from the line, so this must come
        // after sorBetoltes().
        const Decimal osszeg = !ar.isZero() ? rendelt * ar
                                            : rendelt * dec(t, brutto ? "UtolsoBeszerzesiAr_brutto" : "UtolsoBeszerzesiAr_netto")
                                                  / arfolyam;
        setDec(t, brutto ? "brutto_osszeg" : "netto_osszeg", osszeg);
        setDec(t, "mennyiseg", rendelt);
        if (!hiv.isEmpty()) setTxt(t, "megjegyzes", QStringLiteral("Rendelési szám(ok): ") + hiv);
        t.post();
    }
    m_lines.RefreshOsszeg();
}

// Starts a document line for the item and has GetTetelData() fill it. On true the line is still
// being inserted, and the caller must set the remaining fields and post it. On false the item was
// refused, the line is cancelled and there is nothing to post.
bool DocumentSession::sorBetoltes(int tetel)
{
    MemTable& t = m_model.MemoryTable;
    t.append();
    setNum(t, "tetel_kod", tetel);
    QString lepes;
    try {
        m_lines.GetTetelData(tetel, lepes);
    } catch (const SilentAbort&) {
        // The load ends here; the lines loaded before stay.
        if (t.state() == DatasetState::Insert) t.cancel();
        // Passed on so that the calling load stops as a whole; its scope guards still hide the
        // progress, but the code after its loop does not run.
        throw;
    }
    // GetTetelData() reports a refusal by filling `lepes`; an empty text means that the line can
    // be used.
    if (lepes.isEmpty()) return true;
    t.cancel();
    return false;
}

// ---- loading by order document -------------------------------------------------------------

namespace {

// The order's remark onto the header's.
void megjegyzesHozza(DocumentSession& s, const QString& megjegyzes)
{
    // A blank remark returns before headerEdit(), so the header is not touched for nothing.
    // Otherwise "A" on the header and " B " on the order become "A | B"; an empty header remark
    // gives " | B". The header is posted again at once.
    if (megjegyzes.trimmed().isEmpty()) return;
    s.headerEdit();
    const QString regi = headerText(s.model().FejMemoryTable, "megjegyzes");
    setTxt(s.model().FejMemoryTable, "megjegyzes", regi + QStringLiteral(" | ") + megjegyzes.trimmed());
    s.model().FejMemoryTable.post();
}

// Whether a document line already carries the order line.
bool rajtaVan(DocumentSession& s, int rendelesSor)
{
    // Looks for the order line's code in szallitos_tetel_kod, the link written by
    // rendelesKapcsolat(). The scan moves the table's cursor, so the place is marked and restored
    // while the Csendben guard still holds. Call it between lines, before the next append; the
    // loads above and below post a line before they ask about the next.
    MemTable& t = s.model().MemoryTable;
    if (t.isEmpty()) return false;
    const auto mark = t.bookmark();
    bool van = false;
    {
        Csendben csendben(t);
        for (t.first(); !t.eof() && !van; t.next()) van = num(t, "szallitos_tetel_kod") == rendelesSor;
        t.gotoBookmark(mark);
    }
    return van;
}

// Copied from the order line when the result has such a column. The source is read with rm.*, so
// the test on columnIndex() decides at run time which of these fields exist.
const char* const kRaklapMezok[] = {"egyedi_67_raklap_szama", "egyedi_67_raklap_sulya", "egyedi_67_netto_suly",
                                     "egyedi_67_brutto_suly", "egy_egyseg_sulya"};

} // namespace

// Loads the partner's customer orders line by line, each linked to its order line. The orders come
// from foglalasFejkodok(), the query that also enabled the action. It may be run again: lines
// already on the document are recognised by rajtaVan() and skipped. Orders at other places are
// only reported, when ordersFromOtherPlaces is on.
void DocumentSession::foglalasBetoltesBizonylatbol()
{
    const FejAdatok f = fejAdatok(*this);
    if (f.partner == 0) return;
    const QList<int> kodok = foglalasFejkodok(*this, f);
    if (owner().ordersFromOtherPlaces) {
        const MasHelyek m = masHelyek(*this, f);
        // The word "is" ("also") goes into the messages only when there are orders to load here as
        // well, so the sentence reads correctly in both cases.
        const QString is = kodok.isEmpty() ? QString() : QStringLiteral("is");
        QString uzenet;
        if (!m.raktar.isEmpty())
            uzenet += QStringLiteral("Ennek a partnernak egy másik raktárban ( ") + m.raktar + QStringLiteral(") ") + is
                      + QStringLiteral(" van visszaigazolt foglalása!\r");
        if (!m.szamlazasi.isEmpty())
            uzenet += QStringLiteral("Ennek a partnernak egy másik számlázási címhelyre ( ") + m.szamlazasi
                      + QStringLiteral(") ") + is + QStringLiteral(" van visszaigazolt foglalása!\r");
        if (!m.szallitasi.isEmpty())
            uzenet += QStringLiteral("Ennek a partnernak egy másik szállítási címhelyre ( ") + m.szallitasi
                      + QStringLiteral(") ") + is + QStringLiteral(" van visszaigazolt foglalása!\r");
        if (!uzenet.isEmpty()) platform::ui::showMessage(uzenet);
    }
    const bool brutto = m_lines.bruttoBevitel();
    const char* arMezo = brutto ? "brutto_egysegar" : "netto_egysegar";
    // The server's clock decides how old an order is.
    const Result most = mainConnectionOf(m_dm).exec(QStringLiteral("SELECT now()::timestamp"));
    // The order's date is taken at midnight and compared with this moment. At 10:00 on 31 March
    // the limit is 10:00 on 1 March, so an order dated 1 March counts as old and one dated 2 March
    // does not.
    const QDateTime hatar = most.asDateTime(0, 0).addDays(-30);
    MemTable& t = m_model.MemoryTable;
    t.checkBrowseMode();
    for (const int kod : kodok) {
        const Result fej = mainConnectionOf(m_dm).exec(
            QStringLiteral("SELECT megjegyzes, kelte, bizonylatszam, hivszam FROM raktar_mozgas_fej WHERE kod = $1::integer"),
            {kod});
        if (fej.rowCount() == 0) continue;
        megjegyzesHozza(*this, fej.asString(0, "megjegyzes"));
        const QDate kelte = fej.asDate(0, "kelte");
        const QString szam = fej.asString(0, "bizonylatszam");
        // Stays false without a user to ask, so such a run keeps the order's prices, as does an
        // answer other than Yes.
        bool ujArak = false;
        if (m_interactive && kelte.isValid() && QDateTime(kelte, QTime(0, 0)) < hatar)
            ujArak = platform::ui::askQuestionIf(
                         true,
                         QStringLiteral("A ") + szam + QStringLiteral(" számú visszaigazolás ")
                             + kelte.toString(QStringLiteral("yyyy.MM.dd."))
                             + QStringLiteral(" keltezésű. Aktualizáljuk az árakat?"),
                         platform::ui::DialogButton::Yes, platform::ui::dialogCaption())
                     == platform::ui::DialogButton::Yes;
        // Lists all lines of the order, also those already invoiced or out of stock; the loop
        // filters them. A missing stock row counts as 0 on hand.
        const Result sorok = mainConnectionOf(m_dm).exec(
            QStringLiteral("SELECT rm.*, t.tetel_tipus, coalesce(tr.keszlet, 0) AS raktari_keszlet"
                           "  FROM raktar_mozgas rm LEFT JOIN tetel t ON t.kod = rm.tetel_kod"
                           "  LEFT JOIN tetel_raktar tr ON tr.tetel_kod = rm.tetel_kod AND tr.raktar_kod = $2::integer"
                           " WHERE rm.fej_kod = $1::integer ORDER BY rm.kod"),
            {kod, f.forras});
        emit progressShown(QStringLiteral("Adatbetöltés folyamatban..."), sorok.rowCount());
        // Lives inside the loop over orders, so the progress is closed before the next order's
        // question about prices can appear.
        auto rejt = qScopeGuard([this] { emit progressHidden(); });
        for (int i = 0; i < sorok.rowCount(); ++i) {
            progress(i + 1, QStringLiteral("Adatbetöltés folyamatban..."));
            const int sorKod = int(sorok.asInteger(i, "kod"));
            const int tetel = int(sorok.asInteger(i, "tetel_kod"));
            const int tipus = int(sorok.asInteger(i, "tetel_tipus"));
            const Decimal keszlet = sorok.asDecimal(i, "raktari_keszlet");
            const Decimal rMennyiseg = sorok.asDecimal(i, "mennyiseg");
            const Decimal szamlazva = sorok.asDecimal(i, "mennyiseg_szamlazva");
            if (!sorok.asString(i, "szallito_szama").isEmpty()) continue;
            // Comparing absolute values treats negative lines alike: ordered -5 with -2 invoiced
            // is still open, since 2 < 5. A line invoiced in full or beyond is skipped.
            if (!(szamlazva.abs() < rMennyiseg.abs())) continue;
            // The same test as in fejkodAlap(), repeated per line: there one deliverable line is
            // enough to select the whole order, so its other lines may still have no stock.
            if (!(keszlet > Decimal(0) || tipus == 0 || tipus >= 8)) continue;
            if (rajtaVan(*this, sorKod)) continue;
            if (!sorBetoltes(tetel)) continue;
            fuggoRendelesek(tetel, f.forras, keszlet);
            Decimal nyitott = rMennyiseg - szamlazva;
            // Types 1 to 7 are limited to the stock: 10 ordered, 2 invoiced and 5 on hand leave 8
            // open, of which 5 are loaded. Type 0 and types from 8 up passed the test above
            // without stock and keep their full open quantity.
            if (tipus >= 1 && tipus <= 7 && nyitott > keszlet) nyitott = keszlet;
            setNum(t, "csak_fobizonylat_tetel", (tipus == 0 || (tipus >= 7 && tipus <= 10)) ? 1 : 0);
            setTxt(t, "megjegyzes", sorok.asString(i, "megjegyzes"));
            for (const char* m : kRaklapMezok)
                if (sorok.columnIndex(QString::fromLatin1(m)) >= 0) fld(t, m).setValue(sorok.value(i, QString::fromLatin1(m)));
            for (const char* m : {"kapcsolt_fokonyviszam", "forras_raktar_atlagar", "fobizonylaton_nem_jelenik_meg"})
                if (sorok.columnIndex(QString::fromLatin1(m)) >= 0) fld(t, m).setValue(sorok.value(i, QString::fromLatin1(m)));
            setTxt(t, "szallitos_hivszam", fej.asString(0, "hivszam"));
            setDec(t, "mennyiseg", nyitott);
            setDec(t, "mennyiseg_szallitorol", nyitott);
            setDec(t, "szabad", nyitott);
            const Decimal rendelesAr = sorok.asDecimal(i, QString::fromLatin1(arMezo));
            // With ordersFromOtherPlaces the order's price is written as it is, zero included.
            // Otherwise a zero price, or a Yes to updating the prices, leaves the line with the
            // price it has after sorBetoltes().
            if (owner().ordersFromOtherPlaces || (!rendelesAr.isZero() && !ujArak)) setDec(t, arMezo, rendelesAr);
            rendelesKapcsolat(t, sorok, i, rMennyiseg, szam, sorKod);
            // Must follow rendelesKapcsolat(), which posts the line: egyediSorok() replaces the
            // unit row made by that post and then edits the current line.
            egyediSorok(sorKod);
        }
    }
    m_lines.RefreshOsszeg();
}

// Informs the user that the item is short when several customer orders compete for it. It covers
// the orders of all partners from this warehouse, the one being loaded among them, and changes
// nothing on the document. Without a user it returns before querying.
void DocumentSession::fuggoRendelesek(int tetel, int raktar, const Decimal& keszlet)
{
    if (!m_interactive) return;
    const Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT rmf.telj_datum, rm.mennyiseg - rm.mennyiseg_szamlazva AS nyitott,"
                       "       (SELECT lang_0000040e FROM mennyisegi_egyseg me WHERE me.kod = rm.mee_kod) AS mee,"
                       "       p.nev"
                       "  FROM raktar_mozgas_fej rmf INNER JOIN raktar_mozgas rm ON rm.fej_kod = rmf.kod"
                       "  LEFT JOIN partner p ON p.kod = rmf.partner_kod"
                       " WHERE rmf.bizonylat_fajta = $3::integer")
            + kNyitott + kElo
            + QStringLiteral(" AND rm.tetel_kod = $1::integer AND rmf.forras_raktar_kod = $2::integer"
                             " ORDER BY rmf.telj_datum DESC, rm.kod"),
        {tetel, raktar, Fajta::VevoiRendeles});
    Decimal osszes;
    QStringList lista;
    for (int i = 0; i < r.rowCount(); ++i) {
        const Decimal n = r.asDecimal(i, "nyitott");
        osszes += n;
        lista << r.asDate(i, "telj_datum").toString(QStringLiteral("yyyy.MM.dd.")) + QStringLiteral(" : ")
                     + n.toString(2) + QStringLiteral(" ") + r.asString(i, "mee") + QStringLiteral(" (")
                     + r.asString(i, "nev") + QStringLiteral(")");
    }
    // Both conditions are needed: 5 on hand against open quantities of 3 and 4 (7 together) shows
    // the list, while a lone entry is the order line being loaded itself and is not worth a
    // message.
    if (keszlet < osszes && lista.size() > 1)
        platform::ui::showMessage(QStringLiteral("Függő rendelések:\r\r") + lista.join(QLatin1Char('\r')));
}

// Copies the open individual units of a source line to the current document line, which must
// already be posted. `elojel` turns the sign of the quantities: open units of 2 and 1 with -1 give
// Mennyiseg -2 and -1 and a line total of -3, while szabad keeps 2 and 1.
void DocumentSession::egyediSorok(int forrasSor, const Decimal& elojel)
{
    const Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT rme.kod, te.egyedi_azonosito, rme.mennyiseg - rme.mennyiseg_szamlazva AS nyitott"
                       "  FROM raktar_mozgas_egyedi rme LEFT JOIN tetel_egyedi te ON te.kod = rme.egyedi_azonosito_kod"
                       " WHERE rme.rm_kod = $1::integer ORDER BY rme.kod"),
        {forrasSor});
    // A source line without units leaves the document line and its unit rows as they are; the
    // deletion below must not run in that case.
    if (r.rowCount() == 0) return;
    MemTable& t = m_model.MemoryTable;
    MemTable& e = m_model.EgyediMemoryTable;
    const int sorKod = num(t, "kod");
    // The source's units replace the row the line's first post made for its
    // whole quantity; left beside them, it would count that quantity twice
    // and the document could never be saved.
    egyedSoraiTorlese(e, sorKod);
    Decimal osszes;
    for (int i = 0; i < r.rowCount(); ++i) {
        const Decimal n = r.asDecimal(i, "nyitott");
        if (n.isZero()) continue;
        e.append();
        setNum(e, "rm_kod", sorKod);
        setTxt(e, "egyedi_azonosito", r.asString(i, "egyedi_azonosito"));
        setDec(e, "Mennyiseg", n * elojel);
        setDec(e, "szabad", n);
        // Links the unit to its source unit row, not to the order line; the same field name on the
        // document line holds the order line's code.
        setNum(e, "szallitos_tetel_kod", r.asInteger(i, "kod"));
        e.post();
        osszes += n * elojel;
    }
    // The line was posted before, so it is opened again to record that it has units and how much
    // they add up to. The sum is taken from the rows just written and therefore includes `elojel`.
    t.edit();
    setNum(t, "egyedi", 1);
    setNum(t, "egyedi_szallitorol", 1);
    setDec(t, "egyed_mennyiseg", osszes);
    t.post();
}

// Loads the partner's open supplier orders line by line. The lines are built directly from the
// order and the item lookup, without sorBetoltes(), so there is no refusal to handle. The order's
// forras_raktar_kod is matched against this document's target warehouse, and stock plays no part
// in choosing the lines.
void DocumentSession::rendelesBetoltesBizonylatbol()
{
    const FejAdatok f = fejAdatok(*this);
    if (f.partner == 0) return;
    const Result fejek = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT rmf.kod, rmf.megjegyzes, rmf.bizonylatszam"
                       "  FROM raktar_mozgas_fej rmf INNER JOIN raktar_mozgas rm ON rm.fej_kod = rmf.kod"
                       " WHERE rmf.bizonylat_fajta = $4::integer")
            + kNyitott + kElo
            + QStringLiteral(" AND (rmf.partner_kod = $1::integer) AND (rmf.forras_raktar_kod = $2::integer)"
                             " AND (rmf.deviza_nev = $3::text)"
                             " GROUP BY 1, 2, 3 ORDER BY 1"),
        {f.partner, f.cel, f.deviza, Fajta::SzallitoiRendeles});
    const bool brutto = m_lines.bruttoBevitel();
    MemTable& t = m_model.MemoryTable;
    t.checkBrowseMode();
    const QString masodikNyelv = m_lines.partnerAdat().masodik_nyelv;
    for (int h = 0; h < fejek.rowCount(); ++h) {
        const int kod = int(fejek.asInteger(h, 0));
        megjegyzesHozza(*this, fejek.asString(h, 1));
        const QString szam = fejek.asString(h, 2);
        const Result sorok = mainConnectionOf(m_dm).exec(
            QStringLiteral("SELECT rm.*, coalesce(t.utolsobeszerzesiar, 0) AS utolso_ar,"
                           "       bs.afa_leiras AS bs_afa_leiras, bs.szoveges_kod AS bs_szoveges_kod, bs.sor2 AS bs_sor2,"
                           "       bs.sor3 AS bs_sor3, bs.sor4 AS bs_sor4, bs.tetel_azonosito_kod AS bs_tetel_azonosito_kod"
                           "  FROM raktar_mozgas rm LEFT JOIN tetel t ON t.kod = rm.tetel_kod"
                           "  LEFT JOIN bizonylatszoveg bs ON bs.sor_kod = rm.kod"
                           " WHERE rm.fej_kod = $1::integer ORDER BY rm.kod"),
            {kod});
        for (int i = 0; i < sorok.rowCount(); ++i) {
            const int sorKod = int(sorok.asInteger(i, "kod"));
            const Decimal rMennyiseg = sorok.asDecimal(i, "mennyiseg");
            const Decimal szamlazva = sorok.asDecimal(i, "mennyiseg_szamlazva");
            if (!sorok.asString(i, "szallito_szama").isEmpty()) continue;
            if (!(szamlazva.abs() < rMennyiseg.abs())) continue;
            // Besides a repeated load, this also stops a second result row for the same order
            // line, which the join to bizonylatszoveg would produce if several texts belonged to
            // it: the first row is already posted with the link.
            if (rajtaVan(*this, sorKod)) continue;
            const int tetel = int(sorok.asInteger(i, "tetel_kod"));
            TTetelInfo info;
            lookupsOf(m_dm).GetTetelInfo(tetel, QString(), masodikNyelv, QString::number(f.kind), info);
            t.append();
            setNum(t, "tetel_kod", tetel);
            setNum(t, "tetel_mee_kod", sorok.asInteger(i, "mee_kod"));
            setNum(t, "afakulcs", sorok.asInteger(i, "afakulcs"));
            setTxt(t, "megjegyzes", sorok.asString(i, "megjegyzes"));
            for (const char* m : {"szigoruszamadasu_nyomtatvany", "kapcsolt_fokonyviszam", "forras_raktar_atlagar",
                                  "fobizonylaton_nem_jelenik_meg"})
                if (sorok.columnIndex(QString::fromLatin1(m)) >= 0) fld(t, m).setValue(sorok.value(i, QString::fromLatin1(m)));
            for (const char* m : kRaklapMezok)
                if (sorok.columnIndex(QString::fromLatin1(m)) >= 0) fld(t, m).setValue(sorok.value(i, QString::fromLatin1(m)));
            setNum(t, "tetel_tipus", info.tetel_tipus);
            // The name meant for documents wins, and the item's plain name fills in when there is
            // none; tetel_nev keeps the plain name either way.
            setTxt(t, "Nev_teljes", info.bizonylat_nev.isEmpty() ? info.nev : info.bizonylat_nev);
            setTxt(t, "tetel_nev", info.nev);
            setTxt(t, "tetel_mee", info.mee_nev);
            setNum(t, "tizedesjegy", info.Tizedesjegy);
            // Pairs a field of the document line with the text stored for the order line. The bs_
            // aliases keep these columns apart from the ones rm.* may bring under the same names.
            for (const auto& [mezo, oszlop] :
                 {std::pair{"afa_leiras", "bs_afa_leiras"}, std::pair{"szoveges_kod", "bs_szoveges_kod"},
                  std::pair{"sor2", "bs_sor2"}, std::pair{"sor3", "bs_sor3"}, std::pair{"sor4", "bs_sor4"},
                  std::pair{"tetel_azonosito_kod", "bs_tetel_azonosito_kod"}}) {
                platform::db::Field* cel = t.findField(QString::fromLatin1(mezo));
                // A NULL, as when the order line has no stored text, leaves the field alone, and a
                // field the line table does not have is passed over.
                if (cel && !sorok.isNull(i, QString::fromLatin1(oszlop))) cel->setValue(sorok.asString(i, QString::fromLatin1(oszlop)));
            }
            const int tipus = info.tetel_tipus;
            setNum(t, "csak_fobizonylat_tetel", (tipus == 0 || (tipus >= 7 && tipus <= 10)) ? 1 : 0);
            // The whole open quantity is loaded, without the stock limit of the customer-order
            // load, because these goods are still to arrive.
            const Decimal nyitott = rMennyiseg - szamlazva;
            setDec(t, "mennyiseg", nyitott);
            setDec(t, "szabad", nyitott);
            setDec(t, "mennyiseg_szallitorol", nyitott);
            const Decimal rendelesAr = sorok.asDecimal(i, brutto ? "brutto_egysegar" : "netto_egysegar");
            Decimal osszeg = nyitott * rendelesAr;
            // An order without a price takes the last purchase price, and
            // without that a total of 1.
            if (osszeg.isZero()) osszeg = nyitott * sorok.asDecimal(i, "utolso_ar");
            if (osszeg.isZero()) osszeg = Decimal(1);
            setDec(t, brutto ? "brutto_osszeg" : "netto_osszeg", osszeg);
            setDec(t, brutto ? "brutto_egysegar" : "netto_egysegar", rendelesAr);
            // Comes last because it reads the line's net price for the list price and then posts
            // the line, which also makes it visible to rajtaVan() for the next row.
            rendelesKapcsolat(t, sorok, i, rMennyiseg, szam, sorKod);
        }
    }
    m_lines.RefreshOsszeg();
}

} // namespace documents::entry
