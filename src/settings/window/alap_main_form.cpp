/*
 * Builds a tabbed settings window from tables of field definitions and edits one row of settings
 * held in memory. The constructor creates the controls and registers them in m_controls by column.
 * FormShow then reads the row, fills the combo boxes that depend on the database, and calls
 * showRow to put the values on screen. User edits go into m_row, while m_original keeps the state
 * last read or saved. Saving hands both rows to the settings layer, and undo copies m_original
 * back. Because the controls are found by column name, the strings in the tables must match the
 * names used in the methods.
 */
#include "settings/window/alap_main_form.h"

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QDoubleValidator>
#include <QtGui/QIntValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/user_layouts.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_office.h"
#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/file_dialogs.h"
#include "settings/alap_main_beallitasok.h"
#include "settings/tetel_megnevezes.h"
#include "settings/window/action_button.h"

namespace alap_main {

// One row of a settings page. buildPage turns it into a control, and the kind decides which of the
// other fields are read. Rows appear on the page in table order.
struct Def {
    char kind;           // see below
    // Serves as the key in both m_row and m_controls, including any prefix such as "tulajdonos.",
    // so a changed letter detaches the control from its value. For an item name it holds a number
    // as text: "5" leads to the columns tetel_megnevezes5 and tetel_megnevezes_delimiter5.
    const char* column;  // column, "tulajdonos.<column>", or the kind of an item name
    const char* caption;
    // For a list, the text is cut at each ';' and then at the first '=', so an entry's text may
    // contain '=' but never ';'. For a 't' row it is the maximum length as digits; left out, it
    // would convert to 0 and the box would accept no characters.
    const char* choices = nullptr; // "value=text;value=text"
};
// c check, x check shown disabled, n whole number, d number, t text (choices: length), l list, p copies 1-5,
// q copies 0-5, v currency (picked from the currency table by name), m owner memo, f fixed text, i picture, k item name, s heading, e e-mail template, g language text

constexpr const char* kNemIgen = "0=Nem;1=Igen";
// The comma in "7,5" is harmless because entries are separated by ';' alone. The values are 1 and
// 3, so the stored number is not the position in the list.
constexpr const char* kFormat13 = "1=7,5 cm széles blokk;3=A4 álló lap";
// The status the database's quota check gives a partner.
constexpr const char* kKvotaStatusz = "0=Automata: vásárolhat;1=Automata: vásárolhat, de csak azonnali fizetés mellett;"
                                      "2=Automata: letiltva;10=Manuális: vásárolhat;"
                                      "11=Manuális: vásárolhat, de csak azonnali fizetés mellett;12=Manuális: letiltva";

// Long choice lists are written as adjacent string literals that the compiler joins, so a literal
// that ends an entry needs its closing ';' or two entries would merge. The currency rows get their
// entries in FormShow, which names the two columns itself; a further 'v' row would stay empty
// until it is added there too.
const Def kGeneral[] = {
    {'l', "arnyilvantartas_modja", "Alapértelmezet árnyilvántartás módja a rendszerben:",
     "0=Mérlegelt átlagáron;1=FIFO;2=Kiskereskedelmi áron"},
    {'l', "vevoi_foglalasban_levo_tetel_mozgatas_raktarakkozott",
     "Vevői foglalással védett készlet mozgatása saját raktárak kötött:", "0=Nem megengedett;1=Engedélyezett"},
    {'l', "tetel_kep_max_meret", "JPEG formátumú termékfotók maximális mérete:",
     "5=5 KByte;10=10 KByte;25=25 KByte;50=50 KByte;100=100 KByte;200=200 KByte;300=300 KByte;400=400 KByte;"
     "500=500 KByte;600=600 KByte;700=700 KByte;800=800 KByte;900=900 KByte;1024=1 MByte;2048=2 MByte;5120=5 MByte"},
    {'l', "tetel_kep_atmeretezes", "ami nagyobb azt átméretezni:",
     "0=eredeti;300=300x200;450=450x300;600=600x400;750=750x500;900=900x600;1050=1050x700;1200=1200x800;"
     "1350=1350x900;1500=1500x1000"},
    {'c', "arfolyam_automatikus_frissites_mnbtol", "MNB árfolyam automatikus frissítése 14:00-kor."},
    {'l', "projektkezeles", "Projekt kezelés:", "0=Kikapcsolva;1=Bekapcsolva"},
    {'v', "deviza_nev", "Alapértelmezett pénznem:"},
    {'v', "deviza_nev_masodlagos", "Másodlagos pénznem:"},
    {'l', "arazasimod", "A termék kiválasztásakori ára:",
     "1=csoport és volumen kedvezménnyel csökkentett, a viszonyítási ár a mindenkori alapértelmezett ár.;"
     "2=csoport és volumen kedvezménnyel csökkentett, nincs kedvezmény megjelenítés.;"
     "3=csak csoport kedvezménnyel csökkentett, a viszonyítási ár a mindenkori alapértelmezett ár.;"
     "4=csak csoport kedvezménnyel csökkentett, a viszonyítási ár a volumen kedvezmény előtti ár."},
    {'l', "arazasimod_alap_listaar", "Árazáskor kiindulásul használt ár:",
     "0=Magyar forintban (HUF) megadott alapértelmezett egységár, ha kell deviza pill. deviza árfolyammal átszámítva.;"
     "1=Az érintett devizában alapértelmezett ár, ha nincs - akkor a forintban megadott alapértelmezett egységár "
     "átszámítva."},
    {'l', "szallitoi_szamla_bevetkor_aut_atvetele",
     "A 'Számla' bizonylat kapcsolatú mozgásnemmel történő raktári bevét esetén, a bizonylat \r\nautomatikus "
     "szállítói számlanyilvántarásba vétele és készpénzes esetben pénzügyi elszámolása:",
     kNemIgen},
    {'c', "tulajdonos.segitseg_a_munka_megkezdesehez",
     "A továbbiakban is kérem a munka megkezdéséhez nyújtott automata segítséget."},
    {'c', "kvota_engedely_rendszer", "Kvóta engedély rendszer"},
    {'c', "kvota_engedely_szallitok_is_tartozas", "Szállítók is tartozásnak számítanak"},
    {'c', "kvota_engedely_jelentes", "Kvóta engedély jelentés"},
    {'s', "", "Feltételek teljesülésekor beállítandó új státusz"},
    {'l', "kvota_engedely_statusz_00", "Lejárt tartozás: kevesebb, Összes tartozás: kevesebb", kKvotaStatusz},
    {'l', "kvota_engedely_statusz_01", "Lejárt tartozás: kevesebb, Összes tartozás: TÖBB", kKvotaStatusz},
    {'l', "kvota_engedely_statusz_10", "Lejárt tartozás: TÖBB, Összes tartozás: kevesebb", kKvotaStatusz},
    {'l', "kvota_engedely_statusz_11", "Lejárt tartozás: TÖBB, Összes tartozás: TÖBB", kKvotaStatusz},
    {'c', "termek_visszahozast_kezelo_rendszer", "Termék visszahozást kezelő rendszer"},
    {'l', "termek_visszahozas_engedelyezett_idoszaka_napban", "Termék visszahozás engedélyezett időszaka:",
     "30=30 nap;60=60 nap;90=90 nap;180=180 nap;365=365 nap"},
    {'l', "termek_visszahozas_a_legutobbi_eladasiaron", "Termék visszahozás árazása:",
     "0=Az aktuális eladásiáron;1=A legutolsó tranzakció eladási árán;2=A legrégebbi tranzakció eladási árán"},
    {'c', "kezbesitesi_rendszer", "Kézbesítési rendszer"},
};

// The 's' rows have no column and are just headings, so the rows below one belong to it by
// position alone. An 'f' row with an empty caption gets the general button text in buildPage, and
// a 'k' row other than "0" gets a fixed label whatever its caption says.
const Def kDocuments[] = {
    {'s', "", "Általános bizonylatbeállítások"},
    {'c', "szamla_postacimzes", "Postacím megjelenítése, ablakos boríték használat"},
    {'d', "szamla_postacimzes_x", "X:"},
    {'d', "szamla_postacimzes_y", "mm   Y:"},
    {'c', "szamla_level_fejresz", "Levél beállítások lapon megadott fejrész használata"},
    {'c', "szamla_level_labresz", "Levél beállítások lapon megadott lábrész használata"},
    {'k', "0", "Tétel megnevezés az összes bizonylaton"},
    {'x', "bizonylat_tetel_drasztikus_kerekites_huf", "Drasztikus kerekítés (HUF)"},
    {'m', "tulajdonos.kiallito_sorok", "Kiállító sorai:"},
    {'m', "tulajdonos.vevo_sorok", "Átvevő sorai:"},
    {'c', "kiallito_feltuntetese_a_bizonylatokon_es_leveleken", "Kiállító feltüntetése a bizonylatokon és leveleken"},
    {'c', "szamla_egysegek_osszesitese_a_vegosszegsorban", "Egységek összesítése a végösszegsorban"},
    {'l', "egysegar_tizedes_jegyeinek_szama", "Egységár mező tizedes jegyei:", "2=2;3=3;4=4"},
    {'c', "matrix_nyomtatvany_hasznalata", "Mátrix nyomtatványok"},
    {'c', "bizonylaton_tetel_ismetlodes", "Tétel ismétlődés a bizonylaton"},
    {'c', "letrehozas_idopontja_a_bizonylaton", "Létrehozás időpontja a bizonylaton"},
    {'c', "nyomtatas_idopontja_a_bizonylaton", "Nyomtatás időpontja a bizonylaton"},
    {'c', "kedvezmeny_reszletezes_a_fobizonylaton", "Kedvezmény részletezése a fő bizonylaton"},
    {'g', "lang_0000040e", "Kedvezmény felirat:"},
    {'g', "lang_00000409", "Kedvezmény felirat (angol):"},
    {'g', "lang_00000407", "Kedvezmény felirat (német):"},
    {'l', "adoszam_hiany_kijelzesenek_modja", "A partner adószám hiányának kijelzése:",
     "0=Nincs kijelzés;1=Számla lezásárakor jelzi ki, 1M forint feletti ÁFA tartalom esetén.;"
     "2=Számlánál jelzi ki a partner kiválasztásakor, a végösszegtől függetlenül.;"
     "3=Számlánál és szállítónál jelzi ki a partner kiválasztásakor, a végösszegtől függetlenül.;"
     "4=Számla lezásárakor jelzi ki, fordított adóra jogosult partner esetén."},
    {'l', "fizetesi_hatarido_automatikus_szamitas", " Fizetési határidő automatikus számításának módszere ",
     "1=A számla keltéhez viszonyítva számítódik;2=A számla teljesítés dátumához viszonyítva számítódik"},
    {'i', "bizonylat_vizjel", "Vízjel háttérkép betöltése"},
    {'s', "", "SZÁMLÁS ÉRTÉKESÍTÉS - beállításai"},
    {'p', "szamla_peldanyszam", "Azonnali példányszám:"},
    {'p', "szamla_peldanyszam_halasztott", "Halasztott példányszám:"},
    {'c', "szamla_mozgasnemleiras", "Mozgásnem leírás"},
    {'c', "szallitasi_cim_sorok_a_szamlan", "Szállítási cím sorok a számlán"},
    {'c', "szamla_raktarmozgas_bizonylat_megjelenites", "Raktármozgás bizonylat megjelenítése"},
    {'c', "szamla_deviza_arfolyam_megjelenites", "Deviza árfolyam megjelenítése"},
    {'c', "fizetve_felirat_azonnali_szamlan", "FIZETVE felirat azonnali fizetésű számlán"},
    {'c', "kiallitaskori_egyenleg_a_szamlan", "Kiállításkori egyenleg a számlán"},
    {'c', "szallitobol_szamlazaskor_idoszak_feltuntetese", "Szállítóból számlázáskor időszak feltüntetése"},
    {'k', "5", ""},
    {'c', "szamla_osszes_suly_megjelenitese_a_tetelsorban", "Összes súly megjelenítése a tételsorban"},
    {'t', "bizonylat_betujel_5", "Bizonylatszám betűjel:", "2"},
    {'t', "bizonylat_betujel_16", "Előlegszámla betűjel:", "2"},
    {'c', "szamla_sorszam_telephelyenkent_elkulonitve", "Külön bizonylatszám"},
    {'l', "szamla_bizonylat_formatum", "Nyomtatvány formátuma:", kFormat13},
    {'l', "szallitobol_szamlazaskor_teljesites_datum", "Számlázáskor a teljesítés dátum meghatározása:",
     "1=Teljesítés dátum minden esetben a számla kelte.;2=Folyamatos teljesítés szabályainak megfelelően.;"
     "4=Teljesítés dátum a számlázott szállítólevelek teljesítés dátumai ált.meghat.időszak utolsó napja;"
     "3=Partnerenként beállított módon."},
    {'q', "szamla_peldanyszam_emaileseten", "Számla példányszám email esetén:"},
    {'c', "mnb_qrkod", "MNB által kidolgozott mobilfizetési QR-kód bekapcsolása"},
    {'d', "mnb_qrkod_x", "QR kód helye: X:"},
    {'d', "mnb_qrkod_y", "Y:"},
    {'d', "mnb_qrkod_width", "széles:"},
    {'d', "mnb_qrkod_height", "mm; magas:"},
    {'c', "szamla_bizonylat_hivatkozas_projektszallito", "Hivatkozás: projekt szállító"},
    {'c', "szamla_bizonylat_hivatkozas_munkalap", "Hivatkozás: munkalap"},
    {'c', "szamla_bizonylat_hivatkozas_szallito", "Hivatkozás: szállító"},
    {'f', "szamla_allandoszoveg", ""},
    {'s', "", "EXPORT SZÁMLÁS ÉRTÉKESÍTÉS - beállításai"},
    {'p', "exportszamla_peldanyszam", "Azonnali példányszám:"},
    {'p', "exportszamla_peldanyszam_halasztott", "Halasztott példányszám:"},
    {'c', "exportszamla_mozgasnemleiras", "Mozgásnem leírás"},
    {'c', "szallitasi_cim_sorok_az_exportszamlan", "Szállítási cím sorok az export számlán"},
    {'c', "exportszamla_raktarmozgas_bizonylat_megjelenites", "Raktármozgás bizonylat megjelenítése"},
    {'c', "exportszamla_deviza_arfolyam_megjelenites", "Deviza árfolyam megjelenítése"},
    {'c', "exportszamla_bizonylat_hivatkozas_szallito", "Hivatkozás: szállító"},
    {'c', "exportszamla_bizonylat_hivatkozas_projektszallito", "Hivatkozás: projekt szállító"},
    {'c', "exportszamla_bizonylat_hivatkozas_elolegszamla", "Hivatkozás: előlegszámla"},
    {'c', "exportszamla_bizonylat_hivatkozas_munkalap", "Hivatkozás: munkalap"},
    {'k', "18", ""},
    {'t', "bizonylat_betujel_18", "Bizonylatszám betűjel:", "2"},
    {'c', "exportszamla_sorszam_telephelyenkent_elkulonitve", "Külön bizonylatszám"},
    {'p', "exportszamla_peldanyszam_emaileseten", "Példányszám email esetén:"},
    {'f', "exportszamla_allandoszoveg", ""},
    {'s', "", "RAKTÁR BIZONYLAT - beállításai"},
    {'p', "raktarbiz_peldanyszam", "Példányszám:"},
    {'c', "raktarbiz_ertek_a_bizonylaton", "Érték a bizonylaton"},
    {'k', "1", ""},
    {'t', "bizonylat_betujel_1", "Bizonylatszám betűjel:", "2"},
    {'f', "raktarbiz_allandoszoveg", ""},
    {'s', "", "BIZOMÁNYOSI ÁTADÁS - beállításai"},
    {'p', "bizatadas_peldanyszam", "Példányszám:"},
    {'k', "2", ""},
    {'t', "bizonylat_betujel_2", "Bizonylatszám betűjel:", "2"},
    {'c', "bizatadas_bizraktarbol_kiadas_tetelazonositassal", "Bizományosi raktárból kiadás tételazonosítással"},
    {'f', "bizatadas_allandoszoveg", ""},
    {'s', "", "SZÁLLÍTÓS ÉRTÉKESÍTÉS - beállításai"},
    {'p', "szallito_peldanyszam", "Példányszám:"},
    {'k', "4", ""},
    {'l', "szallito_ertek_a_bizonylaton", "Értékek a szállítón:",
     "0=Nincs egységár és végösszeg a szállítón.;1=Egységár, nettó, bruttó összegek megjelennek a szállítón.;"
     "2=Csak a bruttó végösszeg jelenik meg a szállítón."},
    {'t', "bizonylat_betujel_4", "Bizonylatszám betűjel:", "2"},
    {'c', "szallito_sorszam_telephelyenkent_elkulonitve", "Külön bizonylatszám"},
    {'l', "szallito_bizonylat_formatum", "Nyomtatvány formátuma:", kFormat13},
    {'c', "szallitasi_cim_sorok_a_szalliton", "Szállítási cím sorok a szállítón"},
    {'c', "szallito_mozgasnemleiras", "Mozgásnem leírás"},
    {'p', "szallito_peldanyszam_emaileseten", "Példányszám email esetén:"},
    {'f', "szallito_allandoszoveg", ""},
    {'s', "", "PROFORMA SZÁMLA - beállításai"},
    {'p', "profromaszamla_peldanyszam", "Példányszám:"},
    {'k', "9", ""},
    {'t', "bizonylat_betujel_9", "Bizonylatszám betűjel:", "2"},
    {'p', "profromaszamla_peldanyszam_emaileseten", "Példányszám email esetén:"},
    {'f', "proformaszamla_allandoszoveg", ""},
    {'s', "", "VISSZAIGAZOLÁS - beállításai"},
    {'p', "visszaigazolas_peldanyszam", "Példányszám:"},
    {'k', "12", ""},
    {'t', "bizonylat_betujel_12", "Bizonylatszám betűjel:", "2"},
    {'f', "visszaigazolas_allandoszoveg", ""},
    {'s', "", "KIMENŐ MEGRENDELÉS - beállításai"},
    {'p', "kimenomegrendeles_peldanyszam", "Példányszám:"},
    {'c', "kimenomegrendeles_arak_elrejtese", "Árak elrejtése"},
    {'k', "11", ""},
    {'t', "bizonylat_betujel_11", "Bizonylatszám betűjel:", "2"},
    {'f', "kimenomegrendeles_allandoszoveg", ""},
    {'s', "", "PÉNZTÁR BIZONYLAT - beállításai"},
    {'p', "penztarbiz_peldanyszam", "Bevételi példányszám:"},
    {'c', "penztarbiz_be_nyomtatas_letrejottekor", "Bevételi nyomtatás létrejöttekor"},
    {'p', "penztarbiz_ki_peldanyszam", "Kiadási példányszám:"},
    {'c', "penztarbiz_ki_nyomtatas_letrejottekor", "Kiadási nyomtatás létrejöttekor"},
    {'s', "", "Azonnali fizetésű bizonylat készítésekor az illető pénzeszköz beállításai az érvényesek."},
    {'s', "", "ÁRAJÁNLAT - beállításai"},
    {'p', "arajanlat_peldanyszam", "Példányszám:"},
    {'k', "10", ""},
    {'t', "bizonylat_betujel_10", "Bizonylatszám betűjel:", "2"},
    {'l', "arajanlat_bizonylat_formatum", "Nyomtatvány formátuma:", "1=7,5 cm széles blokk;3=A4 álló lap;5=A4 egylapos"},
    {'f', "arajanlat_allandoszoveg", ""},
    {'s', "", "NYUGTÁS ÉRTÉKESÍTÉS - beállításai"},
    {'p', "nyugta_peldanyszam", "Példányszám:"},
    {'t', "nyugta_cime", "Nyugta kísérő nyomtatvány címe:", "40"},
    {'l', "nyugta_alapegysegar_feltuntetes", "Alapért. eladásiár feltüntetése:", kNemIgen},
    {'l', "nyugta_bizonylat_formatum", "Nyomtatvány formátuma:", "1=7,5 cm széles blokk;2=A5 álló lap;3=A4 álló lap"},
    {'k', "3", ""},
    {'t', "bizonylat_betujel_3", "Bizonylatszám betűjel:", "2"},
    {'f', "nyugta_allandoszoveg", ""},
    {'s', "", "PROJEKT FELHASZNÁLÁS - beállításai"},
    {'p', "projektfelhasznalas_peldanyszam", "Példányszám:"},
    {'l', "projektfelhasznalas_autprint", "Automatikus létrejöttekor nyomtatódik:", kNemIgen},
    {'c', "projektfelhasznalas_ertek_a_bizonylaton", "Érték a bizonylaton"},
    {'k', "13", ""},
    {'t', "bizonylat_betujel_13", "Bizonylatszám betűjel:", "2"},
    {'f', "projektfelhasznalas_allandoszoveg", ""},
    {'s', "", "FELVÁSÁRLÁSI JEGY - beállításai"},
    {'p', "felvasarlasijegy_peldanyszam", "Példányszám:"},
    {'c', "felvasarlasijegy_mozgasnemleiras", "Mozgásnem leírás"},
    {'k', "14", ""},
    {'c', "fizetve_felirat_azonnali_felvasarlasijegyen", "FIZETVE felirat azonnali fizetésű felvásárlási jegyen"},
    {'t', "bizonylat_betujel_14", "Bizonylatszám betűjel:", "2"},
    {'f', "felvasarlasijegy_allandoszoveg", ""},
    {'s', "", "ÁRAJÁNLAT KÉRŐ - beállításai"},
    {'p', "arajanlatkero_peldanyszam", "Példányszám:"},
    {'k', "15", ""},
    {'t', "bizonylat_betujel_15", "Bizonylatszám betűjel:", "2"},
    {'f', "arajanlatkero_allandoszoveg", ""},
    {'s', "", "ÁTVÉTELI JEGY - beállításai"},
    {'p', "atveteli_jegy_peldanyszam", "Példányszám:"},
    {'k', "17", ""},
    {'t', "atveteli_jegy_cime", "Átvételi jegy címe:", "40"},
    {'t', "bizonylat_betujel_17", "Bizonylatszám betűjel:", "2"},
    {'f', "atveteli_jegy_allandoszoveg", ""},
    {'s', "", "HOTEL modul - SZÁLLÁS VISSZAIGAZOLÁS (FOGLALÁS) beállításai"},
    {'k', "57", ""},
    {'f', "egyedi_57_foglalas_allandoszoveg", ""},
    {'s', "", "KOMISSIÓ - beállításai"},
    {'p', "komissio_peldanyszam", "Példányszám:"},
    {'k', "105", ""},
    {'f', "komissio_allandoszoveg", ""},
    {'s', "", "MUNKALAP - beállításai"},
    {'p', "munkalap_peldanyszam", "Példányszám:"},
    {'k', "25", ""},
    {'t', "bizonylat_betujel_25", "Bizonylatszám betűjel:", "2"},
    {'f', "munkalap_allandoszoveg", ""},
    {'f', "munkalap_allandoszoveg2", "Állandó szöveg a fejrészben (partner, dátumok között)"},
    {'f', "munkalap_atvetelielismerveny", "Átvételi elismervény állandó szövege"},
};

// The header type has effects beyond its own control: enableByState uses it to enable the header
// height here and the szamla_level_fejresz check box on the documents page. Its combo box also
// bypasses setValue, see the 'l' handling in buildPage.
const Def kLetters[] = {
    {'s', "", "Általános levélbeállítások"},
    {'l', "level_fejresz_tipus", " Fejrész ",
     "1=Egyszerű szöveges fejrész a tulajdonos adattábla alapján;2=Grafikus fejrész:"},
    {'i', "level_fejresz_grafika", "Fejrész grafika betöltése"},
    {'d', "level_fejresz_grafika_magassag", "Magasság (mm):"},
    {'c', "level_fejresz_grafika_nyujtas", "Nyújtás (190mm x megadott méretre)"},
    {'l', "level_labresz_tipus", " Lábrész ", "0=Nincs lábrész.;2=Grafikus lábrész:"},
    {'i', "level_labresz_grafika", "Lábrész grafika betöltése"},
    {'d', "level_labresz_grafika_magassag", "Magasság (mm):"},
    {'c', "level_labresz_grafika_nyujtas", "Nyújtás (190mm x megadott méretre)"},
    {'c', "level_postacimzes", "Postacím megjelenítése, ablakos boríték használat"},
    {'d', "level_postacimzes_x", "X:"},
    {'d', "level_postacimzes_y", "mm   Y:"},
    {'s', "", "Fizetési felszólítás beállításai"},
    {'f', "level_fizetesifelszolitas_szoveg", "Fizetési felszólítás szöveg karbantartása"},
    {'s', "", "Egyenleg közlő levél beállításai"},
    {'f', "level_egyenlegkozlo_szoveg", "Egyenleg közlő levél szöveg karbantartása"},
    {'s', "", "Egyedi levél beállításai"},
    {'f', "egyedilevel_default", "Egyedi levél sablon (kiinduló sablon)"},
    {'s', "", "Kötelezettségünket ismertető levél beállításai"},
    {'f', "level_kotelezettseg_szoveg", "Kötelezettség levél szöveg karbantartása"},
};

// The columns tetel_nevsor2 to tetel_nevsor4 are also read by showRow and EditItemName as names of
// the item name's lines. A name typed here therefore appears in the spelled out compositions at
// the next showRow, and in the editing dialog as soon as that is opened.
const Def kItems[] = {
    {'t', "fajta1_nev", "Fajták nevei: 1.", "40"},
    {'t', "fajta2_nev", "2.", "40"},
    {'t', "fajta3_nev", "3.", "40"},
    {'t', "fajta4_nev", "4.", "40"},
    {'t', "fajta5_nev", "5.", "40"},
    {'t', "fajta6_nev", "6.", "40"},
    {'t', "tetel_nevsor2", "Tétel nevei: 2. sor", "40"},
    {'t', "tetel_nevsor3", "3. sor", "40"},
    {'t', "tetel_nevsor4", "4. sor", "40"},
    {'n', "fajta_ablak_szelessege", "Fajta ablak:"},
    {'d', "default_minimum_haszonkulcs", "Alapértelmezett minimum haszonkulcs:"},
    {'d', "default_haszonkulcs", "Alapértelmezett haszonkulcs:"},
    {'d', "egyedi_67_raklapsuly_kg", "Raklap súlya (kg):"},
    {'l', "uj_tetel_felvitelkor_kiindulo_adatok", "Új tétel felvitelkor a kiinduló adatok a következők",
     "0=alapértelmezett mennyiségi egység és haszonkulcs értékek, valamint alapértelmezett áfakulcs;"
     "1=új tétel beszúrásakor a kijelölt tétel adatai másolódnak (kivétel a megnevezés mező értéke);"
     "2=új tétel beszúrásakor a kijelölt tétel adatai másolódnak (nincs kivétel!);"
     "3=új tétel beszúrásakor a kijelölt tétel adatai másolódnak (kivétel a vonalkód mező értéke);"
     "4=új tétel beszúrásakor a kijelölt tétel adatai másolódnak (kivétel a vonalkód és a megnevezés mező értéke)"},
    {'c', "egyedazonosito_megjegyzes", "Egyedazonosító megjegyzés"},
};

// FormShow recognises the template combo boxes by the prefix "email_sablon_" and casts them
// without a check, so a column with that prefix has to be of kind 'e'.
const Def kMail[] = {
    {'e', "email_sablon_szamla", "Számla e-mail sablonja:"},
    {'e', "email_sablon_proformaszamla", "Proforma számla e-mail sablonja:"},
    {'e', "email_sablon_szallito", "Szállító e-mail sablonja:"},
    {'e', "email_sablon_egyenlegkozlolevel", "Egyenleg közlő levél e-mail sablonja:"},
    {'s', "", "Havi Sorvane statisztika levele"},
    {'t', "havi_level.cimzett", "Címzett:", "200"},
    {'m', "havi_level.megszolitas", "Megszólítás:"},
    {'m', "havi_level.alairas", "Aláírás:"},
};

const Def kSecurity[] = {
    {'c', "kiemelt_mozgasnem_korlatozas", "Kiemelt mozgásnem kontroll működtetése"},
    {'c', "kiemelt_raktar_korlatozas", "Kiemelt raktár kontroll működtetése"},
};

// A tab with its definitions. A null defs pointer makes buildPage produce its special page with a
// button instead of walking a table.
struct Page {
    const char* title;
    const Def* defs;
    size_t count;
};
// The order here is the order of the tabs, and the constructor passes the position to buildPage as
// index. The counts come from std::size, so rows can be added to a table without touching this
// list.
const Page kPages[] = {
    {"ÁLTALÁNOS beállítások", kGeneral, std::size(kGeneral)},
    {"BIZONYLATOK beállításai", kDocuments, std::size(kDocuments)},
    {"LEVÉL beállítások", kLetters, std::size(kLetters)},
    {"TÉTELEK beállításai", kItems, std::size(kItems)},
    {"Email küldés beállítások", kMail, std::size(kMail)},
    {"Biztonsági / jogosultsági beállítások", kSecurity, std::size(kSecurity)},
    {"ABEV (ANyK) beállítások", nullptr, 0},
};

// Title of the question that closeEvent asks when there are unsaved changes.
const QString kBusy = QStringLiteral("Folyamatban lévő tranzakció");
const QString kCloseText = QStringLiteral("Az ablak bezárása a jelenlegi módosítások elvesztésével fog járni.\r"
                                          "Jóváhagyja a módosítások visszavonását?");
// The fixed texts whose delete button needs a text to delete.
const QStringList kDeleteNeedsText = {
    QStringLiteral("szamla_allandoszoveg"),        QStringLiteral("raktarbiz_allandoszoveg"),
    QStringLiteral("bizatadas_allandoszoveg"),     QStringLiteral("szallito_allandoszoveg"),
    QStringLiteral("proformaszamla_allandoszoveg"), QStringLiteral("visszaigazolas_allandoszoveg"),
    QStringLiteral("kimenomegrendeles_allandoszoveg"), QStringLiteral("arajanlat_allandoszoveg"),
    QStringLiteral("nyugta_allandoszoveg")};

// Kind 0 is the setting for all documents and has no number in its column: 0 gives
// tetel_megnevezes, 5 gives tetel_megnevezes5. buildPage registers the control under this name and
// showRow reads the value by it, so both must go through this function.
QString itemCodeColumn(int kind)
{
    return kind == 0 ? QStringLiteral("tetel_megnevezes") : QStringLiteral("tetel_megnevezes%1").arg(kind);
}
// Companion of itemCodeColumn for the separator, with the same rule for 0: kind 5 gives
// tetel_megnevezes_delimiter5. A code and its separator belong together and are written as a pair
// in EditItemName.
QString itemDelimiterColumn(int kind)
{
    return kind == 0 ? QStringLiteral("tetel_megnevezes_delimiter") : QStringLiteral("tetel_megnevezes_delimiter%1").arg(kind);
}

// Looks up the name under which a fixed text is handed to the editor. The search takes the first
// entry with a matching column and falls back to the column name, so a text missing from the list
// can still be edited.
QString fileNameOf(const QString& column)
{
    for (const auto& s : settings::allandoSzovegek())
        if (s.oszlop == column) return s.fajlNev;
    return column;
}

} // namespace alap_main

