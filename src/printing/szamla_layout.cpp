/*
 * Builds, fills, prints, mails and archives a document of the invoice family. Elokeszit() creates
 * the queries and the report in epit(), then QuickRepBeforePrint() reads settings and partner,
 * opens the queries and adjusts the design to the data. The laid-out copies, the copy-number claim
 * and the setup values live in members, so Print_all(), the archive export and the title marking
 * work on the same state. Derived layouts supply query lines, setting names and hooks. The query
 * lines are patched by fixed index, so a template must keep its table and key lines where the code
 * expects them.
 */
#include "printing/szamla_layout.h"

#include <cmath>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include "data/mail_service.h"
#include "data/dm_connection.h"
#include "data/document_texts.h"
#include "data/info_lookups.h"
#include "data/lang_service.h"
#include "data/print_support.h"
#include "data/user_layouts.h"
#include "data/document_lookups.h"
#include "data/sql_helpers.h"
#include "data/document_kinds.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_payment_qr.h"
#include "data/ini_funct_process.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/ini_funct_themes.h"

#include "data/services.h"
#include "data/z_query.h"
#include "platform/db/dataset.h"
#include "platform/report/painter.h"
#include "platform/report/text_metrics.h"
#include "printing/nyugtabizonylat_kozos.h"
#include "printing/print_settings.h"
#include "printing/print_windows.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;
using platform::report::Document;

namespace {

Decimal dec(const QVariant& v) { return platform::report::decimalOf(v); }

// Reads a database or settings value as an integer, with 0 for an invalid or null one, so callers
// can compare against 0 without testing first. Text that is no plain integer goes through Decimal
// and loses its fraction: "16" gives 16 directly, "3.75" gives 3.
int toInt(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const int i = v.toString().trimmed().toInt(&ok);
    if (ok) return i;
    return int(dec(v).truncated().toInt64());
}

// A temporary file that goes away with the scope.
struct TempFile {
    QString path;
    explicit TempFile(const QString& ext) : path(IniFunct::GetTempFileNameExt(ext)) {}
    ~TempFile()
    {
        // The path can be empty when no temporary name was obtained, and the callers test for
        // that. The file is deleted when the enclosing block ends, also after an exception, so
        // nothing may use the path later than that.
        if (!path.isEmpty()) QFile::remove(path);
    }
};

// Hourglass cursor for the steps of a print (only where there is a screen).
struct BusyCursor {
    // Remembers whether this object really pushed a cursor. Qt keeps override cursors on a stack,
    // so restoring without a matching push would take away a cursor that someone else had set.
    bool on = false;
    BusyCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            on = true;
        }
    }
    ~BusyCursor()
    {
        if (on) QGuiApplication::restoreOverrideCursor();
    }
};

} // namespace

// Nothing is built here. The queries and the report come into being in epit(), which is why Fej(),
// Tetel(), Sav() and Elem() test their pointers before using them.
SzamlaLayout::SzamlaLayout(TDM& dm, QString className) : m_dm(dm), m_className(std::move(className)) {}

SzamlaLayout::~SzamlaLayout() = default;

// The table name prefix for the query lines: "_prev_" when Prev is 1, otherwise empty. With it
// TetelTablaSor() reads from _prev_raktar_mozgas and _prev_bizonylatszoveg, without it from
// raktar_mozgas and bizonylatszoveg.
QString SzamlaLayout::P() const { return Prev == 1 ? QStringLiteral("_prev_") : QString(); }

// Turns a text into a piece of a file name. Spaces become underscores, dots disappear, and what is
// not a letter, digit, underscore or hyphen becomes an underscore: "A. B/C" ends as "A_B_C".
// Accented letters stay, as QChar counts them as letters. The extension must be added afterwards,
// because its dot would be removed here.
QString SzamlaLayout::BiztonsagosNev(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char(' '), QLatin1Char('_'));
    s.remove(QLatin1Char('.'));
    for (QChar& c : s)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-'))) c = QLatin1Char('_');
    return s;
}

// Slashes are replaced before the general cleaning, which would otherwise make underscores of
// them: "A/12" becomes "A-12" and not "A_12".
QString SzamlaLayout::SzamNev(const QString& bizonylatszam)
{
    QString s = bizonylatszam;
    s.replace(QLatin1Char('/'), QLatin1Char('-'));
    return BiztonsagosNev(s);
}

// ---- templates ---------------------------------------------------------------

QStringList SzamlaLayout::FejSablon() const
{
    // Four free lines for the layouts that add conditions.
    return headerQueryLines(true) + QStringList{QString(), QString(), QString(), QString()};
}

QStringList SzamlaLayout::TetelSablon() const { return AlapTetelSablon(); }

// The short header query with the entry at index 17 taken from the full one. Both lists need at
// least 18 entries, and nyitLekerdezesek() later overwrites the entries at 18 and 20, so the short
// form has to keep the same positions.
QStringList SzamlaLayout::RovidFejSablon()
{
    QStringList l = headerQueryLines(false);
    l[17] = headerQueryLines(true)[17];
    return l;
}

// The table line is at index 1, and TetelTablaSorSzama() has to name that index, because
// nyitLekerdezesek() replaces the entry there. A template that puts more lines in front shifts it:
// Egyedi67TetelSablon() has four blank entries after the select, so its table line is at index 5.
// The sort keeps the lines of one VAT key together, then orders by original delivery date, with
// positive amounts before negative ones.
QStringList SzamlaLayout::AlapTetelSablon()
{
    return {
        QStringLiteral("select rm.*, bsz.*, afa_kulcs.afakulcs as AFA_szazalek, afa_kulcs.mentes as AFA_mentes, "
                       "sign(rm.netto_arbevetel) as elojel, get_egyedi_megjegyzes(rm.kod, :prev)||'' as egyed_info"),
        QStringLiteral("  from raktar_mozgas rm, bizonylatszoveg bsz, afa_kulcs"),
        QStringLiteral("  where rm.kod = bsz.sor_kod"),
        QStringLiteral("   and rm.afakulcs = afa_kulcs.kod"),
        QStringLiteral("   and rm.fej_kod = :kod and fobizonylaton_nem_jelenik_meg = 0"),
        QStringLiteral("   order by rm.afakulcs asc, rm.eredeti_szallito_telj_datum asc, sign(rm.netto_arbevetel) desc, rm.kod asc"),
    };
}

// The inner select reduces the lines to one row for each pair of VAT key and sign, and the outer
// one counts the signs of a key. Lines of +100, +50 and -20 under one key give two inner rows, so
// elojel_db is 2. The table line at index 3 is replaced in QuickRepBeforePrint() before the query
// is opened.
QStringList SzamlaLayout::ElojelSablon() const
{
    return {
        QStringLiteral("select afakulcs, count(elojel_db) as elojel_db"),
        QStringLiteral(" from"),
        QStringLiteral("   (select rm.afakulcs, sign(rm.netto_arbevetel) as elojel_db"),
        QStringLiteral("     from _prev_raktar_mozgas rm"),
        QStringLiteral("     where rm.fej_kod = :kod and fobizonylaton_nem_jelenik_meg = 0"),
        QStringLiteral("     group by 1,2"),
        QStringLiteral("     order by rm.afakulcs) as main"),
        QStringLiteral(" group by 1"),
    };
}

// A starting text only: TermekdijSorra() replaces the entries at index 1 and 2, so that the query
// fetches the fees of the whole document at once instead of those of a single line.
QStringList SzamlaLayout::TermekdijSablon() const
{
    return {
        QStringLiteral("select rmtd.*"),
        QStringLiteral("  from raktar_mozgas_termekdij rmtd"),
        QStringLiteral("  WHERE rmtd.rm_kod = :rm_kod"),
        QStringLiteral("   order by rmtd.kod"),
    };
}

// A simpler line query with the table line still at index 1. It selects neither egyed_info, which
// tetelSzamitott() can do without, nor elojel, which tetelSzamitott() reads as soon as m_gf2 is
// set. With nyomtatottSorok false the lines flagged as not appearing on the main document are
// included too.
QStringList SzamlaLayout::EgyszeruTetelSablon(bool nyomtatottSorok)
{
    return {
        QStringLiteral("select rm.*, bsz.*, afa_kulcs.afakulcs as AFA_szazalek, afa_kulcs.mentes as AFA_mentes"),
        QStringLiteral("  from raktar_mozgas rm, bizonylatszoveg bsz, afa_kulcs"),
        QStringLiteral("  where rm.kod = bsz.sor_kod"),
        QStringLiteral("   and rm.afakulcs = afa_kulcs.kod"),
        nyomtatottSorok ? QStringLiteral("   and rm.fej_kod = :kod and fobizonylaton_nem_jelenik_meg = 0")
                        : QStringLiteral("   and rm.fej_kod = :kod"),
        QStringLiteral("   order by rm.afakulcs, rm.kod"),
    };
}

// An item text for layouts that replace the one from tetelSzamitott(). It differs from that one in
// detail: the EKÁER number follows without a separator, and no points are added. When nev_teljes
// is empty the text comes from GetMasodik_sor() for the given kind.
QString SzamlaLayout::MasodikSorEkaerrel(Dataset& ds, const QString& fajta) const
{
    const QString teljes = nyugta::Szoveg(ds, "nev_teljes");
    QString sor = !teljes.isEmpty() ? teljes + nyugta::Szoveg(ds, "megjegyzes").trimmed() + QStringLiteral(" ")
                                          + nyugta::Szoveg(ds, "egyed_info")
                                    : textsOf(m_dm).GetMasodik_sor(ds, fajta, Prev);
    const QString ekaer = nyugta::Szoveg(ds, "ekaer_szam");
    if (!ekaer.isEmpty()) sor += QStringLiteral("EKÁER szám:") + ekaer;
    return sor;
}

