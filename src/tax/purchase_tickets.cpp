/*
 * Turns one month's purchase tickets into import files, one for each partner and VAT key.
 * PurchaseTicketRows sums the tickets in SQL and makes of each result row a map from lower-case
 * field name to finished text. WritePurchaseTicketFiles takes those maps, reads the year's
 * template once and writes a filled copy per map in code page 1250. The map's keys are the very
 * names the template puts in braces, so renaming a column alias or an inserted key makes templates
 * that use it fail. The small text helpers shape names, numbers, dates and codes on the way into
 * the map.
 */
#include "tax/purchase_tickets.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QStringBuilder>
#include <QtCore/QStringView>

#include "data/document_kinds.h"
#include "data/ini_funct_codepage.h"
#include "data/ini_funct_dates.h"
#include "data/ini_funct_identifiers.h"
#include "data/ini_funct_settings.h"
#include "platform/core/format_settings.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/decimal/decimal.h"

namespace tax {

namespace {

// The short date of the Hungarian settings: "2024.03.31.".
QString shortDate(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd.")) : QString(); }

// A null amount counts as zero, so that net and VAT can be added without further tests.
platform::Decimal decimalAt(const platform::db::Result& r, int row, int col)
{
    return r.isNull(row, col) ? platform::Decimal(0) : r.asDecimal(row, col);
}

// The keys must be in capitals with their accents, because CountryCode looks up the upper-cased
// name. The table is built on the first call and shared afterwards.
const QHash<QString, QString>& countryCodes()
{
    // Hungarian names of the EU's member states and of Hungary's neighbours.
    static const QHash<QString, QString> codes{
        {QStringLiteral("MAGYARORSZÁG"), QStringLiteral("HU")}, {QStringLiteral("AUSZTRIA"), QStringLiteral("AT")},
        {QStringLiteral("BELGIUM"), QStringLiteral("BE")},      {QStringLiteral("BULGÁRIA"), QStringLiteral("BG")},
        {QStringLiteral("CIPRUS"), QStringLiteral("CY")},       {QStringLiteral("CSEHORSZÁG"), QStringLiteral("CZ")},
        {QStringLiteral("DÁNIA"), QStringLiteral("DK")},        {QStringLiteral("ÉSZTORSZÁG"), QStringLiteral("EE")},
        {QStringLiteral("FINNORSZÁG"), QStringLiteral("FI")},   {QStringLiteral("FRANCIAORSZÁG"), QStringLiteral("FR")},
        {QStringLiteral("GÖRÖGORSZÁG"), QStringLiteral("GR")},  {QStringLiteral("HOLLANDIA"), QStringLiteral("NL")},
        {QStringLiteral("HORVÁTORSZÁG"), QStringLiteral("HR")}, {QStringLiteral("ÍRORSZÁG"), QStringLiteral("IE")},
        {QStringLiteral("LENGYELORSZÁG"), QStringLiteral("PL")}, {QStringLiteral("LETTORSZÁG"), QStringLiteral("LV")},
        {QStringLiteral("LITVÁNIA"), QStringLiteral("LT")},     {QStringLiteral("LUXEMBURG"), QStringLiteral("LU")},
        {QStringLiteral("MÁLTA"), QStringLiteral("MT")},        {QStringLiteral("NÉMETORSZÁG"), QStringLiteral("DE")},
        {QStringLiteral("OLASZORSZÁG"), QStringLiteral("IT")},  {QStringLiteral("PORTUGÁLIA"), QStringLiteral("PT")},
        {QStringLiteral("ROMÁNIA"), QStringLiteral("RO")},      {QStringLiteral("SPANYOLORSZÁG"), QStringLiteral("ES")},
        {QStringLiteral("SVÉDORSZÁG"), QStringLiteral("SE")},   {QStringLiteral("SZLOVÁKIA"), QStringLiteral("SK")},
        {QStringLiteral("SZLOVÉNIA"), QStringLiteral("SI")},    {QStringLiteral("SZERBIA"), QStringLiteral("RS")},
        {QStringLiteral("UKRAJNA"), QStringLiteral("UA")},
    };
    return codes;
}

// Keyed by the first word of the fund's name in capitals, as PensionFundCode cuts it. The codes
// are texts because their leading zeros count.
const QHash<QString, QString>& fundCodes()
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("AEGON"), QStringLiteral("0008")},     {QStringLiteral("HONVÉD"), QStringLiteral("0014")},
        {QStringLiteral("ALLIANZ"), QStringLiteral("0016")},   {QStringLiteral("ING"), QStringLiteral("0015")},
        {QStringLiteral("ARANYKOR"), QStringLiteral("0019")},  {QStringLiteral("OTP"), QStringLiteral("0002")},
        {QStringLiteral("AXA"), QStringLiteral("0001")},       {QStringLiteral("MKB"), QStringLiteral("0025")},
        {QStringLiteral("BUDAPEST"), QStringLiteral("0031")},  {QStringLiteral("POSTÁS"), QStringLiteral("0033")},
        {QStringLiteral("DIMENZIÓ"), QStringLiteral("0013")},  {QStringLiteral("PREMIUM"), QStringLiteral("0061")},
        {QStringLiteral("ÉLETÚT"), QStringLiteral("0021")},    {QStringLiteral("QUAESTOR"), QStringLiteral("0037")},
        {QStringLiteral("ERSTE"), QStringLiteral("0022")},     {QStringLiteral("VASUTAS"), QStringLiteral("0048")},
        {QStringLiteral("ÉVGYŰRŰK"), QStringLiteral("0006")},  {QStringLiteral("VILLAMOSENERGIA-IPARI"), QStringLiteral("0028")},
        {QStringLiteral("GENERÁLI"), QStringLiteral("0063")},
    };
    return codes;
}

} // namespace

