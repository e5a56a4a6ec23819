// The templates the program writes when a workstation has none: 80 columns,
// 72 lines a page (12 inch paper at 6 lines an inch), CP852.

#include "printing/matrix/matrix_sablon.h"

namespace printing::matrix {

// Supplies the invoice and delivery-note forms as text in the format that MatrixSablon::parse
// reads, so a built-in form passes through the same checks and rendering as one loaded from a
// file. The dataset name in each bracket has to equal Adatok::fejNev or Adatok::tetelNev character
// for character, because the renderer prints an unmatched field as empty. The case of field names
// is free: "Masodik_sor" and "AFA_szazalek" are looked up in lower case.
QString BeepitettSzamlaSablon()
{
    // The widths of an item line have to add up to the dashed rule: 28 + 10 + 12 + 12 + 3 + 10 =
    // 75, and the five blanks between the fields make 80. Widening one column means narrowing
    // another and moving the captions above it.
    return QStringLiteral(R"(; Lumaro mátrixnyomtató-sablon: számla, előlegszámla, exportszámla
@kódlap CP852
@oldalhossz 72
@szakasz fej
[SZÁMLA fejrész mezők."fej_cim":>50]
                                        Sorszám: [SZÁMLA fejrész mezők."bizonylatszam"]
Vevő:   [SZÁMLA fejrész mezők."nev":60]
        [SZÁMLA fejrész mezők."iszam"] [SZÁMLA fejrész mezők."telepules"], [SZÁMLA fejrész mezők."cim"]
Adószám: [SZÁMLA fejrész mezők."adoszam"]
Kelte: [SZÁMLA fejrész mezők."kelte"]  Teljesítés: [SZÁMLA fejrész mezők."telj_datum"]  Fizetési határidő: [SZÁMLA fejrész mezők."fiz_hatarido"]
Fizetési mód: [SZÁMLA fejrész mezők."fizetesmod_szla":30] [SZÁMLA fejrész mezők."fizetve"]
?[SZÁMLA fejrész mezők."sztorno_megjegyzes"]
--------------------------------------------------------------------------------
Megnevezés                    Mennyiség     Egységár        Nettó ÁFA%     Bruttó
--------------------------------------------------------------------------------
@szakasz tétel
[SZÁMLA tétel mezők."Masodik_sor":28] [SZÁMLA tétel mezők."mennyiseg":>10.2] [SZÁMLA tétel mezők."netto_egysegar":>12.2] [SZÁMLA tétel mezők."netto_arbevetel":>12.2] [SZÁMLA tétel mezők."AFA_szazalek":>3.0] [SZÁMLA tétel mezők."brutto_arbevetel":>10.2]
@szakasz lapfej
[SZÁMLA fejrész mezők."fej_cim":>50]
                                        Sorszám: [SZÁMLA fejrész mezők."bizonylatszam"]
--------------------------------------------------------------------------------
@szakasz lábléc
--------------------------------------------------------------------------------
                                             Nettó összesen: [SZÁMLA fejrész mezők."netto_arbevetel_vegosszeg":>16.2]
                                               ÁFA összesen: [SZÁMLA fejrész mezők."afa_arbevetel_vegosszeg":>16.2]
                                            Bruttó összesen: [SZÁMLA fejrész mezők."brutto_arbevetel_vegosszeg":>16.2]
?[SZÁMLA fejrész mezők."zaradek"]
?[SZÁMLA fejrész mezők."mozgasnem_leiras"]
?[SZÁMLA fejrész mezők."allando_zaradek"]
)");
}

// The delivery note carries no price or tax fields, and its header and line fields name their own
// pair of datasets, so an invoice's data would leave this form's fields blank.
QString BeepitettSzallitoSablon()
{
    // An item line is 54 + 10 + 14 characters and two blanks, again 80. The empty line above the
    // signatures is kept by the parser and printed; only the empty piece after the final line
    // break is dropped.
    return QStringLiteral(R"(; Lumaro mátrixnyomtató-sablon: szállítólevél
@kódlap CP852
@oldalhossz 72
@szakasz fej
[SZÁLLÍTÓ fejrész mezők."fej_cim":>50]
                                        Sorszám: [SZÁLLÍTÓ fejrész mezők."bizonylatszam"]
Vevő:   [SZÁLLÍTÓ fejrész mezők."nev":60]
        [SZÁLLÍTÓ fejrész mezők."iszam"] [SZÁLLÍTÓ fejrész mezők."telepules"], [SZÁLLÍTÓ fejrész mezők."cim"]
Kelte: [SZÁLLÍTÓ fejrész mezők."kelte"]  Teljesítés: [SZÁLLÍTÓ fejrész mezők."telj_datum"]
?[SZÁLLÍTÓ fejrész mezők."sztorno_megjegyzes"]
--------------------------------------------------------------------------------
Megnevezés                                              Mennyiség  Megjegyzés
--------------------------------------------------------------------------------
@szakasz tétel
[SZÁLLÍTÓ tétel mezők."Masodik_sor":54] [SZÁLLÍTÓ tétel mezők."mennyiseg":>10.2] [SZÁLLÍTÓ tétel mezők."megjegyzes_egyedi_dunelvolt":14]
@szakasz lapfej
[SZÁLLÍTÓ fejrész mezők."fej_cim":>50]
                                        Sorszám: [SZÁLLÍTÓ fejrész mezők."bizonylatszam"]
--------------------------------------------------------------------------------
@szakasz lábléc
--------------------------------------------------------------------------------
?[SZÁLLÍTÓ fejrész mezők."zaradek"]
?[SZÁLLÍTÓ fejrész mezők."mozgasnem_leiras"]
?[SZÁLLÍTÓ fejrész mezők."allando_zaradek"]

Átadó: ........................             Átvevő: ........................
)");
}

} // namespace printing::matrix
