/*
 * Reads the contracts a filter selects, with their lines when asked, and turns them into the rows
 * and layout of a printed list. szerzodesListaSql builds the contracts' statement; szerzodesLista
 * runs it, fills rows and totals, then reads the lines with a second statement and hangs each on
 * its contract by key. szerzodesListaRows flattens that list into report rows, and
 * szerzodesListaReport describes the columns showing them, the two meeting through the field names
 * of szerzodesMezok(). The same filter belongs to reading and layout, since its tetelek flag
 * decides both whether lines are read and whether their columns are printed.
 */
#include "crm/contracts/contract_list.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analyses/lista_report.h"
#include "crm/contracts/contracts.h"
#include "data/ini_funct_text.h"
#include "platform/db/connection.h"
#include "platform/db/plan_scopes.h"
#include "platform/db/result.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

using platform::Decimal;

namespace crm {

namespace {

// The typed text is escaped first, so a % or _ in it is matched as itself; only the % added at the
// end is a wildcard. An empty filter becomes "%", which any non-null text matches.
QString prefix(const QString& text) { return IniFunct::EscapeLike(text) + QLatin1Char('%'); }

// The values of one result column, each distinct text read once while the
// column keeps repeating them (towns, streets, payment methods, VAT rates,
// the amounts of a monthly fee); a column of ever new texts (names, numbers)
// soon stops being looked up. The texts it remembers point into the result,
// which must outlive it.
template <class T>
class Tar {
public:
    // Returns the value of the text at p, calling make only for a text not met before. The key is
    // a view of the caller's bytes, not a copy, so a hit costs no allocation. The same bytes must
    // mean the same value, which is why every column has a Tar of its own.
    template <class Make>
    T ertek(const char* p, int n, Make&& make)
    {
        // Once the column has been given up, every value is made afresh and nothing is remembered.
        if (m_ki) return make(p, n);
        auto [it, uj] = m_tar.try_emplace(std::string_view(p, size_t(n)));
        if (uj) {
            it->second = make(p, n);
            ++m_uj;
        }
        // Copied out before the check below, because clearing the map destroys the entry that the
        // iterator points at.
        T ki = it->second;
        // The decision falls once, on the 256th read: with 129 or more distinct texts among them
        // the cache is dropped, with 128 or fewer it is kept for good, as the counter passes 256
        // only once.
        if (++m_olvasas == 256 && m_uj > 128) {
            m_ki = true;
            m_tar.clear();
        }
        return ki;
    }

private:
    std::unordered_map<std::string_view, T> m_tar;
    // Reads made through the cache, and how many of them met a new text.
    int m_olvasas = 0, m_uj = 0;
    bool m_ki = false;
};

// The texts of one column. A null cell gives a null QString and does not count as a read; an empty
// but non-null text goes through the cache like any other.
class SzovegTar : public Tar<QString> {
public:
    QString szoveg(const char* p, int n)
    {
        if (!p) return {};
        return ertek(p, n, [](const char* t, int h) { return QString::fromUtf8(t, h); });
    }
};

// An exact number of a numeric column; null reads as 0.
class SzamTar : public Tar<Decimal> {
public:
    // The cell's text is only the key; the number itself comes from the result's own conversion of
    // that row and column, so a repeated amount is converted once.
    Decimal szam(const platform::db::Result& r, int row, int column)
    {
        int n = 0;
        const char* p = r.cell(row, column, n);
        if (!p) return Decimal();
        return ertek(p, n, [&](const char*, int) { return r.asDecimal(row, column); });
    }
};

} // namespace

// Builds the statement and its parameters side by side, so that no filter value is ever written
// into the SQL text. The address joins are left joins with COALESCE on each field: a contract
// without an address of its own gets the partner's, and an address row with only its street
// missing takes just the street from the partner.
SzerzodesListaSql szerzodesListaSql(const SzerzodesListaSzuro& s)
{
    // The description is always $1, even when empty, so the WHERE stands and each later condition
    // can begin with "and".
    QStringList where{QStringLiteral("   WHERE upper(f.leiras) like upper($1)")};
    QVariantList params{prefix(s.leiras)};
    // Appends the value and returns the placeholder of its position. With a description, a
    // contract number and a partner given, the number becomes $2 and the partner $3. The order of
    // the calls is therefore the order of the parameters.
    const auto bind = [&](const QVariant& v) {
        params << v;
        return QStringLiteral("$%1").arg(params.size());
    };
    // Adds a prefix condition for one column and nothing for an empty filter. The column name is
    // spliced into the SQL, so it has to be a fixed name as in the calls below.
    const auto text = [&](const char* column, const QString& value) {
        if (value.isEmpty()) return;
        where << QStringLiteral("   and upper(f.%1) like upper(%2)").arg(QLatin1String(column), bind(prefix(value)));
    };
    text("reszletei", s.reszletei);
    text("szam", s.szam);
    text("megjegyzes", s.megjegyzes);
    text("zaradek", s.zaradek);
    if (s.partner != 0) where << QStringLiteral("     and f.partner_kod = %1::integer").arg(bind(s.partner));
    if (s.fizetesmod != 0) where << QStringLiteral("     and f.fizetesmod_kod = %1::integer").arg(bind(s.fizetesmod));
    // Tested with >= 0, not <> 0, because 0 is a real choice here (arrears) and -1 means no
    // condition.
    if (s.elore >= 0) where << QStringLiteral("     and f.elore_szamlazas = %1::integer").arg(bind(s.elore));
    if (s.idoszak != 0) where << QStringLiteral("     and f.vonatkozo_idoszak = %1::integer").arg(bind(s.idoszak));
    // The two choices leave a gap between them: for 2024 a contract that ended on 30 June 2024 is
    // neither active (its end is before 31 December) nor inactive (its end is not before 1
    // January), and only Minden lists it. The year has to be set for both, since QDate has no year
    // 0.
    if (s.teljesseg == SzerzodesListaSzuro::Teljesseg::Aktiv) {
        // In force at the end of the year.
        const QString d = bind(QDate(s.ev, 12, 31));
        where << QStringLiteral("  and ((f.vege is NULL) or (f.vege >= %1::date)) and (f.kezdete <= %1::date)").arg(d);
    } else if (s.teljesseg == SzerzodesListaSzuro::Teljesseg::Inaktiv) {
        // Ended before the year.
        where << QStringLiteral("  and ((f.vege is not NULL) and (f.vege < %1::date))").arg(bind(QDate(s.ev, 1, 1)));
    }
    // The contract's key closes every ordering, so contracts with equal names and dates keep the
    // same order from run to run.
    const QString order = s.sorrend == SzerzodesListaSzuro::Sorrend::Nev ? QStringLiteral("   ORDER BY p.nev, f.kod")
                          : s.sorrend == SzerzodesListaSzuro::Sorrend::LeirasNev
                              ? QStringLiteral("   ORDER BY f.leiras, p.nev, f.kod")
                              : QStringLiteral("   ORDER BY f.kezdete, p.nev, f.kod");
    // One row per contract: the invoice e-mail is the lowest-code address
    // marked as recipient, however many are.
    const QString sql = QStringList{
        QStringLiteral("select f.kod, f.partner_kod, f.szam, f.leiras, f.kezdete, f.vege, f.lejarta, f.vonatkozo_idoszak, "
                       "f.fizetesi_hatarido_napban, f.netto_arbevetel_vegosszeg, f.brutto_arbevetel_vegosszeg, "
                       "p.nev as partner_nev, fm.lang_0000040e as fizetesmod_str,"),
        QStringLiteral("  COALESCE(pc_posta.iszam, p.iszam) as posta_cim_iszam, COALESCE(pc_posta.telepules, p.telepules) "
                       "as posta_cim_telepules, COALESCE(pc_posta.cim, p.cim) as posta_cim_utca,"),
        QStringLiteral("  COALESCE(pc_szla.iszam, p.iszam) as szamlazasi_cim_iszam, COALESCE(pc_szla.telepules, p.telepules) "
                       "as szamlazasi_cim_telepules, COALESCE(pc_szla.cim, p.cim) as szamlazasi_cim_utca,"),
        QStringLiteral("  (SELECT pe.email FROM partner_emailtar pe WHERE pe.partner_kod = f.partner_kod AND "
                       "pe.szamla_cimzett = 1 ORDER BY pe.kod LIMIT 1) as szamla_cimzett_email"),
        QStringLiteral("  from szerzodes_fej f INNER JOIN partner p ON p.kod = f.partner_kod"),
        QStringLiteral("  LEFT JOIN partner_cimtar pc_szla ON f.partner_szamlazasi_cim <> 0 AND pc_szla.kod = f.partner_szamlazasi_cim"),
        QStringLiteral("  LEFT JOIN partner_cimtar pc_posta ON f.partner_posta_cim <> 0 AND pc_posta.kod = f.partner_posta_cim"),
        QStringLiteral("  LEFT JOIN fizetesmod fm ON fm.kod = f.fizetesmod_kod")}
                            .join(QLatin1Char('\n'))
                        + QLatin1Char('\n') + where.join(QLatin1Char('\n')) + QLatin1Char('\n') + order;
    return {sql, params};
}

// szerzodesLista reads these columns by number (0 the contract's key, 1 net, 2 gross, 3 remark, 4
// item name, 5 VAT), so their order here is fixed. Left joins keep a line whose item or VAT rate
// is not found. Sorting by fej_kod lets the lines be matched to the contracts in one walk, and
// s.kod sets their order within a contract.
QString szerzodesListaTetelekSql()
{
    return QStringLiteral("select s.fej_kod, s.netto_arbevetel, s.brutto_arbevetel, s.megjegyzes, "
                          "t.lang_0000040e as tetel_nev, a.afakulcs as afa from szerzodes s "
                          "LEFT JOIN tetel t ON t.kod = s.tetel_kod LEFT JOIN afa_kulcs a ON a.kod = s.afakulcs "
                          "where s.fej_kod = ANY($1::bigint[]) order by s.fej_kod, s.kod");
}

// Runs in two stages: the contracts in the order asked for, with a note of each key's place, then
// their lines in key order, matched through those notes. Neither stage sends a statement per
// contract.
SzerzodesLista szerzodesLista(platform::db::Connection& db, const SzerzodesListaSzuro& s)
{
    const SzerzodesListaSql st = szerzodesListaSql(s);
    SzerzodesLista out;
    // Has to live as long as the caches declared below, whose keys point into its cells.
    const auto r = db.exec(st.sql, st.params);
    ++out.statements;
    // Each contract's key with its place in the list, by key: the lines come
    // in the order of their contracts' keys and are matched walking along.
    std::vector<std::pair<int, int>> hely;
    // The listed contracts' keys, sent as a typed integer array: the server
    // then reads the lines' condition as given when it plans the statement.
    QVariantList kodok;
    // Columns found by name once, read by number on every row.
    const auto col = [&](const char* c) { return r.requireColumn(QLatin1String(c)); };
    // A column missing from the statement is met here, before the first row is read.
    const int cKod = col("kod"), cPartnerKod = col("partner_kod"), cPartnerNev = col("partner_nev"), cSzam = col("szam"),
              cLeiras = col("leiras"), cEmail = col("szamla_cimzett_email"), cIdoszak = col("vonatkozo_idoszak"),
              cFizetesmod = col("fizetesmod_str"), cKezdete = col("kezdete"), cVege = col("vege"),
              cLejarta = col("lejarta"), cHatarido = col("fizetesi_hatarido_napban"),
              cNetto = col("netto_arbevetel_vegosszeg"), cBrutto = col("brutto_arbevetel_vegosszeg"),
              cPostaIszam = col("posta_cim_iszam"), cPostaTelepules = col("posta_cim_telepules"),
              cPostaUtca = col("posta_cim_utca"), cSzlaIszam = col("szamlazasi_cim_iszam"),
              cSzlaTelepules = col("szamlazasi_cim_telepules"), cSzlaUtca = col("szamlazasi_cim_utca");
    out.sorok.reserve(r.rowCount());
    hely.reserve(r.rowCount());
    kodok.reserve(r.rowCount());
    // Text columns read straight from the server's text (a repeated text
    // made once), others as asString() gives them.
    std::vector<char> szoveges(size_t(r.columnCount()));
    // Marks the columns that may be taken as raw text; str() below asks this for each cell.
    for (int c = 0; c < r.columnCount(); ++c) szoveges[size_t(c)] = r.columnType(c) == platform::db::FieldType::String;
    // One cache per result column, indexed by the column's number; those of columns never read as
    // text stay empty.
    std::vector<SzovegTar> tarak(size_t(r.columnCount()));
    std::vector<SzamTar> szamok(size_t(r.columnCount()));
    for (int i = 0; i < r.rowCount(); ++i) {
        const auto str = [&](int c) {
            if (!szoveges[size_t(c)]) return r.isNull(i, c) ? QString() : r.asString(i, c);
            int n = 0;
            const char* p = r.cell(i, c, n);
            return tarak[size_t(c)].szoveg(p, n);
        };
        const auto date = [&](int c) { return r.isNull(i, c) ? QDate() : r.asDate(i, c); };
        const auto num = [&](int c) { return szamok[size_t(c)].szam(r, i, c); };
        // Made in its place in the list (reserved above), not moved there.
        SzerzodesListaSor& sor = out.sorok.emplace_back();
        sor.kod = int(r.asInteger(i, cKod));
        sor.partner_kod = int(r.asInteger(i, cPartnerKod));
        sor.partner_nev = str(cPartnerNev);
        sor.szam = str(cSzam);
        sor.leiras = str(cLeiras);
        sor.szamla_cimzett_email = str(cEmail);
        sor.idoszak_szoveg = r.isNull(i, cIdoszak) ? QString() : idoszakSzoveg(int(r.asInteger(i, cIdoszak)));
        sor.fizetesmod_str = str(cFizetesmod);
        sor.kezdete = date(cKezdete);
        sor.vege = date(cVege);
        sor.lejarta = date(cLejarta);
        sor.fizetesi_hatarido_napban = r.isNull(i, cHatarido) ? 0 : int(r.asInteger(i, cHatarido));
        sor.netto_arbevetel_vegosszeg = num(cNetto);
        sor.brutto_arbevetel_vegosszeg = num(cBrutto);
        sor.posta_cim_iszam = str(cPostaIszam);
        sor.posta_cim_telepules = str(cPostaTelepules);
        sor.posta_cim_utca = str(cPostaUtca);
        // Without addresses of its own both groups show the partner's: the
        // same text is shared, not made twice.
        const auto ugyanaz = [&](int a, int b) {
            // Compares the raw bytes of two cells, lengths first. A null on either side counts as
            // different, and str() then reads the billing cell by itself.
            int la = 0, lb = 0;
            const char* ta = r.cell(i, a, la);
            const char* tb = r.cell(i, b, lb);
            return ta && tb && la == lb && std::memcmp(ta, tb, size_t(la)) == 0;
        };
        sor.szamlazasi_cim_iszam = ugyanaz(cPostaIszam, cSzlaIszam) ? sor.posta_cim_iszam : str(cSzlaIszam);
        sor.szamlazasi_cim_telepules =
            ugyanaz(cPostaTelepules, cSzlaTelepules) ? sor.posta_cim_telepules : str(cSzlaTelepules);
        sor.szamlazasi_cim_utca = ugyanaz(cPostaUtca, cSzlaUtca) ? sor.posta_cim_utca : str(cSzlaUtca);
        // Added up from the contracts' own totals, not from their lines, so the sums are the same
        // whether or not the lines are read.
        out.netto += sor.netto_arbevetel_vegosszeg;
        out.brutto += sor.brutto_arbevetel_vegosszeg;
        // The place is kept beside the key because the list is sorted by name, description or
        // date, while the lines arrive by key.
        hely.emplace_back(sor.kod, int(out.sorok.size()) - 1);
        // Widened to 64 bits to fit the bigint[] the lines' statement casts its parameter to.
        kodok << qlonglong(sor.kod);
    }
    // With no contract listed there is nothing to ask for, and the walk below counts on at least
    // one entry in hely.
    if (s.tetelek && !out.sorok.isEmpty()) {
        // Every listed contract's lines at once. Planned with the keys at
        // every run: a plan kept from earlier runs would be made for a
        // handful of keys, whatever the list holds now (three contracts or
        // every contract of the firm).
        const auto t = [&] {
            // Lives only until the lambda returns, so it covers this one statement and no later
            // one.
            const platform::db::FreshPlans fresh;
            return db.exec(szerzodesListaTetelekSql(), {QVariant(kodok)});
        }();
        ++out.statements;
        // Each contract's lines counted first, so its list is made once.
        std::sort(hely.begin(), hely.end());
        // The place in the list of each line's contract, -1 while none is found. For contracts
        // listed with keys 9, 4, 7 the sorted hely is (4,1), (7,2), (9,0); lines with the keys 4,
        // 4, 9 then give 1, 1, 0 here and the counts 1, 2, 0 in darab.
        std::vector<int> helye(size_t(t.rowCount()), -1);
        std::vector<int> darab(size_t(out.sorok.size()), 0);
        auto at = hely.cbegin();
        for (int i = 0; i < t.rowCount(); ++i) {
            const int kod = int(t.asInteger(i, 0));
            // Onwards from the last line's contract; back to the start only
            // if the lines came in some other order.
            if (at == hely.cend() || at->first > kod) at = hely.cbegin();
            // Searches with place -1, which sorts before any real place, so the search stops at
            // the key's own entry if there is one and otherwise at the next higher key or the end.
            if (at->first != kod) at = std::lower_bound(at, hely.cend(), std::pair<int, int>(kod, -1));
            // A line whose contract is not in the list keeps its -1 and is passed over below.
            if (at == hely.cend() || at->first != kod) continue;
            helye[size_t(i)] = at->second;
            ++darab[size_t(at->second)];
        }
        // Reserved only where lines exist, so a contract without lines allocates nothing.
        for (int k = 0; k < int(darab.size()); ++k)
            if (darab[size_t(k)] > 0) out.sorok[k].tetelek.reserve(darab[size_t(k)]);
        // One buffer for all joined texts; it keeps its capacity from line to line.
        std::string szoveg;
        SzamTar netto, brutto, afa;
        for (int i = 0; i < t.rowCount(); ++i) {
            const int k = helye[size_t(i)];
            if (k < 0) continue;
            SzerzodesListaTetel tl;
            // The item's name, and "; " and the remark when there is one, made at once.
            int nevHossz = 0, megjHossz = 0;
            const char* nev = t.cell(i, 4, nevHossz);
            const char* megj = t.cell(i, 3, megjHossz);
            // Length 0 covers both a missing and an empty remark, and the "; " is then left out.
            // An item "Hosting" with the remark "Q1" reads "Hosting; Q1", and without a remark
            // just "Hosting".
            if (megjHossz == 0) {
                tl.Teljes_szoveg = nev ? QString::fromUtf8(nev, nevHossz) : QString();
            } else {
                szoveg.assign(nev ? nev : "", size_t(nevHossz)).append("; ").append(megj, size_t(megjHossz));
                tl.Teljes_szoveg = QString::fromUtf8(szoveg.data(), qsizetype(szoveg.size()));
            }
            tl.netto_arbevetel = netto.szam(t, i, 1);
            tl.brutto_arbevetel = brutto.szam(t, i, 2);
            tl.afa = afa.szam(t, i, 5);
            // The lines came sorted by key within each contract, so appending keeps that order.
            out.sorok[k].tetelek.push_back(std::move(tl));
        }
    }
    return out;
}

// The five text filters are always named, even when empty; the others appear only when they
// restrict the list. Partner and payment method are decided by their codes but printed by the
// names in the filter, so the caller fills in both.
QString szerzodesListaSzuroSor(const SzerzodesListaSzuro& s)
{
    QStringList parts{QStringLiteral("Leírás: ") + s.leiras, QStringLiteral("Részletek: ") + s.reszletei,
                      QStringLiteral("Szerződés száma: ") + s.szam, QStringLiteral("Megjegyzes: ") + s.megjegyzes,
                      QStringLiteral("Záradék: ") + s.zaradek};
    if (s.partner != 0) parts << QStringLiteral("Partner: ") + s.partnerNev;
    if (s.fizetesmod != 0) parts << QStringLiteral("Fizetésmód: ") + s.fizetesmodNev;
    if (s.elore == 1) parts << QStringLiteral("Előre számlázás");
    if (s.elore == 0) parts << QStringLiteral("Hátra számlázás");
    if (s.idoszak != 0) parts << QStringLiteral("Időszak: ") + idoszakSzoveg(s.idoszak);
    return parts.join(QStringLiteral("; "));
}

} // namespace crm

