/*
 * Runs the SQL behind the login, a user's menu and quick-start button rows, the owner's
 * online-invoice login name and the lookup of a scanned picking number. The functions work on the
 * caller's connection, bind their values as parameters and copy the result into plain values, so
 * no query result outlives its call. The two that replace a user's rows delete and insert within
 * one transaction. Button rows carry two numbers: their place, which sets the loading order, and
 * an icon number, which is an index into the fixed icon list here, the one thing kept between
 * calls.
 */
#include "shell/rules/shell_rules.h"

#include "data/document_kinds.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/transaction.h"
#include "platform/password/password.h"

namespace shell {

// The fields besides match are filled as soon as the employee is found, also when the password is
// wrong, so a caller must look at match before it uses them. An employee no longer in use can
// still match: hasznalatban is handed back for the caller to judge.
LoginUser CheckLogin(platform::db::Connection& conn, const QString& userId, const QString& typedPassword)
{
    LoginUser u;
    const platform::db::Result r = conn.exec(
        QStringLiteral("select kod, nev, userid, pass, superuser, hasznalatban from munkatars where userid = $1"),
        {userId});
    // Exactly one row is required, so a login name borne by two employees lets neither in. The
    // name is compared again here, character by character, so that a looser comparison in the
    // database cannot accept another spelling. On a miss the defaults stay: match false and kod 0.
    if (r.rowCount() == 1 && r.asString(0, QStringLiteral("userid")) == userId) {
        u.match = platform::verifyPassword(typedPassword, r.asString(0, QStringLiteral("pass")));
        u.kod = int(r.asInteger(0, QStringLiteral("kod")));
        u.nev = r.asString(0, QStringLiteral("nev"));
        u.superuser = int(r.asInteger(0, QStringLiteral("superuser")));
        u.hasznalatban = int(r.asInteger(0, QStringLiteral("hasznalatban")));
    }
    return u;
}

// One statement adds the whole list. With items A and B where A already has a row, only B is
// inserted, with state 0, and A keeps the state it had. The conflict clause needs a unique index
// on (userid, menuitem); without one PostgreSQL refuses the statement.
void AddMissingMenuRows(platform::db::Connection& conn, const QString& userId, const QVariantList& menuItems)
{
    conn.exec(QStringLiteral("insert into _menus (userid, menuitem, menuitemvisible) "
                             "select $1, m, 0 from unnest($2::text[]) as m "
                             "on conflict (userid, menuitem) do nothing"),
              {userId, QVariant(menuItems)});
}

// The two lists are paired by position and must be equally long: unnest fills the shorter one with
// nulls. Names A, B with states 1, 0 become the rows (A, 1) and (B, 0). Rows whose item is not in
// the list are gone afterwards.
void ReplaceMenuRows(platform::db::Connection& conn, const QString& userId, const QVariantList& menuItems,
                     const QVariantList& states)
{
    // The delete must not stand alone: until the commit below, an error in the insert leaves the
    // user's old rows in force.
    platform::db::Transaction tx(conn);
    conn.exec(QStringLiteral("delete from _menus where userid = $1"), {userId});
    conn.exec(QStringLiteral("insert into _menus (userid, menuitem, menuitemvisible) "
                             "select $1, i, s from unnest($2::text[], $3::int[]) as u(i, s)"),
              {userId, QVariant(menuItems), QVariant(states)});
    tx.commit();
}

std::vector<std::pair<QString, QString>> ActiveUsers(platform::db::Connection& conn)
{
    const platform::db::Result r =
        conn.exec(QStringLiteral("select nev, userid from munkatars where hasznalatban = 1 order by nev"));
    std::vector<std::pair<QString, QString>> out;
    // Columns are read by position here, so the order in the select (name, then login name) has to
    // match the pair.
    for (int i = 0; i < r.rowCount(); ++i) out.emplace_back(r.asString(i, 0), r.asString(i, 1));
    return out;
}

// An unknown login name gives false, as does any stored value other than 1.
bool IsSuperuser(platform::db::Connection& conn, const QString& userId)
{
    const platform::db::Result su =
        conn.exec(QStringLiteral("select superuser from munkatars where userid = $1"), {userId});
    return su.rowCount() > 0 && su.asInteger(0, 0) == 1;
}

QString NavLoginName(platform::db::Connection& conn)
{
    // Should the table hold several owners, the one with the lowest kod counts. A null name
    // becomes empty text in the query, and a missing row gives the same answer below.
    const platform::db::Result r =
        conn.exec(QStringLiteral("SELECT COALESCE(nav_loginname, '') FROM tulajdonos ORDER BY kod LIMIT 1"));
    return r.rowCount() > 0 ? r.asString(0, 0) : QString();
}

// Counts first and looks for the picking second, so the caller can tell an unknown number (elo 0)
// from one that only other kinds of document bear (elo above 0, kod 0). If three live documents
// bear the number and two of them are pickings with kod 40 and 52, the result is elo 3 and kod 40.
KomissioTalalat FindKomissio(platform::db::Connection& conn, const QString& szam)
{
    // Both queries share this condition, so they agree on what is live: a document that neither
    // was cancelled nor cancels another. It uses $1 only; the second query adds the kinds as $2.
    const QString where = QStringLiteral(" FROM raktar_mozgas_fej WHERE raktar_mozgas_bizonylat = $1 "
                                         "AND sztornozott_bizonylat_kod = 0 AND sztornozo_bizonylat_kod = 0");
    KomissioTalalat t;
    const auto any = conn.exec(QStringLiteral("SELECT count(*)") + where, {szam});
    t.elo = any.asInteger(0, 0);
    const auto picking =
        conn.exec(QStringLiteral("SELECT kod, bizonylat_fajta") + where
                      + QStringLiteral(" AND bizonylat_fajta = ANY($2::integer[]) ORDER BY kod LIMIT 1"),
                  {szam, kinds::kindsParam(kinds::KindTrait::PickingShelved)});
    if (picking.rowCount() > 0) {
        t.kod = int(picking.asInteger(0, 0));
        t.fajta = int(picking.asInteger(0, 1));
    }
    return t;
}

// The order comes from the place SaveButtons stored; kod settles it between rows with the same
// place, so the order stays the same from one load to the next.
std::vector<GyorsGomb> LoadButtonRows(platform::db::Connection& conn, const QString& userId)
{
    const platform::db::Result r = conn.exec(
        QStringLiteral("select caption, iconno, menuobject from _buttons where userid = $1 order by button, kod"), {userId});
    std::vector<GyorsGomb> gombok;
    for (int i = 0; i < r.rowCount(); ++i)
        gombok.push_back({r.asString(i, QStringLiteral("caption")), int(r.asInteger(i, QStringLiteral("iconno"))),
                          r.asString(i, QStringLiteral("menuobject"))});
    return gombok;
}

// An icon number is a zero-based index: 0 is the generic application icon, 1 the folder. New files
// may only be added at the end, and removing one would shift the icons of all buttons stored with
// a higher number. The function does no range check; whoever indexes the list with a stored number
// has to.
const std::vector<QString>& ButtonIconFiles()
{
    // Never reordered: stored buttons refer to these by position.
    static const char* const files[] = {
        "mimetypes/application-x-generic.png", "places/folder.png", "actions/application-exit-symbolic.symbolic.png",
        "apps/help-contents-symbolic.symbolic.png", "actions/action-unavailable-symbolic.symbolic.png", "actions/address-book-new-symbolic.symbolic.png",
        "actions/appointment-new-symbolic.symbolic.png", "actions/bookmark-new-symbolic.symbolic.png", "actions/call-start-symbolic.symbolic.png",
        "actions/call-stop-symbolic.symbolic.png", "actions/camera-switch-symbolic.symbolic.png", "actions/chat-message-new-symbolic.symbolic.png",
        "actions/color-select-symbolic.symbolic.png", "actions/contact-new-symbolic.symbolic.png", "actions/document-edit-symbolic.symbolic.png",
        "actions/document-new-symbolic.symbolic.png", "actions/document-open-recent-symbolic.symbolic.png", "actions/document-open-symbolic.symbolic.png",
        "actions/document-page-setup-symbolic.symbolic.png", "actions/document-print-preview-symbolic.symbolic.png", "actions/document-print-symbolic.symbolic.png",
        "actions/document-properties-symbolic.symbolic.png", "actions/document-revert-symbolic.symbolic.png", "actions/document-save-as-symbolic.symbolic.png",
        "actions/document-save-symbolic.symbolic.png", "actions/document-send-symbolic.symbolic.png", "actions/edit-clear-all-symbolic.symbolic.png",
        "actions/edit-clear-symbolic.symbolic.png", "actions/edit-copy-symbolic.symbolic.png", "actions/edit-cut-symbolic.symbolic.png",
        "actions/edit-delete-symbolic.symbolic.png", "actions/edit-find-replace-symbolic.symbolic.png", "actions/edit-find-symbolic.symbolic.png",
        "actions/edit-paste-symbolic.symbolic.png", "actions/edit-redo-symbolic.symbolic.png", "actions/edit-select-all-symbolic.symbolic.png",
        "actions/edit-select-symbolic.symbolic.png", "actions/edit-undo-symbolic.symbolic.png", "actions/error-correct-symbolic.symbolic.png",
        "actions/find-location-symbolic.symbolic.png", "actions/folder-new-symbolic.symbolic.png", "actions/font-select-symbolic.symbolic.png",
        "actions/format-indent-less-symbolic.symbolic.png", "places/folder-documents.png", "places/folder-download.png",
        "places/folder-drag-accept.png", "places/folder-music.png", "places/folder-open.png",
        "places/folder-pictures.png", "places/folder-publicshare.png", "places/folder-remote.png",
        "places/folder-saved-search.png", "places/folder-templates.png", "places/folder-videos.png",
        "places/network-server.png", "places/network-workgroup.png", "places/start-here.png",
        "places/user-bookmarks.png", "places/user-desktop.png", "places/user-home.png",
        "places/user-trash.png", "devices/audio-headphones.png", "devices/audio-headset.png",
        "devices/computer.png", "devices/drive-harddisk.png", "devices/drive-removable-media.png",
        "devices/input-gaming.png", "devices/media-optical.png", "devices/media-removable.png",
        "devices/printer-network.png", "devices/printer.png", "mimetypes/application-certificate.png",
        "mimetypes/application-x-addon.png", "mimetypes/application-x-executable.png", "mimetypes/application-x-firmware.png",
        "mimetypes/application-x-sharedlib.png", "mimetypes/audio-x-generic.png", "mimetypes/font-x-generic.png",
        "mimetypes/image-x-generic.png", "mimetypes/inode-directory.png",
    };
    // Built once, at the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const std::vector<QString> list = [] {
        std::vector<QString> out;
        for (const char* f : files) out.push_back(QString::fromLatin1(f));
        return out;
    }();
    return list;
}

// Places are numbered anew from 0 in the order of the vector, so a button taken out leaves no gap:
// of three buttons without the middle one, the last moves from 2 to 1. An empty vector clears the
// user's buttons.
void SaveButtons(platform::db::Connection& conn, const QString& userId, const std::vector<GyorsGomb>& gombok)
{
    // Covers the delete and every single insert, so a failure at a later button does not leave a
    // half-written row of buttons.
    platform::db::Transaction tx(conn);
    conn.exec(QStringLiteral("delete from _buttons where userid = $1"), {userId});
    for (size_t i = 0; i < gombok.size(); ++i)
        conn.exec(QStringLiteral("insert into _buttons (userid, button, caption, iconno, menuobject) "
                                 "values ($1, $2, $3, $4, $5)"),
                  {userId, int(i), gombok[i].caption, gombok[i].icon, gombok[i].menuobject});
    tx.commit();
}

} // namespace shell