// Creates the whole window before any settings are read; until FormShow runs, m_row is empty and
// the currency and template lists have no entries.
TAlap_mainForm::TAlap_mainForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Alap_mainForm"));
    setWindowTitle(QStringLiteral("Minden felhasználóra vonatkozó beállítások általános működési beállítások"));
    // LoadPicture and editFixedText call through these two members instead of opening a dialog or
    // editor directly, so the behaviour can be replaced by assigning another function. An empty
    // file name means that no picture was chosen.
    choosePicture = [this] {
        return platform::ui::openFileName(this, QStringLiteral("Képfájl"), QStringLiteral("Képfájl betöltés"),
                                          QStringLiteral("JPEG (*.jpg)"));
    };
    // The editor works on the caller's byte array by reference and reports the outcome as a
    // number; editFixedText accepts the new text on result 2 alone.
    editRtf = [](const QString& name, QByteArray& rtf) { return IniFunct::EditRtfBytesInWordPad(name, rtf); };
    auto* root = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    for (int i = 0; i < int(std::size(alap_main::kPages)); ++i) {
        // The pages can be much taller than the window, so each gets its own scroll area.
        // buildPage returns a widget without a parent, and setWidget makes the scroll area its
        // owner.
        auto* scroll = new QScrollArea(PageControl);
        scroll->setWidgetResizable(true);
        QWidget* page = buildPage(i);
        settings::ui::olvashatoOldal(page);
        scroll->setWidget(page);
        PageControl->addTab(scroll, QString::fromUtf8(alap_main::kPages[i].title));
    }
    // Connected after the loop because adding the first tab already changes the current tab, which
    // would otherwise call enableByState while the window is still being built.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { enableByState(); });
    root->addWidget(PageControl, 1);
    // The exit button goes through close() and so through closeEvent, the same path as closing the
    // window by its frame.
    root->addLayout(settings::ui::beallitasGombSor(
        this, [this](QAction*& a, const char* n, const QString& c) { addWindowAction(a, n, c); }, {Mentes, Visszavonas, Kilepes, &Segitseg},
        {QStringLiteral("Beállítások mentése"), 64, [this] { MentesExecute(); }, [this] { VisszavonasExecute(); },
         [this] { close(); }}));
    // Has to follow the button row, since setChanged dereferences the save, undo and exit actions
    // that are handed to it above.
    setChanged(false);
}

