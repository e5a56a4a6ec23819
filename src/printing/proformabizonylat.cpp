/*
 * Turns the invoice layout into the proforma, and the proforma into custom layout 67, by
 * overriding the hooks of the base class. The overrides supply query templates, fill computed
 * fields of the header and item records, reshape the report in Tervez and switch controls off in
 * ElotteNyomtat. Layout 67 runs the proforma's step first in the hooks it extends and then applies
 * its own, so its values replace those set before.
 */
#include "printing/proformabizonylat.h"

#include "data/dm_connection.h"
#include "data/document_texts.h"
#include "data/document_lookups.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_numbers.h"
#include "data/owner_switches.h"
#include "data/z_query.h"
#include "platform/db/dataset.h"
#include "printing/nyugtabizonylat3.h"
#include "printing/nyugtabizonylat_kozos.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

TQuickRep_proformabizonylat::TQuickRep_proformabizonylat(TDM& dm, const QString& className)
    : TQuickRep_szamlabizonylat(dm, className)
{
}

QStringList TQuickRep_proformabizonylat::FejSablon() const { return RovidFejSablon(); }

QStringList TQuickRep_proformabizonylat::TetelSablon() const { return EgyszeruTetelSablon(true); }

QString TQuickRep_proformabizonylat::SztornoMegjegyzes() const
{
    const int sz = nyugta::Egesz(Fej(QStringLiteral("sztornozott_bizonylat_kod")));
    // 0 means that this document cancels no other, so there is no remark and no lookup.
    if (sz == 0) return {};
    return QStringLiteral("Ez a számla sztornózza a ") + dmdoc::GetFobizonylat(mainConnectionOf(dm()), sz) + QStringLiteral(" számú számlát!");
}

void TQuickRep_proformabizonylat::FejSzamitott(Dataset& ds)
{
    // A proforma names no source document.
    ds.fieldByName(QStringLiteral("forras_bizonylat_leiras")).setValue(QString());
}

void TQuickRep_proformabizonylat::TetelSzamitott(Dataset& ds)
{
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(textsOf(dm()).GetMasodik_sor(ds, QStringLiteral("9"), Prev));
    // The discount detail's list price and currency are the family's; the
    // share is taken against the unrounded base.
    KedvezmenyKerekitesNelkul(ds);
    ds.fieldByName(QStringLiteral("termekdij_atvallalas_sor")).setValue(QString());
}

void TQuickRep_proformabizonylat::Tervez(Report& r)
{
    // The invoice design has to be built first: the caption, tags and summary band changed below
    // are its controls.
    TQuickRep_szamlabizonylat::Tervez(r);
    if (Control* c = r.control(QStringLiteral("QRLabel_10000"))) c->caption = Cim();
    // No stock-document and source-warehouse columns.
    tervezo::raktariOszlopokNelkul(r);
    // The item name and the classification carry each other's tags against
    // the invoice: the stored one-line column layout of kind 9 names them so.
    for (Band* b : r.bands())
        for (const auto& c : b->controls()) {
            // The else matters: with two separate tests a tag 2 would become 3 and at once 2
            // again. TetelNevTag and BesorolasTag report the swapped numbers, so they must change
            // together with this loop.
            if (c->tag == 2)
                c->tag = 3;
            else if (c->tag == 3)
                c->tag = 2;
        }
    // The test runs when the band is about to print, not while the report is built. The handler
    // holds this object, which must therefore outlive the printing. Without items KerekitesSor and
    // its database query are skipped.
    if (Band* b = r.band(QStringLiteral("QRBand_Summary")))
        b->beforePrint = [this](Band&, bool& print) { print = VanTetel() && KerekitesSor(); };
}

bool TQuickRep_proformabizonylat::KerekitesSor() const
{
    // The amount counts as rounded to two decimals, so 0.004 gives no rounding line, and the owner
    // is not even looked up.
    if (IniFunct::RoundDecimals(2, platform::report::decimalOf(Fej(QStringLiteral("kerekites")))).isZero()) return false;
    QString adoszam;
    // With several owner rows the one with the lowest kod decides.
    dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT adoszam FROM tulajdonos ORDER BY kod LIMIT 1"), adoszam);
    return !owners::ownerSwitches(adoszam.trimmed()).noRoundingOnProforma;
}

void TQuickRep_proformabizonylat::ElotteNyomtat()
{
    DijakNelkul(report(), true);
    if (Band* b = Sav(QStringLiteral("QRGroup_gyujtoszamla"))) b->enabled = false;
    // A control the layout does not have is passed over.
    for (const char* n : {"QRLabel_osszesen", "QRExpr_mennyiseg_osszesen", "QRLabel_egys"})
        if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = false;
    // The note keeps its design size.
    if (Control* c = Elem(QStringLiteral("QRDBText_Megjegyzes"))) c->font.setPointSizeF(8);
}

// ---- layout 67 --------------------------------------------------------------------

TQuickRep_proformabizonylat_67::TQuickRep_proformabizonylat_67(TDM& dm)
    : TQuickRep_proformabizonylat(dm, QStringLiteral("TQuickRep_proformabizonylat_67"))
{
}

void TQuickRep_proformabizonylat_67::Tervez(Report& r)
{
    TQuickRep_proformabizonylat::Tervez(r);
    // Works on the finished proforma, its tags already swapped and its columns removed.
    Egyedi67Tervez(r, false);
}

void TQuickRep_proformabizonylat_67::TetelSzamitott(Dataset& ds)
{
    TQuickRep_proformabizonylat::TetelSzamitott(ds);
    // Replaces the Masodik_sor that the call above has just set; in the other order the proforma's
    // text would win.
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(Egyedi67MasodikSor(ds, QStringLiteral("9")));
}

void TQuickRep_proformabizonylat_67::ElotteNyomtat()
{
    TQuickRep_proformabizonylat::ElotteNyomtat();
    Egyedi67ElotteNyomtat();
}

} // namespace printing
