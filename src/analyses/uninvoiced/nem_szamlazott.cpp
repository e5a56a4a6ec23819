/*
 * Lists what is still uninvoiced on one kind of document, as documents, lines, partner sums or
 * project sums. A profile fixes the document kind, the titles and some variations in the SQL,
 * while the filter carries the user's choices. Each of the four statements writes its SELECT and
 * FROM, lets feltetelek add the shared WHERE, and then closes with its own grouping and order.
 * NemSzamlazottLista::run keeps the filter, opens the one query that belongs to the chosen kind
 * and sets the headings of the matching report. The line report opens a further query for the
 * units of its current row.
 */
#include "analyses/uninvoiced/nem_szamlazott.h"

#include <QtGui/QColor>

#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/ini_funct_text.h"
#include "platform/db/connection.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace analyses {

using platform::Decimal;
using namespace platform::report;

namespace {

// The open quantity of a line, and its open net and gross value in forint.
const QString kNyitott = QStringLiteral("(raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)");
// Returns the whole SUM as text because it is needed twice: SELECT gives it an alias, while HAVING
// has to repeat the expression, as standard SQL does not let it use that alias.
QString nyitottNetto() { return QStringLiteral("SUM(raktar_mozgas.netto_egysegar_huf * ") + kNyitott + QLatin1Char(')'); }
// The gross twin of nyitottNetto: 10 units with 4 invoiced at a gross price of 127 add 6 * 127 =
// 762.
QString nyitottBrutto() { return QStringLiteral("SUM(raktar_mozgas.brutto_egysegar_huf * ") + kNyitott + QLatin1Char(')'); }

// The fixed conditions and the six filters every list shares.
void feltetelek(const NemSzamlazottSzuro& sz, int fajta, SqlSzoveg& s, bool projektPartner, bool nyitottSor = true)
{
    // Opens the WHERE clause, so the caller must have finished FROM and may add only GROUP BY and
    // later clauses afterwards. The caller must also have joined partner for the agent filter and,
    // with projektPartner, projektek.
    s.add(QStringLiteral("WHERE raktar_mozgas_fej.bizonylat_fajta = :fajta"));
    s.bind(QStringLiteral("fajta"), fajta);
    // Both references must be zero, which leaves out a cancelled document as well as the one that
    // cancelled it.
    s.add(QStringLiteral("and raktar_mozgas_fej.sztornozott_bizonylat_kod = 0 and raktar_mozgas_fej.sztornozo_bizonylat_kod = 0"));
    // The line list passes false here and tests its sums in HAVING instead, so a line with nothing
    // open can still reach the grouping there.
    if (nyitottSor) s.add(QStringLiteral("and ") + kNyitott + QStringLiteral(" <> 0"));
    // An empty selection means all partners. In the project list the code is compared with the
    // project's partner, elsewhere with the document's partner.
    if (!sz.partnerKodok.isEmpty()) {
        s.add(projektPartner ? QStringLiteral("and (projektek.partner_kod = ANY(:partnerek))")
                             : QStringLiteral("and (raktar_mozgas_fej.partner_kod = ANY(:partnerek))"));
        s.bind(QStringLiteral("partnerek"), kodokParam(sz.partnerKodok));
    }
    if (!sz.megjegyzes.isEmpty()) {
        // The user's own pattern: the wildcards are meant, the text is bound.
        s.add(sz.pontosMegjegyzes ? QStringLiteral("and (raktar_mozgas_fej.megjegyzes = :megjegyzes)")
                                  : QStringLiteral("and (UPPER(raktar_mozgas_fej.megjegyzes) LIKE UPPER(:megjegyzes))"));
        // In the LIKE form, text without a wildcard must match the whole remark apart from case:
        // "sürgős" finds "Sürgős" but not "Sürgős szállítás", which needs "sürgős%".
        s.bind(QStringLiteral("megjegyzes"), sz.megjegyzes);
    }
    if (sz.datumSzuro) {
        // A column name cannot be bound as a parameter, so it is put into the text from
        // datumOszlop; the two limits are bound, and both ends are included.
        const QString o = QStringLiteral("raktar_mozgas_fej.") + datumOszlop(sz.datumFajta);
        s.add(QStringLiteral("and ") + o + QStringLiteral(" >= :datum1 and ") + o + QStringLiteral(" <= :datum2"));
        s.bind(QStringLiteral("datum1"), sz.datum1);
        s.bind(QStringLiteral("datum2"), sz.datum2);
        // With a date range but no warehouse selection, lines without a source warehouse are left
        // out. run refuses an empty selection, so this matters when a statement is built directly.
        if (sz.raktarak.isEmpty()) s.add(QStringLiteral("and (raktar_mozgas.forras_raktar_kod <> 0)"));
    }
    if (!sz.raktarak.isEmpty()) {
        s.add(QStringLiteral("and (raktar_mozgas.forras_raktar_kod = ANY(:raktarak))"));
        s.bind(QStringLiteral("raktarak"), kodokParam(sz.raktarak));
    }
    // Project code 0 stands for no project filter.
    if (sz.projektKod != 0) {
        s.add(QStringLiteral("and (raktar_mozgas_fej.projekt = :projekt)"));
        s.bind(QStringLiteral("projekt"), sz.projektKod);
    }
    if (sz.telj) {
        s.add(QStringLiteral("and (raktar_mozgas_fej.telj_datum < :teljdatum)"));
        // The time comes from the filter when it is valid, which lets a caller fix "now";
        // otherwise the clock is read. With napok 10 on the 31st the limit is the 21st at the same
        // time of day, and the comparison is strict.
        s.bind(QStringLiteral("teljdatum"), (sz.most.isValid() ? sz.most : QDateTime::currentDateTime()).addDays(-sz.napok));
    }
    // Here a negative code switches the filter off, while 0 is an ordinary value that is compared.
    if (sz.uzletkotoKod >= 0) {
        s.add(QStringLiteral("and (partner.uzletkoto_kod = :uzletkoto)"));
        s.bind(QStringLiteral("uzletkoto"), sz.uzletkotoKod);
    }
}

QString projektSzoveg(const QString& helyszin, const QString& leiras, const QString& megjegyzes)
{
    // Empty parts keep their separators: "A", "" and "C" give "A; ; C", so the position of a part
    // still tells which field it came from.
    return QStringList{helyszin, leiras, megjegyzes}.join(QStringLiteral("; "));
}

} // namespace

