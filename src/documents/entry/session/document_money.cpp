// Prices, discounts and forint values of a line, the document totals with
// the currency's rounding, re-pricing and reverse charge over all lines, a
// new exchange rate, and the price edit of the line.

#include <array>
#include <utility>
#include <iterator>

#include <QtCore/Qt>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/price_service.h"
#include "data/price_lookups.h"
#include "data/vat_rates.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_numbers.h"
#include "data/owner_switches.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_lines.h"
#include "documents/entry/session/document_model.h"
#include "documents/entry/session/document_settings.h"
#include "documents/entry/session/kind_profile.h"
#include "documents/entry/session/line_fields.h"
#include "platform/db/db_error.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

using namespace lines;

namespace {

// Kinds on which a cash payment rounds a forint total to 5.
bool keszpenzKerekitoFajta(int kind)
{
    return has(kind, KindTrait::CashRoundsToFive);
}

// Keeps a flag set for a scope.
class Flag {
public:
    explicit Flag(bool& f) : m_f(f) { m_f = true; }
    // The destructor clears the flag instead of restoring its former value, so two scopes on one
    // flag must not nest; the user of this class tests the flag before it sets it.
    ~Flag() { m_f = false; }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;

private:
    bool& m_f;
};

// The line table without its grid for a scope, back on the remembered line.
class LineWalk {
public:
    // A quiet walk only reads the lines: the line's after-scroll handler
    // (which sets up the controls for the current line) runs once at the
    // end for the line current again, not for every line passed.
    explicit LineWalk(platform::db::MemTable& t, bool quiet = false) : m_t(t), m_mark(t.bookmark())
    {
        m_t.disableControls();
        // The handler is taken out of the table and kept here. If none was installed,
        // m_afterScroll stays empty and the destructor has nothing to put back or to call.
        if (quiet) m_afterScroll = std::exchange(m_t.events().afterScroll, nullptr);
    }
    ~LineWalk()
    {
        // Worked out before the move on the next line, which hands the handler over and would
        // leave nothing to test.
        const bool quiet = bool(m_afterScroll);
        if (quiet) m_t.events().afterScroll = std::move(m_afterScroll);
        try {
            // A line left in edit or insert, for instance by an exception during the walk, is not
            // moved away from. The handler is called by hand when gotoBookmark reports false, so
            // the controls are still set up for the line the table ends on.
            if (m_t.state() == DatasetState::Browse && !m_t.gotoBookmark(m_mark) && quiet && m_t.events().afterScroll)
                m_t.events().afterScroll(m_t);
        } catch (...) {
        }
        // Stands after the try block, whose catch swallows everything: a destructor must not
        // throw, and the controls have to come back even when the return to the line fails.
        m_t.enableControls();
    }
    LineWalk(const LineWalk&) = delete;
    LineWalk& operator=(const LineWalk&) = delete;

private:
    platform::db::MemTable& m_t;
    platform::db::Dataset::Bookmark m_mark;
    platform::db::Dataset::Event m_afterScroll;
};

} // namespace

// Tells whether the user enters gross amounts. The name of the bound amount field decides:
// "brutto_osszeg" gives true, "netto_osszeg" false. With no field bound, the profile's gross flag
// is used instead. The price steps, re-pricing and the price dialog all choose their side by this
// answer.
bool DocumentLines::bruttoBevitel() const
{
    if (linesHost().profile().amountField.isEmpty()) return linesHost().profile().gross;
    return linesHost().profile().amountField.startsWith(QLatin1String("brutto"), Qt::CaseInsensitive);
}

// ---- the price steps of a line post -----------------------------------------------

