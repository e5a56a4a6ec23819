/*
 * Describes the master windows of the e-mail, fax and SMS lists, and manages which e-mail lists
 * one contact address is on. listaProfile and listaHooks turn a list kind into the settings of the
 * generic master editor. EmailtarBejegyzesek works on the contact and partner keys it holds: two
 * queries give the lists it is on and those still free, while adding and deleting first pass the
 * permission check in jog and then log what really changed.
 */
#include "crm/mail/mail_lists.h"

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/row_reader.h"

namespace crm {

namespace {

// Given both to selectLines and to the profile's orderLine, which have to agree, hence one
// constant.
constexpr int kListaOrderLine = 2;
// Shared by the list profile and the subscription log entries, so both carry the same category.
const QString kKategoria = QStringLiteral("EMAILLISTA");

struct ListaLook {
    const char* form;
    const char* caption;
    const char* query;
    const char* table;
    int help;
};

// SMS is returned after the switch, so the function has a result on every path; a new kind without
// a case of its own would get the SMS values.
ListaLook look(ListaFajta f)
{
    switch (f) {
    case ListaFajta::Email:
        return {"Email_listaForm", "E-mail lista törzs", "Email_listaZQuery", "partner_email_lista", 224};
    case ListaFajta::Fax:
        return {"Fax_listaForm", "FAX lista törzs", "Fax_listaZQuery", "partner_fax_lista", 229};
    case ListaFajta::Sms:
        break;
    }
    return {"sms_listaForm", "SMS lista törzs", "Sms_listaZQuery", "partner_sms_lista", 227};
}

} // namespace

// The three kinds share columns, log fields, report and the mandatory name, and differ only in
// what look returns. The caption is decoded as UTF-8 because it has accented letters; the other
// strings are plain ASCII, for which Latin-1 will do.
master::MasterProfile listaProfile(ListaFajta f)
{
    const ListaLook l = look(f);
    const QString caption = QString::fromUtf8(l.caption);
    auto p = master::tableProfile(QLatin1String(l.form), caption, QLatin1String(l.query), QLatin1String(l.table),
                                  QStringLiteral("emaillista"), kKategoria);
    p.sql = master::selectLines(QLatin1String(l.table), {}, kListaOrderLine, QStringLiteral("  order by nev ASC"));
    p.orderLine = kListaOrderLine;
    p.logFields = {QStringLiteral("nev"), QStringLiteral("linuxname")};
    p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A név mező nem maradhat üresen!")}};
    p.helpPage = l.help;
    p.firstField = QStringLiteral("nev");
    master::setReport(p, 38, caption, QStringLiteral("/ a lista név sorrendben készült /"),
                      {{QStringLiteral("Lista név"), QStringLiteral("nev")},
                       {QStringLiteral("Azonosító név (ékezet nélkül)"), QStringLiteral("linuxname")}});
    p.columns = master::gridColumns({{QStringLiteral("nev"), QStringLiteral("Lista név")},
                                     {QStringLiteral("linuxname"), QStringLiteral("Azonosító név (ékezet nélkül)")}});
    return p;
}

master::MasterHooks listaHooks(ListaFajta f)
{
    master::MasterHooks h;
    // Only new e-mail lists get webaruhaz_lista preset to 0; for the other kinds the hooks stay
    // empty.
    if (f == ListaFajta::Email)
        h.newRecord = [](master::MasterEditor& ed) {
            ed.query().fieldByName(QStringLiteral("webaruhaz_lista")).setValue(0);
        };
    return h;
}

QList<ListaSor> EmailtarBejegyzesek::bejegyzesek() const
{
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT b.kod, b.partner_email_lista_kod, l.nev FROM partner_emailtar_bejegyzes b "
                       "JOIN partner_email_lista l ON l.kod = b.partner_email_lista_kod "
                       "WHERE b.partner_emailtar_kod = $1::integer ORDER BY b.kod"),
        {m_emailtarKod});
    return platform::db::readRows<ListaSor>(
        r, {{"kod", &ListaSor::kod}, {"partner_email_lista_kod", &ListaSor::listaKod}, {"nev", &ListaSor::nev}});
}