// Puts the paid stamp back to its fixed height on the page, undoing the raise that
// QuickRepBeforePrint() applies for a footer picture. It therefore has to run after that step. A
// stamp that is switched off is left alone, since its width was set to 0.
void SzamlaLayout::BelyegzoEmelesNelkul()
{
    Control* s = Elem(QStringLiteral("QRImage_fizetve"));
    if (!s || !s->enabled) return;
    const bool posta = BeallitasInt(QStringLiteral("szamla_postacimzes")) == 1;
    s->setPixelGeometry(platform::report::mmToPx(s->geometry.left()), posta ? 892 : 1036, 151,
                        platform::report::mmToPx(s->geometry.height()));
}

// Recalculates the discount percentage from the unrounded base. tetelSzamitott() rounds the base
// before testing it for zero, so a very small base gives 0 there but a real percentage here. Net
// 80 with a discount of 20 gives 20 / 100 * 100 = 20. Both the number and its printed text are
// set, because the text was made from the earlier value.
void SzamlaLayout::KedvezmenyKerekitesNelkul(Dataset& ds)
{
    const Decimal kedvezmeny = ds.fieldByName(QStringLiteral("netto_kedvezmeny")).asDecimal();
    const Decimal alap = ds.fieldByName(QStringLiteral("netto_arbevetel")).asDecimal() + kedvezmeny;
    const Decimal szazalek = alap.isZero() ? Decimal(0) : kedvezmeny / alap * Decimal(100);
    ds.fieldByName(QStringLiteral("kedvezmeny_szazalek")).setAsDecimal(szazalek);
    ds.fieldByName(QStringLiteral("kedv")).setValue(szazalek.toHungarian(2) + QStringLiteral(" %"));
}

// Serves as a line of the item query and also as the middle of the EXISTS statement in
// nyitLekerdezesek(). The leading spaces matter in the second use, where the text directly follows
// "SELECT 1". The VAT table takes no prefix, so a draft reads the same rates as a final document.
QString SzamlaLayout::TetelTablaSor() const
{
    return QStringLiteral("  from ") + P() + QStringLiteral("raktar_mozgas rm, ") + P()
           + QStringLiteral("bizonylatszoveg bsz, afa_kulcs");
}

// Builds the control names of one label row in the order that QuickRepBeforePrint() expects:
// label, separator, translation and, when asked for, the value behind them.
QStringList SzamlaLayout::Lanc(int kulcs, bool ertekkel)
{
    QStringList l{QStringLiteral("QRLabel_%1").arg(kulcs), QStringLiteral("QRLabel_%1_slash").arg(kulcs),
                  QStringLiteral("QRLabel_%1_lang").arg(kulcs)};
    if (ertekkel) l << QStringLiteral("QRLabel_%1_after").arg(kulcs);
    return l;
}

// Each entry is one row to be laid out from left to right. The first three names are required,
// since the chaining loop in QuickRepBeforePrint() reads them by index without checking the size;
// the fourth, the value, is optional. A control missing from the design is allowed.
std::vector<QStringList> SzamlaLayout::SorLancok() const
{
    return {
        {QStringLiteral("QRLabel_10005"), QStringLiteral("QRLabel_per_kiallito"), QStringLiteral("QRLabel_10005_lang")},
        {QStringLiteral("QRLabel_10010"), QStringLiteral("QRLabel_per_vevo"), QStringLiteral("QRLabel_10010_lang")},
        {QStringLiteral("QRLabel_10001"), QStringLiteral("QRLabel_per_lap"), QStringLiteral("QRLabel_10001_lang"),
         QStringLiteral("QRSysData_lap")},
        {QStringLiteral("QRLabel_10140"), QStringLiteral("QRLabel_per_kedvezmeny"), QStringLiteral("QRLabel_10140_lang"),
         QStringLiteral("QRLabel_kedvezmeny_ertek")},
    };
}

void SzamlaLayout::OldalBeallitas(Report& r)
{
    r.setPaper(platform::report::PaperSize::A4);
    r.setOrientation(platform::report::Orientation::Portrait);
}

// ---- titles ------------------------------------------------------------------

QString SzamlaLayout::CimAlap() const
{
    return toInt(Fej(QStringLiteral("bizonylat_fajta"))) == 16 ? QStringLiteral("ELŐLEGSZÁMLA")
                                                               : QStringLiteral("SZÁMLA");
}

// The cases are tested in order of precedence: a cancelling document first, then a negative total,
// then a correction of a source document of kind 5. It reads the header and, through VanTetel(),
// the lines, so the queries must have been opened before.
QString SzamlaLayout::Cim() const
{
    const QString base = CimAlap();
    if (toInt(Fej(QStringLiteral("sztornozott_bizonylat_kod"))) != 0) {
        if (VanTetel()) return QStringLiteral("ÉRVÉNYTELENÍTŐ ") + base;
        // The legal term takes the instrumental case of the document's name.
        QString ragozott = base;
        // The last letter of the base title is cut and the ending supplies the long vowel:
        // "SZÁMLA" becomes "SZÁML" and then "SZÁMLÁVAL EGY TEKINTET ALÁ ESŐ OKIRAT". A CimAlap()
        // that does not end in "A" would come out wrong.
        ragozott.chop(1);
        return ragozott + QStringLiteral("ÁVAL EGY TEKINTET ALÁ ESŐ OKIRAT");
    }
    // The total is rounded to whole units before its sign is tested, so a small negative remainder
    // that rounds to zero does not turn the document into a credit note.
    if (dec(Fej(QStringLiteral("brutto_arbevetel_vegosszeg"))).rounded(0, platform::RoundingMode::HalfUp).isNegative())
        return QStringLiteral("JÓVÁÍRÓ ") + base;
    if (toInt(Fej(QStringLiteral("forras_bizonylat_kod"))) != 0 && toInt(Fej(QStringLiteral("forras_bizonylat_fajta"))) == 5)
        return QStringLiteral("HELYESBÍTŐ ") + base;
    return base;
}

// Uses the same split as Cim(): a cancelling document with lines says that it cancels the other
// one, and one without lines that it modifies it. The key 0 means that nothing is cancelled, and
// the text stays empty.
QString SzamlaLayout::SztornoMegjegyzes() const
{
    const int sz = toInt(Fej(QStringLiteral("sztornozott_bizonylat_kod")));
    if (sz == 0) return {};
    const QString szam = dmdoc::GetFobizonylat(mainConnectionOf(m_dm), sz);
    return VanTetel() ? QStringLiteral("Ez az okirat sztornózza a ") + szam + QStringLiteral(" számú bizonylatot!")
                      : QStringLiteral("Ez az okirat módosítja a ") + szam + QStringLiteral(" számú bizonylatot!");
}

QString SzamlaLayout::SztornoMondat(const QString& ez, const QString& azt) const
{
    const int sz = Fej(QStringLiteral("sztornozott_bizonylat_kod")).toInt();
    if (sz == 0) return {};
    return QStringLiteral("Ez a ") + ez + QStringLiteral(" sztornózza a ") + dmdoc::GetFobizonylat(mainConnectionOf(m_dm), sz)
           + QStringLiteral(" számú ") + azt + QLatin1Char('!');
}

// ---- data ----------------------------------------------------------------------

QVariant SzamlaLayout::Fej(const QString& field) const
{
    // A closed or empty query and an unknown field all give an invalid QVariant. Callers rely on
    // this: toInt() makes 0 of it and toString() an empty text, so a missing column reads like an
    // empty one.
    if (!m_fej || !m_fej->isActive() || m_fej->isEmpty()) return {};
    platform::db::Field* f = m_fej->findField(field);
    return f ? f->value() : QVariant();
}

// Reads from the current row of the line query, so the result depends on where the report stands
// while printing. The empty cases are handled as in Fej().
QVariant SzamlaLayout::Tetel(const QString& field) const
{
    if (!m_tetel || !m_tetel->isActive() || m_tetel->isEmpty()) return {};
    platform::db::Field* f = m_tetel->findField(field);
    return f ? f->value() : QVariant();
}

// Layouts that print no lines keep the line query closed, and for them the answer comes from the
// EXISTS check in nyitLekerdezesek(). Either way the result is right only after that method has
// run for the current document.
bool SzamlaLayout::VanTetel() const
{
    if (!SorokatNyomtat()) return m_vanSor;
    return m_tetel && m_tetel->isActive() && !m_tetel->isEmpty();
}

// QuickRepBeforePrint() stores the column names in lower case, so the lookup has to lower its key
// as well. An unknown column gives an invalid value, which BeallitasInt() reads as 0, that is,
// switched off.
QVariant SzamlaLayout::Beallitas(const QString& column) const { return m_setup.value(column.toLower()); }

int SzamlaLayout::BeallitasInt(const QString& column) const { return toInt(Beallitas(column)); }

Band* SzamlaLayout::Sav(const QString& name) const { return m_report ? m_report->band(name) : nullptr; }

Control* SzamlaLayout::Elem(const QString& name) const { return m_report ? m_report->control(name) : nullptr; }