// The profile is a static local, built on first use and alive until the program ends, so the
// returned reference stays valid. In each list of four, the positions 0 to 3 are documents, lines,
// partners and projects, the same numbers run uses for the kind. The values are given by position,
// so a new member in the middle of the struct would shift them.
const NemSzamlazottProfil& szallitoProfil()
{
    static const NemSzamlazottProfil p{
        4,
        QStringLiteral("Nem számlázott szállítólevelek listája"),
        {QStringLiteral("Nem számlázott szállító bizonylatok listázása (telj.dat sorrend)"),
         QStringLiteral("Nem számlázott szállítók tételeinek összesített listázása"),
         QStringLiteral("Nem számlázott szállítók partnerenkénti összesített listázása"),
         QStringLiteral("Nem számlázott szállítók projektenkénti összesített listázása")},
        {QStringLiteral("Bizonylatok listája"), QStringLiteral("Nem számlázott tételek listája"),
         QStringLiteral("Nem számlázott szállítók partnerenkénti összesítése"),
         QStringLiteral("Nem számlázott szállítók projektenkénti összesítése")},
        {41, 42, 53, 57},
        true};
    return p;
}

// The two closing values are given only in this profile; the other two leave those members at
// their defaults.
const NemSzamlazottProfil& projektSzallitoProfil()
{
    static const NemSzamlazottProfil p{
        13,
        QStringLiteral("Nem számlázott projekt szállítólevelek listája"),
        {QStringLiteral("Nem számlázott szállító bizonylatok listázása"),
         QStringLiteral("Nem számlázott szállítók tételeinek összesített listázása"),
         QStringLiteral("Nem számlázott szállítók partnerenkénti összesített listázása"),
         QStringLiteral("Nem számlázott szállítók projektenkénti összesített listázása")},
        {QStringLiteral("Projekt szállító bizonylatok listája"), QStringLiteral("Nem számlázott projekt szállító tételek listája"),
         QStringLiteral("Nem számlázott projekt szállítók partnerenkénti összesítése"),
         QStringLiteral("Nem projekt számlázott szállítók projektenkénti összesítése")},
        {58, 59, 60, 61},
        false,
        true,
        QStringLiteral("Nemszlapszall_listaForm_")};
    return p;
}

