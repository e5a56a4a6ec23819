// Item labels: the staging list (what to print, how many of each) and the
// print table built from it just before printing, one record per label, both
// in memory; and the deletion of a stored label layout.

#include <QtCore/QDateTime>

#include "data/dm.h"
#include "data/label_staging.h"
#include "data/price_lookups.h"
#include "data/sql_helpers.h"
#include "data/dm_formula.h"
#include "data/ini_funct_copy_record.h"
#include "data/ini_funct_log.h"
#include "data/z_query.h"
#include "platform/db/mem_table.h"

using platform::Decimal;
using platform::db::Dataset;
using platform::db::FieldType;
using platform::db::MemTable;

// The two tables are created and kept together, so the presence of this one object tells that both
// have their fields and handlers.
struct TDM::CimkeTables {
    MemTable alap;  // TableTemp_alap
    MemTable nyomt; // TableTemp
};

namespace {

const QString kHuf = QStringLiteral("HUF");

// Builds the shared stem of the category fields: 3 gives "fajta3". The tetel columns use it bare,
// the staging list also with _kod and the print table with _text.
QString fajtaMezo(int i) { return QStringLiteral("fajta%1").arg(i); }

// The list the user works on. Besides the item code and the number of copies it holds the item's
// names and categories, which are filled by the change handler of tetel_kod and not by whoever
// adds the row.
void defineStaging(MemTable& t)
{
    t.setName(QStringLiteral("TableTemp_alap"));
    t.addField(QStringLiteral("tetel_kod"), FieldType::Integer);
    t.addField(QStringLiteral("peldany"), FieldType::Integer);
    t.addField(QStringLiteral("tetel_info"), FieldType::String, {}, 200);
    for (int i = 1; i <= 6; ++i) t.addField(fajtaMezo(i) + QStringLiteral("_kod"), FieldType::Integer);
    for (int i = 1; i <= 6; ++i) t.addField(fajtaMezo(i), FieldType::String, {}, i == 4 ? 40 : 60);
    for (int i = 1; i <= 6; ++i) t.addField(QStringLiteral("adat%1").arg(i), FieldType::String, {}, 100);
    t.addField(QStringLiteral("tetel_nev"), FieldType::String, {}, 200);
    for (int i = 2; i <= 4; ++i) t.addField(QStringLiteral("tetel_sor%1").arg(i), FieldType::String, {}, 100);
    t.createFields();
}

// The record a label is printed from. Fields are filled in InsertCimkeRecord, partly by copying
// the tetel row and partly one by one, so renaming one here means following it there.
void definePrint(MemTable& t)
{
    t.setName(QStringLiteral("TableTemp"));
    t.addField(QStringLiteral("kod"), FieldType::Integer);
    for (const char* f : {"lang_0000040e", "lang_00000409", "lang_00000407", "sor2", "sor3", "sor4"})
        t.addField(QLatin1String(f), FieldType::String, {}, 100);
    t.addField(QStringLiteral("nyitas"), FieldType::Date);
    t.addField(QStringLiteral("kapcsolt_fokonyviszam"), FieldType::String);
    t.addField(QStringLiteral("vonalkod"), FieldType::String, {}, 30);
    t.addField(QStringLiteral("tetel_azonosito_kod"), FieldType::String);
    t.addField(QStringLiteral("besorolas"), FieldType::String, {}, 10);
    t.addField(QStringLiteral("mennyisegi_egyseg_text"), FieldType::String);
    t.addField(QStringLiteral("egy_egyseg_sulya"), FieldType::Decimal);
    t.addField(QStringLiteral("megjegyzes"), FieldType::String, {}, 250);
    t.addField(QStringLiteral("deviza_nev"), FieldType::String, {}, 6);
    t.addField(QStringLiteral("egysegar1_netto"), FieldType::Decimal);
    t.addField(QStringLiteral("egysegar1_brutto"), FieldType::Decimal);
    t.addField(QStringLiteral("deviza_nev_masodlagos"), FieldType::String, {}, 6);
    t.addField(QStringLiteral("egysegar1_netto_masodlagos"), FieldType::Decimal);
    t.addField(QStringLiteral("egysegar1_brutto_masodlagos"), FieldType::Decimal);
    t.addField(QStringLiteral("szoveges_kod"), FieldType::String, {}, 40);
    for (int i = 1; i <= 6; ++i) t.addField(fajtaMezo(i) + QStringLiteral("_text"), FieldType::String, {}, 100);
    for (int i = 1; i <= 3; ++i) t.addField(QStringLiteral("adat%1").arg(i), FieldType::String, {}, 100);
    t.createFields();
    t.fieldByName(QStringLiteral("kod")).setDisplayFormat(QStringLiteral("00000000"));
    const QString ar = QStringLiteral("###,###,###,###.##");
    for (const char* f : {"egysegar1_netto", "egysegar1_brutto", "egysegar1_netto_masodlagos", "egysegar1_brutto_masodlagos"})
        t.fieldByName(QLatin1String(f)).setDisplayFormat(ar);
}

// A forint gross price is printed whole, halves to the even neighbour.
Decimal nyomtatottBrutto(const Decimal& brutto, const QString& deviza)
{
    // Half-even sends 2.5 to 2 and 3.5 to 4. Amounts in any other currency pass through unrounded.
    return deviza == kHuf ? brutto.rounded(0, platform::RoundingMode::HalfEven) : brutto;
}

} // namespace

