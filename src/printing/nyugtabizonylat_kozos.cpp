/*
 * Holds what the receipt layouts share: the header query as a list of lines, the receipt settings,
 * lenient field and number reading, and the loading of text into a report control. The query stays
 * a list so that a caller can swap a single line, such as the one FejFromSor builds, which makes
 * the order of the lines part of the contract. Text is tried as RTF first and falls back to
 * escaped plain text.
 */
#include "printing/nyugtabizonylat_kozos.h"

#include <QtCore/QFile>

#include "data/dm_connection.h"
#include "data/document_lookups.h"
#include "data/temp_folder.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

namespace printing {

// Both variants return 21 lines with the same indexes, because the invoice-only columns are
// appended to existing lines. The from line is at index 18, and the caller must bind the kod
// parameter.
QStringList headerQueryLines(bool invoiceColumns)
{
    // Each fragment brings its own comma, placed to suit its line: trailing where the select list
    // goes on, leading on the last column line.
    const auto only = [invoiceColumns](const char* columns) {
        return invoiceColumns ? QString::fromLatin1(columns) : QString();
    };
    return {QStringLiteral("select rm.*,"),
            QStringLiteral("   bsz.partner_nev as nev,") + only(" bsz.gyujtoszamla_formatum_szallito,"),
            QStringLiteral("   bsz.partner_orszag as orszag,"),
            QStringLiteral("   bsz.partner_iszam as iszam,"),
            QStringLiteral("   bsz.partner_telepules as telepules,"),
            QStringLiteral("   bsz.partner_cim as cim,"),
            QStringLiteral("   bsz.partner_adoszam as adoszam,"),
            QStringLiteral("   bsz.mozgasnem_nev as mozgasnem,"),
            QStringLiteral("   bsz.fizetesmod_nev as fizetesmod_szla,"),
            QStringLiteral("   bsz.munkatars_nev as atvevo,"),
            QStringLiteral("   bsz.partner_eng_szam as eng_szam,"),
            QStringLiteral("   bsz.partner_ostermeloi_szam as ostermeloi_szam,"),
            QStringLiteral("   bsz.fizetesmod_zaradek as fizetesmod_zaradek,"),
            QStringLiteral("   bsz.partner_postacim_nev as postacim_nev,"),
            QStringLiteral("   bsz.partner_postacim_orszag as postacim_orszag,"),
            QStringLiteral("   bsz.partner_postacim_iszam as postacim_iszam,"),
            QStringLiteral("   bsz.partner_postacim_telepules as postacim_telepules,")
                + only(" bsz.partner_kedvezmeny_megj_tiltasa,"),
            QStringLiteral("   bsz.partner_postacim_cim as postacim_cim, bsz.kiallito_sorok, bsz.vevo_sorok")
                + only(", bsz.egyedi_zaradek"),
            QStringLiteral("  from raktar_mozgas_fej rm, bizonylatszoveg_fej bsz"),
            QStringLiteral("  where rm.kod = bsz.fej_kod"),
            QStringLiteral("    and rm.kod = :kod")};
}

} // namespace printing

