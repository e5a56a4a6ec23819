/*
 * Keeps a project's planning and correction entries and runs the queries behind its two document
 * lists. An entry starts in newEntry(), is completed by dateChanged() and amountChanged() while it
 * is typed, and goes to save(), where kod decides between insert and update. save() and remove()
 * check the user's right first and write the audit row after the database change. Sort columns
 * reach the SQL text only through orderBy(), which accepts names from a fixed list. The document
 * lists compute their open amounts and forint payments inside the statement.
 */
#include "crm/projects/project_book.h"

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "data/project_turnover.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/row_reader.h"
#include "platform/db/transaction.h"

using platform::Decimal;
using kinds::KindTrait;
namespace Fajta = kinds::Fajta;

namespace crm {

namespace {

const QString kAudit = QStringLiteral("PROJEKTEK");

// The three texts are filled in by one arg() call, so a "%1" typed into the description is not
// taken for a placeholder. An entry without a code leaves the last place empty.
QString entryText(const BookEntry& e)
{
    return QStringLiteral("projekt %1; tipus %2; %3; %4; %5")
        .arg(e.projekt)
        .arg(e.tipus)
        .arg(e.novekedes.toString(), e.leiras, e.kod ? QString::number(e.kod) : QString());
}

// An invalid date becomes a null variant, so the column is stored as NULL.
QVariant date(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// A column name cannot be bound as a parameter, so it is checked against `allowed` before it
// enters the text. An empty field takes the first allowed name, which makes the order of that list
// matter. "Datum" descending gives " ORDER BY datum DESC, kod"; the code settles ties so that
// equal values keep a stable order.
QString orderBy(const QString& field, const QStringList& allowed, bool descending)
{
    const QString f = field.isEmpty() ? allowed.first() : field.toLower();
    if (!allowed.contains(f)) throw platform::UserError(QStringLiteral("Erre az oszlopra a lista nem rendezhető!"));
    return QStringLiteral(" ORDER BY ") + f + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))
           + QStringLiteral(", kod");
}

} // namespace

QString ProjectHeader::tervezes() const { return automata ? QStringLiteral("Automata") : QStringLiteral("Manuális"); }

ProjectBook::ProjectBook(TDM& dm) : m_dm(dm) {}

// The result keeps kod 0 when no row is found: for project 0, an unknown project, or one whose
// classification, schedule or status is NULL or points to a missing row. A reference of 0 passes
// even without a row, which is why these are LEFT joins with the test in the WHERE part. A missing
// partner only leaves the name empty.
ProjectHeader ProjectBook::header(int projekt)
{
    ProjectHeader h;
    // Shown only when its classification, schedule and status have their rows.
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT p.kod, p.partner_kod, COALESCE(pa.nev, '') AS partner_nev, p.helyszin, p.leiras, "
                       "b.lang_0000040e AS besorolas_str, COALESCE(b.automata_tervezes, 0) AS automata_tervezes, "
                       "u.lang_0000040e AS utemezes_str, s.lang_0000040e AS statusz_str, "
                       "COALESCE(p.forditott_adozas, 0) AS forditott_adozas "
                       "FROM projektek p LEFT JOIN projekt_besorolas b ON b.kod = p.besorolas "
                       "LEFT JOIN projekt_utemezes u ON u.kod = p.utemezes LEFT JOIN projekt_statusz s ON s.kod = p.statusz "
                       "LEFT JOIN partner pa ON pa.kod = p.partner_kod WHERE p.kod = $1::integer AND p.kod <> 0 "
                       "AND (b.kod IS NOT NULL OR p.besorolas = 0) AND (u.kod IS NOT NULL OR p.utemezes = 0) "
                       "AND (s.kod IS NOT NULL OR p.statusz = 0)"),
        {projekt});
    if (r.rowCount() == 0) return h;
    platform::db::readRow(r, 0, h,
                          {{"kod", &ProjectHeader::kod},
                           {"partner_kod", &ProjectHeader::partner_kod},
                           {"partner_nev", &ProjectHeader::partner_nev},
                           {"helyszin", &ProjectHeader::helyszin},
                           {"leiras", &ProjectHeader::leiras},
                           {"besorolas_str", &ProjectHeader::besorolas_str},
                           {"utemezes_str", &ProjectHeader::utemezes_str},
                           {"statusz_str", &ProjectHeader::statusz_str}});
    h.automata = r.asInteger(0, QStringLiteral("automata_tervezes")) == 1;
    h.forditott_adozas = r.asInteger(0, QStringLiteral("forditott_adozas")) == 1;
    return h;
}