void DocumentLines::NettoBruttoSzamitas()
{
    // The entered side is rounded and the other side is derived from it with the line's VAT rate.
    // The unit price is rounded before it is multiplied, so the revenue agrees with the price
    // shown: with two decimals, 1.234 becomes 1.23 and a quantity of 100 gives 123.00, not 123.40.
    platform::db::MemTable& t = document().MemoryTable;
    // A line of type kElolegTipus keeps eight decimals in its unit price, whatever number of
    // decimals the settings give.
    const int d = num(t, "tetel_tipus") == kElolegTipus ? 8 : tetelBeallitasok().egysegarTizedes;
    TAFAInfo afa;
    lookupsOf(m_linesDm).GetAFAInfo(num(t, "afakulcs"), QString(), afa);
    const Decimal r = afa.afakulcs;
    const Decimal q = dec(t, "mennyiseg");
    if (bruttoBevitel()) {
        setDec(t, "brutto_egysegar", RD(d, dec(t, "brutto_egysegar")));
        setDec(t, "brutto_arbevetel", RD(2, q * dec(t, "brutto_egysegar")));
        // The derived unit price is not rounded here, while the derived amounts go to two
        // decimals. At 27 % VAT, three pieces at 1270 gross give a gross revenue of 3810, a net
        // unit price of 1000 and a net revenue of 3000.
        setDec(t, "netto_egysegar", nettoBruttobol(dec(t, "brutto_egysegar"), r));
        setDec(t, "netto_osszeg", RD(2, nettoBruttobol(dec(t, "brutto_osszeg"), r)));
        setDec(t, "netto_arbevetel", RD(2, nettoBruttobol(dec(t, "brutto_arbevetel"), r)));
    } else {
        setDec(t, "netto_egysegar", RD(d, dec(t, "netto_egysegar")));
        setDec(t, "netto_arbevetel", RD(2, q * dec(t, "netto_egysegar")));
        setDec(t, "brutto_egysegar", bruttoNettobol(dec(t, "netto_egysegar"), r));
        setDec(t, "brutto_osszeg", RD(2, bruttoNettobol(dec(t, "netto_osszeg"), r)));
        setDec(t, "brutto_arbevetel", RD(2, bruttoNettobol(dec(t, "netto_arbevetel"), r)));
    }
}

// Works out the line's discount against the list price, then its percentage. It reads
// netto_egysegar and netto_arbevetel, so both must already be up to date. A list price of 1000
// sold at 900 with a quantity of 2 gives a discount of 200; with the revenue of 1800 the base is
// 2000, and the percentage 10.
void DocumentLines::KedvezmenySzamitas()
{
    platform::db::MemTable& t = document().MemoryTable;
    // In pricing mode 2 the discount amount is zero, so the percentage below also comes to zero
    // whenever there is a revenue.
    if (tetelBeallitasok().arazasimod == 2) {
        setDec(t, "netto_kedvezmeny", Decimal());
    } else if (!dec(t, "netto_egysegar").isZero()) {
        // A price above the list price gives a negative discount. With a zero net price this step
        // is skipped and the discount amount stays as it was.
        setDec(t, "netto_kedvezmeny",
               (dec(t, "lista_egysegar_netto") - dec(t, "netto_egysegar")) * dec(t, "mennyiseg"));
    }
    // The base is the revenue before the discount. When it is zero the percentage keeps its value,
    // since there is nothing to divide by.
    const Decimal b = RD(4, dec(t, "netto_arbevetel") + dec(t, "netto_kedvezmeny"));
    if (!b.isZero()) setDec(t, "kedvezmeny_szazalek", RD(4, dec(t, "netto_kedvezmeny")) / b * Decimal(100));
}

// Rounds a line to whole forints when the document is in HUF and the setting asks for it. The
// revenues are rounded from their own values, not multiplied again from the rounded unit price.
void DocumentLines::DrasztikusKerekites()
{
    if (header("deviza_nev").toString().trimmed() != QLatin1String("HUF")) return;
    if (tetelBeallitasok().drasztikusKerekitesHuf != 1) return;
    platform::db::MemTable& t = document().MemoryTable;
    setDec(t, "netto_egysegar", RD(0, dec(t, "netto_egysegar")));
    setDec(t, "netto_arbevetel", RD(0, dec(t, "netto_arbevetel")));
    setDec(t, "brutto_arbevetel", RD(0, dec(t, "brutto_arbevetel")));
    // A line without quantity keeps its gross unit price: there is nothing
    // to spread the revenue over.
    const Decimal q = dec(t, "mennyiseg");
    if (q.isZero()) return;
    // The field's change handler is detached while the gross price is written, so this correction
    // does not count as a new price entry. A gross revenue of 1000 over a quantity of 3 leaves
    // 333.33…, a unit price that need not be whole.
    auto quiet = fld(t, "brutto_egysegar").detachOnChange();
    setDec(t, "brutto_egysegar", dec(t, "brutto_arbevetel") / q);
}

