/*
 * Adapts the A4 invoice for three special layouts, each a class on top of
 * TQuickRep_szamlabizonylat. Their Tervez lets the base build its bands first, then finds bands
 * and controls by name and moves, hides or re-conditions them, often by wrapping the handler
 * already in place. The field hooks compose the remarks and the second item text that those bands
 * show. ElotteNyomtat does what depends on the single print; in the last class it fills two
 * members, and the summary text is read back by an expression set up in Tervez.
 */
#include "printing/szamlabizonylat_egyedi.h"

#include "data/info_lookups.h"
#include "data/dm_connection.h"
#include "data/document_lookups.h"
#include "data/sql_helpers.h"
#include "data/document_kinds.h"
#include "data/ini_funct_numbers.h"
#include "data/z_query.h"
#include "platform/db/dataset.h"
#include "printing/exportszamlabizonylat.h"
#include "printing/nyugtabizonylat3.h"
#include "printing/nyugtabizonylat_kozos.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

namespace {

// The invoice remark of a cancelling document: "érvényteleníti" with lines,
// "módosítja" without.
QString SzamlaSztornoMegjegyzes(TDM& dm, int sztornozott, bool vanTetel)
{
    // Code 0 means that the document cancels nothing, so the remark stays empty and no document
    // number is looked up.
    if (sztornozott == 0) return {};
    return (vanTetel ? QStringLiteral("Ez az okirat érvényteleníti a ") : QStringLiteral("Ez az okirat módosítja a "))
           + dmdoc::GetFobizonylat(mainConnectionOf(dm), sztornozott) + QStringLiteral(" számú számlát!");
}

// Only a proforma source is named.
void CsakProformaForras(Dataset& ds)
{
    if (nyugta::Egesz(ds.fieldByName(QStringLiteral("forras_bizonylat_fajta")).value()) != ::kinds::Fajta::ProformaSzamla)
        ds.fieldByName(QStringLiteral("forras_bizonylat_leiras")).setValue(QString());
}

} // namespace

TQuickRep_szamlabizonylat_PRAD::TQuickRep_szamlabizonylat_PRAD(TDM& dm)
    : TQuickRep_szamlabizonylat(dm, QStringLiteral("TQuickRep_szamlabizonylat_PRAD"))
{
}

QString TQuickRep_szamlabizonylat_PRAD::SztornoMegjegyzes() const
{
    return SzamlaSztornoMegjegyzes(dm(), nyugta::Egesz(Fej(QStringLiteral("sztornozott_bizonylat_kod"))), VanTetel());
}

void TQuickRep_szamlabizonylat_PRAD::FejSzamitott(Dataset& ds) { CsakProformaForras(ds); }

void TQuickRep_szamlabizonylat_PRAD::TetelSzamitott(Dataset& ds)
{
    // The two parts are joined without a separator, so the second has to bring its own if it needs
    // one.
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(MasodikSorEkaerrel(ds, QStringLiteral("5")) + PradVtszSzoveg(ds));
    KedvezmenyKerekitesNelkul(ds);
}

