/*
 * Describes the order confirmation as changes to the delivery note's page, and the purchase order
 * as changes to the confirmation. The page description sets titles, captions, columns and the
 * document box. For the purchase order, the hiding setting and the stored totals become price
 * flags, the flags become the shown values, and those switch controls and bands on or off by name.
 * The pre-print steps run the base's first and then adjust single controls, so control names here
 * must match those the design creates.
 */
#include "printing/delivery/rendeles.h"

#include "data/document_texts.h"
#include "platform/db/dataset.h"
#include "platform/report/data_source.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

namespace {

// A null value and one that does not convert to a valid date both count as no date.
bool datumVan(const QVariant& v) { return !v.isNull() && v.toDate().isValid(); }

bool nemNulla(const QVariant& v) { return !platform::report::decimalOf(v).isZero(); }

// The purchase order's columns (pixels at 96 per inch) by their place.
const int kRendelesOszlop[11][2] = {{0, 0},     {4, 29},   {36, 77},  {36, 677}, {222, 80}, {304, 62},
                                    {368, 100}, {470, 105}, {578, 32}, {0, 0},    {613, 105}};

} // namespace

// ---- order confirmation ------------------------------------------------------------

TQuickRep_visszaigazolas::TQuickRep_visszaigazolas(TDM& dm, const QString& className)
    : TQuickRep_szallitobizonylat(dm, className)
{
}

TQuickRep_szallitobizonylat::Oldal TQuickRep_visszaigazolas::OldalValtozat() const
{
    Oldal o;
    // The box entries give caption key, caption, data field, left edge, width and control name.
    // The widths join without gaps and fill 190: the second entry starts at 30 and is 31 wide, so
    // the third starts at 61. The purchase order changes entries 0, 1, 3 and 4 by index, so
    // reordering this list would relabel the wrong fields there.
    o.sajatPapir(50000, QStringLiteral("RENDELÉS VISSZAIGAZOLÁS"));
    o.ketAlairas = false;
    o.adatok = {
        {50070, QStringLiteral("Hivatkozási szám"), QStringLiteral("hivszam"), 0, 30, QStringLiteral("QRDBText_hivszam")},
        {50050, QStringLiteral("Szállítási határidő"), QStringLiteral("telj_datum"), 30, 31,
         QStringLiteral("QRDBText_telj_datum")},
        {10055, QStringLiteral("Kelte"), QStringLiteral("kelte"), 61, 27, QStringLiteral("QRDBText_kelte")},
        {50060, QStringLiteral("Elvárt fizetési határidő"), QStringLiteral("fiz_hatarido"), 88, 38,
         QStringLiteral("QRDBText_fiz_hatarido")},
        {50065, QStringLiteral("Elvárt fizetésmód"), QStringLiteral("fizetesmod_szla"), 126, 42,
         QStringLiteral("QRDBText_fizetesmod_szla")},
        {10070, QStringLiteral("Pénznem"), QStringLiteral("deviza_nev"), 168, 22, QStringLiteral("QRDBText_deviza_nev")},
    };
    return o;
}

QString TQuickRep_visszaigazolas::SztornoMegjegyzes() const
{
    return SztornoMondat(QStringLiteral("rendelés"), QStringLiteral("rendelést"));
}

QStringList TQuickRep_visszaigazolas::TetelSablon() const
{
    // Every line of the order prints, the hidden ones too.
    return MindenSorSablon();
}

SzallitoErtekek TQuickRep_visszaigazolas::ErtekekSzamol() const { return SzallitoErtekek::Szamol(1, false); }

void TQuickRep_visszaigazolas::TetelSzamitott(platform::db::Dataset& ds)
{
    // The kind comes from a virtual method, so the confirmation asks for the text of kind 12 and
    // the purchase order, which inherits this step, for kind 11.
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(textsOf(dm()).GetMasodik_sor(ds, MasodikSorFajta(), Prev));
    KedvezmenyKerekitesNelkul(ds);
}

void TQuickRep_visszaigazolas::ElotteNyomtat()
{
    TQuickRep_szallitobizonylat::ElotteNyomtat();
    LevelPostacimzes();
    if (Control* c = Elem(QStringLiteral("QRDBText_sztorno_megjegyzes"))) c->color = Qt::red;
}

// ---- purchase order -----------------------------------------------------------------

TQuickRep_kimenomegrendelo::TQuickRep_kimenomegrendelo(TDM& dm, const QString& className)
    : TQuickRep_visszaigazolas(dm, className)
{
}

TQuickRep_szallitobizonylat::Oldal TQuickRep_kimenomegrendelo::OldalValtozat() const
{
    // Starts from the confirmation's description, so a change made there reaches this page too
    // unless it is overridden below.
    Oldal o = TQuickRep_visszaigazolas::OldalValtozat();
    o.cimKulcs = 60000;
    o.cim = QStringLiteral("MEGRENDELÉS");
    o.kiallitoFelirat = QStringLiteral("Megrendelő:");
    o.partnerKulcs = 10160;
    o.partnerFelirat = QStringLiteral("Szállító:");
    o.nevOszlop2 = true;
    o.besorolas = false;
    o.afaOsszeg = false;
    o.afaCsoportok = false;
    o.kedvezmenyOsszeg = false;
    o.oszlopok = kRendelesOszlop;
    // The box of the confirmation with the order's own number and the
    // deadline and method the firm undertakes.
    o.adatok[0] = {60045, QStringLiteral("Megrendelés száma"), QStringLiteral("Bizonylatszam"), 0, 30,
                   QStringLiteral("QRDBText_bizonylatszam2")};
    // The pre-print step looks for captions named QRLabel_60050, QRLabel_60060 and QRLabel_60065,
    // so these keys and those names have to change together.
    o.adatFelirat(1, 60050);
    o.adatFelirat(3, 60060, QStringLiteral("Vállalt fizetési határidő"));
    o.adatFelirat(4, 60065, QStringLiteral("Vállalt fizetésmód"));
    return o;
}

