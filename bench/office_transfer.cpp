// The office bridge on the generated firm, each case against its floor,
// turn by turn:
//  - query export: the item list's 200,000 rows to a CSV file by the whole
//    path (the statement run in a read-only transaction into memory, each
//    field formatted and quoted, Windows-1250, the file written) against the
//    same statement sent bare over libpq with the same quoting and encoding;
//  - spreadsheet import: a 5,000-row OpenDocument sheet loaded (mode 0)
//    into the partner window's dataset, with its save rules and audit rows,
//    against the same sheet read and the same INSERT and audit statements
//    sent bare.
// Prints milliseconds and "ratio query export csv" / "ratio spreadsheet
// import" (goal: at most 2x each).

#include <cstdio>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include "data/dm_connection.h"
#include "data/ini_funct_codepage.h"
#include "data/ini_funct_settings.h"
#include "data/windows/rules/master_editor.h"
#include "importexport/export_service.h"
#include "importexport/spreadsheet_import.h"
#include "interleave.h"
#include "no_boxes.h"
#include "partners/rules/partner_profiles.h"
#include "partners/rules/partner_save.h"
#include "platform/cells/cell_reader.h"
#include "platform/db/connection.h"
#include "scale_firm.h"
#include "support/db_params.h"
#include "support/test_dm.h"

