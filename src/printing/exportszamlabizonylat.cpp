/*
 * Turns the generic invoice design into export invoices: a common layout and two customer variants
 * built on it. Tervez shapes the bands and wraps their print handlers, the calculated-field steps
 * rewrite texts for each record, and ElotteNyomtat prepares what holds for a whole print. The
 * handlers read settings and document fields only when a band is about to print, so the owner's
 * tax number must have been loaded by ElotteNyomtat before then. The variants call the common step
 * first and then change its result.
 */
#include "printing/exportszamlabizonylat.h"

#include "data/dm_connection.h"
#include "data/sql_helpers.h"
#include "data/document_kinds.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_numbers.h"
#include "data/owner_switches.h"
#include "data/z_query.h"
#include "platform/db/dataset.h"
#include "platform/report/text_metrics.h"
#include "printing/nyugtabizonylat3.h"
#include "printing/nyugtabizonylat_kozos.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

namespace {

const QLatin1String kOsszegMaszk("###,###,##0.00");

// Every control bound to one of the fields, over all bands.
std::vector<Control*> mezoElemek(Report& r, std::initializer_list<const char*> mezok)
{
    // Field names are compared without regard to case, and only data controls count. The pointers
    // still belong to their bands, so they are for immediate use and not for keeping.
    std::vector<Control*> out;
    for (Band* b : r.bands())
        for (const auto& c : b->controls())
            for (const char* m : mezok)
                if (c->kind == ControlKind::DataText && c->field.compare(QLatin1String(m), Qt::CaseInsensitive) == 0)
                    out.push_back(c.get());
    return out;
}

// The label of a band with the caption, or null.
Control* cimke(Band* b, const QString& caption)
{
    // The caption must match exactly, so rewording it in the design makes this return null;
    // callers have to test for that.
    if (!b) return nullptr;
    for (const auto& c : b->controls())
        if (c->kind == ControlKind::Label && c->caption == caption) return c.get();
    return nullptr;
}

// Runs an action after a band's handler decided.
void utana(Band* b, std::function<void()> action)
{
    // The earlier handler is copied into the new one and runs first. The action gets no access to
    // the print decision and runs even when the band will not print; repeated calls on one band
    // stack up.
    if (!b) return;
    Band::BeforePrint elozo = b->beforePrint;
    b->beforePrint = [elozo, action](Band& band, bool& print) {
        if (elozo) elozo(band, print);
        action();
    };
}

} // namespace

// ---- generic export layout -------------------------------------------------------

TQuickRep_exportszamlabizonylat::TQuickRep_exportszamlabizonylat(TDM& dm, const QString& className)
    : TQuickRep_szamlabizonylat(dm)
    , m_className(className)
{
}

