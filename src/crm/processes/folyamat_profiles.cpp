/*
 * Builds the settings for three lists of named records (building blocks, templates and started
 * processes) from one shared base, and supplies what those lists need beyond it. A profile's SQL
 * keeps numbered line slots, which the process filters rewrite in place. For printing, two hooks
 * share one in-memory table: the steps of all listed rows are loaded into it first, then the
 * layout shows under each row only that row's steps. The remaining functions fill in the
 * responsible person's name, copy a template's steps into a process and describe a process in one
 * line of text.
 */
#include "crm/processes/folyamat_profiles.h"

#include <memory>

#include "crm/processes/folyamat.h"

#include "data/munkatars_nev.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/result.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

using master::MasterProfile;

namespace crm {

namespace {

constexpr int kOrderLine = 5;

// Table and rights are separate arguments because they can differ: templates are stored in
// folyamat_def_fej but use the folyamat_def rights. The query's name is derived from the form, so
// folyamatForm gives folyamatFormZQuery.
MasterProfile nevesProfile(const QString& form, const QString& caption, const QString& table, const QString& rights)
{
    auto p = master::tableProfile(form, caption, form + QStringLiteral("ZQuery"), table, rights,
                                  QStringLiteral("FOLYAMAT_DEF_BLOKK"));
    // The name condition carries the WHERE, so the optional filter lines after it can begin with
    // "and". Both sides are uppercased to ignore case, and a % in the value works as a wildcard.
    // The :nev parameter shares its name with the filter declared below.
    p.sql = master::selectLines(table, {QStringLiteral("  where Upper(nev) like Upper(CAST(:nev AS text))")}, kOrderLine, {},
                                QStringList(7, QString()));
    p.orderLine = kOrderLine;
    p.logFields = {QStringLiteral("nev"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A név mező nem maradhat üresen!")}};
    p.laterForm = true;
    p.keepEditOnPostError = true;
    p.rowLimit = true;
    p.import = true;
    p.filters = {{QStringLiteral("nev"), QStringLiteral("Név:")}};
    p.firstField = QStringLiteral("nev");
    // The list shows the person's name, while the record holds only felelos_kod. felelosNev writes
    // this field by name, so the two spellings must stay the same.
    p.calcFields = {{QStringLiteral("felelos_kod_text")}};
    return p;
}

} // namespace

MasterProfile folyamatBlokkProfile()
{
    auto p = nevesProfile(QStringLiteral("folyamat_def_blokkForm"), QStringLiteral("Folyamat blokk törzs"),
                          QStringLiteral("folyamat_def_blokk"), QStringLiteral("folyamat_def_blokk"));
    master::setReport(p, 85, QStringLiteral("Folyamat blokk törzs"), {},
                      {{QStringLiteral("Név"), QStringLiteral("nev")},
                       {QStringLiteral("Felelős"), QStringLiteral("felelos_kod_text")},
                       {QStringLiteral("Hossz"), QStringLiteral("hossz_interval")}});
    // The duration stays the interval column itself: it reads as the
    // server's text, is written back through the editor's cast and the list
    // sorts it by length.
    p.helpPage = 219;
    p.columns = master::gridColumns({{QStringLiteral("nev"), QStringLiteral("Név"), 260},
                                     {QStringLiteral("hossz_interval"), QStringLiteral("Hossz"), 120}});
    return p;
}

MasterProfile folyamatDefProfile()
{
    auto p = nevesProfile(QStringLiteral("folyamat_defForm"), QStringLiteral("Folyamat definiciós törzs"),
                          QStringLiteral("folyamat_def_fej"), QStringLiteral("folyamat_def"));
    master::setReport(p, 86, QStringLiteral("Folyamat törzs"), {},
                      {{QStringLiteral("Név"), QStringLiteral("nev")},
                       {QStringLiteral("Felelős"), QStringLiteral("felelos_kod_text")}});
    p.helpPage = 221;
    p.columns = master::gridColumns({{QStringLiteral("nev"), QStringLiteral("Név"), 260},
                                     {QStringLiteral("felelos_kod_text"), QStringLiteral("Felelős"), 180}});
    return p;
}

// Started processes have no rights of their own here: they go by folyamat_def, as the templates
// do. The table must stay folyamat_fej, because the "in progress" filter refers to it by name.
MasterProfile folyamatProfile()
{
    auto p = nevesProfile(QStringLiteral("folyamatForm"), QStringLiteral("Folyamatok tára"), QStringLiteral("folyamat_fej"),
                          QStringLiteral("folyamat_def"));
    master::setReport(p, 86, QStringLiteral("Folyamatok tára"), {},
                      {{QStringLiteral("Név"), QStringLiteral("nev")},
                       {QStringLiteral("Felelős"), QStringLiteral("felelos_kod_text")}});
    p.columns = master::withAuditColumns({{QStringLiteral("datum"), QStringLiteral("Dátum"), 90},
                                          {QStringLiteral("ido"), QStringLiteral("Idő"), 60},
                                          {QStringLiteral("nev"), QStringLiteral("Név"), 220},
                                          {QStringLiteral("leiras"), QStringLiteral("Leírás"), 260},
                                          {QStringLiteral("felelos_kod_text"), QStringLiteral("Felelős"), 160}});
    return p;
}

// Both hooks capture the same shared pointer, so the step table lives as long as either hook does.
// tabla decides whether template steps or process steps are read.
void lepesekANyomtatasban(master::MasterHooks& h, Folyamatok::Tabla tabla)
{
    using namespace platform::report;
    // The order of these columns is the order in which beforePrint passes its values to addRow;
    // change both together.
    auto lepesek = std::make_shared<MemoryDataSource>(QStringList{
        QStringLiteral("fej_kod"), QStringLiteral("blokk_kod_text"), QStringLiteral("felelos_kod_text"),
        QStringLiteral("hossz_interval")});
    h.reportLayout = [lepesek](master::MasterEditor&, Report& r) {
        const double w = mmToPx(r.columnWidth());
        Band& sub = r.addBand(BandKind::SubDetail, QStringLiteral("QRSubDetail_lepesek"), pxToMm(16));
        // The band gets only a raw pointer; the shared pointers captured by the hooks keep the
        // table alive.
        sub.source = lepesek.get();
        Report* rep = &r;
        // Reads the key of the current main row each time it runs, not once at layout time, so the
        // filter follows the row being printed. The key is copied into the filter; without a data
        // source it is 0.
        sub.prepare = [lepesek, rep] {
            const qlonglong kod = rep->dataSource ? rep->dataSource->value(QStringLiteral("kod")).toLongLong() : 0;
            lepesek->setFilter([kod](const MemoryDataSource& d, int row) {
                return d.valueAt(row, QStringLiteral("fej_kod")).toLongLong() == kod;
            });
        };
        Band& fej = r.addBand(BandKind::Child, QStringLiteral("ChildBand_lepesfej"), pxToMm(18));
        sub.subHeader = &fej;
        const struct {
            const char* cim;
            const char* mezo;
        } oszlopok[] = {{"Név", "blokk_kod_text"}, {"Felelős", "felelos_kod_text"}, {"Hossz", "hossz_interval"}};
        // The steps stand indented under their row.
        const double x0 = 40, szeles = (w - x0 - 20) / 3;
        // Three columns with two gaps of 10 fill the width exactly. With w = 660 each is 200 wide,
        // they start at 40, 250 and 460, and the last ends at 660. Heading and data use the same
        // x, so they line up.
        for (int i = 0; i < 3; ++i) {
            Control& c = fej.addLabel(QStringLiteral("QRLabel_lepes%1").arg(i + 1), QString::fromUtf8(oszlopok[i].cim), {});
            c.setPixelGeometry(x0 + i * (szeles + 10), 0, szeles, 16);
            c.font = reportFont(8, true);
            Control& d = sub.addDataText(QStringLiteral("QRDBText_lepes%1").arg(i + 1), QLatin1String(oszlopok[i].mezo), {});
            d.setPixelGeometry(x0 + i * (szeles + 10), 0, szeles, 14);
            d.font = reportFont(8);
        }
    };
    // The steps of every listed row, in one statement, before the printing
    // starts (no statement runs while the report is laid out).
    h.beforePrint = [lepesek, tabla](master::MasterEditor& e) {
        // Cleared before the early returns, so an inactive or empty list does not print the steps
        // of an earlier run.
        lepesek->clear();
        platform::db::Dataset& q = e.query();
        if (!q.isActive()) return;
        QVariantList kodok;
        // Collecting the keys moves the cursor of the list the user is looking at. Controls are
        // therefore disabled during the walk, and the bookmark puts the cursor back on the same
        // row.
        q.disableControls();
        const auto hely = q.bookmark();
        for (q.first(); !q.eof(); q.next()) kodok << q.fieldByName(QStringLiteral("kod")).asInteger();
        q.gotoBookmark(hely);
        q.enableControls();
        if (kodok.isEmpty()) return;
        const QString lepes = tabla == Folyamatok::Tabla::Sablon ? QStringLiteral("folyamat_def") : QStringLiteral("folyamat");
        // The keys are wrapped in one QVariant so that they bind as the single array $1. The left
        // joins keep steps that have no block or person, with an empty name. Within a header,
        // steps come by blokk_no, and kod settles equal numbers.
        const platform::db::Result r = e.connection().exec(
            QStringLiteral("SELECT s.fej_kod, coalesce(b.nev, '') AS blokk_nev, coalesce(m.nev, '') AS felelos_nev, "
                           "extract(epoch FROM s.hossz_interval)::bigint AS hossz_mp, s.hossz_interval::text AS hossz_szoveg "
                           "FROM ")
                + lepes
                + QStringLiteral(" s LEFT JOIN folyamat_def_blokk b ON b.kod = s.blokk_kod "
                                 "LEFT JOIN munkatars m ON m.kod = s.felelos_kod "
                                 "WHERE s.fej_kod = ANY($1::integer[]) ORDER BY s.fej_kod, s.blokk_no, s.kod"),
            {QVariant(kodok)});
        const auto& valasztek = FolyamatHossz();
        for (int i = 0; i < r.rowCount(); ++i) {
            // The server's text is the fallback; a length found in the duration list is replaced
            // by its label. "7 days" gives 604800 seconds and prints as "1 hét". An index of -1
            // must not reach the vector, hence the check.
            QString hossz = r.asString(i, QStringLiteral("hossz_szoveg"));
            if (!r.isNull(i, QStringLiteral("hossz_mp"))) {
                const int k = folyamatHosszIndex(r.asInteger(i, QStringLiteral("hossz_mp")));
                if (k >= 0) hossz = valasztek[size_t(k)].label;
            }
            lepesek->addRow({r.asInteger(i, QStringLiteral("fej_kod")), r.asString(i, QStringLiteral("blokk_nev")),
                             r.asString(i, QStringLiteral("felelos_nev")), hossz});
        }
    };
}

// Fills the calculated name field of the current record. A dataset without a felelos_kod field is
// looked up as person 0, but felelos_kod_text has to exist.
void felelosNev(TDM& dm, platform::db::Dataset& ds)
{
    platform::db::Field* f = ds.findField(QStringLiteral("felelos_kod"));
    ds.fieldByName(QStringLiteral("felelos_kod_text")).setValue(munkatarsNev(dm, f ? int(f->asInteger()) : 0));
}

// Sets both filter lines on every call, so a filter that was switched off is blanked and not left
// from the previous search. A parameter is set only when its placeholder is in the SQL.
void folyamatSzuroSorok(platform::db::Query& q, const FolyamatListaSzuro& szuro)
{
    q.sql().setLine(3, szuro.felelos_kod != 0 ? QStringLiteral("   and (felelos_kod = CAST(:felelos AS integer))") : QString());
    if (szuro.felelos_kod != 0) q.setParam(QStringLiteral("felelos"), szuro.felelos_kod);
    // The moment is bound as a timestamp: no locale shapes it. A process
    // without steps has no length and is never in progress.
    q.sql().setLine(4, szuro.folyamatban
                           ? QStringLiteral("   and datum+ido <= CAST(:most AS timestamp) and datum+ido+(select "
                                            "sum(hossz_interval) from folyamat where fej_kod = folyamat_fej.kod) >= "
                                            "CAST(:most AS timestamp)")
                           : QString());
    if (szuro.folyamatban)
        q.setParam(QStringLiteral("most"), szuro.folyamatban->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// Copies a template's steps into a process that has none yet; a single existing step stops the
// whole copy. Does nothing for an unsaved process or one without a template. Call it inside a
// transaction, since the row lock lasts only until the transaction ends.
void masolSablonLepesek(platform::db::Connection& conn, int folyamatKod, int defKod)
{
    if (folyamatKod <= 0 || defKod == 0) return;
    // Locking the header first makes a second copy for the same process wait. Its INSERT then
    // starts after the first has committed, and under read committed isolation NOT EXISTS sees
    // those steps and adds nothing.
    conn.exec(QStringLiteral("SELECT kod FROM folyamat_fej WHERE kod = $1 FOR UPDATE"), {folyamatKod});
    conn.exec(QStringLiteral("INSERT INTO folyamat (fej_kod, blokk_no, blokk_kod, felelos_kod, leiras, hossz_interval) "
                             "SELECT $1::integer, blokk_no, blokk_kod, felelos_kod, '', hossz_interval FROM folyamat_def "
                             "WHERE fej_kod = $2::integer AND NOT EXISTS (SELECT 1 FROM folyamat WHERE fej_kod = $1::integer) "
                             "ORDER BY blokk_no, kod"),
              {folyamatKod, defKod});
}

// Joins name, date and time with " / ", or returns an empty string when there is no such process.
// A null date or time leaves its place empty but keeps the separators. Seconds are dropped:
// 08:05:40 reads 08:05.
QString folyamatSor(platform::db::Connection& conn, int kod)
{
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT nev, datum, ido FROM folyamat_fej WHERE kod = $1"), {kod});
    if (r.rowCount() == 0) return {};
    const QString d = r.isNull(0, QStringLiteral("datum")) ? QString()
                                                           : r.asDate(0, QStringLiteral("datum")).toString(QStringLiteral("yyyy.MM.dd."));
    const QString t = r.isNull(0, QStringLiteral("ido")) ? QString()
                                                         : r.asTime(0, QStringLiteral("ido")).toString(QStringLiteral("HH:mm"));
    return r.asString(0, QStringLiteral("nev")) + QStringLiteral(" / ") + d + QStringLiteral(" / ") + t;
}

} // namespace crm