void TQuickRep_szamlabizonylat_PRAD::Tervez(Report& r)
{
    // Must come first: everything after it looks up bands by name, and a name that is not there
    // yet would be passed over without a sign.
    TQuickRep_szamlabizonylat::Tervez(r);
    // Runs before the handlers below are wrapped, so that a handler it sets is picked up by them
    // and not lost.
    EgysorosTetelek(r, TetelForras());
    // The issuer, buyer and document data on the first page only.
    for (const char* n : {"ChildBand2", "ChildBand4", "ChildBand7", "ChildBand_Lang1", "ChildBand_Lang10",
                          "ChildBand_Lang11"})
        tervezo::feltetel(r.band(QString::fromLatin1(n)), [&r] { return r.pageNumber() == 1; });
    // Dates, payment method and currency only on a document with lines.
    auto tetelhez = [this](Band& b) {
        // The whole list is tried on each of the bands, since they hold different parts of it, and
        // a name that a band lacks is skipped. The state is set both ways, so a document with
        // lines gets its fields back.
        for (const char* n : {"QRLabel_10050", "QRLabel_10060", "QRLabel_10065", "QRLabel_10070", "QRLabel_10050_lang",
                              "QRLabel_10060_lang", "QRLabel_10065_lang", "QRLabel_10070_lang", "QRDBText_telj_datum",
                              "QRDBText_fiz_hatarido", "QRDBText_fizetesmod_szla", "QRDBText_deviza_nev"})
            if (Control* c = b.control(QString::fromLatin1(n))) c->enabled = VanTetel();
    };
    for (const char* n : {"ChildBand4", "ChildBand_Lang1", "ChildBand7"})
        if (Band* b = r.band(QString::fromLatin1(n))) {
            // The handler in place is copied and called first, so its decision whether the band
            // prints stands. The wrapper changes only which controls are shown. It holds copies,
            // because it runs after this method has returned.
            Band::BeforePrint elozo = b->beforePrint;
            b->beforePrint = [elozo, tetelhez](Band& band, bool& print) {
                if (elozo) elozo(band, print);
                tetelhez(band);
            };
        }
    // VAT rate and amount on every line and in every subtotal.
    if (Band* b = r.band(QStringLiteral("ChildBand12"))) b->beforePrint = nullptr;
    if (Band* d = r.band(QStringLiteral("QRBand_Detail"))) {
        Band::BeforePrint elozo = d->beforePrint;
        d->beforePrint = [elozo](Band& band, bool& print) {
            if (elozo) elozo(band, print);
            // Tags 8 and 9 are the VAT rate and VAT amount columns. They are switched on after the
            // earlier handler has run; in the opposite order it could hide them again on an exempt
            // line.
            for (const auto& c : band.controls())
                if (c->tag == 8 || c->tag == 9) c->enabled = true;
        };
    }
}

void TQuickRep_szamlabizonylat_PRAD::ElotteNyomtat()
{
    DijakNelkul(report(), false);
    // The caption follows the setting at the time of each print, which is why it is set here and
    // not in Tervez.
    PradMasodikOszlopFelirat(report(), Beallitas(QStringLiteral("tetel_nevsor2")).toString());
    BelyegzoEmelesNelkul();
}

// ---- layout 67 --------------------------------------------------------------------

TQuickRep_szamlabizonylat_egyedi_67::TQuickRep_szamlabizonylat_egyedi_67(TDM& dm)
    : TQuickRep_szamlabizonylat(dm, QStringLiteral("TQuickRep_szamlabizonylat_egyedi_67"))
{
}

QString TQuickRep_szamlabizonylat_egyedi_67::SztornoMegjegyzes() const
{
    // The text does not depend on whether the document has lines, unlike the remark of the PRAD
    // layout.
    return nyugta::ErvenytelenitoMegjegyzes(dm(), nyugta::Egesz(Fej(QStringLiteral("sztornozott_bizonylat_kod"))));
}

void TQuickRep_szamlabizonylat_egyedi_67::FejSzamitott(Dataset& ds)
{
    // A proforma source, or an invoice of kind 5 as the predecessor.
    const int fajta = nyugta::Egesz(ds.fieldByName(QStringLiteral("forras_bizonylat_fajta")).value());
    if (fajta != ::kinds::Fajta::ProformaSzamla && fajta != ::kinds::Fajta::Szamla)
        ds.fieldByName(QStringLiteral("forras_bizonylat_leiras")).setValue(QString());
}

void TQuickRep_szamlabizonylat_egyedi_67::TetelSzamitott(Dataset& ds)
{
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(Egyedi67MasodikSor(ds, QStringLiteral("5")));
    KedvezmenyKerekitesNelkul(ds);
}