// Walks the definitions of one page and creates a control for each kind. Cases that end in break
// leave their widget in w, and the common part after the switch names it, registers it and adds
// the row. Cases that end in continue do these steps themselves, because their row consists of
// several widgets or holds no value. The handlers capture the column by value, as the local
// variables are gone by the time a signal arrives.
QWidget* TAlap_mainForm::buildPage(int index)
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const alap_main::Page& p = alap_main::kPages[index];
    // This page has no columns of its own and registers nothing in m_controls, so showRow and the
    // change tracking do not concern it.
    if (!p.defs) {
        auto* b = new QPushButton(QStringLiteral("Nyomtatvány mezők alapértékei"), page);
        b->setObjectName(QStringLiteral("AbevMezokButton"));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, platform::ui::guarded([this] {
                    // The function is set from outside the constructor; while it is empty, a click
                    // does nothing.
                    if (openAbevFields) openAbevFields();
                }));
        form->addRow(b);
        form->addRow(new QLabel(QStringLiteral("Az ABEV (ANyK) indítófájl és import könyvtár a munkaállomás "
                                               "alap beállításai között adható meg."),
                                page));
        return page;
    }
    for (size_t i = 0; i < p.count; ++i) {
        const alap_main::Def& d = p.defs[i];
        const QString column = QString::fromUtf8(d.column);
        const QString caption = QString::fromUtf8(d.caption);
        QWidget* w = nullptr;
        switch (d.kind) {
        case 's': {
            // The label shows rich text because of the bold tags, so the caption is escaped to
            // keep characters such as '&' or '<' literal.
            auto* l = new QLabel(QStringLiteral("<b>") + caption.toHtmlEscaped() + QStringLiteral("</b>"), page);
            form->addRow(l);
            continue;
        }
        case 'c':
        case 'x': {
            auto* b = new QCheckBox(caption, page);
            // An 'x' box is still registered and ticked from the row by showRow; being disabled,
            // it just cannot be changed by the user.
            b->setEnabled(d.kind == 'c');
            // The clicked signal comes from the user and not from setChecked, so filling the box
            // in showRow does not write back. The value is stored as 1 or 0, and showRow ticks the
            // box for exactly 1.
            connect(b, &QCheckBox::clicked, this, [this, column](bool on) { setValue(column, on ? 1 : 0); });
            w = b;
            break;
        }
        case 'n':
        case 'd':
        case 't':
        case 'g': {
            auto* e = new QLineEdit(page);
            if (d.kind == 'n') e->setValidator(new QIntValidator(e));
            if (d.kind == 'd') {
                auto* v = new QDoubleValidator(e);
                // With the C locale the decimal separator is a dot whatever the system language
                // is. This matches showRow, which fills the box with QVariant::toString, and that
                // writes a double with a dot as well. Standard notation excludes exponents such as
                // 1e3.
                v->setLocale(QLocale::c());
                v->setNotation(QDoubleValidator::StandardNotation);
                e->setValidator(v);
            }
            // The choices field holds the length here: "2" limits a document letter code to two
            // characters, "40" a name to forty.
            if (d.kind == 't') e->setMaxLength(QString::fromLatin1(d.choices).toInt());
            if (d.kind == 'g') e->setMaxLength(250);
            const char kind = d.kind;
            // textEdited is emitted for typing but not for setText, so showRow does not trigger
            // it. It comes with each change of the text, so m_row is up to date without waiting
            // for the box to lose focus.
            connect(e, &QLineEdit::textEdited, this, [this, column, kind](const QString& text) {
                // An emptied number box stores a null value, not 0 or an empty string, and showRow
                // displays null as an empty box. Numbers are stored as trimmed text; other texts
                // keep their spaces as typed.
                if (kind == 'n' || kind == 'd') setValue(column, text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed()));
                else setValue(column, text);
            });
            w = e;
            break;
        }
        case 'v': {
            // Filled from the currency table when the window shows.
            auto* cb = new QComboBox(page);
            // Tells showRow to look up the stored value as text. Without this mark it would
            // convert the currency name to a number, get 0 and find no entry.
            cb->setProperty("textValue", true);
            // activated reports a choice made by the user, not a setCurrentIndex call from the
            // code, so loading the row does not count as a change.
            connect(cb, &QComboBox::activated, this, [this, column, cb](int i) { setValue(column, cb->itemData(i)); });
            w = cb;
            break;
        }
        case 'l':
        case 'p':
        case 'q':
        case 'e': {
            auto* cb = new QComboBox(page);
            if (d.kind == 'l')
                for (const QString& item : QString::fromUtf8(d.choices).split(u';')) {
                    // Example: "1024=1 MByte" splits at position 4 into the shown text "1 MByte"
                    // and the item data 1024. The data is stored as an integer, which is how
                    // showRow searches for it later.
                    const qsizetype eq = item.indexOf(u'=');
                    cb->addItem(item.mid(eq + 1), item.left(eq).toInt());
                }
            else if (d.kind != 'e')
                for (int n = d.kind == 'q' ? 0 : 1; n <= 5; ++n) cb->addItem(QString::number(n), n);
            // The number lists start at 1 for 'p' and at 0 for 'q', with the number itself as
            // data. A template list is still empty at this point and is filled in FormShow. The
            // handler reads the data when a choice is made, so it works for lists filled later.
            connect(cb, &QComboBox::activated, this, [this, column, cb](int i) {
                // The header type is passed to a helper that receives the whole row instead of one
                // value. As this goes round setValue, the change must be marked by hand, and
                // enableByState has to follow because other controls depend on the type.
                if (column == QLatin1String("level_fejresz_tipus")) {
                    settings::fejreszTipusBeallitas(m_row, cb->itemData(i).toInt());
                    setChanged(true);
                    enableByState();
                } else {
                    setValue(column, cb->itemData(i));
                }
            });
            if (d.kind == 'e') {
                // The Delete key sets no template.
                auto* del = new QAction(cb);
                del->setShortcut(QKeySequence::Delete);
                // Limits the shortcut to the combo box that has the focus. With a window-wide
                // context the Delete keys of the several template boxes would be ambiguous and
                // would also compete with deleting in text boxes.
                del->setShortcutContext(Qt::WidgetShortcut);
                cb->addAction(del);
                connect(del, &QAction::triggered, this, [this, column, cb] {
                    // Selects the blank entry with data 0 that FormShow puts first. Selecting it
                    // from code does not emit activated, so the value has to be stored separately
                    // on the next line.
                    cb->setCurrentIndex(cb->findData(0));
                    setValue(column, 0);
                });
            }
            w = cb;
            break;
        }
        case 'm': {
            auto* e = new QPlainTextEdit(page);
            e->setMaximumHeight(90);
            connect(e, &QPlainTextEdit::textChanged, this, [this, column, e] {
                // Unlike the line edit's textEdited, this signal is also emitted when showRow
                // calls setPlainText. The m_loading flag keeps loading from being taken for an
                // edit.
                if (!m_loading) setValue(column, e->toPlainText());
            });
            w = e;
            break;
        }
        case 'f': {
            auto* row = new QWidget(page);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            auto* edit = new QPushButton(caption.isEmpty() ? QStringLiteral("Állandó szöveg a bizonylaton") : caption, row);
            // The names "Szerkeszt_" and "Torles_" followed by the column identify the buttons;
            // enableByState finds the delete buttons by the second one.
            edit->setObjectName(QStringLiteral("Szerkeszt_") + column);
            edit->setAutoDefault(false);
            connect(edit, &QPushButton::clicked, this, platform::ui::guarded([this, column] {
                        editFixedText(column, alap_main::fileNameOf(column));
                    }));
            auto* del = new QPushButton(QStringLiteral("Törlés"), row);
            del->setObjectName(QStringLiteral("Torles_") + column);
            del->setAutoDefault(false);
            connect(del, &QPushButton::clicked, this, [this, column] {
                // Stores a null that still carries the byte array type, so the column keeps its
                // type in m_row. Nothing is deleted in the database until the row is saved.
                // enableByState then disables the delete button for the columns listed in
                // kDeleteNeedsText.
                setValue(column, QVariant(QMetaType::fromType<QByteArray>()));
                enableByState();
            });
            h->addWidget(edit);
            h->addWidget(del);
            // This column alone has a default text, read from an RTF file in the program's
            // directory.
            if (column == QLatin1String("felvasarlasijegy_allandoszoveg")) {
                auto* dflt = new QPushButton(QStringLiteral("Alapértelmezett"), row);
                dflt->setObjectName(QStringLiteral("Alapertelmezett_felvasarlasijegy"));
                dflt->setAutoDefault(false);
                // Checked once, while the window is built, so a file copied there later enables
                // the button when the window is next created.
                dflt->setEnabled(QFile::exists(IniFunct::ExeDir() + QStringLiteral("Állandó szöveg a felvásárlási jegyen.rtf")));
                connect(dflt, &QPushButton::clicked, this, platform::ui::guarded([this, column] {
                            QFile f(IniFunct::ExeDir() + QStringLiteral("Állandó szöveg a felvásárlási jegyen.rtf"));
                            // Covers a file that has disappeared or become unreadable since the
                            // button was enabled; the current text then stays as it is.
                            if (!f.open(QIODevice::ReadOnly)) return;
                            // The file's bytes replace the text in m_row and mark the row as
                            // changed; saving is still up to the user.
                            setValue(column, f.readAll());
                            platform::ui::showMessage(QStringLiteral("Betöltve."));
                        }));
                h->addWidget(dflt);
            }
            h->addStretch();
            form->addRow(row);
            // Registers the container and not an input. showRow tests for check box, combo box,
            // plain text and line edit, so it passes over this widget.
            m_controls.insert(column, row);
            continue;
        }
        case 'i': {
            auto* row = new QWidget(page);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            auto* load = new QPushButton(caption, row);
            load->setObjectName(QStringLiteral("Betolt_") + column);
            load->setAutoDefault(false);
            connect(load, &QPushButton::clicked, this, platform::ui::guarded([this, column] { LoadPicture(column); }));
            h->addWidget(load);
            // The watermark can be removed here, while the header and footer pictures get just a
            // load button. It is not among the columns whose delete button follows the content, so
            // enableByState is not needed after deleting.
            if (column == QLatin1String("bizonylat_vizjel")) {
                auto* del = new QPushButton(QStringLiteral("Törlés"), row);
                del->setObjectName(QStringLiteral("Torles_bizonylat_vizjel"));
                del->setAutoDefault(false);
                connect(del, &QPushButton::clicked, this,
                        [this, column] { setValue(column, QVariant(QMetaType::fromType<QByteArray>())); });
                h->addWidget(del);
            }
            h->addStretch();
            form->addRow(row);
            m_controls.insert(column, row);
            continue;
        }
        case 'k': {
            // For this kind the column field is a number as text, so "57" becomes 57.
            const int kind = column.toInt();
            auto* e = new QLineEdit(page);
            // The box shows a composition spelled out from a code, and typing into it could not be
            // turned back into that code. Changes go through EditItemName, reached by the button
            // or by a double click caught in eventFilter.
            e->setReadOnly(true);
            e->setToolTip(QStringLiteral("Dupla kattintással szerkeszthető."));
            e->installEventFilter(this);
            // The property marks the box as an item name for showRow and eventFilter. Both test
            // whether the property exists and not whether it is non-zero, since kind 0 is a real
            // value.
            e->setProperty("itemNameKind", kind);
            auto* b = new QPushButton(QStringLiteral("..."), page);
            b->setObjectName(QStringLiteral("TetelMegnevezes_") + column);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, platform::ui::guarded([this, kind] { EditItemName(kind); }));
            auto* h = new QHBoxLayout;
            h->addWidget(e, 1);
            h->addWidget(b);
            form->addRow(kind == 0 ? caption : QStringLiteral("Tétel megnevezés:"), h);
            // Named and registered by the code column and not by the number in the table, so that
            // showRow finds the value: "5" is registered as tetel_megnevezes5.
            e->setObjectName(QStringLiteral("DB_") + alap_main::itemCodeColumn(kind));
            m_controls.insert(alap_main::itemCodeColumn(kind), e);
            continue;
        }
        // A definition of an unknown kind adds no control and no row, and the page goes on with
        // the next one.
        default:
            continue;
        }
        // Common end for the kinds with a single input widget. Check boxes carry their caption
        // themselves, the others get it as the label of the form row.
        w->setObjectName(QStringLiteral("DB_") + column);
        m_controls.insert(column, w);
        if (d.kind == 'c' || d.kind == 'x') form->addRow(w);
        else form->addRow(caption, w);
    }
    return page;
}