// Gives no closing values either, so in the statements it follows the same branches as
// szallitoProfil, with another document kind.
const NemSzamlazottProfil& elolegProfil()
{
    static const NemSzamlazottProfil p{
        16,
        QStringLiteral("Nem számlázott előlegszámlák listája"),
        {QStringLiteral("Nem számlázott előlegszámlák listázása (telj.dat sorrend)"),
         QStringLiteral("Nem számlázott előlegszámlák tételeinek összesített listázása"),
         QStringLiteral("Nem számlázott előlegszámlák partnerenkénti összesített listázása"),
         QStringLiteral("Nem számlázott előlegszámlák projektenkénti összesített listázása")},
        {QStringLiteral("Előlegszámla bizonylatok listája"), QStringLiteral("Nem számlázott (előlegszámlás) tételek listája"),
         QStringLiteral("Nem számlázott szállítók partnerenkénti összesítése"),
         QStringLiteral("Nem számlázott előlegszámlák projektenkénti összesítése")},
        {103, 104, 105, 106},
        // Renewing advance invoices would cancel them into delivery notes.
        false};
    return p;
}

// One row per document. nyitottBizonylatokFej must have written everything up to FROM, since
// feltetelek continues with WHERE; the gross sum is passed before the net one.
SqlSzoveg nemSzamlazottBizonylatok(const NemSzamlazottSzuro& sz, const NemSzamlazottProfil& p)
{
    const int bizonylatFajta = p.bizonylatFajta;
    SqlSzoveg s;
    nyitottBizonylatokFej(s, nyitottBrutto(), nyitottNetto());
    feltetelek(sz, bizonylatFajta, s, false);
    s.add(QStringLiteral("GROUP BY raktar_mozgas_fej.kod, partner.kod, raktar_nevek.lang_0000040e"));
    // The project profile stops here, so its documents are listed whatever their open amount and
    // are ordered by document number.
    if (p.projektSzallito) {
        s.add(QStringLiteral("ORDER BY raktar_mozgas_fej.raktar_mozgas_bizonylat, raktar_mozgas_fej.kod"));
        return s;
    }
    // Drops leftovers of less than a forint in either direction: an open gross of 0.50 is left
    // out, while 1 or -1 stays.
    s.add(QStringLiteral("HAVING ") + nyitottBrutto() + QStringLiteral(" > 0.99 or ") + nyitottBrutto() + QStringLiteral(" < -0.99"));
    // The code as second key gives documents with the same date a fixed order.
    s.add(QStringLiteral("ORDER BY raktar_mozgas_fej.telj_datum, raktar_mozgas_fej.kod"));
    return s;
}