// kod stays 0, which later makes save() insert. The financial date stays invalid until
// dateChanged() sets it, and the kind is not checked before save().
BookEntry ProjectBook::newEntry(const ProjectHeader& project, int tipus, const QDate& today) const
{
    BookEntry e;
    e.projekt = project.kod;
    e.tipus = tipus;
    e.datum = today;
    e.partner_kod = project.partner_kod;
    e.novekedes = Decimal(0);
    // amountChanged() reads a zero VAT as "not typed yet", so a new entry has to start with it.
    e.afa = Decimal(0);
    return e;
}

void ProjectBook::dateChanged(BookEntry& e, bool inserting)
{
    // Each valid change of date replaces the financial date: 25 January gives 4 February.
    // Corrections and stored entries keep theirs.
    if (inserting && e.tipus == Tervezes && e.datum.isValid()) e.datum_pugyi = e.datum.addDays(10);
}

void ProjectBook::amountChanged(BookEntry& e, bool inserting, bool reverseCharge)
{
    // A VAT that is no longer zero is kept, whether typed or computed here. A net amount of 1000
    // gives 270; changing it to 2000 afterwards leaves the 270.
    if (!inserting || e.tipus != Tervezes || reverseCharge || e.afa != Decimal(0)) return;
    // Parsing the rate from text keeps it an exact decimal, which a double 0.27 is not. 1234.5678
    // gives 333.333306, rounded to 333.3333.
    e.afa = (e.novekedes * *Decimal::parse(std::string_view("0.27"))).rounded(4);
}

// `op` becomes part of a column name, so callers must pass one of the fixed suffixes i, e or d and
// no outside text. If the user has several rows, the one with the smallest kod decides. No row,
// NULL or a value other than 1 refuses.
void ProjectBook::requireRight(const char* op) const
{
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT torzs_jog_projektek_%1 FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1")
            .arg(QLatin1String(op)),
        {IniFunct::MainTable.UserId});
    if (r.rowCount() == 0 || r.isNull(0, 0) || r.asInteger(0, 0) != 1)
        throw platform::UserError(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
}