void TQuickRep_exportszamlabizonylat::Tervez(Report& r)
{
    // The inherited design has to exist before anything below, since bands and controls are looked
    // up by name, field or mask in it.
    TQuickRep_szamlabizonylat::Tervez(r);
    r.setName(m_className);
    r.margins = platform::report::Margins{10, 10, 10, 10};

    // Line amounts in two decimals; quantity and unit price keep theirs.
    for (Control* c : mezoElemek(r, {"netto_arbevetel", "AFA_arbevetel", "brutto_arbevetel"}))
        if (c->mask.contains(QLatin1String("0.00##"))) c->mask = kOsszegMaszk;

    // The header notes belong to the repeated page header; on an export
    // invoice they print on its first page only (the storno remark on
    // every page).
    if (CsakElsoOldalon())
        for (const char* n : {"ChildBandMozgasnemLeiras", "ChildBand10", "ChildBand1", "ChildBand13"})
            tervezo::feltetel(r.band(QString::fromLatin1(n)), [&r] { return r.pageNumber() == 1; });

    // The clause, the discount detail, the second item row, the language
    // total and the rounding line print on their own conditions, whether
    // or not the document has lines; the rounding line not for customer A.
    auto sajat = [&r](const char* nev, std::function<bool()> cond) {
        // Unlike utana, this overrules the earlier handler: its side effects are kept, but the
        // condition alone decides whether the band prints. A band that the design lacks is
        // skipped.
        if (Band* b = r.band(QString::fromLatin1(nev))) {
            Band::BeforePrint elozo = b->beforePrint;
            b->beforePrint = [elozo, cond](Band& band, bool& print) {
                if (elozo) elozo(band, print); // keeps its per-line column switches
                print = cond();
            };
        }
    };
    // A clause of nothing but spaces counts as empty.
    sajat("ChildBand_zaradek", [this] { return !Fej(QStringLiteral("zaradek")).toString().trimmed().isEmpty(); });
    // All three must hold: the setting is 1, the line's discount is above zero and the partner's
    // ban on the remark is not set. A line with a discount of 0 prints no detail.
    sajat("ChildBand_kedvezmeny", [this] {
        return BeallitasInt(QStringLiteral("kedvezmeny_reszletezes_a_fobizonylaton")) == 1
               && platform::report::decimalOf(Tetel(QStringLiteral("kedvezmeny_szazalek"))) > Decimal(0)
               && nyugta::Egesz(Fej(QStringLiteral("partner_kedvezmeny_megj_tiltasa"))) == 0;
    });
    sajat("ChildBand_masodik_sor", [] { return true; });
    sajat("ChildBand_Lang7", [] { return true; });
    // The amount is rounded to two decimals before the zero test, so 0.004 hides the row and 0.01
    // shows it. The owner switch is looked up at print time with the tax number that ElotteNyomtat
    // stored.
    sajat("QRBand_Summary", [this] {
        return !IniFunct::RoundDecimals(2, platform::report::decimalOf(Fej(QStringLiteral("kerekites")))).isZero()
               && !owners::ownerSwitches(m_tulajdonosAdoszam).noRoundingOnExportInvoice;
    });

    // The stock-document column follows the export setting.
    auto kapcsolo = [this] { return BeallitasInt(QStringLiteral("exportszamla_raktarmozgas_bizonylat_megjelenites")) == 1; };
    auto mutat = [this, kapcsolo] {
        // With Prev set, the question marks stand in for the number. They are not printed from
        // here; they only make the emptiness test pass, so the caption then depends on the setting
        // alone.
        const QString szam = Prev != 0 ? QStringLiteral("????????") : Fej(QStringLiteral("raktar_mozgas_bizonylat")).toString();
        return kapcsolo() && !szam.isEmpty();
    };
    // Looked up by caption on each call. The name of the label found, with "_lang" added, leads to
    // its twin in the handler of ChildBand_Lang1.
    auto raktCimke = [this] { return cimke(Sav(QStringLiteral("ChildBand4")), QStringLiteral("Rakt. bizonylat")); };
    utana(r.band(QStringLiteral("ChildBand4")), [raktCimke, mutat] {
        if (Control* c = raktCimke()) c->enabled = mutat();
    });
    utana(r.band(QStringLiteral("ChildBand_Lang1")), [this, raktCimke, mutat] {
        if (Control* c = raktCimke())
            if (Control* l = Elem(c->name + QStringLiteral("_lang"))) l->enabled = mutat();
    });
    // The value follows the setting alone, without the test for an empty number that the captions
    // use.
    utana(r.band(QStringLiteral("ChildBand7")), [this, kapcsolo] {
        if (Control* c = Elem(QStringLiteral("QRDBText_raktar_mozgas_bizonylat"))) c->enabled = kapcsolo();
    });
}

QString TQuickRep_exportszamlabizonylat::Cim() const
{
    // A non-zero key of a cancelled document makes this a cancelling invoice, which changes the
    // title.
    return nyugta::Egesz(Fej(QStringLiteral("sztornozott_bizonylat_kod"))) != 0 ? QStringLiteral("EXPORT ÉRVÉNYTELENÍTŐ OKIRAT")
                                                                       : QStringLiteral("EXPORT SZÁMLA");
}

QString TQuickRep_exportszamlabizonylat::SztornoMegjegyzes() const
{
    return nyugta::ErvenytelenitoMegjegyzes(dm(), nyugta::Egesz(Fej(QStringLiteral("sztornozott_bizonylat_kod"))));
}

void TQuickRep_exportszamlabizonylat::FejSzamitott(Dataset& ds)
{
    // Only a proforma or an export invoice is named as the source.
    const int fajta = nyugta::Egesz(ds.fieldByName(QStringLiteral("forras_bizonylat_fajta")).value());
    // With no source document (key 0) the description is left as it is; with a source of another
    // kind it is blanked.
    if (nyugta::Egesz(ds.fieldByName(QStringLiteral("forras_bizonylat_kod")).value()) != 0 && fajta != ::kinds::Fajta::ProformaSzamla && fajta != ::kinds::Fajta::ExportSzamla)
        ds.fieldByName(QStringLiteral("forras_bizonylat_leiras")).setValue(QString());
}

void TQuickRep_exportszamlabizonylat::TetelSzamitott(Dataset& ds)
{
    // This assigns the whole text of the second row, so a variant that wants to add to it must do
    // so after this step.
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(MasodikSorEkaerrel(ds, QStringLiteral("18")));

    KedvezmenyKerekitesNelkul(ds);
    // No product-fee texts on an export invoice.
    ds.fieldByName(QStringLiteral("termekdij_atvallalas_sor")).setValue(QString());
}

