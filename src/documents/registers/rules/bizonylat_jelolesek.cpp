/*
 * Carries out the changes a user can start on the selected document, taking the document or line
 * code from the shared environment and the current values from the database, not from the list.
 * The booking and marking operations follow one path: ask the user, open a transaction, read or
 * test under it, write, commit, then write the audit rows and refresh the list. The refusals that
 * depend on stored data come from those fresh reads. Turning a picking document and making a
 * courier file only read the header here and hand the work to a service.
 */
#include "documents/registers/rules/bizonylat_jelolesek.h"

#include "data/activation_service.h"
#include "data/audit_service.h"
#include "data/courier_imports.h"
#include "data/dm_connection.h"
#include "data/delivery_invoicing.h"
#include "data/dm_info_records.h"
#include "data/dm_storno_tx.h"
#include "data/document_kinds.h"
#include "data/info_lookups.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "data/lang_service.h"
#include "documents/entry/session/db_names.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"

namespace documents::registers {

namespace {

namespace Fajta = ::kinds::Fajta;
// These four strings are the first argument of AddLogItem, so they label the audit rows of each
// operation. Changing one would leave the rows already written under a different label from the
// new ones.
const QString kSzallitoKivetele = QStringLiteral("SZÁLLÍTÓ KIVÉTELE");
const QString kSzigoruJel = QStringLiteral("SZIGORÚ SZÁMADÁSÚ TÉTEL");
const QString kTorolveJel = QStringLiteral("BIZONYLAT TÖRÖLVE JEL");
const QString kElolegBeszamitott = QStringLiteral("ELŐLEG SZÁMLA BESZÁMÍTOTT");

// What the operations need of the header, read from the database (the list
// row may be stale).
struct Fej {
    // Stays false when the code is 0 or no row was found; the other fields then hold only their
    // defaults, so callers test this first.
    bool van = false;
    int fajta = 0;
    QString bizonylatszam;
    QString raktarMozgasBizonylat;
    int sztornozottKod = 0; // the document this one cancels
    int sztornozoKod = 0;   // the document that cancelled this one
    int szallitasmod = 0;
    int torolve = 0;
    QString letrehozo; // c_userid
};

// Reads row 0 only, so the result must have a row. NULL becomes 0, which is why a missing link
// code and a link code of 0 look the same to the callers.
int intOf(const Result& r, int col)
{
    return r.isNull(0, col) ? 0 : int(r.asInteger(0, col));
}

int intOf(const Result& r, const char* name) { return intOf(r, r.requireColumn(QLatin1String(name))); }

QString textOf(const Result& r, const char* name)
{
    const int col = r.requireColumn(QLatin1String(name));
    return r.isNull(0, col) ? QString() : r.asString(0, col);
}

// Reads one header by its code; a code of 0 gives an empty Fej without a query. With `zarolva` the
// row is also locked by FOR UPDATE. That is useful only inside an open transaction, because the
// lock lasts until the transaction ends.
Fej fejOlvas(TDM& dm, int kod, bool zarolva = false)
{
    Fej f;
    if (kod == 0) return f;
    const Result r = mainConnectionOf(dm).exec(
        QStringLiteral("SELECT bizonylat_fajta, bizonylatszam, raktar_mozgas_bizonylat, sztornozott_bizonylat_kod, "
                       "sztornozo_bizonylat_kod, szallitasmod_kod, torolve, c_userid FROM raktar_mozgas_fej WHERE kod = $1::integer")
            + (zarolva ? QStringLiteral(" FOR UPDATE") : QString()),
        {kod});
    if (r.rowCount() == 0) return f;
    f.van = true;
    f.fajta = intOf(r, "bizonylat_fajta");
    f.bizonylatszam = textOf(r, "bizonylatszam");
    f.raktarMozgasBizonylat = textOf(r, "raktar_mozgas_bizonylat");
    f.sztornozottKod = intOf(r, "sztornozott_bizonylat_kod");
    f.sztornozoKod = intOf(r, "sztornozo_bizonylat_kod");
    f.szallitasmod = intOf(r, "szallitasmod_kod");
    f.torolve = intOf(r, "torolve");
    f.letrehozo = textOf(r, "c_userid");
    return f;
}

// Takes the column by position, so the callers depend on the column order of their SELECT. NULL
// counts as zero: a line never invoiced has its whole quantity open.
Decimal decOf(const Result& r, int row, int col)
{
    return r.isNull(row, col) ? Decimal() : r.asDecimal(row, col);
}

// The refresh hook is optional; testing it first lets the operations run with no list attached.
void frissit(FoBizonylatKornyezet& env)
{
    if (env.frissit) env.frissit();
}

// The Hungarian sentence is set before the language look-up, so there is a message to show even if
// the look-up puts nothing in its place.
QString nincsJog(TDM& dm)
{
    QString text = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
    langOf(dm).GetLangText(QStringLiteral("All"), QStringLiteral("Nincsjog!"), text, text);
    return text;
}

// The booking refused: everything undone, nothing logged.
struct Visszautasitva {};

} // namespace

// ---------------------------------------------------------------- picking

bool KomissioFordito(FoBizonylatKornyezet& env)
{
    // Every test here works on this one read. The kind is checked first, then both cancellation
    // links, and only then is the user asked, so a document that cannot be turned never reaches
    // the question.
    const Fej f = fejOlvas(*env.dm, env.kod);
    if (!f.van) return false;
    // Only a picking kind becomes a final document.
    if (f.fajta <= Fajta::Komissio) {
        platform::ui::showMessage(QStringLiteral("Ez egy végleges adóügyi bizonylatá vált kommissió!"),
                                  QStringLiteral("Véglegesítés nem engedélyezett!"));
        return false;
    }
    if (f.sztornozoKod != 0) {
        platform::ui::showMessage(QStringLiteral("Sztornózott/módosított bizonylat nem módosítható ismét!"),
                                  QStringLiteral("Modosítás nem engedélyezett!"));
        return false;
    }
    // The opposite direction of the link tested above: this document is itself the one that
    // cancels another. Either link being non-zero stops the conversion.
    if (f.sztornozottKod != 0) {
        platform::ui::showMessage(QStringLiteral("Sztornózó/módosító bizonylat nem módosítható ismét!"),
                                  QStringLiteral("Modosítás nem engedélyezett!"));
        return false;
    }
    if (!platform::ui::confirm(QStringLiteral("Elvégezhető a ") + f.raktarMozgasBizonylat
                                   + QStringLiteral(" számú komissió átfordítása végleges bizonylattá?."),
                               QStringLiteral("Bizonylat véglegesítésének jóváhagyása")))
        return false;
    // Only a return value of 1 counts as success; anything else leads to the error message and no
    // printing. The list is refreshed in both cases.
    const bool ok = activationOf(*env.dm).BizonylatAktivalas(env.kod) == 1;
    if (ok) IniFunct::PrintBizonylat({.kod = env.kod});
    else
        platform::ui::showMessage(QStringLiteral("Nem sikerült a bizonylattá fordítás!!"),
                                  QStringLiteral("Bizonylat létrehozási hiba!"));
    frissit(env);
    return ok;
}

// ---------------------------------------------------------------- delivery note

bool SzallitoSzamlazasa(FoBizonylatKornyezet& env)
{
    TDM& dm = *env.dm;
    // A first read without a lock, enough to refuse the wrong kind and to name the document in the
    // question. It may be out of date by the time both questions are answered, so the kind is
    // tested again on the locked header.
    const Fej elotte = fejOlvas(dm, env.kod);
    if (!elotte.van || elotte.fajta != Fajta::Szallito) return false;
    if (!platform::ui::confirm(QStringLiteral("Valóban a ") + elotte.bizonylatszam
                               + QStringLiteral(" számu szállító külső számlázását kívánja köynvelni?")))
        return false;
    if (!platform::ui::confirm(QStringLiteral("Ez egy visszafordíthatatlan folyamat, ettől függetlenül jóváhagyja?")))
        return false;

    // One transaction: the header locked first, then every line and serial
    // row, their open quantities read under the lock, so that an invoice
    // saved meanwhile is either wholly before or wholly after this booking.
    // The audit rows go to their own connection and would outlive a
    // rollback, so they are written only after the commit.
    QStringList naplo;
    try {
        auto tx = platform::db::Transaction::joinOrBegin(mainConnectionOf(dm));
        const Fej f = fejOlvas(dm, env.kod, true);
        if (!f.van || f.fajta != Fajta::Szallito) return false;
        naplo << QStringLiteral("Bizonylat: ") + QString::number(env.kod) + QStringLiteral("; ") + f.bizonylatszam;
        // The rows are locked in `kod` order, so two runs over the same document take their locks
        // in the same sequence instead of blocking each other crosswise.
        const Result sorok = mainConnectionOf(dm).exec(
            QStringLiteral("SELECT kod, tetel_kod, mennyiseg, mennyiseg_szamlazva FROM raktar_mozgas "
                           "WHERE fej_kod = $1::integer ORDER BY kod FOR UPDATE"),
            {env.kod});
        for (int i = 0; i < sorok.rowCount(); ++i) {
            const int sorKod = int(sorok.asInteger(i, 0));
            const QString tetelKod = sorok.isNull(i, 1) ? QString() : sorok.asString(i, 1);
            // The open quantity is the delivered less the invoiced part: 10 delivered and 4
            // invoiced leave 6 to book. Columns 2 and 3 are the two quantities in the SELECT
            // above.
            const Decimal nyitott = decOf(sorok, i, 2) - decOf(sorok, i, 3);
            // Nothing open on the line: nothing to book (a line of quantity
            // 0 would be refused by the booking).
            if (!nyitott.isZero()) {
                QString szoveg;
                // The booking gets the same connection, so it belongs to this transaction. A
                // refusal is thrown rather than returned, so that it leaves both loops at once and
                // takes the lines booked earlier with it.
                if (!dmszamlazas::SzallitoSzamlazas(mainConnectionOf(dm), sorKod, true, szoveg, nyitott)) throw Visszautasitva{};
                naplo << QStringLiteral("Tétel: ") + QString::number(sorKod) + QStringLiteral("; ") + tetelKod
                             + QStringLiteral("; ") + nyitott.toString();
            }
            // The serial rows are read even when the line itself had nothing open, because they
            // keep their own invoiced quantity.
            const Result egyedi = mainConnectionOf(dm).exec(
                QStringLiteral("SELECT kod, mennyiseg, mennyiseg_szamlazva FROM raktar_mozgas_egyedi "
                               "WHERE rm_kod = $1::integer ORDER BY kod FOR UPDATE"),
                {sorKod});
            for (int j = 0; j < egyedi.rowCount(); ++j) {
                // Worked out for each serial row by itself: 3 less 1 already invoiced books 2, and
                // a row with nothing left is skipped.
                const Decimal maradek = decOf(egyedi, j, 1) - decOf(egyedi, j, 2);
                if (maradek.isZero()) continue;
                if (!dmszamlazas::SzallitoEgyedSzamlazas(mainConnectionOf(dm), int(egyedi.asInteger(j, 0)), true, maradek)) throw Visszautasitva{};
            }
        }
        tx.commit();
    } catch (const Visszautasitva&) {
        // Only the booking's own refusal is caught here; a database error passes on to the caller.
        // The collected log lines are dropped, since nothing they describe took place.
        platform::ui::showMessage(QStringLiteral("Szállítólevélen feltüntetett készlet túllépése!"));
        frissit(env);
        return false;
    }
    // The first entry names the document and one more follows for each line booked. Serial rows
    // get no entry of their own. If no line was open, the document entry is still written and the
    // result is true.
    for (const QString& sor : naplo) auditOf(dm).AddLogItem(kSzallitoKivetele, sor);
    frissit(env);
    return true;
}

// ---------------------------------------------------------------- advance invoice

bool ElolegszamlaBeszamitott(FoBizonylatKornyezet& env)
{
    // An early refusal from the flag held in memory, before any query. The right is decided again
    // inside the transaction.
    if (IniFunct::MainTable.UserSuperuser != 1) {
        platform::ui::showMessage(nincsJog(*env.dm));
        return false;
    }
    const Fej f = fejOlvas(*env.dm, env.kod);
    if (!f.van) return false;
    if (!platform::ui::confirm(QStringLiteral("Ez egy visszafordíthatatlan folyamat, ettől függetlenül folytatja\ra ")
                                   + f.bizonylatszam + QStringLiteral(" számú előleg számla beszámítottá tételét?"),
                               QStringLiteral("Előleg számla beszámítottá tétele")))
        return false;
    int sorok = 0;
    {
        platform::db::Connection& conn = mainConnectionOf(*env.dm);
        auto tx = platform::db::Transaction::joinOrBegin(conn);
        // The superuser flag as the database holds it now.
        if (!dmop::BejelentkezettAdmin(conn)) {
            // The transaction is ended before the message, so it does not stay open while the box
            // waits for the user.
            tx.rollback();
            platform::ui::showMessage(nincsJog(*env.dm));
            return false;
        }
        // One statement over the lines still open: both columns take their
        // values from the same old row, and a line already marked is left
        // alone (a repeated marking would otherwise write 0 over the part
        // invoiced outside the program).
        sorok = conn.exec(QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_szamlazva_bol_rendszeren_kivul = "
                                         "mennyiseg - COALESCE(mennyiseg_szamlazva, 0), mennyiseg_szamlazva = mennyiseg "
                                         "WHERE fej_kod = $1::integer AND mennyiseg_szamlazva IS DISTINCT FROM mennyiseg "
                                         "RETURNING kod"),
                          {env.kod})
                    .rowCount();
        tx.commit();
    }
    // The count comes from the rows the UPDATE returned. On a repeated run it is 0, and that run
    // is logged too.
    auditOf(*env.dm).AddLogItem(kElolegBeszamitott, QStringLiteral("Bizonylat: %1; %2; beszámítottá tett sorok: %3")
                                                        .arg(env.kod)
                                                        .arg(f.bizonylatszam)
                                                        .arg(sorok));
    platform::ui::showMessage(f.bizonylatszam + QStringLiteral(" sz. előlegszámla beszámítottá tétele befejeződött."));
    frissit(env);
    return true;
}

