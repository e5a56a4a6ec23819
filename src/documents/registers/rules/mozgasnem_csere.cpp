/*
 * Offers the movement types that fit a document's warehouses and writes the chosen one. FormShow
 * must run first: it opens the document by BizKod, derives the kind and storno flag from its row
 * and opens the list with them. NyomtatasExecute then accepts only a code found in that open list
 * and updates both headers in one transaction.
 */
#include "documents/registers/rules/mozgasnem_csere.h"

#include <stdexcept>

#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/info_lookups.h"
#include "data/sql_helpers.h"
#include "documents/entry/session/db_names.h"
#include "platform/db/read_only_query.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialog_service.h"

namespace documents::registers {

namespace {

int mncsInt(Dataset& d, const char* f)
{
    return int(d.fieldByName(QLatin1String(f)).asInteger());
}

} // namespace

MozgasnemCsere::MozgasnemCsere(TDM& dm)
    : BizonylatZQuery(&mainConnectionOf(dm))
    , MozgasnemZQuery(&mainConnectionOf(dm))
    , m_dm(dm)
{
    platform::db::readOnlyQuery(BizonylatZQuery, QStringLiteral("BizonylatZQuery"), {
        QStringLiteral("SELECT raktar_mozgas_fej.raktar_mozgas_bizonylat, raktar_mozgas_fej.mozgasnem_kod,"),
        QStringLiteral("    raktar_mozgas_fej.forras_raktar_kod, raktar_mozgas_fej.cel_raktar_kod,"),
        QStringLiteral("    raktar_mozgas_fej.sztornozott_bizonylat_kod"),
        QStringLiteral("   FROM raktar_mozgas_fej"),
        QStringLiteral("   WHERE raktar_mozgas_fej.kod = :kod"),
    });
    BizonylatZQuery.addCalculatedField(QStringLiteral("mozgasnem"), FieldType::String);
    // The handler holds this, so the object must stay where it was built for as long as the query
    // can calculate fields.
    BizonylatZQuery.events().onCalcFields = [this](Dataset& ds) {
        TMozgasnemInfo mn;
        lookupsOf(m_dm).GetMozgasnemInfo(mncsInt(ds, "mozgasnem_kod"), mn);
        ds.fieldByName(QStringLiteral("mozgasnem")).setAsString(mn.nev);
    };

    platform::db::readOnlyQuery(MozgasnemZQuery, QStringLiteral("MozgasnemZQuery"), {
        QStringLiteral("select m.*"),
        QStringLiteral("from mozgasnem m"),
        QStringLiteral("  where tipus = :tipus"),
        QStringLiteral("    and sztorno = :sztorno"),
        QStringLiteral("  order by Lang_0000040E"),
    });
}

QString MozgasnemCsere::raktarMozgasBizonylat() const
{
    // The cast lets a const method use the query's calls; it only reads. A closed or empty query
    // gives an empty string.
    auto& q = const_cast<TZQuery&>(BizonylatZQuery);
    return q.isActive() && !q.isEmpty() ? q.fieldByName(QStringLiteral("raktar_mozgas_bizonylat")).asString()
                                        : QString();
}

QString MozgasnemCsere::mozgasnem() const
{
    auto& q = const_cast<TZQuery&>(BizonylatZQuery);
    return q.isActive() && !q.isEmpty() ? q.fieldByName(QStringLiteral("mozgasnem")).asString() : QString();
}

void MozgasnemCsere::FormShow()
{
    CloseLookup(m_dm, QStringLiteral("mozgasnem"));
    BizonylatZQuery.close();
    BizonylatZQuery.setParam(QStringLiteral("kod"), BizKod);
    BizonylatZQuery.open();

    // Reset first, so that a key without a document does not keep the kind of the one shown
    // before.
    m_tipus = 0;
    m_sztorno = 0;
    if (!BizonylatZQuery.isEmpty()) {
        const bool forras = mncsInt(BizonylatZQuery, "forras_raktar_kod") != 0;
        const bool cel = mncsInt(BizonylatZQuery, "cel_raktar_kod") != 0;
        // A source warehouse alone gives 2, a target alone 1, both 3, neither 0. For example,
        // forras_raktar_kod 5 with cel_raktar_kod 0 gives 2.
        m_tipus = forras ? (cel ? 3 : 2) : (cel ? 1 : 0);
        // A document that cancels another is offered only types with sztorno = 1, any other
        // document only those with 0.
        m_sztorno = mncsInt(BizonylatZQuery, "sztornozott_bizonylat_kod") != 0 ? 1 : 0;
    }
    // A document without warehouses has no kind of movement to offer: the
    // list stays empty rather than listing the placeholder row of kind 0.
    MozgasnemZQuery.close();
    // With the list left closed, NyomtatasExecute refuses every code but 0.
    if (m_tipus == 0) return;
    MozgasnemZQuery.setParam(QStringLiteral("tipus"), m_tipus);
    MozgasnemZQuery.setParam(QStringLiteral("sztorno"), m_sztorno);
    MozgasnemZQuery.open();
}

void MozgasnemCsere::FormClose()
{
    BizonylatZQuery.close();
    MozgasnemZQuery.close();
}

void MozgasnemCsere::NyomtatasExecute(int ujMozgasnem)
{
    if (ujMozgasnem == 0) return;
    // locate does two jobs: it checks that the code is offered and moves the list to that row,
    // from which the name is read next. Without it the name could belong to another type than the
    // code.
    if (!MozgasnemZQuery.isActive() || !MozgasnemZQuery.locate(QStringLiteral("kod"), ujMozgasnem))
        throw std::invalid_argument("movement type not offered for this document");
    const QString nev = MozgasnemZQuery.fieldByName(QStringLiteral("lang_0000040e")).asString();
    // Header and printed header change together or not at all.
    platform::db::Transaction tx(mainConnectionOf(m_dm));
    // BizKod is read again here, so it must still be the key FormShow opened with; otherwise a
    // type chosen for one document's warehouses would be written to another.
    dmsql::ExecSQL(mainConnectionOf(m_dm), QStringLiteral("UPDATE raktar_mozgas_fej SET mozgasnem_kod = $1 WHERE kod = $2"),
                   {ujMozgasnem, BizKod});
    dmsql::ExecSQL(mainConnectionOf(m_dm), QStringLiteral("UPDATE bizonylatszoveg_fej SET mozgasnem_nev = $1 WHERE fej_kod = $2"), {nev, BizKod});
    tx.commit();
    // Sounds only after the commit, so it confirms a finished write. The open document query is
    // not refreshed: mozgasnem() gives the old name until FormShow runs again.
    platform::ui::beep();
}

} // namespace documents::registers