// The label counts on from the copies claimed by earlier prints. With elozo at 2, the second copy
// of this run is 2 + 2, "4. példány". A preview has no copy number and prints nothing here.
QString SzamlaLayout::PeldanyJeloles() const
{
    if (m_preview || !m_report) return {};
    return QString::number(std::max(1, m_report->currentCopy) + m_foglalas.elozo) + QStringLiteral(". példány");
}

QVariant SzamlaLayout::setupErtek(const QString& column) const { return Beallitas(column); }

// ---- building ------------------------------------------------------------------

void SzamlaLayout::epit()
{
    // Queries first: the design binds to them.
    m_termekdijForras.reset();
    // The data sources were built on references to the queries and the report holds a pointer to
    // one of them, so they are dropped before the assignments below destroy the old query objects.
    m_tetelForras.reset();
    m_fejForras.reset();
    m_report.reset();
    auto query = [this](const QString& name, const QStringList& lines) {
        auto q = std::make_unique<TZReadOnlyQuery>(&mainConnectionOf(m_dm));
        q->setName(name);
        q->sql().setLines(lines);
        return q;
    };
    m_fej = query(QStringLiteral("Raktar_mozgas_fejZReadOnlyQuery"), FejSablon());
    m_tetel = query(QStringLiteral("Raktar_mozgasZReadOnlyQuery"), TetelSablon());
    m_elojel = query(QStringLiteral("ElojelZReadOnlyQuery"), ElojelSablon());
    m_termekdij = query(QStringLiteral("raktar_mozgas_termekdijZReadOnlyQuery"), TermekdijSablon());

    // The calculated fields are added before the queries open and before Tervez() runs.
    // fejSzamitott() and tetelSzamitott() write them by name, so a field that a handler sets has
    // to be listed here.
    for (const char* f : {"zaradek", "zaradek_langtext", "sztorno_megjegyzes", "fizetesmod_szla_langtext",
                          "forras_bizonylat_leiras", "projekt_zaradek", "projekt_zaradek_langtext", "_prev_bizonylat"})
        m_fej->addCalculatedField(QString::fromLatin1(f), FieldType::String);
    for (const char* f : {"AFA_arbevetel_HUF", "AFA_arbevetel", "kedvezmeny_szazalek", "termekdij_brutto_osszeg"})
        m_tetel->addCalculatedField(QString::fromLatin1(f), FieldType::Decimal);
    for (const char* f : {"Masodik_sor", "mee_langtext", "afa_leiras_langtext", "masodik_sor_langtext", "elojel_leiras",
                          "elojel_leiras_lengtext", "listaar", "deviza", "kedv", "termekdij_csk",
                          "termekdij_csomagolas_neve", "termekdij_atvallalas_sor"})
        m_tetel->addCalculatedField(QString::fromLatin1(f), FieldType::String);
    m_termekdij->addCalculatedField(QStringLiteral("szoveges_sor"), FieldType::String);

    m_fej->events().onCalcFields = [this](Dataset& ds) { fejSzamitott(ds); };
    m_tetel->events().onCalcFields = [this](Dataset& ds) { tetelSzamitott(ds); };
    m_termekdij->events().onCalcFields = [this](Dataset& ds) { termekdijSzamitott(ds); };

    m_fejForras = std::make_unique<platform::report::DatasetSource>(*m_fej);
    m_tetelForras = std::make_unique<platform::report::DatasetSource>(*m_tetel);
    m_termekdijForras = std::make_unique<platform::report::DatasetSource>(*m_termekdij);

    m_report = std::make_unique<Report>(m_className);
    m_report->title = ReportCim();
    // A document without lines is still printed; Cim() and SztornoMegjegyzes() have their own
    // wording for that case.
    m_report->printIfEmpty = true;
    m_report->margins = platform::report::Margins{10, 10, 10, 10};
    m_report->dataSource = m_tetelForras.get();
    m_report->printTime = app::services().printTime;
    // The paper is set before the design is drawn, so that Tervez() already works on a report with
    // its final page size and margins.
    OldalBeallitas(*m_report);
    Tervez(*m_report);
}

void SzamlaLayout::nyitLekerdezesek()
{
    // Header.
    m_fej->close();
    // Index 18 is the table line and index 20 the selection line of the header query. Both are
    // written again on each opening, because the prefix from P() and the way the document is
    // selected can change between prints.
    m_fej->sql().setLine(18, QStringLiteral("  from ") + P() + QStringLiteral("raktar_mozgas_fej rm, ") + P()
                                 + QStringLiteral("bizonylatszoveg_fej bsz"));
    // A number, when given, selects the document instead of its key.
    if (!Bizonylatszam.isEmpty()) {
        m_fej->sql().setLine(20, QStringLiteral("    and rm.bizonylatszam = :bizonylat"));
        m_fej->setParam(QStringLiteral("bizonylat"), Bizonylatszam);
    } else {
        m_fej->sql().setLine(20, QStringLiteral("    and rm.kod = :kod"));
        m_fej->setParam(QStringLiteral("kod"), BizonylatKod);
    }
    m_fej->open();
    // Lines.
    m_tetel->close();
    // For a layout without item lines, one statement delivers both facts the rest of the print
    // needs: how many lines carry an original delivery date, and whether there is a line to be
    // printed at all. The second is kept in m_vanSor for VanTetel().
    if (!SorokatNyomtat()) {
        // The two counts in one statement; the lines stay closed.
        const auto r = mainConnectionOf(m_dm).exec(
            QStringLiteral("SELECT (SELECT COUNT(*) FROM ") + P()
                + QStringLiteral("raktar_mozgas WHERE (not(eredeti_szallito_telj_datum is NULL)) AND fej_kod = $1::int), "
                                 "EXISTS (SELECT 1") + TetelTablaSor()
                + QStringLiteral(" WHERE rm.kod = bsz.sor_kod AND rm.afakulcs = afa_kulcs.kod AND rm.fej_kod = $2::int"
                                 " AND fobizonylaton_nem_jelenik_meg = 0)"),
            {BizonylatKod, toInt(Fej(QStringLiteral("kod")))});
        const int gyujto = r.rowCount() > 0 ? r.asString(0, 0).toInt() : 0;
        m_vanSor = r.rowCount() > 0 && r.value(0, 1).toBool();
        if (Band* g = Sav(QStringLiteral("QRGroup_gyujtoszamla")))
            g->enabled = gyujto > 0 && toInt(Fej(QStringLiteral("gyujtoszamla_formatum_szallito"))) == 1;
        return;
    }
    m_tetel->sql().setLine(TetelTablaSorSzama(), TetelTablaSor());
    m_tetel->setParam(QStringLiteral("prev"), Prev);
    // The key is taken from the header just opened and not from BizonylatKod, so the lines belong
    // to the right document also when it was selected by its number. The header must therefore be
    // open first.
    m_tetel->setParam(QStringLiteral("kod"), toInt(Fej(QStringLiteral("kod"))));
    // A derived layout binds the parameters of its own query lines here, after the common ones and
    // before the query is opened.
    TetelParameterek(*m_tetel);
    if (Band* g = Sav(QStringLiteral("QRGroup_gyujtoszamla")))
        g->enabled = m_gyujtoSorok > 0 && toInt(Fej(QStringLiteral("gyujtoszamla_formatum_szallito"))) == 1;
    m_tetel->open();
}

// Fills the calculated header fields. The clause needs the line query as its second source and is
// left out while that one is closed. The question marks in _prev_bizonylat are what a draft prints
// in place of its number, because QuickRepBeforePrint() binds the number fields to it when Prev is
// not 0.
void SzamlaLayout::fejSzamitott(Dataset& ds)
{
    auto set = [&ds](const char* f, const QVariant& v) { ds.fieldByName(QString::fromLatin1(f)).setValue(v); };
    // The partner and the settings this print read already.
    if (m_tetel && m_tetel->isActive())
        printSupportOf(m_dm).Raktar_mozgas_fejZaradekCalcFields(ds, *m_tetel, {&PartnerInfo, &m_setup});
    set("_prev_bizonylat", QStringLiteral("????????"));
    set("sztorno_megjegyzes", SztornoMegjegyzes());
    const QString nyelv = NyelvKulcs();
    if (!nyelv.isEmpty()) {
        TFizmodInfo fm;
        lookupsOf(m_dm).GetFizmodInfo(toInt(ds.fieldByName(QStringLiteral("fizetesmod_kod")).value()), nyelv, fm);
        set("fizetesmod_szla_langtext", fm.nev);
    }
    // A proforma as the source gives the sentence that the invoice is already settled, and another
    // kind with the Invoice trait gives a plain reference to the predecessor. Other kinds leave
    // the field empty. The proforma test comes first, so its wording wins.
    if (toInt(ds.fieldByName(QStringLiteral("forras_bizonylat_kod")).value()) != 0) {
        const int fajta = toInt(ds.fieldByName(QStringLiteral("forras_bizonylat_fajta")).value());
        const QString forras = ds.fieldByName(QStringLiteral("forras_bizonylat")).asString();
        if (fajta == ::kinds::Fajta::ProformaSzamla)
            set("forras_bizonylat_leiras", QStringLiteral("Ez a számla a ") + forras
                                               + QStringLiteral(" számú proforma számla alapján lett kiállítva, tehát Pénzügyileg már RENDEZVE VAN!"));
        else if (::kinds::has(fajta, ::kinds::KindTrait::Invoice))
            set("forras_bizonylat_leiras",
                QStringLiteral("Ennek a bizonylatnak a ") + forras + QStringLiteral(" számú bizonylat az előzménye!"));
    }
    // The hook of the derived layout runs last, so it can read and overwrite the values set above.
    FejSzamitott(ds);
}