// Two levels of detail share this statement. The project profile merges the lines of an item per
// warehouse, while the other profiles keep a row for every movement line.
SqlSzoveg nemSzamlazottTetelek(const NemSzamlazottSzuro& sz, const NemSzamlazottProfil& p)
{
    const int bizonylatFajta = p.bizonylatFajta;
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT raktar_mozgas.forras_raktar_kod, raktar_nevek.lang_0000040e as forras_raktar_nev,"));
    // rm_kod identifies the movement line, and egyediNyit reads it. Merged rows can hold several
    // lines, so there it has to be an aggregate; in the other case the plain column is allowed
    // because GROUP BY contains it.
    s.add(p.projektSzallito ? QStringLiteral("raktar_mozgas_fej.bizonylat_fajta, tetel.kod as tetel_kod, MIN(raktar_mozgas.kod) as rm_kod,")
                            : QStringLiteral("raktar_mozgas_fej.bizonylat_fajta, tetel.kod as tetel_kod, raktar_mozgas.kod as rm_kod,"));
    s.add(QStringLiteral("tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4, mennyisegi_egyseg.lang_0000040e as mee,"));
    // kNyitott brings its own parentheses, so SUM is written without any.
    s.add(QStringLiteral("SUM") + kNyitott + QStringLiteral(" as mennyiseg, ") + nyitottNetto() + QStringLiteral(" as netto_osszeg_huf, ")
          + nyitottBrutto() + QStringLiteral(" as brutto_osszeg_huf"));
    s.add(QStringLiteral("FROM raktar_mozgas_fej"));
    s.add(QStringLiteral("JOIN raktar_mozgas ON raktar_mozgas.fej_kod = raktar_mozgas_fej.kod"));
    s.add(QStringLiteral("JOIN tetel ON tetel.kod = raktar_mozgas.tetel_kod"));
    s.add(QStringLiteral("JOIN partner ON partner.kod = raktar_mozgas_fej.partner_kod"));
    // Left joins, so a line without a unit of measure or a named warehouse still appears.
    s.add(QStringLiteral("LEFT JOIN mennyisegi_egyseg ON mennyisegi_egyseg.kod = raktar_mozgas.mee_kod"));
    s.add(QStringLiteral("LEFT JOIN raktar_nevek ON raktar_nevek.kod = raktar_mozgas.forras_raktar_kod"));
    // The last false leaves out the test on single lines; HAVING judges the sums below.
    feltetelek(sz, bizonylatFajta, s, false, false);
    // The %1 must follow the same choice as rm_kod above: raktar_mozgas.kod is in the key exactly
    // when it is selected without MIN.
    s.add(QStringLiteral("GROUP BY raktar_mozgas.forras_raktar_kod, raktar_nevek.lang_0000040e, raktar_mozgas_fej.bizonylat_fajta, "
                         "tetel.kod, %1tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4, "
                         "mennyisegi_egyseg.lang_0000040e")
              .arg(p.projektSzallito ? QString() : QStringLiteral("raktar_mozgas.kod, ")));
    // A merged row with quantity 0 can still carry value: 5 units at 100 and -5 units at 80 leave
    // 100 forint net, so either sum alone keeps the row.
    s.add(QStringLiteral("HAVING SUM") + kNyitott + QStringLiteral(" <> 0 or ") + nyitottNetto() + QStringLiteral(" <> 0"));
    s.add(tetelSorrend(sz.sorrend));
    return s;
}

// Sums per partner of the document. Only lines with an open quantity enter, through the default of
// nyitottSor.
SqlSzoveg nemSzamlazottPartnerek(const NemSzamlazottSzuro& sz, const NemSzamlazottProfil& p)
{
    const int bizonylatFajta = p.bizonylatFajta;
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT raktar_mozgas_fej.partner_kod, partner.nev, ") + nyitottBrutto()
          + QStringLiteral(" as brutto_osszeg_huf, ") + nyitottNetto() + QStringLiteral(" as netto_osszeg_huf"));
    s.add(QStringLiteral("FROM raktar_mozgas_fej"));
    s.add(QStringLiteral("JOIN raktar_mozgas ON raktar_mozgas.fej_kod = raktar_mozgas_fej.kod"));
    s.add(QStringLiteral("JOIN partner ON partner.kod = raktar_mozgas_fej.partner_kod"));
    feltetelek(sz, bizonylatFajta, s, false);
    s.add(QStringLiteral("GROUP BY raktar_mozgas_fej.partner_kod, partner.nev"));
    // In the project profile a partner needs at least 0.5 forint open gross, so smaller and
    // negative sums are left out; the other profiles have no such limit.
    if (p.projektSzallito) s.add(QStringLiteral("HAVING ") + nyitottBrutto() + QStringLiteral(" >= 0.5"));
    // The code keeps partners of the same name in a fixed order.
    s.add(QStringLiteral("ORDER BY partner.nev, raktar_mozgas_fej.partner_kod"));
    return s;
}