void TQuickRep_exportszamlabizonylat::ElotteNyomtat()
{
    // Emptied before the lookup, so the number from an earlier print cannot decide about the
    // rounding row if no owner is found.
    m_tulajdonosAdoszam.clear();
    dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT adoszam FROM tulajdonos ORDER BY kod LIMIT 1"), m_tulajdonosAdoszam);
    // No product fees, weights, fee take-over lines, paid stamp or QR code.
    DijakNelkul(report(), true);
    // The note keeps its design size.
    if (Control* c = Elem(QStringLiteral("QRDBText_Megjegyzes"))) c->font.setPointSizeF(8);
    // The movement sentence under the export setting.
    if (Control* c = Elem(QStringLiteral("QRLabel_mozgasnemleiras"))) {
        // Cleared first, so that a sentence from an earlier print does not remain when the setting
        // is off or the document has no stock document number.
        c->caption.clear();
        if (BeallitasInt(QStringLiteral("exportszamla_mozgasnemleiras")) == 1
            && !Fej(QStringLiteral("raktar_mozgas_bizonylat")).toString().isEmpty())
            c->caption = IniFunct::GetMovementDescription(mainConnectionOf(dm()), nyugta::Egesz(Fej(QStringLiteral("mozgasnem_kod"))),
                                                          nyugta::Egesz(Fej(QStringLiteral("forras_raktar_kod"))),
                                                          nyugta::Egesz(Fej(QStringLiteral("cel_raktar_kod"))));
    }
}

// ---- customer A -------------------------------------------------------------------

TQuickRep_exportszamlabizonylat_PRAD::TQuickRep_exportszamlabizonylat_PRAD(TDM& dm)
    : TQuickRep_exportszamlabizonylat(dm, QStringLiteral("TQuickRep_exportszamlabizonylat_PRAD"))
{
}

const std::vector<TQuickRep_exportszamlabizonylat_PRAD::Oszlop>& TQuickRep_exportszamlabizonylat_PRAD::Oszlopok()
{
    // Each entry is a tag, a left edge and a width, the last two in millimetres. The columns run
    // left to right without overlapping: column 2 ends at 6.3 + 17.2 = 23.5 and column 3 starts at
    // 23.8. The last one ends at 170.6 + 19.3 = 189.9, just within the 190 mm that 10 mm margins
    // leave on an upright A4 sheet, so widening one column means narrowing another.
    static const std::vector<Oszlop> o = {{1, 0, 5.8},      {2, 6.3, 17.2},   {3, 23.8, 62.2},  {4, 86.5, 13.2},
                                          {5, 100.2, 5.3},  {6, 106.1, 14.5}, {7, 121.1, 19.3}, {8, 141.0, 9.3},
                                          {9, 150.8, 19.3}, {10, 170.6, 19.3}};
    return o;
}

// Folds the item's second rows onto the first ones and sets the columns from Oszlopok. It works
// only on what the design already holds, so it must run after the design is complete; bands that
// are absent are passed over.
void EgysorosTetelek(Report& r, platform::report::DataSource* tetelForras)
{
    auto atrak = [&r](const char* from, const char* to) {
        Band* a = r.band(QString::fromLatin1(from));
        Band* b = r.band(QString::fromLatin1(to));
        if (!a || !b) return;
        // The names are collected first because moving a control changes the list being walked.
        QStringList nevek;
        for (const auto& c : a->controls()) nevek << c->name;
        for (const QString& n : nevek) a->moveControlTo(n, *b);
        // The emptied band is switched off and flattened, so it takes no room on the page.
        a->enabled = false;
        a->height = 0;
    };
    // The moves must come before the tops are limited below, because that loop visits only the
    // receiving bands. A control that stood 18 px down ends up at 2 px, while one at 0 stays
    // there.
    atrak("ChildBand16", "HeaderBand2");
    atrak("ChildBand_masodik_sor", "QRBand_Detail");
    atrak("ChildBand_Lang2", "ChildBand_Lang9");
    atrak("ChildBand_Lang5", "ChildBand_lang8");

    const auto& oszlopok = TQuickRep_exportszamlabizonylat_PRAD::Oszlopok();
    // The tags are asked of the report and not of one band, so the captions and the values under
    // them get the same edges.
    for (const auto& o : oszlopok)
        for (Control* c : r.controlsByTag(o.tag)) {
            c->geometry.moveLeft(o.left);
            c->geometry.setWidth(o.width);
        }
    // Everything on the item row stands on its first line.
    for (const char* n : {"HeaderBand2", "QRBand_Detail", "ChildBand_Lang9", "ChildBand_lang8"})
        if (Band* b = r.band(QString::fromLatin1(n)))
            for (const auto& c : b->controls()) c->geometry.moveTop(std::min(c->geometry.top(), platform::report::pxToMm(2)));

    // The second column: the line's second text under the firm's caption.
    if (Band* d = r.band(QStringLiteral("QRBand_Detail"))) {
        for (const auto& c : d->controls()) {
            // The control is rebound and keeps its place, so column 2 shows the field sor2 from
            // here on.
            if (c->tag == 2 && c->kind == ControlKind::DataText) c->field = QStringLiteral("sor2");
            if (c->tag >= 2 && c->tag <= 5 && c->kind == ControlKind::DataText) {
                // Columns 2 to 5 get the narrow face at their present size, all bold except column
                // 3.
                const bool felkover = c->tag != 3;
                c->font = platform::report::reportFont(c->font.pointSizeF(), felkover, true);
            }
            if (c->tag == 4 && c->kind == ControlKind::DataText) c->mask = QStringLiteral("###,###,##0.####");
        }
        // The row gets the height of a single line, 18 px or about 4.8 mm. Column 3 may wrap and
        // stretch, so a long text there can grow downwards instead of having to fit that height.
        d->height = platform::report::pxToMm(18);
        for (const auto& c : d->controls())
            if (c->tag == 3) {
                c->wordWrap = true;
                c->autoStretch = true;
            }
    }
    (void)tetelForras;
}