// Swaps the decimal point for the Hungarian separator, so 1234.5 reads "1234,5". Zero is written
// as a bare "0", whatever number of decimals it carries.
QString HungarianGeneralNumber(const platform::Decimal& d)
{
    QString t = d.isZero() ? QStringLiteral("0") : d.toString();
    t.replace(u'.', platform::FormatSettings::hungarian().decimalSeparator);
    return t;
}

// Both ends of the month belong to the period: the query compares with >= the first and <= the
// last day.
QDate PurchaseTicketPeriod::first() const { return IniFunct::MonthStart(QDate(year, month, 1)); }
QDate PurchaseTicketPeriod::last() const { return IniFunct::MonthEnd(QDate(year, month, 1)); }

// Goes back ten days and takes the month found there, so the month before is offered up to the
// 10th: 10 April gives 31 March, hence March, and 11 April gives April. The year comes from the
// shifted date too, so 5 January offers December of the year before.
PurchaseTicketPeriod PurchaseTicketPeriod::defaults(const QDate& today)
{
    const QDate d = today.addDays(-10);
    PurchaseTicketPeriod p;
    p.year = d.year();
    p.month = d.month();
    return p;
}

// Keeps the digits 0 to 9 and drops the rest: "12345678-2-41" becomes "12345678241" and
// "2024.03.31." becomes "20240331".
QString NumFilteredText(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9') out += c;
    return out;
}

// Drops digits and both kinds of quotes but keeps blanks, so `Kiss 2 "Bt"` becomes "Kiss  Bt" with
// two blanks. A lone "-" counts as no text.
QString FilteredText(const QString& text)
{
    if (text == u"-") return {};
    QString out;
    for (QChar c : text)
        if (!(c >= u'0' && c <= u'9') && c != u'\'' && c != u'"') out += c;
    return out;
}

// Cuts at the last blank, which goes into neither part: "Kovács Anna Mária" gives "Kovács Anna"
// and "Mária". A text without a blank goes whole into the second part, up to 999 characters, and
// leaves the first empty.
std::pair<QString, QString> SplitAtLastBlank(const QString& text)
{
    const qsizetype at = text.lastIndexOf(u' ');
    if (at < 0) return {QString(), text.left(999)};
    return {text.left(at), text.mid(at + 1)};
}

