/*
 * Builds the report that prints postal cheques for invoices, along with the stored layout it
 * follows and the SQL that fetches those invoices. loadCsekkLayout reads positions and fonts from
 * the database; buildCsekkReport turns them into controls, shifted by csekkOffsets, whose
 * expressions read the data source later. Separately, csekkQueryLines supplies the query text with
 * blank lines in it, and setCsekkFilters fills or empties three of them by index, so the two must
 * agree on line numbers.
 */
#include "printing/csekk_nyomtatas.h"

#include "data/document_kinds.h"
#include "data/ini_funct_numbers.h"
#include "platform/db/connection.h"
#include "platform/report/display_mask.h"

namespace printing {

using namespace platform::report;

const QStringList& CsekkLayout::itemNames()
{
    static const QStringList names = {"osszeg1",     "osszeg2",   "osszeg_txt1", "osszeg_txt2",
                                      "kozlemeny",   "befazon",   "befizeto1",   "befizeto2"};
    return names;
}

// loadCsekkLayout answers a missing column with an invalid QVariant, which converts to 0 or an
// empty string, so a partial row still gives eight items. Column names are put together from the
// item name, so renaming an entry of itemNames also changes the columns that are read.
CsekkLayout CsekkLayout::fromRow(const std::function<QVariant(const QString&)>& column)
{
    CsekkLayout l;
    l.height = column("height").toInt();
    l.width = column("width").toInt();
    l.megjegyzes = column("megjegyzes").toString();
    for (const QString& n : itemNames()) {
        CsekkItem it;
        it.top = column(n + "_top").toInt();
        it.left = column(n + "_left").toInt();
        it.height = column(n + "_height").toInt();
        it.width = column(n + "_width").toInt();
        it.fontName = column(n + "_font_name").toString();
        it.fontSize = column(n + "_font_size").toInt();
        l.items[n] = it;
    }
    return l;
}

CsekkLayout loadCsekkLayout(platform::db::Connection& conn)
{
    const platform::db::Result r = conn.exec(QStringLiteral("SELECT * FROM _csekk WHERE kod = 1"));
    // Without a row the layout has no items at all, and buildCsekkReport then adds no controls.
    if (r.rowCount() == 0) return {};
    return CsekkLayout::fromRow([&r](const QString& column) {
        const int c = r.columnIndex(column);
        return c < 0 ? QVariant() : r.value(0, c);
    });
}

CsekkOffsets csekkOffsets(int boritekHelye, int boritekTalca, int chequeHeight, int chequeWidth)
{
    CsekkOffsets o;
    // A cheque 106 high and 150 wide gets (210 - 106) / 2 = 52 for BoritekHelye 2 and 104 for 3,
    // and 297 - 150 = 147 for BoritekTalca 2. Other values leave the offset at 0.
    if (boritekHelye == 2) o.vertical = (210 - chequeHeight) / 2; // C++ division truncates toward zero
    else if (boritekHelye == 3) o.vertical = 210 - chequeHeight;
    if (boritekTalca == 2) o.horizontal = 297 - chequeWidth;
    return o;
}

std::unique_ptr<Report> buildCsekkReport(const CsekkLayout& layout, const PrintSettings& settings,
                                         DataSource* invoices)
{
    auto r = std::make_unique<Report>(QStringLiteral("QuickRep_csekk"));
    r->title = QStringLiteral("Csekk");
    r->setPaper(PaperSize::A4);
    r->setOrientation(Orientation::Landscape);
    r->margins = {0, 0, 0, 0};
    r->dataSource = invoices;
    r->pagePerRecord = true;
    // The band has the full height of A4 landscape and the margins are 0, so the layout's
    // millimetres count from the edge of the paper.
    Band& d = r->addBand(BandKind::Detail, QStringLiteral("DetailBand"), 210);
    const CsekkOffsets off = csekkOffsets(settings.BoritekHelye, settings.BoritekTalca, layout.height, layout.width);
    // The control expressions keep copies of these lambdas together with the raw pointer, so the
    // data source must outlive the report. With a null source a field reads as an empty QVariant.
    auto field = [invoices](const char* name) { return invoices ? invoices->value(QLatin1String(name)) : QVariant(); };
    auto amount = [field] { return decimalOf(field("brutto_arbevetel_vegosszeg")); };
    for (const QString& n : CsekkLayout::itemNames()) {
        auto it = layout.items.find(n);
        if (it == layout.items.end()) continue;
        const CsekkItem& ci = it->second;
        Control& c = d.addControl(ControlKind::ExprMemo, n,
                                  QRectF(off.horizontal + ci.left, off.vertical + ci.top, ci.width, ci.height));
        QFont f(ci.fontName.isEmpty() ? QStringLiteral("Liberation Sans") : ci.fontName);
        f.setPointSize(ci.fontSize > 0 ? ci.fontSize : 10);
        c.font = f;
        // Tested before the shorter prefix: osszeg_txt1 also starts with osszeg, and in the other
        // order it would print digits instead of words.
        if (n.startsWith(QLatin1String("osszeg_txt"))) {
            c.expression = [amount] { return IniFunct::AmountInWords(amount()); };
        } else if (n.startsWith(QLatin1String("osszeg"))) {
            c.expression = [amount] { return applyDisplayMask(QVariant::fromValue(amount()), {}); };
        } else if (n == QLatin1String("befazon")) {
            c.expression = [field] { return field("bizonylatszam").toString(); };
        } else if (n == QLatin1String("kozlemeny")) {
            c.expression = [field] { return field("partner_kod").toString() + "\n" + field("szoveges_kod").toString(); };
        } else {
            c.expression = [field] {
                return field("nev").toString() + "\n" + field("telepules").toString() + "\n" + field("cim").toString()
                     + "\n" + field("iszam").toString();
            };
        }
    }
    return r;
}

QStringList csekkQueryLines()
{
    // These entries take indexes 0 to 22 and the padding brings the list to 43, so the order by
    // lands at index 43. One more line fits at 23; anything beyond it would be overwritten by
    // setCsekkFilters.
    QStringList l = {
        "select raktar_mozgas_fej.*,",
        "       bizonylatszoveg_fej.partner_nev as nev,",
        "       bizonylatszoveg_fej.partner_orszag as orszag,",
        "       bizonylatszoveg_fej.partner_iszam as iszam,",
        "       bizonylatszoveg_fej.partner_telepules as telepules,",
        "       bizonylatszoveg_fej.partner_cim as cim,",
        "       bizonylatszoveg_fej.partner_adoszam as adoszam,",
        "       bizonylatszoveg_fej.mozgasnem_nev as mozgasnem,",
        "       bizonylatszoveg_fej.fizetesmod_nev as fizetesmod_szla,",
        "       bizonylatszoveg_fej.munkatars_nev as atvevo,",
        "       bizonylatszoveg_fej.partner_eng_szam as eng_szam,",
        "       bizonylatszoveg_fej.partner_ostermeloi_szam as ostermeloi_szam,",
        "       bizonylatszoveg_fej.fizetesmod_zaradek as fizetesmod_zaradek,",
        "       bizonylatszoveg_fej.partner_postacim_nev as postacim_nev,",
        "       bizonylatszoveg_fej.partner_postacim_iszam as postacim_iszam,",
        "       bizonylatszoveg_fej.partner_postacim_telepules as postacim_telepules,",
        "       bizonylatszoveg_fej.partner_postacim_cim as postacim_cim,",
        "       partner.szoveges_kod",
        "  from raktar_mozgas_fej, bizonylatszoveg_fej, partner",
        "  where raktar_mozgas_fej.kod = bizonylatszoveg_fej.fej_kod",
        "    and raktar_mozgas_fej.partner_kod = partner.kod",
        "    and raktar_mozgas_fej.kelte >= :datum1 and raktar_mozgas_fej.kelte <= :datum2",
        "    and raktar_mozgas_fej.bizonylat_fajta = :bizonylat_fajta",
    };
    while (l.size() < 43) l << QString();
    l << "   order by raktar_mozgas_fej.kelte, raktar_mozgas_fej.kod";
    return l;
}

// Can be called again on the same list, since a 0 removes both the text and the parameter left by
// an earlier call. The list needs at least 27 entries. The dates :datum1 and :datum2 are not set
// here, so the caller has to bind them.
void setCsekkFilters(QStringList& lines, QVariantMap& params, int partnerKod, int fizetesmodKod, int bizonylatKod)
{
    auto set = [&](int line, const char* text, const char* param, int value) {
        if (value) {
            lines[line] = QLatin1String(text);
            params[QLatin1String(param)] = value;
        } else {
            lines[line].clear();
            params.remove(QLatin1String(param));
        }
    };
    // The cheques go with the invoices.
    params[QStringLiteral("bizonylat_fajta")] = int(kinds::Fajta::Szamla);
    set(24, "   and raktar_mozgas_fej.partner_kod = :partner_kod", "partner_kod", partnerKod);
    set(25, "   and raktar_mozgas_fej.fizetesmod_kod = :fizetesmod_kod", "fizetesmod_kod", fizetesmodKod);
    set(26, "   and raktar_mozgas_fej.kod = :kod", "kod", bizonylatKod);
}

} // namespace printing