// Fills the calculated fields of one line. The line templates do not select the same columns, so
// optional ones are tested with has() before they are read, while those read directly through f()
// must be in each template that uses this handler.
void SzamlaLayout::tetelSzamitott(Dataset& ds)
{
    auto f = [&ds](const char* n) -> platform::db::Field& { return ds.fieldByName(QString::fromLatin1(n)); };
    auto has = [&ds](const char* n) { return ds.findField(QString::fromLatin1(n)) != nullptr; };
    QString sor;
    if (has("nev_teljes") && !f("nev_teljes").asString().isEmpty())
        sor = f("nev_teljes").asString() + (has("megjegyzes") ? f("megjegyzes").asString().trimmed() : QString())
              + QStringLiteral(" ") + (has("egyed_info") ? f("egyed_info").asString() : QString());
    else
        sor = textsOf(m_dm).GetMasodik_sor(ds, QStringLiteral("5"), Prev);
    if (has("ekaer_szam") && !f("ekaer_szam").asString().isEmpty())
        sor += QStringLiteral("; EKÁER szám:") + f("ekaer_szam").asString();
    if (has("pontertek") && !f("pontertek").asDecimal().isZero())
        sor += QStringLiteral("; Pontok száma mennyiségi egységenként:") + f("pontertek").asDecimal().toString();
    f("Masodik_sor").setValue(sor);

    const Decimal netto = f("netto_arbevetel").asDecimal();
    // The VAT amounts are the difference of gross and net and are not worked out from the rate, so
    // net plus VAT always gives the stored gross.
    f("AFA_arbevetel_HUF").setAsDecimal(f("brutto_arbevetel_HUF").asDecimal() - f("netto_arbevetel_HUF").asDecimal());
    f("AFA_arbevetel").setAsDecimal(f("brutto_arbevetel").asDecimal() - netto);
    const Decimal kedvezmeny = f("netto_kedvezmeny").asDecimal();
    const Decimal alap = netto + kedvezmeny;
    Decimal szazalek(0);
    // The percentage refers to the price before the discount: net 150 with a discount of 50 gives
    // 50 / 200 * 100 = 25. The test on the rounded base avoids dividing by zero and keeps a tiny
    // base from giving a meaningless percentage; in both cases the result stays 0.
    if (!IniFunct::RoundDecimals(1, alap).isZero()) szazalek = kedvezmeny / alap * Decimal(100);
    f("kedvezmeny_szazalek").setAsDecimal(szazalek);

    const QString nyelv = NyelvKulcs();
    if (!nyelv.isEmpty()) {
        TMennyisegiEgysegInfo mee;
        lookupsOf(m_dm).GetMennyisegiEgysegInfo(toInt(f("mee_kod").value()), nyelv, mee);
        f("mee_langtext").setValue(mee.nev);
        TAFAInfo afa;
        lookupsOf(m_dm).GetAFAInfo(toInt(f("afakulcs").value()), nyelv, afa);
        // The caption meant for subtotals is preferred, and the plain name of the VAT key stands
        // in when that caption is empty.
        f("afa_leiras_langtext").setValue(afa.reszosszeg_felirat.isEmpty() ? afa.nev : afa.reszosszeg_felirat);
        TTetelInfo tetel;
        lookupsOf(m_dm).GetTetelInfo(toInt(f("tetel_kod").value()), nyelv, QString(), QStringLiteral("5"), tetel);
        f("masodik_sor_langtext").setValue(tetel.nev);
    }
    f("listaar").setValue(f("lista_egysegar_netto").asDecimal().toHungarian(2));
    f("deviza").setValue(Fej(QStringLiteral("deviza_nev")).toString());
    f("kedv").setValue(szazalek.toHungarian(2) + QStringLiteral(" %"));

    const int tdKod = has("termekdij_kod") ? toInt(f("termekdij_kod").value()) : 0;
    // The fee details are looked up only for a line that has a fee key and is marked active. The
    // amount is the fee per kilogram times the net weight: 50 times 2.5 kg gives 125. Other lines
    // get "0" texts and a zero amount, so the fields hold a defined value either way.
    if (tdKod != 0 && has("termekdij_aktiv") && toInt(f("termekdij_aktiv").value()) == 1) {
        QString csk, nev;
        dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT csk_1||csk_23||'-'||csk_45||'-'||csk_67 FROM termekdij WHERE kod = $1::int"),
                            csk, {tdKod});
        dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT csomagolas_neve FROM termekdij WHERE kod = $1::int"), nev, {tdKod});
        f("termekdij_csk").setValue(csk);
        f("termekdij_csomagolas_neve").setValue(nev);
        f("termekdij_brutto_osszeg").setAsDecimal(f("termekdij_ft_kg").asDecimal() * f("egyedi_67_netto_suly").asDecimal());
    } else {
        f("termekdij_csk").setValue(QStringLiteral("0"));
        f("termekdij_csomagolas_neve").setValue(QStringLiteral("0"));
        f("termekdij_brutto_osszeg").setAsDecimal(Decimal(0));
    }

    // m_gf2 was decided in QuickRepBeforePrint() before the lines were opened, which is why it can
    // be used here. Negative lines belong to the reversals, zero and positive ones to the
    // completed items, and the translated text is picked by the same test.
    if (m_gf2) {
        const bool negativ = toInt(f("elojel").value()) < 0;
        f("elojel_leiras").setValue(negativ ? QStringLiteral("Visszavezetések összesen:")
                                            : QStringLiteral("Teljesített tételek összesen:"));
        if (!nyelv.isEmpty()) {
            QString t;
            langOf(m_dm).GetBizonylat_nyelvInfo(negativ ? 10170 : 10180, QStringLiteral("lang_") + nyelv, t);
            f("elojel_leiras_lengtext").setValue(t);
        }
    }

    if (has("atvallalas_kod")) {
        const QString T = IniFunct::GetTermekdijZaradek(f("atvallalas_kod").asString());
        const Decimal atvallalt = has("atvallalt_osszeg") ? f("atvallalt_osszeg").asDecimal() : Decimal(0);
        // The fee sentence appears when there is a clause text or a positive assumed amount, and
        // the amount is added only when it is above zero. Otherwise the field is not set.
        if (!T.isEmpty() || atvallalt > Decimal(0)) {
            QString s = QStringLiteral("* Környezetvédelmi termékdíj: ") + T;
            if (atvallalt > Decimal(0)) s += QStringLiteral("; átvállalt összeg: ") + atvallalt.toString();
            f("termekdij_atvallalas_sor").setValue(s);
        }
    }
    TetelSzamitott(ds);
}

// Puts one product-fee row into a single readable line. A column that is missing gives an empty
// text instead of an error. The amounts are shown as stored and nothing is multiplied: quantity,
// unit, rate and total each come from their own column.
void SzamlaLayout::termekdijSzamitott(Dataset& ds)
{
    auto s = [&ds](const char* n) {
        platform::db::Field* f = ds.findField(QString::fromLatin1(n));
        if (!f) return QString();
        if (f->type() == FieldType::Decimal || f->type() == FieldType::Float) return f->asDecimal().toString();
        return f->asString();
    };
    QString t = QStringLiteral("|-> környezetvédelmi termékdíj: kód: ") + s("termek_kod_kategoria") + QStringLiteral(" ")
                + s("termekdij_kod") + QStringLiteral("; Díj: ") + s("mennyiseg") + QStringLiteral(" ")
                + s("dijtetel_egysege") + QStringLiteral(" x ") + s("termekdij_dijtetele") + QStringLiteral(" Ft = ")
                + s("termekdij_osszege") + QStringLiteral(" Ft");
    platform::db::Field* atv = ds.findField(QStringLiteral("atvallalt_osszeg"));
    // The bracket is added for a clause code or for an amount other than zero, so a negative
    // amount shows here too, whereas tetelSzamitott() requires it to be positive.
    if (!s("atvallalas_kod").isEmpty() || (atv && !atv->asDecimal().isZero()))
        t += QStringLiteral(" ( ") + IniFunct::GetTermekdijZaradek(s("atvallalas_kod"))
             + QStringLiteral("; átvállalt összeg: ") + s("atvallalt_osszeg") + QStringLiteral(" )");
    ds.fieldByName(QStringLiteral("szoveges_sor")).setValue(t);
}

// ---- the per-print steps -------------------------------------------------------

void SzamlaLayout::TermekdijSorra()
{
    // Shows the product fees of the current line. The query is opened once per print for the whole
    // document, and afterwards only the filter changes, which saves a database round trip for each
    // line.
    TZReadOnlyQuery& q = *m_termekdij;
    if (!m_termekdijNyitva) {
        q.close();
        q.sql().setLine(1, QStringLiteral("    from ") + P() + QStringLiteral("raktar_mozgas_termekdij rmtd "));
        q.sql().setLine(2, QStringLiteral("  WHERE rmtd.rm_kod IN (SELECT kod FROM ") + P()
                               + QStringLiteral("raktar_mozgas WHERE fej_kod = :kod)"));
        q.setParam(QStringLiteral("kod"), BizonylatKod);
        q.setFilter([this](Dataset& ds) { return toInt(ds.fieldByName(QStringLiteral("rm_kod")).value()) == m_termekdijSor; });
        q.open();
        m_termekdijNyitva = true;
    }
    // The filter compares rm_kod with this member, so the member has to be set before the filter
    // is switched off and on again. The toggling makes the filter run anew for the new line.
    // Without lines the value is -1 instead of a line key.
    m_termekdijSor = VanTetel() ? toInt(Tetel(QStringLiteral("kod"))) : -1;
    q.setFiltered(false);
    q.setFiltered(true);
}