// The rules run from the surest to the loosest, and the first that fits decides.
QString CountryCode(const QString& country)
{
    const QString c = country.trimmed();
    const QString upper = c.toUpper();
    // No country given means Hungary. The prefix test also takes spellings the table does not
    // hold, such as "Magyar Köztársaság".
    if (c.isEmpty() || upper.startsWith(QStringLiteral("MAGY"))) return QStringLiteral("HU");
    // Two letters are taken as a code already and not checked against the table: "de" gives "DE".
    if (c.size() == 2 && c.at(0).isLetter() && c.at(1).isLetter()) return upper;
    const auto it = countryCodes().constFind(upper);
    if (it != countryCodes().constEnd()) return *it;
    // A name the table lacks gives its first two characters in capitals: "Norvégia" gives "NO".
    return upper.left(2);
}

// Just the first word counts, in any letter case: "Otp Nyugdíjpénztár" gives "0002". An unknown
// fund gives an empty text, not an error.
QString PensionFundCode(const QString& fundName)
{
    const QString word = fundName.trimmed().section(u' ', 0, 0).toUpper();
    return fundCodes().value(word);
}

// Expects $1 and $2 as the first and last day and $3 as the document kind. The partner's data come
// from the texts stored with each document and may differ within a group, so max() picks one value
// per field, each on its own. The sums hold while a document has a single row in
// bizonylatszoveg_fej; a second one would count its items twice. ORDER BY 3, 2 means partner name,
// then VAT key, by position, so a column inserted before them changes the order.
QString PurchaseTicketRowsSql(const PurchaseTicketPeriod& period)
{
    // The column name cannot be a bound parameter, so it is joined into the text, chosen from two
    // fixed names.
    const QString dateColumn =
        period.byFulfilment ? QStringLiteral("raktar_mozgas_fej.telj_datum") : QStringLiteral("raktar_mozgas_fej.kelte");
    return QStringLiteral(
        "SELECT raktar_mozgas_fej.partner_kod, raktar_mozgas.afakulcs, max(bszf.partner_nev) AS partnernev, "
        "max(bszf.partner_telepules) AS partnertelepules, max(bszf.partner_adoszam) AS szamla_partneradoszam, "
        "max(bszf.partner_adoazonosito) AS partneradoazonosito, max(bszf.partner_cim) AS partnerutca, "
        "sum(raktar_mozgas.netto_osszeg_huf) AS kedvosszeg, "
        "sum(raktar_mozgas.brutto_osszeg_huf - raktar_mozgas.netto_osszeg_huf) AS kedvafa, "
        "max(bszf.partner_ostermeloi_szam) AS szamla_osterm, max(bszf.partner_felir) AS partner_felir, "
        "max(bszf.partner_osterm_regszam) AS partner_ostregszam, "
        "max(bszf.partner_nebih_ostermeloi_tevekenyseg_azonosito) AS partner_nebih_ostermeloi_tevekenyseg_azonosito, "
        "max(bszf.partner_csalgazd_nyilv_szam) AS partner_csalgazd, max(bszf.partner_szuletesi_datum) AS partner_szulido, "
        "max(bszf.partner_szuletesi_nev) AS partner_szulnev, max(bszf.partner_szuletesi_hely) AS partner_szulhely, "
        "max(bszf.partner_anyja_neve) AS partner_anyjaneve, max(bszf.partner_orszag) AS partner_orszag, "
        "max(bszf.partner_taj_szam) AS partner_taj, max(bszf.partner_magannyugdijp_tag) AS partner_magannyugdijp_tag, "
        "max(bszf.partner_magannyugdijp) AS partner_magannyugdijp "
        "FROM raktar_mozgas_fej "
        "JOIN bizonylatszoveg_fej bszf ON bszf.fej_kod = raktar_mozgas_fej.kod "
        "JOIN raktar_mozgas ON raktar_mozgas.fej_kod = raktar_mozgas_fej.kod "
        "JOIN partner ON partner.kod = raktar_mozgas_fej.partner_kod "
        "WHERE raktar_mozgas_fej.bizonylat_fajta = $3::integer AND ")
        + dateColumn + QStringLiteral(" >= $1 AND ") + dateColumn
        + QStringLiteral(" <= $2 GROUP BY raktar_mozgas_fej.partner_kod, raktar_mozgas.afakulcs ORDER BY 3, 2");
}