// Sums per project. Here partner is joined through the project and not through the document, so
// the printed name, the partner filter and the agent filter all refer to the project's partner.
SqlSzoveg nemSzamlazottProjektek(const NemSzamlazottSzuro& sz, const NemSzamlazottProfil& p)
{
    const int bizonylatFajta = p.bizonylatFajta;
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT raktar_mozgas_fej.projekt, projektek.helyszin, projektek.leiras, projektek.megjegyzes, "
                         "partner.nev, ") + nyitottBrutto() + QStringLiteral(" as brutto_osszeg_huf, ") + nyitottNetto()
          + QStringLiteral(" as netto_osszeg_huf"));
    s.add(QStringLiteral("FROM raktar_mozgas_fej"));
    s.add(QStringLiteral("JOIN raktar_mozgas ON raktar_mozgas.fej_kod = raktar_mozgas_fej.kod"));
    // An inner join: a document whose projekt matches no project does not appear in this list.
    s.add(QStringLiteral("JOIN projektek ON projektek.kod = raktar_mozgas_fej.projekt"));
    s.add(QStringLiteral("JOIN partner ON partner.kod = projektek.partner_kod"));
    feltetelek(sz, bizonylatFajta, s, true);
    s.add(QStringLiteral("GROUP BY raktar_mozgas_fej.projekt, projektek.helyszin, projektek.leiras, projektek.megjegyzes, partner.nev"));
    if (p.projektSzallito) s.add(QStringLiteral("HAVING ") + nyitottBrutto() + QStringLiteral(" >= 0.5"));
    s.add(QStringLiteral("ORDER BY partner.nev, raktar_mozgas_fej.projekt"));
    return s;
}

// Lists the units of one movement line that still have an open quantity; rmKod is the line's own
// code, as returned in rm_kod.
SqlSzoveg nemSzamlazottEgyedek(qlonglong rmKod)
{
    SqlSzoveg s;
    nyitottEgyedekFej(s);
    s.add(QStringLiteral("WHERE raktar_mozgas_egyedi.rm_kod = :kod and "
                         "(raktar_mozgas_egyedi.mennyiseg - raktar_mozgas_egyedi.mennyiseg_szamlazva) <> 0"));
    s.add(QStringLiteral("ORDER BY raktar_mozgas_egyedi.kod"));
    s.bind(QStringLiteral("kod"), rmKod);
    return s;
}

// Repeats the filter as text for the report heading. AddFilterLabelText takes the text so far and
// returns the extended one, so the order of the calls is the printed order.
QString nemSzamlazottSzuroSor(const NemSzamlazottSzuro& sz, const NemSzamlazottProfil& p)
{
    QString t;
    // The project profile has its own set of parts, starting with the date range, and returns
    // before the common set is reached.
    if (p.projektSzallito) {
        const QString rovid = QStringLiteral("yyyy.MM.dd.");
        t = IniFunct::AddFilterLabelText(t, datumFelirat(sz.datumFajta) + sz.datum1.toString(rovid) + QStringLiteral(" - ")
                                                + sz.datum2.toString(rovid));
        if (sz.projektKod != 0)
            t = IniFunct::AddFilterLabelText(t, QStringLiteral("Projekt: ") + QStringLiteral("%1").arg(sz.projektKod, 8, 10, QLatin1Char('0')));
        if (!sz.raktarNevek.isEmpty()) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Raktár: ") + sz.raktarNevek.join(QStringLiteral(", ")));
        if (!sz.partnerNevek.isEmpty()) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Partner: ") + sz.partnerNevek.join(QStringLiteral(", ")));
        if (!sz.megjegyzes.isEmpty()) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Megjegyzés: ") + sz.megjegyzes);
        return t;
    }
    // The code is padded with zeros to eight digits, so 123 is printed as 00000123, the same form
    // as projekt_kod_str in the project list.
    if (sz.projektKod != 0)
        t = IniFunct::AddFilterLabelText(t, QStringLiteral("Projekt: ") + QStringLiteral("%1").arg(sz.projektKod, 8, 10, QLatin1Char('0')));
    // Added without a test for emptiness, as run accepts only filters with at least one warehouse.
    t = IniFunct::AddFilterLabelText(t, QStringLiteral("Raktár: ") + sz.raktarNevek.join(QStringLiteral(", ")));
    if (!sz.partnerNevek.isEmpty())
        t = IniFunct::AddFilterLabelText(t, QStringLiteral("Partner: ") + sz.partnerNevek.join(QStringLiteral(", ")));
    if (!sz.megjegyzes.isEmpty()) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Megjegyzés: ") + sz.megjegyzes);
    if (sz.telj)
        t = IniFunct::AddFilterLabelText(t, QStringLiteral("Teljesítés dátum korábbi ") + QString::number(sz.napok)
                                                + QStringLiteral(" napnál"));
    // Uses the same limit as feltetelek, so the agent is named exactly when the filter is in
    // force.
    if (sz.uzletkotoKod >= 0) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Üzletkötő: ") + sz.uzletkotoNev);
    return t;
}