// Reads the settings and fills the lists, then displays the row. The order matters: showRow
// selects entries with findData, which finds nothing in a list that has not been filled. The lists
// are cleared first, so showing the window again does not double their entries.
void TAlap_mainForm::FormShow()
{
    platform::ui::runAction([this] {
        settings::AlapMainBeallitasok s(mainConnectionOf(m_dm));
        m_original = s.olvas();
        // Both start equal. Edits touch m_row, and m_original stays as the basis for undo and as
        // the earlier state handed over when saving.
        m_row = m_original;
        const auto templates = s.emailSablonok();
        const QStringList currencies = s.devizaNevek();
        // The cast is unchecked and the result is used at once, so both columns have to remain 'v'
        // rows of the general page.
        for (const char* column : {"deviza_nev", "deviza_nev_masodlagos"}) {
            auto* cb = static_cast<QComboBox*>(m_controls.value(QString::fromLatin1(column)));
            cb->clear();
            // The blank entry lets the user choose no currency, which is stored as an empty
            // string.
            cb->addItem(QString(), QString());
            for (const QString& nev : currencies) cb->addItem(nev, nev);
            // A name the table no longer holds stays shown as it is stored.
            const QString stored = m_row.value(QString::fromLatin1(column)).toString();
            if (!stored.isEmpty() && cb->findData(stored) < 0) cb->addItem(stored, stored);
        }
        for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
            if (!it.key().startsWith(QLatin1String("email_sablon_"))) continue;
            auto* cb = static_cast<QComboBox*>(it.value());
            cb->clear();
            // Data 0 stands for no template; the Delete key handler in buildPage searches for this
            // entry.
            cb->addItem(QString(), 0);
            for (const auto& [kod, nev] : templates) cb->addItem(nev, kod);
        }
    });
    showRow();
    // Reading the row is not a change, so the window starts with saving and undo disabled.
    setChanged(false);
    settings::ui::oldalSzelesseg(PageControl);
}