// The counterpart of bejegyzesek: NOT EXISTS leaves out a list as soon as this contact has an
// entry for it, so no list is in both results.
QList<ListaSor> EmailtarBejegyzesek::szabadListak() const
{
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT l.kod, l.nev FROM partner_email_lista l WHERE NOT EXISTS (SELECT 1 FROM "
                       "partner_emailtar_bejegyzes b WHERE b.partner_email_lista_kod = l.kod AND "
                       "b.partner_emailtar_kod = $1::integer) ORDER BY l.kod"),
        {m_emailtarKod});
    // A free list stands for itself on both sides.
    return platform::db::readRows<ListaSor>(r, {{"kod", &ListaSor::kod}, {"kod", &ListaSor::listaKod}, {"nev", &ListaSor::nev}});
}

void EmailtarBejegyzesek::jog() const
{
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT torzs_jog_partner_e FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {IniFunct::MainTable.UserId});
    // Refuses unless the user's first _setup row by kod holds exactly 1: no row, NULL or another
    // number throws, which stops the caller before it changes anything.
    if (r.rowCount() == 0 || r.isNull(0, 0) || r.asInteger(0, 0) != 1)
        throw platform::UserError(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
}

// Names the contact in log entries as name, address in angle brackets and key, or by the bare key
// when its row is gone.
QString EmailtarBejegyzesek::kapcsolat() const
{
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT nev, email FROM partner_emailtar WHERE kod = $1::integer"), {m_emailtarKod});
    if (r.rowCount() == 0) return QString::number(m_emailtarKod);
    return r.asString(0, 0) + QStringLiteral(" <") + r.asString(0, 1) + QStringLiteral(">; ") + QString::number(m_emailtarKod);
}

// Insert and name lookup are one statement. The outer SELECT gives one row even when nothing was
// inserted, so reading row 0 works. For a list the contact is already on, the conflict clause
// inserts nothing, the count is 0, and the result is false with no log entry.
bool EmailtarBejegyzesek::hozzaad(int listaKod)
{
    jog();
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("WITH uj AS (INSERT INTO partner_emailtar_bejegyzes (partner_emailtar_kod, partner_email_lista_kod, "
                       "partner_kod) VALUES ($1::integer, $2::integer, $3::integer) "
                       "ON CONFLICT (partner_emailtar_kod, partner_email_lista_kod) DO NOTHING RETURNING kod) "
                       "SELECT (SELECT count(*) FROM uj), (SELECT nev FROM partner_email_lista WHERE kod = $2::integer)"),
        {m_emailtarKod, listaKod, m_partnerKod});
    const bool uj = r.asInteger(0, 0) > 0;
    if (uj)
        auditOf(m_dm).AddLogItem(kKategoria, QStringLiteral("Lista bejegyzés rögzítve: ") + r.asString(0, 1)
                                        + QStringLiteral("; ") + kapcsolat());
    return uj;
}

// Needs the key of a real entry, since torolNaplozva takes 0 to mean all of them.
void EmailtarBejegyzesek::torol(int bejegyzesKod) { torolNaplozva(bejegyzesKod); }

void EmailtarBejegyzesek::torolMind() { torolNaplozva(0); }

// The contact key is part of the condition, so an entry key belonging to another contact deletes
// nothing. RETURNING gives the list name of each deleted row, and each gets its own log entry:
// three entries removed make three, none removed makes none. The contact's own row is untouched,
// so kapcsolat can still read it afterwards.
void EmailtarBejegyzesek::torolNaplozva(int bejegyzesKod)
{
    jog();
    // One subscription of the address (its key), or all of them (0).
    const auto r = mainConnectionOf(m_dm).exec(
        QStringLiteral("DELETE FROM partner_emailtar_bejegyzes b USING partner_email_lista l WHERE "
                       "b.partner_emailtar_kod = $1::integer AND ($2::integer = 0 OR b.kod = $2::integer) "
                       "AND l.kod = b.partner_email_lista_kod RETURNING l.nev"),
        {m_emailtarKod, bejegyzesKod});
    for (int i = 0; i < r.rowCount(); ++i)
        auditOf(m_dm).AddLogItem(kKategoria, QStringLiteral("Lista bejegyzés törölve: ") + r.asString(i, 0) + QStringLiteral("; ")
                                        + kapcsolat());
}

} // namespace crm