namespace crm {

namespace {

// The report's fields, in the order of szerzodesMezok().
enum Mezo {
    // Each value is an index into szerzodesMezok(), from PartnerNev = 0 to TetelBrutto = 16, and
    // the row reader switches on it. A field put into the middle of one has to go to the same
    // place in the other, or every later column shows its neighbour's value.
    PartnerNev, Szam, Kezdete, SzamlaCimzettEmail, IdoszakSzoveg, NettoVegosszeg, BruttoVegosszeg, PostaIszam,
    PostaTelepules, PostaUtca, SzamlazasiIszam, SzamlazasiTelepules, SzamlazasiUtca, Egyeb, TeljesSzoveg, TetelNetto,
    TetelBrutto
};

const QStringList& szerzodesMezok()
{
    static const QStringList f{
        QStringLiteral("partner_nev"),         QStringLiteral("szam"),                QStringLiteral("kezdete"),
        QStringLiteral("szamla_cimzett_email"), QStringLiteral("idoszak_szoveg"),     QStringLiteral("netto_arbevetel_vegosszeg"),
        QStringLiteral("brutto_arbevetel_vegosszeg"), QStringLiteral("posta_cim_iszam"), QStringLiteral("posta_cim_telepules"),
        QStringLiteral("posta_cim_utca"),      QStringLiteral("szamlazasi_cim_iszam"), QStringLiteral("szamlazasi_cim_telepules"),
        QStringLiteral("szamlazasi_cim_utca"), QStringLiteral("egyeb"),                QStringLiteral("Teljes_szoveg"),
        QStringLiteral("tetel_netto"),         QStringLiteral("tetel_brutto")};
    return f;
}

// "yyyy.MM.dd.", written digit by digit: three dates on every listed contract.
QString datum(const QDate& d)
{
    // An open-ended contract has no end date, and prints as empty text.
    if (!d.isValid()) return {};
    int y = 0, m = 0, n = 0;
    d.getDate(&y, &m, &n);
    // Four digits are all the code below can write, so other years go to Qt's own formatting.
    if (y < 1 || y > 9999) return d.toString(QStringLiteral("yyyy.MM.dd."));
    // For 7 March 2024 the year's digits come from 2024 / 1000 = 2, 20 % 10 = 0, 202 % 10 = 2 and
    // 2024 % 10 = 4, which gives "2024.03.07.". Month and day always take two digits.
    const char16_t t[] = {char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                          char16_t(u'0' + y % 10),   u'.',
                          char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),
                          u'.',                      char16_t(u'0' + n / 10),
                          char16_t(u'0' + n % 10),   u'.'};
    // The array has no terminating zero, so its length of 11 is passed along.
    return QString(reinterpret_cast<const QChar*>(t), 11);
}

} // namespace

