/*
 * Prints the stock movement document: header, lines with their value and new stock, totals and
 * signatures. Tervez declares the calculated fields and builds the bands; FejSzamitott and
 * TetelSzamitott fill those fields as records are read, with prices that TetelParameterek has
 * collected for the whole document. ErtekekAlkalmaz then scans the lines to decide which columns
 * show, and ElotteNyomtat sets the last texts and may fold each line's two rows into one. Names
 * and column tags tie these steps together: controls are found by name, and a tag links a caption
 * with the values and totals below it.
 */
#include "printing/delivery/raktarmozgasbizonylat.h"

#include "data/dm_connection.h"
#include "data/document_texts.h"
#include "data/print_support.h"
#include "data/price_lookups.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "data/owner_switches.h"
#include "data/z_query.h"
#include "platform/db/dataset.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "printing/nyugtabizonylat_kozos.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

namespace {

const QString kRaktarKetTizedes = QStringLiteral("###,###,##0.00");
// Column numbers past the invoice's ten: the new stocks and the pallet address.
constexpr int kForrasUjKeszletTag = 11;
constexpr int kCelUjKeszletTag = 12;
constexpr int kRaklapTag = 13;

// An amount per unit to two decimals, halves to even; 0 for no quantity.
Decimal raktarEgysegnyi(const Decimal& osszeg, const Decimal& mennyiseg)
{
    if (mennyiseg.isZero()) return Decimal(0);
    // The division comes first and only its result is rounded. A half goes to the even digit: 0.25
    // for 2 pieces is 0.125 and gives 0.12, while 0.27 for 2 is 0.135 and gives 0.14.
    return (osszeg / mennyiseg).rounded(2, platform::RoundingMode::HalfEven);
}

// The line's columns (mm): quantity, unit, unit value, net, gross, new stocks.
// The tag is the column's number in the stored one-line column layout.
struct RaktarOszlop {
    const char* felirat;
    const char* mezo;
    // Must begin with a prefix of nine characters such as QRDBText_, because the caption's name is
    // made from what follows it.
    const char* nev;
    double x, w;
    QString mask;
    int align;
    int tag;
};

} // namespace

TQuickRep_raktarmozgasbizonylat::TQuickRep_raktarmozgasbizonylat(TDM& dm, const QString& className)
    : SzallitoLayout(dm, className)
{
}

QStringList TQuickRep_raktarmozgasbizonylat::FejSablon() const { return headerQueryLines(false); }

// Lines flagged csak_fobizonylat_tetel = 1 are left out. With a NULL flag the condition is neither
// true nor false in SQL, so such a line is left out as well. The sort by rm.kod gives the rows a
// fixed order, and egyed_info depends on the :prev parameter as well as on the line.
QStringList TQuickRep_raktarmozgasbizonylat::TetelSablon() const
{
    return {
        QStringLiteral("select rm.*, bsz.*,  get_egyedi_megjegyzes(rm.kod, :prev)||'' as egyed_info"),
        QStringLiteral("  from raktar_mozgas rm, bizonylatszoveg bsz"),
        QStringLiteral("  where rm.kod = bsz.sor_kod"),
        QStringLiteral("   and rm.fej_kod = :kod"),
        QStringLiteral("   and (not(rm.csak_fobizonylat_tetel = 1))"),
        QStringLiteral("   order by rm.kod"),
    };
}

// Only the tables and aliases are named here; the condition that joins them stands in the where
// part of the template. Dropping that condition would pair every line with every text row.
QString TQuickRep_raktarmozgasbizonylat::TetelTablaSor() const
{
    return QStringLiteral("  from ") + P() + QStringLiteral("raktar_mozgas rm, ") + P() + QStringLiteral("bizonylatszoveg bsz");
}

QString TQuickRep_raktarmozgasbizonylat::SztornoMegjegyzes() const { return BizonylatSztornoMondat(); }

// Replaces the numeric document kind with its name. Tervez adds the field to the header query, and
// the page overlay prints it.
void TQuickRep_raktarmozgasbizonylat::FejSzamitott(Dataset& ds)
{
    ds.fieldByName(QStringLiteral("bizonylat_fajta_szoveg"))
        .setValue(IniFunct::GetBizonylatFajtaNev(ds.fieldByName(QStringLiteral("bizonylat_fajta")).asInteger()));
}

