/*
 * Builds the profile and the hooks that set the master editor up for one of four tables.
 * hotelProfile writes an SQL template that ends in two blank lines, and sablon tells where those
 * lines are. The beforeOpen hook from hotelHooks fills the first with the condition statuszSor
 * makes from the status filter; the position of the second goes to the editor as orderLine. Rooms
 * also get a calculated kind name, and guest categories get hooks that put a missing default mark
 * back after a write or delete. Both functions need the same HotelTorzs value, or the status
 * condition lands on the wrong line.
 */
#include "hotel/masters/hotel_masters.h"

#include "data/dm_connection.h"
#include "data/sql_helpers.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

using master::MasterEditor;
using master::MasterProfile;

namespace hotel {

namespace {

// Line numbers of the status and order lines in each template.
struct Sablon {
    // Both are zero-based positions in the sql list of hotelProfile and must move with it when a
    // template gains or loses a line.
    int statusz;
    int rendezes;
};

// The rooms template has one condition more (the description), which pushes both lines down by
// one: select 0, from 1, name 2, description 3, status 4, order 5. The other three have the status
// on 3 and the order on 4.
Sablon sablon(HotelTorzs t) { return t == HotelTorzs::Szobak ? Sablon{4, 5} : Sablon{3, 4}; }

void listaJelentes(MasterProfile& p, int szam, const QString& cim, const QString& alcim,
                   std::vector<master::ReportColumn> oszlopok)
{
    master::setReport(p, szam, cim, alcim, std::move(oszlopok));
}

} // namespace

// The result starts with "and", so it can stand only after a template's where line. The texts
// compared here must stay equal to the items of StatuszCombo.
QString statuszSor(const QString& valasztas)
{
    // An empty line puts no condition on hasznalatban, so rows of either status are listed.
    if (valasztas == QStringLiteral("Mind")) return {};
    if (valasztas == QStringLiteral("Inaktív")) return QStringLiteral("   and (hasznalatban = 0)");
    // Whatever is neither "Mind" nor "Inaktív" ends here, including an empty choice and half-typed
    // text, and lists the active rows.
    return QStringLiteral("   and (hasznalatban = 1)");
}

MasterProfile hotelProfile(HotelTorzs t)
{
    const Sablon s = sablon(t);
    const QString reszletezes = QStringLiteral("/ részletezés /");
    MasterProfile p;
    // Each case assigns the whole of p from tableProfile, so the settings common to the four
    // tables come after the switch; set before it, they would be overwritten.
    switch (t) {
    case HotelTorzs::SzemelyFajta:
        p = master::tableProfile(QStringLiteral("EGYEDI_57_szemely_fajtaForm"),
                                 QStringLiteral("Vendégek (személyek) besorolás törzse"),
                                 QStringLiteral("_57_szemely_fajtaZQuery"), QStringLiteral("_57_szemely_fajta"),
                                 QStringLiteral("egysar"), QStringLiteral("SZEMÉLY BESOROLÁS"));
        p.sql = {QStringLiteral("select *"), QStringLiteral("  from _57_szemely_fajta"),
                 QStringLiteral("  WHERE ((nev LIKE :nev) or (leiras LIKE :nev))"), QString(), QString()};
        p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A besorolás mező nem maradhat üresen!")}};
        p.defaultRow = master::DefaultRowKind::Single;
        p.filters = {{QStringLiteral("nev"), QStringLiteral("Besorolás / Leírás:")}};
        listaJelentes(p, 10, QStringLiteral("Vendégek (személyek) besorolás törzse"),
                      QStringLiteral("/ a lista magyarnyelvű megnevezés alfabetikus sorrendjében készült /"),
                      {{QStringLiteral("Besorolás"), QStringLiteral("nev")},
                       {QStringLiteral("IFA köteles"), QStringLiteral("ifa_koteles")},
                       {QStringLiteral("Alapértelmezett"), QStringLiteral("alapertelmezett")}});
        p.helpPage = 270;
        p.columns = master::gridColumns(
            {{QStringLiteral("nev"), QStringLiteral("Besorolás")}, {QStringLiteral("leiras"), QStringLiteral("Leírás")}});
        break;
    case HotelTorzs::SzobaFajta:
        p = master::tableProfile(QStringLiteral("EGYEDI_57_szoba_fajtaForm"), QStringLiteral("Szálláshely fajták"),
                                 QStringLiteral("szoba_fajaZQuery"), QStringLiteral("_57_szoba_faja"),
                                 QStringLiteral("iszam"), QStringLiteral("EGYEDI_57_szoba_fajta"));
        // Upper on both sides makes the name search ignore case. The two empty strings hold the
        // places sablon gives for this table, 3 and 4.
        p.sql = {QStringLiteral("select *"), QStringLiteral("  from _57_szoba_faja"),
                 QStringLiteral("  where Upper(nev) like Upper(:nev)"), QString(), QString()};
        p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A név nem maradhat üresen")}};
        p.filters = {{QStringLiteral("nev"), QStringLiteral("Szálláshely fajta:")}};
        listaJelentes(p, 1, QStringLiteral("Szálláshely fajták"), reszletezes, {{QStringLiteral("Név"), QStringLiteral("nev")}});
        p.reportPageColumns = 2;
        p.helpPage = 260;
        p.import = true;
        p.importFromDesktopTable = true;
        p.rowLimit = true;
        p.columns = master::gridColumns({{QStringLiteral("nev"), QStringLiteral("Név")}});
        break;
    case HotelTorzs::Szobak:
        p = master::tableProfile(QStringLiteral("EGYEDI_57_szobakForm"), QStringLiteral("Szálláshelyek"),
                                 QStringLiteral("szobakZQuery"), QStringLiteral("_57_szobak"), QStringLiteral("iszam"),
                                 QStringLiteral("EGYEDI_57_szobak"));
        // A room without a description is listed too: an empty "Leírás:"
        // matches every room.
        p.sql = {QStringLiteral("select *"), QStringLiteral("  from _57_szobak"),
                 QStringLiteral("  where Upper(nev) like Upper(:nev)"),
                 QStringLiteral("   and coalesce(leiras, '') like :leiras"), QString(), QString()};
        p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A név mező nem maradhat üresen!")}};
        p.filters = {{QStringLiteral("nev"), QStringLiteral("Szálláshely:")},
                     {QStringLiteral("leiras"), QStringLiteral("Leírás:")}};
        listaJelentes(p, 1, QStringLiteral("Szálláshelyek"), reszletezes,
                      {{QStringLiteral("Név"), QStringLiteral("nev")},
                       {QStringLiteral("Leírás"), QStringLiteral("leiras")},
                       {QStringLiteral("Ágyszám"), QStringLiteral("agy_szam")},
                       {QStringLiteral("Száll.h.fajta"), QStringLiteral("szoba_fajta_text")}});
        p.helpPage = 264;
        p.import = true;
        p.importFromDesktopTable = true;
        p.rowLimit = true;
        // szoba_fajta_text is no column of _57_szobak: it is declared here, filled by the
        // calcFields hook of hotelHooks, and read by the grid and report columns under this same
        // name. The stored value is the code in szoba_fajta.
        p.calcFields = {{QStringLiteral("szoba_fajta_text"), platform::db::FieldType::String}};
        p.columns = master::gridColumns({{QStringLiteral("nev"), QStringLiteral("Név")},
                                         {QStringLiteral("agy_szam"), QStringLiteral("Ágyszám")},
                                         {QStringLiteral("szoba_fajta_text"), QStringLiteral("Száll.h.fajta")},
                                         {QStringLiteral("leiras"), QStringLiteral("Leírás")}});
        break;
    case HotelTorzs::EtkezesFajta:
        p = master::tableProfile(QStringLiteral("EGYEDI_57_etkezes_fajtaForm"), QStringLiteral("Étkezés fajták"),
                                 QStringLiteral("etkezes_fajtaZQuery"), QStringLiteral("_57_etkezes_fajta"),
                                 QStringLiteral("iszam"), QStringLiteral("EGYEDI_57_etkezes"));
        p.sql = {QStringLiteral("select *"), QStringLiteral("  from _57_etkezes_fajta"),
                 QStringLiteral("  where Upper(nev) like Upper(:nev)"), QString(), QString()};
        p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A név mező nem maradhat üresen!")}};
        p.filters = {{QStringLiteral("nev"), QStringLiteral("Étkezés fajta:")}};
        listaJelentes(p, 1, QStringLiteral("Étkezés fajták"), reszletezes, {{QStringLiteral("Név"), QStringLiteral("nev")}});
        p.helpPage = 267;
        p.import = true;
        p.importFromDesktopTable = true;
        p.rowLimit = true;
        p.columns = master::gridColumns({{QStringLiteral("nev"), QStringLiteral("Név")}});
        break;
    }
    // A refused write or delete is told once, by the data module's message.
    p.laterForm = true;
    p.keepEditOnPostError = true;
    // The order goes to the line after the status: 5 for the rooms, 4 for the others. The status
    // position is not in the profile; only the beforeOpen hook knows it.
    p.orderLine = s.rendezes;
    p.logFields = {QStringLiteral("nev"), QStringLiteral("kod")};
    p.firstField = QStringLiteral("nev");
    return p;
}

QString szobaFajtaText(TDM& dm, int szobaFajta)
{
    // Code 0 means that no kind is chosen, so the database isn't asked.
    if (szobaFajta == 0) return {};
    QString nev;
    // This runs a query at each call, and the calcFields hook calls it for each room whose kind is
    // not 0.
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT nev FROM _57_szoba_faja WHERE kod = $1"), nev, {szobaFajta});
    return nev;
}

void alapertelmezettPotlas(platform::db::Connection& db)
{
    // With codes 3, 5 and 8 and no mark, row 3 gets it; if 5 is marked already, NOT EXISTS is
    // false and nothing changes. In an empty table min(kod) is null and matches no row. The status
    // of the rows plays no part in the choice.
    db.exec(QStringLiteral("UPDATE _57_szemely_fajta SET alapertelmezett = 1 "
                           "WHERE kod = (SELECT min(kod) FROM _57_szemely_fajta) "
                           "AND NOT EXISTS (SELECT 1 FROM _57_szemely_fajta WHERE alapertelmezett = 1)"));
}

master::MasterHooks hotelHooks(TDM& dm, HotelTorzs t)
{
    master::MasterHooks h;
    const Sablon s = sablon(t);
    // s is captured by value because the hook runs long after this function has returned. The line
    // is written again at each opening, so a changed status takes effect with the next one, and
    // "Mind" clears the condition left by the choice before.
    h.beforeOpen = [s](MasterEditor& ed, platform::db::Query& q) {
        q.sql().setLine(s.statusz, statuszSor(ed.filterValue(QLatin1String(kStatuszSzuro))));
    };
    // The status is not a text filter of the printed filter line's own.
    h.filterLabels = [](const MasterEditor& ed) {
        // An empty value is printed as "Aktív" because statuszSor also treats it as the active
        // rows; the two defaults have to stay the same.
        const QString v = ed.filterValue(QLatin1String(kStatuszSzuro));
        return QStringList{QStringLiteral("Státusz:") + (v.isEmpty() ? QStringLiteral("Aktív") : v)};
    };
    // The hook keeps a reference to dm and looks the name up from the row's own szoba_fajta code.
    if (t == HotelTorzs::Szobak)
        h.calcFields = [&dm](platform::db::Dataset& ds) {
            ds.fieldByName(QStringLiteral("szoba_fajta_text"))
                .setValue(szobaFajtaText(dm, ds.fieldByName(QStringLiteral("szoba_fajta")).asInteger()));
        };
    if (t == HotelTorzs::SzemelyFajta) {
        // A new category starts as not liable, so the field holds a definite 0 even if the user
        // never touches its combo.
        h.newRecord = [](MasterEditor& ed) { ed.query().fieldByName(QStringLiteral("ifa_koteles")).setValue(0); };
        // The first or only row is the default, ticked or not.
        h.afterWrite = [](MasterEditor&, platform::db::Connection& db) { alapertelmezettPotlas(db); };
        // The write may have marked a row other than the edited one, which the loaded list doesn't
        // show yet. It is reread only after the commit, when the repair is final.
        h.afterPostCommitted = [](MasterEditor& ed) { ed.Frissit(); };
        // Deleting the marked row leaves the table without a default, so the same repair runs
        // here, on the connection the hook is given.
        h.afterDelete = [](MasterEditor&, platform::db::Connection& db) { alapertelmezettPotlas(db); };
        h.afterDeleteCommitted = [](MasterEditor& ed) { ed.Frissit(); };
    }
    return h;
}

} // namespace hotel