void TQuickRep_szamlabizonylat_egyedi_67::Tervez(Report& r)
{
    TQuickRep_szamlabizonylat::Tervez(r);
    Egyedi67Tervez(r, true);
    // The item row, totals, clause and discount detail print on their own
    // conditions, with or without lines; the rounding whenever there is one.
    auto sajat = [&r](const char* nev, std::function<bool()> cond) {
        if (Band* b = r.band(QString::fromLatin1(nev))) {
            Band::BeforePrint elozo = b->beforePrint;
            b->beforePrint = [elozo, cond](Band& band, bool& print) {
                // The earlier handler still runs for what it does to the controls, but its
                // decision is overwritten by the condition on the next line. This is the opposite
                // of the wrappers in the PRAD layout, where the earlier decision stands.
                if (elozo) elozo(band, print);
                print = cond();
            };
        }
    };
    const auto mindig = [] { return true; };
    // These bands would otherwise follow the base layout's own conditions; here they print on a
    // document without lines too.
    for (const char* n : {"ChildBand_masodik_sor", "ChildBand_duplavonal", "ChildBand_sum2"}) sajat(n, mindig);
    // A clause made up of blanks alone counts as none.
    sajat("ChildBand_zaradek", [this] { return !Fej(QStringLiteral("zaradek")).toString().trimmed().isEmpty(); });
    // Needs the setting, a discount above zero and no ban at the partner. Whether the document has
    // lines is not asked, in contrast to the discount band of the roll.
    sajat("ChildBand_kedvezmeny", [this] {
        return BeallitasInt(QStringLiteral("kedvezmeny_reszletezes_a_fobizonylaton")) == 1
               && platform::report::decimalOf(Tetel(QStringLiteral("kedvezmeny_szazalek"))) > platform::Decimal(0)
               && nyugta::Egesz(Fej(QStringLiteral("partner_kedvezmeny_megj_tiltasa"))) == 0;
    });
    sajat("QRBand_Summary", [this] {
        return !IniFunct::RoundDecimals(2, platform::report::decimalOf(Fej(QStringLiteral("kerekites")))).isZero();
    });
}

void TQuickRep_szamlabizonylat_egyedi_67::ElotteNyomtat()
{
    DijakNelkul(report(), false);
    BelyegzoEmelesNelkul();
    // The note keeps its design size.
    if (Control* c = Elem(QStringLiteral("QRDBText_Megjegyzes"))) c->font.setPointSizeF(8);
    Egyedi67ElotteNyomtat();
}

// ---- customer B -----------------------------------------------------------------

TQuickRep_szamlabizonylat_DUNEL::TQuickRep_szamlabizonylat_DUNEL(TDM& dm)
    : TQuickRep_szamlabizonylat(dm, QStringLiteral("TQuickRep_szamlabizonylat_DUNEL"))
{
}

QStringList TQuickRep_szamlabizonylat_DUNEL::TetelSablon() const
{
    // The tables are joined by equality, so a line prints only if its text, VAT key, item and both
    // item kinds exist. Sorting starts with the VAT key, which keeps each key's lines together for
    // the subtotals; positive lines come before negative ones. The 1 in the order means the first
    // selected column, f1_ccs, so putting another column in front of it changes the sorting.
    return {
        QStringLiteral("select f1.lang_00000409||f2.lang_00000409 as f1_ccs, rm.*, bsz.*, afa_kulcs.afakulcs as AFA_szazalek, "
                       "afa_kulcs.forditott_adozas, afa_kulcs.mentes as AFA_mentes, sign(rm.netto_arbevetel) as elojel, "
                       "get_egyedi_megjegyzes(rm.kod, :prev)||'' as egyed_info, (SELECT rmf_hiv.hivszam FROM raktar_mozgas_fej "
                       "rmf_hiv INNER JOIN raktar_mozgas rm_hiv ON rm_hiv.fej_kod = rmf_hiv.kod WHERE rm_hiv.kod = "
                       "rm.szallitos_tetel_kod LIMIT 1) as szallito_hivszam"),
        QStringLiteral("  from raktar_mozgas rm, bizonylatszoveg bsz, afa_kulcs,"),
        QStringLiteral("     tetel_fajtak f1, tetel_fajtak f2, tetel"),
        QStringLiteral("  where rm.kod = bsz.sor_kod"),
        QStringLiteral("   and rm.afakulcs = afa_kulcs.kod"),
        QStringLiteral("   and rm.tetel_kod = tetel.kod"),
        QStringLiteral("   and f1.kod = tetel.fajta1"),
        QStringLiteral("   and f2.kod = tetel.fajta2"),
        QStringLiteral("   and rm.fej_kod = :kod"),
        QStringLiteral("   and fobizonylaton_nem_jelenik_meg = 0"),
        QStringLiteral("   order by rm.afakulcs asc, sign(rm.netto_arbevetel) desc, 1, tetel.sor2, rm.kod asc"),
    };
}

