/*
 * Collects invoices or strict-accountability pads from the database, turns them into code=value
 * lines for the tax form filler and writes these as one import file. A statement with its
 * parameters gives the rows, which reach plain structs either straight from the connection or out
 * of a list already open. BuildPtgszlah and BuildEszig cut them into table pages and translate
 * field names and cells into codes through FieldCodes. The resulting AnykSheet goes through
 * AnykSheetBytes to WriteAnykSheet, whose returned path can be given to HandOverToAnyk. The form's
 * field list must be loaded before building, since the codes come from it.
 */
#include "tax/anyk_sheet.h"

#include <array>
#include <limits>
#include <optional>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QPair>
#include <QtCore/QSaveFile>
#include <QtCore/QStringBuilder>

#include "data/dm_connection.h"
#include "data/sql_helpers.h"
#include "data/document_kinds.h"
#include "data/ini_funct_codepage.h"
#include "data/ini_funct_dates.h"
#include "data/ini_funct_identifiers.h"
#include "data/ini_funct_process.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/tax_forms.h"
#include "data/temp_folder.h"
#include "platform/core/format_settings.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/result.h"
#include "platform/db/row_reader.h"
#include "tax/purchase_tickets.h"

namespace tax {

namespace {

constexpr int kRowsPerPage = 20;

// The short date without its dots, "20240331"; empty for no date.
QString shortDateDigits(const QDate& d)
{
    if (!d.isValid()) return QString();
    const int y = d.year(), m = d.month(), day = d.day();
    // Eight digits hold only a four-digit year, so a year outside 1 to 9999 takes the slower
    // formatted way.
    if (y < 1 || y > 9999) return d.toString(QStringLiteral("yyyy.MM.dd.")).remove(u'.');
    // Written digit by digit: a year's sheets write a date on every row.
    const char16_t digits[8] = {char16_t(u'0' + y / 1000),      char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                                char16_t(u'0' + y % 10),        char16_t(u'0' + m / 10),       char16_t(u'0' + m % 10),
                                char16_t(u'0' + day / 10),      char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar*>(digits), 8);
}

// Each name serves twice: it finds the stored value and, through the loaded field list, the code
// written before it. A spelling must therefore agree with both, accents included, and the order
// here is the order in the file.
const char* const kFirmFields[] = {
    "név", "székhely_irányítószám", "székhely_település", "székhely_közterület_neve", "székhely_közterület_jellege",
    "székhely_házszám", "székhely_épület", "székhely_lépcsőház", "székhely_emelet", "székhely_ajtó",
    "ugyintezo_neve", "ugyintezo_telefonszama", "levelezési_irányítószám", "levelezési_település",
    "levelezési_közterület_neve", "levelezési_közterület_jellege", "levelezési_házszám", "levelezési_épület",
    "levelezési_lépcsőház", "levelezési_emelet", "levelezési_ajtó",
};

const char* const kPageFields[] = {
    "pénzátvétel_neve", "pénzátvétel_irányítószám", "pénzátvétel_település", "pénzátvétel_közterület_neve",
    "pénzátvétel_közterület_jellege", "pénzátvétel_házszám", "pénzátvétel_épület", "pénzátvétel_lépcsőház",
    "pénzátvétel_emelet", "pénzátvétel_ajtó",
};

} // namespace

QByteArray AnykSheetBytes(const AnykSheet& sheet)
{
    QString pages;
    for (int p = 1; p <= sheet.pages; ++p) {
        if (p > 1) pages += u',';
        pages += QString::number(p);
    }
    // The line count covers the whole file: the five entries of this array plus the data lines, so
    // 40 data lines are announced as 45. Adding or dropping an entry means changing the 5 as well.
    const QString head[] = {QStringLiteral("$ny_azon=") + sheet.form,
                            QStringLiteral("$sorok_száma=") + QString::number(sheet.lines.size() + 5),
                            QStringLiteral("$d_lapok_száma=1"), QStringLiteral("$d_lap1=") + pages,
                            QStringLiteral("$info=")};
    // One byte per character and two for each line end: the whole file is
    // sized once and each line encoded straight into it.
    qsizetype size = 0;
    for (const QString& l : head) size += l.size() + 2;
    for (const QString& l : sheet.lines) size += l.size() + 2;
    QByteArray out;
    out.reserve(size);
    const auto line = [&](const QString& l) {
        IniFunct::AppendCp1250(out, l);
        out.append("\r\n", 2);
    };
    for (const QString& l : head) line(l);
    for (const QString& l : sheet.lines) line(l);
    return out;
}

// The date pattern ends in a dot, and that last dot becomes the underscore between date and time:
// 2024.03.15. turns into 2024_03_15_ and 14:05:09 into 14_05_09. The name is exact to the second,
// so two sheets of one form and version written within the same second share it.
QString AnykSheetFileName(const QString& form, const QDateTime& now, const QString& version)
{
    QString date = now.date().toString(QStringLiteral("yyyy.MM.dd."));
    date.remove(u' ').replace(u'.', u'_');
    QString time = now.time().toString(QStringLiteral("hh:mm:ss"));
    time.remove(u' ').replace(u':', u'_');
    return form + u'_' + date + time + QStringLiteral(" (VR2020 - V") + version + QStringLiteral(").imp");
}

QString AnykSheetFolder()
{
    const QString folder = IniFunct::MainTable.abev_import_konyvtar.trimmed();
    if (!folder.isEmpty()) return QDir(folder).absolutePath() + u'/';
    return IniFunct::DataDir();
}

QString WriteAnykSheet(const AnykSheet& sheet, const QDateTime& now, const QString& version)
{
    const QString path = QDir(AnykSheetFolder()).filePath(AnykSheetFileName(sheet.form, now, version));
    const QByteArray bytes = AnykSheetBytes(sheet);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and renames it only in commit(), so a failure leaves an
    // older file of the same name as it was. The || chain stops at a short write, before commit()
    // could put a cut file in place. A folder that mkpath could not create shows up here as a
    // failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw platform::UserError(QStringLiteral("A fájl nem írható: ") + path);
    return QFileInfo(path).absoluteFilePath();
}

// The form filler is given the list file and not the sheet itself, so the list has to be on disk
// before the start file runs.
int HandOverToAnyk(const QString& sheetPath)
{
    const QString list = IniFunct::GetTempDir() + QStringLiteral("abev_import_lista.txt");
    IniFunct::SaveTextToFile(list, sheetPath);
    const QFileInfo start(IniFunct::MainTable.abev_inditofajl);
    // The whole argument goes as one: a path with blanks or ";" stays whole.
    return IniFunct::RunStartBat(start.absolutePath(), start.absoluteFilePath(),
                                 {QStringLiteral("cmd:file.import ") + list}, false);
}

QString HandOverQuestion() { return QStringLiteral("Kezdődhet az importálás az ANyK programba?"); }
QString HandOverFailedMessage() { return QStringLiteral("ANyK futtatási hiba ..."); }
QString SheetReadyMessage(const QString& path) { return QStringLiteral("Az ABEV importfájl elkészült: ") + path; }

// The partner and the printed texts come by LEFT JOIN, so an invoice lacking either still appears.
// The postings are summed in a subselect, because a join to them would repeat the invoice once per
// posting. Here $3 is the document kind and $4 the payment method.
QString PtgszlahInvoicesSql(bool withMethod)
{
    QString sql = QStringLiteral(
        "SELECT raktar_mozgas_fej.*, bszf.partner_nev AS nev, bszf.partner_orszag AS orszag, bszf.partner_iszam AS iszam, "
        "bszf.partner_telepules AS telepules, bszf.partner_cim AS cim, bszf.partner_adoszam AS adoszam, "
        "bszf.mozgasnem_nev AS mozgasnem, bszf.fizetesmod_nev AS fizetesmod_szla, bszf.munkatars_nev AS atvevo, "
        "bszf.partner_eng_szam AS eng_szam, bszf.partner_ostermeloi_szam AS ostermeloi_szam, bszf.fizetesmod_zaradek, "
        "bszf.partner_postacim_nev AS postacim_nev, bszf.partner_postacim_orszag AS postacim_orszag, "
        "bszf.partner_postacim_iszam AS postacim_iszam, bszf.partner_postacim_telepules AS postacim_telepules, "
        "bszf.partner_postacim_cim AS postacim_cim, partner.szoveges_kod AS partner_szoveges_kod, "
        "(SELECT sum(pi.osszeg) FROM penzeszkoz_iktato pi WHERE pi.raktar_mozgas_fej_kod = raktar_mozgas_fej.kod) AS osszeg "
        "FROM raktar_mozgas_fej "
        "LEFT JOIN partner ON partner.kod = raktar_mozgas_fej.partner_kod "
        "LEFT JOIN bizonylatszoveg_fej bszf ON bszf.fej_kod = raktar_mozgas_fej.kod "
        "WHERE raktar_mozgas_fej.kelte >= $1 AND raktar_mozgas_fej.kelte <= $2 "
        "AND raktar_mozgas_fej.bizonylat_fajta = $3::integer");
    // withMethod must be true exactly when PtgszlahInvoicesParams gets a non-zero fizetesmodKod,
    // otherwise the numbers of placeholders and values differ.
    if (withMethod) sql += QStringLiteral(" AND raktar_mozgas_fej.fizetesmod_kod = $4");
    return sql + QStringLiteral(" ORDER BY kelte, kod");
}

QVariantList PtgszlahInvoicesParams(const QDate& day, int fizetesmodKod)
{
    QVariantList params{IniFunct::MonthStart(day), IniFunct::MonthEnd(day), kinds::Fajta::Szamla};
    if (fizetesmodKod != 0) params << fizetesmodKod;
    return params;
}

// Walks the open list itself, so its current row moves during the loop. Afterwards the list stands
// on its first row, and the row it stood on before the call is not restored.
std::vector<PtgszlahInvoice> PtgszlahInvoicesOf(platform::db::Dataset& rows)
{
    std::vector<PtgszlahInvoice> out;
    const auto text = [&](const char* name) { return rows.fieldByName(QLatin1String(name)).asString(); };
    for (rows.first(); !rows.eof(); rows.next()) {
        PtgszlahInvoice inv;
        inv.kelte = rows.fieldByName(QStringLiteral("kelte")).asDate();
        inv.bizonylatszam = text("bizonylatszam");
        inv.sztornozottKod = int(rows.fieldByName(QStringLiteral("sztornozott_bizonylat_kod")).asInteger());
        inv.nev = text("nev");
        inv.telepules = text("telepules");
        inv.cim = text("cim");
        inv.deviza = text("deviza_nev");
        const platform::db::Field& brutto = rows.fieldByName(QStringLiteral("brutto_arbevetel_vegosszeg"));
        inv.brutto = brutto.isNull() ? platform::Decimal(0) : brutto.asDecimal();
        out.push_back(std::move(inv));
    }
    rows.first();
    return out;
}

std::vector<PtgszlahInvoice> PtgszlahInvoices(TDM& dm, const QDate& day, int fizetesmodKod)
{
    const platform::db::Result r =
        mainConnectionOf(dm).exec(PtgszlahInvoicesSql(fizetesmodKod != 0), PtgszlahInvoicesParams(day, fizetesmodKod));
    using S = PtgszlahInvoice;
    const QList<S> rows = platform::db::readRows<S>(
        r, {{"kelte", &S::kelte}, {"bizonylatszam", &S::bizonylatszam}, {"sztornozott_bizonylat_kod", &S::sztornozottKod},
            {"nev", &S::nev}, {"telepules", &S::telepules}, {"cim", &S::cim}, {"deviza_nev", &S::deviza},
            {"brutto_arbevetel_vegosszeg", &S::brutto}});
    return {rows.cbegin(), rows.cend()};
}

// The lowest key wins when several methods fit. A result of 0, passed on as fizetesmodKod, means
// no restriction, so invoices of any payment method are then listed.
int PtgszlahDefaultFizetesmod(TDM& dm)
{
    const platform::db::Result r = mainConnectionOf(dm).exec(QStringLiteral(
        "SELECT kod FROM fizetesmod WHERE keszpenzes = 1 and halasztott_fizetesu = 0 ORDER BY kod LIMIT 1"));
    return r.rowCount() ? int(r.asInteger(0, 0)) : 0;
}

namespace {

// The loaded field list's codes, each looked up once per sheet: the list is
// searched row by row, and a year's sheet asks for the same few hundred
// cells tens of thousands of times. The cells of a table page are kept in
// an array, the rest by name and place.
class FieldCodes {
public:
    // The remembered codes hold only for the field list loaded at the time, so an object serves
    // one sheet's build and must not be kept while another form's list is loaded.
    explicit FieldCodes(TDM& dm) : m_forms(taxFormsOf(dm)) {}
    QString name(const QString& fieldName)
    {
        auto it = m_names.constFind(fieldName);
        if (it == m_names.constEnd()) it = m_names.insert(fieldName, m_forms.ANYK_GetSorszam_MezoNev(fieldName));
        return *it;
    }
    QString cell(int row, int column)
    {
        if (row >= 1 && row <= kPageRows && column >= 1 && column <= kPageColumns) {
            // The index runs row by row: row 2, column 3 is (2 - 1) * 12 + 3 - 1 = 14, and row 20,
            // column 12 is 239, the end of the array.
            std::optional<QString>& known = m_page[std::size_t((row - 1) * kPageColumns + column - 1)];
            // An unset optional means not asked yet, which an empty string could not tell from a
            // cell whose code is empty.
            if (!known) known = m_forms.ANYK_GetSorszam_SorOszlop(row, column);
            return *known;
        }
        const QPair<int, int> key(row, column);
        auto it = m_cells.constFind(key);
        if (it == m_cells.constEnd()) it = m_cells.insert(key, m_forms.ANYK_GetSorszam_SorOszlop(row, column));
        return *it;
    }

private:
    static constexpr int kPageRows = 20, kPageColumns = 12;
    TaxFormsService m_forms;
    QHash<QString, QString> m_names;
    std::array<std::optional<QString>, std::size_t(kPageRows * kPageColumns)> m_page;
    QHash<QPair<int, int>, QString> m_cells;
};

} // namespace

// Writes the firm's data and the period first, then the table pages. The invoices must come in
// date order, because a page is opened whenever the date differs from the one before: 25 invoices
// of 1 March and 3 of 2 March give pages of 20, 5 and 3 rows, while mixed dates would scatter one
// day over several pages.
AnykSheet BuildPtgszlah(TDM& dm, const QDate& day, const std::vector<PtgszlahInvoice>& invoices)
{
    AnykSheet sheet;
    sheet.form = QStringLiteral("PTGSZLAH");
    FieldCodes codes(dm);
    const auto code = [&](const QString& name) { return codes.name(name); };
    const auto stored = [&](const char* name) { return taxFormsOf(dm).GetANYKMezo(QString::fromUtf8(name)); };
    QStringList& out = sheet.lines;
    out << code(QStringLiteral("adószám")) + u'=' + stored("adószám").remove(u'-');
    for (const char* name : kFirmFields) {
        const QString v = stored(name);
        if (!v.isEmpty()) out << code(QString::fromUtf8(name)) + u'=' + v;
    }
    out << code(QStringLiteral("kezdő_dátum")) + u'=' + shortDateDigits(IniFunct::MonthStart(day));
    out << code(QStringLiteral("záró_dátum")) + u'=' + shortDateDigits(IniFunct::MonthEnd(day));

    // Page 0 means that no page is open yet; without invoices it stays so and the sheet has only
    // its front lines.
    int page = 0, row = 0;
    QDate pageDate;
    for (const PtgszlahInvoice& inv : invoices) {
        // A page per day, and a new one after 20 rows.
        if (page == 0 || inv.kelte != pageDate || row == kRowsPerPage) {
            ++page;
            row = 0;
            pageDate = inv.kelte;
            const QString p = u'[' + QString::number(page) + QStringLiteral("]=");
            out << code(QStringLiteral("számla_kelte")) + p + shortDateDigits(inv.kelte);
            for (const char* name : kPageFields) {
                const QString v = stored(name);
                if (!v.isEmpty()) out << code(QString::fromUtf8(name)) + p + v;
            }
        }
        ++row;
        const QString p = u'[' + QString::number(page) + QStringLiteral("]=");
        const auto cell = [&](int column, const QString& value) {
            out << codes.cell(row, column) + p + value;
        };
        cell(1, inv.bizonylatszam);
        cell(2, inv.sztornozottKod != 0 ? QStringLiteral("SZN") : QStringLiteral("NOR"));
        // The invoice holds only the key of the one it cancels, while the sheet needs its number,
        // so there is one query per cancelling invoice. If no number is found, cell 3 is left out
        // and the rest of the row still goes in.
        if (inv.sztornozottKod != 0) {
            QString cancelled;
            dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1"), cancelled,
                                {inv.sztornozottKod});
            if (!cancelled.isEmpty()) cell(3, cancelled);
        }
        cell(4, inv.nev);
        cell(5, inv.telepules + QStringLiteral(", ") + inv.cim);
        cell(6, inv.deviza);
        cell(7, HungarianGeneralNumber(inv.brutto));
    }
    sheet.pages = page;
    return sheet;
}