std::vector<PurchaseTicketRow> PurchaseTicketRows(platform::db::Connection& conn, const PurchaseTicketPeriod& period)
{
    const platform::db::Result r = conn.exec(PurchaseTicketRowsSql(period),
                                                    {period.first(), period.last(), kinds::Fajta::FelvasarlasiJegy});
    // The owner with the lowest code is the taxpayer in all the rows. Without an owner row the
    // name and tax number stay empty.
    const platform::db::Result owner =
        conn.exec(QStringLiteral("SELECT nev1, adoszam FROM tulajdonos ORDER BY kod LIMIT 1"));
    const QString ownerName = owner.rowCount() ? owner.asString(0, 0) : QString();
    const QString ownerTax = owner.rowCount() ? NumFilteredText(owner.asString(0, 1)) : QString();

    // The columns' names and places once, not on every row.
    QStringList names;
    // Lower case, to match the lower-cased placeholder names that TicketTemplate looks up.
    for (int c = 0; c < r.columnCount(); ++c) names << r.columnName(c).toLower();
    const int netCol = r.requireColumn(QStringLiteral("kedvosszeg")), vatCol = r.requireColumn(QStringLiteral("kedvafa")),
              birthCol = r.requireColumn(QStringLiteral("partner_szulido"));
    const QString datum1 = NumFilteredText(shortDate(period.first())), datum2 = NumFilteredText(shortDate(period.last()));
    std::vector<PurchaseTicketRow> rows;
    rows.reserve(std::size_t(r.rowCount()));
    for (int i = 0; i < r.rowCount(); ++i) {
        PurchaseTicketRow row;
        // First all the columns go in as plain text, nulls as empty. The inserts below then
        // overwrite some with their formatted form and add the derived fields.
        for (int c = 0; c < r.columnCount(); ++c) row.insert(names[c], r.isNull(i, c) ? QString() : r.asString(i, c));
        // Reads the map as it stands at the moment of the call, so a field must be inserted before
        // another is derived from it.
        const auto text = [&](const char* name) { return row.value(QLatin1String(name)); };
        const platform::Decimal net = decimalAt(r, i, netCol);
        const platform::Decimal vat = decimalAt(r, i, vatCol);
        row.insert(QStringLiteral("kedvosszeg"), HungarianGeneralNumber(net));
        row.insert(QStringLiteral("kedvafa"), HungarianGeneralNumber(vat));
        // The sum is rounded to a whole number, not its parts, and a half goes to the even
        // neighbour: 126.5 gives 126 and 127.5 gives 128.
        row.insert(QStringLiteral("brutto"), HungarianGeneralNumber((net + vat).rounded(0, platform::RoundingMode::HalfEven)));
        // A null birth date becomes an invalid QDate, which shortDate turns into an empty text for
        // both fields below.
        const QDate birth = r.isNull(i, birthCol) ? QDate() : r.asDate(i, birthCol);
        row.insert(QStringLiteral("partner_szulido"), shortDate(birth));
        row.insert(QStringLiteral("szuletett"), NumFilteredText(shortDate(birth)));
        row.insert(QStringLiteral("adozo_nev"), ownerName);
        row.insert(QStringLiteral("adozo_adoszam"), ownerTax);
        row.insert(QStringLiteral("partneradoszam"), NumFilteredText(text("szamla_partneradoszam")));
        row.insert(QStringLiteral("datum1"), datum1);
        row.insert(QStringLiteral("datum2"), datum2);
        // Without a birth name the present name stands in for it, in the whole field and in its
        // two split parts.
        const QString birthName = text("partner_szulnev").isEmpty() ? text("partnernev") : text("partner_szulnev");
        row.insert(QStringLiteral("partner_szulnev_jav"), birthName);
        row.insert(QStringLiteral("nem"), QString::number(IniFunct::GetNemKod()));
        row.insert(QStringLiteral("orszag"), CountryCode(text("partner_orszag")));
        // Adds two fields beside the base one: "Kiss Éva" under "partnernev" gives partnernev1
        // "Kiss" and partnernev2 "Éva".
        const auto split = [&](const char* base, const QString& value) {
            const auto [a, b] = SplitAtLastBlank(value);
            row.insert(QLatin1String(base) + u'1', a);
            row.insert(QLatin1String(base) + u'2', b);
        };
        split("partnernev", text("partnernev"));
        split("partner_szulnev_jav", birthName);
        split("partner_anyjaneve", text("partner_anyjaneve"));
        // Anything but "1", an empty flag included, counts as no member. The fund's code is then
        // left empty even if a fund name is stored.
        const bool member = text("partner_magannyugdijp_tag") == u"1";
        row.insert(QStringLiteral("partner_magannyugdijp_tag_in"), member ? QStringLiteral("I") : QStringLiteral("N"));
        row.insert(QStringLiteral("partner_magannyugdijp_kod"),
                   member ? PensionFundCode(text("partner_magannyugdijp")) : QString());
        rows.push_back(std::move(row));
    }
    return rows;
}