// Ends in a comma, like the second line of TetelSablon, because the list of tables goes on in the
// line after it with the item kinds.
QString TQuickRep_szamlabizonylat_DUNEL::TetelTablaSor() const { return SzamlaLayout::TetelTablaSor() + QLatin1Char(','); }

void TQuickRep_szamlabizonylat_DUNEL::FejSzamitott(Dataset& ds)
{
    // A picking source is named by its current header: once activated it
    // is an invoice source.
    const int forras = nyugta::Egesz(ds.fieldByName(QStringLiteral("forras_bizonylat_kod")).value());
    // For any other source, or none, the method returns with the description untouched, so the
    // text that came with the header stays.
    if (forras == 0 || nyugta::Egesz(ds.fieldByName(QStringLiteral("forras_bizonylat_fajta")).value()) != 105) return;
    QString szam, fajta;
    dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1::int"), szam, {forras});
    dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT bizonylat_fajta FROM raktar_mozgas_fej WHERE kod = $1::int"), fajta, {forras});
    const int f = fajta.toInt();
    QString leiras;
    // Proforma is tested first, so it gets its own wording, that the invoice is already settled,
    // even if its kind should also count as an invoice.
    if (f == ::kinds::Fajta::ProformaSzamla)
        leiras = QStringLiteral("Ez a számla a ") + szam
                 + QStringLiteral(" számú proforma számla alapján lett kiállítva, tehát Pénzügyileg már RENDEZVE VAN!");
    else if (::kinds::has(f, ::kinds::KindTrait::Invoice))
        leiras = QStringLiteral("Ennek a bizonylatnak a ") + szam + QStringLiteral(" számú bizonylat az előzménye!");
    // Written in every case from here on: a source that is now neither proforma nor invoice gets
    // an empty description.
    ds.fieldByName(QStringLiteral("forras_bizonylat_leiras")).setValue(leiras);
}

void TQuickRep_szamlabizonylat_DUNEL::TetelSzamitott(Dataset& ds)
{
    // The rest of the item's name: the delivery note's reference, the note,
    // the EKÁER number, the points and a reverse-charge line's tariff code.
    const QString hiv = nyugta::Szoveg(ds, "szallito_hivszam");
    const QString megj = nyugta::Szoveg(ds, "megjegyzes");
    const QString egyed = nyugta::Szoveg(ds, "egyed_info");
    QString s;
    if (!hiv.isEmpty()) {
        // With reference A1, note x and extra text y this gives "Rendelési hiv.: A1 | x y";
        // without a reference the text is just "x y".
        s = QStringLiteral("Rendelési hiv.: ") + hiv;
        if (!megj.isEmpty()) s += QStringLiteral(" | ") + megj + QStringLiteral(" ") + egyed;
    } else {
        // With neither note nor extra text this leaves a single space, not an empty string. That
        // is why later tests, here and in the handler of ChildBand_masodik_sor, trim the text
        // first.
        s = megj.trimmed() + QStringLiteral(" ") + egyed;
    }
    const QString ekaer = nyugta::Szoveg(ds, "ekaer_szam");
    if (!ekaer.isEmpty()) s += QStringLiteral(" | EKÁER szám:") + ekaer;
    // The field may be absent from the data set, so it is looked up with findField and tested
    // before use. A value of zero adds nothing.
    if (platform::db::Field* p = ds.findField(QStringLiteral("pontertek")); p && !p->asDecimal().isZero())
        s += QStringLiteral(" | Pontok száma mennyiségi egységenként:") + p->asDecimal().toString();
    if (nyugta::Egesz(ds.fieldByName(QStringLiteral("forditott_adozas")).value()) != 0) {
        // The bar goes in only if something stands before it, so a line with just the tariff code
        // starts with "VTSZ:".
        if (!s.trimmed().isEmpty()) s += QStringLiteral(" | ");
        s += QStringLiteral("VTSZ:") + nyugta::Szoveg(ds, "tetel_azonosito_kod");
    }
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(s);
}