void SzamlaLayout::Elokeszit()
{
    epit();
    QuickRepBeforePrint();
    const Control* cim = Elem(CimElem());
    // The finished title is kept without a copy mark. jeloles() builds on it each time, so marking
    // can be repeated or undone. The claim and the cached original belong to the previous print
    // and are cleared here.
    m_alapCim = cim ? cim->caption : QString();
    m_foglalas = {};
    m_eredetiPeldany.reset();
}

// Stores the claim for the copy numbering and sets the title from m_alapCim, not from the present
// caption. A second call thus cannot add " MÁSOLAT" twice, and eredetiPeldany() can pass an empty
// claim to get the unmarked title.
void SzamlaLayout::jeloles(const IniFunct::PeldanyFoglalas& foglalas)
{
    m_foglalas = foglalas;
    if (Control* c = Elem(CimElem()))
        c->caption = foglalas.masolat() ? m_alapCim + QStringLiteral(" MÁSOLAT") : m_alapCim;
}

// Carries the column layout of a heading band over to another band. A data field finds its column
// through the tag it shares with the heading label and takes that label's left edge and width. Tag
// 0 means that it belongs to no column. The enabled flags are combined with "and", so a field that
// was already off stays off.
void SzamlaLayout::OszlopokMasolasa(Band& fej, Band& cel)
{
    printSupportOf(m_dm).CopyReports_bizonylat_items_prop(fej, cel);
    // data fields follow their column's caption too
    for (const auto& c : cel.controls()) {
        if (c->kind == ControlKind::Label || c->tag == 0) continue;
        for (const auto& f : fej.controls())
            if (f->kind == ControlKind::Label && f->tag == c->tag) {
                c->enabled = c->enabled && f->enabled;
                c->geometry.moveLeft(f->geometry.left());
                c->geometry.setWidth(f->geometry.width());
                break;
            }
    }
}

