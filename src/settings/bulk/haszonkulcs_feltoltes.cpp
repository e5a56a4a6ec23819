/*
 * Writes a fixed markup, a fixed minimum markup or both to the filtered items and has the
 * automatic prices that depend on them recomputed. The list statement and the locking query share
 * one filter, so the preview and the run select items by the same conditions. The batch function
 * runs inside the transaction of bulk::futtat and handles the two fields one after the other,
 * refreshing prices for just the items whose field was written.
 */
#include "settings/bulk/haszonkulcs_feltoltes.h"

#include "data/dm_connection.h"
#include "data/price_service.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "settings/bulk/tetel_sor_nevek.h"

namespace bulk {

namespace {

// Markups are stored at two decimals, halves to even.
Decimal szazalek(const Decimal& d) { return d.rounded(2, platform::RoundingMode::HalfEven); }

} // namespace

HaszonkulcsFeltoltes::HaszonkulcsFeltoltes(TDM& dm)
    : m_dm(dm)
{
}

QString HaszonkulcsFeltoltes::szuro(QVariantList& params) const
{
    return QStringLiteral(" FROM tetel WHERE tetel.hasznalatban = 1") + csoportosSzuroFeltetel(szurok, params);
}

QString HaszonkulcsFeltoltes::listaSql(QVariantList& params) const
{
    // The list has to start empty, since the two new values take $1 and $2 and the filter's own
    // parameters follow from $3.
    params.clear();
    const QVariant semmi;
    // An unticked field passes null, and the numeric cast in the statement gives that null a type.
    // A ticked one is shown as it will be stored: 12.345 appears as 12.34 and 12.355 as 12.36.
    const QString h = param(params, haszonkulcs ? QVariant::fromValue(szazalek(haszonkulcsErtek)) : semmi);
    const QString m = param(params, minimum ? QVariant::fromValue(szazalek(minimumErtek)) : semmi);
    return QStringLiteral("SELECT tetel.kod, tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4,"
                          " coalesce(tetel.haszonkulcs, 0) AS haszonkulcs,"
                          " coalesce(tetel.minimum_haszonkulcs, 0) AS minimum_haszonkulcs, ")
        + h + QStringLiteral("::numeric AS haszonkulcs_uj, ") + m
        + QStringLiteral("::numeric AS minimum_haszonkulcs_uj") + szuro(params) + csoportosSorrend(szurok.sorrend);
}

std::vector<HaszonkulcsFeltoltes::Sor> HaszonkulcsFeltoltes::lista() const
{
    QVariantList params;
    const auto r = mainConnectionOf(m_dm).exec(listaSql(params), params);
    std::vector<Sor> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        Sor s;
        tetelSorNevek(r, i, s);
        s.haszonkulcs = r.asDecimal(i, QStringLiteral("haszonkulcs"));
        s.minimum = r.asDecimal(i, QStringLiteral("minimum_haszonkulcs"));
        s.ujHaszonkulcs = r.asDecimal(i, QStringLiteral("haszonkulcs_uj"));
        s.ujMinimum = r.asDecimal(i, QStringLiteral("minimum_haszonkulcs_uj"));
        out.push_back(s);
    }
    return out;
}

QStringList HaszonkulcsFeltoltes::szuroReszek(const QStringList& tipusNevek, const QStringList& akciosNevek,
                                              const QStringList& engkotNevek) const
{
    QStringList s;
    if (haszonkulcs) s << QStringLiteral("Új haszonkulcs: ") + szazalek(haszonkulcsErtek).toString();
    if (minimum) s << QStringLiteral("Új minimum haszonkulcs: ") + szazalek(minimumErtek).toString();
    s << csoportosSzuroReszek(szurok, tipusNevek, akciosNevek, engkotNevek);
    return s;
}