void TQuickRep_szamlabizonylat_DUNEL::Tervez(Report& r)
{
    TQuickRep_szamlabizonylat::Tervez(r);
    using platform::report::ControlKind;
    tervezo::SzamlaTervezo t = Tervezo(r);
    // The base layout has to provide these three bands under exactly these names, because the
    // steps below use them directly.
    Band* h2 = r.band(QStringLiteral("HeaderBand2"));
    Band* detail = r.band(QStringLiteral("QRBand_Detail"));
    Band* msor = r.band(QStringLiteral("ChildBand_masodik_sor"));
    // One caption row, one value row; the classification and rate go.
    for (const char* n : {"ChildBand16", "ChildBand_Lang2"})
        if (Band* b = r.band(QString::fromLatin1(n))) {
            // Switched off and flattened as well, so that the dropped caption rows take up no
            // height.
            b->enabled = false;
            b->height = 0;
        }
    // Has to stay ahead of the loop that adds the new captions to the same band, or it would
    // switch those off too.
    for (const auto& c : h2->controls()) c->enabled = false;
    struct Oszlop {
        // Column number: 1 to 10 as in the A4 column table, 11 to 13 for the columns that exist
        // only in this layout.
        int tag;
        const char* felirat;
        double x, w;
    };
    // The columns adjoin and fill the 190 mm exactly: 0+6=6, 6+16=22, 22+40=62, up to 168+22=190.
    // Changing one width means shifting every column after it.
    const Oszlop oszlopok[] = {{1, "No.", 0, 6},          {11, "CCS", 6, 16},          {12, "Termék neve", 22, 40},
                               {13, "Típus", 62, 24},     {4, "Mennyiség", 86, 15},    {5, "Mee", 101, 8},
                               {6, "Egységár", 109, 18},  {7, "Nettó összeg", 127, 21}, {9, "ÁFA összeg", 148, 20},
                               {10, "Bruttó összeg", 168, 22}};
    const QFont fk = tervezo::betu(8, true, false, true);
    for (const Oszlop& o : oszlopok) {
        Control& c = t.cimke(*h2, QStringLiteral("QRLabel_dunel_%1").arg(o.tag), QString::fromUtf8(o.felirat), o.x, 0, o.w,
                             4.5, fk, o.tag == 1 || o.tag >= 4 ? tervezo::kRight : tervezo::kLeft);
        c.tag = o.tag;
        // Finds the controls with this number throughout the report, so the subtotals move along
        // with the line values. Labels are left out, as the new caption, which has just been given
        // the same number, is already in place.
        for (Control* x : r.controlsByTag(o.tag))
            if (x->kind != ControlKind::Label) {
                // moveLeft shifts the rectangle and keeps its width, which is then set on its own;
                // moving only the left edge would stretch it.
                x->geometry.moveLeft(o.x);
                x->geometry.setWidth(o.w);
            }
    }
    // The values on the detail band itself, the item's rest under it.
    if (Control* m = detail->control(QStringLiteral("QRDBText_Masodik_sor"))) m->enabled = false;
    const QFont fs = tervezo::betu(8, false, false, true);
    // The values for 11, 12 and 13 are created after the loop above, so it does not place them.
    // Their edges and widths repeat the table by hand and must be changed together with it.
    t.adat(*detail, QStringLiteral("QRDBText_f1_ccs"), QStringLiteral("f1_ccs"), 6, 0, 16, 4.5, fs).tag = 11;
    Control& nev = t.adat(*detail, QStringLiteral("QRDBText_nev"), QStringLiteral("nev"), 22, 0, 40, 4.5, fs);
    nev.tag = 12;
    nev.wordWrap = true;
    nev.autoStretch = true;
    t.adat(*detail, QStringLiteral("QRDBText_sor2"), QStringLiteral("sor2"), 62, 0, 24, 4.5, tervezo::betu(8, true, false, true))
        .tag = 13;
    // The names are gathered first, because moving a control changes the list that is being
    // walked.
    QStringList nevek;
    for (const auto& c : msor->controls()) nevek << c->name;
    for (const QString& n : nevek) {
        Control* c = msor->control(n);
        // Classification and VAT rate stay behind, hidden; the other values go up to the detail
        // band, which makes each item one row.
        if (c->tag == 2 || c->tag == 8) c->enabled = false;
        else msor->moveControlTo(n, *detail);
    }
    // Added only after the move, otherwise it would have gone up to the detail band too. It starts
    // under the item name and ends at 22 + 168 = 190 mm.
    Control& maradek = t.adat(*msor, QStringLiteral("QRDBText_nev_maradek"), QStringLiteral("Masodik_sor"), 22, 0, 168, 4.2,
                              tervezo::betu(8, false, true, true));
    maradek.wordWrap = true;
    maradek.autoStretch = true;
    // Replaces the earlier handler instead of wrapping it: the band now holds just the rest of the
    // name, and a text of blanks leaves the row out.
    msor->beforePrint = [this](Band&, bool& print) {
        print = VanTetel() && !Tetel(QStringLiteral("Masodik_sor")).toString().trimmed().isEmpty();
    };
    // Every line shows its VAT amount; text lines no quantity.
    Band::BeforePrint elozo = detail->beforePrint;
    detail->beforePrint = [this, elozo](Band& b, bool& print) {
        if (elozo) elozo(b, print);
        const bool szoveges = nyugta::Egesz(Tetel(QStringLiteral("tetel_tipus"))) == 10;
        for (const auto& c : b.controls()) {
            // Set on every line, shown or hidden, so that a text line does not hide the figures of
            // the lines after it.
            if (c->tag == 4 || c->tag == 5 || c->tag == 6) c->enabled = !szoveges;
            // Comes after the earlier handler, so it has the last word on the VAT amount, for
            // exempt keys too.
            if (c->tag == 9) c->enabled = true;
        }
    };
    // No stock-document and source-warehouse columns.
    tervezo::raktariOszlopokNelkul(r);
    // No discount detail, no envelope address, no owner line.
    for (const char* n : {"ChildBand_kedvezmeny", "ChildBand_Lang15", "ChildBandPostaiCimzes", "ChildBand_tulajdonos"})
        if (Band* b = r.band(QString::fromLatin1(n))) b->beforePrint = [](Band&, bool& print) { print = false; };
    // The reverse-charge summary after the constant text.
    if (Band* allando = r.band(QStringLiteral("ChildBand_allandoszoveg"))) {
        Band& b19 = t.gyerek(*allando, QStringLiteral("ChildBand19"), 4.5);
        Control& c = b19.addControl(ControlKind::ExprMemo, QStringLiteral("QRDBText_fad_szoveg"), QRectF(0, 0, 190, 4.5));
        c.font = tervezo::betu(8);
        c.wordWrap = true;
        c.autoStretch = true;
        c.alignment = 0x0001 | 0x0020;
        // Reads the member when the band prints. At this point the text does not exist yet;
        // ElotteNyomtat fills it for each print, and an empty one keeps the band out.
        c.expression = [this] { return m_fadSzoveg; };
        tervezo::csakHaNemUres(b19, [this] { return m_fadSzoveg; });
    }
}