// Runs on one line's record and fills its derived fields: unit prices from the amounts, the value
// shown in the price columns, and the text of the second row. The fields ending in _c exist
// because Tervez adds them to the item query, so a new one has to be added there too.
void TQuickRep_raktarmozgasbizonylat::TetelSzamitott(Dataset& ds)
{
    auto f = [&ds](const char* n) -> platform::db::Field& { return ds.fieldByName(QString::fromLatin1(n)); };
    const Decimal q = f("mennyiseg").asDecimal();
    // The unit prices are worked out from the line's amounts, so they follow whatever the amounts
    // contain; a line with zero quantity gets 0 in all six.
    f("netto_egysegar_HUF_c").setAsDecimal(raktarEgysegnyi(f("netto_osszeg_huf").asDecimal(), q));
    f("brutto_egysegar_HUF_c").setAsDecimal(raktarEgysegnyi(f("brutto_osszeg_huf").asDecimal(), q));
    f("netto_egysegar_c").setAsDecimal(raktarEgysegnyi(f("netto_osszeg").asDecimal(), q));
    f("brutto_egysegar_c").setAsDecimal(raktarEgysegnyi(f("brutto_osszeg").asDecimal(), q));
    f("netto_arbevetel_egysegar_HUF_c").setAsDecimal(raktarEgysegnyi(f("netto_arbevetel_huf").asDecimal(), q));
    f("brutto_arbevetel_egysegar_HUF_c").setAsDecimal(raktarEgysegnyi(f("brutto_arbevetel_huf").asDecimal(), q));
    f("_prev_ujkeszlet").setValue(QStringLiteral("?"));

    // Each line its own value: an issued line at cost by the firm's
    // price-keeping method, a received one at its purchase value.
    if (f("forras_raktar_kod").asInteger() != 0) {
        Decimal egysegar(0);
        // Mode 0 takes the average price of the source warehouse, 1 its FIFO price and 2 the price
        // from get_kiskerar. With another setting the price stays 0, and so does the line's value.
        switch (BeallitasInt(QStringLiteral("arnyilvantartas_modja"))) {
        case 0:
            egysegar = f("forras_raktar_atlagar").asDecimal();
            break;
        case 1:
            egysegar = f("forras_raktar_fifo_ar").asDecimal();
            // A zero FIFO price counts as missing, and the average price is used in its place.
            if (egysegar.isZero()) egysegar = f("forras_raktar_atlagar").asDecimal();
            break;
        case 2: {
            const int tetel = f("tetel_kod").asInteger();
            // Normally found in the map that TetelParameterek filled. An item not in it is asked
            // for on its own, with the same document date, so both ways price the line for the
            // same day.
            const auto it = m_kiskerar.constFind(tetel);
            egysegar = it != m_kiskerar.constEnd() ? *it : dmprices::Kiskerar(mainConnectionOf(dm()), tetel, Fej(QStringLiteral("datum")).toDate());
            break;
        }
        default:
            break;
        }
        f("Egysegar_c").setAsDecimal(egysegar);
        // Here the price is the known value and the amount follows from it, unrounded: 12.345 for
        // 3 pieces gives 37.035, and the column's mask sets how it is printed.
        f("Osszeg_c").setAsDecimal(egysegar * q);
    } else {
        // For a received line the amount is the known value and the price follows from it. Going
        // the other way would lose money to rounding: 100 for 3 pieces gives 33.33, and three
        // times that is only 99.99.
        const Decimal osszeg = f("netto_osszeg_huf").asDecimal();
        f("Osszeg_c").setAsDecimal(osszeg);
        f("Egysegar_c").setAsDecimal(raktarEgysegnyi(osszeg, q));
    }

    QString sor;
    const QString teljes = f("nev_teljes").asString();
    if (!teljes.isEmpty())
        sor = teljes + NevElvalaszto() + f("megjegyzes").asString().trimmed() + QStringLiteral(" ")
              + f("egyed_info").asString();
    else
        sor = textsOf(dm()).GetMasodik_sor(ds, QStringLiteral("1"), Prev);
    // The cheap tests come first, so the owner is looked up only for a document of kind 6 whose
    // line has a list price. That lookup runs again for each such line. The owner's switch then
    // decides whether the list price is added to the text.
    const Decimal lista = f("lista_egysegar_netto").asDecimal();
    if (Fej(QStringLiteral("bizonylat_fajta")).toInt() == 6 && !lista.isZero()) {
        QString adoszam;
        dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1"), adoszam);
        if (owners::ownerSwitches(adoszam.trimmed()).transferShowsListPrice)
            sor += QStringLiteral(" Listaár: ") + lista.toString();
    }
    f("Masodik_sor").setValue(sor);
}