// Copies m_row into the controls, choosing the way by the widget's actual type. A column missing
// from the row yields an invalid value, which leaves a check box unticked, a combo box without
// selection and a text empty.
void TAlap_mainForm::showRow()
{
    // While the flag is set, setValue ignores calls, so signals emitted by filling the controls
    // cannot alter m_row or mark it as changed.
    m_loading = true;
    const QStringList lineNames = {m_row.value(QStringLiteral("tetel_nevsor2")).toString(),
                                   m_row.value(QStringLiteral("tetel_nevsor3")).toString(),
                                   m_row.value(QStringLiteral("tetel_nevsor4")).toString()};
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        const QVariant v = m_row.value(it.key());
        // For a combo box, a null value or one that is not in the list gives index -1, so nothing
        // is selected. The stored value is not lost by this: it stays in m_row and is passed on
        // when saving, unless the user picks another entry.
        if (auto* b = qobject_cast<QCheckBox*>(it.value())) b->setChecked(v.toInt() == 1);
        else if (auto* cb = qobject_cast<QComboBox*>(it.value()))
            cb->setCurrentIndex(v.isNull() ? -1
                                           : cb->property("textValue").toBool() ? cb->findData(v.toString().trimmed())
                                                                                : cb->findData(v.toInt()));
        else if (auto* m = qobject_cast<QPlainTextEdit*>(it.value())) m->setPlainText(v.toString());
        else if (auto* e = qobject_cast<QLineEdit*>(it.value())) {
            if (e->property("itemNameKind").isValid()) {
                // The composition spelled out.
                const int kind = e->property("itemNameKind").toInt();
                QStringList parts;
                // olvasKod breaks the code into its parts, and the unticked ones are left out
                // here. With the ticked parts A and B and the separator " - " the box shows "A -
                // B". The separator comes from the matching delimiter column.
                for (const auto& r : settings::olvasKod(v.toString(), lineNames))
                    if (r.bejelolt) parts << r.szoveg;
                e->setText(parts.join(m_row.value(alap_main::itemDelimiterColumn(kind)).toString()));
            } else {
                e->setText(v.isNull() ? QString() : v.toString());
            }
        }
    }
    m_loading = false;
    enableByState();
}