// Sets up five queries on one connection, then the calculated fields, then the reports. build
// hands this and m_szallitok to report handlers, so the object must not be moved while they are in
// use.
NemSzamlazottLista::NemSzamlazottLista(const NemSzamlazottProfil& profil, platform::db::Connection* conn)
    : m_profil(profil)
    , m_conn(conn)
    , m_szallitok(conn)
    , m_tetelek(conn)
    , m_partnerek(conn)
    , m_projektek(conn)
    , m_egyedi(conn)
{
    using platform::db::FieldType;
    m_szallitok.setObjectName(QStringLiteral("SzallitokZReadOnlyQuery"));
    m_tetelek.setObjectName(QStringLiteral("TetelekZReadOnlyQuery"));
    m_partnerek.setObjectName(QStringLiteral("PartnerekZReadOnlyQuery"));
    m_projektek.setObjectName(QStringLiteral("ProjektekZReadOnlyQuery"));
    m_egyedi.setObjectName(QStringLiteral("EgyediZQuery"));
    // The average unit prices of the open part.
    addEgysegarMezok(m_tetelek);
    // Both fields are made for printing and filled in the handler from columns the project
    // statement selects; removing helyszin, leiras, megjegyzes or projekt from that SELECT breaks
    // them.
    m_projektek.addCalculatedField(QStringLiteral("projekt_str"), FieldType::String);
    m_projektek.addCalculatedField(QStringLiteral("projekt_kod_str"), FieldType::String);
    m_projektek.events().onCalcFields = [](platform::db::Dataset& d) {
        d.fieldByName(QStringLiteral("projekt_str"))
            .setAsString(projektSzoveg(d.fieldByName(QStringLiteral("helyszin")).asString(),
                                       d.fieldByName(QStringLiteral("leiras")).asString(),
                                       d.fieldByName(QStringLiteral("megjegyzes")).asString()));
        d.fieldByName(QStringLiteral("projekt_kod_str"))
            .setAsString(QStringLiteral("%1").arg(d.fieldByName(QStringLiteral("projekt")).asInteger(), 8, 10, QLatin1Char('0')));
    };
    // Has to exist before build, which passes its raw pointer to the line report. The report does
    // not own it, so it is kept as a member.
    m_egyediForras = std::make_unique<DatasetSource>(m_egyedi);
    build();
}

NemSzamlazottLista::~NemSzamlazottLista() = default;

// Uses the numbering of NemSzamlazottSzuro::fajta; 0 and unlisted values mean the document query,
// as in the switch of run.
TZReadOnlyQuery& NemSzamlazottLista::query(int fajta)
{
    switch (fajta) {
    case 1:
        return m_tetelek;
    case 2:
        return m_partnerek;
    case 3:
        return m_projektek;
    default:
        return m_szallitok;
    }
}

// qBound keeps the index within the four reports that build creates, so a negative number gives
// the first.
platform::report::Report& NemSzamlazottLista::report(int fajta) { return *m_reports[qBound(0, fajta, 3)]; }