// Fits the freshly built design to one document. The order matters: settings and partner come
// first because later steps ask for them, the sign groups are decided before the lines open, and
// titles, stamp and QR code follow once the header can be read. It needs the report and queries
// from epit().
void SzamlaLayout::QuickRepBeforePrint()
{
    BusyCursor busy; // the wait cursor for the whole layout
    // Settings are read afresh for every print.
    m_setup.clear();
    TZQuery* setup = layoutsOf(m_dm)._setup_mainSQL();
    // The setup query is shared and may be open already, in which case it is refreshed so that a
    // changed setting takes effect with this print.
    if (setup->isActive()) setup->refresh();
    else setup->open();
    if (!setup->isEmpty())
        for (int i = 0; i < setup->fieldCount(); ++i) m_setup.insert(setup->field(i).name().toLower(), setup->field(i).value());

    // The partner's details; with them the count of the lines with an
    // original delivery date, which the lines' group needs.
    const platform::db::Result fejAdat = mainConnectionOf(m_dm).exec(
        QStringLiteral("select partner_kod, (SELECT COUNT(*) FROM ") + P()
            + QStringLiteral("raktar_mozgas WHERE (not(eredeti_szallito_telj_datum is NULL)) AND fej_kod = $1::int) from ")
            + P() + QStringLiteral("raktar_mozgas_fej WHERE kod = $1::int"),
        {BizonylatKod});
    // A document that was not found or has no partner gives an empty key here, and the lookup then
    // goes on with what StrToIntSafe() makes of it. PartnerInfo was not cleared by the last print,
    // so it is reset before it is filled.
    const QString pk = fejAdat.rowCount() > 0 && !fejAdat.isNull(0, 0) ? fejAdat.asString(0, 0) : QString();
    m_gyujtoSorok = fejAdat.rowCount() > 0 ? int(fejAdat.asInteger(0, 1)) : 0;
    PartnerInfo = TPartnerInfo{};
    lookupsOf(m_dm).GetPartnerInfo(IniFunct::StrToIntSafe(pk), 0, 0, PartnerInfo);
    m_report->addressee = IniFunct::StrToIntSafe(pk);
    const QString nyelv = NyelvKulcs();

    // One-line items
    if (EgysorosFajta() != 0 && BeallitasInt(QStringLiteral("egyedi_egysorors_bizonylat")) == 1) {
        // Every printable control of the band goes, not only the captions.
        auto move = [this](const char* from, const char* to) {
            Band* a = Sav(QString::fromLatin1(from));
            Band* b = Sav(QString::fromLatin1(to));
            if (!a || !b) return;
            printSupportOf(m_dm).MoveReports_bizonylat_items(*a, *b);
            // The names are collected first because moveControlTo() takes the controls out of the
            // list that the loop would be walking through.
            QStringList names;
            for (const auto& c : a->controls()) names << c->name;
            for (const QString& n : names) a->moveControlTo(n, *b);
            a->enabled = false;
        };
        // Without a stored column layout the item text takes the place of
        // the classification, before the quantity.
        if (Band* h = Sav(QStringLiteral("HeaderBand2")))
            for (const auto& c : h->controls())
                if (c->tag == TetelNevTag())
                    c->geometry.setWidth(std::max(1.0, c->geometry.width() > 40 ? 22.0 : c->geometry.width()));
        if (Band* h = Sav(QStringLiteral("ChildBand16")))
            for (const auto& c : h->controls())
                if (c->tag == BesorolasTag()) c->enabled = false;
        // The captions of the second item row go into the main heading, its data into the detail
        // band, and the translations likewise. This happens before the stored column layout is
        // applied below, so the moved controls take part in it.
        move("ChildBand16", "HeaderBand2");
        move("ChildBand_masodik_sor", "QRBand_Detail");
        move("ChildBand_Lang2", "ChildBand_Lang9");
        move("ChildBand_Lang5", "ChildBand_lang8");
        if (Band* h = Sav(QStringLiteral("HeaderBand2"))) {
            // The stored column layout is applied to the heading first, and OszlopokMasolasa()
            // then copies the result to the other bands, which keeps data and captions aligned.
            printSupportOf(m_dm).RefresReports_bizonylat_item(EgysorosFajta(), *h);
            for (const QString& t : EgysorosCelok())
                if (Band* b = Sav(t)) OszlopokMasolasa(*h, *b);
        }
        Control* td = Elem(QStringLiteral("QRDBText_szoveges_sor"));
        Control* nev = Elem(QStringLiteral("QRDBText_Masodik_sor"));
        if (td && nev) td->font = nev->font;
    }

    // Creation and print time
    const bool letrehozas = BeallitasInt(QStringLiteral("letrehozas_idopontja_a_bizonylaton")) == 1;
    for (const char* n : {"QRLabel_letrejott", "QRDBText_c_time"})
        if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = letrehozas;
    for (const char* n : {"QRLabel_nyomtatva", "QRSysData_nyomtatva"})
        if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = BeallitasInt(QStringLiteral("nyomtatas_idopontja_a_bizonylaton")) == 1;

    // Shading of the highlighted bands
    Arnyekol({"HeaderBand2", "ChildBand_Lang9", "ChildBand16", "ChildBand_Lang2", "QRBand_GF2", "ChildBand_Lang12",
              "ChildBand12", "ChildBand_Lang6", "QRBand_Summary", "ChildBand_sum2", "ChildBand_Lang7"});

    // Title and copy label as wide as the title band
    const double szelesseg = m_report->pageSize().width() - m_report->margins.left - m_report->margins.right;
    for (const QString& n : {CimElem(), QStringLiteral("QRLabel_peldany")})
        if (Control* c = Elem(n)) c->geometry.setWidth(szelesseg);

    // Background picture
    if (Control* back = Elem(QStringLiteral("QRImageBack"))) {
        const QByteArray kep = Beallitas(QStringLiteral("bizonylat_vizjel")).toByteArray();
        const bool van = !kep.isEmpty();
        if (!van) back->geometry = QRectF();
        else {
            back->setPixelGeometry(37, 37, 720, 1049);
            back->imageBytes = kep;
            back->keepAspect = false;
        }
        // These bands would cover the background picture, so their fill colour is taken away when
        // there is one. This must come after Arnyekol(), which would otherwise shade them again.
        for (const char* n : {"HeaderBand2", "ChildBand_Lang2", "QRBand_Summary", "QRBand_Detail", "ChildBand_masodik_sor"})
            if (Band* b = Sav(QString::fromLatin1(n)); b && van) b->color = QColor();
    }

    // Letterhead picture
    double fejKepMagassag = 0;
    if (Control* kep = Elem(QStringLiteral("QRImage_Felado"))) {
        const bool be = BeallitasInt(QStringLiteral("level_fejresz_tipus")) == 2 && BeallitasInt(QStringLiteral("szamla_level_fejresz")) == 1;
        if (be) {
            kep->enabled = true;
            kep->imageBytes = Beallitas(QStringLiteral("level_fejresz_grafika")).toByteArray();
            const bool nyujt = BeallitasInt(QStringLiteral("level_fejresz_grafika_nyujtas")) == 1;
            kep->keepAspect = !nyujt;
            fejKepMagassag = dec(Beallitas(QStringLiteral("level_fejresz_grafika_magassag"))).toDouble();
            kep->geometry.setHeight(fejKepMagassag);
            kep->geometry.setWidth(190);
        } else {
            kep->enabled = false;
            kep->geometry.setHeight(0);
        }
        // The title band grows with the letterhead picture. At a height of 30 the band is 37.8 and
        // the title starts at 32; without a picture the values are 7.8 and 2.
        if (Band* t = Sav(QStringLiteral("QRBandTitle"))) t->height = fejKepMagassag + 7.8;
        if (Control* c = Elem(CimElem())) c->geometry.moveTop(fejKepMagassag + 2);
    }

    // Footer picture
    double labKepMagassag = 0;
    bool labKep = false;
    if (Band* tul = Sav(QStringLiteral("ChildBand_tulajdonos"))) {
        Control* kep = Elem(QStringLiteral("QRImage_labresz"));
        Control* sor = Elem(QStringLiteral("QRLabel_tulajdonos"));
        labKep = BeallitasInt(QStringLiteral("level_labresz_tipus")) == 2 && BeallitasInt(LabreszKulcs()) == 1;
        if (labKep && kep) {
            kep->enabled = true;
            kep->imageBytes = Beallitas(QStringLiteral("level_labresz_grafika")).toByteArray();
            kep->keepAspect = BeallitasInt(QStringLiteral("level_labresz_grafika_nyujtas")) != 1;
            labKepMagassag = dec(Beallitas(QStringLiteral("level_labresz_grafika_magassag"))).toDouble();
            kep->geometry.setHeight(labKepMagassag);
            if (sor) sor->geometry.moveTop(labKepMagassag + 1);
            tul->height = (sor ? sor->geometry.height() : 0) + labKepMagassag + 1;
        } else {
            // Also reached when the setting asks for a picture but the design has no control for
            // it. Clearing the flag then keeps the paid stamp below from being raised for a
            // picture that is not there.
            labKep = false;
            tul->height = platform::report::pxToMm(12);
            if (sor) sor->geometry.moveTop(0);
            if (kep) {
                kep->enabled = false;
                kep->geometry.setHeight(0);
            }
        }
        if (kep) kep->geometry.setWidth(szelesseg);
        if (sor) {
            sor->geometry.setWidth(szelesseg);
            sor->caption.clear();
        }
    }

    // Quantity total; the copy label shows the copy being printed
    for (const char* n : {"QRLabel_osszesen", "QRExpr_mennyiseg_osszesen", "QRLabel_egys"})
        if (Control* c = Elem(QString::fromLatin1(n)))
            c->enabled = BeallitasInt(QStringLiteral("szamla_egysegek_osszesitese_a_vegosszegsorban")) == 1;
    // The label becomes an expression, evaluated during layout, because one report prints several
    // copies and the number depends on currentCopy at that moment. A fixed caption would show the
    // same number on each.
    if (Control* c = Elem(QStringLiteral("QRLabel_peldany"))) {
        c->kind = ControlKind::ExprMemo;
        c->caption.clear();
        c->expression = [this] { return PeldanyJeloles(); };
    }

    // Constant text
    if (Band* b = Sav(QStringLiteral("ChildBand_allandoszoveg"))) {
        const QByteArray rtf = Beallitas(AllandoSzovegKulcs()).toByteArray();
        const QVariant v = Beallitas(AllandoSzovegKulcs());
        // A setting that is null switches the band off, and the RTF text is only converted when
        // the band is to be printed.
        b->enabled = v.isValid() && !v.isNull();
        if (Control* c = Elem(QStringLiteral("QRRichText_allandoszoveg"))) {
            c->caption.clear();
            if (b->enabled) platform::report::setRichTextFromRtf(*c, rtf);
        }
    }

    // Sign groups
    m_gf2 = false;
    if (ElojelCsoportok()) {
        m_elojel->close();
        m_elojel->sql().setLine(3, QStringLiteral("  from ") + P() + QStringLiteral("raktar_mozgas rm"));
        m_elojel->setParam(QStringLiteral("kod"), BizonylatKod);
        m_elojel->open();
        for (m_elojel->first(); !m_elojel->eof(); m_elojel->next())
            if (m_elojel->fieldByName(QStringLiteral("elojel_db")).asInteger() > 1) m_gf2 = true;
    }
    if (Band* b = Sav(QStringLiteral("QRBand_GF2"))) b->enabled = m_gf2;

    // Header and lines
    nyitLekerdezesek();
    // Makes TermekdijSorra() open its query again, with the prefix and key of this document,
    // instead of filtering the rows of an earlier one.
    m_termekdijNyitva = false;
    OldalBeallitas(*m_report);

    // Numbers of a draft
    auto bind = [this](const char* n, const QString& field) {
        if (Control* c = Elem(QString::fromLatin1(n))) c->field = field;
    };
    // A draft prints the placeholder field in both number positions, a final document its real
    // number.
    const QString szamMezo = Prev != 0 ? QStringLiteral("_prev_bizonylat") : QStringLiteral("Bizonylatszam");
    bind("QRDBText_bizonylatszam", szamMezo);
    bind("QRDBText_bizonylatszam2", szamMezo);
    bind("QRDBText_raktar_mozgas_bizonylat",
         Prev != 0 ? QStringLiteral("_prev_bizonylat") : QStringLiteral("raktar_mozgas_bizonylat"));

    // Discount templates
    if (Control* c = Elem(QStringLiteral("QRExprMemo_kedv")))
        c->caption = Beallitas(QStringLiteral("lang_0000040e")).toString();
    if (!nyelv.isEmpty())
        if (Control* c = Elem(QStringLiteral("QRExprMemo_kedv_langtext"))) {
            // The settings columns are named after the language key, and the key "0" stands for
            // the column ending in 0000040e.
            const QString kulcs = nyelv == QLatin1String("0") ? QStringLiteral("0000040e") : nyelv;
            c->caption = Beallitas(QStringLiteral("lang_") + kulcs).toString();
        }

    // Language bands
    Band* l1 = Sav(QStringLiteral("ChildBand_Lang1"));
    if (l1) l1->enabled = !nyelv.isEmpty();
    const bool lang = l1 ? l1->enabled : !nyelv.isEmpty();
    for (const char* n : {"ChildBand_Lang2", "ChildBand_Lang5"})
        if (Band* b = Sav(QString::fromLatin1(n))) {
            bool vanCimke = false;
            // After the one-line step a language band may have lost its controls or have them all
            // switched off. It is printed only while at least one of its controls is enabled,
            // which avoids an empty strip.
            for (const auto& c : b->controls()) vanCimke = vanCimke || c->enabled;
            b->enabled = lang && vanCimke;
        }
    for (const char* n : {"ChildBand_Lang3", "ChildBand_Lang4", "ChildBand_Lang6", "ChildBand_Lang7", "ChildBand_lang8",
                          "ChildBand_Lang9", "ChildBand_Lang10", "ChildBand_Lang11", "ChildBand_lang13", "ChildBand_Lang15"})
        if (Band* b = Sav(QString::fromLatin1(n))) b->enabled = lang;
    if (Band* b = Sav(QStringLiteral("ChildBand_Lang12"))) b->enabled = lang && m_gf2;
    if (Band* b = Sav(QStringLiteral("QRBand_GF2"))) b->frame.bottom = !lang;

    // Captions in the document language, label rows chained
    IniFunct::SetReportLanguage(m_dm, *m_report, nyelv);
    for (const auto& lanc : SorLancok()) {
        Control* hu = Elem(lanc[0]);
        Control* per = Elem(lanc[1]);
        Control* tr = Elem(lanc[2]);
        Control* ertek = lanc.size() > 3 ? Elem(lanc[3]) : nullptr;
        if (!hu) continue;
        const double gap = platform::report::pxToMm(4);
        if (per) per->enabled = lang;
        if (tr && !lang) tr->enabled = false;
        // Each part starts where the one before it ends plus a gap. Taking a gap of 1 for the
        // example: a label at 0 with width 20 puts the separator at 21; with a width of 2 the
        // translation starts at 24; if its text measures 15 it gets 15.5, and the value lands at
        // 40.5. Without a language the value follows the label directly, at 21.
        double left = hu->geometry.left() + hu->geometry.width() + gap;
        if (lang && per && tr && tr->enabled) {
            per->geometry.moveLeft(left);
            left = per->geometry.left() + per->geometry.width() + gap;
            tr->geometry.moveLeft(left);
            tr->geometry.setWidth(platform::report::textWidthMm(tr->caption, tr->font) + 0.5);
            left = tr->geometry.left() + tr->geometry.width() + gap;
        }
        if (ertek) ertek->geometry.moveLeft(left);
    }
    if (Control* c = Elem(QStringLiteral("QRLabel_kedvezmeny_ertek")))
        c->caption = dec(Fej(QStringLiteral("netto_kedvezmeny"))).toHungarian(2) + QStringLiteral(" ")
                     + Fej(QStringLiteral("deviza_nev")).toString();
    if (!nyelv.isEmpty())
        for (const char* n : {"QRDBText_fizetesmod_szla_langtext", "QRDBText_masodik_sor_langtext", "QRDBText_mee_langtext",
                              "QRDBText_afa_leiras_langtext", "QRDBText_elojel_leiras_lengtext", "QRDBText_zaradek_langtext"})
            if (Control* c = Elem(QString::fromLatin1(n))) IniFunct::SetDBTextLanguage(m_dm, *c, nyelv);

    // The document's title
    if (Control* c = Elem(CimElem())) c->caption = Cim();

    // Note size
    if (Control* c = Elem(QStringLiteral("QRDBText_Megjegyzes"))) c->font.setPointSizeF(VanTetel() ? 8 : 12);

    // Movement sentence
    if (Control* c = Elem(QStringLiteral("QRLabel_mozgasnemleiras"))) {
        // Cleared first, so the design text does not appear when the setting is off or the header
        // has no stock document number.
        c->caption.clear();
        if (BeallitasInt(MozgasnemKulcs()) == 1
            && !Fej(QStringLiteral("raktar_mozgas_bizonylat")).toString().isEmpty())
            c->caption = IniFunct::GetMovementDescription(mainConnectionOf(m_dm), toInt(Fej(QStringLiteral("mozgasnem_kod"))),
                                                          toInt(Fej(QStringLiteral("forras_raktar_kod"))),
                                                          toInt(Fej(QStringLiteral("cel_raktar_kod"))));
    }

    // Window-envelope address
    const bool posta = BeallitasInt(QStringLiteral("szamla_postacimzes")) == 1;
    if (Band* b = Sav(QStringLiteral("ChildBandPostaiCimzes"))) b->height = platform::report::pxToMm(posta ? 151 : 1);
    if (Control* m = Elem(QStringLiteral("QRMemo_postacim"))) {
        m->enabled = posta;
        m->geometry.moveTop(dec(Beallitas(QStringLiteral("szamla_postacimzes_y"))).toDouble());
        m->geometry.moveLeft(dec(Beallitas(QStringLiteral("szamla_postacimzes_x"))).toDouble());
        if (posta) {
            // The presence of a postal name decides for the whole address. Either all five parts
            // come from the postacim_ fields or all from the ordinary ones, so the two addresses
            // are not mixed, even if a postal part is empty.
            const bool kulon = !Fej(QStringLiteral("postacim_nev")).toString().isEmpty();
            QStringList sorok;
            for (const char* f : {"nev", "telepules", "cim", "iszam", "orszag"})
                sorok << Fej(kulon ? QStringLiteral("postacim_") + QString::fromLatin1(f) : QString::fromLatin1(f)).toString();
            m->caption = sorok.join(QLatin1Char('\n'));
        }
    }

    // Paid stamp
    if (Control* s = Elem(QStringLiteral("QRImage_fizetve"))) {
        TFizmodInfo fm;
        lookupsOf(m_dm).GetFizmodInfo(toInt(Fej(QStringLiteral("fizetesmod_kod"))), QString(), fm);
        // The stamp needs three things: the setting, a payment method that was found, since the
        // code 0 means none, and a method that is not deferred, because a deferred payment is not
        // yet made when the document is printed.
        if (BeallitasInt(FizetveKulcs()) == 1 && fm.kod != 0 && fm.halasztott_fizetesu == 0) {
            s->enabled = true;
            // The vertical position is in pixels and depends on whether the window-envelope
            // address takes room on the page. A footer picture moves the stamp up by its own
            // height, so labKep and labKepMagassag must be settled before this point.
            double top = posta ? 892 : 1036;
            if (labKep) top -= platform::report::mmToPx(labKepMagassag);
            s->setPixelGeometry(platform::report::mmToPx(s->geometry.left()), top, 151, platform::report::mmToPx(s->geometry.height()));
        } else {
            s->geometry.setWidth(0);
            s->enabled = false;
        }
    }

    // Payment QR code and the issuer
    if (Control* c = Elem(QStringLiteral("QRLabel_10145"))) {
        c->caption = QStringLiteral("Kiállította");
        if (BeallitasInt(QStringLiteral("kiallito_feltuntetese_a_bizonylatokon_es_leveleken")) == 1) {
            TUserInfo u;
            lookupsOf(m_dm).GetUserInfo(Fej(QStringLiteral("c_userid")).toString(), u);
            c->caption = QStringLiteral("Kiállította: ") + u.Nev;
        }
    }
    if (Control* qr = Elem(QStringLiteral("QRImage_QR"))) {
        // The code is hidden, moved off the page and emptied first, so nothing is left to print
        // when one of the conditions below is not met.
        qr->enabled = false;
        qr->geometry.moveTo(-5000, -5000);
        qr->imageBytes.clear();
        if (BeallitasInt(QStringLiteral("mnb_qrkod")) == 1 && Fej(QStringLiteral("deviza_nev")).toString() == QLatin1String("HUF")) {
            const double w = std::round(dec(Beallitas(QStringLiteral("mnb_qrkod_width"))).toDouble());
            const double h = std::round(dec(Beallitas(QStringLiteral("mnb_qrkod_height"))).toDouble());
            qr->geometry = QRectF(dec(Beallitas(QStringLiteral("mnb_qrkod_x"))).toDouble(),
                                  dec(Beallitas(QStringLiteral("mnb_qrkod_y"))).toDouble(), w, h);
            IniFunct::TPaymentQRImage img;
            // Drawn at 300 dpi so that a scanner reads the modules.
            img.Picture = QImage(int(w / 25.4 * 300), int(h / 25.4 * 300), QImage::Format_RGB32);
            // The amount is passed as whole forints, rounded half up, and the branch is entered
            // only for documents in HUF.
            const qint64 osszeg = dec(Fej(QStringLiteral("brutto_arbevetel_vegosszeg"))).rounded(0, platform::RoundingMode::HalfUp).toInt64();
            IniFunct::DrawPaymentQRCode(m_dm, toInt(Fej(QStringLiteral("penzeszkoz_kod"))), osszeg,
                                        Fej(QStringLiteral("Bizonylatszam")).toString(),
                                        Fej(QStringLiteral("fiz_hatarido")).toDate(),
                                        Fej(QStringLiteral("partner_kod")).toString(), img);
            // DrawPaymentQRCode() decides through this flag whether a code could be made. The
            // picture is stored as PNG bytes only then, since the report control takes encoded
            // image data. At 300 dpi a width of 30 mm is 30 / 25.4 * 300, so 354 pixels.
            qr->enabled = img.Enabled;
            if (img.Enabled) {
                QByteArray png;
                QBuffer buf(&png);
                buf.open(QIODevice::WriteOnly);
                img.Picture.save(&buf, "PNG");
                qr->imageBytes = png;
                qr->keepAspect = false;
            }
        }
    }

    // The layout's own adjustments come last, so they can override captions, positions and band
    // switches set above, and they can already read the header and line data.
    ElotteNyomtat();
}

