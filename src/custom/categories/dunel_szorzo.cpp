/*
 * Keeps six linked category lists open for browsing and editing, and starts the database function
 * that applies the multipliers. Each level is one updatable query on tetel_fajtak, filtered by the
 * current codes of the levels above it. The events set in wire hold the behaviour: they supply
 * those codes before an open, re-read the lower levels after a scroll and check the rights before
 * a change. The editing methods just start the action and leave the rest to these events. Levels
 * have to be opened from the top down, or the filters find no codes above them.
 */
#include "custom/categories/dunel_szorzo.h"

#include "data/audit_service.h"
#include "data/dm_storno_tx.h"
#include "data/lang_service.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "items/rules/item_reads.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/db/scoped_detach.h"

namespace custom {

using platform::db::Dataset;
using platform::db::DatasetState;

namespace {

const QString kKod = QStringLiteral("kod");
const QString kUres = QStringLiteral("ures");
const QString kNev = QStringLiteral("lang_0000040e");

// The result starts as the default, so a lookup that leaves it alone still yields a usable text.
QString langText(TDM& dm, const QString& key, const QString& def)
{
    QString text = def;
    langOf(dm).GetLangText(QStringLiteral("All"), key, text, def);
    return text;
}

bool editing(const Dataset& ds) { return ds.state() == DatasetState::Edit || ds.state() == DatasetState::Insert; }

QStringList szintSorok(int n)
{
    QStringList l{
        QStringLiteral("select kod, fajta_kod, lang_0000040e, lang_00000409, lang_00000407, besorolas, lanc_kapcsolt_kod, ures,"),
        QStringLiteral("  leiras, webboltban_nev, webboltban_fajta_szurok_szama, lang_0000040c, lang_00000419, dunel_szorzo"),
        QStringLiteral("  from tetel_fajtak"), QStringLiteral("  where fajta_kod = :szint")};
    if (n > 1) {
        // Chained to the current category of any level above, not chained,
        // or the placeholder.
        QStringList lanc;
        // For level 3 this gives (lanc_kapcsolt_kod = :fajta2) or (lanc_kapcsolt_kod = :fajta1).
        // The parameter names must match the ones beforeOpen fills in wire.
        for (int m = n - 1; m >= 1; --m) lanc << QStringLiteral("(lanc_kapcsolt_kod = :fajta%1)").arg(m);
        // The outer brackets keep the ures test inside the AND; without them the placeholders of
        // the other levels would be listed too.
        l << QStringLiteral("   and ((") + lanc.join(QStringLiteral(" or ")) + QStringLiteral(" or (lanc_kapcsolt_kod = 0)) or (ures=1))");
    }
    // ures is 1 for the placeholder, so the descending order puts it ahead of the names.
    l << QStringLiteral("  order by ures DESC, Lang_0000040E ASC");
    return l;
}

} // namespace

QString tranzakcioMegszakitasKerdes(TDM& dm)
{
    return langText(dm, QStringLiteral("TranzakcioMegszakitas?"),
                    QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\r"
                                   "Jóváhagyja a tranzakció megszakítását?"));
}

QString tranzakcioMegszakitasCim(TDM& dm)
{
    return langText(dm, QStringLiteral("TranzakcioMegszakitas?_cim"), QStringLiteral("Folyamatban lévő tranzakció"));
}

DunelSzorzo::DunelSzorzo(TDM& dm, platform::db::Connection& conn)
    : m_dm(dm)
    , m_conn(conn)
{
    for (int n = 1; n <= Szintek; ++n) {
        auto q = std::make_unique<TZQuery>(&conn);
        q->setObjectName(QStringLiteral("Fajta%1ZQuery").arg(n));
        q->setTag(n);
        q->sql().setLines(szintSorok(n));
        q->setUpdateTable(QStringLiteral("tetel_fajtak"));
        q->setKeyFields({kKod});
        // Level n lives at index n - 1. It must be stored before wire runs, which reaches the
        // query through Fajta(n).
        m_szint[size_t(n - 1)] = std::move(q);
        wire(n);
    }
}

DunelSzorzo::~DunelSzorzo() = default;

