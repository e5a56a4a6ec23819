/*
 * Gives empty in-memory tables their name, fields and look: the document header, its lines, a
 * scratch copy of the lines, and the unit, shelf and product-fee rows. Each define function keeps
 * one order: name, fields, createFields, and then the formats, titles, masks and required flags,
 * which are put on fields found by name. The line table and its scratch copy share one list,
 * addLineFields, so a field added there reaches both unless it stands behind the copy flag.
 * Nothing here opens a table or adds a row; that is left to the caller, who owns the table.
 */
#include "documents/entry/session/document_tables.h"

#include <initializer_list>
#include <utility>

#include "documents/entry/session/db_names.h"
#include "platform/db/mem_table.h"

namespace documents::entry {

namespace {

// One field: name, type, longest text (String; 0 = no limit).
struct F {
    // Plain ASCII, since the helpers below turn it into a QString with fromLatin1.
    const char* name;
    FieldType type;
    int size = 0;
};

constexpr FieldType S = FieldType::String;
constexpr FieldType I = FieldType::Integer;
// Money, prices, quantities, rates and weights are exact decimals.
constexpr FieldType D = FieldType::Decimal;
constexpr FieldType DT = FieldType::Date;
constexpr FieldType TM = FieldType::Time;
constexpr FieldType TS = FieldType::DateTime;
// Written as the size of long remarks. It equals the default of F::size, so {"megjegyzes", S,
// Memo} and {"megjegyzes", S} declare the same field; the word just tells the reader that the text
// has no limit.
constexpr int Memo = 0;

void addAll(MemTable& t, std::initializer_list<F> fields)
{
    // The empty third argument is the title; the few titles needed are set after createFields. A
    // size counts for String fields alone: for another type 0 is passed, whatever the list says.
    for (const F& f : fields) t.addField(QString::fromLatin1(f.name), f.type, {}, f.type == S ? f.size : 0);
}

// Puts one pattern on several fields, which must already be declared in the table. With `edit`
// left null the edit format is not touched, as for the header totals, which get a display pattern
// alone.
void format(MemTable& t, std::initializer_list<const char*> names, const char* display, const char* edit = nullptr)
{
    for (const char* n : names) {
        // A reference, so that the patterns land on the table's own field and not on a copy of it.
        auto& f = t.fieldByName(QString::fromLatin1(n));
        f.setDisplayFormat(QString::fromUtf8(display));
        if (edit) f.setEditFormat(QString::fromUtf8(edit));
    }
}

// Marks the fields a row may not leave null. Zero is a value and null is not, so an amount of
// nothing has to be written as 0.
void required(MemTable& t, std::initializer_list<const char*> names)
{
    for (const char* n : names) t.fieldByName(QString::fromLatin1(n)).setRequired(true);
}

} // namespace

// The header table. Many amounts come in pairs, the second one with the suffix _HUF or _huf. Both
// spellings occur, so code that names such a field should repeat the spelling declared here.
void defineFejMemoryTable(MemTable& t)
{
    t.setName(QStringLiteral("FejMemoryTable"));
    addAll(t, {
        {"raktar_mozgas_bizonylat", S, 20}, {"partner_kod", I}, {"mozgasnem_kod", I}, {"Datum", DT},
        {"Bizonylatszam", S, 30}, {"Ido", TM},
        {"netto_vegosszeg", D}, {"brutto_vegosszeg", D}, {"netto_vegosszeg_HUF", D}, {"brutto_vegosszeg_HUF", D},
        {"deviza_nev", S, 4}, {"deviza_arfolyam", D}, {"deviza_kerekites", I},
        {"telj_datum", DT}, {"fiz_hatarido", DT}, {"fizetesmod_kod", I}, {"atvevo_kod", I}, {"kelte", DT},
        {"bizonylat_fajta", I},
        {"netto_arbevetel_vegosszeg", D}, {"brutto_arbevetel_vegosszeg", D},
        {"netto_arbevetel_vegosszeg_HUF", D}, {"brutto_arbevetel_vegosszeg_HUF", D},
        {"netto_kedvezmeny", D}, {"netto_kedvezmeny_huf", D},
        {"megjegyzes", S, Memo}, {"partner_nev", S, 50}, {"forras_raktar_kod", I}, {"cel_raktar_kod", I},
        {"partner_gyujto", I}, {"partner_iszam", S, 20}, {"partner_telepules", S, 100}, {"partner_cim", S, 100},
        {"fizetesmod_str", S, 50}, {"partner_szamlazasi_cim", I}, {"partner_posta_cim", I}, {"projekt", I},
        {"penzeszkoz_kod", I},
        {"forras_bizonylat", S, 30}, {"forras_bizonylat_kod", I}, {"forras_bizonylat_fajta", I},
        {"cel_bizonylat", S, 30}, {"cel_bizonylat_kod", I}, {"cel_bizonylat_fajta", I},
        {"afa_arbevetel_vegosszeg", D}, {"afa_arbevetel_vegosszeg_huf", D}, {"kerekites", D}, {"kerekites_huf", D},
        {"hivszam", S, 30}, {"brutto_vegosszeg_seged", D}, {"netto_vegosszeg_seged", D}, {"gyartasiszam", S, 40},
        {"partner_kedvezmeny", D}, {"egyedi_zaradek", S, Memo}, {"afa_mentes_forgalom", I},
        {"afa_mentes_forgalom_eu", I}, {"forras_raktar_tipus", I}, {"cel_raktar_tipus", I},
        {"szallitasmod_kod", I}, {"szallitasmod_str", S, 50},
        {"egyedi_67_netto_suly", D}, {"egyedi_67_brutto_suly", D}, {"egyedi_67_raklapok_szama", I},
        {"egyedi_67_raklapok_sulya", D},
        {"folyamatos", I}, {"folyamatos_idoszak1", DT}, {"folyamatos_idoszak2", DT}, {"projekt_str", S, 500},
        {"megjegyzes_csak_komissio", S, Memo}, {"pontertek_vegosszeg", I},
        {"munkalap_helyszin", S, 500}, {"munkalap_munkavegzo", S, 500}, {"munkalap_statusz", S, 100},
        {"munkalap_helyszin_kod", I}, {"munkalap_hibaleirasa", S, 500}, {"partner_adoszam", S, 20},
        {"statusz", I}, {"szallitas_bizonylat", S, 30}, {"szallitas_partner_kod", I},
        {"szallitas_netto_osszeg", D}, {"szallitas_netto_osszeg_huf", D},
    });
    t.createFields();
    // These totals are shown with up to two decimals, the next group with none. That is a matter
    // of display: the fields stay exact decimals, so a hidden fraction is still in the value that
    // gets saved or summed.
    format(t, {"netto_vegosszeg", "brutto_vegosszeg", "netto_arbevetel_vegosszeg", "brutto_arbevetel_vegosszeg",
               "afa_arbevetel_vegosszeg", "kerekites"},
           "###,###,##0.##");
    format(t, {"netto_vegosszeg_HUF", "brutto_vegosszeg_HUF", "netto_arbevetel_vegosszeg_HUF",
               "brutto_arbevetel_vegosszeg_HUF", "afa_arbevetel_vegosszeg_huf", "kerekites_huf", "netto_kedvezmeny",
               "netto_kedvezmeny_huf"},
           "###,###,##0");
}

namespace {

// The line fields; `copy` leaves out what the scratch copy does not hold.
void addLineFields(MemTable& t, bool copy)
{
    // The table hands this key out itself. The unit rows of a line refer to it through their
    // rm_kod.
    t.addAutoIncField(QStringLiteral("kod"));
    addAll(t, {
        {"tetel_kod", I}, {"tetel_nev", S, 100}, {"sor2", S, 60}, {"sor3", S, 60}, {"sor4", S, 60},
        {"Nev_teljes", S, 5000}, {"mennyiseg", D}, {"tetel_mee", S, copy ? 4 : 20}, {"tetel_mee_kod", I},
        {"tizedesjegy", I}, {"afakulcs", I}, {"afa_leiras", S, copy ? 100 : 300},
        {"netto_egysegar", D}, {"brutto_egysegar", D}, {"netto_egysegar_HUF", D}, {"brutto_egysegar_HUF", D},
        {"lista_egysegar_netto", D},
        {"netto_osszeg", D}, {"brutto_osszeg", D}, {"netto_osszeg_HUF", D}, {"brutto_osszeg_HUF", D},
        {"netto_arbevetel", D}, {"brutto_arbevetel", D}, {"netto_arbevetel_HUF", D}, {"brutto_arbevetel_HUF", D},
        {"netto_kedvezmeny", D}, {"netto_kedvezmeny_HUF", D},
    });
    // The parts behind `!copy` stand between the shared lists, so the shared fields keep the same
    // relative order in both tables. A field behind the flag has no place in the scratch copy, so
    // the repeat of the lines, which goes through that copy, cannot carry its value over: a
    // repeated line does not get kedvezmeny_szazalek from its original.
    if (!copy) addAll(t, {{"kedvezmeny_szazalek", D}});
    addAll(t, {
        {"netto_osszeg_seged", D}, {"brutto_osszeg_seged", D}, {"netto_egysegar_seged", D},
        {"brutto_egysegar_seged", D},
    });
    if (!copy)
        addAll(t, {{"netto_osszeg_alap", D}, {"netto_osszeg_HUF_alap", D}, {"netto_osszeg_szallitas", D},
                   {"netto_osszeg_HUF_szallitas", D}});
    addAll(t, {
        {"UtolsoBeszerzesiAr_netto", D}, {"UtolsoBeszerzesiAr_brutto", D}, {"Minimum_Haszonkulcs", D},
        {"forras_raktar_atlagar", D}, {"akcios", I},
    });
    if (!copy)
        addAll(t, {{"csomagolasi_egyseg", S, 15}, {"fajta1_szoveg", S, 100}, {"fajta2_szoveg", S, 100},
                   {"fajta3_szoveg", S, 100}, {"fajta4_szoveg", S, 100}, {"fajta5_szoveg", S, 100},
                   {"fajta6_szoveg", S, 100}});
    addAll(t, {
        {"tetel_tipus", I}, {"tetel_azonosito_kod", S, 20}, {"szoveges_kod", S, 40},
        {"kapcsolt_fokonyviszam", S, 20}, {"zaradek", S, 500}, {"megjegyzes", S, Memo},
        {"keszlet", D}, {"szabad", D}, {"forras_raktar_kod", I}, {"cel_raktar_kod", I},
        {"forras_raktar_ujkeszlet", D}, {"cel_raktar_ujkeszlet", D}, {"raktar_mozgas_bizonylat", S, 20},
        {"mennyiseg_szamlazva", D}, {"csak_fobizonylat_tetel", I}, {"fobizonylaton_nem_jelenik_meg", I},
        {"szallito_szama", S, 20}, {"szallitos_tetel_kod", I}, {"szallitos_bizonylat_tipus", I},
    });
    if (!copy) addAll(t, {{"szallitos_hivszam", S, 150}});
    addAll(t, {
        {"mennyiseg_szallitorol", D}, {"eredeti_szallito_telj_datum", DT}, {"egyedi_szallitorol", I},
        {"kod_in_table", I}, {"egyedi", I},
    });
    if (!copy) addAll(t, {{"egyed_mennyiseg", D}});
    addAll(t, {
        {"szigoruszamadasu_nyomtatvany", I}, {"szszb_kod", S, 4}, {"szszb_szam1", S, 8}, {"szszb_szam2", S, 8},
        {"szszb_kapcsolattarto_neve", S, 120}, {"szszb_kapcsolattarto_adoazon", S, 10},
        {"egy_egyseg_sulya", D}, {"egyedi_67_raklap_szama", I}, {"egyedi_67_raklap_sulya", D},
        {"egyedi_67_netto_suly", D}, {"egyedi_67_brutto_suly", D}, {"ekaer_szam", S, 15},
        {"termekdij_kod", I}, {"termekdij_ft_kg", D}, {"termekdij_aktiv", I},
    });
    if (!copy) addAll(t, {{"atvallalas_kod", S, 10}, {"atvallalt_osszeg", D}});
    // The one Bool of the list; other flags, such as akcios or termekdij_aktiv, are integers and
    // are compared with 0 or 1.
    addAll(t, {{"mennyiseg_fuggo_egysegar", FieldType::Bool}, {"min_ert_egyseg", D}, {"pontertek", I}});
}

} // namespace

// The line table the user edits. It has the full field list, and the titles, masks and patterns
// below are set here and not in addLineFields, because some of them name fields the scratch copy
// lacks, such as szallitos_hivszam.
void defineMemoryTable(MemTable& t)
{
    t.setName(QStringLiteral("MemoryTable"));
    addLineFields(t, false);
    // Declared as calculated and outside addLineFields, so the scratch copy does not have it. It
    // must be added before createFields, like the stored fields.
    t.addCalculatedField(QStringLiteral("AFA_kulcs_szazalek"), D);
    t.createFields();
    // The display pattern groups the thousands and the edit pattern does not, so the user types
    // into a plain number without separators.
    format(t, {"netto_osszeg", "brutto_osszeg", "brutto_osszeg_HUF", "netto_arbevetel", "brutto_arbevetel",
               "netto_arbevetel_HUF", "brutto_arbevetel_HUF", "netto_kedvezmeny", "netto_kedvezmeny_HUF"},
           "###,###,##0.##", "########0.##");
    format(t, {"netto_osszeg_HUF"}, "###,###,##0.##", "########0");
    // Quantities and unit prices show up to four decimals where amounts show two: 0.1234 appears
    // in full as a unit price, but as 0.12 in an amount.
    format(t, {"mennyiseg", "netto_egysegar", "brutto_egysegar", "netto_egysegar_HUF", "brutto_egysegar_HUF",
               "lista_egysegar_netto"},
           "###,###,##0.####", "########0.####");
    format(t, {"kedvezmeny_szazalek"}, "###,###,##0.## %");
    // The masks have as many places as the fields have characters: four for szszb_kod and eight
    // for each of the two numbers. Changing a size in addLineFields means changing the mask too.
    t.fieldByName(QStringLiteral("szszb_kod")).setEditMask(QStringLiteral("!CCCC;1;_"));
    t.fieldByName(QStringLiteral("szszb_szam1")).setEditMask(QStringLiteral("AAAAAAAA;1;_"));
    t.fieldByName(QStringLiteral("szszb_szam2")).setEditMask(QStringLiteral("AAAAAAAA;1;_"));
    t.fieldByName(QStringLiteral("tetel_nev")).setDisplayLabel(QStringLiteral("Név"));
    t.fieldByName(QStringLiteral("szallitos_hivszam")).setDisplayLabel(QStringLiteral("Hiv.szám"));
    t.fieldByName(QStringLiteral("lista_egysegar_netto")).setDisplayLabel(QStringLiteral("Alapértelmezett egységár"));
    // The rest of the grid's titles are the line panel's labels.
    const std::pair<const char*, const char*> panelLabels[] = {
        {"mennyiseg", "Mennyiség"}, {"netto_osszeg", "Nettó összeg"},          {"szabad", "Forráskészlet"},
        {"megjegyzes", "Megjegyzés"}, {"kapcsolt_fokonyviszam", "Főkönyvi szám"}, {"egyedi_67_raklap_szama", "Raklap"}};
    // Field names are ASCII but the titles have accented letters, hence the two conversions;
    // fromLatin1 on a title would turn each accented letter into two wrong characters.
    for (const auto& [field, title] : panelLabels)
        t.fieldByName(QString::fromLatin1(field)).setDisplayLabel(QString::fromUtf8(title));
}

// No patterns, titles or masks: the repeat action uses this table to carry values, filling it from
// the lines, reading it back and closing it.
void defineMemoryTableCopy(MemTable& t)
{
    t.setName(QStringLiteral("MemoryTable_copy"));
    addLineFields(t, true);
    t.createFields();
}

// The unit rows of the lines, tied to a line by rm_kod. EgyedFelosztas builds a table with the
// same name and fields for its dialog, except that kod is a plain integer there, as it holds keys
// handed out here. A field added or resized here needs the same change there.
void defineEgyediMemoryTable(MemTable& t)
{
    t.setName(QStringLiteral("EgyediMemoryTable"));
    t.addAutoIncField(QStringLiteral("kod"));
    addAll(t, {{"rm_kod", I}, {"egyedi_azonosito", S, 40}, {"Mennyiseg", D}, {"szabad", D},
               {"szallitos_tetel_kod", I}});
    t.createFields();
}

// Unlike in the unit table, kod is a plain integer, so whoever adds a row has to supply it,
// together with rm_kod. The three time fields hold a date with a time of day.
void definePolcMemoryTable(MemTable& t)
{
    t.setName(QStringLiteral("PolcMemoryTable"));
    addAll(t, {{"kod", I}, {"rm_kod", I}, {"polc_cim", S, 20}, {"mennyiseg", D}, {"letrejott", TS},
               {"modosult", TS}, {"lejarat", TS}});
    t.createFields();
    required(t, {"kod", "rm_kod"});
}

// As in the shelf table, kod is not handed out by the table and must be set by the code that adds
// the row.
void defineTermekdijMemoryTable(MemTable& t)
{
    t.setName(QStringLiteral("TermekdijMemoryTable"));
    addAll(t, {{"kod", I}, {"rm_kod", I}, {"termekdij_ft_kg", D}, {"termekdij_aktiv", I},
               {"termek_kod_kategoria", S, 20}, {"termekdij_kod", S, 20}, {"mennyiseg", D},
               {"dijtetel_egysege", S, 2}, {"termekdij_dijtetele", D}, {"termekdij_osszege", D},
               {"atvallalas_kod", S, 20}, {"atvallalt_osszeg", D}});
    t.createFields();
    // The quantity, the rate and both amounts must be filled in along with the keys. The texts,
    // termekdij_ft_kg and termekdij_aktiv may stay null, so a reader has to allow for that.
    required(t, {"kod", "rm_kod", "mennyiseg", "termekdij_dijtetele", "termekdij_osszege", "atvallalt_osszeg"});
}

} // namespace documents::entry