QString TQuickRep_kimenomegrendelo::SztornoMegjegyzes() const
{
    // An order that another document cancelled says so, whatever it
    // cancelled itself.
    if (Fej(QStringLiteral("sztornozo_bizonylat_kod")).toInt() != 0) return QStringLiteral("Ez a megrendelés törölve van!");
    return SztornoMondat(QStringLiteral("megrendelés"), QStringLiteral("megrendelést"));
}

QStringList TQuickRep_kimenomegrendelo::TetelSablon() const
{
    // Entry order, whatever the VAT.
    QStringList l = MindenSorSablon();
    // Replaces the sort clause by its position, which relies on the shared template keeping it at
    // index 5.
    l[5] = QStringLiteral("   order by rm.kod");
    return l;
}

std::vector<QStringList> TQuickRep_kimenomegrendelo::SorLancok() const
{
    return {
        Lanc(10010),
        Lanc(10160),
        Lanc(10005, true),
    };
}

// Kept free of report state, so the result depends on the three arguments alone. With prices
// shown, a net total of 100 and a gross total of 0, net is on, gross is off and rounding is on.
// With prices hidden the three flags are off, whatever the totals.
TQuickRep_kimenomegrendelo::Arak TQuickRep_kimenomegrendelo::ArSzabaly(bool elrejtes, bool nettoNemNulla,
                                                                        bool bruttoNemNulla)
{
    Arak a;
    a.kerekites = !elrejtes;
    a.netto = !elrejtes && nettoNemNulla;
    a.brutto = !elrejtes && bruttoNemNulla;
    return a;
}

TQuickRep_kimenomegrendelo::Arak TQuickRep_kimenomegrendelo::ArakMost() const
{
    // Only the value 1 hides the prices; with another value the stored totals decide.
    return ArSzabaly(BeallitasInt(QStringLiteral("kimenomegrendeles_arak_elrejtese")) == 1,
                     nemNulla(Fej(QStringLiteral("netto_arbevetel_vegosszeg"))),
                     nemNulla(Fej(QStringLiteral("brutto_arbevetel_vegosszeg"))));
}

SzallitoErtekek TQuickRep_kimenomegrendelo::ErtekekSzamol() const
{
    // The unit price goes with the net amounts. The VAT group flag takes the rounding flag, so it
    // depends on the hiding setting alone and stays on for an order whose totals are zero.
    const Arak a = ArakMost();
    SzallitoErtekek e;
    e.egysegar = a.netto;
    e.nettoOsszesen = a.netto;
    e.brutto = a.brutto;
    e.afaSor = a.brutto; // the VAT rate follows the gross values
    e.afaCsoport = a.kerekites;
    e.nyelviOsszeg = a.netto;
    return e;
}

void TQuickRep_kimenomegrendelo::ErtekekAlkalmaz()
{
    // The base's version is not called here; the flags are applied directly to the controls and
    // bands listed below.
    const SzallitoErtekek& e = Ertekek();
    // Only ever switched off: a caption the language left out stays out.
    auto ki = [this](std::initializer_list<const char*> nevek, bool on) {
        for (const char* n : nevek)
            if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = c->enabled && on;
    };
    ki({"QRLabel_10125", "QRLabel_10125_lang", "QRDBText_brutto_arbevetel", "QRDBText_brutto_arbevetel_vegosszeg",
        "QRLabel_afa2", "QRLabel_afa2_nyelv"},
       e.brutto);
    ki({"QRLabel_10115", "QRLabel_10115_lang", "QRDBText_netto_arbevetel", "QRDBText_netto_arbevetel_vegosszeg",
        "QRLabel_10105", "QRLabel_10105_lang", "QRDBText_netto_egysegar"},
       e.egysegar);
    // The sum and summary bands take their flag outright, so this can also switch them on. The
    // language band between them is combined with its earlier state and stays off if it was off.
    if (Band* b = Sav(QStringLiteral("ChildBand_sum2"))) b->enabled = e.nettoOsszesen;
    if (Band* b = Sav(QStringLiteral("ChildBand_Lang7"))) b->enabled = b->enabled && e.nyelviOsszeg;
    if (Band* b = Sav(QStringLiteral("QRBand_Summary"))) b->enabled = e.afaCsoport;
}

void TQuickRep_kimenomegrendelo::ElotteNyomtat()
{
    // The base's step goes first; the switches below then only narrow what it left enabled.
    TQuickRep_visszaigazolas::ElotteNyomtat();
    // Deadlines and the payment method only when the order has them.
    auto ki = [this](std::initializer_list<const char*> nevek, bool on) {
        for (const char* n : nevek)
            if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = c->enabled && on;
    };
    // Caption, language twin and value go off together, so no caption is left above an empty
    // place. Names that a variant's box does not contain are skipped by the null test.
    ki({"QRLabel_60050", "QRLabel_60050_lang", "QRDBText_telj_datum"}, datumVan(Fej(QStringLiteral("telj_datum"))));
    ki({"QRLabel_60060", "QRLabel_60060_lang", "QRDBText_fiz_hatarido"}, datumVan(Fej(QStringLiteral("fiz_hatarido"))));
    // A payment method code of 0 means that the order has none.
    ki({"QRLabel_60065", "QRLabel_60065_lang", "QRDBText_fizetesmod_szla", "QRDBText_fizetesmod_szla_langtext"},
       Fej(QStringLiteral("fizetesmod_kod")).toInt() != 0);
}

} // namespace printing