// Collects the prices that TetelSzamitott needs in mode 2. DISTINCT makes an item that stands on
// several lines cost one price call; the map is keyed by item, so one entry serves them all.
void TQuickRep_raktarmozgasbizonylat::TetelParameterek(TZReadOnlyQuery&)
{
    // Emptied before the early return, so prices of an earlier document, valid for another date,
    // cannot be found later.
    m_kiskerar.clear();
    if (BeallitasInt(QStringLiteral("arnyilvantartas_modja")) != 2) return;
    // One statement for the document instead of one per line.
    const auto r = mainConnectionOf(dm()).exec(QStringLiteral("SELECT t.tetel_kod, get_kiskerar($2::date, t.tetel_kod) FROM "
                                                        "(SELECT DISTINCT tetel_kod FROM ")
                                             + P()
                                             + QStringLiteral("raktar_mozgas WHERE fej_kod = $1::int) t"),
                                         {Fej(QStringLiteral("kod")).toInt(), Fej(QStringLiteral("datum")).toDate()});
    for (int i = 0; i < r.rowCount(); ++i)
        m_kiskerar.insert(r.value(i, 0).toInt(), platform::report::decimalOf(r.value(i, 1)));
}

// Builds the report once from top to bottom, with measures in millimetres. Child bands hang from
// the band passed as their parent, so their order on paper is the order of that chain. Later steps
// reach the controls by the names given here.
void TQuickRep_raktarmozgasbizonylat::Tervez(Report& r)
{
    for (const char* n : {"bizonylat_fajta_szoveg"})
        Raktar_mozgas_fejZReadOnlyQuery().addCalculatedField(QString::fromLatin1(n), FieldType::String);
    // These are amounts, so they are declared as decimals and can be masked and summed. Osszeg_c
    // is both a column and the source of the net total.
    for (const char* n : {"netto_egysegar_HUF_c", "brutto_egysegar_HUF_c", "netto_egysegar_c", "brutto_egysegar_c",
                          "netto_arbevetel_egysegar_HUF_c", "brutto_arbevetel_egysegar_HUF_c", "Egysegar_c", "Osszeg_c"})
        Raktar_mozgasZReadOnlyQuery().addCalculatedField(QString::fromLatin1(n), FieldType::Decimal);
    // Text and not a decimal, because it holds a question mark.
    Raktar_mozgasZReadOnlyQuery().addCalculatedField(QStringLiteral("_prev_ujkeszlet"), FieldType::String);

    tervezo::SzamlaTervezo t = Tervezo(r);
    const double Sz = 190;

    Band& title = r.addBand(BandKind::PageHeader, QStringLiteral("QRBandTitle"), 10);
    title.childrenWhenSuppressed = true;
    t.cimke(title, QStringLiteral("QRLabel_cim"), QStringLiteral("Raktármozgás bizonylat"), 0, 0.5, Sz, 7, betu(16, true),
            kCenter);
    t.fejAdat(title, QStringLiteral("QRDBText_raktar_mozgas_bizonylat"), QStringLiteral("raktar_mozgas_bizonylat"), 120,
              0.5, 70, 7, betu(16), kRight);
    // The page number under the kind's name, clear of the document number.
    t.cimke(title, QStringLiteral("QRLabel_lap"), QStringLiteral("Lap:"), 0, 6.3, 8, 3.5, betu(7));
    {
        Control& lap = title.addControl(ControlKind::PageNumber, QStringLiteral("QRSysData_lap"), QRectF(8, 6.3, 20, 3.5));
        lap.caption = QStringLiteral("%1/%2");
        lap.font = betu(7);
    }
    t.cimke(title, QStringLiteral("QRLabel_peldany"), QString(), 0, 5, 60, 3.5, betu(8, true));

    Band& b2 = t.gyerek(title, QStringLiteral("ChildBand2"), 28);
    b2.frame.top = b2.frame.left = b2.frame.right = b2.frame.bottom = true;
    {
        QFont cf = betu(9, true);
        cf.setUnderline(true);
        t.cimke(b2, QStringLiteral("QRLabel_kiallito"), QStringLiteral("Kiállító:"), 1, 1, 30, 4.5, cf);
        t.cimke(b2, QStringLiteral("QRLabel_partner"), QStringLiteral("Partner neve:"), 97, 1, 30, 4.5, cf);
        t.kiallitoVevoSorok(b2, QStringLiteral("QRDBRichText_"), 21);
        t.vonal(b2, QStringLiteral("QRShape_valaszto"), 94, 0, 1, 28, false);
    }
    Band& b4 = t.gyerek(b2, QStringLiteral("ChildBand4"), 10);
    b4.frame.left = b4.frame.right = b4.frame.bottom = true;
    // Captions and values share one band here, the captions at 0.5 and the values at 5. The seven
    // boxes touch each other and end at 168+22=190, so a change of one width has to be made up by
    // the others.
    t.adatDoboz(b4, 0.5, 4, b4, 5, 4.5,
                {
                    {"Bizonylat száma", "Bizonylatszam", "QRDBText_bizonylatszam2", 0, 32},
                    {"Telj. dátuma", "telj_datum", "QRDBText_telj_datum", 32, 22},
                    {"Kelte", "kelte", "QRDBText_kelte", 54, 22},
                    {"Fiz. határidő", "fiz_hatarido", "QRDBText_fiz_hatarido", 76, 22},
                    {"Fizetés módja", "fizetesmod_szla", "QRDBText_fizetesmod_szla", 98, 28},
                    {"Mozgásnem", "mozgasnem", "QRDBText_mozgasnem", 126, 42},
                    {"Készlet változás", "Datum", "QRDBText_Datum", 168, 22},
                });
    // A long movement name wraps within its 42 mm and stretches, instead of running into the next
    // box.
    if (Control* c = b4.control(QStringLiteral("QRDBText_mozgasnem"))) c->wordWrap = c->autoStretch = true;
    // The currency rows: a foreign-currency receipt only.
    auto devizas = [this](Band&, bool& print) {
        // True only for a currency other than HUF with a target warehouse and no source. An EUR
        // document with target 3 and source 0 qualifies; the same document with source 2 is a
        // transfer and does not. The currency header, the second amount row and the currency total
        // all use this test, so they appear together. It captures only this and can be copied into
        // the bands.
        const QString deviza = Fej(QStringLiteral("deviza_nev")).toString();
        print = !deviza.isEmpty() && deviza != QLatin1String("HUF") && Fej(QStringLiteral("cel_raktar_kod")).toInt() != 0
                && Fej(QStringLiteral("forras_raktar_kod")).toInt() == 0;
    };
    Band& dev = t.gyerek(b4, QStringLiteral("ChildBand_deviza_adatok"), 5);
    t.cimke(dev, QStringLiteral("QRLabel_devizanem"), QStringLiteral("Devizanem:"), 0, 0.5, 20, 4.5, betu(9, true));
    t.fejAdat(dev, QStringLiteral("QRDBText_deviza_nev"), QStringLiteral("deviza_nev"), 20, 0.5, 20, 4.5, betu(9));
    t.cimke(dev, QStringLiteral("QRLabel_arfolyam"), QStringLiteral("Deviza árfolyam:"), 50, 0.5, 30, 4.5, betu(9, true));
    t.fejAdat(dev, QStringLiteral("QRDBText_deviza_arfolyam"), QStringLiteral("deviza_arfolyam"), 80, 0.5, 30, 4.5, betu(9),
              kLeft, QStringLiteral("###,###,##0.0000"));
    dev.beforePrint = devizas;
    auto megjegyzesSav = [&](Band& szulo, const char* savNev, const char* nev, const char* mezo, const QFont& f) -> Band& {
        return t.fejSzovegSav(szulo, QString::fromLatin1(savNev), QString::fromLatin1(nev), QString::fromLatin1(mezo), Sz, f);
    };
    Band& b5 = megjegyzesSav(dev, "ChildBand5", "QRDBText_Megjegyzes", "Megjegyzes", betu(9, true));
    Band& b8 = megjegyzesSav(b5, "ChildBand8", "QRDBText_sztorno_megjegyzes", "sztorno_megjegyzes", betu(9, true));
    Band& b7 = t.gyerek(b8, QStringLiteral("ChildBand7"), 5);
    {
        // Empty for now; ElotteNyomtat writes the movement sentence here before printing. It may
        // take several rows.
        Control& c = t.cimke(b7, QStringLiteral("QRLabel_mozgasnemleiras"), QString(), 0, 0.3, Sz, 4.5, betu(8, false, true));
        c.wordWrap = true;
        c.autoStretch = true;
    }
    megjegyzesSav(b7, "ChildBand1", "QRDBText_projekt_zaradek", "projekt_zaradek", betu(9, true));

    // Column captions and the line's two rows.
    const RaktarOszlop oszlopok[] = {
        {"Mennyiség", "mennyiseg", "QRDBText_mennyiseg", 62, 20, QStringLiteral("###,###,##0.00##"), kRight, 4},
        {"Mee", "mee", "QRDBText_mee", 83, 12, {}, kCenter, 5},
        {"Egységár", "Egysegar_c", "QRDBText_Egysegar_c", 96, 20, kRaktarKetTizedes, kRight, 6},
        {"Nettó össz", "Osszeg_c", "QRDBText_Osszeg_c", 117, 22, kRaktarKetTizedes, kRight, 7},
        {"Bruttó össz", "brutto_osszeg_huf", "QRDBText_brutto_osszeg_huf", 140, 22, kRaktarKetTizedes, kRight, 10},
        {"Forrás Új készlet", "forras_raktar_ujkeszlet", "QRDBText_forras_raktar_ujkeszlet", 163, 13,
         QStringLiteral("###,###,##0.##"), kRight, kForrasUjKeszletTag},
        {"Cél új készlet", "cel_raktar_ujkeszlet", "QRDBText_cel_raktar_ujkeszlet", 177, 13,
         QStringLiteral("###,###,##0.##"), kRight, kCelUjKeszletTag},
    };
    // The captions are 31 pixels high and start at 0.5 mm, so the extra 1 mm leaves half a
    // millimetre above and below them.
    Band& h = r.addBand(BandKind::ColumnHeader, QStringLiteral("HeaderBand"), pxToMm(31) + 1);
    h.frame.top = h.frame.bottom = true;
    // The tags are what the stored column layout and OszlopokMasolasa go by, so a caption and
    // everything under it must carry the same number.
    t.cimke(h, QStringLiteral("QRLabel_no"), QStringLiteral("No."), 0, 0.5, 8, 4, betu(8, true), kCenter).tag = 1;
    t.cimke(h, QStringLiteral("QRLabel_tetelnev"), QStringLiteral("Tétel név"), 9, 0.5, 50, 4, betu(8, true)).tag = 3;
    for (const RaktarOszlop& o : oszlopok) {
        // QRDBText_mee gives QRLabel_mee. ErtekekAlkalmaz and EgysorosSorok look the captions up
        // under these derived names.
        Control& c = t.cimke(h, QStringLiteral("QRLabel_") + QString::fromLatin1(o.nev).mid(9), QString::fromUtf8(o.felirat),
                             o.x, 0.5, o.w, pxToMm(31), betu(8, true), o.align);
        c.wordWrap = true;
        c.tag = o.tag;
    }
    {
        // Lies on the same 163 to 190 mm as the two new-stock columns (177+13=190), so it starts
        // switched off; with both on, the texts would print over each other.
        Control& c = t.cimke(h, QStringLiteral("QRLabel_raklapcim"), QStringLiteral("Raklapcím"), 163, 0.5, 27, 4,
                             betu(8, true));
        c.enabled = false;
        c.tag = kRaklapTag;
    }

    // Each line takes two rows: this one with its number and name, and the child below it with
    // quantity and values. The name may use all the width right of the number, as no other column
    // stands in this row.
    Band& d2 = t.tetelSav(QStringLiteral("QRBand_Detail2"), 4.5,
                          {.szamX = 0, .szamW = 8, .szamIgazitas = kCenter, .szamTag = 1, .nevX = 9, .nevW = Sz - 9,
                           .nevBetu = betu(9, true, false, true), .nevTag = 3});
    Band& d = t.gyerek(d2, QStringLiteral("QRBand_Detail"), 4.5);
    for (const RaktarOszlop& o : oszlopok)
        t.adat(d, QString::fromLatin1(o.nev), QString::fromLatin1(o.mezo), o.x, 0, o.w, 4.5, betu(8), o.align, o.mask).tag =
            o.tag;
    {
        // The pallet address value, switched off like its caption and for the same reason: it
        // covers both new-stock values.
        Control& c = t.adat(d, QStringLiteral("QRDBText_egyed_info"), QStringLiteral("egyed_info"), 163, 0, 27, 4.5,
                            betu(11, true));
        c.enabled = false;
        c.tag = kRaklapTag;
    }
    // The colour is also handed to the quantity row, which prints after this one and does not
    // choose its own, so both rows of a line get the same background.
    d2.beforePrint = [this](Band& b, bool& print) {
        print = VanTetel();
        b.color = SorSzin(report().lineNumber());
        if (Band* x = Sav(QStringLiteral("QRBand_Detail"))) x->color = b.color;
    };
    d.beforePrint = [this](Band&, bool& print) {
        print = VanTetel() && !Tetel(QStringLiteral("Masodik_sor")).toString().isEmpty();
    };
    Band& b11 = t.gyerek(d, QStringLiteral("ChildBand11"), 4);
    // Repeats price, net and gross in the document's currency. Positions and tags equal those of
    // the matching columns in the row above, so the figures stand under each other and move
    // together when the columns are rearranged.
    for (auto [nev, mezo, x, w, tag] : {std::tuple{"QRDBText_netto_egysegar_c", "netto_egysegar_c", 96.0, 20.0, 6},
                                        std::tuple{"QRDBText_netto_osszeg", "netto_osszeg", 117.0, 22.0, 7},
                                        std::tuple{"QRDBText_brutto_osszeg", "brutto_osszeg", 140.0, 22.0, 10}})
        t.adat(b11, QString::fromLatin1(nev), QString::fromLatin1(mezo), x, 0, w, 4, betu(8, false, true), kRight,
               kRaktarKetTizedes)
            .tag = tag;
    // The currency test writes the flag first, then the check for a line can only narrow it. The
    // test is captured by copy because the local variable is gone once Tervez returns.
    b11.beforePrint = [this, devizas](Band& b, bool& print) {
        devizas(b, print);
        print = print && VanTetel();
    };

    Band& sum = r.addBand(BandKind::Summary, QStringLiteral("QRBand_Summary"), 5);
    sum.childrenWhenSuppressed = true;
    sum.frame.top = true;
    // Named apart from the unit total's caption, which a setting of the
    // common print steps switches off.
    t.cimke(sum, QStringLiteral("QRLabel_osszesen_sor"), QStringLiteral("Összesen:"), 9, 0.3, 40, 4.5, betu(9, true));
    // Each total repeats the position, width and tag of the column it adds up: 62 and 20 with tag
    // 4 for the quantity, 117 and 22 with tag 7 for the net amount. Moving a column in the table
    // above means moving its total here.
    t.osszegHelyen(sum, QStringLiteral("QRExpr_mennyiseg"), QStringLiteral("mennyiseg"), 4, 62, 20, 0.3, 4.5,
                   betu(9, true), kRaktarKetTizedes);
    t.osszegHelyen(sum, QStringLiteral("QRExpr_netto"), QStringLiteral("Osszeg_c"), 7, 117, 22, 0.3, 4.5, betu(9, true),
                   kRaktarKetTizedes);
    t.osszegHelyen(sum, QStringLiteral("QRExpr_brutto"), QStringLiteral("brutto_osszeg_huf"), 10, 140, 22, 0.3, 4.5,
                   betu(9, true), kRaktarKetTizedes);
    Band& devOssz = t.gyerek(sum, QStringLiteral("ChildBand_devizabevet_osszesen"), 4.5);
    devOssz.color = QColor(230, 230, 230);
    t.cimke(devOssz, QStringLiteral("QRLabel_deviza_osszesen"), QStringLiteral("Deviza összesen:"), 9, 0, 40, 4.5,
            betu(8, true, true));
    // Adds up netto_osszeg, the document-currency amount, while the total above adds the
    // calculated Osszeg_c; the two rows are therefore separate sums and not conversions of each
    // other.
    t.osszegHelyen(devOssz, QStringLiteral("QRExpr_deviza_netto"), QStringLiteral("netto_osszeg"), 7, 117, 22, 0, 4.5,
                   betu(8, false, true), kRaktarKetTizedes);
    t.osszegHelyen(devOssz, QStringLiteral("QRExpr_deviza_brutto"), QStringLiteral("brutto_osszeg"), 10, 140, 22, 0, 4.5,
                   betu(8, false, true), kRaktarKetTizedes);
    devOssz.beforePrint = devizas;
    t.allandoSav(devOssz, Sz);

    Band& pf = r.addBand(BandKind::PageFooter, QStringLiteral("QRBand1"), 12);
    pf.childrenWhenSuppressed = true;
    {
        const QString vonal = QStringLiteral("_________________________");
        int i = 0;
        for (const char* felirat : {"Ellenőrizte", "Javította", "Kiállította és Átvette / Átadta"}) {
            // The counter goes up after it is used for the position but before the names are made:
            // the positions are 5, 68 and 131, and the names end in 1, 2 and 3.
            const double x = 5 + 63 * i++;
            t.cimke(pf, QStringLiteral("QRLabel_vonal%1").arg(i), vonal, x, 0, 55, 4.5, betu(9), kCenter);
            t.cimke(pf, QStringLiteral("QRLabel_alairas%1").arg(i), QString::fromUtf8(felirat), x, 4.5, 55, 3.5, betu(8),
                    kCenter);
        }
        // At 131, so the receiver's name stands under the third signature.
        t.fejAdat(pf, QStringLiteral("QRDBText_atvevo"), QStringLiteral("atvevo"), 131, 8, 55, 3.5, betu(8), kCenter);
    }
    Band& b6 = t.gyerek(pf, QStringLiteral("ChildBand6"), 4);
    b6.frame.top = true;
    t.cimke(b6, QStringLiteral("QRLabel_tulajdonos"), QString(), 0, 0.5, 100, 3, betu(7));
    t.idobelyegek(b6, 0.5);

    // The kind's name on every page, at the left end of the title line.
    Band& lap = t.lapFedo(false);
    // The overlay is placed on the sheet: 11 mm from its left and 12 mm from its top edge.
    t.fejAdat(lap, QStringLiteral("QRDBText37"), QStringLiteral("bizonylat_fajta_szoveg"), 11, 12, 60, 4, betu(9, true));
}