void DunelSzorzo::wire(int n)
{
    auto& ev = Fajta(n).events();
    // Runs at each open, so a re-read picks up the codes current at that moment. A level above
    // that is closed or empty gives 0, which matches the unchained categories the statement lists
    // anyway.
    ev.beforeOpen = [this, n](Dataset& ds) {
        auto& q = static_cast<TZQuery&>(ds);
        q.setParam(QStringLiteral("szint"), n);
        for (int m = n - 1; m >= 1; --m) q.setParam(QStringLiteral("fajta%1").arg(m), AktualisKod(m));
    };
    // Moving to another category changes the filter of the levels below, so they are read again.
    ev.afterScroll = [this, n](Dataset&) { Kaszkad(n); };
    // Takes the letter of the operation (e, d or i below) and throws when the right is missing,
    // which stops the action before the row is changed.
    auto jog = [this](const char* op) {
        if (!items::fajtaJog(m_conn, op))
            throw platform::UserError(
                langText(m_dm, QStringLiteral("Nincsjog!"), QStringLiteral("Nincs jogosultsága ehhez a művelethez!")));
    };
    ev.beforeEdit = [this, n, jog](Dataset&) {
        // The placeholder is never edited; nobody needs to be told.
        if (UresSor(n)) throw platform::db::SilentAbort();
        jog("e");
    };
    ev.beforeDelete = [this, n, jog](Dataset& ds) {
        // Comes before the rights check, so deleting from an empty list or on the placeholder ends
        // quietly even for a user without the right.
        if (ds.isEmpty() || UresSor(n)) throw platform::db::SilentAbort();
        jog("d");
    };
    ev.beforeInsert = [jog](Dataset&) { jog("i"); };
    // A new category belongs to this level and starts unchained; with link 0 it is listed whatever
    // is selected above.
    ev.onNewRecord = [n](Dataset& ds) {
        ds.fieldByName(QStringLiteral("fajta_kod")).setValue(n);
        ds.fieldByName(QStringLiteral("lanc_kapcsolt_kod")).setValue(0);
        ds.fieldByName(kUres).setValue(0);
    };
    ev.beforePost = [](Dataset& ds) {
        platform::db::Field& web = ds.fieldByName(QStringLiteral("webboltban_nev"));
        const QString nev = ds.fieldByName(kNev).asString();
        // Fills the webshop name when it is blank; one entered by hand is kept.
        if (web.asString().isEmpty() && !nev.isEmpty()) web.setValue(nev);
    };
    ev.onDeleteError = [this](Dataset& ds, const platform::db::DbError& e) {
        TDataAction action = TDataAction::daFail;
        auditOf(m_dm).DeleteError(ds, e, action);
        // The delete is given up whatever the audit service puts into action.
        return platform::db::ErrorAction::Abort;
    };
    // Looks at the callback when the event fires, so it may be set after construction or left
    // empty.
    auto jelez = [this](Dataset&) {
        if (allapotValtozott) allapotValtozott();
    };
    ev.afterEdit = jelez;
    ev.afterInsert = jelez;
    ev.afterPost = jelez;
    ev.afterCancel = jelez;
    ev.afterDelete = jelez;
}

void DunelSzorzo::open()
{
    for (int n = 1; n <= Szintek; ++n) {
        TZQuery& q = Fajta(n);
        if (q.isActive()) continue;
        // Without this, a scroll during the open would cascade into levels the loop has yet to
        // reach. The detachment lasts for one pass.
        platform::db::ScopedDetach<Dataset::Event> quiet(q.events().afterScroll);
        q.open();
    }
}

void DunelSzorzo::close()
{
    for (int n = Szintek; n >= 1; --n) Fajta(n).close();
}

void DunelSzorzo::Frissit()
{
    // From the top, so that each level is filtered by the freshly read rows above it.
    for (int n = 1; n <= Szintek; ++n) DataFrissit(n);
}

void DunelSzorzo::Kaszkad(int n)
{
    for (int lower : items::fajtaKaszkadSzintek(n)) DataFrissit(lower);
}

void DunelSzorzo::DataFrissit(int n)
{
    TZQuery& q = Fajta(n);
    if (editing(q)) return;
    // Taken before the re-read, which loses the current row; 0 means there is no row to return to.
    const int kod = AktualisKod(n);
    items::fajtaSzintUjraolvas(q, [&] {
        if (kod != 0) q.locate(kKod, kod);
    });
}

void DunelSzorzo::Modositas(int n) { Fajta(n).edit(); }
void DunelSzorzo::Uj(int n) { Fajta(n).insert(); }
void DunelSzorzo::Torles(int n) { Fajta(n).deleteRecord(); }

void DunelSzorzo::Rogzites(int n)
{
    // Does nothing when no change is pending, so it can be called without asking Folyamatban
    // first.
    if (editing(Fajta(n))) Fajta(n).post();
}

void DunelSzorzo::Visszavonas(int n)
{
    // Levels with nothing pending are passed over, which lets VisszavonasMind call this for all
    // six.
    if (editing(Fajta(n))) Fajta(n).cancel();
}

void DunelSzorzo::VisszavonasMind()
{
    for (int n = 1; n <= Szintek; ++n) Visszavonas(n);
}

bool DunelSzorzo::Folyamatban(int n) const { return editing(Fajta(n)); }

bool DunelSzorzo::Folyamatban() const
{
    for (int n = 1; n <= Szintek; ++n)
        if (Folyamatban(n)) return true;
    return false;
}

bool DunelSzorzo::UresSor(int n) const { return items::fajtaUresSor(Fajta(n)); }

int DunelSzorzo::AktualisKod(int n) const
{
    const TZQuery& q = Fajta(n);
    // A row being inserted has no stored code to filter by, so it counts as 0 like a closed or
    // empty level; a row in edit keeps its code.
    if (!q.isActive() || q.isEmpty() || q.state() == DatasetState::Insert) return 0;
    return int(q.fieldByName(kKod).asInteger());
}

void DunelSzorzo::Aktualizalas()
{
    // The menu opens the window for a superuser only; the service asks
    // again, of the database in the refresh's transaction, so that an
    // administrator demoted since the login is refused at once.
    platform::db::Transaction tx(m_conn);
    if (!dmop::BejelentkezettAdmin(m_conn))
        throw platform::UserError(QStringLiteral("Csak adminisztrátori joggal indítható!"));
    dmsql::ExecSQL(m_conn, QStringLiteral("SELECT dunel_szorzo_refresh()"));
    // A refusal or a database error above leaves by exception and does not get here, so the
    // transaction stays uncommitted.
    tx.commit();
}

} // namespace custom
