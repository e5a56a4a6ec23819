/*
 * Supplies the fixed lists, labels and statements used with the penzeszkoz_nevek table, and the
 * two database steps that keep one default row for a kind and currency. The lists are constant
 * data and need no connection; only LockDefaultPair and ClearOtherDefaults take one.
 * ClearOtherDefaults takes the lock itself, and a caller already holding it in the same
 * transaction is not held up, since PostgreSQL grants a session an advisory lock it already has.
 */
#include "cash/desk/penzeszkoz_nevek_rules.h"

#include "platform/db/connection.h"

namespace cash {

QStringList PenzeszkozNevekSql()
{
    QStringList sql{QStringLiteral("select *"), QStringLiteral("from penzeszkoz_nevek"), QStringLiteral("where (kod <> 0)")};
    // Seven empty lines fill the indexes 3 to 9, which puts the order clause at index 10. A line
    // added or removed above would move it.
    for (int i = 3; i <= 9; ++i) sql << QString();
    sql << QStringLiteral("  order by Lang_0000040E");
    return sql;
}

QStringList DevizaListaSql()
{
    return {QStringLiteral("select *"), QStringLiteral("from deviza"), QStringLiteral("order by nev")};
}

const std::vector<std::pair<QString, QString>>& BankLista()
{
    // Built once at the first call and kept until the program ends, so the returned reference
    // stays valid for callers.
    static const std::vector<std::pair<QString, QString>> banks = {
        {QStringLiteral("Általános Értékforgalmi Bank"), QStringLiteral("AEBB HU HB")},
        {QStringLiteral("BNP Paribas Hungária Bank"), QStringLiteral("BNPA HU HX")},
        {QStringLiteral("Budapest Bank"), QStringLiteral("BUDA HU HB")},
        {QStringLiteral("CIB Bank"), QStringLiteral("CIBH HU HB")},
        {QStringLiteral("Citibank Budapest"), QStringLiteral("CITI HU HX")},
        {QStringLiteral("Citibank Budapest (Custody Dep.)"), QStringLiteral("CITI HU HX CUS")},
        {QStringLiteral("Commerzbank"), QStringLiteral("COBA HU HX")},
        {QStringLiteral("Credit Lyonnais Bank"), QStringLiteral("CRLY HU HB")},
        {QStringLiteral("Deutsche Bank RT"), QStringLiteral("DEUT HU 2B")},
        {QStringLiteral("Dresdner Bank (Hungaria) Rt."), QStringLiteral("DRES HU HX")},
        {QStringLiteral("ERSTE Bank Hungary"), QStringLiteral("GIBA HU HB")},
        {QStringLiteral("Hanwha Bank Hungary"), QStringLiteral("KULB HU HB")},
        {QStringLiteral("Magyar Fejlesztési Bank"), QStringLiteral("HBID HU HB")},
        {QStringLiteral("HVB Bank"), QStringLiteral("BACX HU HB")},
        {QStringLiteral("IC Bank"), QStringLiteral("INCN HU HB")},
        {QStringLiteral("ING Bank"), QStringLiteral("INGB HU HB")},
        {QStringLiteral("Inter-Európa Bank"), QStringLiteral("INEB HU HB")},
        {QStringLiteral("K&H Bank"), QStringLiteral("OKHB HU HB")},
        {QStringLiteral("Központi Elszámolóház és Értéktár"), QStringLiteral("KELR HU HB")},
        {QStringLiteral("Magyar Export Import Bank"), QStringLiteral("HEXI HU HB")},
        {QStringLiteral("MKB Bank"), QStringLiteral("MKKB HU HB")},
        {QStringLiteral("Magyar Nemzeti Bank"), QStringLiteral("MANE HU HB")},
        {QStringLiteral("Magyar Takarékszövetkezeti Bank"), QStringLiteral("TAKB HU HB")},
        {QStringLiteral("Magyarországi Volksbank"), QStringLiteral("MAVO HU HX")},
        {QStringLiteral("Magyarországi Volksbank Pécs"), QStringLiteral("MAVO HU HX PEC")},
        {QStringLiteral("OTP Bank"), QStringLiteral("OTPV HU HB")},
        {QStringLiteral("Rabobank Hungaria"), QStringLiteral("RABO HU HB")},
        {QStringLiteral("Raiffeisen Bank"), QStringLiteral("UBRT HU HB")},
        {QStringLiteral("Societe Generale Hungaria Bank"), QStringLiteral("SOGE HU HB")},
        {QStringLiteral("Westdeutsche Landesbank (Hungaria)"), QStringLiteral("WELA HU HB")},
    };
    return banks;
}

QString SwiftOfBank(const QString& bankNeve)
{
    // The name must match exactly, including case and accents; a shortened or freely typed name
    // finds nothing.
    for (const auto& [name, swift] : BankLista())
        if (name == bankNeve) return swift;
    return {};
}

QString PenzeszkozTipusNev(int tipus)
{
    switch (tipus) {
    case 1: return QStringLiteral("Pénztár");
    case 2: return QStringLiteral("Bankszámla");
    default: return {};
    }
}

QStringList AzonnaliFizetesKezelesLabels()
{
    // The setting's value is one more than its index here: setting 3 is the label at index 2.
    // Reordering the labels would change what stored values show.
    return {QStringLiteral("Pénzeszköz változás könyvelés, dialógusablakkal megerősítve."),
            QStringLiteral("Pénztár bizonylat készítés"), QStringLiteral("Nem történik pénzeszköz könyvelés"),
            QStringLiteral("Pénzeszköz változás könyvelés, dialógusablak nélkül."),
            QStringLiteral("Pénztár bizonylat készítés, dialógusablak nélkül.")};
}

void LockDefaultPair(platform::db::Connection& conn, int tipus, const QString& devizaNev)
{
    // The first hash sets these locks apart from other advisory locks, the second stands for the
    // pair, for instance "2/HUF". The lock lasts until the surrounding transaction ends; without
    // one it would be gone as soon as this statement finished. Two pairs with equal hashes would
    // merely wait for each other.
    conn.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('penzeszkoz_nevek.alapertelmezett'), "
                             "hashtext($1::integer || '/' || $2::text))"),
              {qlonglong(tipus), devizaNev});
}

void ClearOtherDefaults(platform::db::Connection& conn, int tipus, const QString& devizaNev, int kod)
{
    LockDefaultPair(conn, tipus, devizaNev);
    // Only rows that carry the flag are written, so the rest of the pair is not updated
    // needlessly. The row kod is left out: its own flag is the caller's write.
    conn.exec(QStringLiteral("UPDATE penzeszkoz_nevek SET alapertelmezett = 0 WHERE (tipus = $1::smallint) "
                             "AND (deviza_nev = $2) AND (kod <> $3::integer) AND alapertelmezett = 1"),
              {qlonglong(tipus), devizaNev, qlonglong(kod)});
}

} // namespace cash
