/*
 * Runs a bulk change described by a plan in one transaction and supplies the small SQL helpers the
 * tools build their statements with. The run locks the keys, passes them to the plan's batch
 * function in slices, calls the optional closing step, then commits and writes the audit entry.
 * Progress is reported through a callback that can also stop the run, and errors come back as a
 * result instead of an exception.
 */
#include "settings/bulk/tomeges_futas.h"

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_settings.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace bulk {

// The value is appended first, so the new size is its 1-based placeholder number: the third value
// gives $3.
QString param(QVariantList& params, const QVariant& v)
{
    params << v;
    return QStringLiteral("$%1").arg(params.size());
}

// The text has no trailing comma, so it must come last in a SET list, and its user parameter takes
// the next free number in params.
QString belyeg(QVariantList& params)
{
    return QStringLiteral(" m_userid = ") + param(params, IniFunct::MainTable.UserId)
        + QStringLiteral(", m_date = CURRENT_DATE, m_time = LOCALTIME(0)");
}

bool vanJog(platform::db::Connection& conn, const char* jogOszlop)
{
    static const char* const jogok[] = {"torzs_jog_tetel_e", "torzs_jog_szerzodes_e", "torzs_jog_tetel_i"};
    bool ismert = false;
    for (const char* j : jogok) ismert = ismert || qstrcmp(j, jogOszlop) == 0;
    // The column name goes into the SQL text, so anything outside the fixed list is answered with
    // no permission before a query is made.
    if (!ismert) return false;
    const auto r = conn.exec(QStringLiteral("SELECT %1 FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1")
                                 .arg(QLatin1String(jogOszlop)),
                             {IniFunct::MainTable.UserId});
    // A missing user row, a null and any value other than 1 all mean no permission.
    return r.rowCount() > 0 && !r.isNull(0, 0) && r.asInteger(0, 0) == 1;
}

Futas futtat(TDM& dm, const FutasTerv& terv, const std::function<bool(int, int)>& halad)
{
    Futas f;
    platform::db::Connection& c = mainConnectionOf(dm);
    const auto hiba = [&](const QString& szoveg, const QString& naplo) {
        // Drops the rows counted so far, so a failed run reports 0 changed rows.
        f = Futas{};
        f.eredmeny = Eredmeny::Hiba;
        f.hiba = szoveg;
        IniFunct::WriteLog(terv.cim + QStringLiteral(": ") + naplo);
        return f;
    };
    try {
        platform::db::Transaction tr(c);
        const auto kulcsok = terv.zarSql.isEmpty() ? platform::db::Result() : c.exec(terv.zarSql, terv.zarParams);
        const int db = terv.zarSql.isEmpty() ? 0 : kulcsok.rowCount();
        // A batch size of 0 or less would keep the loop below from advancing. With 1200 keys and a
        // size of 500 the batches start at 0, 500 and 1000, the last holding 200.
        const int meret = qMax(1, terv.kotegMeret);
        for (int eleje = 0; eleje < db; eleje += meret) {
            if (halad && !halad(eleje, db)) {
                tr.rollback();
                f.eredmeny = Eredmeny::Megszakitva;
                return f;
            }
            QVariantList kodok;
            for (int i = eleje; i < qMin(db, eleje + meret); ++i) kodok << kulcsok.asInteger(i, 0);
            if (terv.koteg) f.db += terv.koteg(kodok);
        }
        if (terv.utana) f.db += terv.utana();
        // The last chance to stop, after all the work but before the commit; it is also asked when
        // no key was found.
        if (halad && !halad(db, db)) {
            tr.rollback();
            f = Futas{};
            f.eredmeny = Eredmeny::Megszakitva;
            return f;
        }
        tr.commit();
    } catch (const platform::db::CommitUncertain& e) {
        // The user gets the fixed text for an uncertain commit, while the log keeps the
        // exception's own message.
        return hiba(platform::db::CommitUncertain::text(), QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        return hiba(QString::fromUtf8(e.what()), QString::fromUtf8(e.what()));
    }
    // Written after the commit, so a stopped or failed run leaves no audit entry, nor does one
    // that changed nothing.
    if (f.db > 0)
        auditOf(dm).AddLogItem(QStringLiteral("TÉTEL"), terv.cim + QStringLiteral(": ") + terv.naplo + QStringLiteral("; ")
                                                   + QString::number(f.db) + QStringLiteral(" sor"));
    return f;
}

QString arListaSql(const std::vector<ArListaSor>& sorok, QVariantList& params, const QString& tetelOszlopok,
                   const QString& ujNettoNev, const QString& ujBruttoNev)
{
    params.clear();
    QVariantList kod;
    QStringList netto, brutto, ujNetto, ujBrutto;
    for (const ArListaSor& s : sorok) {
        kod << s.kod;
        netto << s.netto.toString();
        brutto << s.brutto.toString();
        // An empty text stands for no new price; nullif in the statement turns it into null before
        // the cast to numeric.
        ujNetto << (s.uj ? s.ujNetto.toString() : QString());
        ujBrutto << (s.uj ? s.ujBrutto.toString() : QString());
    }
    params << QVariant(kod) << netto << brutto << ujNetto << ujBrutto;
    // The ordinality column restores the order of sorokat the end, which the join alone would not
    // guarantee. The arg call applies to the last literal only, so a percent sign in tetelOszlopok
    // stays untouched.
    return QStringLiteral("SELECT tetel.kod, tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4") + tetelOszlopok
        + QStringLiteral(", v.egysegar::numeric AS egysegar, v.egysegar_brutto::numeric AS egysegar_brutto,"
                         " nullif(v.un, '')::numeric AS %1, nullif(v.ub, '')::numeric AS %2"
                         " FROM unnest($1::integer[], $2::text[], $3::text[], $4::text[], $5::text[]) WITH ORDINALITY"
                         " AS v(kod, egysegar, egysegar_brutto, un, ub, sorszam)"
                         " JOIN tetel ON tetel.kod = v.kod ORDER BY v.sorszam")
              .arg(platform::db::quoteIdentifier(ujNettoNev), platform::db::quoteIdentifier(ujBruttoNev));
}

} // namespace bulk
