#include "tax/anyk_sheet.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include "data/dm.h"
#include "data/ini_funct_codepage.h"
#include "data/ini_funct_dates.h"
#include "data/ini_funct_identifiers.h"
#include "data/ini_funct_process.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/temp_folder.h"
#include "platform/core/format_settings.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "tax/purchase_tickets.h"

namespace tax {

namespace {

constexpr int kRowsPerPage = 20;

QString shortDateDigits(const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")).remove(u'.'); }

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
    QStringList pages;
    for (int p = 1; p <= sheet.pages; ++p) pages << QString::number(p);
    QStringList all{QStringLiteral("$ny_azon=") + sheet.form,
                    QStringLiteral("$sorok_száma=") + QString::number(sheet.lines.size() + 5),
                    QStringLiteral("$d_lapok_száma=1"), QStringLiteral("$d_lap1=") + pages.join(u','),
                    QStringLiteral("$info=")};
    all += sheet.lines;
    QByteArray out;
    for (const QString& l : all) out += IniFunct::ToCp1250(l) + "\r\n";
    return out;
}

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
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw platform::UserError(QStringLiteral("A fájl nem írható: ") + path);
    return QFileInfo(path).absoluteFilePath();
}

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

std::vector<PtgszlahInvoice> PtgszlahInvoices(TDM& dm, const QDate& day, int fizetesmodKod)
{
    QString sql = QStringLiteral(
        "SELECT rmf.kelte, rmf.bizonylatszam, coalesce(rmf.sztornozott_bizonylat_kod, 0), bszf.partner_nev, "
        "bszf.partner_telepules, bszf.partner_cim, rmf.deviza_nev, rmf.brutto_arbevetel_vegosszeg, "
        "(SELECT sum(pi.osszeg) FROM penzeszkoz_iktato pi WHERE pi.raktar_mozgas_fej_kod = rmf.kod) AS osszeg "
        "FROM raktar_mozgas_fej rmf "
        "LEFT JOIN partner ON partner.kod = rmf.partner_kod "
        "LEFT JOIN bizonylatszoveg_fej bszf ON bszf.fej_kod = rmf.kod "
        "WHERE rmf.kelte >= $1 AND rmf.kelte <= $2 AND rmf.bizonylat_fajta = 5");
    QVariantList params{IniFunct::MonthStart(day), IniFunct::MonthEnd(day)};
    if (fizetesmodKod != 0) {
        sql += QStringLiteral(" AND rmf.fizetesmod_kod = $3");
        params << fizetesmodKod;
    }
    sql += QStringLiteral(" ORDER BY rmf.kelte, rmf.kod");
    const platform::db::Result r = dm.ZConnection.exec(sql, params);
    std::vector<PtgszlahInvoice> out;
    const auto text = [&](int row, int col) { return r.isNull(row, col) ? QString() : r.asString(row, col); };
    for (int i = 0; i < r.rowCount(); ++i) {
        PtgszlahInvoice inv;
        inv.kelte = r.asDate(i, 0);
        inv.bizonylatszam = text(i, 1);
        inv.sztornozottKod = int(r.asInteger(i, 2));
        inv.nev = text(i, 3);
        inv.telepules = text(i, 4);
        inv.cim = text(i, 5);
        inv.deviza = text(i, 6);
        inv.brutto = r.isNull(i, 7) ? platform::Decimal(0) : r.asDecimal(i, 7);
        out.push_back(std::move(inv));
    }
    return out;
}

int PtgszlahDefaultFizetesmod(TDM& dm)
{
    const platform::db::Result r = dm.ZConnection.exec(QStringLiteral(
        "SELECT kod FROM fizetesmod WHERE keszpenzes = 1 and halasztott_fizetesu = 0 ORDER BY kod LIMIT 1"));
    return r.rowCount() ? int(r.asInteger(0, 0)) : 0;
}

AnykSheet BuildPtgszlah(TDM& dm, const QDate& day, const std::vector<PtgszlahInvoice>& invoices)
{
    AnykSheet sheet;
    sheet.form = QStringLiteral("PTGSZLAH");
    const auto code = [&](const QString& name) { return dm.ANYK_GetSorszam_MezoNev(name); };
    const auto stored = [&](const char* name) { return dm.GetANYKMezo(QString::fromUtf8(name)); };
    QStringList& out = sheet.lines;
    out << code(QStringLiteral("adószám")) + u'=' + stored("adószám").remove(u'-');
    for (const char* name : kFirmFields) {
        const QString v = stored(name);
        if (!v.isEmpty()) out << code(QString::fromUtf8(name)) + u'=' + v;
    }
    out << code(QStringLiteral("kezdő_dátum")) + u'=' + shortDateDigits(IniFunct::MonthStart(day));
    out << code(QStringLiteral("záró_dátum")) + u'=' + shortDateDigits(IniFunct::MonthEnd(day));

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
            out << dm.ANYK_GetSorszam_SorOszlop(row, column) + p + value;
        };
        cell(1, inv.bizonylatszam);
        cell(2, inv.sztornozottKod != 0 ? QStringLiteral("SZN") : QStringLiteral("NOR"));
        if (inv.sztornozottKod != 0) {
            QString cancelled;
            dm.GetSQLResult(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1"), cancelled,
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

EszigSelection EszigSelection::defaults(const QDate& today)
{
    const QDate d = today.addDays(-35);
    EszigSelection s;
    s.year = d.year();
    s.quarter = std::max(1, d.month() / 3);
    return s;
}

std::vector<EszigLine> EszigLines(TDM& dm, const EszigSelection& sel)
{
    const QDate first(sel.year, sel.quarter * 3 - 2, 1);
    const QDate last = IniFunct::MonthEnd(QDate(sel.year, sel.quarter * 3, 1));
    QString sql = QStringLiteral(
        "SELECT rmf.kelte, rmf.bizonylatszam, bf.partner_adoszam, bf.partner_nev, bf.partner_telepules, bf.partner_cim, "
        "rm.megjegyzes, rm.mennyiseg, coalesce(rmf.sztornozott_bizonylat_kod, 0), coalesce(rmf.sztornozo_bizonylat_kod, 0) "
        "FROM raktar_mozgas rm "
        "LEFT JOIN raktar_mozgas_fej rmf ON rmf.kod = rm.fej_kod "
        "LEFT JOIN bizonylatszoveg_fej bf ON bf.fej_kod = rmf.kod "
        "WHERE szigoruszamadasu_nyomtatvany = 1 AND rmf.datum >= $1 AND rmf.datum <= $2");
    if (sel.excludeBuyBack)
        sql += QStringLiteral(" and ((rm.mennyiseg > 0) or (not (coalesce(rmf.sztornozo_bizonylat_kod, 0) = 0 "
                              "and coalesce(rmf.sztornozott_bizonylat_kod, 0) = 0)))");
    if (sel.excludeStorno)
        sql += QStringLiteral(" and (coalesce(rmf.sztornozo_bizonylat_kod, 0) = 0 "
                              "and coalesce(rmf.sztornozott_bizonylat_kod, 0) = 0)");
    // One order, so that the same quarter always gives the same pages.
    sql += QStringLiteral(" ORDER BY rmf.kelte, rmf.bizonylatszam, rm.kod");
    const platform::db::Result r = dm.ZConnection.exec(sql, {QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(0, 0))});
    std::vector<EszigLine> out;
    const auto text = [&](int row, int col) { return r.isNull(row, col) ? QString() : r.asString(row, col); };
    for (int i = 0; i < r.rowCount(); ++i) {
        EszigLine l;
        l.kelte = r.isNull(i, 0) ? QDate() : r.asDate(i, 0);
        l.bizonylatszam = text(i, 1);
        l.adoszam = text(i, 2);
        l.nev = text(i, 3);
        l.telepules = text(i, 4);
        l.cim = text(i, 5);
        l.megjegyzes = text(i, 6);
        l.mennyiseg = r.isNull(i, 7) ? platform::Decimal(0) : r.asDecimal(i, 7);
        l.sztornozottKod = int(r.asInteger(i, 8));
        l.sztornozoKod = int(r.asInteger(i, 9));
        out.push_back(std::move(l));
    }
    return out;
}

qint64 SerialNumber(const QString& serial)
{
    bool ok = false;
    const qint64 v = serial.mid(1).trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

EszigBuild BuildEszig(TDM& dm, const EszigSelection& sel, const std::vector<EszigLine>& lines)
{
    constexpr int kEszigRows = 15;
    EszigBuild b;
    b.sheet.form = QStringLiteral("ESZIG");
    QStringList& out = b.sheet.lines;
    const auto code = [&](const char* name) { return dm.ANYK_GetSorszam_MezoNev(QString::fromUtf8(name)); };
    const platform::db::Result t = dm.ZConnection.exec(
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

    int page = 0, row = 0;
    for (const EszigLine& l : lines) {
        if (page == 0 || row == kEszigRows) {
            ++page;
            row = 0;
            const QString p = u'[' + QString::number(page) + QStringLiteral("]=");
            out << code("időszak") + p + QString::number(sel.year);
            out << code("___114") + p + QString::number(sel.quarter);
            out << code("név_a") + p + owner(1);
            out << code("adószám_a") + p + ownerTax;
        }
        ++row;
        const QString p = u'[' + QString::number(page) + QStringLiteral("]=");
        const auto cell = [&](int column, const QString& value) {
            out << dm.ANYK_GetSorszam_SorOszlop(row, column) + p + value;
        };
        IniFunct::Tszszbadatok pad = IniFunct::ParseSzszbAdatok(l.megjegyzes);
        if (SerialNumber(pad.szszb_szam2) < SerialNumber(pad.szszb_szam1)) std::swap(pad.szszb_szam1, pad.szszb_szam2);
        // Sheets per pad; a quantity of 0 gives 0 sheets and the warning.
        const platform::Decimal qty = l.mennyiseg.rounded(0, platform::RoundingMode::HalfEven);
        const platform::Decimal span(SerialNumber(pad.szszb_szam2) - SerialNumber(pad.szszb_szam1) + 1);
        const qint64 sheets = qty.isZero() ? 0 : (span / qty).rounded(0, platform::RoundingMode::HalfEven).abs().toInt64();
        cell(1, l.kelte.toString(QStringLiteral("yyyy.MM.dd.")).remove(u'.'));
        cell(2, l.bizonylatszam);
        cell(3, QString(l.adoszam).remove(u'-'));
        cell(4, l.nev.left(40));
        cell(5, (l.telepules + QStringLiteral(", ") + l.cim).left(50));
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
