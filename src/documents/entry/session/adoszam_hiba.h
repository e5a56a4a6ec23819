#pragma once

// Texts and digits of a Hungarian tax number, and the partner data a
// purchase ticket needs, as the document checks show them.

#include <QtCore/QString>

#include "data/dm_info_records.h"

namespace documents::entry {

// The reason of a non-zero IniFunct::CheckAdoszam code.
inline QString adoszamHibaOka(int code)
{
    switch (code) {
    case -1:
        return QStringLiteral("Rossz a kapott érték hossza (csak 11 /elválasztás nélkül/ vagy 13 /elválasztással/ "
                              "karakter lehet)");
    case -2: return QStringLiteral("A kapott érték nem csak számjegyet tartalmaz (kivéve: elválasztás)");
    case -3:
        return QStringLiteral("A 9. helyen nem 1,2,4 vagy 5 szerepel (adómentes, adóköteles, csoportos csoporton belüli "
                              "azonosító, csoportos asz. )");
    case -4: return QStringLiteral("Az utolsó két számjegy nem a következők egyike: 02-20, 22-44, 41");
    case -5: return QStringLiteral("A kapott érték CDV hibás");
    default: return QStringLiteral("{ismeretlen hiba}");
    }
}

// The VAT-code digit of a tax number: its ninth digit, separators not
// counted, so "12345678-5-13" and "12345678513" read alike.
inline QChar adoszamAfaKodJegy(const QString& adoszam)
{
    int n = 0;
    for (QChar c : adoszam) {
        if (!c.isDigit()) continue;
        if (++n == 9) return c;
    }
    return {};
}

// The seller's personal data a purchase ticket lacks, a "- name\r" line
// each (empty: nothing lacks); `csaladiGazdasag` adds the family-farm line.
inline QString felvasarlasiJegyHianyzoAdatok(const TPartnerInfo& p, bool csaladiGazdasag)
{
    QString hianyzik;
    auto hiany = [&hianyzik](bool ures, const char* sor) {
        if (ures) hianyzik += QString::fromUtf8(sor) + QStringLiteral("\r");
    };
    hiany(p.nev.isEmpty(), "- NÉV");
    hiany(p.Telepules.isEmpty(), "- Település");
    hiany(p.Cim.isEmpty(), "- Cim (utca, út)");
    hiany(p.adoszam.isEmpty(), "- Adószám");
    hiany(p.adoazonosito.isEmpty(), "- Adóazonositó");
    hiany(p.taj_szam.isEmpty(), "- TAJ");
    hiany(!p.szuletesi_datum.isValid(), "- Születési dátum");
    hiany(p.szuletesi_nev.isEmpty(), "- Születési név");
    hiany(p.anyja_neve.isEmpty(), "- Anyja neve");
    hiany(p.felir.isEmpty(), "- FELIR");
    hiany(p.nebih_ostermeloi_tevekenyseg_azonosito.isEmpty(), "- NÉBIH azonosító");
    if (csaladiGazdasag) hiany(p.csalgazd_nyilv_szam.isEmpty(), "- Családi gazdaság azonosítója (ha van)");
    return hianyzik;
}

} // namespace documents::entry