// Entry point for the input handlers. The new value is not compared with the old one, so typing a
// text and restoring it by hand still counts as a change.
void TAlap_mainForm::setValue(const QString& column, const QVariant& value)
{
    if (m_loading) return;
    m_row.insert(column, value);
    setChanged(true);
}

// Keeps the flag and the three actions in step: with pending changes saving and undo are available
// and exit is not, otherwise the reverse. The window can still be closed by its frame, which is
// why closeEvent asks about changes.
void TAlap_mainForm::setChanged(bool on)
{
    m_changed = on;
    Mentes->setEnabled(on);
    Visszavonas->setEnabled(on);
    Kilepes->setEnabled(!on);
}

// Derives the enabled state of dependent controls from m_row and not from the widgets, so it must
// be called after a change to a value it reads.
void TAlap_mainForm::enableByState()
{
    // Type 2 is the graphic header in the choices of level_fejresz_tipus. With type 1, or with no
    // value, which converts to 0, the two controls below are disabled.
    const bool graphic = m_row.value(QStringLiteral("level_fejresz_tipus")).toInt() == 2;
    if (QWidget* w = m_controls.value(QStringLiteral("szamla_level_fejresz"))) w->setEnabled(graphic);
    if (QWidget* w = m_controls.value(QStringLiteral("level_fejresz_grafika_magassag"))) w->setEnabled(graphic);
    // Delete is possible when the text has at least one byte; a null and an empty array are
    // treated alike. The buttons are looked up by the object name given in buildPage.
    for (const QString& column : alap_main::kDeleteNeedsText)
        if (auto* del = findChild<QPushButton*>(QStringLiteral("Torles_") + column))
            del->setEnabled(!m_row.value(column).toByteArray().isEmpty());
}