int ProjectBook::save(BookEntry& e)
{
    // Fixed here because the insert below sets e.kod, after which the audit text could no longer
    // tell a new entry from a changed one.
    const bool inserting = e.kod == 0;
    requireRight(inserting ? "i" : "e");
    if (e.tipus != Tervezes && e.tipus != KotelezettsegKorrekcio && e.tipus != KovetelesKorrekcio)
        throw platform::UserError(QStringLiteral("Ismeretlen projekt könyvelési tétel."));
    // The project is read again from the database, so the refusal does not depend on a header the
    // window loaded earlier. Corrections are still accepted for such a project.
    if (e.tipus == Tervezes && header(e.projekt).automata)
        throw platform::UserError(
            QStringLiteral("Az automata tervezésű projekthez nem rögzíthető tervezési tétel."));
    auto& db = mainConnectionOf(m_dm);
    // Both statements bind this list as $1 to $9, so its order must fit both; the update adds the
    // code as $10. The last value is the user, stored as c_userid on insert and m_userid on
    // update. Amounts are rounded to four places and the description is cut to 80 characters.
    const QVariantList values{e.projekt,  e.tipus, date(e.datum), date(e.datum_pugyi), e.novekedes.rounded(4).toString(),
                              e.afa.rounded(4).toString(), e.partner_kod, e.leiras.left(80), IniFunct::MainTable.UserId};
    {
        auto tx = platform::db::Transaction::joinOrBegin(db);
        if (inserting) {
            e.kod = int(db.exec(QStringLiteral("INSERT INTO projektek_konyveles (projekt, tipus, datum, datum_pugyi, "
                                               "novekedes, afa, partner_kod, leiras, c_userid, c_date, c_time) VALUES "
                                               "($1::integer, $2::smallint, $3::date, $4::date, $5::numeric, $6::numeric, "
                                               "$7::integer, $8, $9, current_date, localtime) RETURNING kod"),
                                values)
                            .asInteger(0, 0));
        } else {
            const auto r = db.exec(QStringLiteral("UPDATE projektek_konyveles SET projekt = $1::integer, tipus = $2::smallint, "
                                                  "datum = $3::date, datum_pugyi = $4::date, novekedes = $5::numeric, "
                                                  "afa = $6::numeric, partner_kod = $7::integer, leiras = $8, m_userid = $9, "
                                                  "m_date = current_date, m_time = localtime WHERE kod = $10::integer"),
                                   values + QVariantList{e.kod});
            // No affected row means that the entry has gone since it was loaded. The throw comes
            // before commit() and the audit, so a lost change is not logged as saved.
            if (r.affectedRows() != 1) throw platform::UserError(QStringLiteral("A tételt közben törölték."));
        }
        tx.commit();
    }
    // Logged after the transaction block, so a refused or failed write leaves no audit row; a new
    // entry already has its code by now.
    auditOf(m_dm).AddLogItem(kAudit, (inserting ? QStringLiteral("Új tétel rögzítve: ") : QStringLiteral("Módosítás rögzítve: "))
                                + entryText(e));
    return e.kod;
}

void ProjectBook::remove(int kod)
{
    requireRight("d");
    // RETURNING hands back the deleted row's values, so the audit text needs no separate read
    // beforehand. If the entry is already gone, the method ends without an error and without an
    // audit row.
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("DELETE FROM projektek_konyveles WHERE kod = $1::integer "
                       "RETURNING projekt, tipus, novekedes, leiras"),
        {kod});
    if (r.rowCount() == 0) return;
    BookEntry e;
    e.kod = kod;
    e.projekt = int(r.asInteger(0, QStringLiteral("projekt")));
    e.tipus = int(r.asInteger(0, QStringLiteral("tipus")));
    // Stored NULLs become 0 and an empty text before the audit line is built.
    e.novekedes = r.isNull(0, QStringLiteral("novekedes")) ? Decimal(0) : r.asDecimal(0, QStringLiteral("novekedes"));
    e.leiras = r.isNull(0, QStringLiteral("leiras")) ? QString() : r.asString(0, QStringLiteral("leiras"));
    auditOf(m_dm).AddLogItem(kAudit, QStringLiteral("Törölve: ") + entryText(e));
}

namespace {
const QStringList& entrySortFields()
{
    // The first name is the default order of entries(). The partner's name is not listed, so
    // sorting by it is refused.
    static const QStringList f{QStringLiteral("datum"),  QStringLiteral("datum_pugyi"), QStringLiteral("novekedes"),
                               QStringLiteral("afa"),    QStringLiteral("leiras")};
    return f;
}
} // namespace

// An empty name gives false here, although entries() accepts it as the default.
bool ProjectBook::isSortableEntryField(const QString& field) { return entrySortFields().contains(field.toLower()); }