void DocumentLines::ForintErtekSzamitas()
{
    platform::db::MemTable& t = document().MemoryTable;
    const QString deviza = header("deviza_nev").toString().trimmed();
    // A forint document, or one with no currency yet, uses a rate of 1 and ignores whatever
    // deviza_arfolyam holds.
    const Decimal k = (deviza.isEmpty() || deviza == QLatin1String("HUF")) ? Decimal(1)
                                                                            : dec(document().FejMemoryTable, "deviza_arfolyam");
    setDec(t, "netto_egysegar_HUF", k * dec(t, "netto_egysegar"));
    setDec(t, "brutto_egysegar_HUF", k * dec(t, "brutto_egysegar"));
    setDec(t, "netto_osszeg_HUF", k * dec(t, "netto_osszeg"));
    setDec(t, "brutto_osszeg_HUF", k * dec(t, "brutto_osszeg"));
    setDec(t, "netto_kedvezmeny_HUF", k * dec(t, "netto_kedvezmeny"));
    setDec(t, "netto_osszeg_HUF_alap", k * dec(t, "netto_osszeg_alap"));
    setDec(t, "netto_osszeg_HUF_szallitas", k * dec(t, "netto_osszeg_szallitas"));
    // The two revenues are rounded to two decimals, the fields above are stored as multiplied:
    // 10.55 at a rate of 391.23 is 4127.4765 and is kept as 4127.48. RefreshOsszeg adds up these
    // stored values and converts nothing itself, so they must be current before the totals are
    // taken.
    setDec(t, "netto_arbevetel_HUF", RD(2, k * dec(t, "netto_arbevetel")));
    setDec(t, "brutto_arbevetel_HUF", RD(2, k * dec(t, "brutto_arbevetel")));
}

// ---- document totals ------------------------------------------------------------

int DocumentLines::feloldottKerekitesKod(int kod, int bizonylatFajta, bool keszpenzes)
{
    // Turns the currency's conditional code into one that RD can work with. On a kind with the
    // cash rounding trait a cash payment gives kRoundToFive; another payment method, or another
    // kind, gives 0, which still rounds the total, but to whole units. Other codes pass through
    // unchanged.
    if (kod != IniFunct::kRoundToFiveIfCash) return kod;
    return keszpenzKerekitoFajta(bizonylatFajta) && keszpenzes ? IniFunct::kRoundToFive : 0;
}

// Combines the rounding code that the currency change stored in the header with the payment
// method's cash flag. It is looked up afresh for every refresh, so a new payment method takes
// effect at the next RefreshOsszeg.
int DocumentLines::kerekitesKod()
{
    TFizmodInfo fizmod;
    lookupsOf(m_linesDm).GetFizmodInfo(header("fizetesmod_kod").toInt(), QString(), fizmod);
    return feloldottKerekitesKod(header("deviza_kerekites").toInt(), header("bizonylat_fajta").toInt(),
                                 fizmod.keszpenzes == 1);
}