// The year gives two digits with a leading zero: 2024 leads to "abev/2408M_sablon.txt" and 2009 to
// "abev/0908M_sablon.txt". No separator is added after ExeDir(), so its result has to end with
// one.
QString PurchaseTicketTemplatePath(int year)
{
    return IniFunct::ExeDir() + QStringLiteral("abev/") + QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0'))
           + QStringLiteral("08M_sablon.txt");
}

QString MissingTemplateMessage()
{
    return QStringLiteral("Nincs elérhető sablon ehhez az évhez! Kérjen tanácsot a fejlesztőtől!");
}

namespace {

// A template read once for all the rows of a run: its lines as far as any
// filling can reach (to the first empty line, else one empty line past the
// end), each with its first placeholder found.
class TicketTemplate {
public:
    // Finds the first "{" and the first "}" of each line. If the closing one is missing or stands
    // before the opening one, as in "a}{b}", the whole line is plain text. A second placeholder in
    // a line is not looked for and stays as written.
    explicit TicketTemplate(const QByteArray& templateBytes)
    {
        const QStringList lines = IniFunct::FromCp1250(templateBytes).split(u'\n');
        for (QString text : lines) {
            // Lines may end in CRLF or LF; fill() puts CRLF after each one.
            if (text.endsWith(u'\r')) text.chop(1);
            Line l;
            l.open = text.indexOf(u'{');
            l.close = text.indexOf(u'}');
            if (l.open >= 0 && l.close > l.open) {
                l.name = text.mid(l.open + 1, l.close - l.open - 1);
                l.key = l.name.toLower();
            } else {
                // Makes `open` the single mark of a plain line, so fill() need not look at `close`
                // first.
                l.open = -1;
            }
            l.text = std::move(text);
            // Has to be taken before the move below, which leaves `l` without a text one can rely
            // on.
            const bool empty = l.text.isEmpty();
            m_lines.push_back(std::move(l));
            if (empty) return;
        }
        // Past the last line the template reads as an empty line.
        m_lines.push_back(Line{});
    }

    // Writes lines until one comes out empty; that one is still written, so the result ends with a
    // blank line.
    QByteArray fill(const PurchaseTicketRow& row) const
    {
        QByteArray out;
        const auto put = [&](QStringView line) {
            IniFunct::AppendCp1250(out, line);
            out.append("\r\n", 2);
        };
        for (const Line& l : m_lines) {
            if (l.open < 0) {
                put(l.text);
                if (l.text.isEmpty()) break;
                continue;
            }
            const auto it = row.constFind(l.key);
            // A field the map lacks stops the run rather than leaving a gap in the file. The
            // message shows the name as the template spells it.
            if (it == row.constEnd())
                throw platform::UserError(QStringLiteral("A sablon ismeretlen mezőt tartalmaz: {%1}").arg(l.name),
                                          QStringLiteral("Feldolgozási hiba"));
            // The value is put in once and not searched again, so braces within it stay as they
            // are.
            const QString line = QStringView(l.text).first(l.open) % *it % QStringView(l.text).sliced(l.close + 1);
            put(line);
            // A line made of nothing but a placeholder ends the output when its value is empty.
            // Text beside the placeholder, as in "taj={partner_taj}", keeps the filling going.
            if (line.isEmpty()) break;
        }
        return out;
    }

private:
    struct Line {
        QString text;
        qsizetype open = -1, close = -1; // the first placeholder's braces; open -1: none
        QString name, key;               // its name as written and lower-cased
    };
    // Never empty: the constructor closes the list with an empty plain line, either the template's
    // own or an added one.
    std::vector<Line> m_lines;
};

} // namespace