void TQuickRep_exportszamlabizonylat_PRAD::Tervez(Report& r)
{
    TQuickRep_exportszamlabizonylat::Tervez(r);
    EgysorosTetelek(r, TetelForras());
}

QString PradVtszSzoveg(Dataset& ds)
{
    const QString vtsz = nyugta::Szoveg(ds, "tetel_azonosito_kod");
    // An empty code or a lone "-" gives no text at all; a code of 1234 gives "VTSZ szám:1234".
    return vtsz.isEmpty() || vtsz == QLatin1String("-") ? QString() : QStringLiteral("VTSZ szám:") + vtsz;
}

void PradMasodikOszlopFelirat(Report& r, const QString& felirat)
{
    // Twins, recognised by the "_lang" ending of their names, keep their own caption. An empty
    // text is set as it is.
    for (Control* c : r.controlsByTag(2))
        if (c->kind == ControlKind::Label && !c->name.endsWith(QLatin1String("_lang"))) c->caption = felirat;
}

void TQuickRep_exportszamlabizonylat_PRAD::TetelSzamitott(Dataset& ds)
{
    // Must run first: it assigns Masodik_sor anew, and a text appended earlier would be lost.
    TQuickRep_exportszamlabizonylat::TetelSzamitott(ds);
    platform::db::Field& f = ds.fieldByName(QStringLiteral("Masodik_sor"));
    f.setValue(f.asString() + PradVtszSzoveg(ds));
}

void TQuickRep_exportszamlabizonylat_PRAD::ElotteNyomtat()
{
    TQuickRep_exportszamlabizonylat::ElotteNyomtat();
    // The caption is read from the settings for each print, so a changed setting needs no new
    // design.
    PradMasodikOszlopFelirat(report(), Beallitas(QStringLiteral("tetel_nevsor2")).toString());
}

// ---- layout 67 ------------------------------------------------------------------

TQuickRep_exportszamlabizonylat_egyedi_67::TQuickRep_exportszamlabizonylat_egyedi_67(TDM& dm)
    : TQuickRep_exportszamlabizonylat(dm, QStringLiteral("TQuickRep_exportszamlabizonylat_egyedi_67"))
{
}

QStringList TQuickRep_exportszamlabizonylat_egyedi_67::TetelSablon() const { return Egyedi67TetelSablon(); }

void TQuickRep_exportszamlabizonylat_egyedi_67::Tervez(Report& r)
{
    TQuickRep_exportszamlabizonylat::Tervez(r);
    Egyedi67Tervez(r, false);
}

void TQuickRep_exportszamlabizonylat_egyedi_67::TetelSzamitott(Dataset& ds)
{
    // The common step also fills Masodik_sor, which is replaced below; its other effects, such as
    // the blanked product-fee text, stay in force.
    TQuickRep_exportszamlabizonylat::TetelSzamitott(ds);
    // No unique-item information and no EKÁER number on this layout.
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(Egyedi67MasodikSor(ds, QStringLiteral("18")));
}

void TQuickRep_exportszamlabizonylat_egyedi_67::ElotteNyomtat()
{
    TQuickRep_exportszamlabizonylat::ElotteNyomtat();
    // Runs after the common preparation, so where both touch the same control, this layout's value
    // is the one that stays.
    Egyedi67ElotteNyomtat();
}

} // namespace printing
