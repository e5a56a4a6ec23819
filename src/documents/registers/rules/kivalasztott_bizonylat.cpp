/*
 * Copies the fields the rules need out of the selected row into a plain struct, read through the
 * window's field reader, and answers two questions from it: which number to show and whether it is
 * an earlier cash document.
 */
#include "documents/registers/rules/kivalasztott_bizonylat.h"

#include "data/audit_service.h"
#include "data/info_lookups.h"
#include "data/dm_info_records.h"

namespace documents::registers {

QString KivalasztottBizonylat::mutatottSzam() const
{
    return vanSzama() ? bizonylatszam : raktar_mozgas_bizonylat;
}

bool KivalasztottBizonylat::vanSzama() const
{
    // Trimmed for the test only; mutatottSzam returns the stored text as it is.
    const QString szam = bizonylatszam.trimmed();
    return !szam.isEmpty() && szam != QLatin1String("-");
}

KivalasztottBizonylat kivalasztottBizonylat(const FoBizonylatKornyezet& env)
{
    const auto v = [&env](const char* mezo) {
        // Without a reader each field comes as a null variant, which turns into 0, an invalid date
        // or an empty string.
        return env.fej ? env.fej(QString::fromLatin1(mezo)) : QVariant();
    };
    KivalasztottBizonylat b;
    b.kod = env.kod;
    b.bizonylat_fajta = v("bizonylat_fajta").toInt();
    b.forras_bizonylat_fajta = v("forras_bizonylat_fajta").toInt();
    b.forras_bizonylat_kod = v("forras_bizonylat_kod").toInt();
    b.sztornozo_bizonylat_kod = v("sztornozo_bizonylat_kod").toInt();
    b.sztornozott_bizonylat_kod = v("sztornozott_bizonylat_kod").toInt();
    b.fizetesmod_kod = v("fizetesmod_kod").toInt();
    b.datum = v("datum").toDate();
    b.bizonylatszam = v("bizonylatszam").toString();
    b.raktar_mozgas_bizonylat = v("raktar_mozgas_bizonylat").toString();
    b.c_userid = v("c_userid").toString();
    return b;
}

bool korabbiKeszpenzes(TDM& dm, const KivalasztottBizonylat& b)
{
    // Tested first, so the payment method is looked up only for an earlier document. One dated
    // today gives false.
    if (!b.datum.isValid() || b.datum >= auditOf(dm).GetDate()) return false;
    TFizmodInfo fm;
    lookupsOf(dm).GetFizmodInfo(b.fizetesmod_kod, QString(), fm);
    return fm.keszpenzes == 1;
}

} // namespace documents::registers
