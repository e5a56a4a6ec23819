#include "crm/processes/folyamat_profiles.h"

#include "crm/processes/folyamat.h"

#include "data/dm.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/result.h"

using master::MasterProfile;

namespace crm {

namespace {

constexpr int kOrderLine = 5;

MasterProfile nevesProfile(const QString& form, const QString& caption, const QString& table, const QString& rights)
{
    auto p = master::tableProfile(form, caption, form + QStringLiteral("ZQuery"), table, rights,
                                  QStringLiteral("FOLYAMAT_DEF_BLOKK"));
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
    // The duration is read as the server's text and written back by the
    // hooks (folyamatBlokkHooks) as an interval.
    p.sql[0] = QStringLiteral("select kod, nev, felelos_kod, hossz, hossz_interval::text AS hossz_interval");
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

master::MasterHooks folyamatBlokkHooks(TDM& dm)
{
    master::MasterHooks h;
    h.calcFields = [&dm](platform::db::Dataset& ds) { felelosNev(dm, ds); };
    h.afterWrite = [](master::MasterEditor& e, platform::db::Connection& c) {
        // The server's own text of a value read reads back as the same value.
        const QString v = e.rowValue(QStringLiteral("hossz_interval")).toString().trimmed();
        c.exec(QStringLiteral("UPDATE folyamat_def_blokk SET hossz_interval = CAST($1 AS interval) WHERE kod = $2"),
               {v.isEmpty() ? QVariant() : QVariant(v), e.rowValue(QStringLiteral("kod"))});
    };
    return h;
}

void felelosNev(TDM& dm, platform::db::Dataset& ds)
{
    platform::db::Field* f = ds.findField(QStringLiteral("felelos_kod"));
    const int kod = f ? int(f->asInteger()) : 0;
    QString nev;
    if (kod != 0) {
        TMunkatarsInfo info;
        dm.GetMunkatarsInfo(kod, info);
        if (info.kod != 0) nev = info.Nev;
    }
    ds.fieldByName(QStringLiteral("felelos_kod_text")).setValue(nev);
}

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

void masolSablonLepesek(platform::db::Connection& conn, int folyamatKod, int defKod)
{
    if (folyamatKod <= 0 || defKod == 0) return;
    conn.exec(QStringLiteral("SELECT kod FROM folyamat_fej WHERE kod = $1 FOR UPDATE"), {folyamatKod});
    conn.exec(QStringLiteral("INSERT INTO folyamat (fej_kod, blokk_no, blokk_kod, felelos_kod, leiras, hossz_interval) "
                             "SELECT $1::integer, blokk_no, blokk_kod, felelos_kod, '', hossz_interval FROM folyamat_def "
                             "WHERE fej_kod = $2::integer AND NOT EXISTS (SELECT 1 FROM folyamat WHERE fej_kod = $1::integer) "
                             "ORDER BY blokk_no, kod"),
              {folyamatKod, defKod});
}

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