// Puts a picture file into the row, serving the watermark as well as the letter header and footer.
void TAlap_mainForm::LoadPicture(const QString& column)
{
    const QString file = choosePicture();
    if (file.isEmpty()) return;
    // The file is read before m_row is touched, so an exception thrown here would leave the
    // settings as they were.
    const QByteArray data = settings::kepBetoltes(file);
    // The watermark is a single column. The header and footer pictures go through a helper that
    // receives the row, with true for level_labresz_grafika and false for the header.
    if (column == QLatin1String("bizonylat_vizjel")) setValue(column, data);
    else settings::fejreszKepBetoltes(m_row, column == QLatin1String("level_labresz_grafika"), data);
    // The helper works on the row directly, so the controls are refreshed from it and the change
    // is marked by hand. showRow itself never sets the changed flag.
    showRow();
    setChanged(true);
}

// Edits a copy of the text. With a result other than 2 the copy is dropped and neither the row nor
// the changed flag is affected.
void TAlap_mainForm::editFixedText(const QString& column, const QString& fileName)
{
    QByteArray rtf = m_row.value(column).toByteArray();
    if (editRtf(fileName, rtf) != 2) return;
    setValue(column, rtf);
    // A text may have been created or emptied, which decides whether its delete button can be
    // used.
    enableByState();
}