// Walks through all the lines once and then sets which columns are visible. If the item query is
// not open, no line counts as issued or received, and both new-stock columns are switched off.
void TQuickRep_raktarmozgasbizonylat::ErtekekAlkalmaz()
{
    // The columns follow what the lines hold, not the first line alone.
    m_vanForras = m_vanCel = false;
    TZReadOnlyQuery& q = Raktar_mozgasZReadOnlyQuery();
    if (q.isActive()) {
        for (q.first(); !q.eof(); q.next()) {
            m_vanForras = m_vanForras || q.fieldByName(QStringLiteral("forras_raktar_kod")).asInteger() != 0;
            m_vanCel = m_vanCel || q.fieldByName(QStringLiteral("cel_raktar_kod")).asInteger() != 0;
        }
        // The scan leaves the cursor past the last line; going back to the first one lets the
        // lines be read from the start again.
        q.first();
    }
    const bool ertek = BeallitasInt(ErtekKulcs()) == 1;
    // A single issued line switches the gross column off for the whole document. Issued lines show
    // a value worked out from the warehouse's price, while the gross column reads the stored
    // brutto_osszeg_huf, so the two would not belong together.
    const bool brutto = ertek && !m_vanForras;
    auto be = [this](std::initializer_list<const char*> nevek, bool on) {
        for (const char* n : nevek)
            if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = on;
    };
    // A column's caption, value and total are switched as one, so no total is left standing
    // without its column.
    be({"QRLabel_Egysegar_c", "QRDBText_Egysegar_c", "QRLabel_Osszeg_c", "QRDBText_Osszeg_c", "QRExpr_netto"}, ertek);
    be({"QRLabel_brutto_osszeg_huf", "QRDBText_brutto_osszeg_huf", "QRExpr_brutto"}, brutto);
    // A transfer with both warehouses on its lines shows both new-stock columns.
    be({"QRLabel_forras_raktar_ujkeszlet", "QRDBText_forras_raktar_ujkeszlet"}, m_vanForras);
    be({"QRLabel_cel_raktar_ujkeszlet", "QRDBText_cel_raktar_ujkeszlet"}, m_vanCel);
}

