// The double-entry export's customer pass over the generated firm's last 365
// days with every payment method ticked: the program's road (the statement,
// each row's record encoded and written whole) against the same statement
// and values sent bare by PQexecParams with every row read, interleaved
// after a warm-up turn of both.
#include <QtCore/QCoreApplication>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>

#include "cash/accounting_export/accounting_export.h"
#include "cash/accounting_export/export_records.h"
#include "cash/accounting_export/export_selection.h"
#include "support/test_dm.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "data/dm_connection.h"
#include "data/document_kinds.h"
#include "interleave.h"
#include "platform/db/result.h"
#include "platform/db/value.h"
#include "scale_firm.h"
#include "support/db_params.h"

namespace {

// The baseline: the statement, every value of every row read.
int baseline(PGconn* c, const QString& sql, const QVariantList& values)
{
    std::vector<QByteArray> texts;
    for (const QVariant& v : values) texts.push_back(platform::db::valueToPg(v));
    std::vector<const char*> params;
    for (const QByteArray& t : texts) params.push_back(t.constData());
    const QByteArray utf8 = sql.toUtf8();
    PGresult* r = PQexecParams(c, utf8.constData(), int(params.size()), nullptr, params.data(), nullptr, nullptr, 0);
    if (!benchsupport::baselineOk(r, "documents")) {
        PQclear(r);
        return 0;
    }
    const int rows = PQntuples(r), cols = PQnfields(r);
    std::size_t bytes = 0;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) bytes += std::strlen(PQgetvalue(r, row, col));
    PQclear(r);
    return bytes > 0 ? rows : 0;
}

// The program's road: the pass's rows, each encoded and written.
int program(TDM& dm, const cash::ExportSettings& s, const QString& fileName)
{
    const cash::ExportDocuments docs = cash::CustomerDocuments(mainConnectionOf(dm), s, {5});
    const cash::FieldEncoder enc(s.decimalPoint);
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly)) return 0;
    for (int i = 0; i < docs.size(); ++i)
        f.write(cash::FeladasRecord(enc, s, cash::FeladasPass::Customer, docs.at(i)).line());
    f.write(QByteArray(1, cash::kEndOfFile));
    f.commit();
    return docs.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchsupport::ScaleDatabase db("accounting_export");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    PGconn* bare = db.connect();

    QString lastText;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT max(telj_datum) FROM raktar_mozgas_fej WHERE bizonylat_fajta = $1::integer"),
                        lastText, {kinds::Fajta::Szamla});
    cash::ExportSettings s;
    s.datum2 = QDate::fromString(lastText, Qt::ISODate);
    s.datum1 = s.datum2.addDays(-364);
    s.szallitoiPartnerek = s.vevoiPartnerek = false;
    for (const cash::PaymentMethodLine& m : cash::PaymentMethodLines(mainConnectionOf(dm))) s.fizetesmodok << m.kod;
    const cash::ExportStatement st = cash::CustomerStatement(s, {5}, false);

    const platform::db::Result plan = mainConnectionOf(dm).exec(QStringLiteral("EXPLAIN ") + st.sql, st.params);
    for (int i = 0; i < plan.rowCount(); ++i) std::printf("%s\n", qPrintable(plan.asString(i, 0)));

    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("FELADAS.TXT"));
    benchsupport::Times mine, base;
    const int rounds = 3;
    int written = 0, baseRows = 0;
    // A turn of both sides first: the period's pages read into the server's
    // cache and the client's heap grown to a result's size, which otherwise
    // fall to whichever side runs first. Then turn by turn, each side first
    // in every other turn.
    written = program(dm, s, ours);
    baseRows = baseline(bare, st.sql, st.params);
    benchsupport::turnByTurn(
        rounds, mine, [&] { written = program(dm, s, ours); }, base,
        [&] { baseRows = baseline(bare, st.sql, st.params); });
    std::printf("accounting export %s..%s: %d invoices (baseline %d)\n", qPrintable(s.datum1.toString(Qt::ISODate)),
                qPrintable(s.datum2.toString(Qt::ISODate)), written, baseRows);
    mine.wall /= rounds, mine.cpu /= rounds, base.wall /= rounds, base.cpu /= rounds;
    benchsupport::printRatio("accounting export", mine, base, 2.0);
    PQfinish(bare);
    return benchsupport::baselineStatus();
}
