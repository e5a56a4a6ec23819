/*
 * Turns the filter of the documents window into one SQL statement, runs it and supplies the rows,
 * their colours and the lines of the current document. Megnyit passes Szuro to EpitFoBizonylatFej,
 * which starts from a template of fixed row positions, overwrites the condition rows and binds the
 * typed values as numbered parameters. Opening or scrolling the header list leads through
 * sorValtozott to the reload of the lines and then to the SorValtozott callback. For painting,
 * sorAdat collects a row's values and FoBizonylatSorKinezet turns them into colours. The field
 * caches used on the way are dropped when the list's structure changes.
 */
#include "documents/registers/rules/fo_bizonylatok_lista.h"

#include <iterator>

#include <QtCore/QScopeGuard>
#include <QtCore/QSet>

#include "data/dm_fwd.h"
#include "data/document_kinds.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "data/ini_funct_themes.h"
#include "data/temp_folder.h"
#include "documents/entry/session/db_names.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_text.h"

namespace documents::registers {

namespace {

namespace Fajta = ::kinds::Fajta;
using ::kinds::KindTrait;

// Compared with the upper-cased user name when a row is coloured. The list print's condition in
// EpitFoBizonylatFej spells the same word by itself, so the two have to be changed together.
const QString kImportalt = QStringLiteral("IMPORTED");

// Collects the values of the statement's numbered parameters.
class Kotes {
public:
    // The placeholder of a new value.
    QString ertek(const QVariant& v)
    {
        // The value is stored first, so the size of the list is already its number: the first
        // value gets $1, the second $2.
        m_values << v;
        return QStringLiteral("$%1").arg(m_values.size());
    }
    // For builders that write their own placeholders. Their values have to follow through hozzaad
    // before another value is taken, or numbers and values part.
    int kovetkezo() const { return int(m_values.size()) + 1; }
    void hozzaad(const QStringList& values)
    {
        for (const QString& v : values) m_values << v;
    }
    const QVariantList& values() const { return m_values; }

private:
    // The position is the parameter number less one; EpitFoBizonylatFej hands the values to the
    // query in this order.
    QVariantList m_values;
};

// A begins-with condition over one column (upper-cased on both sides), the
// typed text matched literally.
QString kezdodik(Kotes& k, const QString& field, const QString& text, bool upper = true)
{
    // The builder numbers its placeholders from the next free one, and its values are appended
    // straight after, which keeps both in step.
    const IniFunct::LikeFilter f = IniFunct::BuildLikeFilter(field, text, upper, true, k.kovetkezo());
    k.hozzaad(f.values);
    return f.condition;
}

QString tartalmaz(Kotes& k, const QString& field, const QString& text)
{
    // The typed text is escaped before the percent signs go around it, so a `%` or `_` typed by
    // the user is looked for as that character, while the added ones match anything before and
    // after.
    return QStringLiteral("(upper(%1) like upper(%2))")
        .arg(field, k.ertek(u'%' + IniFunct::EscapeLike(text) + u'%'));
}

// Columns of the statement that a list can be ordered by (the grid's
// columns that come from the server, and the list print's).
const QSet<QString>& rendezhetoMezok()
{
    // Names here must be lower case, because the lookup lowers the asked name first. The column
    // name goes into the statement as text, not as a parameter, so this list decides what may get
    // there. Fields calculated on the client, such as tartozas, are left out: the server does not
    // know them.
    static const QSet<QString> s = {
        QStringLiteral("partner_kod"), QStringLiteral("partner_szoveges_kod"), QStringLiteral("bizonylatszam"),
        QStringLiteral("nev"), QStringLiteral("telj_datum"), QStringLiteral("kelte"), QStringLiteral("fiz_hatarido"),
        QStringLiteral("netto_arbevetel_vegosszeg_huf"), QStringLiteral("brutto_arbevetel_vegosszeg_huf"),
        QStringLiteral("afa_arbevetel_vegosszeg_huf"), QStringLiteral("afa_arbevetel_vegosszeg"),
        QStringLiteral("telepules"), QStringLiteral("cim"), QStringLiteral("atvevo"),
        QStringLiteral("raktar_mozgas_bizonylat"), QStringLiteral("datum1"), QStringLiteral("datum2"),
        QStringLiteral("datum"), QStringLiteral("fizetesmod_szla"), QStringLiteral("deviza_nev"),
        QStringLiteral("netto_arbevetel_vegosszeg"), QStringLiteral("brutto_arbevetel_vegosszeg"),
        QStringLiteral("projekt"), QStringLiteral("megjegyzes"), QStringLiteral("c_userid"), QStringLiteral("c_date"),
        QStringLiteral("c_time"), QStringLiteral("munkalap_statusz_szoveg"), QStringLiteral("hivszam"),
        QStringLiteral("kezbesitesi_azonosito"), QStringLiteral("mozgasnem"), QStringLiteral("adoszam"),
        QStringLiteral("kod"), QStringLiteral("bizonylat_fajta"), QStringLiteral("rendben"),
    };
    return s;
}

QString rendezoSor(const FoBizonylatSzuro& s, const Query& q)
{
    // A missing or unlisted column gives no order row at all, and then devizaElol has no effect
    // either.
    const QString mezo = s.rendezoMezo.trimmed().toLower();
    if (mezo.isEmpty() || !FoBizonylatRendezheto(mezo)) return {};
    // The value 2 means ascending; any other value sorts descending.
    const bool novekvo = s.rendezesIrany == 2;
    QString resz;
    if (q.findField(mezo)) {
        // Once opened, the order builder checks the name against the
        // dataset's own fields.
        resz = q.orderByLine(mezo, novekvo).mid(QStringLiteral("ORDER BY ").size());
    } else {
        // Before the first open the query has no fields to check against, so the listed name is
        // quoted and used directly.
        resz = platform::db::quoteIdentifier(mezo) + (novekvo ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    }
    // The document key closes the order, so rows with equal values keep a fixed sequence with the
    // higher key first. Sorting by kelte ascending with the currency in front orders by
    // deviza_nev, then kelte ASC, then kod DESC.
    return QStringLiteral("  order by ") + (s.devizaElol ? QStringLiteral("deviza_nev, ") : QString()) + resz
           + QStringLiteral(", kod DESC");
}

} // namespace

// The lines of one document with item, unit and VAT texts. The comma joins are inner joins, so a
// line appears when its item, unit and VAT key rows all exist. szallito_hivszam is the reference
// number of the document that owns the line named by szallitos_tetel_kod, and null if there is
// none.
QString FoBizonylatTetelSql()
{
    return QStringLiteral(
        "select a.*, b.lang_0000040e, b.sor2, b.sor3, b.sor4, c.lang_0000040e as mee, d.afakulcs as "
        "afa_kulcs_szazalek, get_egyedi_megjegyzes(a.kod, 0)||'' as egyed_info, (SELECT rmf_hiv.hivszam FROM "
        "raktar_mozgas_fej rmf_hiv INNER JOIN raktar_mozgas rm_hiv ON rm_hiv.fej_kod = rmf_hiv.kod WHERE rm_hiv.kod = "
        "a.szallitos_tetel_kod LIMIT 1) as szallito_hivszam\n"
        "from raktar_mozgas a, tetel b, mennyisegi_egyseg c, afa_kulcs d\n"
        "where a.tetel_kod = b.kod and a.mee_kod = c.kod and a.afakulcs = d.kod and a.fej_kod = :kod\n"
        "order by a.kod");
}

QStringList FoBizonylatFejSablon()
{
    // Positions count here, because EpitFoBizonylatFej replaces rows by index. Rows 0 to 19 are
    // columns and joins, and rows 20 and 21 hold the template's own conditions, which the builder
    // overwrites. A row put in or taken out before them would shift the conditions into the wrong
    // place.
    QStringList l;
    // Ends with a comma, as the column list goes on in the next rows. The outer joins below keep a
    // header that has no partner or text row, and the status key is turned into text to be
    // compared with the header's text column.
    l << QStringLiteral("SELECT raktar_mozgas_fej.*,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_nev as nev, bizonylatszoveg_fej.partner_orszag as orszag,")
      << QStringLiteral("  (SELECT szin FROM munkalap_statuszok WHERE kod||'' = raktar_mozgas_fej.munkalap_statusz) as szin,")
      << QStringLiteral("  (SELECT statusz FROM munkalap_statuszok WHERE kod||'' = raktar_mozgas_fej.munkalap_statusz) as munkalap_statusz_szoveg,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_iszam as iszam, bizonylatszoveg_fej.partner_telepules as telepules,")
      << QStringLiteral("  (SELECT szallitasmod.lang_0000040e FROM szallitasmod WHERE szallitasmod.kod = raktar_mozgas_fej.szallitasmod_kod) as szallitasmod,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_cim as cim, bizonylatszoveg_fej.partner_adoszam as adoszam,")
      << QStringLiteral("  bizonylatszoveg_fej.mozgasnem_nev as mozgasnem, bizonylatszoveg_fej.fizetesmod_nev as fizetesmod_szla,")
      << QStringLiteral("  bizonylatszoveg_fej.munkatars_nev as atvevo, bizonylatszoveg_fej.partner_eng_szam as eng_szam,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_ostermeloi_szam as ostermeloi_szam, bizonylatszoveg_fej.fizetesmod_zaradek,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_postacim_nev as postacim_nev, bizonylatszoveg_fej.partner_postacim_orszag as postacim_orszag,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_postacim_iszam as postacim_iszam, bizonylatszoveg_fej.partner_postacim_telepules as postacim_telepules,")
      << QStringLiteral("  bizonylatszoveg_fej.partner_postacim_cim as postacim_cim, bizonylatszoveg_fej.kezbesitesi_azonosito,")
      << QStringLiteral("  partner.szoveges_kod as partner_szoveges_kod,")
      << QStringLiteral("  (select SUM(osszeg) from penzeszkoz_iktato where raktar_mozgas_fej.kod = penzeszkoz_iktato.raktar_mozgas_fej_kod) as osszeg")
      << QString()
      << QStringLiteral("  FROM raktar_mozgas_fej")
      << QStringLiteral("   LEFT OUTER JOIN partner ON (raktar_mozgas_fej.partner_kod = partner.kod)")
      << QStringLiteral("   LEFT OUTER JOIN bizonylatszoveg_fej ON (raktar_mozgas_fej.kod = bizonylatszoveg_fej.fej_kod)")
      << QString()
      << QStringLiteral("  WHERE raktar_mozgas_fej.datum >= current_date and raktar_mozgas_fej.datum <= current_date")
      << QStringLiteral("    AND raktar_mozgas_fej.bizonylat_fajta = :fajta");
    while (l.size() < fej_sor::Sorok) l << QString();
    // Filled up with empty rows to the full count, so each index the builder assigns exists.
    return l;
}

QList<int> FoBizonylatFajtak(int fajta)
{
    // The picking register shows three kinds together; any other kind is listed alone.
    if (fajta == Fajta::KomissioBevet) return {Fajta::KomissioBevet, Fajta::KomissioRaktarkozi, Fajta::KomissioKiadas};
    return {fajta};
}

// Takes the first matching argument and returns its value in upper case: `/c_userid=anna` gives
// `ANNA`. That suits the c_userid condition, which upper-cases the column but not the value.
// Without such an argument the result is empty, which means no filter there.
QString KeszitoSzuroParancssorbol(const QStringList& arguments)
{
    static const QString nev = QStringLiteral("/C_USERID=");
    for (const QString& a : arguments) {
        const QString u = a.toUpper();
        if (u.startsWith(nev)) return u.mid(nev.size());
    }
    return {};
}

bool FoBizonylatRendezheto(const QString& field)
{
    // Trims and lowers the name just as rendezoSor does, so both accept the same spellings.
    return rendezhetoMezok().contains(field.trimmed().toLower());
}

// Fills the query's text and parameters without opening it. Each optional condition takes its
// parameter at the moment its row is written, so an unused filter leaves an empty row and no spare
// value. The placeholders carry their numbers, which is why the rows may be built in an order
// other than that of the text.
void EpitFoBizonylatFej(const FoBizonylatSzuro& s, Query& q)
{
    Kotes k;
    QStringList l = FoBizonylatFejSablon();
    const int fajta = s.Fajta;
    const auto egesz = [](int v) { return QVariant(qlonglong(v)); };

    // 0: the header's own columns, the invoiced line count and, for the
    // storno information, the numbers of the two related documents.
    QString nulla = QStringLiteral(
        "SELECT raktar_mozgas_fej.*, (SELECT count(*) FROM raktar_mozgas WHERE raktar_mozgas.fej_kod = "
        "raktar_mozgas_fej.kod AND raktar_mozgas.mennyiseg_szamlazva > 0) as szamlazott_tetel,");
    // The two grouped subqueries give null, not zero, for a work sheet without lines, since no
    // group is formed. The test for open sheets further down relies on this.
    if (fajta == Fajta::Munkalap) {
        nulla += QStringLiteral(
            " (SELECT SUM(rm.mennyiseg-rm.mennyiseg_szamlazva) FROM raktar_mozgas rm WHERE "
            "rm.fej_kod=raktar_mozgas_fej.kod GROUP BY rm.fej_kod) as nemszamlazott_tetel_mennyiseg,  (SELECT "
            "count(*) FROM raktar_mozgas rm WHERE rm.fej_kod=raktar_mozgas_fej.kod GROUP BY rm.fej_kod) as "
            "tetelek_szama, ");
    } else {
        // Other kinds get constants under the same names, because fejCalcFields reads
        // tetelek_szama for each row whatever the kind.
        nulla += QStringLiteral(" cast(0 as Float) as nemszamlazott_tetel_mennyiseg, cast(0 as bigint) as tetelek_szama, ");
    }
    nulla += QStringLiteral(
        " (SELECT sz.bizonylatszam FROM raktar_mozgas_fej sz WHERE sz.kod = "
        "raktar_mozgas_fej.sztornozott_bizonylat_kod) as sztornozott_bizonylatszam,"
        " (SELECT sz.bizonylatszam FROM raktar_mozgas_fej sz WHERE sz.kod = "
        "raktar_mozgas_fej.sztornozo_bizonylat_kod) as sztornozo_bizonylatszam,");
    // The text must end with a comma, because row 1 of the template continues the column list.
    l[fej_sor::Oszlopok] = nulla;

    // 20: no join of the invoices made from a proforma: a proforma invoiced
    // twice (an invoice cancelled and issued again) would be listed twice;
    // the unbilled filter (34) asks for them itself.
    l[20].clear();
    // 21: typed dates.
    const QString datumMezo = s.datumSzures == DatumSzures::TeljDatum     ? QStringLiteral("telj_datum")
                              : s.datumSzures == DatumSzures::FizHatarido ? QStringLiteral("fiz_hatarido")
                                                                          : QStringLiteral("kelte");
    {
        // The first values bound, so these are $1 and $2, and both end days are included. This row
        // opens the WHERE clause, and the conditions after it begin with AND, so it has to be
        // present for any filter.
        const QString d1 = k.ertek(s.datum1);
        const QString d2 = k.ertek(s.datum2);
        l[21] = QStringLiteral("  WHERE raktar_mozgas_fej.%1 >= %2::date and raktar_mozgas_fej.%1 <= %3::date")
                    .arg(datumMezo, d1, d2);
    }
    // 22: the kind, or for picking kinds the kinds as an array.
    if (fajta < Fajta::Komissio) {
        // The kind is the third value, $3, in this branch and in the next one.
        l[22] = QStringLiteral("      and raktar_mozgas_fej.bizonylat_fajta = %1::integer").arg(k.ertek(egesz(fajta)));
    } else {
        // The same array parameter serves both tests. Through the source kind, documents made from
        // a picking document are listed too, although their own kind is already another one.
        QVariantList fajtak;
        for (int f : FoBizonylatFajtak(fajta)) fajtak << qlonglong(f);
        const QString p = k.ertek(QVariant(fajtak));
        l[22] = QStringLiteral("      and ( (raktar_mozgas_fej.bizonylat_fajta = ANY(%1::integer[])) or "
                               "(raktar_mozgas_fej.forras_bizonylat_fajta = ANY(%1::integer[])) )")
                    .arg(p);
    }
    // Zero means no choice: the row is emptied and no value is bound. Partner 15 as the first such
    // filter gives `partner_kod = $4::integer`, since dates and kind have taken the first three
    // numbers.
    const auto kodSzuro = [&](int line, const QString& column, int value) {
        l[line] = value != 0 ? QStringLiteral("  and (%1 = %2::integer)").arg(column, k.ertek(egesz(value))) : QString();
    };
    kodSzuro(23, QStringLiteral("raktar_mozgas_fej.partner_kod"), s.partnerKod);
    kodSzuro(24, QStringLiteral("raktar_mozgas_fej.mozgasnem_kod"), s.mozgasnemKod);
    kodSzuro(25, QStringLiteral("raktar_mozgas_fej.fizetesmod_kod"), s.fizetesmodKod);
    // Tests a column of the joined partner table, so once this filter is set, documents without a
    // partner row drop out.
    kodSzuro(26, QStringLiteral("partner.uzletkoto_kod"), s.uzletkotoKod);
    kodSzuro(27, QStringLiteral("raktar_mozgas_fej.forras_raktar_kod"), s.forrasRaktarKod);
    kodSzuro(28, QStringLiteral("raktar_mozgas_fej.cel_raktar_kod"), s.celRaktarKod);
    // 29: a project text that is not an integer drops the condition.
    l[29].clear();
    // Text left in a hidden project field does not filter.
    if (s.projektLathato) {
        bool ok = false;
        const qlonglong p = s.projekt.trimmed().toLongLong(&ok);
        if (ok) l[29] = QStringLiteral("  and (raktar_mozgas_fej.projekt = %1::integer)").arg(k.ertek(p));
    }
    // 30: the number: prefix (any when empty), year, then the last seven
    // digits of the zero-padded number somewhere later.
    l[30].clear();
    const QString szam = s.bizonylatszam.trimmed();
    if (!szam.isEmpty()) {
        const QString p = s.betujel.isEmpty() ? QStringLiteral("%") : IniFunct::EscapeLike(s.betujel);
        // Pads to seven digits, or keeps the last seven of a longer number. With prefix SZ, year
        // 2024 and the number 123, n is 0000123 and the pattern SZ2024%0000123%. An empty prefix
        // puts `%` in front, which matches any letters.
        const QString n = (QStringLiteral("0000000") + szam).right(7);
        const QString minta = p + QString::number(s.ev) + u'%' + IniFunct::EscapeLike(n) + u'%';
        const QString m = k.ertek(minta);
        // In a picking register the number may also be that of the stock document, so both columns
        // are compared with the one bound pattern.
        if (has(fajta, KindTrait::PickingRegister))
            l[30] = QStringLiteral("  and ((raktar_mozgas_fej.bizonylatszam LIKE %1) or "
                                   "(raktar_mozgas_fej.raktar_mozgas_bizonylat LIKE %1) )")
                        .arg(m);
        else
            l[30] = QStringLiteral("  and (raktar_mozgas_fej.bizonylatszam LIKE %1)").arg(m);
    }
    // 31
    l[31].clear();
    if (s.statuszLathato && s.statuszSzures) {
        // Turns the position in the status list into the stored code; position 2 stands for -1.
        // These are the codes that fejCalcFields turns into text for the price offers.
        static const int ertekek[] = {0, 1, -1, 2};
        // An index outside the list, such as -1 for no selection, is pulled to its nearest end and
        // so stays inside the table.
        const int i = std::clamp(s.statuszIndex, 0, 3);
        l[31] = QStringLiteral("  and (raktar_mozgas_fej.rendben = %1)").arg(ertekek[i]);
    }
    // 32: the remark (kind 25: also the work-sheet texts), begins with.
    l[32].clear();
    if (!s.megjegyzes.isEmpty()) {
        if (fajta == Fajta::Munkalap) {
            // Five columns are compared with the same text. Each condition is numbered from the
            // same first placeholder, so they share one set of values, and that set is bound once.
            const int first = k.kovetkezo();
            const IniFunct::LikeFilter f =
                IniFunct::BuildLikeFilter(QStringLiteral("raktar_mozgas_fej.megjegyzes"), s.megjegyzes, true, true, first);
            k.hozzaad(f.values);
            QStringList ors{f.condition};
            // Just the condition text is taken from these calls. Binding their values again would
            // shift the numbers of the parameters that follow.
            for (const char* c : {"munkalap_helyszin", "megjegyzes_csak_komissio", "munkalap_hibaleirasa",
                                  "munkalap_munkavegzo"})
                ors << IniFunct::BuildLikeFilter(QStringLiteral("raktar_mozgas_fej.") + QLatin1String(c), s.megjegyzes,
                                                 true, true, first)
                           .condition;
            l[32] = QStringLiteral("  and (") + ors.join(QStringLiteral(" or ")) + QStringLiteral(") ");
        } else {
            l[32] = QStringLiteral("  and") + kezdodik(k, QStringLiteral("raktar_mozgas_fej.megjegyzes"), s.megjegyzes);
        }
    }
    // 33: "Bizonylatok köre:".
    l[33].clear();
    if (s.korLathato) {
        // Odd values up to 3 ask for a set flag and the even ones for a cleared flag. A value
        // outside 1 to 5 leaves the row empty, so documents are not narrowed.
        switch (s.bizonylatokKore) {
        case 1: l[33] = QStringLiteral("     and raktar_mozgas_fej.afa_mentes_forgalom_eu = 1"); break;
        case 2: l[33] = QStringLiteral("     and raktar_mozgas_fej.afa_mentes_forgalom_eu = 0"); break;
        case 3: l[33] = QStringLiteral("     and raktar_mozgas_fej.afa_mentes_forgalom = 1"); break;
        case 4: l[33] = QStringLiteral("     and raktar_mozgas_fej.afa_mentes_forgalom = 0"); break;
        case 5:
            // Any number of reverse-charge VAT keys.
            l[33] = QStringLiteral("           and (SELECT count(*) FROM raktar_mozgas WHERE raktar_mozgas.fej_kod = "
                                   "raktar_mozgas_fej.kod AND (afakulcs IN (SELECT kod from afa_kulcs WHERE "
                                   "forditott_adozas = 1)) ) > 0");
            break;
        default: break;
        }
    }
    // 34
    l[34] = fajta == Fajta::ProformaSzamla && s.megNemSzamlazottak
                ? QStringLiteral("     AND NOT EXISTS (SELECT 1 FROM raktar_mozgas_fej szamlak WHERE "
                                 "szamlak.forras_bizonylat_kod = raktar_mozgas_fej.kod AND szamlak.bizonylat_fajta = %1)")
                      .arg(k.ertek(egesz(Fajta::Szamla)))
                : QString();
    // 35
    l[35] = s.hivszam.isEmpty() ? QString()
                                : QStringLiteral("  and ") + tartalmaz(k, QStringLiteral("raktar_mozgas_fej.hivszam"), s.hivszam);
    // 36
    l[36] = s.cUserid.isEmpty() ? QString()
                                : QStringLiteral("  and (upper(raktar_mozgas_fej.c_userid) = %1)").arg(k.ertek(s.cUserid));
    // The deleted rows.
    l[fej_sor::Torolt] = fajta == Fajta::ProformaSzamla && s.toroltekMegjelenitese ? QString()
                                                               : QStringLiteral("     AND raktar_mozgas_fej.torolve = 0");
    // 37
    l[37] = s.forditottakTiltva && has(fajta, KindTrait::Convertible)
                ? QStringLiteral("  and (raktar_mozgas_fej.cel_bizonylat_kod = 0)")
                : QString();
    // 38
    l[38] = s.sztornoRejtes ? QStringLiteral("  AND (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0 AND "
                                             "raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)")
                            : QString();
    // 39
    l[39].clear();
    // Open and closed are told apart by kind here: an open document is still of a picking kind, a
    // closed one has a picking kind as its source. Any other choice adds no condition.
    if (has(fajta, KindTrait::PickingRegister)) {
        if (s.komissio == NyitottSzures::Nyitott)
            l[39] = QStringLiteral("  AND (raktar_mozgas_fej.bizonylat_fajta = ANY(%1::integer[]))")
                        .arg(k.ertek(kindsParam(KindTrait::Picking)));
        else if (s.komissio == NyitottSzures::Lezart)
            l[39] = QStringLiteral("  AND (raktar_mozgas_fej.forras_bizonylat_fajta = ANY(%1::integer[]))")
                        .arg(k.ertek(kindsParam(KindTrait::Picking)));
    } else if (fajta == Fajta::Munkalap) {
        // Here the uninvoiced quantity decides. Lines of 10 and 5 with 10 and 2 invoiced leave 3,
        // so the sheet is open. A sheet without lines counts as open through the null line count;
        // its null sum is not equal to 0, so the closed filter passes it by.
        if (s.munkalap == NyitottSzures::Nyitott)
            l[39] = QStringLiteral(
                "  AND (((SELECT SUM(rm.mennyiseg-rm.mennyiseg_szamlazva) FROM raktar_mozgas rm WHERE "
                "rm.fej_kod=raktar_mozgas_fej.kod GROUP BY rm.fej_kod)>0) OR ((SELECT count(*) FROM raktar_mozgas rm "
                "WHERE rm.fej_kod=raktar_mozgas_fej.kod GROUP BY rm.fej_kod) is null))");
        else if (s.munkalap == NyitottSzures::Lezart)
            l[39] = QStringLiteral("  AND ((SELECT SUM(rm.mennyiseg-rm.mennyiseg_szamlazva) FROM raktar_mozgas rm WHERE "
                                   "rm.fej_kod=raktar_mozgas_fej.kod GROUP BY rm.fej_kod)=0)");
    }
    // 40
    l[40] = s.munkalapStatusz.isEmpty()
                ? QString()
                : QStringLiteral("  AND (raktar_mozgas_fej.munkalap_statusz = %1)").arg(k.ertek(s.munkalapStatusz));
    // 41
    l[41] = s.kezbesitesiAzonosito.isEmpty()
                ? QString()
                : QStringLiteral("  AND") + kezdodik(k, QStringLiteral("bizonylatszoveg_fej.kezbesitesi_azonosito"),
                                                     s.kezbesitesiAzonosito, false);
    // The list print leaves out what was taken over from older systems.
    l[fej_sor::ImportaltNelkul] =
        s.importaltNelkul ? QStringLiteral("   and (not(upper(raktar_mozgas_fej.c_userid) = 'IMPORTED'))") : QString();
    // Built last, but it binds no value; the column name has gone through the list of sortable
    // fields.
    l[fej_sor::Rendezes] = rendezoSor(s, q);

    q.sql().setLines(l);
    // Drops the parameters of the previous statement, including the template's named :fajta,
    // before the new numbered ones are set.
    q.clearParams();
    // Query parameters count from 1, the list from 0.
    for (int i = 0; i < k.values().size(); ++i) q.setParam(i + 1, k.values().at(i));
}

// Works from the passed values alone, without a dataset or the clock, so the same row, kind,
// moment and selection give the same style. A colour that is not set here stays at the style's
// default.
FoBizonylatSorStilus FoBizonylatSorKinezet(const FoBizonylatSorAdat& sor, int fajta, const QDateTime& most,
                                           bool kijelolt)
{
    FoBizonylatSorStilus st;
    // The names read crosswise: a row that holds the key of a cancelled document is itself the
    // cancelling one, and a row with the key of a cancelling document has been cancelled. Both are
    // struck through, as deleted rows are.
    const bool sztorno = sor.sztornozottKod != 0;
    const bool sztornozott = sor.sztornozoKod != 0;
    st.athuzott = sor.torolve == 1 || sztorno || sztornozott;
    if (fajta == Fajta::Munkalap) {
        // Work sheets take the background of their status, white if there is none. The selected
        // row gets a darker shade of the same colour, so its status can still be told.
        const QColor alap = sor.vanStatusz ? IniFunct::ColorFromBGR(sor.szin) : QColor(Qt::white);
        st.hatter = kijelolt ? IniFunct::DarkenColor(alap, 35) : alap;
    }
    // Comes first, so an imported document is grey whether or not it is selected, cancelled or
    // unpaid.
    if (sor.cUserid.toUpper() == kImportalt) {
        st.szoveg = QColor(Qt::gray);
    } else if (!kijelolt && !sztorno && !sztornozott && !sor.tartozas.isZero()) {
        // Overdue once the due day has begun here. Only a due day of today
        // needs the moment of its start; the grid asks for every painted row.
        bool lejart = false;
        if (sor.fizHatarido.isValid()) {
            // The due date is a local calendar day, so a moment given in another time zone is
            // converted before the days are compared.
            const QDate ma = most.timeSpec() == Qt::LocalTime ? most.date() : most.toLocalTime().date();
            // With a due date of 10 May, a row is blue through 9 May and at exactly midnight, and
            // red from the first moment after that. Without a valid due date it stays blue.
            lejart = ma > sor.fizHatarido || (ma == sor.fizHatarido && most > sor.fizHatarido.startOfDay());
        }
        st.szoveg = lejart ? QColor(Qt::red) : QColor(Qt::blue);
    }
    return st;
}

// ---- the datasets ------------------------------------------------------------------------

FoBizonylatokLista::FoBizonylatokLista(TDM& dm, platform::db::Connection& conn, QObject* parent)
    : QObject(parent)
    , raktar_mozgas_fej_ZQuery(&conn, this)
    , raktar_mozgas_ZReadOnlyQuery(&conn, this)
    , raktar_mozgas_egyediZReadOnlyQuery(&conn, this)
    , raktar_mozgas_polcZReadOnlyQuery(&conn, this)
    , Raktar_mozgasZQuery(&conn, this)
    , munkalap_statuszokZQuery(&conn, this)
    , m_dm(dm)
{
    raktar_mozgas_fej_ZQuery.setName(QStringLiteral("raktar_mozgas_fej_ZQuery"));
    // Gives the query a complete statement from the start; EpitFoBizonylatFej replaces it, and the
    // :fajta parameter with it, before Megnyit opens the list.
    raktar_mozgas_fej_ZQuery.sql().setLines(FoBizonylatFejSablon());
    raktar_mozgas_fej_ZQuery.setParam(QStringLiteral("fajta"), Fajta::Szamla);
    raktar_mozgas_fej_ZQuery.setReadOnly(true);
    raktar_mozgas_fej_ZQuery.setKeyFields({QStringLiteral("kod")});
    // These names have to match the ones fejCalcFields writes through kFejMezok; the Decimal ones
    // follow in the next loop.
    for (const char* n : {"sztorno_info", "bizonylat_fajta_nev", "Ajanlat_Elfogadva", "munkalap_statusz_atadva_tetel",
                          "megjegyzes_text"})
        raktar_mozgas_fej_ZQuery.addCalculatedField(QLatin1String(n), FieldType::String);
    for (const char* n : {"kedvezmeny", "kedvezmeny_huf", "tartozas"})
        raktar_mozgas_fej_ZQuery.addCalculatedField(QLatin1String(n), FieldType::Decimal);
    raktar_mozgas_fej_ZQuery.events().onCalcFields = [this](Dataset& ds) { fejCalcFields(ds); };
    raktar_mozgas_fej_ZQuery.events().afterScroll = [this](Dataset&) { sorValtozott(); };
    // Both caches describe the fields of the structure just replaced. Kept, they would point to
    // wrong positions or to fields that are gone.
    connect(&raktar_mozgas_fej_ZQuery, &Dataset::structureChanged, this, [this] {
        m_sorMezok.clear();
        m_calcMezok.clear();
    });

    raktar_mozgas_ZReadOnlyQuery.setName(QStringLiteral("raktar_mozgas_ZReadOnlyQuery"));
    raktar_mozgas_ZReadOnlyQuery.sql().setText(FoBizonylatTetelSql());
    raktar_mozgas_ZReadOnlyQuery.addCalculatedField(QStringLiteral("megjegyzes_text"), FieldType::String);
    raktar_mozgas_ZReadOnlyQuery.addCalculatedField(QStringLiteral("egyed_info_txt"), FieldType::String);
    raktar_mozgas_ZReadOnlyQuery.events().onCalcFields = [](Dataset& ds) {
        ds.fieldByName(QStringLiteral("megjegyzes_text")).setValue(ds.fieldByName(QStringLiteral("megjegyzes")).asString());
        ds.fieldByName(QStringLiteral("egyed_info_txt")).setValue(ds.fieldByName(QStringLiteral("egyed_info")).asString());
    };

    raktar_mozgas_egyediZReadOnlyQuery.setName(QStringLiteral("raktar_mozgas_egyediZReadOnlyQuery"));
    raktar_mozgas_egyediZReadOnlyQuery.sql().setText(
        QStringLiteral("SELECT * FROM raktar_mozgas_egyedi WHERE rm_kod = :kod"));
    raktar_mozgas_polcZReadOnlyQuery.setName(QStringLiteral("raktar_mozgas_polcZReadOnlyQuery"));
    raktar_mozgas_polcZReadOnlyQuery.sql().setText(QStringLiteral("SELECT * FROM raktar_mozgas_polc WHERE rm_kod = :kod"));
    Raktar_mozgasZQuery.setName(QStringLiteral("Raktar_mozgasZQuery"));
    Raktar_mozgasZQuery.sql().setText(QStringLiteral("SELECT * FROM raktar_mozgas WHERE kod = :kod"));
    // Names the table to write to for this dataset of one single line; the queries for lines,
    // serial rows and shelf rows above have none.
    Raktar_mozgasZQuery.setUpdateTable(QStringLiteral("raktar_mozgas"));
    munkalap_statuszokZQuery.setName(QStringLiteral("munkalap_statuszokZQuery"));
    munkalap_statuszokZQuery.sql().setText(
        QStringLiteral("SELECT * FROM munkalap_statuszok WHERE hasznalatban = 1 ORDER BY statusz"));
    munkalap_statuszokZQuery.setReadOnly(true);
}

namespace {

// The fields the calculated fields of a header row read and write, in the
// order of FejMezo.
const char* const kFejMezok[] = {"sztornozott_bizonylat_kod",
                                 "sztornozott_bizonylatszam",
                                 "sztornozo_bizonylat_kod",
                                 "sztornozo_bizonylatszam",
                                 "sztorno_info",
                                 "bizonylat_fajta",
                                 "cel_bizonylat_fajta",
                                 "forras_bizonylat_fajta",
                                 "bizonylat_fajta_nev",
                                 "munkalap_statusz_atadva_tetel",
                                 "tetelek_szama",
                                 "szamlazott_tetel",
                                 "rendben",
                                 "Ajanlat_Elfogadva",
                                 "netto_kedvezmeny_huf",
                                 "netto_kedvezmeny",
                                 "kedvezmeny_huf",
                                 "kedvezmeny",
                                 "megjegyzes_text",
                                 "megjegyzes",
                                 "brutto_arbevetel_vegosszeg",
                                 "osszeg",
                                 "tartozas"};

// The values index both kFejMezok and m_calcMezok, so a new entry has to go to the same place in
// the name list. FejMezoDb stays last, as it gives the count.
enum FejMezo {
    SztornozottKod,
    SztornozottSzam,
    SztornozoKod,
    SztornozoSzam,
    SztornoInfo,
    BizonylatFajta,
    CelFajta,
    ForrasFajta,
    FajtaNev,
    AtadvaTetel,
    TetelekSzama,
    SzamlazottTetel,
    Rendben,
    AjanlatElfogadva,
    NettoKedvezmenyHuf,
    NettoKedvezmeny,
    KedvezmenyHuf,
    Kedvezmeny,
    MegjegyzesText,
    Megjegyzes,
    Brutto,
    Osszeg,
    Tartozas,
    FejMezoDb
};
// Catches a name or an enumerator missing from one of the lists. Two entries swapped in just one
// of them would still compile.
static_assert(std::size(kFejMezok) == FejMezoDb);

} // namespace

// Fills the calculated columns of one header row from the columns the statement brought, so it
// sends no further query per row. Invoice debt and offer status depend on the kind of the list,
// the kind's name on the kind of the row.
void FoBizonylatokLista::fejCalcFields(Dataset& ds)
{
    // Every listed row is calculated: each field is found by its name once
    // per structure of the list (a field keeps its object while the list
    // lives), each when first read, so a missing one fails where it did.
    if (m_calcMezok.size() != size_t(FejMezoDb)) m_calcMezok.assign(size_t(FejMezoDb), nullptr);
    const auto fld = [this, &ds](FejMezo m) -> platform::db::Field& {
        platform::db::Field*& f = m_calcMezok[size_t(m)];
        // A negative index marks a cached field that no longer has a place in the dataset, so it
        // is looked up again by name.
        if (!f || f->index() < 0) f = &ds.fieldByName(QLatin1String(kFejMezok[m]));
        return *f;
    };
    const int fajta = Szuro.Fajta;

    // The storno numbers come with the row.
    QString info;
    // The cancelling side is tested first, so it wins should both keys be set.
    if (fld(SztornozottKod).asInteger() != 0)
        info = QStringLiteral("Sztornózó (") + fld(SztornozottSzam).asString() + u')';
    else if (fld(SztornozoKod).asInteger() != 0)
        info = QStringLiteral("Sztornózott (") + fld(SztornozoSzam).asString() + u')';
    fld(SztornoInfo).setValue(info);

    // Taken from the row, because a picking register mixes several kinds and the filter's kind
    // would name them all alike.
    const int sorFajta = int(fld(BizonylatFajta).asInteger());
    QString nev = IniFunct::GetBizonylatFajtaNev(sorFajta);
    // A kind with no known name shows as empty, which also keeps the suffixes below off it.
    if (nev == QStringLiteral("?")) nev.clear();
    if (!nev.isEmpty()) {
        // The suffix shows both ends of a conversion: the proforma by its target kind, the invoice
        // by its source kind.
        if (sorFajta == Fajta::ProformaSzamla && fld(CelFajta).asInteger() == Fajta::Szamla) nev += QStringLiteral(" [számlázott]");
        else if (sorFajta == Fajta::Szamla && fld(ForrasFajta).asInteger() == Fajta::ProformaSzamla)
            nev += QStringLiteral(" [proforma számlából]");
    }
    fld(FajtaNev).setValue(nev);

    // Line count, then invoiced line count: `5 / 3` for a sheet with five lines of which three
    // have an invoiced quantity. The first number is real for work sheets and 0 in the lists of
    // other kinds.
    fld(AtadvaTetel).setValue(fld(TetelekSzama).asString() + QStringLiteral(" / ") + fld(SzamlazottTetel).asString());

    QString ajanlat;
    if (fajta == Fajta::Arajanlat) {
        switch (fld(Rendben).asInteger()) {
        case -1: ajanlat = QStringLiteral("Elutasítva"); break;
        case 0: ajanlat = QStringLiteral("Nincs státusz"); break;
        case 1: ajanlat = QStringLiteral("Elfogadva"); break;
        case 2: ajanlat = QStringLiteral("Beszámít"); break;
        default: break;
        }
    }
    fld(AjanlatElfogadva).setValue(ajanlat);

    const Decimal nulla;
    const Decimal kedvHuf = fld(NettoKedvezmenyHuf).asDecimal();
    const Decimal kedv = fld(NettoKedvezmeny).asDecimal();
    // A negative discount is shown as zero: -50 becomes 0, and 50 stays 50.
    fld(KedvezmenyHuf).setAsDecimal(kedvHuf > nulla ? kedvHuf : nulla);
    fld(Kedvezmeny).setAsDecimal(kedv > nulla ? kedv : nulla);
    fld(MegjegyzesText).setValue(fld(Megjegyzes).asString());

    Decimal tartozas;
    if (fajta == Fajta::Szamla) {
        const Decimal brutto = fld(Brutto).asDecimal();
        // The sum of payments is null when none was recorded, and then the whole gross amount is
        // owed. With 12700 gross and 5000 paid, 7700 remains; an overpaid invoice gives a negative
        // debt. In lists of other kinds the value stays zero, so those rows get no debt colour.
        tartozas = fld(Osszeg).isNull() ? brutto : brutto - fld(Osszeg).asDecimal();
    }
    fld(Tartozas).setAsDecimal(tartozas);
}

// Builds the statement anew from Szuro at each call, so a changed filter takes effect here and not
// before. After it the list stands on its first row, with that row's lines loaded unless Frissit
// is holding them back.
void FoBizonylatokLista::Megnyit()
{
    raktar_mozgas_fej_ZQuery.close();
    // A number search covers the whole year the number belongs to.
    if (!Szuro.bizonylatszam.trimmed().isEmpty()) {
        // The year's limits are written into Szuro itself, so they remain the date filter after
        // the search.
        Szuro.datum1 = QDate(Szuro.ev, 1, 1);
        Szuro.datum2 = QDate(Szuro.ev, 12, 31);
    }
    EpitFoBizonylatFej(Szuro, raktar_mozgas_fej_ZQuery);
    // Kept for support: the statement as it was last sent.
    IniFunct::WriteTempText(QStringLiteral("FoBizonylatok_Form_raktar_mozgas_fej_ZQuery.sql"),
                            raktar_mozgas_fej_ZQuery.sql().text().toUtf8(), false);
    raktar_mozgas_fej_ZQuery.open();
    // An empty list has no scroll: its (empty) lines are read here.
    if (raktar_mozgas_fej_ZQuery.isEmpty()) sorValtozott();
}

// The one path for a changed current row. The lines are loaded before the callback runs, so
// whoever listens already finds those of the new row.
void FoBizonylatokLista::sorValtozott()
{
    if (m_sorValtozasVarakozik) return;
    TetelekMegnyit();
    if (SorValtozott) SorValtozott();
}

// Reopens the list and returns to the document that was current, found by its key, since its
// position may have changed.
void FoBizonylatokLista::Frissit()
{
    const int elozo = raktar_mozgas_fej_ZQuery.isActive() ? kod() : 0;
    // With nothing to return to, a plain open does everything, the loading of the lines included.
    if (elozo == 0) {
        Megnyit();
        return;
    }
    {
        // Holds back the row change while the list reopens on its first row; otherwise that row's
        // lines would be read and announced just before the move away from it. The block ends
        // before the search, whose own scroll must get through, and the guard lowers the flag also
        // when the open fails.
        m_sorValtozasVarakozik = true;
        const auto vege = qScopeGuard([this] { m_sorValtozasVarakozik = false; });
        Megnyit();
    }
    // Not listed any more: the list stays on its first row, whose lines are read now.
    if (!raktar_mozgas_fej_ZQuery.locate(QStringLiteral("kod"), qlonglong(elozo))) sorValtozott();
}

// Gives 0 for a closed or empty list, which the callers here take as no document.
int FoBizonylatokLista::kod() const
{
    if (!raktar_mozgas_fej_ZQuery.isActive() || raktar_mozgas_fej_ZQuery.isEmpty()) return 0;
    return int(raktar_mozgas_fej_ZQuery.fieldByName(QStringLiteral("kod")).asInteger());
}

QList<int> FoBizonylatokLista::kodok()
{
    QList<int> l;
    if (!raktar_mozgas_fej_ZQuery.isActive()) return l;
    const platform::db::Field* f = raktar_mozgas_fej_ZQuery.findField(QStringLiteral("kod"));
    if (!f) return l;
    const int idx = raktar_mozgas_fej_ZQuery.fieldNames().indexOf(f->name());
    // Reads by row number and leaves the current row where it is, so no scroll is fired and no
    // lines are reloaded. The keys come in the order of the list.
    for (int r = 0; r < raktar_mozgas_fej_ZQuery.recordCount(); ++r)
        l << raktar_mozgas_fej_ZQuery.valueAt(r, idx).toInt();
    return l;
}

void FoBizonylatokLista::TetelekMegnyit()
{
    raktar_mozgas_ZReadOnlyQuery.close();
    // For an empty list the key is 0, so the lines of the document shown before are replaced and
    // not left standing.
    raktar_mozgas_ZReadOnlyQuery.setParam(QStringLiteral("kod"), qlonglong(kod()));
    raktar_mozgas_ZReadOnlyQuery.open();
}

// Takes the key of a document line, not of a header. It is not called on scrolling, so the rows
// stay those of the last line asked for.
void FoBizonylatokLista::EgyediMegnyit(int rmKod)
{
    raktar_mozgas_egyediZReadOnlyQuery.close();
    raktar_mozgas_egyediZReadOnlyQuery.setParam(QStringLiteral("kod"), qlonglong(rmKod));
    raktar_mozgas_egyediZReadOnlyQuery.open();
}

void FoBizonylatokLista::PolcMegnyit(int rmKod)
{
    raktar_mozgas_polcZReadOnlyQuery.close();
    raktar_mozgas_polcZReadOnlyQuery.setParam(QStringLiteral("kod"), qlonglong(rmKod));
    raktar_mozgas_polcZReadOnlyQuery.open();
}

// The parameter hides the method of the same name: the key used is the line's, not that of the
// current header.
void FoBizonylatokLista::RaktarMozgasMegnyit(int kod)
{
    Raktar_mozgasZQuery.close();
    Raktar_mozgasZQuery.setParam(QStringLiteral("kod"), qlonglong(kod));
    Raktar_mozgasZQuery.open();
}

void FoBizonylatokLista::StatuszokMegnyit()
{
    // Closed first, so that statuses edited meanwhile are read again.
    munkalap_statuszokZQuery.close();
    munkalap_statuszokZQuery.open();
}

// Collects what FoBizonylatSorKinezet needs of any row, not just of the current one, without
// moving the list.
FoBizonylatSorAdat FoBizonylatokLista::sorAdat(int row)
{
    // The grid asks for every painted cell: the field positions are looked
    // up once per structure of the list.
    static const char* const mezok[] = {"torolve", "sztornozott_bizonylat_kod", "sztornozo_bizonylat_kod", "c_userid",
                                        "tartozas", "fiz_hatarido", "munkalap_statusz", "szin"};
    Query& q = raktar_mozgas_fej_ZQuery;
    // Emptied when the structure changes, so the positions are searched at the first call after
    // that. The order of `mezok` is the numbering used by `v` below.
    if (m_sorMezok.empty()) {
        const QStringList names = q.fieldNames();
        for (const char* n : mezok) {
            int i = -1;
            for (int j = 0; j < names.size() && i < 0; ++j)
                if (names.at(j).compare(QLatin1String(n), Qt::CaseInsensitive) == 0) i = j;
            // A column not found is kept as -1, so it is not searched again; `v` then gives a null
            // value, which reads as 0 or empty text.
            m_sorMezok.push_back(i);
        }
    }
    const auto v = [&](int m) { return m_sorMezok[size_t(m)] < 0 ? QVariant() : q.valueAt(row, m_sorMezok[size_t(m)]); };
    FoBizonylatSorAdat a;
    a.torolve = v(0).toInt();
    a.sztornozottKod = v(1).toInt();
    a.sztornozoKod = v(2).toInt();
    a.cUserid = v(3).toString();
    const QVariant t = v(4);
    // The debt is a calculated column. If the value is not a Decimal, the default of zero stays
    // and the row gets no debt colour.
    if (t.canConvert<Decimal>()) a.tartozas = t.value<Decimal>();
    a.fizHatarido = v(5).toDate();
    const QVariant statusz = v(6);
    const QVariant szin = v(7);
    // Needs both a status and its colour: a status without a matching row in the status table
    // brings a null colour and leaves the background white.
    a.vanStatusz = !statusz.isNull() && !statusz.toString().isEmpty() && !szin.isNull();
    a.szin = szin.toLongLong();
    return a;
}

} // namespace documents::registers
