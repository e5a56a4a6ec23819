/*
 * Supplies the rules and lookups behind the project master: the user's saved filters and sort
 * order, the reverse-charge check, the right to change a status, and the names and pickers for the
 * coded fields. The functions keep no state between calls; each reads what it needs through the
 * data module, the connection or a picker. Missing rows and null values fall back to 0, an empty
 * text or "no", so callers need no separate handling for them.
 */
#include "crm/projects/project_master.h"

#include "data/info_lookups.h"
#include "data/munkatars_nev.h"
#include "data/user_layouts.h"
#include "data/dm_info_records.h"
#include "data/pick_contract.h"
#include "data/pick_projects.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"

namespace crm {

ProjectFilters projectFilterDefaults(TDM& dm)
{
    // A setting that is absent or not a number becomes 0, which the filters read as no filter.
    const auto code = [&](const char* column) { return UserSetting(dm, QString::fromLatin1(column), 0).toInt(); };
    ProjectFilters f;
    f.partner = code("alapertelmezett_szuro_projekt_partner_kod");
    f.besorolas = code("alapertelmezett_szuro_projekt_besorolas_kod");
    f.statusz = code("alapertelmezett_szuro_projekt_statusz_kod");
    f.utemezes = code("alapertelmezett_szuro_projekt_utemezes_kod");
    f.ellenorzi = code("alapertelmezett_szuro_projekt_ellenorzi_kod");
    return f;
}

ProjectOrder projectDefaultOrder(TDM& dm)
{
    ProjectOrder o;
    o.field = UserSetting(dm, QStringLiteral("alapertelmezett_tablazatsorrend_projekt"), QString()).toString().trimmed().toLower();
    // A saved name the list cannot order by (a computed column, an old
    // layout's column) falls back to the code.
    if (o.field.isEmpty() || !isSortable(o.field)) o.field = QStringLiteral("kod");
    // Descending unless the saved value is 1, so a user without a saved direction gets the highest
    // codes first.
    o.descending = UserSetting(dm, QStringLiteral("alapertelmezett_tablazatsorrend_projekt_irany"), 0).toInt() != 1;
    return o;
}

QString projectPlace(const TPartnerInfo& partner) { return partner.Telepules + QLatin1Char(' ') + partner.Cim; }

QString reverseChargeWarning(const QString& adoszam)
{
    if (adoszam.trimmed().isEmpty())
        return QStringLiteral("A projekthez kapcsolt partner adószáma nincs megadva, így nem lehet fordított adózást "
                              "alkalmazni a projekten!");
    // Index 9 is the digit after the first hyphen: "12345678-2-41" gives "2" and passes. A text
    // too short for it gives an empty string and so the second warning. An empty result of the
    // function means there is no objection.
    const QString tenth = adoszam.mid(9, 1);
    if (tenth == QLatin1String("2") || tenth == QLatin1String("3")) return {};
    return QStringLiteral("A projekthez kapcsolt partner adószáma alapján nem alkalmazható a fordított adózás!");
}

QStringList reverseChargeKeysSql()
{
    return {QStringLiteral("SELECT kod, lang_0000040e as nev"), QStringLiteral("   FROM afa_kulcs "),
            QStringLiteral("  WHERE forditott_adozas = 1 "), QStringLiteral(" ORDER BY kod")};
}

int defaultProjectStatus(platform::db::Connection& db)
{
    // If several statuses are marked as default, the lowest code wins; if none is, the result is
    // 0.
    const auto r = db.exec(QStringLiteral("SELECT kod FROM projekt_statusz WHERE alapertelmezett = 1 ORDER BY kod LIMIT 1"));
    return r.rowCount() > 0 && !r.isNull(0, 0) ? int(r.asInteger(0, 0)) : 0;
}

bool hasStatusRight(platform::db::Connection& db, const QString& userId)
{
    // The user's _setup row with the lowest code decides; no row or a null means no right.
    const auto r = db.exec(
        QStringLiteral("SELECT torzs_jog_projektek_statusz FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"), {userId});
    return r.rowCount() > 0 && !r.isNull(0, 0) && r.asInteger(0, 0) == 1;
}

void checkStatusRight(platform::db::Connection& db, const QString& userId, bool inserting, int kod, int statusz)
{
    int before = 0;
    // A new project is measured against the default status, an existing one against the status
    // stored now. Saving with status 3 over a stored 3 needs no right, a change to 4 does. When
    // inserting, kod is not used.
    if (inserting) {
        before = defaultProjectStatus(db);
    } else {
        const auto r = db.exec(QStringLiteral("SELECT statusz FROM projektek WHERE kod = $1::integer"), {kod});
        if (r.rowCount() > 0 && !r.isNull(0, 0)) before = int(r.asInteger(0, 0));
    }
    // The right is read only when the status really differs, which spares a query on ordinary
    // saves.
    if (statusz == before || hasStatusRight(db, userId)) return;
    throw platform::UserError(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
}

QString projectLookupName(TDM& dm, ProjectLookup kind, int code)
{
    QString nev;
    switch (kind) {
    case ProjectLookup::Partner: {
        TPartnerInfo info;
        // Partners are looked up for code 0 as well, unlike the three code tables below, where 0
        // gives an empty name without a lookup.
        lookupsOf(dm).GetPartnerInfo(code, 0, 0, info);
        return info.nev;
    }
    case ProjectLookup::Besorolas:
        if (code != 0) lookupsOf(dm).GetProjekt_besorolasNev(code, nev);
        break;
    case ProjectLookup::Statusz:
        if (code != 0) lookupsOf(dm).GetProjekt_statuszNev(code, nev);
        break;
    case ProjectLookup::Utemezes:
        if (code != 0) lookupsOf(dm).GetProjekt_utemezesNev(code, nev);
        break;
    case ProjectLookup::Munkatars:
        nev = munkatarsNev(dm, code);
        break;
    }
    return nev;
}

int pickProjectLookup(ProjectLookup kind, int current)
{
    if (kind == ProjectLookup::Partner) {
        pick::PartnerPickRequest req;
        req.KezdoKod = current;
        req.partnerTipusIndex = 0; // "Vevő"
        req.hasznalatbanIndex = 0; // "Aktív"
        const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
        // -1 reports that nothing was picked, which keeps a cancelled dialog apart from code 0.
        return r.picked() ? r.KivalasztottKod.toInt() : -1;
    }
    const pick::PickRequest req{current, {}};
    // The last branch takes whatever kind is not named before it, so a new ProjectLookup value
    // would open the munkatars picker until it gets a branch of its own.
    const pick::PickResult r = kind == ProjectLookup::Besorolas ? pick::ProjektBesorolasPicker::pick(req)
                               : kind == ProjectLookup::Statusz ? pick::ProjektStatuszPicker::pick(req)
                               : kind == ProjectLookup::Utemezes ? pick::ProjektUtemezesPicker::pick(req)
                                                                 : pick::MunkatarsPicker::pick(req);
    return r.picked() ? r.KivalasztottKod.toInt() : -1;
}

bool isClosedStatus(platform::db::Connection& db, int statusz)
{
    const auto r = db.exec(QStringLiteral("SELECT projekt_zarva FROM projekt_statusz WHERE kod = $1::integer"), {statusz});
    // An unknown status, or one whose flag is null, counts as open.
    return r.rowCount() > 0 && !r.isNull(0, 0) && r.asInteger(0, 0) == 1;
}

QString closedProjectText()
{
    return QStringLiteral("Ez egy lezárt projekt, további tételek nem rendelhetők hozzá.");
}

} // namespace crm