// Both tables are made together, on the first use of either.
platform::db::MemTable& LabelStagingService::TableTemp_alap()
{
    // The early return also keeps the handlers below from being attached a second time.
    if (m_dm.m_cimke) return m_dm.m_cimke->alap;
    m_dm.m_cimke = std::make_shared<TDM::CimkeTables>();
    // The object behind m_cimke does not move, so this reference can be captured by the handler.
    MemTable& alap = m_dm.m_cimke->alap;
    defineStaging(alap);
    // The tables live as long as the data module: their handlers reach it,
    // not this handle.
    TDM& dm = m_dm;
    // Setting the item, whoever sets it, brings its names and categories.
    alap.fieldByName(QStringLiteral("tetel_kod")).setOnChange([&dm, &alap](platform::db::Field& f) {
        TTetelInfo info;
        dm.GetTetelInfo(int(f.asInteger()), QString(), QString(), QString(), info);
        alap.fieldByName(QStringLiteral("tetel_info")).setAsString(info.bizonylat_nev);
        alap.fieldByName(QStringLiteral("tetel_nev")).setAsString(info.nev);
        alap.fieldByName(QStringLiteral("tetel_sor2")).setAsString(info.sor2);
        alap.fieldByName(QStringLiteral("tetel_sor3")).setAsString(info.sor3);
        alap.fieldByName(QStringLiteral("tetel_sor4")).setAsString(info.sor4);
        // The order must follow fajta1 to fajta6, because the loop pairs entry i - 1 with the
        // fields numbered i.
        const int kodok[6] = {info.fajta1, info.fajta2, info.fajta3, info.fajta4, info.fajta5, info.fajta6};
        for (int i = 1; i <= 6; ++i) {
            // The handler writes other fields only, never tetel_kod, so it does not set itself off
            // again.
            alap.fieldByName(fajtaMezo(i) + QStringLiteral("_kod")).setAsInteger(kodok[i - 1]);
            alap.fieldByName(fajtaMezo(i)).setAsString(dm.GetFajtaNev(kodok[i - 1]));
        }
    });
    // The staging window follows the list through these; a row added by
    // hand starts with one copy.
    auto& ev = alap.events();
    // A window may leave any of these functions unset. They are looked up in dm.CimkeStaging when
    // the event comes, so they can be set or replaced after the tables have been made.
    const auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    ev.beforeInsert = [&dm, call](Dataset&) { call(dm.CimkeStaging.beforeInsert); };
    // The copy count is set before the observer is called, so the window already sees the 1.
    ev.afterInsert = [&dm, call](Dataset& d) {
        d.fieldByName(QStringLiteral("peldany")).setAsInteger(1);
        call(dm.CimkeStaging.afterInsert);
    };
    ev.afterEdit = [&dm, call](Dataset&) { call(dm.CimkeStaging.afterEdit); };
    ev.afterPost = [&dm, call](Dataset&) { call(dm.CimkeStaging.afterPost); };
    ev.beforeCancel = [&dm, call](Dataset&) { call(dm.CimkeStaging.beforeCancel); };
    ev.afterCancel = [&dm, call](Dataset&) { call(dm.CimkeStaging.afterCancel); };
    definePrint(m_dm.m_cimke->nyomt);
    return m_dm.m_cimke->alap;
}

// Goes through TableTemp_alap because that is where both tables are made; without it m_cimke could
// still be null.
platform::db::MemTable& LabelStagingService::TableTemp()
{
    TableTemp_alap();
    return m_dm.m_cimke->nyomt;
}