std::vector<BookEntry> ProjectBook::entries(int projekt, int tipus, const QString& sortField, bool descending)
{
    // Both joined tables have a kod column, so the tie-break that orderBy() appends is rewritten
    // to k.kod. The replacement looks for the comma as well and so leaves the sort field alone.
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT k.kod, k.projekt, k.tipus, k.datum, k.datum_pugyi, k.novekedes, k.afa, k.partner_kod, k.leiras,"
                       " COALESCE(pa.nev, '') AS partner_nev FROM projektek_konyveles k"
                       " LEFT JOIN partner pa ON pa.kod = k.partner_kod"
                       " WHERE k.projekt = $1::integer AND k.tipus = $2::integer")
            + orderBy(sortField, entrySortFields(), descending).replace(QStringLiteral(", kod"), QStringLiteral(", k.kod")),
        {projekt, tipus});
    const QList<BookEntry> read = platform::db::readRows<BookEntry>(
        r, {{"kod", &BookEntry::kod},
            {"projekt", &BookEntry::projekt},
            {"tipus", &BookEntry::tipus},
            {"datum", &BookEntry::datum},
            {"datum_pugyi", &BookEntry::datum_pugyi},
            {"novekedes", &BookEntry::novekedes},
            {"afa", &BookEntry::afa},
            {"partner_kod", &BookEntry::partner_kod},
            {"leiras", &BookEntry::leiras},
            {"partner_nev", &BookEntry::partner_nev}});
    return {read.begin(), read.end()};
}

QString documentKindText(int fajta)
{
    if (fajta == Fajta::Szallito) return QStringLiteral("szállító");
    if (fajta == Fajta::Szamla) return QStringLiteral("számla");
    if (fajta == Fajta::ProjektSzallito) return QStringLiteral("projekt felhasználás");
    return {};
}