// Adds the lines up into the header totals, rounds the gross ones and updates what depends on the
// lines. A closed or empty line table gives zero sums, which are written too, so the totals of a
// document without lines go back to zero.
void DocumentLines::RefreshOsszeg()
{
    // A nested call, such as one from a handler started by the header writes below, returns at
    // once instead of starting a second walk.
    if (OsszegFrissitesFolyamatban) return;
    Flag running(OsszegFrissitesFolyamatban);
    const int kod = kerekitesKod();
    if (!document().editHeader()) return;
    platform::db::MemTable& h = document().FejMemoryTable;
    // Each header total is the sum of one line field over the lines.
    struct Osszeg {
        const char* fej;
        const char* sor;
    };
    // The loops below run over this table, so a further plain sum needs one more pair here, with a
    // numeric field of each name in the header and in the lines.
    static const Osszeg kOsszegek[] = {
        {"netto_vegosszeg_seged", "netto_osszeg_seged"},
        {"brutto_vegosszeg_seged", "brutto_osszeg_seged"},
        {"netto_vegosszeg", "netto_osszeg"},
        {"netto_vegosszeg_HUF", "netto_osszeg_HUF"},
        {"brutto_vegosszeg", "brutto_osszeg"},
        {"brutto_vegosszeg_HUF", "brutto_osszeg_HUF"},
        {"netto_arbevetel_vegosszeg", "netto_arbevetel"},
        {"netto_arbevetel_vegosszeg_HUF", "netto_arbevetel_HUF"},
        {"brutto_arbevetel_vegosszeg", "brutto_arbevetel"},
        {"brutto_arbevetel_vegosszeg_HUF", "brutto_arbevetel_HUF"},
        {"netto_kedvezmeny", "netto_kedvezmeny"},
        {"netto_kedvezmeny_huf", "netto_kedvezmeny_HUF"},
        {"egyedi_67_netto_suly", "egyedi_67_netto_suly"},
        {"egyedi_67_brutto_suly", "egyedi_67_brutto_suly"},
        {"egyedi_67_raklapok_sulya", "egyedi_67_raklap_sulya"},
    };
    constexpr int n = int(std::size(kOsszegek));
    std::array<Decimal, n> sum{};
    Decimal afa, afaHuf, pont;
    qlonglong raklapSzam = 0;
    // Decided anew on each refresh: a single line with a delivery-note number sets it. It switches
    // off the project button below and makes DBEdit_projekt_strKeyDown swallow its keys.
    SzallitorolTetelVan = false;
    int sorok = 0;
    if (document().MemoryTable.isActive()) {
        platform::db::MemTable& t = document().MemoryTable;
        LineWalk walk(t, true);
        for (t.first(); !t.eof(); t.next()) {
            ++sorok;
            for (int i = 0; i < n; ++i) sum[size_t(i)] += dec(t, kOsszegek[i].sor);
            // The document's VAT: the sum of the lines' differences of rounded revenues.
            afa += dec(t, "brutto_arbevetel") - dec(t, "netto_arbevetel");
            afaHuf += dec(t, "brutto_arbevetel_HUF") - dec(t, "netto_arbevetel_HUF");
            raklapSzam += num(t, "egyedi_67_raklap_szama");
            pont += dec(t, "mennyiseg") * Decimal(num(t, "pontertek"));
            if (!txt(t, "szallito_szama").isEmpty()) SzallitorolTetelVan = true;
        }
    }
    for (int i = 0; i < n; ++i) setDec(h, kOsszegek[i].fej, sum[size_t(i)]);
    setDec(h, "afa_arbevetel_vegosszeg", afa);
    setDec(h, "afa_arbevetel_vegosszeg_huf", afaHuf);
    setNum(h, "egyedi_67_raklapok_szama", raklapSzam);
    // The points are added up exactly and rounded once. Two lines with a quantity of 0.7 at 2
    // points each make 2.8 and so 3 points, where rounding line by line would give 2.
    setNum(h, "pontertek_vegosszeg", RD(0, pont).toInt64());
    szamFelirat = QString::number(sorok) + QStringLiteral(" db  ");
    // Only the gross revenue totals are rounded.
    if ((kod >= 0 && kod <= 6) || kod == IniFunct::kRoundToFive) {
        const Decimal brutto = dec(h, "brutto_arbevetel_vegosszeg");
        const Decimal bruttoHuf = dec(h, "brutto_arbevetel_vegosszeg_HUF");
        // The code serves directly as RD's first argument. With rounding to five, a gross total of
        // 1273 becomes 1275.
        const Decimal R = RD(kod, brutto);
        const Decimal RHuf = RD(kod, bruttoHuf);
        // The difference is signed: 2 for 1273 rounded to 1275, -1 for 1271 rounded to 1270. The
        // net and VAT totals stay exact, so net plus VAT plus kerekites gives the rounded gross
        // total.
        setDec(h, "kerekites", R - brutto);
        setDec(h, "kerekites_huf", RHuf - bruttoHuf);
        setDec(h, "brutto_arbevetel_vegosszeg", R);
        setDec(h, "brutto_arbevetel_vegosszeg_HUF", RHuf);
        // The discount is not paid: it keeps the exact sum of the lines'
        // discounts (4 869,11, not 4 869,00 by the forint's whole-number
        // rounding), as the documents print it.
    }
    linesHost().profile().projectButtonEnabled = header("partner_kod").toLongLong() != 0 && !SzallitorolTetelVan;
    linesHost().actionsChanged();
}

// ---- re-pricing ---------------------------------------------------------------