// The base class prepares the report first, and what follows overrides or adds to it. The folding
// into one row comes last, when the texts and fields of the controls are already set.
void TQuickRep_raktarmozgasbizonylat::ElotteNyomtat()
{
    SzallitoLayout::ElotteNyomtat();
    // The movement sentence always.
    if (Control* c = Elem(QStringLiteral("QRLabel_mozgasnemleiras")))
        c->caption = IniFunct::GetMovementDescription(mainConnectionOf(dm()), Fej(QStringLiteral("mozgasnem_kod")).toInt(),
                                                      Fej(QStringLiteral("forras_raktar_kod")).toInt(),
                                                      Fej(QStringLiteral("cel_raktar_kod")).toInt());
    // A draft's new stocks are not known yet.
    for (const char* n : {"forras_raktar_ujkeszlet", "cel_raktar_ujkeszlet"})
        if (Control* c = Elem(QStringLiteral("QRDBText_") + QString::fromLatin1(n)); c && Prev != 0) {
            c->field = QStringLiteral("_prev_ujkeszlet");
            // The mask is a number format and the field now holds text, so it is removed.
            c->mask.clear();
        }
    // The printed copy label stays empty; the header and totals are shaded.
    Arnyekol({"HeaderBand", "QRBand_Summary"});
    EgysorosSorok();
}

