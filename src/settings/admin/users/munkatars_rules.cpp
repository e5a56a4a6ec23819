/*
 * Describes the staff table to the master editor and supplies the hooks that guard its writes. The
 * window and the hooks share one MunkatarsAllapot: the window sets the filter, the rights and the
 * typed password, and the hooks read them when the list is opened, printed or saved. On a save,
 * checks validates and hashes the password, beforeWrite compares the edit with the locked stored
 * row, afterWrite stores the hash, and the committed hook wipes both. Rights are tested on the
 * loaded row for an early answer and again in the database before the write.
 */
#include "settings/admin/users/munkatars_rules.h"

#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/ini_funct_settings.h"
#include "data/user_layouts.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/result.h"
#include "platform/password/password.h"
#include "settings/settings_rights.h"

namespace settings {

using master::MasterEditor;
using platform::db::Connection;

QString adminNemTorolhetoText() { return QStringLiteral("Adminisztrátori jogú munkatárs nem törölhető!"); }
QString foglaltFelhasznaloText()
{
    return QStringLiteral("Ez a felhasználói név már foglalt, kérem adjon meg másikat!");
}
QString felhasznaloNevFixText() { return QStringLiteral("A meglévő felhasználói név nem módosítható!"); }

namespace {

// Zero-based positions in the profile's sql list: 0 select, 1 from, 2 where, 3 empty, 4 status, 5
// order. Adding or removing a line there means changing these constants too.
constexpr int kStatusLine = 4;
constexpr int kOrderLine = 5;

QString statusLine(MunkatarsStatusz s)
{
    switch (s) {
    case MunkatarsStatusz::Hasznalatban: return QStringLiteral("  AND (hasznalatban = 1)");
    case MunkatarsStatusz::Inaktiv: return QStringLiteral("  AND (hasznalatban = 0)");
    case MunkatarsStatusz::Mind: break;
    }
    return QStringLiteral("  ");
}

// Reads NULL as 0, so a superuser flag that was never set counts as not an administrator.
int intOf(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

// The stored row as the database has it now (locked until the write ends).
struct StoredRow {
    // Stays false when the code is null or no row has it; the other members then keep their empty
    // defaults.
    bool found = false;
    QString userid;
    int superuser = 0;
};

// FOR UPDATE holds the row until the transaction ends, so another session cannot change the login
// or the superuser flag between this check and the write. That works only when conn is inside the
// write's transaction.
StoredRow storedRow(Connection& conn, const QVariant& kod)
{
    StoredRow s;
    if (kod.isNull()) return s;
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT userid, superuser FROM munkatars WHERE kod = $1::int FOR UPDATE"), {kod});
    if (r.rowCount() == 0) return s;
    s.found = true;
    s.userid = r.asString(0, QStringLiteral("userid"));
    s.superuser = r.isNull(0, QStringLiteral("superuser")) ? 0 : int(r.asInteger(0, QStringLiteral("superuser")));
    return s;
}

} // namespace

// Names are in lower case and must match the select exactly: the staff window lower-cases a
// field's name before looking it up here to decide which grid columns to hide.
QStringList munkatarsSzemelyesOszlopok()
{
    return {QStringLiteral("lakas_iszam"),    QStringLiteral("lakas_telepules"), QStringLiteral("lakas_cim"),
            QStringLiteral("szuletes_helye"), QStringLiteral("szuletes_ideje"),  QStringLiteral("adoazonosito"),
            QStringLiteral("szem_ig_szam"),   QStringLiteral("taj")};
}

// Both variants return the same column names in the same order. With false, taj becomes
// "NULL::text AS taj" and szuletes_ideje becomes "NULL::date AS szuletes_ideje", so the birth date
// keeps its date type for the date editor bound to it.
QString munkatarsSelect(bool szemelyes)
{
    // Read as empty they keep their fields (and the edit panel its
    // bindings), and an empty value is never written back: only changed
    // fields of the table are.
    QStringList oszlopok;
    for (const QString& o : munkatarsSzemelyesOszlopok())
        oszlopok << (szemelyes ? o
                               : (o == QLatin1String("szuletes_ideje") ? QStringLiteral("NULL::date AS ")
                                                                        : QStringLiteral("NULL::text AS "))
                                     + o);
    return QStringLiteral("select kod, nev, userid, superuser, hasznalatban, telefon, megjegyzes, ")
        + oszlopok.join(QStringLiteral(", ")) + QStringLiteral(", c_userid, c_date, c_time, m_userid, m_date, m_time");
}

// The superuser flag is tried first, and the menu right is looked up only without it. Any value
// from 0 up counts as holding the right; a negative one refuses.
bool munkatarsSzemelyesJog(TDM& dm)
{
    const QString& user = IniFunct::MainTable.UserId;
    return isSuperuser(mainConnectionOf(dm), user)
        || layoutsOf(dm).GetMenuVisible(user, QString::fromLatin1(kMunkatarsMenuPont)) >= 0;
}

master::MasterProfile munkatarsProfile()
{
    auto p = master::tableProfile(QStringLiteral("MunkatarsForm"), QStringLiteral("Munkatárs"),
                                  QStringLiteral("MunkatarsZQuery"), QStringLiteral("munkatars"),
                                  QStringLiteral("munkatars"), QStringLiteral("MUNKATÁRS"));
    // The password never leaves the database: the list names its columns.
    p.sql = QStringList{
        munkatarsSelect(false),
        QStringLiteral("  from munkatars"),
        QStringLiteral("  where (nev LIKE :nev)"),
        QString(),
        QStringLiteral("  "),
        QStringLiteral("  order by nev"),
    };
    p.orderLine = kOrderLine;
    // The name matches the :nev parameter in the where line, and the window sets the filter under
    // the same name.
    p.filters = {{QStringLiteral("nev"), QStringLiteral("Munkatárs név:")}};
    p.rowLimit = true;
    p.logFields = {QStringLiteral("nev"), QStringLiteral("userid"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A nev mező nem maradhat üresen!")},
                   {QStringLiteral("userid"), QStringLiteral("A felhasználói név mező nem maradhat üresen!")}};
    // The personal columns stay in the layout for everyone. Without the right, the select supplies
    // NULL for them.
    master::setReport(p, 7, QStringLiteral("Munkatárs"),
                      QStringLiteral("/ a lista munkatársnév alfabetikus sorrendjében készült /"),
                      {{QStringLiteral("Név"), QStringLiteral("nev")},
                       {QStringLiteral("Felh.név"), QStringLiteral("userid")},
                       {QStringLiteral("Szem.ig. sz."), QStringLiteral("szem_ig_szam")},
                       {QStringLiteral("TAJ"), QStringLiteral("taj")},
                       {QStringLiteral("Adóazon."), QStringLiteral("adoazonosito")},
                       {QStringLiteral("Iszám."), QStringLiteral("lakas_iszam")},
                       {QStringLiteral("Település"), QStringLiteral("lakas_telepules")},
                       {QStringLiteral("Cím"), QStringLiteral("lakas_cim")},
                       {QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes")},
                       {QStringLiteral("Telefon"), QStringLiteral("telefon")},
                       {QStringLiteral("Szül. helye"), QStringLiteral("szuletes_helye")},
                       {QStringLiteral("Szül. ideje"), QStringLiteral("szuletes_ideje")}});
    p.helpPage = 202;
    p.lookupTable = QStringLiteral("munkatars");
    p.firstField = QStringLiteral("nev");
    p.columns = master::withAuditColumns({
        {QStringLiteral("nev"), QStringLiteral("Munkatárs név")},
        {QStringLiteral("userid"), QStringLiteral("Felhasználói név")},
        {QStringLiteral("adoazonosito"), QStringLiteral("Adóazonosító")},
        {QStringLiteral("szem_ig_szam"), QStringLiteral("Személyi ig. szám")},
        {QStringLiteral("taj"), QStringLiteral("TAJ")},
        {QStringLiteral("telefon"), QStringLiteral("Telefon")},
        {QStringLiteral("hasznalatban"), QStringLiteral("Használatban")},
        {QStringLiteral("superuser"), QStringLiteral("Adminisztrátor")},
    });
    return p;
}

// The hooks hold the shared state by shared_ptr, so it lives as long as they do. dm is captured by
// reference and has to outlive them.
master::MasterHooks munkatarsHooks(TDM& dm, std::shared_ptr<MunkatarsAllapot> allapot)
{
    master::MasterHooks h;
    // The select and the status condition are rewritten at each opening, so a change in the shared
    // state shows only once the list is read again.
    h.beforeOpen = [allapot](MasterEditor&, platform::db::Query& q) {
        q.sql().setLine(0, munkatarsSelect(allapot->szemelyesOszlopok));
        q.sql().setLine(kStatusLine, statusLine(allapot->statusz));
    };
    h.beforePrint = [allapot](MasterEditor&) {
        if (!allapot->listaJog) throw platform::UserError(nincsJogText());
    };
    h.newRecord = [allapot](MasterEditor& ed) {
        auto& q = ed.query();
        q.fieldByName(QStringLiteral("superuser")).setValue(0);
        q.fieldByName(QStringLiteral("hasznalatban")).setValue(1);
        // Drops a password left from another row, which would otherwise be saved for the new one.
        allapot->ujJelszo.clear();
        allapot->ujJelszoHash.clear();
    };
    h.checks = [allapot](MasterEditor& ed) {
        auto& q = ed.query();
        const bool uj = ed.isInserting();
        // A new row needs a password. On an existing row an empty one means keeping the stored
        // password, so only a typed one goes through the length check below.
        if (uj && allapot->ujJelszo.isEmpty()) {
            emit ed.focusField(QStringLiteral("pass"));
            master::refuse(QStringLiteral("A jelszó mező nem maradhat üresen!"), QStringLiteral("Tétel felviteli hiba"));
        }
        if (!allapot->ujJelszo.isEmpty() && !platform::longEnoughPassword(allapot->ujJelszo)) {
            emit ed.focusField(QStringLiteral("pass"));
            master::refuse(platform::shortPasswordText(), QStringLiteral("Tétel felviteli hiba"));
        }
        platform::db::Field& userid = q.fieldByName(QStringLiteral("userid"));
        // "kiss anna" becomes "kissanna". This runs before beforeWrite, so the duplicate check
        // there sees the name as it will be stored.
        if (userid.asString().contains(u' ')) userid.setValue(userid.asString().remove(u' '));
        // Hashing takes a while: done before the write's transaction opens.
        allapot->ujJelszoHash = allapot->ujJelszo.isEmpty() ? QString() : platform::hashPassword(allapot->ujJelszo);
    };
    h.beforeWrite = [allapot](MasterEditor& ed, Connection& conn) {
        auto& q = ed.query();
        const bool uj = q.state() == platform::db::DatasetState::Insert;
        // Read from the database through the write's own connection, not from what the window
        // found when it opened.
        const bool admin = isSuperuser(conn, IniFunct::MainTable.UserId);
        const int superuser = intOf(ed.rowValue(QStringLiteral("superuser")));
        const QString userid = ed.rowValue(QStringLiteral("userid")).toString();
        if (uj) {
            if (superuser != 0 && !admin) throw platform::UserError(nincsJogText());
        } else {
            // Looked up by the code the row had before the edit, since that is the one the
            // database still knows.
            const StoredRow stored = storedRow(conn, q.fieldByName(QStringLiteral("kod")).oldValue());
            if (stored.found) {
                // Without administrator rights, all three tests must be false. Stored 1 and edited
                // to 0 fails the first, stored 0 and edited to 1 the second, and a new password
                // for an ordinary user the third; changing only the phone number of an ordinary
                // user passes.
                if (!admin && (stored.superuser != 0 || superuser != stored.superuser || !allapot->ujJelszoHash.isEmpty()))
                    throw platform::UserError(nincsJogText());
                // A row stored without a login may still get one. The comparison is
                // case-sensitive, so "anna" to "Anna" also counts as a change and is refused.
                if (!stored.userid.isEmpty() && stored.userid != userid)
                    throw platform::UserError(felhasznaloNevFixText());
            }
        }
        // For a new row $2 is NULL, and IS DISTINCT FROM then holds for every stored code, where
        // <> would yield NULL and find nothing. For an existing row, say code 12, it leaves out
        // row 12 itself, so saving with an unchanged login is not a duplicate.
        const platform::db::Result dup = conn.exec(
            QStringLiteral("SELECT 1 FROM munkatars WHERE userid = $1 AND kod IS DISTINCT FROM $2::int"),
            {userid, uj ? QVariant() : q.fieldByName(QStringLiteral("kod")).oldValue()});
        if (dup.rowCount() > 0) throw platform::UserError(foglaltFelhasznaloText());
    };
    // The select has no pass column, so the ordinary write cannot carry the password and it needs
    // its own UPDATE. It comes after the write because a new row has to exist before it can be
    // updated.
    h.afterWrite = [allapot](MasterEditor& ed, Connection& conn) {
        if (allapot->ujJelszoHash.isEmpty()) return;
        conn.exec(QStringLiteral("UPDATE munkatars SET pass = $1 WHERE kod = $2::int"),
                  {allapot->ujJelszoHash, ed.rowValue(QStringLiteral("kod"))});
    };
    // An empty string lets the edit start; any other text is the reason for refusing it.
    h.protectedRow = [](MasterEditor& ed) {
        // Shown before the edit starts; the write checks it again.
        const int superuser = intOf(ed.query().fieldByName(QStringLiteral("superuser")).value());
        if (superuser == 0) return QString();
        return isSuperuser(ed.connection(), IniFunct::MainTable.UserId) ? QString() : nincsJogText();
    };
    // Unlike protectedRow, this makes no exception for a logged-in superuser. It judges the row as
    // the list loaded it.
    h.undeletableRow = [](MasterEditor& ed) {
        return intOf(ed.query().fieldByName(QStringLiteral("superuser")).value()) != 0 ? adminNemTorolhetoText()
                                                                                         : QString();
    };
    // Repeats the test on the locked stored row, which catches a user who became an administrator
    // after the list was read.
    h.beforeDelete = [](MasterEditor& ed, Connection& conn) {
        const StoredRow stored = storedRow(conn, ed.query().fieldByName(QStringLiteral("kod")).value());
        if (stored.superuser != 0) throw platform::UserError(adminNemTorolhetoText());
    };
    // Runs only after a commit, so a refused write does not lose the password here. The munkatars
    // lookup is closed because its rows may be out of date after a save or a delete.
    auto forget = [allapot, &dm](MasterEditor&) {
        allapot->ujJelszo.clear();
        allapot->ujJelszoHash.clear();
        CloseLookup(dm, QStringLiteral("munkatars"));
    };
    h.afterPostCommitted = forget;
    h.afterDeleteCommitted = forget;
    // A pick hands back the login name and the name beside the code: the
    // columns that keep a staff member by login (a supplier's buyer) take it
    // from there.
    h.pickExtras = [](MasterEditor& ed) {
        return QVariantMap{{QStringLiteral("UserId"), ed.rowValue(QStringLiteral("userid")).toString()},
                           {QStringLiteral("Nev"), ed.rowValue(QStringLiteral("nev")).toString()}};
    };
    return h;
}

} // namespace settings
