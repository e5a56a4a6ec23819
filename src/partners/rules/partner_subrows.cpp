/*
 * Turns the rows of a partner's addresses, contacts and bank accounts into SQL, and assigns or
 * removes its discounts. A spec for each kind supplies the table and column list, so one save path
 * can build the INSERT or UPDATE for all three kinds. Its refusals come before the transaction
 * opens, as a message followed by a thrown SilentAbort. Inside the transaction the order is lock,
 * clear competing marks, write, then mark a lone row. Deleting goes through the same specs, while
 * the discount methods each run a single fixed statement after the rights check.
 */
#include "partners/rules/partner_subrows.h"

#include <QtCore/QStringList>

#include "data/audit_service.h"
#include "data/lang_service.h"
#include "data/ini_funct_settings.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/result.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialog_service.h"

namespace partners {

namespace {

using platform::db::Connection;
using platform::db::Result;

// Table and column names from here are spliced into SQL text, where parameters cannot stand, so
// they must remain fixed literals. The order of `columns` also fixes the order of the parameters
// in a save.
struct KindSpec {
    const char* table;
    QStringList columns;       // what the panel writes, besides partner_kod
    const char* notStoredText; // a new partner has no code yet
};

// The specs are function-local statics, built once, so the returned reference stays valid for
// callers that keep it through a whole save.
const KindSpec& subSpec(SubRowKind kind)
{
    static const KindSpec cim{"partner_cimtar",
                              {QStringLiteral("cim_tipus"), QStringLiteral("nev"), QStringLiteral("iszam"),
                               QStringLiteral("telepules"), QStringLiteral("cim"), QStringLiteral("orszag"),
                               QStringLiteral("alapertelmezett")},
                              "Címek csak a partner rögzítése után adhatók meg."};
    static const KindSpec kapcsolat{"partner_emailtar",
                                    {QStringLiteral("nev"), QStringLiteral("beosztas"), QStringLiteral("email"),
                                     QStringLiteral("telefon"), QStringLiteral("leiras"),
                                     QStringLiteral("adoazonosito"), QStringLiteral("alapertelmezett"),
                                     QStringLiteral("szamla_cimzett")},
                                    "Kapcsolat sorok csak a partner rögzítése után adhatók meg."};
    // The bank table spells its default mark `alapertelmezetett`, unlike `alapertelmezett` in the
    // other two. Code that reads or writes the mark has to use the spelling that belongs to the
    // kind.
    static const KindSpec bank{"partner_bank",
                               {QStringLiteral("bank_neve"), QStringLiteral("bankszamla"), QStringLiteral("iban"),
                                QStringLiteral("swift"), QStringLiteral("alapertelmezetett")},
                               "Bankszámla csak a partner rögzítése után adható meg."};
    switch (kind) {
    case SubRowKind::Cim: return cim;
    case SubRowKind::Kapcsolat: return kapcsolat;
    // Bank leaves the switch and takes the return below it, so every path yields a spec.
    case SubRowKind::Bank: break;
    }
    return bank;
}

// A column missing from the hash reads as empty text here and as 0 in subNumber, so callers need
// no separate test for a left-out field.
QString subText(const QVariantHash& v, const char* column) { return v.value(QString::fromLatin1(column)).toString(); }
int subNumber(const QVariantHash& v, const char* column) { return v.value(QString::fromLatin1(column)).toInt(); }

// Shows the message first and then throws, so nothing after a call to it runs. Callers use it
// before a transaction is opened, which keeps the partner row unlocked while the dialog waits for
// the user.
[[noreturn]] void subRefuse(const QString& message, const QString& caption = {})
{
    platform::ui::showMessage(message, caption);
    throw platform::db::SilentAbort();
}

// The row's values in the table's columns; a column the panel left out is
// written as its empty value.
QVariant subColumnValue(const QVariantHash& values, const QString& column)
{
    const QVariant v = values.value(column);
    // Marks and the address type are stored as numbers: a missing one becomes 0, and the text "1"
    // becomes 1. Both spellings of the default mark are listed so that the bank's is converted
    // too.
    if (column == QLatin1String("alapertelmezett") || column == QLatin1String("alapertelmezetett")
        || column == QLatin1String("szamla_cimzett") || column == QLatin1String("cim_tipus"))
        return v.isNull() ? QVariant(0) : QVariant(v.toInt());
    // Other columns are written as text, and a missing one goes to the database as null rather
    // than as an empty string.
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

// Reads the stored row as the audit text needs it.
QVariantHash subStoredRow(Connection& conn, SubRowKind kind, int kod, int& partnerKod)
{
    const Result r = conn.exec(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(subSpec(kind).table)
                                   + QStringLiteral(" WHERE kod = $1::integer"),
                               {kod});
    QVariantHash v;
    // Zero tells the caller that no row was found; it is set before the early return so an old
    // value in the caller's variable cannot survive.
    partnerKod = 0;
    if (r.rowCount() == 0) return v;
    partnerKod = int(r.asInteger(0, QStringLiteral("partner_kod")));
    // Keys are the spec's column names, the same ones the panel's values use, so subRowLogText can
    // format a stored row and a typed one alike.
    for (const QString& c : subSpec(kind).columns) v.insert(c, r.isNull(0, c) ? QVariant() : QVariant(r.asString(0, c)));
    return v;
}

} // namespace

QStringList subRowListSql(SubRowKind kind)
{
    switch (kind) {
    case SubRowKind::Cim:
        // Sorting by `kod` last gives rows with the same type a fixed order from one refresh to
        // the next; the contacts do the same after the name.
        return {QStringLiteral("select *"), QStringLiteral("  from partner_cimtar"),
                QStringLiteral("  where Partner_kod = :Partner_kod"), QStringLiteral("  order by Cim_tipus, kod")};
    case SubRowKind::Kapcsolat:
        return {QStringLiteral("select *"), QStringLiteral("  from partner_emailtar"),
                QStringLiteral("  where Partner_kod = :Partner_kod"), QStringLiteral("  order by nev, kod")};
    case SubRowKind::Bank: break;
    }
    return {QStringLiteral("select *"), QStringLiteral("  from partner_bank"),
            QStringLiteral("  where Partner_kod = :Partner_kod"), QStringLiteral("  order by kod")};
}

QString subRowLogCategory(SubRowKind kind)
{
    switch (kind) {
    case SubRowKind::Cim: return QStringLiteral("PARTNER, CÍMTÁR");
    case SubRowKind::Kapcsolat: return QStringLiteral("PARTNER, KAPCSOLAT");
    case SubRowKind::Bank: break;
    }
    return QStringLiteral("PARTNER, BANK");
}

// Builds one line from the row's values; an address of type 1 with 1011, Budapest and Fő utca 1
// gives "1; 1011 Budapest, Fő utca 1". Empty fields leave their separators in place. Only the bank
// text carries the partner's code.
QString subRowLogText(SubRowKind kind, int partnerKod, const QVariantHash& v)
{
    switch (kind) {
    case SubRowKind::Cim:
        return subText(v, "cim_tipus") + QStringLiteral("; ") + subText(v, "iszam") + u' ' + subText(v, "telepules")
               + QStringLiteral(", ") + subText(v, "cim");
    case SubRowKind::Kapcsolat:
        return subText(v, "nev") + QStringLiteral("; ") + subText(v, "telefon") + u' ' + subText(v, "email")
               + QStringLiteral(", ") + subText(v, "beosztas");
    case SubRowKind::Bank: break;
    }
    return subText(v, "bank_neve") + QStringLiteral("; ") + subText(v, "bankszamla") + u' ' + QString::number(partnerKod);
}

PartnerSubRows::PartnerSubRows(TDM& dm, Connection& conn)
    : m_dm(dm)
    , m_conn(conn)
{
}

bool PartnerSubRows::hasRight(const char* suffix) const
{
    // The column name is one of three fixed ones, never typed.
    const QString column = QStringLiteral("torzs_jog_partner_") + QString::fromLatin1(suffix);
    // If the user has several setup rows, the one with the lowest `kod` decides. The right is read
    // from the table at each call, so a change there counts from the next operation.
    const Result r = m_conn.exec(QStringLiteral("SELECT ") + column
                                     + QStringLiteral(" FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
                                 {IniFunct::MainTable.UserId});
    // Only a stored 1 grants the right; no setup row, a null or another number all mean no.
    return r.rowCount() > 0 && !r.isNull(0, 0) && r.asInteger(0, 0) == 1;
}

void PartnerSubRows::requireRight(const char* suffix) const
{
    if (hasRight(suffix)) return;
    QString message = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
    langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("Nincsjog!"), message, message);
    subRefuse(message);
}

void PartnerSubRows::requireStoredPartner(SubRowKind kind, int partnerKod) const
{
    // A code of 0 or less is refused without a query. A positive code is still looked up, since
    // the partner may have been deleted since the sheet was opened.
    const bool stored = partnerKod > 0
                        && m_conn.exec(QStringLiteral("SELECT 1 FROM partner WHERE kod = $1::integer"), {partnerKod})
                                   .rowCount() > 0;
    // The spec's text holds accented letters and is therefore decoded as UTF-8, unlike the plain
    // table and column names.
    if (!stored) subRefuse(QString::fromUtf8(subSpec(kind).notStoredText));
}

int PartnerSubRows::save(SubRowKind kind, const SubRow& row)
{
    requireStoredPartner(kind, row.partnerKod);
    // A row code of 0 means an insert and asks for the "i" right; any other code asks for "e".
    requireRight(row.kod == 0 ? "i" : "e");
    const KindSpec& s = subSpec(kind);
    const QVariantHash& v = row.values;
    if (kind == SubRowKind::Cim) {
        // The address's required fields, as the database requires them.
        for (const char* c : {"cim_tipus", "nev", "iszam", "telepules", "cim"})
            if (subText(v, c).trimmed().isEmpty() || (QLatin1String(c) == QLatin1String("cim_tipus") && subNumber(v, c) == 0))
                subRefuse(QStringLiteral("A(z) %1 mező nem maradhat üresen!").arg(QString::fromLatin1(c)),
                       QStringLiteral("Tétel felviteli hiba"));
    }
    const QString table = QString::fromLatin1(s.table);
    const QString& user = IniFunct::MainTable.UserId;
    // The local code receives the new key after an insert, while `row.kod` keeps 0 and still tells
    // a new row from an edited one further down.
    int kod = row.kod;
    {
        auto tx = platform::db::Transaction::joinOrBegin(m_conn);
        // Whoever saves a sub-row of this partner waits here for the other
        // workstation's save of the same partner to end.
        m_conn.exec(QStringLiteral("SELECT kod FROM partner WHERE kod = $1::integer FOR UPDATE"), {row.partnerKod});

        // A new default first takes the mark off the others.
        const QVariantList ids{row.partnerKod, kod};
        // Addresses have one default per type: a new default of type 2 leaves the default of type
        // 1 alone. For a new row `kod` is 0, so the exclusion `kod <> 0` spares none of the stored
        // rows. Clearing has to precede the write, or two defaults would meet in the unique index.
        if (kind == SubRowKind::Cim && subNumber(v, "alapertelmezett") == 1)
            m_conn.exec(QStringLiteral("UPDATE partner_cimtar SET alapertelmezett = 0 WHERE cim_tipus = $3::integer"
                                       " AND partner_kod = $1::integer AND kod <> $2::integer"),
                        {row.partnerKod, kod, subNumber(v, "cim_tipus")});
        if (kind == SubRowKind::Kapcsolat && subNumber(v, "alapertelmezett") == 1)
            m_conn.exec(QStringLiteral("UPDATE partner_emailtar SET alapertelmezett = 0"
                                       " WHERE partner_kod = $1::integer AND kod <> $2::integer"),
                        ids);
        // The invoice recipient is a mark separate from the default, so one contact may hold the
        // first and another the second; each is cleared only when this row claims it.
        if (kind == SubRowKind::Kapcsolat && subNumber(v, "szamla_cimzett") == 1)
            m_conn.exec(QStringLiteral("UPDATE partner_emailtar SET szamla_cimzett = 0"
                                       " WHERE partner_kod = $1::integer AND kod <> $2::integer"),
                        ids);
        if (kind == SubRowKind::Bank && subNumber(v, "alapertelmezetett") == 1)
            m_conn.exec(QStringLiteral("UPDATE partner_bank SET alapertelmezetett = 0"
                                       " WHERE partner_kod = $1::integer AND kod <> $2::integer"),
                        ids);

        QVariantList params;
        QStringList assignments;
        for (const QString& c : s.columns) {
            params << subColumnValue(v, c);
            // The size is taken after the value is appended, so it equals that value's 1-based
            // placeholder number.
            assignments << c + QStringLiteral(" = $") + QString::number(params.size());
        }
        if (kod == 0) {
            QStringList placeholders;
            for (int i = 1; i <= params.size(); ++i) placeholders << QStringLiteral("$") + QString::number(i);
            // Partner and user follow the column values: a bank row fills $1 to $5 with its
            // columns, $6 with the partner and $7 with the user.
            params << row.partnerKod << user;
            const QString n = QString::number(params.size());
            const Result r = m_conn.exec(
                QStringLiteral("INSERT INTO ") + table + u'(' + s.columns.join(QStringLiteral(", "))
                    + QStringLiteral(", partner_kod, c_userid, c_date, c_time) VALUES (") + placeholders.join(QStringLiteral(", "))
                    + QStringLiteral(", $") + QString::number(params.size() - 1) + QStringLiteral("::integer, $") + n
                    + QStringLiteral(", current_date, localtime(0)) RETURNING kod"),
                params);
            // RETURNING hands back the generated key, which the lone-row statement below and the
            // caller both need.
            kod = int(r.asInteger(0, 0));
        } else {
            params << kod << row.partnerKod << user;
            // `k` is the placeholder number of the row code. For a bank row there are 5 columns
            // and 8 parameters, so `k` is 6: the code is $6, the partner $7 and the user $8.
            const int k = params.size() - 2;
            // The condition names the partner as well as the code, so a code belonging to another
            // partner's row changes nothing.
            m_conn.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + assignments.join(QStringLiteral(", "))
                            + QStringLiteral(", m_userid = $") + QString::number(k + 2)
                            + QStringLiteral(", m_date = current_date, m_time = localtime(0) WHERE kod = $")
                            + QString::number(k) + QStringLiteral("::integer AND partner_kod = $")
                            + QString::number(k + 1) + QStringLiteral("::integer"),
                        params);
        }

        // The only row of its kind is the default, ticked or not.
        if (kind == SubRowKind::Cim)
            m_conn.exec(QStringLiteral("UPDATE partner_cimtar SET alapertelmezett = 1 WHERE kod = $1::integer"
                                       " AND (SELECT count(*) FROM partner_cimtar c WHERE c.partner_kod = $2::integer"
                                       " AND c.cim_tipus = $3::integer) = 1"),
                        {kod, row.partnerKod, subNumber(v, "cim_tipus")});
        else if (kind == SubRowKind::Kapcsolat)
            m_conn.exec(QStringLiteral("UPDATE partner_emailtar SET alapertelmezett = 1 WHERE kod = $1::integer"
                                       " AND (SELECT count(*) FROM partner_emailtar c WHERE c.partner_kod = $2::integer) = 1"),
                        {kod, row.partnerKod});
        else
            m_conn.exec(QStringLiteral("UPDATE partner_bank SET alapertelmezetett = 1 WHERE kod = $1::integer"
                                       " AND (SELECT count(*) FROM partner_bank c WHERE c.partner_kod = $2::integer) = 1"),
                        {kod, row.partnerKod});
        // Committing only here makes the cleared marks, the written row and the lone-row default
        // take effect together.
        tx.commit();
    }
    // The wording depends on `row.kod`, because `kod` is already filled for a new row by now.
    auditOf(m_dm).AddLogItem(subRowLogCategory(kind), (row.kod == 0 ? QStringLiteral("Új tétel rögzítve: ")
                                                                      : QStringLiteral("Módosítás rögzítve: "))
                                                          + subRowLogText(kind, row.partnerKod, v));
    return kod;
}

void PartnerSubRows::remove(SubRowKind kind, int kod)
{
    requireRight("e");
    int partnerKod = 0;
    // The row is read before the DELETE, since its text and its partner's code are needed for the
    // audit entry afterwards.
    const QVariantHash v = subStoredRow(m_conn, kind, kod, partnerKod);
    // A code with no stored row ends here quietly, with no message and no audit entry.
    if (partnerKod == 0) return;
    m_conn.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(subSpec(kind).table)
                    + QStringLiteral(" WHERE kod = $1::integer"),
                {kod});
    auditOf(m_dm).AddLogItem(subRowLogCategory(kind), QStringLiteral("Törölve: ") + subRowLogText(kind, partnerKod, v));
}

void PartnerSubRows::assignDiscount(int partnerKod, int kedvezmenyKod)
{
    requireRight("e");
    if (partnerKod <= 0 || kedvezmenyKod <= 0) return;
    // A pair that collides with an existing one under a unique rule is skipped without an error,
    // so assigning it again does no harm.
    m_conn.exec(QStringLiteral("INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod)"
                               " VALUES ($1::integer, $2::integer) ON CONFLICT DO NOTHING"),
                {partnerKod, kedvezmenyKod});
}

// Takes the code of the assignment row, not of the discount itself; the discount and its
// assignments to other partners stay.
void PartnerSubRows::removeDiscount(int partnerKedvezmenyKod)
{
    requireRight("e");
    m_conn.exec(QStringLiteral("DELETE FROM partner_kedvezmeny WHERE kod = $1::integer"), {partnerKedvezmenyKod});
}

void PartnerSubRows::removeAllDiscounts(int partnerKod)
{
    requireRight("e");
    m_conn.exec(QStringLiteral("DELETE FROM partner_kedvezmeny WHERE partner_kod = $1::integer"), {partnerKod});
}

} // namespace partners