// Folds the two rows of a line into one, for document kinds that have a one-row form and only when
// the setting is 1. It needs the caption band and both line rows; if one is missing, it leaves the
// layout as it is.
void TQuickRep_raktarmozgasbizonylat::EgysorosSorok()
{
    if (EgysorosFajta() == 0 || BeallitasInt(QStringLiteral("egyedi_egysorors_bizonylat")) != 1) return;
    Band* fej = Sav(QStringLiteral("HeaderBand"));
    Band* nevSor = Sav(QStringLiteral("QRBand_Detail2"));
    Band* mennyisegSor = Sav(QStringLiteral("QRBand_Detail"));
    if (!fej || !nevSor || !mennyisegSor) return;
    // The quantity row's texts go up onto the name's row.
    QStringList nevek;
    // The names are gathered first because each move takes a control out of the list that this
    // loop reads.
    for (const auto& c : mennyisegSor->controls()) nevek << c->name;
    for (const QString& n : nevek) mennyisegSor->moveControlTo(n, *nevSor);
    // All its controls have moved to the name's row, so the empty row is switched off to take no
    // height.
    mennyisegSor->enabled = false;
    // Without a stored column layout the name keeps to its column, before
    // the quantity.
    if (Control* nev = fej->control(QStringLiteral("QRLabel_tetelnev"))) nev->geometry.setWidth(52);
    // Lower than the 31 pixels allowed for in Tervez; the value captions are moved up to 2 pixels
    // from the top to fit. The name's caption, 52 wide from 9, ends at 61, just before the
    // quantity at 62.
    fej->height = pxToMm(20);
    for (const char* n : {"QRLabel_mennyiseg", "QRLabel_mee", "QRLabel_Egysegar_c", "QRLabel_Osszeg_c",
                          "QRLabel_brutto_osszeg_huf"})
        if (Control* c = fej->control(QString::fromLatin1(n))) c->geometry.moveTop(pxToMm(2));
    // The stored layout is applied to the caption band first, and the loop then carries its
    // columns over to the other bands. The order matters: copying earlier would hand on the old
    // positions. The emptied quantity row is not in the list, since its controls are now in
    // QRBand_Detail2.
    printSupportOf(dm()).RefresReports_bizonylat_item(EgysorosFajta(), *fej);
    for (const char* n : {"QRBand_Detail2", "ChildBand11", "QRBand_Summary", "ChildBand_devizabevet_osszesen"})
        if (Band* b = Sav(QString::fromLatin1(n))) OszlopokMasolasa(*fej, *b);
}

} // namespace printing