Futas HaszonkulcsFeltoltes::futtat(const std::function<bool(int, int)>& halad)
{
    // Checked before the permission and before any query, because without a ticked field the
    // batches would lock items and write nothing.
    if (!indithato()) throw platform::UserError(QStringLiteral("Nincs kijelölve feltöltendő mező."));
    if (!vanJog(mainConnectionOf(m_dm), "torzs_jog_tetel_e")) return Futas{Eredmeny::NincsJog, 0, {}};
    FutasTerv t;
    t.cim = QStringLiteral("Haszonkulcs csoportos beállítása");
    t.kotegMeret = kotegMeret;
    t.zarSql = QStringLiteral("SELECT tetel.kod") + szuro(t.zarParams) + csoportosSorrend(szurok.sorrend)
        + QStringLiteral(" FOR UPDATE OF tetel");
    if (haszonkulcs) t.naplo = QStringLiteral("haszonkulcs = ") + szazalek(haszonkulcsErtek).toString();
    // The separator is added only when the markup part is already there, so the log reads well
    // with either field alone.
    if (minimum)
        t.naplo += (t.naplo.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("minimum_haszonkulcs = ")
            + szazalek(minimumErtek).toString();
    t.koteg = [this](const QVariantList& kodok) {
        platform::db::Connection& c = mainConnectionOf(m_dm);
        // One field: writes it where it may, and gives the items written.
        const auto tolt = [&](const char* oszlop, const Decimal& ertek, bool csakUres, int mod) {
            // Keys are $1 and the rounded value $2; belyeg adds the user as $3. The column name
            // cannot be a parameter and is put into the text, which is why it comes from the fixed
            // names below and never from input.
            QVariantList p{QVariant(kodok), QVariant::fromValue(szazalek(ertek))};
            QString sql = QStringLiteral("UPDATE tetel SET %1 = $2::numeric,").arg(QLatin1String(oszlop)) + belyeg(p)
                + QStringLiteral(" WHERE kod = ANY($1::integer[])");
            // Null and 0 both count as empty, so an item with a markup of 0 is filled and one with
            // 5 is left alone.
            if (csakUres) sql += QStringLiteral(" AND coalesce(%1, 0) = 0").arg(QLatin1String(oszlop));
            // RETURNING gives the keys really written. With the empty-only option this can be
            // fewer than the batch, and the items passed over must not have their prices
            // recomputed.
            const auto r = c.exec(sql + QStringLiteral(" RETURNING kod"), p);
            QVariantList irt;
            for (int i = 0; i < r.rowCount(); ++i) irt << r.asInteger(i, 0);
            if (irt.isEmpty()) return 0;
            // The recomputed price rows carry the user who caused them.
            QVariantList q{QVariant(irt), QString::number(mod)};
            // Stamps just the price rows whose automatic value equals the mode, compared as text:
            // "2" for the markup, "3" for the minimum.
            c.exec(QStringLiteral("UPDATE tetel_egysegar SET") + belyeg(q)
                       + QStringLiteral(" WHERE tetel_kod = ANY($1::integer[]) AND egysegar_kod IN"
                                        " (SELECT kod FROM egysegarak WHERE trim(automatikus_ertek) = $2)"),
                   q);
            auto prices = pricesOf(m_dm);
            // Runs after the field is updated, in the same transaction, since the new prices are
            // derived from the value just written.
            for (const QVariant& k : irt) prices.RefreshEgysegAr(k.toInt(), mod);
            return int(irt.size());
        };
        int db = 0;
        // The sum counts written fields, not items: an item given both a markup and a minimum adds
        // 2 to the figure in the result and the audit entry.
        if (haszonkulcs) db += tolt("haszonkulcs", haszonkulcsErtek, haszonkulcsCsakUres, 2);
        if (minimum) db += tolt("minimum_haszonkulcs", minimumErtek, minimumCsakUres, 3);
        return db;
    };
    return bulk::futtat(m_dm, t, halad);
}

} // namespace bulk