// Lays the contracts and their lines out as one flat run of rows. Two contracts, the first with
// two lines and the second with none, give four: (0,-1), (0,0), (0,1), (1,-1).
std::unique_ptr<platform::report::MemoryDataSource> szerzodesListaRows(const SzerzodesLista& lista)
{
    auto out = std::make_unique<platform::report::MemoryDataSource>(szerzodesMezok());
    // Each report row names its contract and, for a line's row, the line
    // (-1 on the contract's own row); the values are made from the list (a
    // shared copy) when read, not held per cell.
    struct Hely {
        int szerzodes, tetel;
    };
    std::vector<Hely> helyek;
    qsizetype n = lista.sorok.size();
    for (const SzerzodesListaSor& s : lista.sorok) n += s.tetelek.size();
    helyek.reserve(size_t(n));
    for (int k = 0; k < int(lista.sorok.size()); ++k) {
        helyek.push_back({k, -1});
        for (int j = 0; j < int(lista.sorok[k].tetelek.size()); ++j) helyek.push_back({k, j});
    }
    // Taken before the call below, which moves helyek into the lambda: the order in which
    // arguments are evaluated is not fixed, so its size could already be gone there.
    const int count = int(helyek.size());
    // The reader owns its copy of the list and the index, so the data source does not depend on
    // the caller's list staying alive.
    out->setRowReader(count, [sorok = lista.sorok, helyek = std::move(helyek)](int row, int field) -> QVariant {
        const Hely h = helyek[size_t(row)];
        const SzerzodesListaSor& s = sorok[h.szerzodes];
        if (h.tetel >= 0) {
            const SzerzodesListaTetel& t = s.tetelek[h.tetel];
            switch (field) {
            // Empty on a line's row; repeating the contract's amounts here would add them to the
            // column totals once more for every line.
            case NettoVegosszeg: case BruttoVegosszeg: return QVariant();
            case TeljesSzoveg: return t.Teljes_szoveg;
            case TetelNetto: return QVariant::fromValue(t.netto_arbevetel);
            case TetelBrutto: return QVariant::fromValue(t.brutto_arbevetel);
            default: return QString();
            }
        }
        switch (field) {
        case PartnerNev: return s.partner_nev;
        case Szam: return s.szam;
        case Kezdete: return datum(s.kezdete);
        case SzamlaCimzettEmail: return s.szamla_cimzett_email;
        case IdoszakSzoveg: return s.idoszak_szoveg;
        case NettoVegosszeg: return QVariant::fromValue(s.netto_arbevetel_vegosszeg);
        case BruttoVegosszeg: return QVariant::fromValue(s.brutto_arbevetel_vegosszeg);
        case PostaIszam: return s.posta_cim_iszam;
        case PostaTelepules: return s.posta_cim_telepules;
        case PostaUtca: return s.posta_cim_utca;
        case SzamlazasiIszam: return s.szamlazasi_cim_iszam;
        case SzamlazasiTelepules: return s.szamlazasi_cim_telepules;
        case SzamlazasiUtca: return s.szamlazasi_cim_utca;
        // Gives for example "Hosting; Átutalás 8 nap; 2024.12.31.; 2025.01.31."; a missing date
        // leaves its place empty between the separators. The fixed pieces come to 11 characters,
        // within the 12 reserved for them.
        case Egyeb: {
            // Put together in one text, not a new one for every piece.
            const QString nap = QString::number(s.fizetesi_hatarido_napban), vege = datum(s.vege),
                          lejarta = datum(s.lejarta);
            QString t;
            t.reserve(s.leiras.size() + s.fizetesmod_str.size() + nap.size() + vege.size() + lejarta.size() + 12);
            t.append(s.leiras).append(u"; ").append(s.fizetesmod_str).append(u' ').append(nap).append(u" nap; ");
            t.append(vege).append(u"; ").append(lejarta);
            return t;
        }
        case TeljesSzoveg: return QString();
        // Reached on a contract's row by the lines' net and gross columns, which stay empty there.
        default: return QVariant();
        }
    });
    return out;
}