// ---- printing ------------------------------------------------------------------

Document SzamlaLayout::Elrendez(int peldany)
{
    Elokeszit();
    return nyomtatottDokumentum(peldany);
}

// Lays out one copy of the prepared report. A number of 0 or less means a preview without a copy
// label, but the report still counts it as copy 1. The listener, if one is set, is told before the
// layout begins. Elokeszit() must have run.
Document SzamlaLayout::nyomtatottDokumentum(int peldany)
{
    m_preview = peldany <= 0;
    m_report->currentCopy = std::max(1, peldany);
    if (const auto& figyelo = app::services().invoiceLaidOut) figyelo(m_className, peldany);
    return m_report->layout();
}

// Claims no copy numbers and leaves BizonylatKod as it is, unlike Print_all(), which clears it at
// the end. m_preview is set before the report is shown so that the copy label stays empty.
void SzamlaLayout::Preview()
{
    Elokeszit();
    m_preview = true;
    m_report->currentCopy = 1;
    m_report->Preview();
}

// A file that cannot be written ends the print with an exception. The Vege guards in the callers
// still restore the state on the way out.
void SzamlaLayout::pdfExport(const Document& doc, const QString& fileName)
{
    if (!platform::report::writePdf(doc, fileName))
        throw std::runtime_error("A PDF fájl nem írható: " + fileName.toStdString());
}

const Document& SzamlaLayout::elsoPeldany()
{
    // The mailed and archived copies are the first copy, laid out once per
    // print.
    if (!m_elsoPeldany) m_elsoPeldany = nyomtatottDokumentum(1);
    // The reference points into the cached member and is valid until befejez() or
    // PrintAndArchive() drops it. The copy numbers must be claimed before the first call, because
    // title and label are fixed in the cached pages.
    return *m_elsoPeldany;
}

// Delivers the copy for the archive, which carries neither the copy mark nor a continued number.
// In a first print that is simply the first copy. In a reprint with two earlier copies the paper
// starts at "3. példány", while this document is laid out separately with an empty claim and shows
// "1. példány".
const Document& SzamlaLayout::eredetiPeldany()
{
    if (!m_foglalas.masolat()) return elsoPeldany();
    if (!m_eredetiPeldany) {
        const IniFunct::PeldanyFoglalas foglalas = m_foglalas;
        jeloles({});
        m_eredetiPeldany = nyomtatottDokumentum(1);
        // Puts the claim of the running print back. Title and numbering belong to the one shared
        // report, so paper copies printed later would otherwise come out unmarked.
        jeloles(foglalas);
    }
    return *m_eredetiPeldany;
}

