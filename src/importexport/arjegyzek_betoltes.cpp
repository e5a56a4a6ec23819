/*
 * Matches the rows of a price list file to the items by a chosen identifier, stores the result in
 * _temp_betoltendo_arjegyzek and reprices the items from there. The calls build on each other:
 * fajl reads the sheet, the caller picks the two columns, betolt matches and stores, lista shows
 * old and new prices, atarazas writes them and lezar removes the stored rows. The run number
 * m_alkalom marks this object's rows in the shared table. The filter and the sort order come from
 * szuro and rend in the load, the list and the repricing alike.
 */
#include "importexport/arjegyzek_betoltes.h"

#include <algorithm>
#include <climits>

#include <QtCore/QFileInfo>
#include <QtCore/QHash>

#include "data/dm_connection.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "settings/bulk/tetel_sor_nevek.h"

namespace importexport {

using platform::Decimal;

namespace {

// The item fields an identifier can be compared with, as text.
constexpr const char* kMezok[] = {"tetel.lang_0000040e", "tetel.sor2", "tetel.sor3", "tetel.sor4",
                                  "tetel.szoveges_kod", "tetel.kod::text"};

// Takes a numeric cell as it is, otherwise the text of its value, or the shown text when the value
// is blank. The plain number form is tried before the Hungarian one, so a text both accept is read
// as plain. Unreadable text gives zero, which betolt stores as NullaAr.
Decimal ar(const platform::cells::Cell& c)
{
    if (auto n = c.number()) return *n;
    const QString t = c.value.trimmed().isEmpty() ? c.shown.trimmed() : c.value.trimmed();
    if (auto d = Decimal::parse(t)) return *d;
    if (auto d = Decimal::parseHungarian(t)) return *d;
    return {};
}

// Not trimmed here: the dBase branch of betolt stores the identifier as the file has it, and the
// callers trim for the comparison.
QString szoveg(const platform::cells::Cell& c)
{
    return c.value.isEmpty() ? c.shown : c.value;
}

// Four decimals, halves to the even digit: 1.00005 becomes 1.0000 and 1.00015 becomes 1.0002. The
// UPDATE in atarazas rounds the same way, so the list shows the prices that will be written.
Decimal kerek(const Decimal& d) { return d.rounded(4, platform::RoundingMode::HalfEven); }

} // namespace

ArjegyzekBetoltes::ArjegyzekBetoltes(TDM& dm)
    : m_dm(dm)
{
}

// The order has to match kMezok, because the index chosen from this list is the azonositoMezo that
// mezoKifejezes looks up there.
QStringList ArjegyzekBetoltes::azonositoMezok()
{
    return {QStringLiteral("lang_0000040e"), QStringLiteral("sor2"),         QStringLiteral("sor3"),
            QStringLiteral("sor4"),          QStringLiteral("szoveges_kod"), QStringLiteral("kod")};
}

QString ArjegyzekBetoltes::mezoKifejezes() const
{
    // The result is pasted into SQL text, so it comes from the fixed list only. An index outside 0
    // to 5 is drawn to the nearer end: 7 gives the last entry.
    return QString::fromLatin1(kMezok[qBound(0, azonositoMezo, 5)]);
}

// Draws the run number at first use and keeps it until lezar; 0 means none drawn yet. Two loads at
// the same time have different numbers and do not touch each other's rows.
int ArjegyzekBetoltes::alkalom()
{
    if (m_alkalom == 0)
        m_alkalom = int(mainConnectionOf(m_dm).exec(QStringLiteral("SELECT nextval('_temp_betoltendo_arjegyzek_alkalom_seq')"))
                            .asInteger(0, 0));
    return m_alkalom;
}

QString ArjegyzekBetoltes::betoltesKerdes()
{
    return QStringLiteral("Árazási folyamat előkészítése, adatok betöltése kezdődhet\r"
                          "(esetleges korábbi előkészített adatok törlődnek!)");
}

QString ArjegyzekBetoltes::atarazasKerdes()
{
    return QStringLiteral("Az \"Új ár rendben\" státuszú tételek átárazhatók?");
}

QString ArjegyzekBetoltes::keszUzenet()
{
    return QStringLiteral("Átárazás elkészült! Az átárazó ablak automatikusan bezáródik ...");
}

std::optional<QStringList> ArjegyzekBetoltes::fajl(const QString& utvonal, QString* hiba)
{
    // The extension also decides how betolt matches: DBF and DB files row by row against the
    // items, others item by item against the rows.
    const QString kit = QFileInfo(utvonal).suffix().toUpper();
    m_dbase = kit == u"DBF" || kit == u"DB";
    m_sheet = platform::cells::ReadFirstSheet(utvonal, {}, hiba);
    if (!m_sheet) return std::nullopt;
    QStringList nevek;
    // The first row holds the column names and the first blank one ends them: "A", "B", "", "C"
    // gives two names. The loop relies on cell() giving blank text past the last column.
    for (int c = 0; !m_sheet->cell(0, c).trimmed().isEmpty(); ++c) nevek << m_sheet->cell(0, c).trimmed();
    // Column numbers chosen for an earlier file mean nothing in this one. Until the caller sets
    // both, betolt returns an empty result.
    azonositoOszlop = arOszlop = -1;
    return nevek;
}

// Appends its values to `params` and refers to them by position, so a caller has to put its own
// $1, $2 in the list before the call. Only items in use pass.
QString ArjegyzekBetoltes::szuro(QVariantList& params) const
{
    QString w = QStringLiteral(" WHERE tetel.hasznalatban > 0") + csoportosSzuroFeltetel(szurok, params);
    const std::pair<const char*, const QString*> tovabbi[] = {
        {"tetel_azonosito_kod", &vtsz}, {"besorolas", &besorolas}, {"kapcsolt_fokonyviszam", &fokonyviszam}};
    for (const auto& [oszlop, s] : tovabbi) {
        if (s->isEmpty()) continue;
        // A match on the beginning, without regard to case: "ab" finds "AB12" but not "1AB". The
        // column names come from the fixed list above and the text goes in as a parameter.
        w += QStringLiteral(" AND upper(tetel.%1) LIKE upper(%2::text)")
                 .arg(QLatin1String(oszlop), bulk::param(params, platform::db::likePattern(*s) + u'%'));
    }
    return w;
}

// The item key at the end settles ties, so items with equal names keep one order from query to
// query. Numbers 4 and 5 stand for other columns than in kMezok.
QString ArjegyzekBetoltes::rend() const
{
    static const char* const r[] = {"tetel.lang_0000040e", "tetel.sor2", "tetel.sor3", "tetel.sor4",
                                    "tetel.tetel_azonosito_kod", "tetel.kapcsolt_fokonyviszam"};
    return QStringLiteral(" ORDER BY ") + QLatin1String(r[qBound(0, sorrend, 5)]) + QStringLiteral(", tetel.kod");
}

// Matches in memory first and then replaces the run's rows in one transaction. `halad` gets the
// rows done and the total, and stops the matching by returning false.
ArjegyzekBetoltes::Betoltes ArjegyzekBetoltes::betolt(const std::function<bool(int, int)>& halad)
{
    Betoltes b;
    if (!m_sheet || azonositoOszlop < 0 || arOszlop < 0) return b;
    const int run = alkalom();
    platform::db::Connection& c = mainConnectionOf(m_dm);

    // The filtered items with their identifier.
    QVariantList params{egysegarKod};
    // The join leaves out items that have no price row of the chosen kind, as there would be
    // nothing to reprice. A missing identifier becomes an empty text, which is matched to nothing.
    const auto tetelek = c.exec(
        QStringLiteral("SELECT tetel.kod, coalesce(") + mezoKifejezes()
            + QStringLiteral(", '') FROM tetel JOIN tetel_egysegar te ON te.tetel_kod = tetel.kod AND te.egysegar_kod = $1")
            + szuro(params) + rend(),
        params);

    // Four parallel lists that `sor` extends together, one entry each, since unnest pairs them by
    // position. A row without an item has an empty key text, which nullif turns into NULL at the
    // insert.
    QVariantList azon, statusz;
    QStringList tkod, egysegar;
    const auto sor = [&](const QString& a, const QVariant& t, int s, const Decimal& e) {
        azon << a;
        tkod << (t.isNull() ? QString() : QString::number(t.toLongLong()));
        statusz << s;
        egysegar << e.toString();
    };
    const int sorok = m_sheet->rowCount();
    if (!m_dbase) {
        // The sheet's identifier cells by their trimmed text.
        QHash<QString, QList<int>> talalat;
        // Row 0 holds the column names. All rows of an identifier are kept, because their number
        // decides the status.
        for (int r = 1; r < sorok; ++r) {
            const QString t = szoveg(m_sheet->at(r, azonositoOszlop)).trimmed();
            if (!t.isEmpty()) talalat[t] << r;
        }
        const int db = tetelek.rowCount();
        for (int i = 0; i < db; ++i) {
            // Stopping ends the matching, not the load: the rows gathered so far are still stored
            // below.
            if (halad && !halad(i, db)) {
                b.megszakitva = true;
                break;
            }
            const QString a = tetelek.asString(i, 1);
            const QList<int> hol = a.isEmpty() ? QList<int>() : talalat.value(a);
            // One row identifies the item and several leave it undecided, with the price of the
            // first. For "A1" in rows 4 and 9 the status is NemAzonosithato and the price that of
            // row 4.
            const int st = hol.isEmpty() ? NincsKapcsolat : hol.size() == 1 ? Azonositott : NemAzonosithato;
            const Decimal e = hol.isEmpty() ? Decimal() : ar(m_sheet->at(hol.first(), arOszlop));
            // A zero price outranks the match. That includes an item found in no row, whose price
            // is zero as well.
            sor(a, tetelek.asInteger(i, 0), e.isZero() ? NullaAr : st, e);
        }
    } else {
        // The items sorted by their identifier, so those beginning with a
        // text are one range.
        std::vector<std::pair<QString, int>> rendezett;
        for (int i = 0; i < tetelek.rowCount(); ++i)
            rendezett.emplace_back(tetelek.asString(i, 1), int(tetelek.asInteger(i, 0)));
        std::sort(rendezett.begin(), rendezett.end());
        const int db = sorok - 1;
        for (int r = 1; r < sorok; ++r) {
            if (halad && !halad(r - 1, db)) {
                b.megszakitva = true;
                break;
            }
            const QString a = szoveg(m_sheet->at(r, azonositoOszlop));
            const Decimal e = ar(m_sheet->at(r, arOszlop));
            // A row without a usable price is stored unmatched, with the identifier as it came.
            if (e.isZero()) {
                sor(a, QVariant(), NullaAr, e);
                continue;
            }
            const QString t = a.trimmed();
            int jelolt = 0, egyenlo = 0, egyenloKod = 0;
            if (!t.isEmpty()) {
                // INT_MIN places the search before each item whose identifier is exactly `t`,
                // whatever its key. For "AB" the range takes in "AB", "AB1" and "ABC" and ends at
                // "AC".
                auto it = std::lower_bound(rendezett.begin(), rendezett.end(), std::make_pair(t, INT_MIN));
                for (; it != rendezett.end() && it->first.startsWith(t); ++it) {
                    ++jelolt;
                    if (it->first.trimmed() == t) {
                        ++egyenlo;
                        egyenloKod = it->second;
                    }
                }
            }
            // One exact match wins even if longer identifiers begin with the same text. With items
            // "AB" and "AB1" the row "AB" is identified; with "AB1" and "AB2" it has two
            // candidates and is NemAzonosithato; with "AB1" alone it is NincsKapcsolat, since a
            // beginning is not enough.
            if (egyenlo == 1)
                sor(a, egyenloKod, Azonositott, e);
            else if (jelolt > 1)
                sor(a, QVariant(), NemAzonosithato, e);
            else
                sor(a, QVariant(), NincsKapcsolat, e);
        }
    }

    platform::db::Transaction tr(c);
    // A repeated load with the same run number replaces the earlier rows; deletion and insertion
    // are committed together.
    c.exec(QStringLiteral("DELETE FROM _temp_betoltendo_arjegyzek WHERE alkalom = $1"), {run});
    // The ordinality column carries the order in which the rows were gathered into the insert.
    c.exec(QStringLiteral("INSERT INTO _temp_betoltendo_arjegyzek (alkalom, azonosito, tetel_kod, ar_statusz, egysegar)"
                          " SELECT $1, a, nullif(t, '')::integer, s, e FROM unnest($2::text[], $3::text[], $4::integer[], $5::numeric[])"
                          " WITH ORDINALITY AS v(a, t, s, e, n) ORDER BY n"),
           {run, azon, tkod, statusz, egysegar});
    tr.commit();
    b.db = int(azon.size());
    // Reports the full count at the end, but not after a stop.
    if (halad && !b.megszakitva) halad(b.db, b.db);

    // An identifier loaded more than once for one item blocks the run.
    const auto dup = c.exec(
        QStringLiteral("SELECT azonosito, count(*) FROM _temp_betoltendo_arjegyzek WHERE alkalom = $1"
                       " AND tetel_kod IS NOT NULL GROUP BY tetel_kod, azonosito HAVING count(*) > 1"
                       " ORDER BY azonosito"),
        {run});
    if (dup.rowCount() > 0) {
        QStringList l;
        // An identifier matched to its item from two file rows appears as "AB (2 db)".
        for (int i = 0; i < dup.rowCount(); ++i)
            l << dup.asString(i, 0) + QStringLiteral(" (") + dup.asString(i, 1) + QStringLiteral(" db)");
        b.duplikalt = QStringLiteral("A betöltött adattáblában a következő azonosítóval többször is van tétel!\r"
                                     "(így a betöltés nem lehetséges) : ")
            + l.join(QStringLiteral("; "));
    }
    // Needs at least one stored row and no duplicates. A stopped load is reported separately in
    // megszakitva and does not count here.
    b.elonezheto = b.db > 0 && b.duplikalt.isEmpty();
    return b;
}

// Lists each item the filter passes, with or without a loaded price. It reads m_alkalom directly,
// being const, so before a load the number is 0 and no incoming price is found.
std::vector<ArjegyzekBetoltes::Sor> ArjegyzekBetoltes::lista() const
{
    QVariantList params{egysegarKod, m_alkalom};
    QString sql = QStringLiteral(
        "SELECT tetel.kod, tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4, me.lang_0000040e AS mee,"
        " tetel.tetel_azonosito_kod, tetel.besorolas, tetel.szoveges_kod, coalesce(a.afakulcs, 0) AS szazalek,"
        " te.egysegar, te.egysegar_brutto, w.egysegar AS egysegar_be");
    // arg() replaces both %1 marks, giving "f1.lang_0000040e AS fajta1" up to 6. The joins in the
    // second loop supply the same aliases.
    for (int i = 1; i <= 6; ++i) sql += QStringLiteral(", f%1.lang_0000040e AS fajta%1").arg(i);
    // The lateral subquery gives at most one loaded row per item, so an item stored more than once
    // still appears once in the list.
    sql += QStringLiteral(
        " FROM tetel JOIN tetel_egysegar te ON te.tetel_kod = tetel.kod AND te.egysegar_kod = $1"
        " LEFT JOIN mennyisegi_egyseg me ON me.kod = tetel.mennyisegi_egyseg"
        " LEFT JOIN afa_kulcs a ON a.kod = te.afa_kulcs"
        " LEFT JOIN LATERAL (SELECT egysegar FROM _temp_betoltendo_arjegyzek"
        " WHERE tetel_kod = tetel.kod AND alkalom = $2 ORDER BY kod LIMIT 1) w ON true");
    for (int i = 1; i <= 6; ++i) sql += QStringLiteral(" LEFT JOIN tetel_fajtak f%1 ON f%1.kod = tetel.fajta%1").arg(i);
    sql += szuro(params) + rend();
    const auto r = mainConnectionOf(m_dm).exec(sql, params);
    std::vector<Sor> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        Sor s;
        bulk::tetelSorNevek(r, i, s);
        s.mee = r.asString(i, QStringLiteral("mee"));
        s.tetelAzonosito = r.asString(i, QStringLiteral("tetel_azonosito_kod"));
        s.besorolas = r.asString(i, QStringLiteral("besorolas"));
        s.szovegesKod = r.asString(i, QStringLiteral("szoveges_kod"));
        for (int f = 0; f < 6; ++f) s.fajtak[size_t(f)] = r.asString(i, QStringLiteral("fajta%1").arg(f + 1));
        s.afa = r.asDecimal(i, QStringLiteral("szazalek"));
        s.netto = r.asDecimal(i, QStringLiteral("egysegar"));
        s.brutto = r.asDecimal(i, QStringLiteral("egysegar_brutto"));
        // Tells only that a loaded row exists, not that it was identified; statusz gives that.
        s.vanBe = !r.isNull(i, QStringLiteral("egysegar_be"));
        if (s.vanBe) {
            s.be = r.asDecimal(i, QStringLiteral("egysegar_be"));
            const Decimal szaz(100);
            // The loaded price is gross or net by the `brutto` switch and the other one follows
            // from the VAT rate. At 27 percent a gross 1270 gives 1270 * 100 / 127 = 1000 net, and
            // a net 1000 gives 1270 gross. Rounding comes last, once for each price.
            if (brutto) {
                s.ujBrutto = kerek(s.be);
                s.ujNetto = kerek(s.be * szaz / (szaz + s.afa));
            } else {
                s.ujNetto = kerek(s.be);
                s.ujBrutto = kerek(s.be * (szaz + s.afa) / szaz);
            }
        }
        out.push_back(s);
    }
    return out;
}