int DocumentLines::TetelekEgysegarFrissitese()
{
    platform::db::MemTable& t = document().MemoryTable;
    const int forras = header("forras_raktar_kod").toInt();
    const int cel = header("cel_raktar_kod").toInt();
    // Re-pricing is for documents that have a source warehouse and no target. The result is 1 on
    // every path, so it does not tell whether any price changed.
    if (!t.isActive() || t.isEmpty() || forras == 0 || cel != 0) return 1;
    // A document built by another window keeps the prices its builder gave.
    const QString kerdes = tetelBeallitasok().projektkezeles != 0
        ? QStringLiteral("Partner, fizetésmód vagy projekt változás kihatással lehet az eladási árra,\rezért most az "
                         "árak felülvizsgálatra kerülnek. Jóváhagyja az eladásiár felülvizsgálatát?")
        : QStringLiteral("Partner vagy fizetésmód változás kihatással lehet az eladási árra,\rezért most az árak "
                         "felülvizsgálatra kerülnek. Jóváhagyja az eladásiár felülvizsgálatát?");
    if (platform::ui::askQuestionIf(linesHost().interactive(), kerdes, platform::ui::DialogButton::No,
                                    QStringLiteral("Árak felülvizsgálata"))
        != platform::ui::DialogButton::Yes)
        return 1;
    const int kind = header("bizonylat_fajta").toInt();
    const QString deviza = header("deviza_nev").toString().trimmed();
    const QDateTime teljDatum(header("telj_datum").toDate(), QTime(0, 0));
    const QDateTime datum(header("Datum").toDate(), QTime(0, 0));
    // When the profile hides the payment method button, -1 goes to the price look-up in place of
    // the header's code.
    const int fizmod = linesHost().profile().hiddenControls.contains(QStringLiteral("SpeedButton_fizetesmod"))
        ? -1
        : header("fizetesmod_kod").toInt();
    const int d = tetelBeallitasok().egysegarTizedes;
    const bool brutto = bruttoBevitel();
    // The question about lines that came from a delivery note is put once, at the first such line,
    // and its answer holds for the rest of the walk. After a no those lines are passed over and
    // the others are still re-priced.
    int elozmenyValasz = 0; // 0 not asked, 1 yes, -1 no
    LineWalk walk(t);
    for (t.first(); !t.eof(); t.next()) {
        if (!txt(t, "szallito_szama").isEmpty()) {
            if (elozmenyValasz == 0)
                elozmenyValasz = platform::ui::askQuestionIf(
                                     linesHost().interactive(),
                                     QStringLiteral("A bizonylaton lévő tételek között vannak előzmény bizonylatről "
                                                    "érkezett tételek. Jóváhagyja ezen tételek eladásiárának "
                                                    "felülvizsgálatát is?"),
                                     platform::ui::DialogButton::No,
                                     QStringLiteral("Előzmény bizonylatról származó tételek ár felülvizsgálata"))
                        == platform::ui::DialogButton::Yes
                    ? 1
                    : -1;
            if (elozmenyValasz != 1) continue;
        }
        const int tetel = num(t, "tetel_kod");
        TEgysegar ar;
        bool fuggo = fld(t, "mennyiseg_fuggo_egysegar").asBool();
        if (kind == Fajta::SzallitoiRendeles) {
            // A supplier order takes the last purchase price stored on the line and does not call
            // the price service.
            ar.netto = dec(t, "UtolsoBeszerzesiAr_netto");
            ar.brutto = dec(t, "UtolsoBeszerzesiAr_brutto");
            ar.afa_kulcs = num(t, "afakulcs");
            ar.deviza_nev = QStringLiteral("HUF");
            // With a net total of zero in the header the prices are zeroed, and the zero test
            // further down then leaves the line untouched.
            if (dec(document().FejMemoryTable, "netto_vegosszeg").isZero()) ar.netto = ar.brutto = Decimal();
        } else {
            pricesOf(m_linesDm).GetPartnerEgysegar(tetel, header("partner_kod").toInt(), fizmod, header("projekt").toInt(),
                                    !linesHost().interactive(), teljDatum, deviza, dec(t, "mennyiseg"), ar);
            fuggo = mennyisegFuggoAr(tetel);
            if (ar.deviza_nev != QLatin1String("???") && ar.deviza_nev != deviza)
                pricesOf(m_linesDm).ConvertEgysegar(deviza, ar, datum, ar);
        }
        // A price that could not be found leaves the line as it was.
        if (ar.netto.isZero()) continue;
        // The edit starts only here, after the tests above, so a line that is passed over is never
        // put into edit state.
        t.edit();
        fld(t, "mennyiseg_fuggo_egysegar").setAsBool(fuggo);
        setNum(t, "afakulcs", ar.afa_kulcs);
        const Decimal q = dec(t, "mennyiseg");
        // The entered side gets the decimals of the settings, the derived side ten, because the
        // revenue is multiplied from both. A gross price of 1000 at 27 % is 787.4015748031 net; a
        // quantity of 1000 then gives 787401.57, where a net price cut to 787.40 would give
        // 787400.00.
        if (brutto) {
            setDec(t, "brutto_egysegar", RD(d, ar.brutto));
            setDec(t, "netto_egysegar", RD(10, ar.netto));
        } else {
            setDec(t, "netto_egysegar", RD(d, ar.netto));
            setDec(t, "brutto_egysegar", RD(10, ar.brutto));
        }
        setDec(t, "netto_arbevetel", RD(2, q * dec(t, "netto_egysegar")));
        setDec(t, "brutto_arbevetel", RD(2, q * dec(t, "brutto_egysegar")));
        setDec(t, "lista_egysegar_netto", listaar(tetel, datum));
        t.post();
    }
    return 1;
}