namespace printing::nyugta {

QString Elotag(int prev) { return prev == 1 ? QStringLiteral("_prev_") : QString(); }

// Both markers take the same prefix: prev 1 reads _prev_raktar_mozgas_fej and
// _prev_bizonylatszoveg_fej. The aliases rm and bsz stay, so the other query lines fit either pair
// of tables.
QString FejFromSor(int prev)
{
    return QStringLiteral("  from %1raktar_mozgas_fej rm, %1bizonylatszoveg_fej bsz").arg(Elotag(prev));
}

QStringList FejSablon() { return headerQueryLines(false); }

Beallitasok OlvasBeallitasok(TDM& dm)
{
    Beallitasok s;
    const auto r = mainConnectionOf(dm).exec(
        QStringLiteral("SELECT coalesce(nyugta_cime, '') AS nyugta_cime, "
                       "coalesce(nyugta_peldanyszam, 0) AS nyugta_peldanyszam, nyugta_allandoszoveg, "
                       "coalesce(nyugta_alapegysegar_feltuntetes, 0) AS nyugta_alapegysegar_feltuntetes "
                       "FROM _setup_main ORDER BY kod LIMIT 1"));
    // With no settings row the struct keeps its defaults.
    if (r.rowCount() > 0) {
        s.nyugta_cime = r.asString(0, QStringLiteral("nyugta_cime"));
        s.nyugta_peldanyszam = r.value(0, QStringLiteral("nyugta_peldanyszam")).toInt();
        const QString szoveg = QStringLiteral("nyugta_allandoszoveg");
        // This column is not coalesced in the query, so null is turned into an empty array here.
        s.nyugta_allandoszoveg = r.isNull(0, szoveg) ? QByteArray() : r.value(0, szoveg).toByteArray();
        s.nyugta_alapegysegar_feltuntetes = r.value(0, QStringLiteral("nyugta_alapegysegar_feltuntetes")).toInt();
    }
    const auto t = mainConnectionOf(dm).exec(QStringLiteral("SELECT coalesce(adoszam, '') FROM tulajdonos ORDER BY kod LIMIT 1"));
    if (t.rowCount() > 0) s.tulajdonosAdoszam = t.asString(0, 0);
    return s;
}

// Whole numbers are read from their text; anything else goes through a decimal and loses its
// fraction, so 12.9 gives 12.
int Egesz(const QVariant& v)
{
    bool ok = false;
    const int i = v.toString().trimmed().toInt(&ok);
    return ok ? i : int(platform::report::decimalOf(v).truncated().toInt64());
}

QString Szoveg(platform::db::Dataset& ds, const char* mezo)
{
    // A column the query does not have reads as empty text and raises no error.
    platform::db::Field* f = ds.findField(QString::fromLatin1(mezo));
    return f ? f->asString() : QString();
}

QString ErvenytelenitoMegjegyzes(TDM& dm, int sztornozott)
{
    // Code 0 means that no document is being cancelled, so there is no note and no lookup.
    if (sztornozott == 0) return {};
    return QStringLiteral("Ez az okirat érvényteleníti a ") + dmdoc::GetFobizonylat(mainConnectionOf(dm), sztornozott) + QStringLiteral(" számú számlát!");
}

void SetSzoveg(platform::report::Control& control, const QString& text)
{
    // Text that looks like RTF but fails to convert falls through and is shown as plain text.
    if (text.trimmed().startsWith(QLatin1String("{\\rtf")) && platform::report::setRichTextFromRtf(control, text.toUtf8()))
        return;
    control.caption = PlainHtml(text);
}

QString PlainHtml(const QString& text)
{
    // Without fonts of its own, so that the control's font holds.
    QString t = text;
    // The CR LF pair must go first; replacing the single CR before it would turn one line end into
    // two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Escaping comes before the break tags are inserted, otherwise the tags themselves would be
    // escaped and printed.
    return t.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

// Passes the text through a file in the temp folder and loads the control from what is read back.
// The name is appended directly, so the folder path must end in a separator.
void BetoltAllandoSzoveg(platform::report::Control& control, const QByteArray& rtf, const QString& fileName)
{
    control.caption.clear();
    const QString path = IniFunct::GetTempDir() + fileName;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // By now the caption is already cleared, so a failed write leaves the control empty.
        throw std::runtime_error(QStringLiteral("A fájl nem írható: %1").arg(path).toStdString());
    }
    f.write(rtf);
    f.close();
    QFile in(path);
    QByteArray back;
    if (in.open(QIODevice::ReadOnly)) back = in.readAll();
    in.close();
    // Removed before the conversion, so the file does not stay behind if that fails.
    QFile::remove(path);
    if (!platform::report::setRichTextFromRtf(control, back)) control.caption = PlainHtml(QString::fromUtf8(back));
}

} // namespace printing::nyugta