// Going back 35 days makes a start shortly after a quarter's end select that quarter: 20 January
// 2024 goes back to 16 December 2023, so the year is 2023 and the quarter 12 / 3 = 4. January and
// February divide to 0, which the floor of 1 corrects.
EszigSelection EszigSelection::defaults(const QDate& today)
{
    const QDate d = today.addDays(-35);
    EszigSelection s;
    s.year = d.year();
    s.quarter = std::max(1, d.month() / 3);
    return s;
}

// Quarter 3 starts in month 3 * 3 - 2 = 7 and ends in month 9. A quarter outside 1 to 4 gives a
// month that QDate rejects, so the date is invalid.
QDate EszigSelection::first() const { return QDate(year, quarter * 3 - 2, 1); }

QDate EszigSelection::last() const { return IniFunct::MonthEnd(QDate(year, quarter * 3, 1)); }

// Filters by rmf.datum but sorts by kelte, so the two dates may fall in different quarters. The
// filter also drops lines whose header is missing, since a null date fails the comparison, despite
// the LEFT JOIN.
QString EszigLinesSql(const EszigSelection& sel)
{
    QString sql = QStringLiteral(
        "SELECT rm.tetel_kod, rm.megjegyzes, rmf.kelte, bf.partner_nev, bf.partner_iszam, bf.partner_telepules, "
        "bf.partner_cim, bf.partner_adoszam, bf.mozgasnem_nev, rmf.bizonylatszam, rm.mennyiseg, "
        "coalesce(rmf.sztornozott_bizonylat_kod, 0) AS sztornozott_bizonylat_kod, "
        "coalesce(rmf.sztornozo_bizonylat_kod, 0) AS sztornozo_bizonylat_kod "
        "FROM raktar_mozgas rm "
        "LEFT JOIN raktar_mozgas_fej rmf ON rmf.kod = rm.fej_kod "
        "LEFT JOIN bizonylatszoveg_fej bf ON bf.fej_kod = rmf.kod "
        "WHERE szigoruszamadasu_nyomtatvany = 1 AND rmf.datum >= $1 AND rmf.datum <= $2");
    // Keeps positive quantities and everything on cancelling or cancelled documents, so an
    // ordinary line of -25 or 0 is dropped while -25 on a cancelling document stays. With
    // excludeStorno also set, only positive lines of ordinary documents remain.
    if (sel.excludeBuyBack)
        sql += QStringLiteral(" and ((rm.mennyiseg > 0) or (not (coalesce(rmf.sztornozo_bizonylat_kod, 0) = 0 "
                              "and coalesce(rmf.sztornozott_bizonylat_kod, 0) = 0)))");
    if (sel.excludeStorno)
        sql += QStringLiteral(" and (coalesce(rmf.sztornozo_bizonylat_kod, 0) = 0 "
                              "and coalesce(rmf.sztornozott_bizonylat_kod, 0) = 0)");
    // One order, so that the same quarter always gives the same pages.
    sql += QStringLiteral(" ORDER BY rmf.kelte, rmf.bizonylatszam, rm.kod");
    return sql;
}

