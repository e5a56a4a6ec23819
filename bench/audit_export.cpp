// The audit-data export of the generated firm's last full year of invoices
// by the service (statements, values, writer, file) against the same
// statements over bare libpq written by a plain QXmlStreamWriter loop,
// interleaved. The program's file is then checked against the tax
// authority's schema, outside the timed part.
#include <QtCore/QCoreApplication>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamWriter>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "interleave.h"
#include "platform/db/query.h"
#include "scale_firm.h"
#include "support/audit_schema.h"
#include "support/db_params.h"
#include "support/test_dm.h"
#include "tax/audit_export.h"

namespace {

// libpq returns an empty string for an SQL NULL, so a missing value becomes an empty element
// instead of being left out.
QString text(PGresult* r, int row, int col) { return QString::fromUtf8(PQgetvalue(r, row, col)); }

// The baseline: the lines statement, then the VAT groups per invoice, each
// row written as the file's elements.
int baseline(PGconn* c, const QString& linesSql, const QVariantList& values, const QString& fileName)
{
    // All strings are stored before any pointer is taken, because a growing vector moves its
    // strings and would leave earlier pointers dangling.
    std::vector<std::string> texts;
    for (const QVariant& v : values) texts.push_back(v.toString().toStdString());
    std::vector<const char*> params;
    for (const std::string& t : texts) params.push_back(t.c_str());
    const QByteArray sql = linesSql.toUtf8();
    // No parameter types are given, so the server infers them from the statement; values and
    // results both travel as text.
    PGresult* r = PQexecParams(c, sql.constData(), int(params.size()), nullptr, params.data(), nullptr, nullptr, 0);
    if (!benchsupport::baselineOk(r, "lines")) {
        PQclear(r);
        return 0;
    }
    // Prepared once because it runs again for each invoice. The name stays taken on the connection
    // until the DEALLOCATE below, without which the next round's prepare would fail.
    PGresult* prep = PQprepare(c, "vat",
                               "SELECT rm.afakulcs, max(ak.afakulcs) AS afa, sum(rm.brutto_arbevetel), sum(rm.netto_arbevetel), "
                               "sum(rm.brutto_arbevetel - rm.netto_arbevetel) FROM raktar_mozgas rm LEFT JOIN afa_kulcs ak "
                               "ON ak.kod = rm.afakulcs WHERE rm.fej_kod = $1 GROUP BY rm.afakulcs ORDER BY rm.afakulcs",
                               1, nullptr);
    benchsupport::baselineDone(prep, "prepare");
    // The whole document is built in memory and reaches the disk in a single write at the end.
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeDefaultNamespace(QStringLiteral("http://schemas.nav.gov.hu/2013/szamla"));
    w.writeStartElement(QStringLiteral("szamlak"));
    const int rows = PQntuples(r);
    int invoices = 0;
    // The header has no increment because the inner loop advances row past the invoice's lines. It
    // always moves at least one row, since kod was read from that row. Rows with the keys 7, 7, 9
    // give two invoices and end at row 3. Lines of one invoice must be adjacent, or it would be
    // written and counted twice.
    for (int row = 0; row < rows;) {
        const QString kod = text(r, row, 0);
        ++invoices;
        w.writeStartElement(QStringLiteral("szamla"));
        w.writeStartElement(QStringLiteral("fejlec"));
        w.writeTextElement(QStringLiteral("szlasorszam"), text(r, row, 1));
        // An empty column 9 gives type 1, any other content type 4.
        w.writeTextElement(QStringLiteral("szlatipus"), text(r, row, 9).isEmpty() ? QStringLiteral("1") : QStringLiteral("4"));
        w.writeTextElement(QStringLiteral("szladatum"), text(r, row, 4));
        w.writeTextElement(QStringLiteral("teljdatum"), text(r, row, 2));
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("vevo"));
        // Cut to 100 characters, as the item name is below.
        w.writeTextElement(QStringLiteral("nev"), text(r, row, 10).left(100));
        w.writeStartElement(QStringLiteral("cim"));
        w.writeTextElement(QStringLiteral("iranyitoszam"), text(r, row, 11));
        w.writeTextElement(QStringLiteral("telepules"), text(r, row, 12));
        w.writeTextElement(QStringLiteral("kozterulet_neve"), text(r, row, 13));
        w.writeEndElement();
        w.writeEndElement();
        // The bound is tested first, so text() is not asked for a row past the end after the last
        // invoice.
        for (; row < rows && text(r, row, 0) == kod; ++row) {
            w.writeStartElement(QStringLiteral("termek_szolgaltatas_tetelek"));
            w.writeTextElement(QStringLiteral("termeknev"), text(r, row, 17).left(100));
            w.writeTextElement(QStringLiteral("besorszam"), text(r, row, 18));
            w.writeTextElement(QStringLiteral("menny"), text(r, row, 21));
            w.writeTextElement(QStringLiteral("mertekegys"), text(r, row, 19));
            w.writeTextElement(QStringLiteral("nettoar"), text(r, row, 23));
            w.writeTextElement(QStringLiteral("nettoegysar"), text(r, row, 22));
            w.writeTextElement(QStringLiteral("adokulcs"), text(r, row, 26));
            w.writeTextElement(QStringLiteral("adoertek"), text(r, row, 25));
            w.writeTextElement(QStringLiteral("bruttoar"), text(r, row, 24));
            w.writeEndElement();
        }
        const std::string key = kod.toStdString();
        // p points into key, which must therefore outlive the call below.
        const char* p[] = {key.c_str()};
        // One more round trip per invoice, on top of the single lines statement.
        PGresult* vat = PQexecPrepared(c, "vat", 1, p, nullptr, nullptr, 0);
        // If this query fails, the summary element is left out but the invoice is still closed and
        // counted.
        if (benchsupport::baselineOk(vat, "vat")) {
            w.writeStartElement(QStringLiteral("osszesites"));
            for (int v = 0; v < PQntuples(vat); ++v) {
                w.writeStartElement(QStringLiteral("afarovat"));
                // The statement returns gross in column 2, net in 3 and their difference in 4, so
                // the columns are read out of order to suit the file. A gross of 1270 and a net of
                // 1000 give a tax of 270. The rate comes from column 1, the joined table's value,
                // not from the grouping key in column 0.
                w.writeTextElement(QStringLiteral("nettoar"), text(vat, v, 3));
                w.writeTextElement(QStringLiteral("adokulcs"), text(vat, v, 1));
                w.writeTextElement(QStringLiteral("adoertek"), text(vat, v, 4));
                w.writeTextElement(QStringLiteral("bruttoar"), text(vat, v, 2));
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        PQclear(vat);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    PQclear(r);
    benchsupport::baselineDone(PQexec(c, "DEALLOCATE vat"), "deallocate");
    // QSaveFile writes to a temporary file and replaces the target only on commit, so the path
    // never holds a half-written document.
    QSaveFile f(fileName);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(out);
        f.commit();
    }
    return invoices;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchsupport::ScaleDatabase db("audit_export");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    PGconn* bare = db.connect();

    const int year = benchsupport::lastFullInvoiceYear(bare);
    tax::AuditSelection s;
    s.from = QDate(year, 1, 1);
    s.to = QDate(year, 12, 31);
    s.kinds = {5, 16, 18};
    // Used only to obtain the statement and never opened here. The selection has to be applied
    // before boundSql, which hands over the final text and fills values; both are then reused in
    // every round.
    platform::db::Query lines(&mainConnectionOf(dm));
    lines.sql().setLines(tax::AuditLinesTemplate());
    tax::PrepareAuditQuery(lines, s);
    QVariantList values;
    const QString linesSql = lines.boundSql(&values);

    // Holds both output files and removes them when main returns, so the schema check must happen
    // while it is in scope.
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.xml"));
    const QString theirs = dir.filePath(QStringLiteral("baseline.xml"));
    benchsupport::Times program, base;
    const int rounds = 3;
    int exported = 0, baseInvoices = 0;
    // The sides alternate, so a slow spell of the server is likely to touch both. Times add up
    // over the rounds and are divided afterwards.
    for (int i = 0; i < rounds; ++i) {
        benchsupport::timed(program, [&] {
            // The third argument is a fixed 10 January of the following year, 2024-01-10 for 2023,
            // so the input does not depend on the day of the run. Building, XML writing and saving
            // all fall inside the timing, as they do for the baseline.
            const tax::TXMLSzamlak_tipus doc = tax::BuildAuditExport(dm, s, QDate(year + 1, 1, 10));
            tax::SaveAuditFile(tax::WriteSzamlak(doc), ours);
            exported = int(doc.szamla.size());
        });
        benchsupport::timed(base, [&] { baseInvoices = baseline(bare, linesSql, values, theirs); });
    }
    // The two counts are printed side by side to show whether both sides handled the same
    // invoices; the code does not compare them.
    std::printf("audit export year %d: %d invoices (baseline %d)\n", year, exported, baseInvoices);
    program.wall /= rounds, program.cpu /= rounds, base.wall /= rounds, base.cpu /= rounds;
    benchsupport::printRatio("audit export year", program, base, 1.5);
    PQfinish(bare);
    // Each round saves to the same path, so this checks the file of the last round.
    const QString errors = testsupport::auditSchemaErrors(ours);
    if (!errors.isEmpty()) {
        std::fprintf(stderr, "audit export year: the file fails the schema:\n%s\n", qPrintable(errors.left(4000)));
        // A file that fails the schema ends the run with 1, whatever the baseline's status is. The
        // message is cut to 4,000 characters.
        return 1;
    }
    std::printf("audit export year: the file validates against the schema\n");
    return benchsupport::baselineStatus();
}