// Brings the VAT key of every line into step with the partner and the project: lines that fall
// under reverse charge get the item's reverse-charge key, lines that no longer do get the item's
// own key back. Like re-pricing, it works on documents with a source warehouse and no target.
void DocumentLines::TetelekFADFrissitese()
{
    platform::db::MemTable& t = document().MemoryTable;
    const int forras = header("forras_raktar_kod").toInt();
    const int cel = header("cel_raktar_kod").toInt();
    if (!t.isActive() || t.isEmpty() || forras == 0 || cel != 0) return;
    const TPartnerInfo& partner = partnerAdat();
    // The project of the document on screen decides, as it does for the price.
    bool projektForditott = false;
    // The project is consulted only when project handling is on and the header names one. An empty
    // answer converts to 0 and so counts as no reverse charge.
    if (tetelBeallitasok().projektkezeles != 0 && header("projekt").toInt() != 0) {
        QString v;
        dmsql::GetSQLResult(mainConnectionOf(m_linesDm), QStringLiteral("SELECT forditott_adozas FROM projektek WHERE kod = $1::integer"), v,
                          {header("projekt").toInt()});
        projektForditott = v.toInt() == 1;
    }
    const bool brutto = bruttoBevitel();
    bool figyelmeztetes = false, valtozott = false;
    {
        LineWalk walk(t);
        for (t.first(); !t.eof(); t.next()) {
            const int tetel = num(t, "tetel_kod");
            TTetelInfo info;
            lookupsOf(m_linesDm).GetTetelInfo(tetel, QString(), QString(), QString::number(header("bizonylat_fajta").toInt()), info);
            // Either route is enough: an item that allows reverse charge sold to a partner with a
            // declaration, or a project marked for it, which then covers all lines whatever the
            // item or partner says.
            const bool szamit = (info.forditottan_adozhat == 1 && partner.forditott_ados_nyiltkozat == 1)
                || projektForditott;
            const int c = dmvat::GetForditottAdosMentesAFAKulcs(mainConnectionOf(m_linesDm), tetel);
            const int afakulcs = num(t, "afakulcs");
            if (szamit && afakulcs != c) {
                t.edit();
                setNum(t, "afakulcs", c);
                // With gross entry the gross price drops to the net one, as no VAT is charged on
                // the line: 1000 net and 1270 gross become 1000 and 1000.
                if (brutto) setDec(t, "brutto_egysegar", dec(t, "netto_egysegar"));
                else setDec(t, "netto_egysegar", dec(t, "netto_egysegar"));
                t.post();
                valtozott = true;
            } else if (!szamit && afakulcs == c) {
                t.edit();
                setNum(t, "afakulcs", info.afa_kulcs);
                TAFAInfo afa;
                lookupsOf(m_linesDm).GetAFAInfo(info.afa_kulcs, QString(), afa);
                // The way back: the gross price is built again from the net one with the rate of
                // the item's own key, so 1000 net becomes 1270 at 27 %.
                if (brutto) setDec(t, "brutto_egysegar", bruttoNettobol(dec(t, "netto_egysegar"), afa.afakulcs));
                else setDec(t, "netto_egysegar", dec(t, "netto_egysegar"));
                t.post();
                valtozott = true;
            }
            // This is noted whether or not the line changed, so a project with reverse charge does
            // not silence the warning about the partner's missing declaration.
            if (info.forditottan_adozhat == 1 && partner.forditott_ados_nyiltkozat == 0) figyelmeztetes = true;
        }
    }
    // The messages wait until the walk's scope has ended, when the grid is enabled again. The
    // missing declaration takes precedence, and the notice about changed lines is then not shown.
    if (figyelmeztetes)
        platform::ui::showWarningIf(linesHost().interactive(),
                                    QStringLiteral("Van legalább egy fordított adózás mellett értékesíthető tétel és a "
                                                   "kiválasztott partnernek nincs / nincs rögzítve nyilatkozata!"),
                                    QStringLiteral("Fordított adós tétel jelzése."));
    else if (valtozott)
        platform::ui::showWarningIf(linesHost().interactive(), QStringLiteral("FAD-os tétel(ek) a megváltozott körülményekhez igazítva..."),
                                    QStringLiteral("FAD-os tétel automata módosítása"));
}

// Stores the discount that belongs to the partner and payment method, zero outside pricing modes 1
// and 2. It returns true only if the value differs from the one before, which is how the payment
// method's change handler decides whether to re-price the lines. Without a header row it returns
// false.
bool DocumentLines::PartnerKedvezmenyFrissites()
{
    const int mod = tetelBeallitasok().arazasimod;
    const Decimal uj = (mod == 1 || mod == 2)
        ? dmprices::GetPartnerKedvezmeny(mainConnectionOf(m_linesDm), header("partner_kod").toInt(), header("fizetesmod_kod").toInt())
        : Decimal();
    if (!document().editHeader()) return false;
    // Read before the write below, which would otherwise leave nothing to compare with.
    const Decimal regi = dec(document().FejMemoryTable, "partner_kedvezmeny");
    setDec(document().FejMemoryTable, "partner_kedvezmeny", uj);
    return regi != uj;
}

// ---- currency and rate --------------------------------------------------------------