QVariantList EszigLinesParams(const EszigSelection& sel)
{
    return {QDateTime(sel.first(), QTime(0, 0)), QDateTime(sel.last(), QTime(0, 0))};
}

std::vector<EszigLine> EszigLinesOf(platform::db::Dataset& rows)
{
    std::vector<EszigLine> out;
    const auto text = [&](const char* name) { return rows.fieldByName(QLatin1String(name)).asString(); };
    for (rows.first(); !rows.eof(); rows.next()) {
        EszigLine l;
        l.kelte = rows.fieldByName(QStringLiteral("kelte")).asDate();
        l.bizonylatszam = text("bizonylatszam");
        l.adoszam = text("partner_adoszam");
        l.nev = text("partner_nev");
        l.telepules = text("partner_telepules");
        l.cim = text("partner_cim");
        l.megjegyzes = text("megjegyzes");
        l.mennyiseg = rows.fieldByName(QStringLiteral("mennyiseg")).asDecimal();
        l.sztornozottKod = int(rows.fieldByName(QStringLiteral("sztornozott_bizonylat_kod")).asInteger());
        l.sztornozoKod = int(rows.fieldByName(QStringLiteral("sztornozo_bizonylat_kod")).asInteger());
        out.push_back(std::move(l));
    }
    rows.first();
    return out;
}

