/*
 * Pairs each language row read from the database with the record field that holds its text. Only
 * the Hungarian row is checked against the record's fields; the other names are simply composed
 * from prefix and code.
 */
#include "data/helpers/tobbnyelvu_mezok.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/result.h"

QList<TobbNyelvuMezo> TobbNyelvuMezok(platform::db::Connection& conn, const platform::db::Dataset& record,
                                      const QString& elotag)
{
    QList<TobbNyelvuMezo> out;
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT key_code, key_name FROM lang_key ORDER BY key_order LIMIT %1").arg(kTobbNyelvuSorok));
    for (int i = 0; i < r.rowCount(); ++i) {
        TobbNyelvuMezo m;
        m.kod = r.asString(i, 0);
        m.nyelv = r.asString(i, 1);
        if (m.kod.compare(QLatin1String("0000040E"), Qt::CaseInsensitive) != 0) {
            m.mezo = elotag + QStringLiteral("lang_") + m.kod;
        } else {
            // Candidates are tried in order and the first existing field wins. qMin keeps chopped
            // valid for an empty prefix, whose empty candidates are then skipped.
            for (const QString& jelolt : {elotag + QStringLiteral("lang_0000040E"), elotag, elotag.chopped(qMin<qsizetype>(1, elotag.size()))})
                if (!jelolt.isEmpty() && record.findField(jelolt)) {
                    m.mezo = jelolt;
                    break;
                }
            if (m.mezo.isEmpty()) m.hiba = QStringLiteral("magyar mező hiba! (") + elotag + u')';
        }
        out << m;
    }
    return out;
}
