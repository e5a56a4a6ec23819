/*
 * Describes the language list for the generic master editor and reads and writes the translated
 * texts of printed documents. langKeyProfile gives the editor its query, columns and mandatory
 * fields, and langKeyHooks narrows what it may do to editing existing rows. BizonylatNyelv turns a
 * key code into a column name through oszlop, and both sorok and ment depend on that answer. The
 * caller's connection is held by reference and must outlive the object.
 */
#include "settings/admin/languages/bizonylat_nyelv.h"

#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/result.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "settings/settings_rights.h"

namespace settings {

using master::MasterEditor;
using platform::db::quoteIdentifier;

QString atmenetilegLetiltvaText()
{
    return QStringLiteral("Átmenetileg ez a funkció nem üzemel! Ha kérdése van lépjen kapcsolatba a gyártóval.");
}

master::MasterProfile langKeyProfile()
{
    auto p = master::tableProfile(QStringLiteral("Bizonylat_nyelvForm"), QStringLiteral("Bizonylat nyelv"),
                                  QStringLiteral("Lang_keyZQuery"), QStringLiteral("lang_key"),
                                  QStringLiteral("bizonylatnyelv"), QStringLiteral("BIZONYLAT NYELV"));
    p.keyField = QStringLiteral("key_code");
    // Both spellings of the Hungarian code are excluded, so that language cannot be selected for
    // translation.
    p.sql = QStringList{QStringLiteral("select *"), QStringLiteral("  from lang_key"),
                        QStringLiteral("where (key_code <> '0000040e') and (key_code <> '0000040E')"), QString(),
                        QString(), QStringLiteral("order by key_order")};
    // Zero-based index of the "order by" line in the list above. The two empty strings hold places
    // 3 and 4, so adding or removing a line there means changing this number too.
    p.orderLine = 5;
    p.logFields = {QStringLiteral("key_name"), QStringLiteral("key_code")};
    p.mandatory = {{QStringLiteral("key_name"), QStringLiteral("A név mező nem maradhat üresen!")},
                   {QStringLiteral("font"), QStringLiteral("A betűtípus mező nem maradhat üresen!")},
                   {QStringLiteral("carset"), QStringLiteral("A Karakter set mező nem maradhat üresen!")},
                   {QStringLiteral("key_code"), QStringLiteral("A Billentyűzet mező nem maradhat üresen!")}};
    p.helpPage = 325;
    p.firstField = QStringLiteral("key_name");
    p.columns = master::withAuditColumns({
        {QStringLiteral("key_code"), QStringLiteral("Billentyűzet kód")},
        {QStringLiteral("key_name"), QStringLiteral("Nyelv")},
        {QStringLiteral("font"), QStringLiteral("Betűtípus")},
    });
    return p;
}

master::MasterHooks langKeyHooks()
{
    master::MasterHooks h;
    // Languages are neither added nor deleted: their columns are the database's.
    h.newRecord = [](MasterEditor&) { master::refuse(atmenetilegLetiltvaText()); };
    h.undeletableRow = [](MasterEditor&) { return atmenetilegLetiltvaText(); };
    // Only changes to existing rows get through. An insert is refused here as well as in
    // newRecord, so a new row that came about some other way still cannot be written.
    h.beforeWrite = [](MasterEditor& ed, platform::db::Connection&) {
        auto& q = ed.query();
        if (q.state() == platform::db::DatasetState::Insert) throw platform::UserError(atmenetilegLetiltvaText());
        // Compares the code as it was read with the one about to be written. The code names the
        // text column, so a changed one would point at another language's texts or at none.
        if (q.fieldByName(QStringLiteral("key_code")).oldValue().toString()
            != ed.rowValue(QStringLiteral("key_code")).toString())
            throw platform::UserError(QStringLiteral("A nyelv billentyűzet kódja nem módosítható!"));
    };
    h.beforeDelete = [](MasterEditor&, platform::db::Connection&) {
        throw platform::UserError(atmenetilegLetiltvaText());
    };
    return h;
}

BizonylatNyelv::BizonylatNyelv(platform::db::Connection& conn)
    : m_conn(conn)
{
}

QString BizonylatNyelv::oszlop(const QString& keyCode)
{
    // For example, "0000041B" becomes "lang_0000041b".
    const QString name = QStringLiteral("lang_") + keyCode.toLower();
    if (name == QLatin1String("lang_0000040e")) return {};
    // The name is returned only when it equals a real column in the table's metadata, so a key
    // code that matches nothing never reaches the SQL text.
    const platform::db::TableMeta& meta = m_conn.tableMeta(QStringLiteral("bizonylat_nyelv"));
    for (auto it = meta.columns.cbegin(); it != meta.columns.cend(); ++it)
        if (it.value() == name) return name;
    return {};
}

std::vector<ForditasSor> BizonylatNyelv::sorok(const QString& keyCode)
{
    const QString col = oszlop(keyCode);
    // A language without a column selects a constant empty text instead, so the Hungarian rows are
    // still listed. A NULL translation also comes back as empty.
    const QString forditas = col.isEmpty() ? QStringLiteral("''") : QStringLiteral("COALESCE(") + quoteIdentifier(col) + QStringLiteral(", '')");
    const platform::db::Result r = m_conn.exec(
        QStringLiteral("SELECT kod, order_field, COALESCE(lang_0000040e, '') AS magyar, ") + forditas
        + QStringLiteral(" AS forditas FROM bizonylat_nyelv ORDER BY order_field, kod"));
    std::vector<ForditasSor> out;
    out.reserve(size_t(r.rowCount()));
    for (int i = 0; i < r.rowCount(); ++i)
        out.push_back({int(r.asInteger(i, QStringLiteral("kod"))), int(r.asInteger(i, QStringLiteral("order_field"))),
                       r.asString(i, QStringLiteral("magyar")), r.asString(i, QStringLiteral("forditas"))});
    return out;
}

void BizonylatNyelv::ment(const QString& userId, const QString& keyCode, int kod, const QString& szoveg)
{
    // Hungarian has no column by oszlop's rule either, so this check also keeps its texts from
    // being overwritten.
    const QString col = oszlop(keyCode);
    if (col.isEmpty()) throw platform::UserError(QStringLiteral("Ennek a nyelvnek nincs fordítás oszlopa!"));
    platform::db::Transaction tx(m_conn);
    // FOR SHARE locks the rights row until the transaction ends, so the right cannot be withdrawn
    // between this check and the update. If the user has several rows, the one with the lowest kod
    // decides.
    const platform::db::Result right = m_conn.exec(
        QStringLiteral("SELECT torzs_jog_bizonylatnyelv_e FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1 FOR SHARE"),
        {userId});
    // No row, a NULL and any value other than 1 all count as having no right.
    if (right.rowCount() == 0 || right.isNull(0, 0) || right.asInteger(0, 0) != 1)
        throw platform::UserError(nincsJogText());
    // A column name cannot be a bound parameter, so it is quoted into the statement, while the
    // text and kod are bound. Text beyond 120 characters is cut off.
    m_conn.exec(QStringLiteral("UPDATE bizonylat_nyelv SET ") + quoteIdentifier(col)
                    + QStringLiteral(" = $1 WHERE kod = $2::int"),
                {szoveg.left(120), kod});
    tx.commit();
}

} // namespace settings
