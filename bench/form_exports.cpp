// The form filler's exports over the generated firm's last full year: the
// purchase-ticket files month by month, the monthly cash-invoice sheet
// (PTGSZLAH) month by month and the strict-accountability sheet (ESZIG)
// quarter by quarter, each by the service (statements, calculated values,
// Windows-1250 files) against the same statements over bare libpq written
// by a plain loop of Windows-1250 bytes, turn by turn.
//
// The firm's copy is prepared first, with the triggers off: every tenth
// invoice of the year becomes a purchase ticket with a seller's personal
// data, and every tenth line of the year carries a pad of forms.
#include <cmath>
#include <cstdio>
#include <map>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "data/dm_connection.h"
#include "data/document_kinds.h"
#include "data/ini_funct_codepage.h"
#include "data/ini_funct_settings.h"
#include "data/tax_forms.h"
#include "interleave.h"
#include "platform/db/mem_table.h"
#include "scale_firm.h"
#include "support/db_params.h"
#include "support/sql_session.h"
#include "support/test_dm.h"
#include "tax/anyk_sheet.h"
#include "tax/purchase_tickets.h"

namespace {

// Each timed turn writes a whole year, twelve months or four quarters, so three turns a side
// already cover many statements and files.
constexpr int kRounds = 3;

// Reads one cell as UTF-8, so the connection's client encoding has to be UTF-8. A database null
// comes back from libpq as an empty string and can't be told apart from empty text here.
QString text(PGresult* r, int row, int col) { return QString::fromUtf8(PQgetvalue(r, row, col)); }

// Parameters as texts for PQexecParams.
struct Params {
    // ptrs holds the addresses inside these strings, so texts must not change once the constructor
    // has run. Pass the struct by reference as run does: a copied ptrs would still point into the
    // source object's strings.
    std::vector<std::string> texts;
    std::vector<const char*> ptrs;
    explicit Params(std::initializer_list<std::string> values) : texts(values)
    {
        // Runs only after texts is complete; taking addresses while the vector still grew could
        // leave earlier pointers dangling.
        for (const std::string& t : texts) ptrs.push_back(t.c_str());
    }
};

std::string isoDate(const QDate& d) { return d.toString(Qt::ISODate).toStdString(); }

// Binds every parameter as text and leaves its type for the server to infer from the statement.
// The caller owns the result and has to PQclear it on the failure path too, as the loops below do
// before their continue.
PGresult* run(PGconn* c, const QString& sql, const Params& p)
{
    const QByteArray s = sql.toUtf8();
    // Null lengths are allowed because text parameters end at their zero byte. The last 0 asks for
    // text results, which text() and generalNumber() rely on.
    return PQexecParams(c, s.constData(), int(p.ptrs.size()), nullptr, p.ptrs.data(), nullptr, nullptr, 0);
}

// Replaces an existing file of the same name and returns false when the open or the write falls
// short. The callers count files by this result, so a failed write lowers the total that main
// compares with the service's.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) return false;
    // Leaves reading and writing to the file's owner alone; the contents include sellers' personal
    // data and tax numbers.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// "2024.03.31." without the dots: the form filler's date.
QByteArray digitsDate(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")).toLatin1(); }

// Turns the server's decimal text into the sheet's form without passing through a double, so no
// digit is rounded. "1250.500" loses its zeros and becomes "1250,5"; "1200.00" shrinks to "1200."
// and then to "1200". An empty value stays empty.
QByteArray generalNumber(const char* value)
{
    QByteArray v(value);
    // Zeros may go only when there is a decimal point: without this test the whole number "1200"
    // would end up as "12".
    if (v.contains('.')) {
        while (v.endsWith('0')) v.chop(1);
        if (v.endsWith('.')) v.chop(1);
    }
    return v.replace('.', ',');
}

// ---- the baseline of the purchase-ticket files --------------------------------------

// The template's lines with the (lower-case) name of their first placeholder.
struct TemplateLine {
    // For a line "x={datum1};" before is "x=", name is "datum1" and after is ";". A line with no
    // placeholder sits in before alone.
    QByteArray before, after, name;
    bool placeholder = false;
};

// Splits the template once, so that the row loop only joins pieces. A file that can't be opened
// gives an empty list.
std::vector<TemplateLine> readTemplate(const QString& path)
{
    QFile f(path);
    std::vector<TemplateLine> out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (QByteArray line : f.readAll().split('\n')) {
        // The split is at the line feed, so the carriage return of a Windows line end is still
        // there. It has to go before the empty-line test below, and the writer adds its own
        // "\r\n".
        if (line.endsWith('\r')) line.chop(1);
        TemplateLine t;
        const qsizetype open = line.indexOf('{');
        const qsizetype close = line.indexOf('}');
        // Looks at the first opening and the first closing brace only. A second placeholder on the
        // line stays in after as plain text, and a line whose first closing brace comes before the
        // opening one is kept whole.
        if (open >= 0 && close > open) {
            t.placeholder = true;
            t.before = line.left(open);
            // Lower case, because the value map in purchaseTicketsBaseline has lower-case keys and
            // the lookup is exact.
            t.name = line.mid(open + 1, close - open - 1).toLower();
            t.after = line.mid(close + 1);
        } else {
            t.before = line;
        }
        out.push_back(t);
        // The first empty line ends the template, but only after it was stored, so the output
        // closes with one blank line and anything below it in the template is ignored.
        if (line.isEmpty()) break;
    }
    return out;
}

int purchaseTicketsBaseline(PGconn* c, const QString& sql, int year, const QString& folder)
{
    // Read once for the year, outside the month loop; all twelve months fill the same lines.
    const std::vector<TemplateLine> templ = readTemplate(tax::PurchaseTicketTemplatePath(year));
    PGresult* owner = PQexec(c, "SELECT nev1, adoszam FROM tulajdonos ORDER BY kod LIMIT 1");
    QByteArray ownerName, ownerTax;
    if (benchsupport::baselineOk(owner, "owner") && PQntuples(owner) > 0) {
        // Converted here once, since the same owner bytes go into each file.
        ownerName = IniFunct::ToCp1250(text(owner, 0, 0));
        // Keeps the digits only: "12345678-2-41" becomes "12345678241".
        for (const char* p = PQgetvalue(owner, 0, 1); *p; ++p)
            if (*p >= '0' && *p <= '9') ownerTax += *p;
    }
    PQclear(owner);
    int files = 0;
    for (int month = 1; month <= 12; ++month) {
        // Going a month ahead and a day back gives the month's end for any length: 2024-02-01
        // leads to 2024-03-01 and then to 2024-02-29.
        const QDate first(year, month, 1);
        // The period's first and last day and the purchase tickets' kind, as the program binds them.
        const Params p{isoDate(first), isoDate(first.addMonths(1).addDays(-1)),
                       std::to_string(kinds::Fajta::FelvasarlasiJegy)};
        PGresult* r = run(c, sql, p);
        // A failed month is skipped and the others still run; its files are then absent from the
        // returned count.
        if (!benchsupport::baselineOk(r, "purchase tickets")) {
            PQclear(r);
            continue;
        }
        // Maps lower-case column names to their positions, once per result and not once per row.
        std::map<QByteArray, int> column;
        for (int col = 0; col < PQnfields(r); ++col) column[QByteArray(PQfname(r, col)).toLower()] = col;
        const QByteArray d1 = digitsDate(first), d2 = digitsDate(first.addMonths(1).addDays(-1));
        for (int row = 0; row < PQntuples(r); ++row) {
            // Returns the raw UTF-8 bytes as the server sent them, with the decimal point still in
            // place. The name has to be a lower-case column of the statement: operator[] would add
            // an unknown name with position 0 and so read the first column.
            const auto value = [&](const char* name) { return QByteArray(PQgetvalue(r, row, column[name])); };
            std::map<QByteArray, QByteArray> v;
            // Starts with every column converted to Windows-1250. The assignments below then add
            // the computed names and overwrite some columns, such as kedvosszeg, so they have to
            // come after this loop.
            for (const auto& [name, col] : column) v[name] = IniFunct::ToCp1250(text(r, row, col));
            const QByteArray name = v["partnernev"];
            const qsizetype blank = name.lastIndexOf(' ');
            // Cuts at the last blank: "A B C" gives "A B" and "C". A name without a blank goes
            // whole into partnernev2 and leaves partnernev1 empty.
            v["partnernev1"] = blank < 0 ? QByteArray() : name.left(blank);
            v["partnernev2"] = blank < 0 ? name : name.mid(blank + 1);
            v["adozo_nev"] = ownerName;
            v["adozo_adoszam"] = ownerTax;
            QByteArray taxNumber;
            for (char ch : value("szamla_partneradoszam"))
                if (ch >= '0' && ch <= '9') taxNumber += ch;
            v["partneradoszam"] = taxNumber;
            v["datum1"] = d1;
            v["datum2"] = d2;
            const double net = value("kedvosszeg").toDouble(), vat = value("kedvafa").toDouble();
            v["kedvosszeg"] = generalNumber(value("kedvosszeg"));
            v["kedvafa"] = generalNumber(value("kedvafa"));
            // Adds first and rounds once: 1000.25 + 270.25 is 1270.5. In the default rounding mode
            // a half goes to the even neighbour, here 1270; rounding the parts separately could
            // give a different sum.
            v["brutto"] = QByteArray::number(qint64(std::nearbyint(net + vat)));
            // Takes the first two letters in upper case, so "Ausztria" becomes "AU". The text is
            // already single-byte Windows-1250, so two bytes are two characters.
            v["orszag"] = v["partner_orszag"].left(2).toUpper();
            // Anything but "1", an empty or null value included, counts as no.
            v["partner_magannyugdijp_tag_in"] = value("partner_magannyugdijp_tag") == "1" ? "I" : "N";
            v["partner_magannyugdijp_kod"] = "0014";
            QByteArray born = value("partner_szulido");
            // "1950-01-31" becomes "19500131"; a missing birth date stays empty.
            born.replace("-", "");
            v["szuletett"] = born;
            QByteArray out;
            for (const TemplateLine& t : templ) {
                out += t.before;
                // A placeholder with no value in v prints as nothing between its before and after
                // texts, so the line itself is kept.
                if (t.placeholder) out += v[t.name] + t.after;
                out += "\r\n";
            }
            // March 2024 gives "ABEV_IMPORT_20240301-20240331_" followed by the partner's name,
            // the afakulcs value and ".imp". Rows that agree in all of these share a file name:
            // the later one replaces the earlier, while files counts both writes.
            QByteArray file = "ABEV_IMPORT_" + d1 + '-' + d2 + '_' + name + '_' + v["afakulcs"] + ".imp";
            // A slash or backslash in a partner's name would be taken as a folder separator in the
            // path, so both are dropped.
            file.replace('/', "").replace('\\', "");
            if (writeBytes(folder + u'/' + IniFunct::FromCp1250(file), out)) ++files;
        }
        PQclear(r);
    }
    return files;
}

// ---- the field codes the baseline's sheets use ------------------------------------------

struct FieldCodes {
    // Form codes under two keys: by field name for the single fields, and by row and column, both
    // counted from 1, for the cells of the repeated table.
    std::map<QString, QByteArray> byName;
    std::map<std::pair<int, int>, QByteArray> byCell;
    QByteArray name(const char* n) const
    {
        const auto it = byName.find(QString::fromUtf8(n));
        return it == byName.end() ? QByteArray("???") : it->second;
    }
    QByteArray cell(int row, int col) const
    {
        const auto it = byCell.find({row, col});
        return it == byCell.end() ? QByteArray("???") : it->second;
    }
};

// Loads the form's field list through the service's reader, then copies the codes into plain maps,
// so the baseline's timed turns never touch the table. The CSV has to be in the program folder
// first, so main copies it before the first call.
FieldCodes readCodes(TDM& dm, const QString& form)
{
    FieldCodes codes;
    TaxFormsService taxForms = taxFormsOf(dm);
    platform::db::MemTable& t = taxForms.ANYK_kbmMemTable();
    taxForms.ANYK_ReadData(t, IniFunct::ExeDir() + QStringLiteral("abev/") + form + QStringLiteral(".csv"));
    for (t.first(); !t.eof(); t.next()) {
        const QByteArray code = t.fieldByName(QStringLiteral("sorszam")).asString().toLatin1();
        // emplace keeps the first entry: if a name, or below it a cell, occurs twice, the later
        // code is ignored.
        codes.byName.emplace(t.fieldByName(QStringLiteral("MezoNeve")).asString(), code);
        const int sor = int(t.fieldByName(QStringLiteral("Sor")).asInteger());
        const int oszlop = int(t.fieldByName(QStringLiteral("Oszlop")).asInteger());
        // A field without a positive row and column isn't part of the table and can be found by
        // name only.
        if (sor > 0 && oszlop > 0) codes.byCell.emplace(std::make_pair(sor, oszlop), code);
    }
    return codes;
}

// A data sheet's lines as the baseline writes them.
struct SheetBody {
    QByteArray body;
    // Counts what add has appended; write derives the header's total from it, so no line may go
    // into body any other way.
    int lines = 0;
    void add(const QByteArray& code, const QByteArray& page, const QByteArray& value)
    {
        // An empty page gives "code=value" for a field of the main sheet; page "[2]" gives
        // "code[2]=value" for the second data page.
        body += code + page + '=' + value + "\r\n";
        ++lines;
    }
    // Written with its five header lines; true when the file was written.
    bool write(const QString& path, const char* form, int pages) const
    {
        QByteArray out = QByteArray("$ny_azon=") + form + "\r\n";
        // The total includes the five header lines, so three body lines give 8. The \xE1 is the
        // Windows-1250 byte of á, written as an escape because the source is UTF-8. The character
        // right after it must not be a hex digit, or the compiler would read it into the escape.
        out += "$sorok_sz\xE1ma=" + QByteArray::number(lines + 5) + "\r\n$d_lapok_sz\xE1ma=1\r\n$d_lap1=";
        // Lists the page numbers with commas: three pages give "1,2,3". With no pages the value
        // stays empty.
        for (int p = 1; p <= pages; ++p) out += (p > 1 ? "," : "") + QByteArray::number(p);
        return writeBytes(path, out + "\r\n$info=\r\n" + body);
    }
};

// ---- the baseline of the monthly cash-invoice sheet --------------------------------------

int ptgszlahBaseline(PGconn* c, int year, const FieldCodes& codes, const QString& folder)
{
    // One statement text serves all twelve months; only the bound dates change.
    const QString sql = tax::PtgszlahInvoicesSql(false);
    int sheets = 0;
    for (int month = 1; month <= 12; ++month) {
        const QDate first(year, month, 1), last = first.addMonths(1).addDays(-1);
        // The month's first and last day and the invoices' kind, as the program binds them.
        PGresult* r = run(c, sql, Params{isoDate(first), isoDate(last), std::to_string(kinds::Fajta::Szamla)});
        if (!benchsupport::baselineOk(r, "invoices")) {
            PQclear(r);
            continue;
        }
        SheetBody sheet;
        const auto add = [&](const QByteArray& code, const QByteArray& page, const QByteArray& value) {
            sheet.add(code, page, value);
        };
        // These three lines carry no page mark and are written even for a month without invoices,
        // which therefore still produces a sheet, with no data pages.
        add(codes.name("adószám"), {}, QByteArray());
        add(codes.name("kezdő_dátum"), {}, digitsDate(first));
        add(codes.name("záró_dátum"), {}, digitsDate(last));
        int page = 0, row = 0;
        QByteArray pageDate;
        // Positions are looked up once per result, so that the row loop doesn't search by name for
        // each cell.
        const int kelte = PQfnumber(r, "kelte"), szam = PQfnumber(r, "bizonylatszam"),
                  storno = PQfnumber(r, "sztornozott_bizonylat_kod"), nev = PQfnumber(r, "nev"),
                  telepules = PQfnumber(r, "telepules"), cim = PQfnumber(r, "cim"), deviza = PQfnumber(r, "deviza_nev"),
                  brutto = PQfnumber(r, "brutto_arbevetel_vegosszeg");
        for (int i = 0; i < PQntuples(r); ++i) {
            const QByteArray day(PQgetvalue(r, i, kelte));
            // A page holds one day and at most 20 invoices. With 25 invoices on one day and 3 on
            // the next, page 1 takes 20, page 2 takes 5 and page 3 takes 3. This counts on the
            // statement returning the rows grouped by kelte; a day that came back later would open
            // a further page. The test for page 0 makes the first row open page 1.
            if (page == 0 || day != pageDate || row == 20) {
                ++page;
                row = 0;
                pageDate = day;
                add(codes.name("számla_kelte"), '[' + QByteArray::number(page) + ']', QByteArray(day).replace("-", ""));
            }
            // Raised after the page test, so the cells use rows 1 to 20 and never 0.
            ++row;
            const QByteArray p = '[' + QByteArray::number(page) + ']';
            const QByteArray cancelled(PQgetvalue(r, i, storno));
            // Both a null, which arrives as empty text, and "0" mean that the invoice cancels
            // nothing.
            const bool isStorno = !cancelled.isEmpty() && cancelled != "0";
            add(codes.cell(row, 1), p, IniFunct::ToCp1250(text(r, i, szam)));
            add(codes.cell(row, 2), p, isStorno ? "SZN" : "NOR");
            if (isStorno) {
                // k has to outlive the query, since the call gets pointers into its string. The
                // cancelled invoice's number costs one extra query for each cancelling invoice,
                // and that time counts in the baseline.
                const Params k{cancelled.toStdString()};
                PGresult* n = PQexecParams(c, "SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1", 1, nullptr,
                                           k.ptrs.data(), nullptr, nullptr, 0);
                // If the cancelled invoice isn't found, the third cell's line is left out
                // altogether, and the line count in the header follows.
                if (benchsupport::baselineOk(n, "cancelled") && PQntuples(n) > 0)
                    add(codes.cell(row, 3), p, IniFunct::ToCp1250(text(n, 0, 0)));
                PQclear(n);
            }
            add(codes.cell(row, 4), p, IniFunct::ToCp1250(text(r, i, nev)));
            add(codes.cell(row, 5), p, IniFunct::ToCp1250(text(r, i, telepules) + QStringLiteral(", ") + text(r, i, cim)));
            add(codes.cell(row, 6), p, QByteArray(PQgetvalue(r, i, deviza)));
            add(codes.cell(row, 7), p, generalNumber(PQgetvalue(r, i, brutto)));
        }
        PQclear(r);
        if (sheet.write(folder + QStringLiteral("/PTGSZLAH_%1.imp").arg(month), "PTGSZLAH", page)) ++sheets;
    }
    return sheets;
}

// ---- the baseline of the strict-accountability sheet -----------------------------------

int eszigBaseline(PGconn* c, int year, const FieldCodes& codes, const QString& folder)
{
    int sheets = 0;
    // Kept open through all four quarters, since each sheet's head reads the address from it
    // again; it is cleared only after the loop.
    PGresult* owner = PQexec(c, "SELECT adoszam, nev1, iszam, telepules, utca FROM tulajdonos ORDER BY kod LIMIT 1");
    if (!benchsupport::baselineOk(owner, "owner")) {
        PQclear(owner);
        return 0;
    }
    // The dashes go, the digits stay. The value is used on the main sheet and again at the head of
    // each data page.
    const QByteArray ownerTax = QByteArray(PQgetvalue(owner, 0, 0)).replace("-", "");
    const QByteArray ownerName = IniFunct::ToCp1250(text(owner, 0, 1));
    for (int quarter = 1; quarter <= 4; ++quarter) {
        tax::EszigSelection s;
        s.year = year;
        s.quarter = quarter;
        // The selection supplies both the statement and the quarter's first and last day, so the
        // bound dates can't drift from the statement's quarter.
        PGresult* r = run(c, tax::EszigLinesSql(s), Params{isoDate(s.first()), isoDate(s.last())});
        if (!benchsupport::baselineOk(r, "pads")) {
            PQclear(r);
            continue;
        }
        SheetBody sheet;
        const auto add = [&](const QByteArray& code, const QByteArray& page, const QByteArray& value) {
            sheet.add(code, page, value);
        };
        add(codes.name("forgalmazó_adószáma"), {}, ownerTax);
        add(codes.name("forgalmazó_neve"), {}, ownerName);
        add(codes.name("forgalmazó_irsz"), {}, PQgetvalue(owner, 0, 2));
        add(codes.name("forgalmazó_város"), {}, IniFunct::ToCp1250(text(owner, 0, 3)));
        add(codes.name("forgalmazó_utca"), {}, IniFunct::ToCp1250(text(owner, 0, 4)));
        add(codes.name("adatszolgáltatás_év"), {}, QByteArray::number(year));
        add(codes.name("adatszolg_negyedév"), {}, QByteArray::number(quarter));
        add(codes.name("adatszolg_sorszáma"), {}, "1");
        // The number of pads is known before any row is written, because libpq holds the whole
        // result.
        add(codes.name("tételek_száma"), {}, QByteArray::number(PQntuples(r)));
        int page = 0, row = 0;
        const int kelte = PQfnumber(r, "kelte"), szam = PQfnumber(r, "bizonylatszam"),
                  adoszam = PQfnumber(r, "partner_adoszam"), nev = PQfnumber(r, "partner_nev"),
                  telepules = PQfnumber(r, "partner_telepules"), cim = PQfnumber(r, "partner_cim"),
                  megjegyzes = PQfnumber(r, "megjegyzes"), mennyiseg = PQfnumber(r, "mennyiseg");
        for (int i = 0; i < PQntuples(r); ++i) {
            // Only the row count breaks a page here, not the date: 31 pads fill pages of 15, 15
            // and 1. Each new page repeats the period and the distributor's name and tax number.
            if (page == 0 || row == 15) {
                ++page;
                row = 0;
                const QByteArray p = '[' + QByteArray::number(page) + ']';
                add(codes.name("időszak"), p, QByteArray::number(year));
                add(codes.name("___114"), p, QByteArray::number(quarter));
                add(codes.name("név_a"), p, ownerName);
                add(codes.name("adószám_a"), p, ownerTax);
            }
            ++row;
            const QByteArray p = '[' + QByteArray::number(page) + ']';
            // "AB X001-X050": series, first and last serial.
            const QByteArray remark = IniFunct::ToCp1250(text(r, i, megjegyzes));
            // For a remark "AB X000051-X000100;name;number", pad is the part before the first
            // semicolon, series is "AB", from is "X000051" and to is "X000100". value() returns an
            // empty array for a missing part, so a shorter remark gives empty cells.
            const QByteArray pad = remark.split(';').value(0);
            const QByteArray series = pad.split(' ').value(0);
            const QByteArray serials = pad.mid(series.size() + 1);
            const QByteArray from = serials.split('-').value(0), to = serials.split('-').value(1);
            const double qty = std::nearbyint(QByteArray(PQgetvalue(r, i, mennyiseg)).toDouble());
            // Drops the one leading letter of each serial and counts both ends: 100 - 51 + 1 = 50.
            // A serial that isn't a number after its first character counts as 0.
            const qint64 span = to.mid(1).toLongLong() - from.mid(1).toLongLong() + 1;
            // Forms per pad: 50 serials over a quantity of 2 give 25. The quantity was rounded
            // beforehand, so 0.4 becomes 0 and takes the zero branch, which avoids the division.
            // The absolute value keeps the result positive when the quantity is negative.
            const qint64 perPad = qty == 0 ? 0 : qint64(std::abs(std::nearbyint(double(span) / qty)));
            add(codes.cell(row, 1), p, QByteArray(PQgetvalue(r, i, kelte)).replace("-", ""));
            add(codes.cell(row, 2), p, IniFunct::ToCp1250(text(r, i, szam)));
            add(codes.cell(row, 3), p, QByteArray(PQgetvalue(r, i, adoszam)).replace("-", ""));
            // Cut while still a QString, so the limit of 40 counts characters and not UTF-8 bytes.
            add(codes.cell(row, 4), p, IniFunct::ToCp1250(text(r, i, nev).left(40)));
            add(codes.cell(row, 5), p, IniFunct::ToCp1250((text(r, i, telepules) + QStringLiteral(", ") + text(r, i, cim)).left(50)));
            // The remark's order is swapped on the sheet: its third part goes into column 6 and
            // its second into column 7.
            add(codes.cell(row, 6), p, remark.split(';').value(2));
            add(codes.cell(row, 7), p, remark.split(';').value(1).left(40));
            add(codes.cell(row, 8), p, series);
            add(codes.cell(row, 9), p, from);
            add(codes.cell(row, 10), p, to);
            add(codes.cell(row, 11), p, QByteArray::number(perPad));
            add(codes.cell(row, 12), p, generalNumber(PQgetvalue(r, i, mennyiseg)));
        }
        PQclear(r);
        if (sheet.write(folder + QStringLiteral("/ESZIG_%1.imp").arg(quarter), "ESZIG", page)) ++sheets;
    }
    PQclear(owner);
    return sheets;
}

void copySource(const char* from, const QString& to)
{
    // The target's folder has to exist, since QFile creates none. A target that can't be opened is
    // passed over without a message.
    QFile f(to);
    const std::string bytes = testsupport::readSourceFile(from);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), qint64(bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchsupport::ScaleDatabase db("form_exports");
    platform::db::ConnectionParams cp = testsupport::connectionParams(db.name());
    cp.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(cp);
    TDM& dm = owned.dm();
    TaxFormsService taxForms = taxFormsOf(dm);
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    PGconn* bare = db.connect();

    const int year = benchsupport::lastFullInvoiceYear(bare);
    // Quoted into the script below; BETWEEN includes both days. The order there matters: the
    // personal data go to the documents that the first update has just given kind 14, and the
    // session role has to return to origin before the later work on this connection, or its
    // triggers would stay off.
    const std::string from = std::to_string(year) + "-01-01", to = std::to_string(year) + "-12-31";
    // The year's purchase tickets with their sellers' personal data, and its
    // pads, written straight (no trigger recomputes anything here).
    mainConnectionOf(dm).execScript(QString::fromStdString(
        "SET session_replication_role = replica;"
        "UPDATE raktar_mozgas_fej SET bizonylat_fajta = 14 WHERE kod IN (SELECT kod FROM (SELECT kod, "
        "  row_number() OVER (ORDER BY kod) AS n FROM raktar_mozgas_fej WHERE bizonylat_fajta = 5 "
        "  AND kelte BETWEEN '" + from + "' AND '" + to + "') i WHERE i.n % 10 = 0);"
        "UPDATE bizonylatszoveg_fej b SET partner_szuletesi_datum = date '1950-01-01' + (b.fej_kod % 18000)::integer, "
        "  partner_szuletesi_nev = 'Minta Anna Mária', partner_szuletesi_hely = 'Pécs', partner_anyja_neve = 'Kovács Éva', "
        "  partner_adoazonosito = '8123456789', partner_taj_szam = '123456789', "
        "  partner_orszag = CASE WHEN b.fej_kod % 7 = 0 THEN 'Ausztria' ELSE 'Magyarország' END, "
        "  partner_magannyugdijp_tag = (b.fej_kod % 2)::integer, partner_magannyugdijp = 'Honvéd Nyugdíjpénztár' "
        "  FROM raktar_mozgas_fej f WHERE f.kod = b.fej_kod AND f.bizonylat_fajta = 14;"
        "UPDATE raktar_mozgas rm SET szigoruszamadasu_nyomtatvany = 1, "
        "  megjegyzes = 'AB X' || lpad((rm.kod % 900 * 50 + 1)::text, 6, '0') || '-X' "
        "    || lpad((rm.kod % 900 * 50 + 50)::text, 6, '0') || ';Nagy Péter;8456789012' "
        "  FROM raktar_mozgas_fej f WHERE f.kod = rm.fej_kod AND rm.kod % 10 = 0 "
        "  AND f.datum BETWEEN '" + from + "' AND '" + to + "';"
        "SET session_replication_role = origin;"
        "ANALYZE raktar_mozgas_fej; ANALYZE raktar_mozgas; ANALYZE bizonylatszoveg_fej;"
        "INSERT INTO _abev (nev, mezok) VALUES ('PTGSZLAH', E'adószám=12345678-2-41\\r\\nnév=Minta Kft.\\r\\n"
        "székhely_település=Pécs\\r\\npénzátvétel_neve=Pult\\r\\n');"));

    // The program folder's form files: the field lists and the year's template.
    QTemporaryDir dir;
    // Has to precede the copies, because opening a file for writing doesn't create its folders.
    QDir().mkpath(dir.filePath(QStringLiteral("program/abev")));
    IniFunct::SetExeDir(dir.filePath(QStringLiteral("program")));
    copySource("tests/tax/anyk_sheet/abev/PTGSZLAH.csv", IniFunct::ExeDir() + QStringLiteral("abev/PTGSZLAH.csv"));
    copySource("tests/tax/anyk_sheet/abev/ESZIG.csv", IniFunct::ExeDir() + QStringLiteral("abev/ESZIG.csv"));
    // Stored at the path that readTemplate asks for, so the template fits whichever year the
    // generated firm ends with.
    copySource("tests/tax/purchase_tickets/abev/2408M_sablon.txt", tax::PurchaseTicketTemplatePath(year));
    // Each side has folders of its own, so neither overwrites or reuses the other's files.
    for (const char* sub : {"ours_tickets", "base_tickets", "ours_sheets", "base_sheets"}) QDir().mkpath(dir.filePath(QLatin1String(sub)));
    IniFunct::MainTable.abev_import_konyvtar = dir.filePath(QStringLiteral("ours_sheets"));
    const QString baseSheets = dir.filePath(QStringLiteral("base_sheets"));
    // A fixed time, handed to each WriteAnykSheet call, keeps the turns independent of the clock.
    const QDateTime now(QDate(year + 1, 1, 10), QTime(10, 0));

    // Purchase-ticket files, month by month.
    int ourFiles = 0, baseFiles = 0;
    const auto ourTickets = [&] {
        // Reset on each run, so after several turns the counter holds one year's files and not
        // their sum.
        ourFiles = 0;
        for (int month = 1; month <= 12; ++month) {
            tax::PurchaseTicketPeriod period;
            period.year = year;
            period.month = month;
            const auto rows = tax::PurchaseTicketRows(mainConnectionOf(dm), period);
            ourFiles += int(tax::WritePurchaseTicketFiles(rows, year, dir.filePath(QStringLiteral("ours_tickets"))).files.size());
        }
    };
    // Only the statement's text is taken from this January period. The baseline reuses it for all
    // twelve months and binds the dates itself.
    tax::PurchaseTicketPeriod anyMonth;
    anyMonth.year = year;
    anyMonth.month = 1;
    const QString ticketsSql = tax::PurchaseTicketRowsSql(anyMonth);
    const auto baseTickets = [&] {
        baseFiles = purchaseTicketsBaseline(bare, ticketsSql, year, dir.filePath(QStringLiteral("base_tickets")));
    };

    // The monthly cash-invoice sheet.
    const FieldCodes ptgCodes = readCodes(dm, QStringLiteral("PTGSZLAH"));
    int ourSheets = 0, baseSheetCount = 0, invoices = 0;
    const auto ourPtgszlah = [&] {
        ourSheets = 0;
        invoices = 0;
        // The same table also receives the ESZIG list in ourEszigRun, so the PTGSZLAH list has to
        // be loaded anew before its sheets are built.
        taxForms.ANYK_ReadData(taxForms.ANYK_kbmMemTable(), IniFunct::ExeDir() + QStringLiteral("abev/PTGSZLAH.csv"));
        taxForms.RefillANYKMezok(QStringLiteral("PTGSZLAH"));
        for (int month = 1; month <= 12; ++month) {
            const QDate day(year, month, 1);
            const auto list = tax::PtgszlahInvoices(dm, day, 0);
            invoices += int(list.size());
            // An empty result counts as a sheet that wasn't written.
            if (!tax::WriteAnykSheet(tax::BuildPtgszlah(dm, day, list), now, QStringLiteral("1.0")).isEmpty()) ++ourSheets;
        }
    };
    const auto basePtgszlah = [&] { baseSheetCount = ptgszlahBaseline(bare, year, ptgCodes, baseSheets); };

    // The strict-accountability sheet, quarter by quarter.
    const FieldCodes eszigCodes = readCodes(dm, QStringLiteral("ESZIG"));
    int ourEszig = 0, baseEszig = 0, pads = 0;
    const auto ourEszigRun = [&] {
        ourEszig = 0;
        pads = 0;
        taxForms.ANYK_ReadData(taxForms.ANYK_kbmMemTable(), IniFunct::ExeDir() + QStringLiteral("abev/ESZIG.csv"));
        for (int quarter = 1; quarter <= 4; ++quarter) {
            tax::EszigSelection s;
            s.year = year;
            s.quarter = quarter;
            const auto lines = tax::EszigLines(dm, s);
            pads += int(lines.size());
            if (!tax::WriteAnykSheet(tax::BuildEszig(dm, s, lines).sheet, now, QStringLiteral("1.0")).isEmpty()) ++ourEszig;
        }
    };
    const auto baseEszigRun = [&] { baseEszig = eszigBaseline(bare, year, eszigCodes, baseSheets); };

    // One warm-up turn of each, then the timed turns.
    ourTickets();
    baseTickets();
    ourPtgszlah();
    basePtgszlah();
    ourEszigRun();
    baseEszigRun();
    std::printf("year %d: %d purchase-ticket files (baseline %d), %d invoices on %d sheets (baseline %d), "
                "%d pads on %d sheets (baseline %d)\n",
                year, ourFiles, baseFiles, invoices, ourSheets, baseSheetCount, pads, ourEszig, baseEszig);
    // Compares the number of files on both sides, not their contents. The two zero tests stop a
    // year without purchase tickets or pads from passing as a match and being timed with nothing
    // to do.
    if (ourFiles != baseFiles || ourSheets != baseSheetCount || ourEszig != baseEszig || ourFiles == 0 || pads == 0) {
        std::printf("FAILED: the two sides wrote different files\n");
        PQfinish(bare);
        return 1;
    }

    benchsupport::Times t_ours, t_base;
    benchsupport::turnByTurn(kRounds, t_ours, ourTickets, t_base, baseTickets);
    benchsupport::printRatio("purchase-ticket files year", t_ours, t_base, 1.5);
    // Emptied between exports; otherwise the next ratio would include the previous export's times.
    t_ours = t_base = {};
    benchsupport::turnByTurn(kRounds, t_ours, ourPtgszlah, t_base, basePtgszlah);
    benchsupport::printRatio("PTGSZLAH year", t_ours, t_base, 1.5);
    t_ours = t_base = {};
    benchsupport::turnByTurn(kRounds, t_ours, ourEszigRun, t_base, baseEszigRun);
    benchsupport::printRatio("ESZIG year", t_ours, t_base, 1.5);
    PQfinish(bare);
    // The program folder lies in dir, which is deleted when main returns, so the global setting is
    // cleared first.
    IniFunct::SetExeDir({});
    return benchsupport::baselineStatus();
}
