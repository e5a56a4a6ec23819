// Saving copies the in-memory document into the document tables field by
// field by name: a column the writer fills from memory must have a memory
// field of its name, or it would silently stay empty.

#include "entry_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace documents::entry;

namespace {

// Pairs a database table with a pointer to the DocumentModel member that feeds it. A member
// pointer needs no object, so the whole list can stand before the session is opened, and
// `s.model().*(t.memory)` resolves it later.
struct SavedTable {
    const char* table;
    platform::db::MemTable DocumentModel::*memory;
    QStringList columns; // filled from the in-memory table
};

// Splits on single spaces and drops empty parts. The lists below are adjacent literals that the
// compiler joins, so each piece but the last must end in a space: without it the last name of one
// piece and the first of the next would become one unknown column.
QStringList words(const char* text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); }

class SavedColumnsTest : public entrytest::EntryTest {};

TEST_F(SavedColumnsTest, EveryColumnFilledFromMemoryHasAFieldOfItsName)
{
    // A column that the writer newly takes from memory has to be added here by hand, spelled as
    // the memory field is. Upper case is allowed, as in Bizonylatszam, because only the catalogue
    // check lowers the name.
    const SavedTable tables[] = {
        {"raktar_mozgas_fej", &DocumentModel::FejMemoryTable,
         words("bizonylat_fajta Bizonylatszam hivszam partner_kod partner_szamlazasi_cim partner_posta_cim mozgasnem_kod "
               "kelte telj_datum fiz_hatarido fizetesmod_kod penzeszkoz_kod szallitasmod_kod atvevo_kod projekt "
               "forras_raktar_kod cel_raktar_kod deviza_nev deviza_arfolyam netto_vegosszeg brutto_vegosszeg "
               "netto_arbevetel_vegosszeg brutto_arbevetel_vegosszeg afa_arbevetel_vegosszeg netto_kedvezmeny kerekites "
               "netto_vegosszeg_huf brutto_vegosszeg_huf netto_arbevetel_vegosszeg_huf brutto_arbevetel_vegosszeg_huf "
               "afa_arbevetel_vegosszeg_huf netto_kedvezmeny_huf kerekites_huf megjegyzes megjegyzes_csak_komissio "
               "forras_bizonylat forras_bizonylat_kod forras_bizonylat_fajta cel_bizonylat cel_bizonylat_kod "
               "cel_bizonylat_fajta gyartasiszam afa_mentes_forgalom afa_mentes_forgalom_eu egyedi_67_netto_suly "
               "egyedi_67_brutto_suly egyedi_67_raklapok_szama egyedi_67_raklapok_sulya folyamatos folyamatos_idoszak1 "
               "folyamatos_idoszak2 pontertek_vegosszeg munkalap_helyszin munkalap_munkavegzo munkalap_hibaleirasa "
               "munkalap_statusz munkalap_helyszin_kod statusz szallitas_bizonylat szallitas_partner_kod "
               "szallitas_netto_osszeg")},
        {"raktar_mozgas", &DocumentModel::MemoryTable,
         words("tetel_kod mennyiseg afakulcs netto_egysegar brutto_egysegar netto_egysegar_HUF brutto_egysegar_HUF "
               "netto_osszeg brutto_osszeg netto_arbevetel brutto_arbevetel netto_kedvezmeny netto_osszeg_huf "
               "brutto_osszeg_huf netto_arbevetel_huf brutto_arbevetel_huf netto_kedvezmeny_huf netto_osszeg_alap "
               "netto_osszeg_huf_alap lista_egysegar_netto tetel_tipus megjegyzes mennyiseg_szamlazva szallito_szama "
               "szallitos_tetel_kod szallitos_bizonylat_tipus eredeti_szallito_telj_datum csak_fobizonylat_tetel "
               "fobizonylaton_nem_jelenik_meg forras_raktar_ujkeszlet cel_raktar_ujkeszlet forras_raktar_atlagar akcios "
               "kapcsolt_fokonyviszam szigoruszamadasu_nyomtatvany egyedi_67_raklap_szama egyedi_67_raklap_sulya "
               "egyedi_67_netto_suly egyedi_67_brutto_suly egy_egyseg_sulya ekaer_szam termekdij_kod termekdij_ft_kg "
               "termekdij_aktiv pontertek atvallalas_kod atvallalt_osszeg")},
        {"raktar_mozgas_egyedi", &DocumentModel::EgyediMemoryTable, words("rm_kod mennyiseg")},
        {"raktar_mozgas_polc", &DocumentModel::PolcMemoryTable, words("rm_kod polc_cim mennyiseg lejarat")},
        {"raktar_mozgas_termekdij", &DocumentModel::TermekdijMemoryTable,
         words("rm_kod termekdij_ft_kg termekdij_aktiv termek_kod_kategoria termekdij_kod mennyiseg dijtetel_egysege "
               "termekdij_dijtetele termekdij_osszege atvallalas_kod atvallalt_osszeg")},
    };
    DocumentSession s(dm());
    for (const SavedTable& t : tables) {
        SCOPED_TRACE(t.table);
        // Restricted to the current schema, so a table of the same name in another schema can't
        // lend its columns to the check.
        const QStringList catalogue = dmsql::GetSQLResultList(
            mainConnectionOf(dm()), QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                           "AND table_name = $1"),
            {QString::fromLatin1(t.table)});
        // A table name unknown to the schema gives an empty list rather than an error. Stopping
        // here avoids one failure per column, and keeps the second loop from passing with nothing
        // to look at.
        ASSERT_FALSE(catalogue.isEmpty());
        platform::db::MemTable& memory = s.model().*(t.memory);
        for (const QString& column : t.columns) {
            // PostgreSQL folds unquoted names to lower case and this list search is
            // case-sensitive, so netto_egysegar_HUF is looked up as netto_egysegar_huf.
            EXPECT_TRUE(catalogue.contains(column.toLower())) << "no column " << column.toStdString();
            EXPECT_NE(memory.findField(column), nullptr) << "no memory field " << column.toStdString();
        }
        // And the other way: a memory field named like a column is written
        // into it, so its type must hold the column's values.
        for (const QString& column : catalogue) {
            // Columns without a memory field are skipped, as is the key kod. Float is refused
            // because a binary floating-point value can't hold most decimal fractions exactly, 0.1
            // for example, so amounts and rates would change on their way to the column.
            if (platform::db::Field* f = memory.findField(column); f && column != QLatin1String("kod")) {
                EXPECT_NE(f->type(), platform::db::FieldType::Float) << column.toStdString();
            }
        }
    }
}

} // namespace