// Builds the layout only; the rows are made separately by szerzodesListaRows. Every field name
// given to a column has to be one of szerzodesMezok().
std::unique_ptr<platform::report::Report> szerzodesListaReport(const SzerzodesListaSzuro& s)
{
    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Szerződések");
    l.fekvo = true;
    const QString maszk = QStringLiteral("### ### ### ##0.00");
    l.oszlopok = {analyses::szovegOszlop(1, QStringLiteral("Partner"), QStringLiteral("partner_nev")),
                  analyses::szovegOszlop(2, QStringLiteral("Szerz.sz."), QStringLiteral("szam")),
                  analyses::szovegOszlop(3, QStringLiteral("Kezdete"), QStringLiteral("kezdete")),
                  analyses::szovegOszlop(4, QStringLiteral("Email"), QStringLiteral("szamla_cimzett_email")),
                  analyses::szovegOszlop(5, QStringLiteral("Időszak"), QStringLiteral("idoszak_szoveg")),
                  {6, QStringLiteral("Nettó összeg"), QStringLiteral("netto_arbevetel_vegosszeg"), maszk, true, true},
                  {7, QStringLiteral("Bruttó összeg"), QStringLiteral("brutto_arbevetel_vegosszeg"), maszk, true, true},
                  analyses::szovegOszlop(8, QStringLiteral("Posta Iszam"), QStringLiteral("posta_cim_iszam")),
                  analyses::szovegOszlop(9, QStringLiteral("Posta Település"), QStringLiteral("posta_cim_telepules")),
                  analyses::szovegOszlop(10, QStringLiteral("Posta Utca"), QStringLiteral("posta_cim_utca")),
                  analyses::szovegOszlop(11, QStringLiteral("Szla Iszam"), QStringLiteral("szamlazasi_cim_iszam")),
                  analyses::szovegOszlop(12, QStringLiteral("Szla Település"), QStringLiteral("szamlazasi_cim_telepules")),
                  analyses::szovegOszlop(13, QStringLiteral("Szla Utca"), QStringLiteral("szamlazasi_cim_utca"))};
    // The optional columns keep their numbers whatever else is chosen: with lines but without the
    // other data, column 13 is followed by 15.
    if (s.egyeb) l.oszlopok.push_back(analyses::szovegOszlop(14, QStringLiteral("Leírás, fizetésmód, vége, lejárta"),
                                                           QStringLiteral("egyeb")));
    if (s.tetelek) {
        l.oszlopok.push_back(analyses::szovegOszlop(15, QStringLiteral("Tétel"), QStringLiteral("Teljes_szoveg")));
        l.oszlopok.push_back({16, QStringLiteral("Tétel nettó"), QStringLiteral("tetel_netto"), maszk, false, true});
        l.oszlopok.push_back({17, QStringLiteral("Tétel bruttó"), QStringLiteral("tetel_brutto"), maszk, false, true});
    }
    auto r = analyses::listaReport(l);
    r->title = l.cim;
    analyses::setFejSzovegek(*r, QStringLiteral("/ a lista magyarnyelvű megnevezés alfabetikus sorrendjében készült /"),
                             szerzodesListaSzuroSor(s));
    return r;
}

} // namespace crm