void DocumentLines::FejMemoryTabledeviza_nevChange()
{
    // The rate of the fulfilment date and the currency's rounding code.
    const QString deviza = header("deviza_nev").toString().trimmed();
    // The day of the rate is the fulfilment date, failing that Datum, failing that today, so the
    // rate look-up always gets a valid date.
    QDate nap = header("telj_datum").toDate();
    if (!nap.isValid()) nap = header("Datum").toDate();
    if (!nap.isValid()) nap = QDate::currentDate();
    TDevizaInfo info;
    lookupsOf(m_linesDm).GetDevizaInfo(deviza.isEmpty() ? QStringLiteral("HUF") : deviza, info);
    // Stored ahead of the rate, so totals worked out in response to a new rate already find the
    // new currency's rounding code.
    document().setHeaderValue("deviza_kerekites", info.bizonylat_vegosszeg_kerekites);
    const Decimal arfolyam = pricesOf(m_linesDm).GetArfolyam(deviza.isEmpty() ? QStringLiteral("HUF") : deviza, !linesHost().interactive(),
                                              napKezdete(nap));
    // When no positive rate is found the header keeps the rate it had, so a zero never reaches the
    // forint values.
    if (arfolyam > Decimal(0)) document().setHeaderValue("deviza_arfolyam", QVariant::fromValue(arfolyam));
}

// Carries a new rate into the lines by editing and posting each one. No field is set here; the
// post itself makes the line's price steps run again with the rate now in the header.
void DocumentLines::FejMemoryTabledeviza_arfolyamChange()
{
    platform::db::MemTable& t = document().MemoryTable;
    if (!t.isActive() || t.isEmpty()) return;
    t.disableControls();
    try {
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t.post();
        }
        // The table is left on the first line, not on the one that was current before.
        t.first();
    } catch (...) {
        // The controls are enabled again before the error goes on to the caller; otherwise a
        // failed post would leave the grid frozen.
        t.enableControls();
        throw;
    }
    t.enableControls();
}

// ---- the price edit ----------------------------------------------------------------

void DocumentLines::Label_osszegClick()
{
    QString label = linesHost().profile().labels.value(QStringLiteral("Label_osszeg"));
    // This is a reference, so the replacements below change the profile itself, for example from
    // "netto_osszeg" to "brutto_osszeg". The label is a copy and has to be put back at the end.
    QString& field = linesHost().profile().amountField;
    if (!field.startsWith(QLatin1String("brutto"), Qt::CaseInsensitive)) {
        label.replace(QStringLiteral("Nettó"), QStringLiteral("Bruttó"), Qt::CaseInsensitive);
        field.replace(QStringLiteral("netto"), QStringLiteral("brutto"), Qt::CaseInsensitive);
        linesHost().profile().gross = true;
        linesHost().profile().amountButtonTag = 1;
    } else {
        label.replace(QStringLiteral("Bruttó"), QStringLiteral("Nettó"), Qt::CaseInsensitive);
        field.replace(QStringLiteral("brutto"), QStringLiteral("netto"), Qt::CaseInsensitive);
        linesHost().profile().gross = false;
        linesHost().profile().amountButtonTag = 0;
    }
    linesHost().profile().amountPrefix = linesHost().profile().gross ? QStringLiteral("Bruttó") : QStringLiteral("Nettó");
    linesHost().profile().labels.insert(QStringLiteral("Label_osszeg"), label);
    // Called last, when the field, gross flag, button tag, prefix and label all agree, so the
    // window never takes over a half-switched profile.
    linesHost().profileApplied();
}

// Offers an amount when the user enters an empty amount field on a warehouse receipt or its
// picking kind: the last purchase price times the quantity, converted from forint to the
// document's currency. An amount that is not zero is left alone.
void DocumentLines::DBEdit_OsszegEnter()
{
    const int kind = header("bizonylat_fajta").toInt();
    if (!isOrPicks(kind, Fajta::RaktariBevet)) return;
    platform::db::MemTable& t = document().MemoryTable;
    if (linesHost().profile().amountField.isEmpty() || !t.isActive()) return;
    // An empty table is accepted while a new line is being inserted, but not in browse state,
    // where there is no row to fill.
    if (t.state() == DatasetState::Browse && t.isEmpty()) return;
    if (!fld(t, linesHost().profile().amountField.toLatin1().constData()).asDecimal().isZero()) return;
    TAFAInfo afa;
    lookupsOf(m_linesDm).GetAFAInfo(num(t, "afakulcs"), QString(), afa);
    TEgysegar ar;
    ar.netto = dec(t, "UtolsoBeszerzesiAr_netto") * dec(t, "mennyiseg");
    ar.brutto = bruttoNettobol(ar.netto, afa.afakulcs);
    ar.deviza_nev = QStringLiteral("HUF");
    const QString deviza = header("deviza_nev").toString().trimmed();
    if (!deviza.isEmpty() && deviza != QLatin1String("HUF"))
        pricesOf(m_linesDm).ConvertEgysegar(deviza, ar, QDateTime(header("Datum").toDate(), QTime(0, 0)), ar);
    if (t.state() == DatasetState::Browse) t.edit();
    // Both sides are written whichever one is on screen: a purchase price of 200 and a quantity of
    // 5 give 1000 net and, at 27 %, 1270 gross.
    setDec(t, "netto_osszeg", ar.netto);
    setDec(t, "brutto_osszeg", ar.brutto);
}