// ---------------------------------------------------------------- marks

bool SzigoruszamadasuJel(FoBizonylatKornyezet& env)
{
    if (env.tetelKod == 0) return false;
    if (!platform::ui::confirm(QStringLiteral("Biztos benne, hogy szogorúszámadású tétel státuszt kíván változtatni?")))
        return false;
    // The line and its document locked and read as they are now (the grid's
    // row may be stale): the right and the flag to flip come from there.
    QString naplo;
    {
        auto tx = platform::db::Transaction::joinOrBegin(mainConnectionOf(*env.dm));
        // FOR UPDATE names no table, so it locks both joined rows: the line and its header, whose
        // creator decides the right.
        const Result r = mainConnectionOf(*env.dm).exec(
            QStringLiteral("SELECT m.szigoruszamadasu_nyomtatvany, m.fej_kod, f.bizonylatszam, f.c_userid "
                           "FROM raktar_mozgas m JOIN raktar_mozgas_fej f ON f.kod = m.fej_kod "
                           "WHERE m.kod = $1::integer FOR UPDATE"),
            {env.tetelKod});
        if (r.rowCount() == 0) return false;
        if (!dmop::LetrehozoVagyAdmin(mainConnectionOf(*env.dm), textOf(r, "c_userid"))) {
            tx.rollback();
            platform::ui::showMessage(nincsJog(*env.dm));
            return false;
        }
        // NULL reads as 0, and any value other than 1 is turned into 1, so the mark holds only 0
        // or 1 after a flip.
        const int most = intOf(r, "szigoruszamadasu_nyomtatvany");
        const int uj = most == 1 ? 0 : 1;
        mainConnectionOf(*env.dm).exec(
            QStringLiteral("UPDATE raktar_mozgas SET szigoruszamadasu_nyomtatvany = $2::integer WHERE kod = $1::integer"),
            {env.tetelKod, uj});
        tx.commit();
        // The result still holds the values read before the UPDATE, so the entry can show the old
        // and the new mark together.
        naplo = QStringLiteral("Bizonylat: %1; %2; tétel: %3; szigorú számadású: %4 -> %5")
                    .arg(intOf(r, "fej_kod"))
                    .arg(textOf(r, "bizonylatszam"))
                    .arg(env.tetelKod)
                    .arg(most)
                    .arg(uj);
    }
    // The audit row goes to its own connection: only after the commit.
    auditOf(*env.dm).AddLogItem(kSzigoruJel, naplo);
    frissit(env);
    return true;
}