// docs picks the project's headers by kind and date and drops those with a non-zero storno code.
// sorok sums each document's lines over the open quantity: 10 pieces with 4 invoiced at a net 500
// count as 6 * 500 = 3000, and lines with nothing open are skipped. Only for invoices does the
// book value take in all lines. The outer select uses header totals for invoices and the open sums
// for the other kinds, and leaves out a delivery that has no open line.
platform::db::Result projectDocuments(platform::db::Connection& conn, int projekt, const QString& sortField, bool descending,
                                      const CustomerDocumentFilter& filter)
{
    // The order is applied outside the subquery x, so each name must be one of its output columns,
    // in lower case. The first is the default.
    static const QStringList sortable{QStringLiteral("datum"),        QStringLiteral("raktar_mozgas_bizonylat"),
                                      QStringLiteral("bizonylatszam"), QStringLiteral("bizonylat_fajta"),
                                      QStringLiteral("kelte"),         QStringLiteral("telj_datum"),
                                      QStringLiteral("fiz_hatarido"),  QStringLiteral("partner_nev"),
                                      QStringLiteral("netto_osszeg_huf"), QStringLiteral("brutto_osszeg_huf"),
                                      QStringLiteral("osszeg"),        QStringLiteral("netto_nyilv_huf")};
    // The date column from a fixed list.
    const QString dateColumn = filter.datum == CustomerDocumentFilter::Datum::TeljDatum ? QStringLiteral("telj_datum")
                               : filter.datum == CustomerDocumentFilter::Datum::FizHatarido
                                   ? QStringLiteral("fiz_hatarido")
                                   : QStringLiteral("kelte");
    // With both kinds unticked the list is empty and = ANY matches no delivery, which leaves just
    // the invoices.
    QVariantList deliveryKinds;
    if (filter.szallito) deliveryKinds << Fajta::Szallito;
    if (filter.projektFelhasznalas) deliveryKinds << Fajta::ProjektSzallito;
    // $1 project, $2 its partner, $3 the ticked delivery kinds, $4 the
    // invoice, $5 invoices ticked, $6 and $7 the date range.
    const QString sql = QStringLiteral(
        "WITH docs AS ("
        " SELECT f.* FROM raktar_mozgas_fej f WHERE f.projekt = $1::integer AND f.projekt <> 0"
        "  AND (f.bizonylat_fajta = ANY($3::integer[]) OR ($5::boolean AND f.bizonylat_fajta = $4::integer))"
        "  AND ($6::date IS NULL OR f.%1 >= $6::date) AND ($7::date IS NULL OR f.%1 <= $7::date)"
        "  AND f.sztornozott_bizonylat_kod = 0 AND f.sztornozo_bizonylat_kod = 0),"
        "sorok AS ("
        " SELECT m.fej_kod,"
        "  sum(COALESCE(m.netto_egysegar_huf, 0) * (m.mennyiseg - COALESCE(m.mennyiseg_szamlazva, 0)))"
        "   FILTER (WHERE m.mennyiseg - COALESCE(m.mennyiseg_szamlazva, 0) > 0) AS nyitott_netto,"
        "  sum(COALESCE(m.brutto_egysegar_huf, 0) * (m.mennyiseg - COALESCE(m.mennyiseg_szamlazva, 0)))"
        "   FILTER (WHERE m.mennyiseg - COALESCE(m.mennyiseg_szamlazva, 0) > 0) AS nyitott_brutto,"
        "  sum(COALESCE(m.forras_raktar_atlagar, 0) * (m.mennyiseg - COALESCE(m.mennyiseg_szamlazva, 0)))"
        "   FILTER (WHERE m.mennyiseg - COALESCE(m.mennyiseg_szamlazva, 0) > 0 OR d.bizonylat_fajta = $4::integer)"
        "   AS nyitott_konyv,"
        "  count(*) FILTER (WHERE m.mennyiseg - COALESCE(m.mennyiseg_szamlazva, 0) > 0) AS nyitott_sorok,"
        "  max(COALESCE(a.afakulcs, 0)) AS afakulcs"
        " FROM docs d JOIN raktar_mozgas m ON m.fej_kod = d.kod"
        " LEFT JOIN tetel t ON t.kod = m.tetel_kod LEFT JOIN afa_kulcs a ON a.kod = t.afa_kulcs"
        " GROUP BY m.fej_kod),"
        // each invoice's payments by the project's partner, summed before any join
        "fiz AS ("
        " SELECT pi.raktar_mozgas_fej_kod AS kod, sum(pi.osszeg) AS osszeg"
        " FROM docs d JOIN penzeszkoz_iktato pi ON pi.raktar_mozgas_fej_kod = d.kod"
        " WHERE d.bizonylat_fajta = $4::integer AND pi.partner_kod = $2::integer AND pi.raktar_mozgas_fej_kod <> 0"
        " GROUP BY pi.raktar_mozgas_fej_kod) "
        "SELECT * FROM ("
        " SELECT d.kod, d.raktar_mozgas_bizonylat, d.bizonylatszam, d.bizonylat_fajta, d.kelte, d.datum, d.telj_datum,"
        "  d.fiz_hatarido, d.megjegyzes, COALESCE(bf.partner_nev, '') AS partner_nev,"
        "  CASE WHEN d.bizonylat_fajta = $4::integer THEN COALESCE(d.netto_arbevetel_vegosszeg_huf, 0)"
        "   ELSE COALESCE(s.nyitott_netto, 0) END AS netto_osszeg_huf,"
        "  CASE WHEN d.bizonylat_fajta = $4::integer THEN COALESCE(d.brutto_arbevetel_vegosszeg_huf, 0)"
        "   ELSE COALESCE(s.nyitott_brutto, 0) END AS brutto_osszeg_huf,"
        "  COALESCE(s.nyitott_konyv, 0) AS netto_nyilv_huf,"
        "  COALESCE(s.nyitott_konyv, 0) * (1 + COALESCE(s.afakulcs, 0) / 100) AS brutto_nyilv_huf,"
        "  CASE WHEN d.bizonylat_fajta <> $4::integer OR COALESCE(d.brutto_arbevetel_vegosszeg, 0) = 0 THEN 0"
        "   ELSE COALESCE(p.osszeg, 0) / d.brutto_arbevetel_vegosszeg * COALESCE(d.brutto_arbevetel_vegosszeg_huf, 0)"
        "   END AS osszeg"
        " FROM docs d LEFT JOIN sorok s ON s.fej_kod = d.kod LEFT JOIN fiz p ON p.kod = d.kod"
        " LEFT JOIN bizonylatszoveg_fej bf ON bf.fej_kod = d.kod"
        " WHERE d.bizonylat_fajta = $4::integer OR COALESCE(s.nyitott_sorok, 0) > 0) x")
                            .arg(dateColumn)
        + orderBy(sortField, sortable, descending);
    // max() without grouping returns one row even for an unknown project, so reading row 0 is
    // valid and yields 0. Payments count only when booked to this partner. They are converted by
    // the invoice's own totals: 50 paid of a gross 200 that equals 80000 forints gives 20000.
    const int partner = conn
                            .exec(QStringLiteral("SELECT COALESCE(max(partner_kod), 0) FROM projektek WHERE kod = $1::integer"),
                                  {projekt})
                            .asInteger(0, 0);
    // The values follow $1 to $7 in order. An invalid date goes in as NULL, which the statement
    // reads as no limit on that side.
    return conn.exec(sql, {projekt, partner, QVariant(deliveryKinds), Fajta::Szamla, filter.szamla,
                                     filter.tol.isValid() ? QVariant(filter.tol) : QVariant(),
                                     filter.ig.isValid() ? QVariant(filter.ig) : QVariant()});
}

