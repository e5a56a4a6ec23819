/*
 * Turns invoices, purchase tickets and partners into bookkeeping files: padded text records for
 * double and single entry, and a dBase table of customer invoices. Both text runs check the
 * settings, delete their former files, query the rows, warn about partner codes too long for their
 * column, write the records and pack the files into an archive. The table takes two calls:
 * BuildDbase makes it and returns its path, CopyDbase carries it to the target. The runs share the
 * connection, the folder and an optional progress display. Refusals and failed writes travel as
 * UserError; a failed archive is only shown.
 */
#include "cash/accounting_export/accounting_export.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include <shapefil.h>

#include "cash/accounting_export/export_fields.h"
#include "cash/accounting_export/export_records.h"
#include "data/ini_funct_codepage.h"
#include "platform/core/owner_only_file.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/ui/dialog_service.h"
#include "platform/zip/zip_archive.h"

namespace cash {

namespace {

using platform::Decimal;
using platform::UserError;

const QString kNoPaymentMethod = QStringLiteral("Legalább egy fizetésmódot ki kell jelölni a feladáshoz!");

// The field number counts from 1, because RecordText throws with the number of finished fields
// plus one. The chained arg() calls fill the lowest placeholder left, so their order must follow
// %3, %4, %5.
QString overflowMessage(const QString& file, const ExportDocument& d, const FieldOverflowAt& e)
{
    return QStringLiteral("A(z) „%1” bizonylat nem adható fel: a(z) %2 %3. mezőjébe (%4 karakter) nem fér el "
                          "a(z) %5 érték.\nA feladás leállt, a fájlok nem készültek el.")
        .arg(d.bizonylatszam, file)
        .arg(e.field)
        .arg(e.width)
        .arg(e.text);
}

// A file of the folder written through a temporary file: it appears whole
// when committed, or not at all.
class WholeFile {
public:
    // Without a commit() the destructor of QSaveFile throws the temporary file away, so an
    // exception anywhere in a run needs no cleanup of its own.
    explicit WholeFile(const QString& path) : m_file(path)
    {
        if (!platform::openOwnerOnly(m_file))
            throw UserError(QStringLiteral("A(z) „%1” fájl nem hozható létre: %2").arg(path, m_file.errorString()));
    }
    void write(const QByteArray& bytes)
    {
        // Catches both a short write and the -1 of a failed one.
        if (m_file.write(bytes) != bytes.size())
            throw UserError(QStringLiteral("A(z) „%1” fájl nem írható: %2").arg(m_file.fileName(), m_file.errorString()));
    }
    void commit()
    {
        if (!m_file.commit())
            throw UserError(QStringLiteral("A(z) „%1” fájl nem írható: %2").arg(m_file.fileName(), m_file.errorString()));
    }

private:
    QSaveFile m_file;
};

// The progress window goes away at the end of a run, also of one that stopped.
class ProgressEnd {
public:
    explicit ProgressEnd(std::function<void()> end) : m_end(std::move(end)) {}
    // Runs during stack unwinding too, so the callback must not throw: an exception leaving a
    // destructor ends the program.
    ~ProgressEnd() { m_end(); }

private:
    std::function<void()> m_end;
};

// Type 1 is a customer, 2 a supplier and 3 both; other values are neither. A partner of type 3
// therefore gets two records in UGYFEL.TXT when both partner boxes are set.
bool isSupplier(const ExportPartner& p) { return p.partner_tipus == 2 || p.partner_tipus == 3; }
bool isCustomer(const ExportPartner& p) { return p.partner_tipus == 1 || p.partner_tipus == 3; }

// The partner boxes are left out on purpose of the test: a run that hands over partners alone
// needs no payment method.
bool anyDocumentPass(const ExportSettings& s)
{
    return s.vevoiSzamlak || s.elolegszamlak || s.exportSzamlak || s.felvasarlasiJegyek || s.szallitoiSzamlak;
}

// ---- the dBase table ----

struct DbfField {
    const char* name;
    char type;
    // Counted in bytes. DbfWriter cuts text and pads numbers to this size, and the column is
    // created with it.
    int width;
    int decimals;
};

// The order here is the order of the columns: BuildDbase adds them one after the other, and
// fieldIndex() uses the position in this array as shapelib's field number. Inserting or moving a
// row keeps both in step, while renaming one means changing the name in BuildDbase as well.
const DbfField kRlbFields[] = {
    {"KONYVEL", 'L', 1, 0},   {"KELT", 'D', 8, 0},       {"DATUM", 'D', 8, 0},     {"FIZHAT", 'D', 8, 0},
    {"BIZSZAM", 'C', 30, 0},  {"CEGNEV", 'C', 25, 0},    {"PARTKOD", 'F', 20, 4},  {"IRSZAM", 'C', 6, 0},
    {"VAROS", 'C', 30, 0},    {"CIM", 'C', 50, 0},       {"SZOVEG", 'C', 25, 0},   {"KIEGY", 'L', 1, 0},
    {"PENZKOD", 'C', 1, 0},   {"KIEGYBIZ", 'C', 30, 0},  {"KIEGYDAT", 'D', 8, 0},  {"AFADAT", 'D', 8, 0},
    {"ADOSZAM", 'C', 13, 0},  {"AFAKOD1", 'N', 11, 0},   {"AFAKOD2", 'N', 11, 0},  {"AFAKOD3", 'N', 11, 0},
    {"AFAKOD4", 'N', 11, 0},  {"NETTO1", 'N', 15, 2},    {"NETTO2", 'N', 15, 2},   {"NETTO3", 'N', 15, 2},
    {"NETTO4", 'N', 15, 2},   {"AFA1", 'N', 15, 2},      {"AFA2", 'N', 15, 2},     {"AFA3", 'N', 15, 2},
    {"AFA4", 'N', 15, 2},     {"FIZMOD", 'N', 11, 0},
};

// An unknown name gives -1, which text() and number() would use as an array index, so callers may
// pass only names from the table.
int fieldIndex(const char* name)
{
    for (int i = 0; i < int(std::size(kRlbFields)); ++i)
        if (qstrcmp(kRlbFields[i].name, name) == 0) return i;
    return -1;
}

// A VAT group of an invoice: the code the table gives it and its amounts.
struct VatSlot {
    int code;
    Decimal net;
    Decimal vat;
};

// Lists the VAT groups that have a net amount, in the fixed order below, so that the first one
// found fills the first slot of the row. With 500 in netto0 and 1000 net plus 270 VAT at 27%, the
// result is {5, 500, 0}, {11, 1000, 270}: AFAKOD1 becomes 5 and AFAKOD2 becomes 11. Up to seven
// groups can come back, and the caller must check that they fit.
std::vector<VatSlot> vatSlots(const ExportDocument& d)
{
    const VatSlot groups[] = {
        {4, d.netto_, Decimal(0)},        {3, d.nettoAt(5), d.afaAt(5)},   {10, d.nettoAt(18), d.afaAt(18)},
        {9, d.nettoAt(20), d.afaAt(20)},  {5, d.netto0, Decimal(0)},       {1, d.nettoAt(25), d.afaAt(25)},
        {11, d.nettoAt(27), d.afaAt(27)},
    };
    std::vector<VatSlot> out;
    // Only a net of exactly zero drops a group; negative amounts stay.
    for (const VatSlot& g : groups)
        if (!g.net.isZero()) out.push_back(g);
    return out;
}

// Fills one row of an open table. The handle is borrowed: BuildDbase opens and closes it.
class DbfWriter {
public:
    DbfWriter(DBFHandle h, int row) : m_h(h), m_row(row) {}
    // Expects bytes already in code page 1250, where a character is one byte, so cutting at the
    // field width never splits one. A longer company name, for example, keeps its first 25
    // characters.
    void text(const char* field, const QByteArray& bytes)
    {
        const DbfField& f = kRlbFields[fieldIndex(field)];
        DBFWriteStringAttribute(m_h, m_row, fieldIndex(field), bytes.left(f.width).constData());
    }
    void date(const char* field, const QDate& d)
    {
        // An invalid date writes nothing and the column stays blank. The eight digits fill a 'D'
        // column exactly.
        if (d.isValid()) direct(field, d.toString(QStringLiteral("yyyyMMdd")).toLatin1());
    }
    void logical(const char* field, bool v) { DBFWriteLogicalAttribute(m_h, m_row, fieldIndex(field), v ? 'T' : 'F'); }
    // Numbers as exact text, right-aligned in the field: no binary
    // floating point between the invoice and the table.
    void number(const char* field, const Decimal& v)
    {
        // Rounds to the column's own decimals, a half going to the even digit: 1234.565 in NETTO1
        // becomes 1234.56 behind eight spaces, 15 characters in all. A partner code of 123 in
        // PARTKOD reads 123.0000, since that column has four decimals.
        const DbfField& f = kRlbFields[fieldIndex(field)];
        direct(field, v.rounded(f.decimals, platform::RoundingMode::HalfEven)
                          .toString(f.decimals, platform::RoundingMode::HalfEven)
                          .rightJustified(f.width, u' ')
                          .toLatin1());
    }

private:
    // Stores the bytes without any formatting by shapelib, so the callers must bring them in their
    // final shape: yyyyMMdd for a date, padded digits for a number.
    void direct(const char* field, const QByteArray& bytes)
    {
        DBFWriteAttributeDirectly(m_h, m_row, fieldIndex(field), const_cast<char*>(bytes.constData()));
    }
    DBFHandle m_h;
    int m_row;
};

} // namespace

// The connection is kept by reference and must outlive this object.
AccountingExport::AccountingExport(platform::db::Connection& conn, QString folder)
    : m_conn(conn)
    , m_folder(std::move(folder))
{
    // path() merely joins the two strings, so the separator has to be there. An empty folder turns
    // into "/".
    if (!m_folder.endsWith(u'/')) m_folder += u'/';
}

QString AccountingExport::path(const QString& fileName) const { return m_folder + fileName; }

// The display is optional: without one, this and the next two methods do nothing, and the runs
// need not ask.
void AccountingExport::progressStart(const QString& heading, int count)
{
    if (m_progress) m_progress->start(heading, count);
}

void AccountingExport::progressStep(int position)
{
    if (m_progress) m_progress->step(position);
}

void AccountingExport::progressFinish()
{
    if (m_progress) m_progress->finish();
}

void AccountingExport::CheckDoubleEntry(const ExportSettings& s)
{
    if (anyDocumentPass(s) && s.fizetesmodok.isEmpty()) throw UserError(kNoPaymentMethod);
}

// Looks at customer invoices alone, as the table holds nothing else. When they are not selected
// the check passes and BuildDbase returns an empty path.
void AccountingExport::CheckDbase(const ExportSettings& s)
{
    if (s.vevoiSzamlak && s.fizetesmodok.isEmpty()) throw UserError(kNoPaymentMethod);
}

namespace {

// Removes the hyphens, so 12345678-1-23 becomes the 11 digits 12345678123. Without an owner row
// the result is empty, which CheckSingleEntry refuses by its length.
QString ownerTaxNumber(platform::db::Connection& conn)
{
    const platform::db::Result r = conn.exec(QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1"));
    QString t = r.rowCount() ? r.asString(0, 0) : QString();
    return t.remove(u'-');
}

} // namespace

void AccountingExport::CheckSingleEntry(const ExportSettings& s)
{
    if (s.vevoiSzamlak && s.fizetesmodok.isEmpty()) throw UserError(kNoPaymentMethod);
    // With nothing to write the tax number is not needed, so a faulty one does not stop the run.
    if (!s.vevoiSzamlak && !s.szallitoiPartnerek && !s.vevoiPartnerek) return;
    const QString tax = ownerTaxNumber(m_conn);
    // Compares with '0' to '9' because QChar::isDigit() would also accept the digits of other
    // scripts. An empty text passes this test, hence the separate length check.
    const bool digits = std::all_of(tax.cbegin(), tax.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (tax.size() != 11 || !digits)
        throw UserError(QStringLiteral("A cég adószáma kötőjelek nélkül nem 11 számjegyű („%1”), így a %2 és a %3 "
                                       "oszlopai elcsúsznának.\nJavítsa az adószámot a cég adatai között, majd "
                                       "ismételje meg a feladást!")
                            .arg(tax, kSzamlaTxt, kVevoTxt));
}

// Reports the partner codes that lose their leading digits. With 5 digits the limit is 100000:
// code 123456 is listed as 23456, the same as a partner whose real code is 23456. The run goes on
// after the warning. The limit is an int, so `digits` may be 9 at most; the callers pass 5 and 4.
void AccountingExport::warnTruncatedCodes(const QList<int>& codes, int digits, bool suggestLong)
{
    int limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    // The set merges repeated codes, as one partner may have many invoices, and lists them in
    // ascending order.
    std::set<int> longOnes;
    for (int c : codes)
        if (c >= limit) longOnes.insert(c);
    if (longOnes.empty()) return;
    QStringList lines;
    for (int c : longOnes) {
        // Keeps the box readable: twenty codes at most, then a line with an ellipsis for the rest.
        if (lines.size() == 20) {
            lines << QStringLiteral("…");
            break;
        }
        lines << QStringLiteral("%1 → %2").arg(c).arg(QString::number(c).right(digits));
    }
    QString text = QStringLiteral("A következő partnerkódok %1 számjegynél hosszabbak: a feladásban csak az utolsó %1 "
                                  "számjegyük szerepel, így más partnerek kódjával összeeshetnek.\n%2")
                       .arg(digits)
                       .arg(lines.join(u'\n'));
    // Only the double-entry run asks for this hint, since it is the one that looks at
    // hosszuPartnerkod.
    if (suggestLong) text += QStringLiteral("\nA teljes kódot a „Hosszú partnerkód” beállítás adja át.");
    platform::ui::showWarningIf(m_interactive, text);
}

void AccountingExport::PackArchive(const QStringList& files, const QString& archive)
{
    // An earlier archive stays as it was until the commit at the end; each throw before that
    // leaves it untouched.
    QSaveFile save(archive);
    if (!platform::openOwnerOnly(save))
        throw std::runtime_error(QStringLiteral("a(z) „%1” fájl nem írható (%2)").arg(archive, save.errorString()).toStdString());
    platform::zip::Writer zip(save);
    if (!zip.open())
        throw std::runtime_error(QStringLiteral("az archívum nem nyitható meg (hibakód: %1)").arg(zip.error()).toStdString());
    for (const QString& name : files) {
        QFile in(name);
        if (!in.exists()) continue;
        if (!in.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("a(z) „%1” fájl nem olvasható (%2)").arg(name, in.errorString()).toStdString());
        const QFileInfo info(name);
        if (!zip.add(info.fileName(), in.readAll(), 9, info.lastModified()))
            throw std::runtime_error(QStringLiteral("a(z) „%1” nem tehető az archívumba (hibakód: %2)")
                                         .arg(info.fileName())
                                         .arg(zip.error())
                                         .toStdString());
    }
    // The zip has to be closed before the commit, because the directory of a zip archive comes
    // after its last entry and must still get into the temporary file.
    if (!zip.close())
        throw std::runtime_error(QStringLiteral("az archívum nem zárható le (hibakód: %1)").arg(zip.error()).toStdString());
    if (!save.commit())
        throw std::runtime_error(QStringLiteral("a(z) „%1” fájl nem írható (%2)").arg(archive, save.errorString()).toStdString());
}

void AccountingExport::pack(const QStringList& files, const QString& archive)
{
    QStringList existing;
    for (const QString& f : files)
        if (QFileInfo::exists(f)) existing << f;
    // With none of the files present no archive is written, and one already at that path remains.
    if (existing.isEmpty()) return;
    try {
        PackArchive(existing, archive);
    } catch (const std::runtime_error& e) {
        // PackArchive's reasons were made with toStdString(), which gives UTF-8, so they are read
        // back the same way.
        platform::ui::showMessage(QStringLiteral("A ZIP tömörítés nem ment végbe: ") + QString::fromUtf8(e.what()));
    }
}

void AccountingExport::RunDoubleEntry(const ExportSettings& s, const QString& archive)
{
    CheckDoubleEntry(s);
    SaveTensoftKod(m_conn, s.tensoftKod);
    // Created after the check, so a refusal does not finish a display that was never started, but
    // before the first progressStart(), so every later exit closes it.
    const ProgressEnd end([this] { progressFinish(); });
    // pack() takes whatever exists. Without this, a run with no partner box set would pack the
    // UGYFEL.TXT of an earlier run, and a stopped run would leave old files looking like new ones.
    QFile::remove(path(kFeladasTxt));
    QFile::remove(path(kUgyfelTxt));
    progressStart(kSzamlakHeading, 0);

    struct Pass {
        FeladasPass pass;
        ExportDocuments rows;
    };
    // The order in which the passes are added is the order of their records in FELADAS.TXT.
    std::vector<Pass> passes;
    // Customer and advance invoices share one pass, so a single query returns both kinds together.
    if (s.vevoiSzamlak || s.elolegszamlak) {
        QList<int> kinds;
        if (s.vevoiSzamlak) kinds << 5;
        if (s.elolegszamlak) kinds << 16;
        passes.push_back({FeladasPass::Customer, CustomerDocuments(m_conn, s, kinds)});
    }
    if (s.exportSzamlak) passes.push_back({FeladasPass::Export, CustomerDocuments(m_conn, s, {18})});
    if (s.felvasarlasiJegyek) passes.push_back({FeladasPass::PurchaseTicket, CustomerDocuments(m_conn, s, {14})});
    if (s.szallitoiSzamlak) passes.push_back({FeladasPass::Supplier, SupplierInvoices(m_conn, s)});
    const bool partnerPass = s.szallitoiPartnerek || s.vevoiPartnerek;
    const std::vector<ExportPartner> partners = partnerPass ? ExportPartners(m_conn) : std::vector<ExportPartner>{};

    // Collects the codes of just those records that will be written; with the long code setting
    // nothing is cut and the warning is skipped.
    if (!s.hosszuPartnerkod) {
        QList<int> codes;
        for (const Pass& p : passes)
            for (int i = 0; i < p.rows.size(); ++i) codes << p.rows.partnerKod(i);
        for (const ExportPartner& p : partners)
            if ((s.szallitoiPartnerek && isSupplier(p)) || (s.vevoiPartnerek && isCustomer(p))) codes << p.kod;
        warnTruncatedCodes(codes, 5, true);
    }

    const FieldEncoder enc(s.decimalPoint);
    {
        WholeFile feladas(path(kFeladasTxt));
        for (const Pass& p : passes) {
            progressStart(kSzamlakHeading, p.rows.size());
            for (int i = 0; i < p.rows.size(); ++i) {
                const ExportDocument d = p.rows.at(i);
                try {
                    feladas.write(FeladasRecord(enc, s, p.pass, d).line());
                } catch (const FieldOverflowAt& e) {
                    // Adds the document number, which the record does not know, to the overflow.
                    // The exception also leaves the block before commit(), so no partial file
                    // remains and nothing is packed.
                    throw UserError(overflowMessage(kFeladasTxt, d, e));
                }
                progressStep(i + 1);
            }
        }
        // Written even when there are no passes: a run for partners alone yields a FELADAS.TXT
        // holding this one byte.
        feladas.write(QByteArray(1, kEndOfFile));
        feladas.commit();
    }
    if (partnerPass) {
        // The count is of partners, not of records: one partner may write none, one or two lines
        // but moves the display by one step.
        progressStart(kPartnerekHeading, int(partners.size()));
        WholeFile ugyfel(path(kUgyfelTxt));
        for (size_t i = 0; i < partners.size(); ++i) {
            const ExportPartner& p = partners[i];
            if (s.szallitoiPartnerek && isSupplier(p)) ugyfel.write(UgyfelRecord(enc, s, p, true).line());
            if (s.vevoiPartnerek && isCustomer(p)) ugyfel.write(UgyfelRecord(enc, s, p, false).line());
            progressStep(int(i) + 1);
        }
        ugyfel.write(QByteArray(1, kEndOfFile));
        ugyfel.commit();
    }
    pack({path(kFeladasTxt), path(kUgyfelTxt)}, archive);
}

void AccountingExport::RunSingleEntry(const ExportSettings& s, const QString& archive)
{
    CheckSingleEntry(s);
    const ProgressEnd end([this] { progressFinish(); });
    QFile::remove(path(kSzamlaTxt));
    QFile::remove(path(kVevoTxt));
    progressStart(kSzamlakHeading, 0);
    const bool partnerPass = s.szallitoiPartnerek || s.vevoiPartnerek;
    // The old files are gone by now, so a run with nothing selected leaves neither text files nor
    // a new archive.
    if (!s.vevoiSzamlak && !partnerPass) return;
    const QString tax = ownerTaxNumber(m_conn);
    const ExportDocuments invoices = s.vevoiSzamlak ? CustomerDocuments(m_conn, s, {5}) : ExportDocuments{};
    const std::vector<ExportPartner> partners = partnerPass ? ExportPartners(m_conn) : std::vector<ExportPartner>{};
    QList<int> codes;
    for (int i = 0; i < invoices.size(); ++i) codes << invoices.partnerKod(i);
    for (const ExportPartner& p : partners)
        if (s.vevoiPartnerek && isCustomer(p)) codes << p.kod;
    // The single-entry files keep 4 digits of the partner code, against 5 in the double-entry
    // ones, so codes from 10000 up are reported.
    warnTruncatedCodes(codes, 4, false);

    const FieldEncoder enc(s.decimalPoint);
    if (s.vevoiSzamlak) {
        progressStart(kSzamlakHeading, invoices.size());
        WholeFile szamla(path(kSzamlaTxt));
        for (int i = 0; i < invoices.size(); ++i) {
            const ExportDocument d = invoices.at(i);
            try {
                szamla.write(SzamlaRecord(enc, tax, d).line());
            } catch (const FieldOverflowAt& e) {
                throw UserError(overflowMessage(kSzamlaTxt, d, e));
            }
            progressStep(i + 1);
        }
        // No kEndOfFile byte goes in here, unlike in the other three text files.
        szamla.commit();
    }
    if (partnerPass) {
        progressStart(kPartnerekHeading, int(partners.size()));
        WholeFile vevo(path(kVevoTxt));
        for (size_t i = 0; i < partners.size(); ++i) {
            if (s.vevoiPartnerek && isCustomer(partners[i])) vevo.write(VevoRecord(enc, tax, partners[i]).line());
            progressStep(int(i) + 1);
        }
        vevo.write(QByteArray(1, kEndOfFile));
        vevo.commit();
    }
    pack({path(kSzamlaTxt), path(kVevoTxt)}, archive);
}

// Returns the path of the finished table, or an empty string when customer invoices are not
// selected; a caller has to test for that before CopyDbase.
QString AccountingExport::BuildDbase(const ExportSettings& s, const QDate& headerDate)
{
    CheckDbase(s);
    if (!s.vevoiSzamlak) return {};
    const ExportDocuments invoices = CustomerDocuments(m_conn, s, {5}, true);
    std::map<int, ExportPartner> partners;
    for (ExportPartner& p : ExportPartners(m_conn)) partners.emplace(p.kod, std::move(p));
    const SpecialPaymentMethods special = FindSpecialPaymentMethods(m_conn);
    // The groups of all invoices are worked out before any file is touched, so an invoice with
    // five groups stops the run while an earlier table is still in place. The index is the row
    // number, used again when the rows are written.
    std::vector<std::vector<VatSlot>> groupsOf;
    groupsOf.reserve(size_t(invoices.size()));
    for (int i = 0; i < invoices.size(); ++i) {
        const ExportDocument d = invoices.at(i);
        groupsOf.push_back(vatSlots(d));
        if (groupsOf.back().size() > 4)
            throw UserError(QStringLiteral("A(z) „%1” számlának négynél több ÁFA-csoportja van, a táblában csak négynek "
                                           "van hely.\nA feladás leállt, a tábla nem készült el.")
                                .arg(d.bizonylatszam));
    }

    // Built beside the table under a name of its own, then put in its place.
    const QString table = path(kRlbTable);
    // Kept in the same folder as the final table, so that the rename below stays within one file
    // system.
    const QString building = path(QStringLiteral("RLB_FELADAS.new.dbf"));
    QFile::remove(building);
    // Made owner-only before shapelib writes into it (it keeps the mode).
    {
        QFile empty(building);
        if (!platform::openOwnerOnly(empty)) throw UserError(QStringLiteral("A(z) „%1” tábla nem hozható létre.").arg(table));
    }
    // The last argument sets the language mark in the table's header; the text columns are filled
    // with code page 1250 bytes.
    DBFHandle h = DBFCreateEx(QFile::encodeName(building).constData(), "LDID/200");
    if (!h) throw UserError(QStringLiteral("A(z) „%1” tábla nem hozható létre.").arg(table));
    for (const DbfField& f : kRlbFields) DBFAddNativeFieldType(h, f.name, f.type, f.width, f.decimals);
    const QDate stamp = headerDate.isValid() ? headerDate : QDate::currentDate();
    // shapelib counts years from 1900, so 2024 is passed as 124.
    DBFSetLastModifiedDate(h, stamp.year() - 1900, stamp.month(), stamp.day());
    const QByteArray szoveg = IniFunct::ToCp1250(QStringLiteral("Értékesítés árbevétele"));
    for (int i = 0; i < invoices.size(); ++i) {
        const ExportDocument d = invoices.at(i);
        DbfWriter w(h, i);
        w.date("KELT", d.kelte);
        w.date("DATUM", d.telj_datum);
        w.date("FIZHAT", d.fiz_hatarido);
        w.text("BIZSZAM", IniFunct::ToCp1250(d.bizonylatszam));
        w.number("PARTKOD", Decimal(d.partner_kod));
        const auto p = partners.find(d.partner_kod);
        // An invoice whose partner is not in the list keeps its PARTKOD, while the name, address
        // and tax number columns stay blank.
        if (p != partners.end()) {
            w.text("CEGNEV", p->second.nev1250);
            w.text("IRSZAM", p->second.iszam1250);
            w.text("VAROS", p->second.telepules1250);
            w.text("CIM", p->second.cim1250);
            w.text("ADOSZAM", p->second.adoszam1250);
        }
        w.text("SZOVEG", szoveg);
        w.number("FIZMOD", Decimal(SpecialPosition(special, d.fizetesmod_kod)));
        const std::vector<VatSlot>& own = groupsOf[size_t(i)];
        for (size_t n = 0; n < own.size(); ++n) {
            // Slots are numbered from 1 in the column names: the second group goes to AFAKOD2,
            // NETTO2 and AFA2. The limit of four groups checked above guarantees that each name
            // exists.
            const QByteArray k = QByteArray::number(qlonglong(n) + 1);
            w.number(("AFAKOD" + k).constData(), Decimal(own[n].code));
            w.number(("NETTO" + k).constData(), own[n].net);
            w.number(("AFA" + k).constData(), own[n].vat);
        }
        // Any positive paid amount counts, a part payment too. Otherwise KIEGY is false and the
        // three payment columns are left blank.
        const bool paid = d.fizetve > Decimal(0);
        w.logical("KIEGY", paid);
        if (paid) {
            w.text("PENZKOD", "P");
            w.text("KIEGYBIZ", IniFunct::ToCp1250(d.penztar_bizonylat));
            w.date("KIEGYDAT", d.fizetes_datum);
        }
    }
    // shapelib still holds the last record and the header in memory; closing writes them out, so
    // it must come before the rename.
    DBFClose(h);
    if (!platform::makeOwnerOnly(building)) {
        QFile::remove(building);
        throw UserError(QStringLiteral("A(z) „%1” tábla nem írható.").arg(table));
    }
    // Only now does the new table take the final name. On failure the working copy is removed and
    // no path is returned.
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(table).constData()) != 0) {
        QFile::remove(building);
        throw UserError(QStringLiteral("A(z) „%1” tábla nem írható.").arg(table));
    }
    return table;
}

// False means that the user kept the existing file; a copy that fails throws instead.
bool AccountingExport::CopyDbase(const QString& table, const QString& target)
{
    if (QFileInfo::exists(target)
        && platform::ui::askQuestionIf(m_interactive,
                                       QStringLiteral("A(z) „%1” fájl már létezik. Lecseréli?").arg(target),
                                       platform::ui::DialogButton::No, {},
                                       platform::ui::DialogButton::Yes | platform::ui::DialogButton::No,
                                       platform::ui::DialogButton::No)
               != platform::ui::DialogButton::Yes)
        return false;
    QFile in(table);
    QSaveFile out(target);
    // Takes the reason from whichever step fails, so one throw serves them all; empty means
    // success. The commit is tried only after a full write, so a failure leaves the former target
    // as it was.
    QString why;
    if (!in.open(QIODevice::ReadOnly)) why = in.errorString();
    else if (!platform::openOwnerOnly(out)) why = out.errorString();
    else {
        const QByteArray bytes = in.readAll();
        if (out.write(bytes) != bytes.size() || !out.commit()) why = out.errorString();
    }
    if (!why.isEmpty())
        throw UserError(QStringLiteral("A tábla nem másolható ide: „%1”.\n%2").arg(target, why));
    return true;
}

} // namespace cash