// Starts the list afresh by closing and opening it. Fields and handlers belong to the table object
// and are not set up again.
void LabelStagingService::Reset_TableTemp_alap()
{
    MemTable& t = TableTemp_alap();
    t.close();
    t.open();
}

// Adds one staging row and posts it. Any exception is turned into false, and a row still being
// inserted is cancelled so that no half-filled one remains.
bool LabelStagingService::AddCimkeTetel(int tetelKod, int peldany, const QString& adat1, const QString& adat2, const QString& adat3)
{
    MemTable& t = TableTemp_alap();
    try {
        if (!t.isActive()) t.open();
        t.append();
        // Setting the item fills its names and categories.
        t.fieldByName(QStringLiteral("tetel_kod")).setAsInteger(tetelKod);
        // Has to follow append, whose afterInsert handler puts 1 here.
        t.fieldByName(QStringLiteral("peldany")).setAsInteger(peldany);
        t.fieldByName(QStringLiteral("adat1")).setAsString(adat1);
        t.fieldByName(QStringLiteral("adat2")).setAsString(adat2);
        t.fieldByName(QStringLiteral("adat3")).setAsString(adat3);
        t.post();
        return true;
    } catch (...) {
        // The exception may also come from opening the table or after the insertion has ended,
        // when there is nothing to cancel.
        if (t.state() == platform::db::DatasetState::Insert) t.cancel();
        return false;
    }
}

// Rebuilds the print table from the whole staging list and leaves it on its first record. On false
// the table may hold part of the labels, so the result must be checked before printing.
bool LabelStagingService::BuildCimkeTable(int uresCimkek)
{
    MemTable& alap = TableTemp_alap();
    MemTable& nyomt = TableTemp();
    try {
        if (!alap.isActive()) alap.open();
        nyomt.close();
        nyomt.open();
        // Each record goes in before the current one: the table ends up with
        // the empty labels first and the staging rows from the last.
        alap.first();
        // With rows A (2 copies) and B (1 copy) and one empty label, the table grows as A, then A
        // A, then B A A, and ends as empty, B, A, A.
        while (!alap.eof()) {
            InsertCimkeRecord(int(alap.fieldByName(QStringLiteral("tetel_kod")).asInteger()),
                              int(alap.fieldByName(QStringLiteral("peldany")).asInteger()),
                              alap.fieldByName(QStringLiteral("adat1")).asString(),
                              alap.fieldByName(QStringLiteral("adat2")).asString(),
                              alap.fieldByName(QStringLiteral("adat3")).asString());
            alap.next();
        }
        // Zero or a negative number adds no empty labels.
        for (int i = 0; i < uresCimkek; ++i) {
            nyomt.insert();
            nyomt.post();
        }
        nyomt.first();
        return true;
    } catch (const std::exception& e) {
        if (nyomt.state() == platform::db::DatasetState::Insert) nyomt.cancel();
        IniFunct::WriteLog(QStringLiteral("Címke tábla: ") + QString::fromUtf8(e.what()));
        return false;
    } catch (...) {
        // What is thrown here is no std::exception and carries no text to log, so just the open
        // insertion is undone.
        if (nyomt.state() == platform::db::DatasetState::Insert) nyomt.cancel();
        return false;
    }
}

