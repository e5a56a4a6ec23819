/*
 * Builds the A4 delivery note and the project consumption note that reuses its page. Tervez lets
 * A4Tervez draw the design, then hangs handlers on the finished bands that decide, row by row,
 * what prints. The project note does not draw anything itself: it changes the page through
 * OldalValtozat and the texts, query and values through the other overridden hooks.
 */
#include "printing/delivery/szallitobizonylat.h"

#include "data/dm_connection.h"
#include "data/document_texts.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "data/owner_switches.h"
#include "platform/db/dataset.h"
#include "platform/report/data_source.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

TQuickRep_szallitobizonylat::TQuickRep_szallitobizonylat(TDM& dm, const QString& className)
    : SzallitoLayout(dm, className)
{
}

// The handlers can be attached only after A4Tervez, since they are set on bands it has created.
// They run at print time, when Ertekek() already holds the values of the current print.
void TQuickRep_szallitobizonylat::Tervez(Report& r)
{
    const Oldal o = OldalValtozat();
    A4Tervez(r, o);
    // The line's own VAT decides whether its rate and VAT amount print.
    if (Band* detail = r.band(QStringLiteral("QRBand_Detail")))
        detail->beforePrint = [this, sorAfa = o.sorAfa](Band&, bool& print) {
            print = VanTetel();
            const QColor szin = SorSzin(report().lineNumber());
            for (const char* n : {"QRBand_Detail", "ChildBand_lang8", "ChildBand_masodik_sor", "ChildBand_Lang5"})
                if (Band* x = Sav(QString::fromLatin1(n))) x->color = szin;
            // Worked out afresh for each line and written both ways, so a taxed line after an
            // exempt one gets its VAT fields back.
            const bool afa = sorAfa && Ertekek().afaLathato(Tetel(QStringLiteral("AFA_mentes")).toInt() == 1);
            for (const char* n : {"QRDBText_afa_szazalek", "QRDBText_AFA_arbevetel"})
                if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = afa;
        };
    // A caption of a summing row stands left of the net amounts.
    auto feliratHelyre = [this](const char* nev) {
        return [this, nev](Band& b, bool&) {
            Control* c = b.control(QString::fromLatin1(nev));
            Control* n = Elem(QStringLiteral("QRDBText_netto_arbevetel"));
            if (!c || !n) return;
            c->geometry.moveLeft(0);
            // The width ends ten pixels before the net column and never drops below 1, even if
            // that column stands at the left edge.
            c->geometry.setWidth(std::max(1.0, n->geometry.left() - pxToMm(10)));
        };
    };
    if (Band* summary = r.band(QStringLiteral("QRBand_Summary")))
        summary->beforePrint = [this, hely = feliratHelyre("QRLabel_kerekites")](Band& b, bool& print) {
            // The helper has the signature of a band handler, so it gets a throwaway flag while
            // the real print is set below.
            bool p = true;
            hely(b, p);
            // The amount is rounded to two decimals before the test: 0.004 counts as zero and
            // drops the row, while 0.01 prints it.
            print = !IniFunct::RoundDecimals(2, platform::report::decimalOf(Fej(QStringLiteral("kerekites")))).isZero()
                    && !NegyTizedes();
        };
    if (Band* sum2 = r.band(QStringLiteral("ChildBand_sum2"))) sum2->beforePrint = feliratHelyre("QRLabel_10130");
    if (Band* lang7 = r.band(QStringLiteral("ChildBand_Lang7"))) lang7->beforePrint = feliratHelyre("QRLabel_10130_lang");
}

// ---- project consumption -------------------------------------------------------------

TQuickRep_projektfelhasznalas::TQuickRep_projektfelhasznalas(TDM& dm, const QString& className)
    : TQuickRep_szallitobizonylat(dm, className)
{
}

TQuickRep_szallitobizonylat::Oldal TQuickRep_projektfelhasznalas::OldalValtozat() const
{
    Oldal o;
    o.sajatPapir(30000, QStringLiteral("SZÁLLÍTÓ (Projekt felhasználás)"));
    o.nevOszlop2 = true;
    return o;
}

QString TQuickRep_projektfelhasznalas::CimAlap() const
{
    QString adoszam;
    dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1"), adoszam);
    return owners::ownerSwitches(adoszam.trimmed()).projectCalledHandoverList
               ? QStringLiteral("Átadási jegyzék (Szállító)")
               : QStringLiteral("SZÁLLÍTÓ (Projekt felhasználás)");
}

QString TQuickRep_projektfelhasznalas::SztornoMegjegyzes() const
{
    return SztornoMondat(QStringLiteral("számla"), QStringLiteral("számlát"));
}

QStringList TQuickRep_projektfelhasznalas::TetelSablon() const
{
    // Every line of the consumption prints, the hidden ones too.
    return MindenSorSablon();
}

// The name block comes straight from GetMasodik_sor, so the points suffix that
// SzallitoLayout::MasodikSor may add does not appear here.
void TQuickRep_projektfelhasznalas::TetelSzamitott(platform::db::Dataset& ds)
{
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(textsOf(dm()).GetMasodik_sor(ds, MasodikSorFajta(), Prev));
    KedvezmenyKerekitesNelkul(ds);
}

// A setting of 2 becomes 0, so this note shows either every value or none. The partner's price ban
// still applies afterwards in ErtekekSzamol.
int TQuickRep_projektfelhasznalas::ErtekBeallitas() const { return BeallitasInt(ErtekKulcs()) == 1 ? 1 : 0; }

} // namespace printing