std::vector<EszigLine> EszigLines(TDM& dm, const EszigSelection& sel)
{
    const platform::db::Result r = mainConnectionOf(dm).exec(EszigLinesSql(sel), EszigLinesParams(sel));
    using S = EszigLine;
    const QList<S> rows = platform::db::readRows<S>(
        r, {{"kelte", &S::kelte}, {"bizonylatszam", &S::bizonylatszam}, {"partner_adoszam", &S::adoszam},
            {"partner_nev", &S::nev}, {"partner_telepules", &S::telepules}, {"partner_cim", &S::cim},
            {"megjegyzes", &S::megjegyzes}, {"mennyiseg", &S::mennyiseg},
            {"sztornozott_bizonylat_kod", &S::sztornozottKod}, {"sztornozo_bizonylat_kod", &S::sztornozoKod}});
    return {rows.cbegin(), rows.cend()};
}

qint64 SerialNumber(const QString& serial)
{
    bool ok = false;
    // Drops one leading character and reads the rest as decimal: A0012345 gives 12345. An empty
    // serial, a second leading letter or a number too large for 64 bits fails the conversion and
    // gives 0.
    const qint64 v = serial.mid(1).trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

namespace {

// Sheets per pad: the serials' span over the quantity rounded half to even,
// the quotient rounded half to even, without sign; a quantity of 0 gives 0.
qint64 sheetsPerPad(qint64 span, const platform::Decimal& quantity)
{
    // A whole quantity (every real one) in plain integers, with the same
    // result as the decimal way below, which is many times slower.
    static const platform::Decimal kLimit(qint64(1) << 40);
    // The limit keeps the conversion to a 64-bit integer in range. The smallest 64-bit span is
    // left to the decimal way, because its negation does not fit a qint64.
    if (span != std::numeric_limits<qint64>::min() && quantity < kLimit && -kLimit < quantity) {
        const qint64 whole = quantity.toInt64();
        if (platform::Decimal(whole) == quantity) {
            if (whole == 0) return 0;
            const quint64 a = span < 0 ? quint64(-span) : quint64(span);
            const quint64 d = whole < 0 ? quint64(-whole) : quint64(whole);
            quint64 q = a / d;
            const quint64 r = a % d;
            // Comparing r with d - r tells which side of the half the remainder lies on. Span 75
            // over 50 gives q = 1 and r = 25, a tie on an odd quotient, so 2; 125 over 50 gives q
            // = 2 with the same tie and stays 2.
            if (r > d - r || (r == d - r && (q & 1) != 0)) ++q;
            return qint64(q);
        }
    }
    // A fractional quantity is rounded first, so 2.5 counts as 2 and 0.4 as 0. The zero test has
    // to follow the rounding, or the division below could be by zero.
    const platform::Decimal qty = quantity.rounded(0, platform::RoundingMode::HalfEven);
    if (qty.isZero()) return 0;
    return (platform::Decimal(span) / qty).rounded(0, platform::RoundingMode::HalfEven).abs().toInt64();
}

} // namespace

// Fills pages by count alone, with no break at a new date, and reports odd pad sizes beside the
// sheet instead of stopping: a line with a warning is still written in full.
EszigBuild BuildEszig(TDM& dm, const EszigSelection& sel, const std::vector<EszigLine>& lines)
{
    constexpr int kEszigRows = 15;
    EszigBuild b;
    b.sheet.form = QStringLiteral("ESZIG");
    QStringList& out = b.sheet.lines;
    FieldCodes codes(dm);
    const auto code = [&](const char* name) { return codes.name(QString::fromUtf8(name)); };
    // The owner's columns are read by position, so owner(0) to owner(4) depend on the order of
    // this SELECT. Without an owner row they are empty and their lines are still written, with
    // nothing after the equals sign.
    const platform::db::Result t = mainConnectionOf(dm).exec(
        QStringLiteral("SELECT adoszam, nev1, iszam, telepules, utca FROM tulajdonos ORDER BY kod LIMIT 1"));
    const auto owner = [&](int col) { return t.rowCount() && !t.isNull(0, col) ? t.asString(0, col) : QString(); };
    const QString ownerTax = owner(0).remove(u'-');
    out << code("forgalmazó_adószáma") + u'=' + ownerTax;
    out << code("forgalmazó_neve") + u'=' + owner(1);
    out << code("forgalmazó_irsz") + u'=' + owner(2);
    out << code("forgalmazó_város") + u'=' + owner(3);
    out << code("forgalmazó_utca") + u'=' + owner(4);
    out << code("adatszolgáltatás_év") + u'=' + QString::number(sel.year);
    out << code("adatszolg_negyedév") + u'=' + QString::number(sel.quarter);
    out << code("adatszolg_sorszáma") + QStringLiteral("=1");
    out << code("tételek_száma") + u'=' + QString::number(lines.size());

    // The file has a line per cell: room for all of them at once.
    const qsizetype pageCount = (qsizetype(lines.size()) + kEszigRows - 1) / kEszigRows;
    // Four lines per page head and twelve cells per row: 31 lines need (31 + 14) / 15 = 3 pages,
    // so 12 + 372 entries are added to the front part. A further cell means a higher factor here.
    out.reserve(out.size() + pageCount * 4 + qsizetype(lines.size()) * 12);
    int page = 0, row = 0;
    QString p; // "[page]="
    for (const EszigLine& l : lines) {
        if (page == 0 || row == kEszigRows) {
            ++page;
            row = 0;
            p = u'[' + QString::number(page) + QStringLiteral("]=");
            out << code("időszak") + p + QString::number(sel.year);
            out << code("___114") + p + QString::number(sel.quarter);
            out << code("név_a") + p + owner(1);
            out << code("adószám_a") + p + ownerTax;
        }
        ++row;
        const auto cell = [&](int column, const QString& value) {
            out.append(QString(codes.cell(row, column) % p % value));
        };
        IniFunct::Tszszbadatok pad = IniFunct::ParseSzszbAdatok(l.megjegyzes);
        qint64 first = SerialNumber(pad.szszb_szam1), last = SerialNumber(pad.szszb_szam2);
        // The serials may stand in falling order in the note. Texts and numbers are swapped
        // together, so cells 9 and 10 show the same order that the count uses.
        if (last < first) {
            std::swap(pad.szszb_szam1, pad.szszb_szam2);
            std::swap(first, last);
        }
        // A quantity of 0 gives 0 sheets and the warning.
        const qint64 sheets = sheetsPerPad(last - first + 1, l.mennyiseg);
        cell(1, shortDateDigits(l.kelte));
        cell(2, l.bizonylatszam);
        cell(3, QString(l.adoszam).remove(u'-'));
        cell(4, l.nev.left(40));
        cell(5, QString(l.telepules % QStringLiteral(", ") % l.cim).left(50));
        cell(6, pad.kapcsolattarto_adoazon);
        cell(7, pad.kapcsolattarto_neve.left(40));
        cell(8, pad.szszb_kod);
        cell(9, pad.szszb_szam1);
        cell(10, pad.szszb_szam2);
        cell(11, QString::number(sheets));
        cell(12, HungarianGeneralNumber(l.mennyiseg));
        if (sheets != 1 && sheets != 25 && sheets != 50)
            b.warnings << QStringLiteral(" fajta = %1[1,25,50 től eltérő fajta] bizonylatszám: %2").arg(sheets).arg(l.bizonylatszam);
    }
    b.sheet.pages = page;
    return b;
}

} // namespace tax