// Payments are summed per invoice in a subquery before the join, so an invoice paid in three parts
// stays one row. Unlike the customer list, payments are not limited to one partner. The CASE
// avoids dividing by a zero or missing gross total, and an invoice without payments shows 0.
// Project 0 yields no rows.
platform::db::Result projectSupplierInvoices(platform::db::Connection& conn, int projekt, const QString& sortField, bool descending)
{
    // kelte stands first because orderBy() takes the first name when no field is given.
    static const QStringList sortable{QStringLiteral("kelte"),        QStringLiteral("bizonylatszam"),
                                      QStringLiteral("telj_datum"),   QStringLiteral("fiz_hatarido"),
                                      QStringLiteral("netto_vegosszeg_huf"), QStringLiteral("brutto_vegosszeg_huf"),
                                      QStringLiteral("osszeg"),       QStringLiteral("partner_nev"),
                                      QStringLiteral("partner_orszag"), QStringLiteral("partner_iszam"),
                                      QStringLiteral("partner_telepules"), QStringLiteral("partner_cim")};
    const QString sql = QStringLiteral(
        "SELECT * FROM ("
        " SELECT s.kod, s.kelte, s.bizonylatszam, s.telj_datum, s.fiz_hatarido, s.netto_vegosszeg_huf,"
        "  s.brutto_vegosszeg_huf, s.partner_nev, s.partner_orszag, s.partner_iszam, s.partner_telepules,"
        "  s.partner_cim, s.megjegyzes, s.fizetendo, s.fizetendo_huf, s.netto_vegosszeg, s.brutto_vegosszeg,"
        "  CASE WHEN COALESCE(s.brutto_vegosszeg, 0) = 0 THEN 0"
        "   ELSE COALESCE(p.osszeg, 0) / s.brutto_vegosszeg * COALESCE(s.brutto_vegosszeg_huf, 0) END AS osszeg"
        " FROM szallitoi_szamlak s"
        " LEFT JOIN (SELECT pi.szallitoi_szamlak_kod AS kod, sum(pi.osszeg) AS osszeg FROM penzeszkoz_iktato pi"
        "   JOIN szallitoi_szamlak s2 ON s2.kod = pi.szallitoi_szamlak_kod WHERE s2.projekt = $1::integer"
        "   GROUP BY pi.szallitoi_szamlak_kod) p ON p.kod = s.kod"
        " WHERE s.projekt = $1::integer AND s.projekt <> 0 AND s.kod > 0) x")
        + orderBy(sortField, sortable, descending);
    return conn.exec(sql, {projekt});
}

} // namespace crm