// Runs lista anew and hands its computed prices on, so the arithmetic is not repeated in this SQL.
QString ArjegyzekBetoltes::listaSql(QVariantList& params) const
{
    std::vector<bulk::ArListaSor> sorok;
    for (const Sor& s : lista()) sorok.push_back({s.kod, s.netto, s.brutto, s.vanBe, s.ujNetto, s.ujBrutto});
    return bulk::arListaSql(sorok, params, QStringLiteral(", tetel.szoveges_kod"), QStringLiteral("uj_egysegar"),
                            QStringLiteral("uj_egysegar_brutto"));
}

// Counts the rows of all statuses. Before a load this draws a run number and gives 0.
int ArjegyzekBetoltes::sorokSzama()
{
    return int(mainConnectionOf(m_dm)
                   .exec(QStringLiteral("SELECT count(*) FROM _temp_betoltendo_arjegyzek WHERE alkalom = $1"),
                         {alkalom()})
                   .asInteger(0, 0));
}

int ArjegyzekBetoltes::azonositottDb()
{
    return int(mainConnectionOf(m_dm)
                   .exec(QStringLiteral("SELECT count(*) FROM _temp_betoltendo_arjegyzek WHERE alkalom = $1"
                                        " AND ar_statusz = 1"),
                         {alkalom()})
                   .asInteger(0, 0));
}