namespace {

const QStringList kItemStatement{
    QStringLiteral("SELECT t.kod, t.lang_0000040e, t.sor2, t.vonalkod, t.szoveges_kod, t.utolsobeszerzesiar, t.afa_kulcs"),
    QStringLiteral("  FROM tetel t"), QStringLiteral("  ORDER BY t.kod")};

// The bare side's field text, quoted as the export quotes it.
void appendBareField(QByteArray& line, const PGresult* r, int row, int col)
{
    if (PQgetisnull(r, row, col)) return;
    const Oid type = PQftype(r, col);
    const char* v = PQgetvalue(r, row, col);
    if (type == 1700) {
        QString s = QString::fromLatin1(v);
        if (s.contains(u'.')) {
            while (s.endsWith(u'0')) s.chop(1);
            if (s.endsWith(u'.')) s.chop(1);
        }
        s.replace(u'.', u',');
        line += s.toLatin1();
    } else if (type == 20 || type == 21 || type == 23) {
        line += v;
    } else {
        QString s = QString::fromUtf8(v);
        s.replace(u'"', QChar(0x02DD));
        line += '"';
        IniFunct::AppendCp1250(line, s);
        line += '"';
    }
}

void bareExport(PGconn* c, const QString& path)
{
    PQclear(PQexec(c, "BEGIN READ ONLY"));
    PGresult* r = PQexec(c, kItemStatement.join(u'\n').toUtf8().constData());
    benchsupport::baselineOk(r, "item statement");
    PQclear(PQexec(c, "COMMIT"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray line;
    const int cols = PQnfields(r);
    for (int i = 0; i < cols; ++i) {
        if (i) line += ';';
        line += PQfname(r, i);
    }
    line += "\r\n";
    f.write(line);
    for (int row = 0, n = PQntuples(r); row < n; ++row) {
        line.clear();
        for (int i = 0; i < cols; ++i) {
            if (i) line += ';';
            appendBareField(line, r, row, i);
        }
        line += "\r\n";
        f.write(line);
    }
    PQclear(r);
}

QString makeSheet(const QTemporaryDir& dir, int rows)
{
    platform::cells::Sheet s;
    const QStringList head{QStringLiteral("nev"), QStringLiteral("iszam"), QStringLiteral("telepules"),
                           QStringLiteral("cim"), QStringLiteral("fizetesmod"), QStringLiteral("orszag")};
    for (int c = 0; c < head.size(); ++c) s.set(0, c, platform::cells::Cell::text(head[c]));
    for (int r = 1; r <= rows; ++r) {
        s.set(r, 0, platform::cells::Cell::text(QStringLiteral("Import Partner %1 Kft.").arg(r)));
        s.set(r, 1, platform::cells::Cell::text(QString::number(1000 + r % 9000)));
        s.set(r, 2, platform::cells::Cell::text(QStringLiteral("Győr")));
        s.set(r, 3, platform::cells::Cell::text(QStringLiteral("Fő utca %1.").arg(r)));
        s.set(r, 4, platform::cells::Cell::numberCell(QStringLiteral("1"), QStringLiteral("1")));
        // The partner list requires the country.
        s.set(r, 5, platform::cells::Cell::text(QStringLiteral("Magyarország")));
    }
    const QString path = dir.filePath(QStringLiteral("partnerek.ods"));
    platform::cells::writeOds(path, s);
    return path;
}

void bareImport(PGconn* c, const QString& sheetPath)
{
    const auto sheet = platform::cells::ReadFirstSheet(sheetPath);
    for (int r = 1; r < sheet->rowCount(); ++r) {
        const QByteArray nev = sheet->cell(r, 0).toUtf8(), iszam = sheet->cell(r, 1).toUtf8(),
                         tel = sheet->cell(r, 2).toUtf8(), cim = sheet->cell(r, 3).toUtf8(),
                         fm = sheet->at(r, 4).value.toUtf8(), orszag = sheet->cell(r, 5).toUtf8();
        const char* p[6] = {nev.constData(), iszam.constData(), tel.constData(), cim.constData(), fm.constData(),
                            orszag.constData()};
        PGresult* ins = PQexecParams(c,
                                     "INSERT INTO partner (nev, iszam, telepules, cim, fizetesmod, orszag, c_userid, c_date, "
                                     "c_time) VALUES ($1, $2, $3, $4, $5, $6, 'admin', current_date, localtime) "
                                     "RETURNING kod",
                                     6, nullptr, p, nullptr, nullptr, 0);
        benchsupport::baselineOk(ins, "partner insert");
        const QByteArray leiras = QByteArray("ÚJ: ") + PQgetvalue(ins, 0, 0) + " " + nev;
        PQclear(ins);
        const char* a[3] = {"admin", "PARTNER", leiras.constData()};
        benchsupport::baselineDone(PQexecParams(c, "INSERT INTO _masterlog (felhasznalo, muvelet, leiras) "
                                                   "VALUES ($1, $2, $3)",
                                                3, nullptr, a, nullptr, nullptr, 0),
                                   "audit insert");
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A box nobody answers would hang the run: each one fails it instead.
    int boxes = 0;
    benchsupport::NoBoxes noBoxes(boxes);
    platform::ui::DialogServiceScope scope(&noBoxes);
    benchsupport::ScaleDatabase db("office_transfer");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    IniFunct::MainTable.UserSuperuser = 1;
    mainConnectionOf(dm).exec(QStringLiteral("INSERT INTO _setup (userid) SELECT 'admin' WHERE NOT EXISTS "
                                       "(SELECT 1 FROM _setup WHERE userid = 'admin')"));
    PGconn* bare = db.connect();
    QTemporaryDir dir;

    {
        benchsupport::Times ours, floor;
        const int rounds = 3;
        benchsupport::turnByTurn(
            rounds, ours,
            [&] {
                importexport::ExportService s(mainConnectionOf(dm));
                master::ExportRequest r;
                r.sqlLines = kItemStatement;
                s.setRequest(r);
                s.run(s.statementText());
                s.writeCsv(dir.filePath(QStringLiteral("ours.csv")), true);
            },
            floor, [&] { bareExport(bare, dir.filePath(QStringLiteral("bare.csv"))); });
        QFile a(dir.filePath(QStringLiteral("ours.csv"))), b(dir.filePath(QStringLiteral("bare.csv")));
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        if (a.readAll() != b.readAll()) std::printf("query export csv: the two files differ\n");
        benchsupport::printRatio("query export csv", ours, floor, 2.0);
    }
    {
        const QString sheet = makeSheet(dir, 5000);
        benchsupport::Times ours, floor;
        const int rounds = 2;
        benchsupport::turnByTurn(
            rounds, ours,
            [&] {
                master::MasterEditor ed(dm, partners::partnerListProfile());
                partners::PartnerSaveRules rules(dm);
                partners::installPartnerSaveRules(ed, rules);
                // The whole list, as a user answering Yes to the row-limit question.
                ed.LimitKi = true;
                ed.Frissit();
                importexport::SpreadsheetImport imp(ed.query(), &mainConnectionOf(dm));
                imp.chooseFile(sheet);
                const auto r = imp.load();
                if (r.inserted != 5000)
                    std::printf("spreadsheet import: %d rows in, stopped at %d: %s\n", r.inserted, r.errorRow,
                                qPrintable(r.error));
            },
            floor, [&] { bareImport(bare, sheet); });
        benchsupport::printRatio("spreadsheet import", ours, floor, 2.0);
    }
    PQfinish(bare);
    if (boxes) {
        std::printf("FAILED: %d message boxes shown\n", boxes);
        return 1;
    }
    return benchsupport::baselineStatus();
}