// Parses the template on each call. For many rows one TicketTemplate is kept instead, as
// WritePurchaseTicketFiles does.
QByteArray FillTemplate(const QByteArray& templateBytes, const PurchaseTicketRow& row)
{
    return TicketTemplate(templateBytes).fill(row);
}

// For March 2024 and "Kiss Éva" the name is "ABEV_IMPORT_20240301-20240331_Kiss Éva.imp";
// `withKey` adds "_" and the VAT key before the ending. Slashes, backslashes and control
// characters are taken out of the partner's name, so it cannot point into another folder.
QString PurchaseTicketFileName(const PurchaseTicketRow& row, bool withKey)
{
    QString name;
    for (QChar c : FilteredText(row.value(QStringLiteral("partnernev"))))
        if (c != u'/' && c != u'\\' && c.unicode() >= 0x20 && c.unicode() != 0x7F) name += c;
    QString file = QStringLiteral("ABEV_IMPORT_") + row.value(QStringLiteral("datum1")) + u'-'
                   + row.value(QStringLiteral("datum2")) + u'_' + name;
    if (withKey) file += u'_' + row.value(QStringLiteral("afakulcs"));
    file += QStringLiteral(".imp");
    while (file.startsWith(u'.')) file.remove(0, 1);
    return file;
}

PurchaseTicketRun WritePurchaseTicketFiles(const std::vector<PurchaseTicketRow>& rows, int year, const QString& folder)
{
    PurchaseTicketRun run;
    // With no rows the template is not even looked for: the result has no files, no message and no
    // missing-template mark.
    if (rows.empty()) return run;
    QFile templ(PurchaseTicketTemplatePath(year));
    if (!templ.exists() || !templ.open(QIODevice::ReadOnly)) {
        run.missingTemplate = true;
        run.message = MissingTemplateMessage();
        return run;
    }
    const TicketTemplate filler(templ.readAll());
    // A partner with more than one VAT key gets one file per key.
    QHash<QString, int> keys;
    // Rows are grouped by partner and VAT key, so a partner's count here is the number of keys it
    // has.
    for (const PurchaseTicketRow& r : rows) ++keys[r.value(QStringLiteral("partner_kod"))];
    const QDir dir(folder);
    // The name filter drops digits, so two sellers whose names differ only in
    // digits (or in characters a file name may not hold) would be given one
    // name and the second file would silently replace the first: a name
    // already written in this run takes the partner's code before ".imp".
    // Compared without letter case, as a shared Windows folder would.
    QSet<QString> used;
    for (const PurchaseTicketRow& r : rows) {
        QString name = PurchaseTicketFileName(r, keys.value(r.value(QStringLiteral("partner_kod"))) > 1);
        if (used.contains(name.toLower())) {
            name.chop(4); // ".imp"
            name += u'_' + r.value(QStringLiteral("partner_kod")) + QStringLiteral(".imp");
        }
        // Stores the name after a possible change, so that later rows are compared with what was
        // really written.
        used.insert(name.toLower());
        const QString path = dir.filePath(name);
        // Filled before the file is opened, so an unknown placeholder throws without leaving an
        // empty file behind.
        const QByteArray content = filler.fill(r);
        // Made owner-only from the start; a file that could not be written
        // whole is taken away again. Not synced to disk one by one: a month
        // can hold thousands of sellers, and the run is simply made again.
        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QFile f(path);
        // The permissions given to open() apply to a newly made file; setPermissions() covers one
        // that was there already and is just truncated. The chain stops at the first failure, and
        // a short write counts as one.
        const bool written = f.open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly)
                             && f.setPermissions(ownerOnly) && f.write(content) == content.size() && f.flush();
        // Closed before the error is read, so a failure in closing is seen too, and before the
        // removal, since Windows does not delete a file that is open here.
        f.close();
        if (!written || f.error() != QFileDevice::NoError) {
            QFile::remove(path);
            // Ends the whole run. Files written for earlier rows stay in the folder, but their
            // list is lost with `run`.
            throw platform::UserError(QStringLiteral("A fájl nem írható: ") + path, QStringLiteral("Feldolgozási hiba"));
        }
        run.files << path;
    }
    run.message = QStringLiteral("Import fájlok létrejöttek. %1 db.").arg(run.files.size());
    return run;
}

} // namespace tax