bool TorolveJel(FoBizonylatKornyezet& env)
{
    if (env.kod == 0) return false;
    QString naplo;
    {
        auto tx = platform::db::Transaction::joinOrBegin(mainConnectionOf(*env.dm));
        // The locked read supplies both the creator for the right and the mark to flip, so two
        // users flipping at once are handled one after the other. The mark and its date change
        // together: setting it stores the server's time, clearing it empties the date.
        const Fej f = fejOlvas(*env.dm, env.kod, true);
        if (!f.van) return false;
        if (!dmop::LetrehozoVagyAdmin(mainConnectionOf(*env.dm), f.letrehozo)) {
            tx.rollback();
            platform::ui::showMessage(nincsJog(*env.dm));
            return false;
        }
        // Flipped from the row as it is now, not as the list read it.
        if (f.torolve == 1)
            mainConnectionOf(*env.dm).exec(
                QStringLiteral("update raktar_mozgas_fej set torolve = 0, torolve_datum = null where kod = $1::integer"),
                {env.kod});
        else
            mainConnectionOf(*env.dm).exec(QStringLiteral("update raktar_mozgas_fej set torolve = 1, torolve_datum = "
                                                    "LOCALTIMESTAMP where kod = $1::integer"),
                                     {env.kod});
        tx.commit();
        // The old mark is logged as the flip treated it: anything other than 1, NULL included,
        // appears as 0 -> 1.
        naplo = QStringLiteral("Bizonylat: %1; %2; törölve: %3 -> %4")
                    .arg(env.kod)
                    .arg(f.bizonylatszam)
                    .arg(f.torolve == 1 ? 1 : 0)
                    .arg(f.torolve == 1 ? 0 : 1);
    }
    auditOf(*env.dm).AddLogItem(kTorolveJel, naplo);
    frissit(env);
    return true;
}

// ---------------------------------------------------------------- courier

int MPL_cimke_keszites(FoBizonylatKornyezet& env)
{
    TDM& dm = *env.dm;
    const Fej f = fejOlvas(dm, env.kod);
    if (!f.van) return 0;
    TSzallitasmodInfo szm;
    lookupsOf(dm).GetSzallitasmodInfo(f.szallitasmod, QString(), szm);
    // A shipping method that was not found leaves `kod` at 0, and the selector is then 0, whatever
    // else the record holds.
    const int valaszto = szm.kod == 0 ? 0 : szm.atadasi_pont_valaszto;
    CourierImportService courier = courierImportsOf(dm);
    // Selectors 2, 10 and 13 share one import format, while 11 and 14 have their own. Any other
    // value makes no file but is still returned, so a non-zero result alone does not mean that a
    // file was made.
    switch (valaszto) {
    case 2:
    case 10:
    case 13: courier.MPL_Import_fajl(env.kod); break;
    case 11: courier.GLS_Import_fajl(env.kod); break;
    case 14: courier.Expressone_Import_fajl(env.kod); break;
    default: break;
    }
    return valaszto;
}

} // namespace documents::registers