void NemSzamlazottLista::build()
{
    // Documents; old notes stand out: maroon after 10 days, red after 15.
    m_reports[0] = szallitoReport(m_profil.reportCimek[0], {1, 2, 3, 4, 5, 6, 7, 8, 9}, m_szallitok);
    // Runs before each detail band is printed and reads the current row of m_szallitok. The band
    // is found by the default name in ListaReportLeiras, so the report must keep that name.
    m_reports[0]->band(ListaReportLeiras().detailBand)->beforePrint = [this](Band& b, bool&) {
        const QDate telj = m_szallitok.fieldByName(QStringLiteral("telj_datum")).asDate();
        // Measures age from the same moment as the filter does, when one is set there, so colours
        // and filter agree.
        const QDate ma = (m_szuro.most.isValid() ? m_szuro.most : QDateTime::currentDateTime()).date();
        // A missing date counts as age 0 and stays black.
        const qint64 kor = telj.isValid() ? telj.daysTo(ma) : 0;
        // The larger limit is tested first. Both are strict: 10 days is black, 11 to 15 maroon, 16
        // red.
        const QColor szin = kor > 15 ? QColor(Qt::red) : kor > 10 ? QColor(0x80, 0, 0) : QColor(Qt::black);
        // The colour is set for black rows as well, because the same controls print every row and
        // would otherwise keep the colour of the row before.
        for (const char* n : {"QRDBText1", "QRDBText3"})
            if (Control* c = b.control(QLatin1String(n))) c->color = szin;
    };
    // Lines, the open units under each line.
    m_reports[1] = tetelReport(m_profil.reportCimek[1], m_egyediForras.get(), [this] { egyediNyit(); });
    m_reports[2] = partnerReport(m_profil.reportCimek[2], {1, 2, 3, 4});
    // Projects.
    {
        ListaReportLeiras l;
        l.cim = m_profil.reportCimek[3];
        // Column fields are the SELECT aliases plus the two calculated strings; the other reports
        // come from shared builders, and this layout is made here.
        l.oszlopok = {szovegOszlop(1, QStringLiteral("Projekt kód"), QStringLiteral("projekt_kod_str")),
                      szovegOszlop(2, QStringLiteral("Projekt leírás"), QStringLiteral("projekt_str")),
                      szovegOszlop(3, QStringLiteral("Partner"), QStringLiteral("nev")),
                      egeszOszlop(4, QStringLiteral("Nettó nem számlázott "), QStringLiteral("netto_osszeg_huf")),
                      egeszOszlop(5, QStringLiteral("Bruttó nem számlázott"), QStringLiteral("brutto_osszeg_huf"))};
        m_reports[3] = listaReport(l);
    }
}

// Called back by the line report, so the units shown follow whichever line is current in
// m_tetelek.
void NemSzamlazottLista::egyediNyit()
{
    // Without a row there is no rm_kod to read, and the unit query is left as it is.
    if (m_tetelek.isEmpty()) return;
    lekerdezesNyit(m_egyedi, nemSzamlazottEgyedek(m_tetelek.fieldByName(QStringLiteral("rm_kod")).asInteger()),
                   QStringLiteral("Nemszlaszall_listaForm_EgyediZQuery.sql"));
}

// Returns false before touching anything when no warehouse is chosen. Otherwise it opens just the
// query of the chosen kind; the other queries keep the rows of earlier runs.
bool NemSzamlazottLista::run(const NemSzamlazottSzuro& sz)
{
    if (sz.raktarak.isEmpty()) return false;
    // Kept as a copy because the colour handler needs the filter's moment when the report is
    // printed, which is after this method has returned.
    m_szuro = sz;
    const NemSzamlazottProfil& f = m_profil;
    const QString szuro = nemSzamlazottSzuroSor(sz, m_profil);
    switch (sz.fajta) {
    case 1: {
        // The statement goes under a file name made of the profile's prefix and the query's name,
        // so profiles with different prefixes do not share a file.
        lekerdezesNyit(m_tetelek, nemSzamlazottTetelek(sz, f), m_profil.sqlElotag + QStringLiteral("TetelekZReadOnlyQuery.sql"));
        // The line report has a setup of its own, since its heading also depends on the chosen
        // order and on whether units are shown.
        setTetelFej(*m_reports[1], sz.sorrend, m_nevsorok, sz.egyedi, szuro);
        break;
    }
    case 2:
        lekerdezesNyit(m_partnerek, nemSzamlazottPartnerek(sz, f), m_profil.sqlElotag + QStringLiteral("PartnerekZReadOnlyQuery.sql"));
        setFejSzovegek(*m_reports[2], QStringLiteral("/ a lista a partnerek alfabeikus sorrendjében készült /"), szuro);
        break;
    case 3:
        lekerdezesNyit(m_projektek, nemSzamlazottProjektek(sz, f), m_profil.sqlElotag + QStringLiteral("ProjektekZReadOnlyQuery.sql"));
        setFejSzovegek(*m_reports[3], QStringLiteral("/ a lista a projektek sorszám szerinti sorrendjében készült /"), szuro);
        break;
    // Kind 0 and any number without a case of its own open the document list.
    default:
        lekerdezesNyit(m_szallitok, nemSzamlazottBizonylatok(sz, f), m_profil.sqlElotag + QStringLiteral("SzallitokZReadOnlyQuery.sql"));
        setFejSzovegek(*m_reports[0], QStringLiteral("/ a lista a bizonylatok keltének sorrendjében készült /"), szuro);
        break;
    }
    return true;
}

} // namespace analyses
