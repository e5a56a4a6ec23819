/*
 * Builds the data sheets' SQL as lists of lines, and reads or writes directly where no dataset is
 * involved. The statement builders take no connection; whoever opens the dataset sets its
 * parameter. The batch write of delivery identifiers finds each document by number and then goes
 * through the single-document write, all on the connection that holds its transaction.
 */
#include "documents/registers/rules/fobizonylat_adatlap_adatok.h"

#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "platform/db/transaction.h"

namespace documents::registers::adatlapsql {

QStringList statuszFej()
{
    return {QStringLiteral("select *"), QStringLiteral("from raktar_mozgas_fej"), QStringLiteral("where kod = :kod")};
}

QStringList munkalapFej()
{
    // The partner name comes from a subselect, so a document without a printed header still gives
    // its row, with nev null; an inner join would drop it.
    return {QStringLiteral("select rmf.kod, rmf.megjegyzes, rmf.bizonylatszam, rmf.munkalap_helyszin_kod, rmf.munkalap_hibaleirasa,"),
            QStringLiteral("   (select partner_nev||'' FROM bizonylatszoveg_fej WHERE rmf.kod = bizonylatszoveg_fej.fej_kod) as nev,"),
            QStringLiteral("   rmf.megjegyzes_csak_komissio, rmf.munkalap_helyszin, rmf.munkalap_munkavegzo, rmf.munkalap_statusz"),
            QStringLiteral("from raktar_mozgas_fej rmf"), QStringLiteral("where rmf.kod = :kod")};
}

QStringList munkalapZaradek()
{
    // The key goes with the clause so that the post finds its row.
    return {QStringLiteral("select bf.fej_kod, bf.egyedi_zaradek"), QStringLiteral("from bizonylatszoveg_fej bf"),
            QStringLiteral("where bf.fej_kod = :kod")};
}

QStringList munkalapStatuszok()
{
    // Takes no :kod, as the list is the same for every document; only statuses with hasznalatban =
    // 1 are offered.
    return {QStringLiteral("select kod, statusz from munkalap_statuszok"), QStringLiteral("where hasznalatban = 1"),
            QStringLiteral("order by statusz")};
}

QStringList megjegyzesFej()
{
    return {QStringLiteral("select kod, megjegyzes, bizonylatszam, (select partner_nev||'' FROM "
                           "bizonylatszoveg_fej WHERE raktar_mozgas_fej.kod = bizonylatszoveg_fej.fej_kod)as nev"),
            QStringLiteral("from raktar_mozgas_fej"), QStringLiteral("where raktar_mozgas_fej.kod = :kod")};
}

QStringList kezbesitesiAdat()
{
    // Here the join is inner: a document without a printed header gives no row at all, unlike in
    // megjegyzesFej.
    return {QStringLiteral("select raktar_mozgas_fej.bizonylatszam, raktar_mozgas_fej.kelte, "
                           "bizonylatszoveg_fej.partner_nev, bizonylatszoveg_fej.kezbesitesi_azonosito"),
            QStringLiteral("from raktar_mozgas_fej"),
            QStringLiteral("inner join bizonylatszoveg_fej on bizonylatszoveg_fej.fej_kod = raktar_mozgas_fej.kod"),
            QStringLiteral("where raktar_mozgas_fej.kod = :kod")};
}

bool arajanlatAdatlapJog(platform::db::Connection& conn)
{
    // Should the user have several rows, the one with the lowest kod decides. No row, a null or a
    // value other than 1 means no right.
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT torzs_jog_arajanlatadatlap_e FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {IniFunct::MainTable.UserId});
    return r.rowCount() > 0 && !r.isNull(0, 0) && r.asInteger(0, 0) == 1;
}

void kezbesitesiAzonositoIras(platform::db::Connection& conn, int fejKod, const QString& azonosito)
{
    // An UPDATE adds nothing, so a document without a printed header row stays without one.
    conn.exec(QStringLiteral("UPDATE bizonylatszoveg_fej SET kezbesitesi_azonosito = $1 WHERE fej_kod = $2::integer"),
                        {azonosito, fejKod});
}

int kezbesitesiAzonositokIrasa(platform::db::Connection& conn, const QList<KezbesitesiSor>& sorok,
                               const std::function<void(const KezbesitesiSor&)>& lepes)
{
    // Values are bound, never put into the statement's text.
    int irt = 0;
    platform::db::Transaction tx(conn);
    for (const KezbesitesiSor& s : sorok) {
        // Called before the lookup, so it also runs for numbers that are not found. With three
        // rows of which one is unknown, it runs three times and the function returns 2.
        if (lepes) lepes(s);
        // The kind filter keeps a document of another kind with the same number from matching. The
        // values bind by their $ numbers, so the number comes first in the list although $2 stands
        // first in the text.
        const platform::db::Result r = conn.exec(
            QStringLiteral("SELECT kod FROM raktar_mozgas_fej WHERE bizonylat_fajta = ANY($2::integer[]) "
                           "AND bizonylatszam = $1"),
            {s.szam, kinds::kindsParam(kinds::KindTrait::DeliveryNoteOrInvoice)});
        if (r.rowCount() == 0) continue;
        kezbesitesiAzonositoIras(conn, int(r.asInteger(0, 0)), s.azonosito);
        ++irt;
    }
    tx.commit();
    return irt;
}

} // namespace documents::registers::adatlapsql
