/*
 * Finds the items in use that carry a typed barcode. keres splits the text into a VonalkodMinta,
 * puts the matching condition into the statement, binds its parameters, opens the query and
 * reports none, one or several hits. valasztottKod then reads the code from the row the query
 * stands on.
 */
#include "items/rules/vonalkod_kereso.h"

#include "platform/db/sql_text.h"

namespace items {

namespace {

// The statement's last line: one of the two lookups of tetel_vonalkod.
const QString kPontos = QStringLiteral(
    "    and (tetel.kod in (SELECT tetel_kod FROM tetel_vonalkod WHERE vonalkod = CAST(:vk AS text)))");
const QString kElotag = QStringLiteral(
    "    and (tetel.kod in (SELECT tetel_kod FROM tetel_vonalkod WHERE vonalkod ~>=~ CAST(:vk AS text) "
    "AND vonalkod ~<~ CAST(:vk_felso AS text) AND vonalkod LIKE CAST(:vk_minta AS text)))");

} // namespace

VonalkodMinta vonalkodMinta(const QString& typed)
{
    VonalkodMinta m;
    if (!typed.endsWith(u'%')) {
        m.ertek = typed;
        return m;
    }
    // Typing "599%" gives ertek "599", felso "599" plus U+10FFFF, and minta "599%". Just one "%"
    // is cut off, so "59%%" searches for the literal prefix "59%".
    m.elotag = true;
    m.ertek = typed.left(typed.size() - 1);
    // The highest code point sorts after every character in "C" order, so
    // every text that begins with the prefix lies below prefix + it.
    m.felso = m.ertek + QString::fromUcs4(U"\U0010FFFF");
    m.minta = platform::db::likePattern(m.ertek) + u'%';
    return m;
}

VonalkodKereso::VonalkodKereso(platform::db::Connection* conn)
    : m_query(conn)
{
    m_query.setObjectName(QStringLiteral("ZQuery_vk"));
    m_query.sql().setLines({QStringLiteral("SELECT lang_0000040e as nev, sor2, sor3, sor4, szoveges_kod, kod"),
                            QStringLiteral(" from tetel"), QStringLiteral("  where hasznalatban = 1"), kPontos});
}

VonalkodTalalat VonalkodKereso::keres(const QString& vonalkod)
{
    // Closed before the check for empty text, so that valasztottKod returns 0 afterwards and not a
    // code from the previous search.
    m_query.close();
    if (vonalkod.isEmpty()) return VonalkodTalalat::Nincs;
    const VonalkodMinta m = vonalkodMinta(vonalkod);
    m_query.sql().setLine(3, m.elotag ? kElotag : kPontos);
    // The exact form has no vk_felso or vk_minta, so values from an earlier prefix search must not
    // stay bound.
    m_query.clearParams();
    m_query.setParam(QStringLiteral("vk"), m.ertek);
    if (m.elotag) {
        m_query.setParam(QStringLiteral("vk_felso"), m.felso);
        m_query.setParam(QStringLiteral("vk_minta"), m.minta);
    }
    m_query.open();
    const int n = m_query.recordCount();
    if (n == 0) return VonalkodTalalat::Nincs;
    m_query.first();
    return n == 1 ? VonalkodTalalat::Egy : VonalkodTalalat::Tobb;
}

int VonalkodKereso::valasztottKod() const
{
    if (!m_query.isActive() || m_query.recordCount() == 0) return 0;
    return int(m_query.fieldByName(QStringLiteral("kod")).asInteger());
}

} // namespace items