// Gives -1 when the run has no row for the item. File rows stored without an item have a NULL key
// and cannot be found this way.
int ArjegyzekBetoltes::statusz(int tetelKod)
{
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT ar_statusz FROM _temp_betoltendo_arjegyzek WHERE alkalom = $1 AND tetel_kod = $2"
                       " ORDER BY kod LIMIT 1"),
        {alkalom(), tetelKod});
    return r.rowCount() ? int(r.asInteger(0, 0)) : -1;
}

bulk::Futas ArjegyzekBetoltes::atarazas(const std::function<bool(int, int)>& halad)
{
    // The right is checked before a run number is drawn or a row locked.
    if (!bulk::vanJog(mainConnectionOf(m_dm), "torzs_jog_tetel_e")) return bulk::Futas{bulk::Eredmeny::NincsJog, 0, {}};
    const int run = alkalom();
    bulk::FutasTerv t;
    t.cim = QStringLiteral("Árjegyzék betöltés");
    // The items of this run matched to exactly one item with a price, the
    // filters checked again under the lock.
    t.zarParams = {egysegarKod, run};
    // $1 and $2 are already in zarParams when szuro appends the filter values, so the order of the
    // two statements must stay. The sort order at the end also applies to the rows selected for
    // locking.
    t.zarSql = QStringLiteral("SELECT tetel.kod FROM tetel JOIN tetel_egysegar te ON te.tetel_kod = tetel.kod"
                              " AND te.egysegar_kod = $1")
        + szuro(t.zarParams)
        + QStringLiteral(" AND EXISTS (SELECT 1 FROM _temp_betoltendo_arjegyzek w WHERE w.alkalom = $2"
                         " AND w.tetel_kod = tetel.kod AND w.ar_statusz = 1 AND w.egysegar <> 0)")
        + rend() + QStringLiteral(" FOR UPDATE OF tetel, te");
    t.naplo = QStringLiteral("egységár ") + QString::number(egysegarKod)
        + (brutto ? QStringLiteral(", bruttó árak") : QStringLiteral(", nettó árak"));
    t.koteg = [this, run](const QVariantList& kodok) {
        // The four values are $1 to $4 of the statement below. belyeg gets the same list, so it
        // has to be called before exec uses it.
        QVariantList p{QVariant(kodok), egysegarKod, run, brutto};
        // The rate of the price row's own VAT key.
        const QString r = QStringLiteral("coalesce((SELECT afakulcs FROM afa_kulcs WHERE kod = te.afa_kulcs), 0)");
        // The same calculation as in lista, done by the database from the stored price: a gross
        // 1270 at 27 percent writes 1000 net. Status and non-zero price are asked again here, so a
        // key alone does not get an item repriced.
        const QString sql =
            QStringLiteral("UPDATE tetel_egysegar te SET egysegar = round_half_even(CASE WHEN $4::boolean THEN w.egysegar * 100 / (100 + %1)"
                           " ELSE w.egysegar END, 4), egysegar_brutto = round_half_even(CASE WHEN $4::boolean THEN w.egysegar"
                           " ELSE w.egysegar * (100 + %1) / 100 END, 4),")
                .arg(r)
            + bulk::belyeg(p)
            + QStringLiteral(" FROM _temp_betoltendo_arjegyzek w"
                             " WHERE te.tetel_kod = ANY($1::integer[]) AND te.egysegar_kod = $2 AND w.alkalom = $3"
                             " AND w.tetel_kod = te.tetel_kod AND w.ar_statusz = 1 AND w.egysegar <> 0");
        return int(mainConnectionOf(m_dm).exec(sql, p).affectedRows());
    };
    return bulk::futtat(m_dm, t, halad);
}

// Nothing else here removes a run's rows except a repeated load, so the owner calls this when
// done. With the number back at 0, the next use draws a new one.
void ArjegyzekBetoltes::lezar()
{
    if (m_alkalom != 0)
        mainConnectionOf(m_dm).exec(QStringLiteral("DELETE FROM _temp_betoltendo_arjegyzek WHERE alkalom = $1"), {m_alkalom});
    m_alkalom = 0;
}

} // namespace importexport
