/*
 * Lists the orders that can be cancelled and cancels the chosen ones one after another. The two
 * statement builders share torlesIdoszak for the date range and return each document's kod, the
 * code csoportosSztorno works from. Its SztornoFutas records what succeeded and what was refused,
 * and sztornoOsszegzes turns that into the message for the user.
 */
#include "planning/orders/rendelesek_torlese.h"

#include "data/dm_connection.h"
#include "data/user_layouts.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "data/storno_service.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/result.h"

namespace planning::orders {

TorlesSzuro torlesAlapSzuro(const QDate& ma)
{
    TorlesSzuro sz;
    sz.tol = ma.addDays(-900);
    sz.ig = ma;
    return sz;
}

namespace {

// Its line begins with AND, so it has to be added after a WHERE line.
void torlesIdoszak(Lekerdezes& q, const TorlesSzuro& sz)
{
    q.add(QStringLiteral("  AND rmf.kelte BETWEEN :tol AND :ig"));
    q.bind(QStringLiteral("tol"), sz.tol);
    q.bind(QStringLiteral("ig"), sz.ig);
}

} // namespace

Lekerdezes foglalasTorlesSql(const TorlesSzuro& sz)
{
    Lekerdezes q;
    q.add(QStringLiteral(
        "SELECT rn.lang_0000040e AS raktar_nev, rmf.bizonylatszam, rmf.kelte, rmf.telj_datum, p.nev AS partner_nev,"
        " rmf.c_userid, rmf.kod"));
    q.add(QStringLiteral(
        "FROM raktar_mozgas_fej rmf"
        " LEFT JOIN raktar_nevek rn ON rn.kod = rmf.forras_raktar_kod"
        " LEFT JOIN partner p ON p.kod = rmf.partner_kod"));
    q.add(QStringLiteral("WHERE rmf.bizonylat_fajta = :fajta"));
    q.bind(QStringLiteral("fajta"), kinds::Fajta::VevoiRendeles);
    torlesIdoszak(q, sz);
    if (sz.visszaSztorno) {
        // Storno documents still standing: cancelling one revives its order.
        q.add(QStringLiteral("  AND rmf.sztornozott_bizonylat_kod <> 0 AND rmf.sztornozo_bizonylat_kod = 0"));
    } else {
        q.add(QStringLiteral("  AND rmf.sztornozott_bizonylat_kod = 0 AND rmf.sztornozo_bizonylat_kod = 0"));
        // EXISTS keeps one row per order however many lines are open, where a join would repeat
        // it. Fully invoiced orders and orders without lines are left out.
        q.add(QStringLiteral("  AND EXISTS (SELECT 1 FROM raktar_mozgas rm WHERE rm.fej_kod = rmf.kod"
                             " AND rm.mennyiseg_szamlazva <> rm.mennyiseg)"));
    }
    q.add(QStringLiteral("ORDER BY rn.lang_0000040e, rmf.bizonylatszam, rmf.kod"));
    return q;
}

Lekerdezes rendelesTorlesSql(const TorlesSzuro& sz)
{
    Lekerdezes q;
    q.add(QStringLiteral("SELECT rmf.kod, rmf.bizonylatszam, rmf.kelte, p.nev AS partner_nev"));
    q.add(QStringLiteral("FROM raktar_mozgas_fej rmf LEFT JOIN partner p ON p.kod = rmf.partner_kod"));
    // bind only fills the parameter map, so it may come before the line that names :fajta.
    q.bind(QStringLiteral("fajta"), kinds::Fajta::SzallitoiRendeles);
    q.add(QStringLiteral("WHERE rmf.bizonylat_fajta = :fajta"
                         " AND rmf.sztornozott_bizonylat_kod = 0 AND rmf.sztornozo_bizonylat_kod = 0"));
    torlesIdoszak(q, sz);
    q.add(QStringLiteral("ORDER BY rmf.kelte DESC, rmf.kod DESC"));
    return q;
}

SztornoFutas csoportosSztorno(TDM& dm, const QString& menuPont, const QList<int>& kodok,
                              const std::function<void(int, int)>& utana)
{
    SztornoFutas f;
    // The right is the menu item's, whichever road led here.
    if (layoutsOf(dm).GetMenuVisible(IniFunct::MainTable.UserId, menuPont) < 0) {
        // A negative visibility stops the run before the first document; sztornoOsszegzes reads
        // this flag and then reports only the missing right.
        f.jogosult = false;
        return f;
    }
    for (int kod : kodok) {
        int uj = 0;
        // A refusal arrives as a 0 or as a SilentAbort; both end in elutasitott and the run goes
        // on with the next code. Another kind of exception leaves the function and takes the lists
        // with it, and nothing here undoes the cancellations made before it.
        try {
            uj = stornoOf(dm).BizonylatSztorno(kod, false, true);
        } catch (const platform::db::SilentAbort&) {
            uj = 0;
        }
        if (uj == 0) {
            f.elutasitott << kod;
            continue;
        }
        f.sztornozott << kod;
        // Stays in step with sztornozott: the element at an index is the new document for the
        // order at the same index there.
        f.ujBizonylat << uj;
        // The callback is optional and runs only for a success, after both lists hold it.
        if (utana) utana(kod, uj);
    }
    return f;
}

QString sztornoOsszegzes(TDM& dm, const SztornoFutas& f)
{
    if (!f.jogosult) return QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
    QString s = QStringLiteral("Sztornózott rendelések száma: %1.").arg(f.sztornozott.size());
    if (!f.elutasitott.isEmpty()) {
        QVariantList kodok;
        for (int k : f.elutasitott) kodok << k;
        // The run keeps codes, so the document numbers for the message are looked up here. ANY
        // takes the codes as one array value, which keeps the statement the same however many
        // there are.
        const platform::db::Result r = mainConnectionOf(dm).exec(
            QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = ANY($1) ORDER BY bizonylatszam"), {QVariant(kodok)});
        QStringList szamok;
        for (int i = 0; i < r.rowCount(); ++i) szamok << (r.isNull(i, 0) ? QString() : r.asString(i, 0));
        s += QStringLiteral("\nNem sztornózható rendelések: %1").arg(szamok.join(QStringLiteral(", ")));
    }
    return s;
}

} // namespace planning::orders