// Adds peldany equal records for one item. Prices, unit and category names are worked out once
// before the loop, so all copies show the same values and the queries do not multiply with the
// number of copies.
void LabelStagingService::InsertCimkeRecord(int tetelKod, int peldany, const QString& adat1, const QString& adat2, const QString& adat3)
{
    platform::db::Connection& conn = m_dm.ZConnection;
    const int egysegarKod = dmprices::GetAlapertelmezettEgysegar(conn, QString());
    QString masodlagos;
    dmsql::GetSQLResult(conn, QStringLiteral("SELECT COALESCE(deviza_nev_masodlagos, '') FROM _setup_main LIMIT 1"), masodlagos);
    masodlagos = masodlagos.trimmed();

    TZReadOnlyQuery tetel(&conn);
    tetel.setName(QStringLiteral("InsertCimkeRecordSQL"));
    tetel.sql().setText(QStringLiteral("SELECT * FROM tetel WHERE kod = :kod"));
    tetel.setParam(QStringLiteral("kod"), tetelKod);
    tetel.open();
    // An unknown item, or a count of zero or less, gives no label and no error, so BuildCimkeTable
    // goes on with the next row.
    if (tetel.isEmpty() || peldany <= 0) return;

    TEgysegar ar;
    dmprices::GetTetelEgysegar(conn, tetelKod, egysegarKod, ar);
    TEgysegar masodik;
    // The second price is the first one converted as of the present moment, not a price stored for
    // the item.
    m_dm.ConvertEgysegar(masodlagos, ar, QDateTime::currentDateTime(), masodik);
    TMennyisegiEgysegInfo mee;
    m_dm.GetMennyisegiEgysegInfo(int(tetel.fieldByName(QStringLiteral("mennyisegi_egyseg")).asInteger()), QString(), mee);
    QString fajtak[6];
    for (int i = 1; i <= 6; ++i) fajtak[i - 1] = m_dm.GetFajtaNev(int(tetel.fieldByName(fajtaMezo(i)).asInteger()));

    MemTable& t = TableTemp();
    for (int n = 0; n < peldany; ++n) {
        t.insert();
        // Must come first: the fields set below are to replace whatever the copied item row has
        // brought in.
        IniFunct::CopyRecordFields(tetel, t);
        t.fieldByName(QStringLiteral("kod")).setAsInteger(tetelKod);
        t.fieldByName(QStringLiteral("egysegar1_netto")).setAsDecimal(ar.netto);
        t.fieldByName(QStringLiteral("deviza_nev")).setAsString(ar.deviza_nev);
        // Only the gross price goes through the rounding, by its own currency: 1234.5 in HUF is
        // stored as 1234, while the net price above keeps its decimals.
        t.fieldByName(QStringLiteral("egysegar1_brutto")).setAsDecimal(nyomtatottBrutto(ar.brutto, ar.deviza_nev));
        t.fieldByName(QStringLiteral("egysegar1_netto_masodlagos")).setAsDecimal(masodik.netto);
        t.fieldByName(QStringLiteral("deviza_nev_masodlagos")).setAsString(masodlagos);
        // Here the secondary currency decides about the rounding, so the two gross prices of one
        // label may be treated differently.
        t.fieldByName(QStringLiteral("egysegar1_brutto_masodlagos"))
            .setAsDecimal(nyomtatottBrutto(masodik.brutto, masodlagos));
        t.fieldByName(QStringLiteral("adat1")).setAsString(adat1);
        t.fieldByName(QStringLiteral("adat2")).setAsString(adat2);
        t.fieldByName(QStringLiteral("adat3")).setAsString(adat3);
        t.fieldByName(QStringLiteral("mennyisegi_egyseg_text")).setAsString(mee.nev);
        for (int i = 1; i <= 6; ++i) t.fieldByName(fajtaMezo(i) + QStringLiteral("_text")).setAsString(fajtak[i - 1]);
        t.post();
    }
}

// Removes a stored layout from two tables: the head by its own kod, then the rows that refer to it
// through fej_kod. The in-memory tables are not touched.
void LabelStagingService::DeleteCimke(int kod)
{
    dmsql::ExecSQL(m_dm.ZConnection, QStringLiteral("delete from _cimke_fej where kod = $1::integer"), {kod});
    dmsql::ExecSQL(m_dm.ZConnection, QStringLiteral("delete from _cimke where fej_kod = $1::integer"), {kod});
}

// Returns the data module's own object by reference; functions set through it are the ones the
// staging events call.
TCimkeStagingObserver& LabelStagingService::Observer() { return m_dm.CimkeStaging; }

// ---- The data module's label staging is LabelStagingService's ------------------------

LabelStagingService labelsOf(TDM& dm)
{
    // As with the look-ups, the handle is made for each call, while the tables stay in m_cimke of
    // the data module.
    return LabelStagingService(dm);
}

platform::db::MemTable& TDM::TableTemp_alap() { return labelsOf(*this).TableTemp_alap(); }

platform::db::MemTable& TDM::TableTemp() { return labelsOf(*this).TableTemp(); }

void TDM::Reset_TableTemp_alap() { labelsOf(*this).Reset_TableTemp_alap(); }

bool TDM::AddCimkeTetel(int tetelKod, int peldany, const QString& adat1, const QString& adat2, const QString& adat3)
{
    return labelsOf(*this).AddCimkeTetel(tetelKod, peldany, adat1, adat2, adat3);
}

bool TDM::BuildCimkeTable(int uresCimkek) { return labelsOf(*this).BuildCimkeTable(uresCimkek); }

void TDM::InsertCimkeRecord(int tetelKod, int peldany, const QString& adat1, const QString& adat2, const QString& adat3)
{
    labelsOf(*this).InsertCimkeRecord(tetelKod, peldany, adat1, adat2, adat3);
}

void TDM::DeleteCimke(int kod) { labelsOf(*this).DeleteCimke(kod); }