// Clears the document selection after a print, so the object does not print the same document
// again by accident. The laid-out copies and the claim survive while PrintAndArchive() is running,
// because the archive step that follows still needs them. The queries stay open.
void SzamlaLayout::befejez()
{
    BizonylatKod = 0;
    Bizonylatszam.clear();
    Tag = 0;
    if (!m_elsoPeldanyMarad) {
        m_elsoPeldany.reset();
        m_eredetiPeldany.reset();
        m_foglalas = {};
    }
    if (m_report) {
        m_report->copies = 0;
        m_report->currentCopy = 0;
    }
}

void SzamlaLayout::PrintAndArchive(bool Csoportos, const QString& archiveFolder)
{
    // Print_all's queries and the first copy it laid out for the mail and
    // the archive folder serve the archive copy after it; dropped at the end.
    m_elsoPeldanyMarad = true;
    // The cleanup sits in a destructor so that the flag and the cached copies are also reset when
    // printing throws. Otherwise the next export would take over the pages of this document.
    struct Vege {
        SzamlaLayout* l;
        ~Vege()
        {
            l->m_elsoPeldanyMarad = false;
            l->m_elsoPeldany.reset();
            l->m_eredetiPeldany.reset();
            l->m_foglalas = {};
        }
    } vege{this};
    BizonylatLayout::PrintAndArchive(Csoportos, archiveFolder);
}

// Runs a whole print: preparation, number of copies, claim of the copy numbers, e-mail, paper and
// archive. The claim must come before the first layout, as the mailed PDF already shows its
// number, and the archive comes last because it may need a separately laid-out original.
void SzamlaLayout::Print_all(bool Csoportos)
{
    struct Vege {
        SzamlaLayout* l;
        ~Vege() { l->befejez(); }
    } vege{this};
    Elokeszit();
    // Elokeszit() has just rebuilt the report, so a first copy left from before no longer matches
    // it.
    m_elsoPeldany.reset();
    const QString elotag = BeallitasElotag();

    // copies
    Tag = Peldanyszam();
    TFizmodInfo fm;
    lookupsOf(m_dm).GetFizmodInfo(toInt(Fej(QStringLiteral("fizetesmod_kod"))), QString(), fm);
    // A deferred payment method has its own number of copies, if the layout supports this. The
    // e-mail and group cases below can still replace the number.
    if (HalasztottPeldanyszam() && fm.halasztott_fizetesu == 1) Tag = BeallitasInt(elotag + QStringLiteral("peldanyszam_halasztott"));

    QString tulajdonos;
    if (TZQuery* t = ownerRowOf(m_dm); t && t->isActive() && !t->isEmpty() && t->findField(QStringLiteral("nev1")))
        tulajdonos = t->fieldByName(QStringLiteral("nev1")).asString();
    else
        dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT nev1 FROM tulajdonos LIMIT 1"), tulajdonos);
    // The common part of the file names: owner, document label and number, each joined with an
    // underscore. An owner "Minta Kft." gives "Minta_Kft" at the front. It is also the name under
    // which the document is mailed.
    const QString nevAlap = BiztonsagosNev(tulajdonos) + QStringLiteral("_") + NevCimke() + QStringLiteral("_")
                            + SzamNev(Fej(QStringLiteral("Bizonylatszam")).toString());
    // A draft is not the document yet: it is neither mailed nor archived.
    const bool vegleges = Prev == 0;

    // Mail goes out only for a final document outside a group print, when the layout has a letter
    // kind, the partner's mailing setting reaches LevelMod(), and an address is stored.
    const bool level = vegleges && !Csoportos && !LevelFajta().isEmpty()
                       && PartnerInfo.szamla_kuldese_emailban >= LevelMod() && !PartnerInfo.szamla_email.trimmed().isEmpty();
    // The ordinary number of copies is kept before the e-mail setting reduces it, because a mail
    // that could not be queued falls back to it.
    const int rendesTag = Tag;
    if (level) {
        const int e = BeallitasInt(elotag + QStringLiteral("peldanyszam_emaileseten"));
        Tag = e > 0 ? e : 0;
    }
    if (Csoportos) Tag = 1;

    // The copy numbers of this print, claimed before anything is laid out
    // (the mailed PDF is its first copy): the first print of the document
    // makes its originals, a later one marked copies numbered on.
    const int darab = std::max(Tag, level ? 1 : 0);
    // With mail and no paper one number is still claimed, for the PDF. With mail and two paper
    // copies only two are claimed, since the PDF is the same document as the first paper copy.
    // jeloles() then marks the title before anything is laid out.
    if (vegleges && darab > 0 && DokumentumPeldany()) jeloles(IniFunct::PeldanyokFoglalasa(mainConnectionOf(m_dm), BizonylatKod, darab));

    // e-mail
    if (level) {
        TempFile pdf(QStringLiteral("pdf"));
        if (pdf.path.isEmpty()) throw std::runtime_error("Nem hozható létre ideiglenes fájl.");
        pdfExport(elsoPeldany(), pdf.path);
        const int sor = mailOf(m_dm).SendEmail_Levelfajta(PartnerInfo.Kod, LevelFajta(), PartnerInfo.szamla_email.trimmed(),
                                                  pdf.path, nevAlap);
        // A mail that was not queued (no template for the kind: -2 or -3;
        // the insert failed: 0) delivered nothing: the ordinary copies go on
        // paper, numbered on from this print's claim. -1 is a queued mail
        // without a copy address.
        if ((sor == 0 || sor <= -2) && PapirHaNincsLevel()) {
            Tag = rendesTag;
            // Only the difference is claimed in addition. If one number was taken for the mail and
            // three ordinary copies are due, two more are claimed and darab becomes 3, so the
            // paper copies continue without a gap.
            if (Tag > m_foglalas.darab)
                m_foglalas.darab += IniFunct::PeldanyokFoglalasa(mainConnectionOf(m_dm), BizonylatKod, Tag - m_foglalas.darab).darab;
        }
    }

    // paper copies through the print dialog
    if (Tag > 0) {
        // The preview flag has to be off here, otherwise PeldanyJeloles() would leave the copy
        // label empty on paper.
        m_preview = false;
        m_report->copies = Tag;
        if (!PrinterName.isEmpty()) CurrentPrinter = PrinterName;
        // Without an installed print dialog the result is false, the same as when the user
        // cancels, and the claimed numbers are then given back under the condition below.
        const bool printed =
            printWindows().printDialog && printWindows().printDialog(*m_report, app::services().printOutput, KotelezoDialogus());
        // Left without printing: the numbers go back unless another print
        // took numbers after them (a mailed copy keeps its number).
        if (!printed && !level && m_foglalas.darab > 0)
            IniFunct::PeldanyokVisszaadasa(mainConnectionOf(m_dm), m_foglalas);
    }

    // archive
    const QString mappa = IniFunct::MainTable.specialis_kiegeszitesek.szamla_archivalas;
    // Archiving needs a layout that supports it, a final document, no group print, and a
    // configured folder that exists. The folder is not created here.
    if (Archival() && vegleges && !Csoportos && !mappa.isEmpty() && QDir(mappa).exists()) {
        const QString fajl = nevAlap + QStringLiteral("_") + BiztonsagosNev(Fej(QStringLiteral("nev")).toString())
                             + QStringLiteral(".pdf");
        const QString cel = QDir(mappa).absoluteFilePath(fajl);
        // The name holds no separator, so the file stays in the folder; an
        // existing file is never touched.
        if (QFileInfo(cel).absolutePath() == QDir(mappa).absolutePath() && !QFileInfo::exists(cel)) {
            // The PDF is written to a temporary file first and copied when complete, so a failed
            // export leaves no partial file in the archive folder. QFile::copy() does not
            // overwrite an existing target.
            TempFile pdf(QStringLiteral("pdf"));
            if (pdf.path.isEmpty()) throw std::runtime_error("Nem hozható létre ideiglenes fájl.");
            pdfExport(eredetiPeldany(), pdf.path);
            QFile::copy(pdf.path, cel);
        }
    }
}

// Writes the unmarked original of a document to a folder. When called within PrintAndArchive() it
// reuses the open queries and the cached pages; otherwise it prepares the document itself. A draft
// is not exported.
void SzamlaLayout::Export_masolat(const QString& Folder, const QString& FileName)
{
    struct Vege {
        SzamlaLayout* l;
        ~Vege() { l->befejez(); }
    } vege{this};
    if (Prev != 0) return;
    // Right after Print_all of the same print the queries are still on the
    // document, and its first copy may be laid out already.
    if (!m_elsoPeldanyMarad) Elokeszit();
    QString nev = FileName;
    const QString szam = Fej(QStringLiteral("Bizonylatszam")).toString();
    // Without a given name the document number supplies it, so "A/12" is saved as "A-12.pdf". If
    // there is no number either, nothing is written.
    if (nev.isEmpty() && !szam.isEmpty()) nev = SzamNev(szam) + QStringLiteral(".pdf");
    if (nev.isEmpty()) return;
    const QString cel = QDir(Folder).absoluteFilePath(nev);
    // The name may come from the caller and contain a path. The target must lie directly in the
    // given folder, so "sub/x.pdf" is refused and the method returns without writing.
    if (QFileInfo(cel).absolutePath() != QDir(Folder).absolutePath()) return;
    pdfExport(eredetiPeldany(), cel);
}

} // namespace printing