// Uses two keys as a small calculator on the typed number. With "250" typed and a quantity of 4,
// the star key stores 1000; with "1270" typed at 27 % VAT, the slash key stores the net 1000. Both
// keys report true even when no amount field is bound; other keys return false and change nothing.
bool DocumentLines::DBEdit_OsszegKeyPress(QChar key, const QString& typed)
{
    if (key != QLatin1Char('*') && key != QLatin1Char('/')) return false;
    platform::db::MemTable& t = document().MemoryTable;
    if (linesHost().profile().amountField.isEmpty()) return true;
    // Text that cannot be read as a number counts as zero.
    const Decimal szam = Decimal::parseHungarian(typed).value_or(Decimal());
    if (t.state() == DatasetState::Browse) t.edit();
    platform::db::Field& f = fld(t, linesHost().profile().amountField.toLatin1().constData());
    if (key == QLatin1Char('*')) {
        f.setAsDecimal(szam * dec(t, "mennyiseg"));
    } else {
        TAFAInfo afa;
        lookupsOf(m_linesDm).GetAFAInfo(num(t, "afakulcs"), QString(), afa);
        f.setAsDecimal(nettoBruttobol(szam, afa.afakulcs));
    }
    return true;
}

void DocumentLines::DBEdit_OsszegKeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    // In the pallet layout Enter does not post the line; elsewhere it posts and then disables the
    // Rogzites_egy action.
    if (linesHost().profile().palletLayout) return;
    document().MemoryTable.post();
    linesHost().setActionEnabled(QStringLiteral("Rogzites_egy"), false);
}

void DocumentLines::DBEdit_OsszegButtonClick()
{
    platform::db::MemTable& t = document().MemoryTable;
    if (linesHost().profile().amountField.isEmpty() || !tetelDialogusok.ar) return;
    const bool brutto = bruttoBevitel();
    const int tetel = num(t, "tetel_kod");
    const QString deviza = header("deviza_nev").toString().trimmed();
    TEgysegar ar;
    // The list price comes from the default unit price type. It is converted unless the header's
    // currency is HUF, so the dialog gets it in the same currency as the amount.
    dmprices::GetTetelEgysegar(mainConnectionOf(m_linesDm), tetel, dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(m_linesDm), QString()), ar);
    if (deviza != QLatin1String("HUF"))
        pricesOf(m_linesDm).ConvertEgysegar(deviza, ar, QDateTime(header("Datum").toDate(), QTime(0, 0)), ar);
    const Decimal listaar = RD(4, brutto ? ar.brutto : ar.netto);
    const Decimal vegosszeg = RD(4, dec(document().FejMemoryTable, brutto ? "brutto_vegosszeg_seged" : "netto_vegosszeg_seged"));
    // A copy of the field name is kept because its raw pointer is used again after the dialog
    // returns.
    const QByteArray mezo = linesHost().profile().amountField.toLatin1();
    const Decimal ertek = RD(4, fld(t, mezo.constData()).asDecimal());
    const std::optional<Decimal> valasztott = tetelDialogusok.ar(listaar, vegosszeg, tetel, ertek);
    // With nothing chosen the line is not even put into edit state.
    if (!valasztott) return;
    if (t.state() == DatasetState::Browse) t.edit();
    fld(t, mezo.constData()).setAsDecimal(*valasztott);
}

void DocumentLines::FelosztasExecute()
{
    // The shipping cost is spread over the lines, so at least one must exist. The dialog gets the
    // shipping partner, the shipping document and the net cost rounded to whole forints.
    if (!document().MemoryTable.isActive() || document().MemoryTable.isEmpty()) {
        platform::ui::showMessage(QStringLiteral("Először rögzítse a bizonylat készletet érintő tételeit!"));
        return;
    }
    if (tetelDialogusok.felosztas)
        tetelDialogusok.felosztas(header("szallitas_partner_kod").toInt(), header("szallitas_bizonylat").toString(),
                                  RD(0, dec(document().FejMemoryTable, "szallitas_netto_osszeg_huf")));
}

} // namespace documents::entry