// Lets the user tick, order and separate the parts of an item name. It reads from and writes to
// m_row, so it starts from unsaved edits too, and its result reaches the database only through the
// window's own save.
void TAlap_mainForm::EditItemName(int kind)
{
    const QString codeColumn = alap_main::itemCodeColumn(kind);
    const QString delimiterColumn = alap_main::itemDelimiterColumn(kind);
    // Taken from the edited row, so line names just typed on the items page already appear in the
    // list.
    const QStringList lineNames = {m_row.value(QStringLiteral("tetel_nevsor2")).toString(),
                                   m_row.value(QStringLiteral("tetel_nevsor3")).toString(),
                                   m_row.value(QStringLiteral("tetel_nevsor4")).toString()};
    QString heading;
    // Kinds 0 and 57 have headings of their own; the other kinds are named through
    // GetBizonylatFajtaNev.
    if (kind == 0) heading = QStringLiteral("Tétel megnevezés az összes bizonylaton");
    else if (kind == 57) heading = QStringLiteral("Tétel megnevezés a HOTELL foglalási lapra");
    else heading = QStringLiteral("Tétel megnevezés a '") + IniFunct::GetBizonylatFajtaNev(kind) + QStringLiteral("' bizonylaton");

    QDialog dlg(this);
    dlg.setObjectName(QStringLiteral("Talap_main_tetel_megnevezesForm"));
    dlg.setWindowTitle(QStringLiteral("Tétel megnevezés szerkesztő ablak"));
    auto* v = new QVBoxLayout(&dlg);
    auto* title = new QLabel(heading, &dlg);
    title->setObjectName(QStringLiteral("Panel_focim"));
    v->addWidget(title);
    auto* form = new QFormLayout;
    auto* delimiter = new QLineEdit(m_row.value(delimiterColumn).toString(), &dlg);
    delimiter->setObjectName(QStringLiteral("Edit_delimiter"));
    // The general separator may have 10 characters, the others 30, so a general one always fits
    // when it is copied to the other documents. Setting the limit also cuts a longer stored
    // separator, and accepting the dialog then stores the shortened text.
    delimiter->setMaxLength(kind == 0 ? 10 : 30);
    delimiter->setToolTip(QStringLiteral("Az elválasztójel a tétel\r\nmegnevezés minden \r\nösszetevője közé \r\n"
                                         "beillesztésre kerül.\r\nÜreshely (space) \r\nhasználata nélkül!"));
    form->addRow(QStringLiteral("Elválasztójel:"), delimiter);
    v->addLayout(form);
    auto* list = new QListWidget(&dlg);
    list->setObjectName(QStringLiteral("CheckListBox_tetelmegnevezes"));
    // Dragging within the list sets the order of the parts, which is the order they are read back
    // in below.
    list->setDragDropMode(QAbstractItemView::InternalMove);
    // Unticked parts are listed too, so that they can be switched on. The digit of a part is kept
    // as item data and moves along with it, so its identity does not depend on its position.
    for (const auto& r : settings::olvasKod(m_row.value(codeColumn).toString(), lineNames)) {
        auto* item = new QListWidgetItem(r.szoveg, list);
        item->setData(Qt::UserRole, r.szamjegy);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(r.bejelolt ? Qt::Checked : Qt::Unchecked);
    }
    v->addWidget(list);
    auto* box = new QDialogButtonBox(&dlg);
    auto* ok = box->addButton(QStringLiteral("Rögzítés"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("RogzitesButton"));
    auto* cancel = box->addButton(QStringLiteral("Kilépés"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("KilepesButton"));
    connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    v->addWidget(box);
    // Leaving the dialog by the exit button or by closing it returns before anything is written to
    // m_row.
    if (dlg.exec() != QDialog::Accepted) return;

    bool overwrite = false;
    // Asked for the general setting alone. Answering no still stores the general code and
    // separator; the settings of the individual documents are then left alone.
    if (kind == 0)
        overwrite = platform::ui::confirm(QStringLiteral("Felülírja minden bizonylat tétel megnevezés beállítását?"),
                                          QStringLiteral("Tétel megnevezés szerkesztő ablak"));
    QVector<settings::TetelMegnevezesResz> parts;
    // Reads the parts back from top to bottom with their digit, text and tick, so irKod receives
    // the order the user arranged.
    for (int i = 0; i < list->count(); ++i)
        parts.push_back({list->item(i)->data(Qt::UserRole).toInt(), list->item(i)->text(),
                         list->item(i)->checkState() == Qt::Checked});
    const QString code = settings::irKod(parts);
    // Written straight into the row instead of through setValue; the change is marked once at the
    // end.
    m_row.insert(codeColumn, code);
    m_row.insert(delimiterColumn, delimiter->text());
    // Copies the same code and separator into the columns that the settings layer lists for
    // overwriting, replacing their individual compositions. Undo can still restore these until the
    // row is saved.
    if (overwrite) {
        const QStringList codes = settings::felulirtKodOszlopok();
        const QStringList delimiters = settings::felulirtElvalasztoOszlopok();
        for (const QString& c : codes) m_row.insert(c, code);
        for (const QString& c : delimiters) m_row.insert(c, delimiter->text());
    }
    // Refreshes the whole window because an overwrite can change many item name boxes at once.
    showRow();
    setChanged(true);
}

// Without pending changes it does nothing. Otherwise the settings layer gets the user's identifier
// together with the earlier and the edited row.
void TAlap_mainForm::MentesExecute()
{
    if (!m_changed) return;
    settings::AlapMainBeallitasok(mainConnectionOf(m_dm)).ment(IniFunct::MainTable.UserId, m_original, m_row);
    // Comes after the call that saves, so if that throws, m_original and the changed flag keep
    // their state and the user can still retry or undo. After success the saved row becomes the
    // new basis for undo.
    m_original = m_row;
    setChanged(false);
    enableByState();
    // Every window reads the new values.
    if (TZQuery* q = layoutsOf(m_dm)._setup_mainSQL()) {
        if (q->isActive()) q->close();
        q->open();
    }
}

// Returns to the state last read or saved. This includes texts, pictures and item names, as they
// too are held in m_row until saving.
void TAlap_mainForm::VisszavonasExecute()
{
    m_row = m_original;
    showRow();
    setChanged(false);
}

// With unsaved changes the user has to agree to lose them. A refusal ignores the event and returns
// early, so the window stays open with its edits intact.
void TAlap_mainForm::closeEvent(QCloseEvent* e)
{
    if (m_changed) {
        if (!platform::ui::confirm(alap_main::kCloseText, alap_main::kBusy)) {
            e->ignore();
            return;
        }
        // Drops the edits before closing, so that the row, the controls and the actions agree
        // again if the window object is kept.
        VisszavonasExecute();
    }
    LumaroForm::closeEvent(e);
    // The base class may still refuse to close, so the event is tested again. The shared query is
    // refreshed only when it exists and is open.
    if (e->isAccepted())
        if (TZQuery* q = layoutsOf(m_dm)._setup_mainSQL(); q && q->isActive()) q->refresh();
}

// Installed on the item name boxes in buildPage. Other events and other objects go on to the base
// class.
bool TAlap_mainForm::eventFilter(QObject* o, QEvent* e)
{
    // A double click on an item name opens its composition.
    if (e->type() == QEvent::MouseButtonDblClick && o->property("itemNameKind").isValid()) {
        const int kind = o->property("itemNameKind").toInt();
        platform::ui::runAction([this, kind] { EditItemName(kind); });
        // Reports the event as handled, so the line edit does not also react to the double click
        // by selecting a word.
        return true;
    }
    return LumaroForm::eventFilter(o, e);
}
