#include "printing/felvasarlasijegy.h"

#include "data/dm_connection.h"
#include "data/document_texts.h"
#include "data/document_lookups.h"
#include "data/z_query.h"
#include "platform/db/dataset.h"
#include "printing/nyugtabizonylat3.h"
#include "printing/nyugtabizonylat_kozos.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

TQuickRep_felvasarlasijegy::TQuickRep_felvasarlasijegy(TDM& dm)
    : TQuickRep_szamlabizonylat(dm, QStringLiteral("TQuickRep_felvasarlasijegy"))
{
}

QStringList TQuickRep_felvasarlasijegy::FejSablon() const { return RovidFejSablon(); }

// Every line of the ticket prints.
QStringList TQuickRep_felvasarlasijegy::TetelSablon() const { return EgyszeruTetelSablon(false); }

QString TQuickRep_felvasarlasijegy::SztornoMegjegyzes() const
{
    const int sz = nyugta::Egesz(Fej(QStringLiteral("sztornozott_bizonylat_kod")));
    if (sz == 0) return {};
    return QStringLiteral("Ez a felvásárlói jegy sztornózza a ") + dmdoc::GetFobizonylat(mainConnectionOf(dm()), sz)
           + QStringLiteral(" számú felvásárlói jegyet!");
}

void TQuickRep_felvasarlasijegy::FejSzamitott(Dataset& ds)
{
    // A ticket names no source document.
    ds.fieldByName(QStringLiteral("forras_bizonylat_leiras")).setValue(QString());
}

void TQuickRep_felvasarlasijegy::TetelSzamitott(Dataset& ds)
{
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(textsOf(dm()).GetMasodik_sor(ds, QStringLiteral("14"), Prev));
    KedvezmenyKerekitesNelkul(ds);
}

void TQuickRep_felvasarlasijegy::Tervez(Report& r)
{
    TQuickRep_szamlabizonylat::Tervez(r);
    auto felirat = [&r](const char* nev, const char* szoveg) {
        if (Control* c = r.control(QString::fromLatin1(nev))) c->caption = QString::fromUtf8(szoveg);
    };
    felirat("QRLabel_10000", "FELVÁSÁRLÁSI JEGY");
    felirat("QRLabel_10045", "Bizonylatszám");
    felirat("QRLabel_10055", "Bizonylat kelte");
    felirat("QRLabel_10115", "Kompenz %");
    felirat("QRLabel_10120", "Kompenzáció");
    felirat("QRLabel_10125", "Vételár összeg");

    // The sub-title over the copy label, page number and number.
    if (Band* b9 = r.band(QStringLiteral("ChildBand9"))) {
        const double le = 4.5;
        for (const auto& c : b9->controls()) c->geometry.moveTop(c->geometry.top() + le);
        b9->height += le;
        Control& c = b9->addLabel(QStringLiteral("QRLabel_alcim"), QStringLiteral("Mezőgazdasági terményfelvásárlás bizonylata."),
                                  QRectF(0, 0, 190, le));
        c.font = platform::report::reportFont(9, true);
        c.alignment = 0x0004 | 0x0080;
    }
    // The firm buys: it is the issuer, the producer the partner.
    auto szelesCimke = [&r](const char* nev, const char* szoveg) {
        if (Control* c = r.control(QString::fromLatin1(nev))) {
            c->caption = QString::fromUtf8(szoveg);
            c->font.setPointSizeF(7.5);
            c->geometry.setWidth(92);
        }
    };
    szelesCimke("QRLabel_10005", "A bizonylatot kibocsátó átvevő adóalany (felvásárló):");
    szelesCimke("QRLabel_10010", "A mezőgazdasági tev. folytató adóalany:");

    // The stock-document caption shows whenever there is a number; no
    // source warehouse column.
    for (const char* n : {"QRLabel_R", "QRDBText_forras_raktar_kod"})
        if (Control* c = r.control(QString::fromLatin1(n))) c->enabled = false;
    auto raktar = [this](Band& b, bool&) {
        Control* mezo = Elem(QStringLiteral("QRDBText_raktar_mozgas_bizonylat"));
        const bool van = mezo && !Fej(mezo->field).toString().isEmpty();
        if (Control* c = b.control(QStringLiteral("QRLabel_10075"))) c->enabled = van;
        if (Control* c = b.control(QStringLiteral("QRDBText_raktar_mozgas_bizonylat"))) c->enabled = true;
    };
    for (const char* n : {"ChildBand4", "ChildBand7"})
        if (Band* b = r.band(QString::fromLatin1(n))) b->beforePrint = raktar;

    // Amounts of the line in two decimals; the unit price keeps its own.
    for (const char* n : {"QRDBText_netto_arbevetel", "QRDBText_AFA_arbevetel", "QRDBText_brutto_arbevetel"})
        if (Control* c = r.control(QString::fromLatin1(n))) c->mask = QStringLiteral("###,###,##0.00");

    // No discount detail, no signatures, no window-envelope address.
    for (const char* n : {"ChildBand_kedvezmeny", "ChildBand6", "ChildBandPostaiCimzes"})
        if (Band* b = r.band(QString::fromLatin1(n))) b->beforePrint = [](Band&, bool& print) { print = false; };
}

void TQuickRep_felvasarlasijegy::ElotteNyomtat()
{
    // No product fees, QR code or collective-invoice grouping; the paid
    // stamp stays under its own switch.
    DijakNelkul(report(), false);
    if (Band* b = Sav(QStringLiteral("QRGroup_gyujtoszamla"))) b->enabled = false;
    if (Control* m = Elem(QStringLiteral("QRMemo_postacim"))) m->enabled = false;
    // The ticket has no envelope window: the stamp stands at its design place.
    if (Control* s = Elem(QStringLiteral("QRImage_fizetve")); s && s->enabled)
        s->setPixelGeometry(platform::report::mmToPx(s->geometry.left()), 1036, 151,
                            platform::report::mmToPx(s->geometry.height()));
}

} // namespace printing
