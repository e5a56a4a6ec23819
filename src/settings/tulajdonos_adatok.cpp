/*
 * Reads and saves the owner firm's row through column lists that also decide what may be shown,
 * edited or only written. olvas and beallitottTitkok are plain reads, the second returning only
 * which secrets are filled. ment builds its assignments first, then checks the right, compares,
 * updates and logs in one transaction, so the audit rows and the change are committed together.
 */
#include "settings/tulajdonos_adatok.h"

#include "data/audit_service.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "settings/settings_rights.h"

namespace settings {

using platform::db::quoteIdentifier;

TulajdonosAdatok::TulajdonosAdatok(platform::db::Connection& conn)
    : m_conn(conn)
{
}

QStringList TulajdonosAdatok::csakOlvashato()
{
    return {QStringLiteral("nev1"), QStringLiteral("iszam"), QStringLiteral("telepules"), QStringLiteral("utca"),
            QStringLiteral("adoszam"), QStringLiteral("adoszam_csoportos")};
}

QStringList TulajdonosAdatok::szerkesztheto()
{
    return {QStringLiteral("nev2"), QStringLiteral("telefon"), QStringLiteral("fax"), QStringLiteral("adoszam_eu"),
            QStringLiteral("egyeb_adat_a_szamlan"), QStringLiteral("kisadozo"), QStringLiteral("egyeni_vallalkozo"),
            QStringLiteral("ev_nyilv_tart_szam"), QStringLiteral("ev_neve"), QStringLiteral("szvt_tv_szerinti_telj"),
            QStringLiteral("alanyi_adomentes"), QStringLiteral("nav_loginname")};
}

QString navNaploKategoria() { return QStringLiteral("NAV HOZZÁFÉRÉS"); }

QStringList TulajdonosAdatok::titkos()
{
    return {QStringLiteral("nav_password"), QStringLiteral("nav_xmlkey1"), QStringLiteral("nav_xmlkey2")};
}

QVariantMap TulajdonosAdatok::olvas()
{
    QStringList cols;
    for (const QString& c : csakOlvashato() + szerkesztheto()) cols << quoteIdentifier(c);
    const platform::db::Result r = m_conn.exec(QStringLiteral("SELECT ") + cols.join(u',')
                                               + QStringLiteral(" FROM tulajdonos ORDER BY kod LIMIT 1"));
    QVariantMap out;
    if (r.rowCount() == 0) return out;
    // A NULL becomes an invalid QVariant but its key is still present, so an empty map means only
    // that there is no row.
    for (const QString& c : csakOlvashato() + szerkesztheto()) out.insert(c, r.isNull(0, c) ? QVariant() : r.value(0, c));
    return out;
}

QStringList TulajdonosAdatok::beallitottTitkok()
{
    QStringList out;
    const platform::db::Result r = m_conn.exec(
        QStringLiteral("SELECT COALESCE(nav_password, '') <> '', COALESCE(nav_xmlkey1, '') <> '', "
                       "COALESCE(nav_xmlkey2, '') <> '' FROM tulajdonos ORDER BY kod LIMIT 1"));
    if (r.rowCount() == 0) return out;
    // The result is read by position, so the SELECT's columns must stay in the order of titkos().
    for (int i = 0; i < titkos().size(); ++i)
        if (r.asBool(0, i)) out << titkos()[i];
    return out;
}

void TulajdonosAdatok::ment(const QString& bejelentkezett, const QVariantMap& adatok)
{
    QStringList sets;
    QVariantList params;
    for (const QString& c : szerkesztheto()) {
        // A column missing from `adatok` is left untouched, while one present with an empty value
        // is written. Placeholders follow the count of parameters: with only nev2 and fax given
        // they become $1 and $2.
        if (!adatok.contains(c)) continue;
        params << adatok.value(c);
        sets << quoteIdentifier(c) + QStringLiteral(" = $") + QString::number(params.size());
    }
    for (const QString& c : titkos()) {
        const QString v = adatok.value(c).toString();
        if (v.isEmpty()) continue;
        params << v;
        sets << quoteIdentifier(c) + QStringLiteral(" = $") + QString::number(params.size());
    }
    platform::db::Transaction tx(m_conn);
    // Checked inside the transaction, so the user's row stays share-locked until the change is
    // committed.
    requireSuperuser(m_conn, bejelentkezett);
    m_conn.exec(QStringLiteral("INSERT INTO tulajdonos (kod) VALUES (1) ON CONFLICT (kod) DO NOTHING"));
    // Which columns really change, compared on the server (the secrets'
    // values never leave it and never reach the trace).
    QStringList valtozott;
    if (!sets.isEmpty()) {
        QStringList oszlopok, kulonbozik;
        // Cuts each assignment at its first space, leaving the quoted column; position i still
        // belongs to parameter i + 1.
        for (const QString& s : sets) oszlopok << s.section(u' ', 0, 0);
        for (qsizetype i = 0; i < oszlopok.size(); ++i)
            kulonbozik << oszlopok[i] + QStringLiteral("::text IS DISTINCT FROM $") + QString::number(i + 1)
                              + QStringLiteral("::text");
        // IS DISTINCT FROM also compares NULLs, and FOR UPDATE keeps the row unchanged by others
        // between this comparison and the UPDATE below.
        const platform::db::Result r = m_conn.exec(QStringLiteral("SELECT ") + kulonbozik.join(u',')
                                                       + QStringLiteral(" FROM tulajdonos WHERE kod = 1 FOR UPDATE"),
                                                   params);
        // The quotes are removed so that the log shows bare names and the "nav_" prefix test below
        // matches.
        for (qsizetype i = 0; i < oszlopok.size(); ++i)
            if (r.rowCount() > 0 && r.asBool(0, int(i))) valtozott << oszlopok[i].remove(u'"');
        m_conn.exec(QStringLiteral("UPDATE tulajdonos SET ") + sets.join(QStringLiteral(", "))
                        + QStringLiteral(" WHERE kod = 1"),
                    params);
    }
    QStringList nav, tobbi;
    for (const QString& c : valtozott) (c.startsWith(QLatin1String("nav_")) ? nav : tobbi) << c;
    // Saving values equal to the stored ones leaves both lists empty and writes no audit row.
    if (!nav.isEmpty())
        AddLogItemInTransaction(m_conn, bejelentkezett, navNaploKategoria(),
                                QStringLiteral("Módosított: ") + nav.join(QStringLiteral(", ")));
    if (!tobbi.isEmpty())
        AddLogItemInTransaction(m_conn, bejelentkezett, QStringLiteral("TULAJDONOS ADATOK"),
                                QStringLiteral("Módosított: ") + tobbi.join(QStringLiteral(", ")));
    tx.commit();
}

} // namespace settings