void TQuickRep_szamlabizonylat_DUNEL::ElotteNyomtat()
{
    // The partner group on the discount line.
    m_partnerCsoport.clear();
    // The member was emptied above because the inner join gives no row for a partner without a
    // group, and the group of the previous print must not remain.
    dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT pcs.lang_0000040e FROM partner_csoport pcs JOIN partner p "
                                                         "ON p.partner_csoport_kod = pcs.kod WHERE p.kod = $1::int LIMIT 1"),
                        m_partnerCsoport, {nyugta::Egesz(Fej(QStringLiteral("partner_kod")))});
    if (Control* c = Elem(QStringLiteral("QRLabel_10140"))) c->caption = QStringLiteral("Kedvezmény:");
    if (Control* c = Elem(QStringLiteral("QRLabel_kedvezmeny_ertek"))) c->caption = m_partnerCsoport;

    // The reverse-charge summary: every reverse-charge key of the document
    // counts.
    m_fadSzoveg.clear();
    const auto suly = [](const QVariant& v) { return platform::report::decimalOf(v); };
    // The summary depends on the net weight in the header: at zero the query is not run and the
    // text stays empty.
    if (!suly(Fej(QStringLiteral("egyedi_67_netto_suly"))).isZero()) {
        // Groups by the first four characters of the code: 72101100 and 72109080 both count under
        // 7210. The added blanks pad a shorter code to four. Lines hidden from the main document
        // are not counted.
        const auto r = mainConnectionOf(dm()).exec(
            QStringLiteral("SELECT SUBSTRING(bsz.tetel_azonosito_kod||'    ' FROM 1 FOR 4) AS vtsz, "
                           "SUM(rm.netto_arbevetel_huf) AS netto, SUM(rm.egyedi_67_netto_suly) AS netto_suly, "
                           "SUM(rm.egyedi_67_brutto_suly) AS brutto_suly "
                           "FROM ") + P() + QStringLiteral("raktar_mozgas rm JOIN ") + P()
                + QStringLiteral("bizonylatszoveg bsz ON rm.kod = bsz.sor_kod JOIN afa_kulcs ON rm.afakulcs = afa_kulcs.kod "
                                 "WHERE afa_kulcs.forditott_adozas <> 0 AND rm.fej_kod = $1::int "
                                 "AND rm.fobizonylaton_nem_jelenik_meg = 0 GROUP BY 1 ORDER BY 1"),
            {BizonylatKod});
        QString s = QStringLiteral("Fordított adós VTSZ számonkénti összesítés:\n");
        for (int i = 0; i < r.rowCount(); ++i)
            s += r.asString(i, QStringLiteral("vtsz")) + QStringLiteral(" - Nettó súly: ")
                 + r.asString(i, QStringLiteral("netto_suly")) + QStringLiteral("; Bruttó súly: ")
                 + r.asString(i, QStringLiteral("brutto_suly")) + QStringLiteral("; Nettó összeg: ")
                 + r.asString(i, QStringLiteral("netto")) + QLatin1Char('\n');
        // The closing totals are the header's own weight fields, not sums of the rows listed
        // above.
        s += QStringLiteral("Össz.: Nettó súly: ") + suly(Fej(QStringLiteral("egyedi_67_netto_suly"))).toString()
             + QStringLiteral("; Bruttó súly: ") + suly(Fej(QStringLiteral("egyedi_67_brutto_suly"))).toString();
        m_fadSzoveg = s;
    }

    // The paid stamp whenever the payment is not deferred, raised by the
    // footer picture.
    if (Control* s = Elem(QStringLiteral("QRImage_fizetve"))) {
        TFizmodInfo fm;
        lookupsOf(dm()).GetFizmodInfo(nyugta::Egesz(Fej(QStringLiteral("fizetesmod_kod"))), QString(), fm);
        // A payment method with code 0 counts as none and gets no stamp, so both tests must hold.
        s->enabled = fm.kod != 0 && fm.halasztott_fizetesu == 0;
        if (s->enabled) {
            const Control* kep = Elem(QStringLiteral("QRImage_labresz"));
            const double lab = kep && kep->enabled ? platform::report::mmToPx(kep->geometry.height()) : 0;
            // The top is worked out from the fixed 1075 each time, so repeated prints do not push
            // the stamp higher. A footer picture 30 mm high is about 113 pixels and puts it near
            // 962. Left edge and height are only converted from mm.
            s->setPixelGeometry(platform::report::mmToPx(s->geometry.left()), 1075 - lab, 151,
                                platform::report::mmToPx(s->geometry.height()));
        }
    }
}

} // namespace printing
