/*
 * Shows and saves the operating settings of one chosen user, one database column per control. The
 * pages are generated from the kColumns table and the rights list of settings::torzsJog(), and
 * m_controls links each column name to its widget. BetoltesExecute reads the user's row into
 * m_row, showRow copies it to the widgets, collect copies it back and MentesExecute stores it.
 * FormShow must fill the lookup lists before the first load, because showRow selects entries by
 * their data. The movement type and warehouse permissions on the last two tabs bypass m_row and
 * are written at once.
 */
#include "settings/window/alap_mukodesi_form.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QIntValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/user_layouts.h"
#include "data/pick_contract.h"
#include "data/pick_projects.h"
#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "platform/ui/action_boundary.h"
#include "settings/window/action_button.h"
#include "platform/ui/dialog_service.h"
#include "settings/mukodesi_beallitasok.h"

namespace alap_mukodesi {

// The kind decides which widget buildPage makes. kCheck gives a check box, kCode a numeric field
// with a picker and a name label, kText a short text field, and kHeading a bold line without a
// control. The others become combo boxes: kChoice takes its items from the table, the rest get
// theirs in FormShow.
enum Kind { kCheck, kCode, kMozgasnem, kGyartasRaktar, kUzemRaktar, kChoice, kText, kLang, kHeading };

// One row of the settings form. The column name is the key in m_controls and in m_row as well as
// the tail of the widget's object name, so it must match the stored column exactly. The page is
// the index of the tab the row goes to.
struct ColumnDef {
    const char* column;
    const char* caption;
    Kind kind;
    int page;
    const char* choices = nullptr; // "value=text|value=text"
    // Greys the control out but leaves it in m_controls, so its value is still shown by showRow
    // and written back by collect.
    bool disabled = false;
};

// In these lists the part before the first "=" is the stored value and the part after it the text
// shown. Changing a left side changes what existing rows match; changing a right side is only a
// matter of wording.
constexpr const char* kThemes = "1=Szürke|2=Lila|3=Narancs|4=Zöld|5=Kék";
constexpr const char* kLimits = "5=5|10=10|25=25|50=50|100=100|250=250|500=500|1000=1000|2000=2000|5000=5000|"
                                "10000=10000|20000=20000|30000=30000";
constexpr const char* kSeconds = "1=1|2=2|3=3|4=4|5=5|6=6|7=7|8=8|9=9|10=10|20=20|30=30";
constexpr const char* kFizmod =
    "0=Bármely fizetésmód alkalmazható|1=Csak készpénzben megvalósuló fizetés alkalmazható (KP,Utánvét,Csekk,stb.)|"
    "2=Csak azonnali fizetésmód alkalmazható (KP, Bankkártya, stb.)|"
    "3=Csak nem készpénzben megvalósuló fizetés alkalmazható (Átutalás,Bankkártya,stb.)|"
    "4=Csak nem azonnali (halasztott) fizetésmód alkalmazható (Átutalás,Csekk,Utánvét,stb.)";
constexpr const char* kIrany = "-1=Csökkenő|1=Növekvő";
constexpr const char* kProjektSorrend = "kod=Kod|helyszin=Helyszín|leiras=Leírás|rogzites=Rögzítés|utemezes=Ütemezés";
constexpr const char* kTetelSorrend = "lang_0000040e=Név|sor2=2. sor|sor3=3. sor|sor4=4. sor|szoveges_kod=Szöveges kód";
constexpr const char* kSzuroMezo =
    "0=Név|1=2. sor|2=3. sor|3=4. sor|4=Tétel típus|5=Vonalkód|6=Kód|7=Szöveges kód";

// Rows appear on their page in the order given here. A heading has an empty column name and never
// reaches m_controls. Page 2 has no rows because buildPage makes the rights grid there.
const ColumnDef kColumns[] = {
    {"kiskermod", "Kisker üzemmód (a képernyőn a bruttó árak jelennek meg a mezőkben)", kCheck, 0},
    {"color_main", "Színséma:", kChoice, 0, kThemes},
    {"showwindowtitles", "Ablak fejléceinek megjelenítése", kCheck, 0},
    {"datareclimit", "Adatsorlimit az adatrekordok képernyős megjelenítésekor:", kChoice, 0, kLimits},
    {"kizarolagos_raktar", "A felhasználó csak ezen a raktáron/telephelyen belül végezhet tranzakciót", kCheck, 0},
    {"kizarolagos_raktar_kod", "Alap raktár:", kCode, 0},
    {"kizarolagos_penztar", "A felhasználó az ezen telephelyhez kötött pénztárat kezelheti csak.", kCheck, 0},
    {"beszerzesiar_lathato", "Látható beszerzésiár (az átlag vagy a FIFO szerint számított beszerzési érték / "
                             "legutolsó beszerzésiár megtekinthető)", kCheck, 0},
    {"utolsobeszerzesiar_modosithato", "Legutolsó beszerzési ár módosítható", kCheck, 0},
    {"partnertorzs_korlatozas_uzletkotonek_csak_a_sajat_partnerei",
     "Partnertörzs megjelenítésének korlátozása (az üzletkötő munkatársnak csak a saját partnerei látszanak és "
     "listázhatók)", kCheck, 0},
    {"szuro_mezok_villogtatasa", "Szűrő mezők villogtatása", kCheck, 0},
    {"vegosszeg_megjelenites_mp", "Értékesítés során a fizetendő végösszeg megjelenítésének ideje:", kChoice, 0,
     kSeconds},
    {"multilangmode", "Többnyelvű funkció bekapcsolva", kCheck, 0},
    {"lang", "Alapértelmezett nyelv:", kLang, 0},
    {"multilang_fields_keyboard_auto_switch", "Többnyelvű mezőkben billentyűzetváltás", kCheck, 0},
    {"", "VONALKÓD kezelés beállításai", kHeading, 0},
    {"vonalkodos_tkereses_szuressel", "Vonalkódos tételkeresés szűréssel", kCheck, 0},
    {"vonalkodos_talalt_a_teteltorzsben_aut_kivalasztassal", "A tételtörzsben talált vonalkód automatikus kiválasztása",
     kCheck, 0},

    {"", "MINDEN bizonylatra érvényes beállítások", kHeading, 1},
    {"keszletvaltozas_datum_mezo_tiltasa", "Készletváltozás dátum mező tiltása", kCheck, 1, nullptr, true},
    {"minimum_haszonkulcs_alatti_ertekesitesre_engedely", "Minimum haszonkulcs alatti értékesítés engedélyezése",
     kCheck, 1},
    {"stornozas_joga", "Bármelyik munkatárs által kiállított bizonylat sztornózásának joga.", kCheck, 1},
    {"bizonylat_visszadatumozas", "Bizonylat visszadátumozás", kCheck, 1, nullptr, true},
    {"bizonylat_eloredatumozas", "Bizonylat előredátumozás", kCheck, 1},
    {"", "RAKTÁRMOZGÁS BIZONYLATOK - beállításai", kHeading, 1},
    {"raktari_bevet_mozgasnem", "Raktári bevét mozgásnem:", kMozgasnem, 1},
    {"raktari_kiadas_mozgasnem", "Raktári kiadás mozgásnem:", kMozgasnem, 1},
    {"raktarak_kozotti_mozgasnem", "Raktárak közötti mozgásnem:", kMozgasnem, 1},
    {"szamla_mozgasnem", "Számla mozgásnem:", kMozgasnem, 1},
    {"szamla_mozgasnemmezo_modosithato", "Mozgásnem mező módosítása", kCheck, 1},
    {"szallito_mozgasnem", "Szállító mozgásnem:", kMozgasnem, 1},
    {"szallito_mozgasnemmezo_modosithato", "Mozgásnem mező módosítása", kCheck, 1},
    {"nyugta_mozgasnem", "Nyugta mozgásnem:", kMozgasnem, 1},
    {"nyugta_mozgasnemmezo_modosithato", "Mozgásnem mező módosítása", kCheck, 1},
    {"nyugta_default_partner", "Alapértelmezett partner:", kCode, 1},
    {"nyugta_partnermezo_modosithato", "Partner mező módosítása", kCheck, 1},
    {"bizatadas_mozgasnem", "Bizományos átadás mozgásnem:", kMozgasnem, 1},
    {"bizatadas_mozgasnemmezo_modosithato", "Mozgásnem mező módosítása", kCheck, 1},
    {"projektfelhasznalas_mozgasnem", "Projekt felhasználás mozgásnem:", kMozgasnem, 1},
    {"projektfelhasznalas_mozgasnemmezo_modosithato", "Mozgásnem mező módosítása", kCheck, 1},
    {"projektszallito_default_partner", "Alapértelmezett partner:", kCode, 1},
    {"projektszallito_partnermezo_modosithato", "Partner mező módosítása", kCheck, 1},
    {"felvasarlasijegy_mozgasnem", "Felvásárlási jegy mozgásnem:", kMozgasnem, 1},
    {"felvasarlasijegy_mozgasnemmezo_modosithato", "Mozgásnem mező módosítása", kCheck, 1},
    {"exportszamla_mozgasnem", "Export számla mozgásnem:", kMozgasnem, 1},
    {"exportszamla_mozgasnemmezo_modosithato", "Mozgásnem mező módosítása", kCheck, 1},
    {"arajanlat_default_partner", "Árajánlat alapértelmezett partner:", kCode, 1},
    {"arajanlat_partnermezo_modosithato", "Partner mező módosítása", kCheck, 1},
    {"szamla_szallitobol_masneven", "Számla szállítóból más néven", kCheck, 1},
    {"szamla_szallitobol_armodositas", "Számla szállítóból ármódosítással", kCheck, 1},
    {"szamla_elolegszamlabol_masneven", "Számla előlegszámlából más néven", kCheck, 1},
    {"szamla_fizmod_csak", "Használható fizetésmód:", kChoice, 1, kFizmod},

    {"gyartas_anyag_raktar", "Alapanyag raktár:", kGyartasRaktar, 3},
    {"gyartas_anyag_raktar_mezo_modosithato", "Raktár mező módosítása", kCheck, 3},
    {"gyartas_keszaru_raktar", "Készáru raktár:", kGyartasRaktar, 3},
    {"gyartas_keszaru_raktar_mezo_modosithato", "Raktár mező módosítása", kCheck, 3},
    {"gyartas_uzem_raktar", "Gyártó üzem raktár:", kUzemRaktar, 3},
    {"gyartas_uzem_raktar_mezo_modosithato", "Raktár mező módosítása", kCheck, 3},
    {"gyartas_felhasznalas_mozgasnem", "Felhasználás mozgásnem:", kMozgasnem, 3},
    {"gyartas_felhasznalas_mozgasnem_mezo_modosithato", "Mozgásnem mező módosítása", kCheck, 3},
    {"gyartas_keszletrevetel_mozgasnem", "Készletrevétel mozgásnem:", kMozgasnem, 3},
    {"gyartas_keszletrevetel_mozgasnem_mezo_modosithato", "Mozgásnem mező módosítása", kCheck, 3},
    {"gyartas_raktarakkozott_mozgasnem", "Raktárak közötti mozgás mozgásnem:", kMozgasnem, 3},
    {"gyartas_raktarakkozott_mozgasnem_mezo_modosithato", "Mozgásnem mező módosítása", kCheck, 3},
    {"gyartas_bizonylatai_automatikusan_nyomtatodnak",
     "Gyártás során elkészült bizonylatok azonnali nyomtatásra kerülnek", kCheck, 3},

    {"alapertelmezett_szuro_projekt_statusz_kod", "Projekt státusz:", kCode, 4},
    {"alapertelmezett_szuro_projekt_besorolas_kod", "Projekt besorolás:", kCode, 4},
    {"alapertelmezett_szuro_projekt_utemezes_kod", "Projekt ütemezés:", kCode, 4},
    {"alapertelmezett_szuro_projekt_ellenorzi_kod", "Ellenőrzi:", kCode, 4},
    {"alapertelmezett_szuro_projekt_partner_kod", "Partner:", kCode, 4},
    {"alapertelmezett_tablazatsorrend_projekt", "Projektek sorrendje:", kChoice, 4, kProjektSorrend},
    {"alapertelmezett_tablazatsorrend_projekt_irany", "Irány:", kChoice, 4, kIrany},
    {"alapertelmezett_tablazatsorrend_tetel", "Tételek sorrendje:", kChoice, 4, kTetelSorrend},
    {"alapertelmezett_tablazatsorrend_tetel_irany", "Irány:", kChoice, 4, kIrany},
    {"legtobbet_hasznalt_tetel_szuro_mezo", "Legtöbbet használt tétel szűrő mező:", kChoice, 4, kSzuroMezo},
    {"teteltorzsben_teljes_kereses", "Tételtörzsben teljes keresés", kCheck, 4},
    {"teteltorzsben_szurotorles_indulaskor", "Tételtörzsben szűrőtörlés induláskor", kCheck, 4},
    {"teteltorzsben_automatikus_szuro_bekapcsolas", "Tételtörzsben automatikus szűrő bekapcsolás", kCheck, 4},
    {"tetel_torzs_ar_es_keszlet_kiterjesztes", "Tételtörzs ár és készlet kiterjesztés", kCheck, 4},
    {"partnertorzsben_szurotorles_indulaskor", "Partnertörzsben szűrőtörlés induláskor", kCheck, 4},
    {"partnertorzsben_automatikus_szuro_bekapcsolas", "Partnertörzsben automatikus szűrő bekapcsolás", kCheck, 4},
};

// Indexed by the page number of ColumnDef, so the order here, the page values in kColumns and the
// loop of five in the constructor have to change together.
const char* const kPages[] = {"ÁLTALÁNOS beállítások", "BIZONYLATOK beállításai",
                              "TÖRZSEKKEL kapcsolatos jogosultságok", "GYÁRTÁS beállításai",
                              "ALAPÉRTELMEZETT szűrők és sorrendek"};

const QString kCloseText = QStringLiteral("Az ablak bezárása a jelenlegi módosítások elvesztésével fog járni.\r"
                                          "Jóváhagyja a módosítások visszavonását?");
const QString kLoadText = QStringLiteral("Az másik munkatárs beállításainak betöltése a jelenlegi módosítások "
                                         "elvesztésével fog járni.\rJóváhagyja a módosítások visszavonását?");
const QString kBusy = QStringLiteral("Folyamatban lévő tranzakció");

// The picker of a code column: warehouse, partner, staff or a project code table.
pick::PickResult pickCode(const QString& column, const pick::PickRequest& req)
{
    // The warehouse column is matched by its full name, the others by a part of it. For example
    // "nyugta_default_partner" contains "partner" and opens the partner picker. A code column that
    // matches none of the tests falls through to the project scheduling picker, so a new kind of
    // code needs its own test above that.
    if (column == QLatin1String("kizarolagos_raktar_kod")) return pick::RaktarPicker::pick(req);
    if (column.contains(QLatin1String("partner"))) return pick::PartnerPicker::pick(req);
    if (column.contains(QLatin1String("ellenorzi"))) return pick::MunkatarsPicker::pick(req);
    if (column.contains(QLatin1String("statusz"))) return pick::ProjektStatuszPicker::pick(req);
    if (column.contains(QLatin1String("besorolas"))) return pick::ProjektBesorolasPicker::pick(req);
    return pick::ProjektUtemezesPicker::pick(req);
}

} // namespace alap_mukodesi

// Builds the tabs first, then the button row, and calls setChanged(false) last, because setChanged
// dereferences the Mentes, Visszavonas and Kilepes actions. No user is loaded here; that waits for
// FormShow.
TAlap_mukodesiForm::TAlap_mukodesiForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Alap_mukodesiForm"));
    setWindowTitle(QStringLiteral("Felhasználónkénti működési beállítások"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    RxLookupEditUserId = new QComboBox(this);
    RxLookupEditUserId->setObjectName(QStringLiteral("RxLookupEditUserId"));
    RxLookupEditUserId->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FejLabel = new QLabel(this);
    FejLabel->setObjectName(QStringLiteral("FejLabel"));
    top->addWidget(new QLabel(QStringLiteral("Munkatárs:"), this));
    top->addWidget(RxLookupEditUserId, 1);
    auto* load = new QPushButton(QStringLiteral("Beállítások betöltése"), this);
    load->setObjectName(QStringLiteral("BetoltesButton"));
    load->setAutoDefault(false);
    top->addWidget(load);
    root->addLayout(top);
    root->addWidget(FejLabel);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    for (int i = 0; i < 5; ++i) {
        // A page can be taller than the window, so it sits in a scroll area, which takes ownership
        // of it through setWidget.
        auto* scroll = new QScrollArea(PageControl);
        scroll->setWidgetResizable(true);
        auto* page = new QWidget(scroll);
        buildPage(page, i);
        settings::ui::olvashatoOldal(page);
        scroll->setWidget(page);
        PageControl->addTab(scroll, QString::fromUtf8(alap_mukodesi::kPages[i]));
    }
    // The allowed movement types and warehouses.
    for (int r = 0; r < 2; ++r) {
        // The first pass makes the movement type tab and the second the warehouse tab. They land
        // at indexes 5 and 6, after the five settings pages, and FormShow shows or hides them by
        // those numbers.
        const bool raktar = r == 1;
        auto* page = new QWidget(PageControl);
        auto* grid = new QGridLayout(page);
        auto* on = new QListWidget(page);
        auto* off = new QListWidget(page);
        on->setObjectName(raktar ? QStringLiteral("RaktarEngedelyezett") : QStringLiteral("MozgasnemEngedelyezett"));
        off->setObjectName(raktar ? QStringLiteral("RaktarEngedelyezheto") : QStringLiteral("MozgasnemEngedelyezheto"));
        (raktar ? RaktarEngedelyezett : MozgasnemEngedelyezett) = on;
        (raktar ? RaktarEngedelyezheto : MozgasnemEngedelyezheto) = off;
        grid->addWidget(new QLabel(raktar ? QStringLiteral("A munkatárs számlára engedélyezett raktárak")
                                          : QStringLiteral("A munkatárs számlára engedélyezett mozgásnemek"),
                                   page),
                        0, 0);
        grid->addWidget(new QLabel(raktar ? QStringLiteral("Még engedélyezhető raktárak")
                                          : QStringLiteral("Még engedélyezhető mozgásnemek"),
                                   page),
                        0, 2);
        grid->addWidget(on, 1, 0);
        grid->addWidget(off, 1, 2);
        auto* mid = new QVBoxLayout;
        // The allowed list is on the left, so an arrow to the left grants and one to the right
        // withdraws. "<<" for warehouses calls permission(true, true, true), while ">" for
        // movement types calls permission(false, false, false).
        const struct {
            const char* name;
            const char* text;
            bool all;
            bool allow;
        } buttons[] = {{"Engedelyez", "<", false, true}, {"Visszavon", ">", false, false},
                       {"MindVisszavon", ">>", true, false}, {"MindEngedelyez", "<<", true, true}};
        for (const auto& b : buttons) {
            auto* button = new QPushButton(QString::fromLatin1(b.text), page);
            // The tab's prefix keeps the names apart, for example "RaktarMindVisszavon" and
            // "MozgasnemMindVisszavon".
            button->setObjectName((raktar ? QStringLiteral("Raktar") : QStringLiteral("Mozgasnem"))
                                  + QString::fromLatin1(b.name));
            button->setAutoDefault(false);
            // The two flags are captured by value, because the table of buttons is local to this
            // loop and is gone by the time a click arrives.
            connect(button, &QPushButton::clicked, this,
                    platform::ui::guarded([this, raktar, all = b.all, allow = b.allow] { permission(raktar, all, allow); }));
            mid->addWidget(button);
        }
        grid->addLayout(mid, 1, 1);
        PageControl->addTab(page, raktar ? QStringLiteral("Engedélyezett raktár") : QStringLiteral("Engedélyezett mozgásnemek"));
    }
    root->addWidget(PageControl, 1);

    // The lambda takes the action pointer by reference so that addWindowAction can fill the form's
    // own members. Leaving goes through close(), so it passes the question in closeEvent like the
    // window's own close button does.
    auto* buttons = settings::ui::beallitasGombSor(
        this, [this](QAction*& a, const char* n, const QString& c) { addWindowAction(a, n, c); }, {Mentes, Visszavonas, Kilepes},
        {QStringLiteral("Beállítások mentése"), 0, [this] { MentesExecute(); }, [this] { VisszavonasExecute(); },
         [this] { close(); }});
    addWindowAction(Betoltes, "Betoltes", QStringLiteral("Beállítások betöltése"));
    // The button only triggers the action, so loading has one guarded handler however it is
    // started.
    connect(load, &QPushButton::clicked, Betoltes, &QAction::trigger);
    connect(Betoltes, &QAction::triggered, this, platform::ui::guarded([this] { BetoltesExecute(); }));
    root->addLayout(buttons);
    setChanged(false);
}

void TAlap_mukodesiForm::buildPage(QWidget* page, int index)
{
    // The rights page is a grid with one row per entry of torzsJog() and one check box per column
    // name in that entry. It returns early, since kColumns has nothing for this page.
    if (index == 2) {
        auto* v = new QVBoxLayout(page);
        TorzsJogGrid = new QTableWidget(page);
        TorzsJogGrid->setObjectName(QStringLiteral("TorzsJogGrid"));
        TorzsJogGrid->setColumnCount(3);
        TorzsJogGrid->setHorizontalHeaderLabels({QStringLiteral("Felvihet"), QStringLiteral("Javíthat"),
                                                 QStringLiteral("Törölhet")});
        const auto& rows = settings::torzsJog();
        TorzsJogGrid->setRowCount(int(rows.size()));
        QStringList captions;
        for (int r = 0; r < int(rows.size()); ++r) {
            captions << rows[size_t(r)].felirat;
            for (const QString& column : rows[size_t(r)].oszlopok) {
                // The suffix of the column name picks the grid column: "_i" goes to 0 (add), "_d"
                // to 2 (delete) and anything else to 1 (modify). The project status right has
                // neither suffix and would land on the modify box of its row, so it is moved to a
                // fourth column below.
                int col = column.endsWith(QLatin1String("_i")) ? 0 : column.endsWith(QLatin1String("_d")) ? 2 : 1;
                QString caption;
                if (column == QLatin1String("torzs_jog_projektek_statusz")) {
                    // One more column beside the project rights.
                    TorzsJogGrid->setColumnCount(4);
                    TorzsJogGrid->setHorizontalHeaderItem(3, new QTableWidgetItem(QStringLiteral("státusz módosítás")));
                    col = 3;
                }
                auto* box = new QCheckBox(caption, TorzsJogGrid);
                box->setObjectName(QStringLiteral("DBCheckBox_") + column);
                // A barred right stays visible but cannot be clicked. Its box is still registered
                // in m_controls, so loading and collecting treat it like the rest.
                box->setEnabled(!rows[size_t(r)].tiltott);
                connect(box, &QCheckBox::toggled, this, [this] { setChanged(true); });
                m_controls.insert(column, box);
                TorzsJogGrid->setCellWidget(r, col, box);
            }
        }
        TorzsJogGrid->setVerticalHeaderLabels(captions);
        v->addWidget(TorzsJogGrid, 1);
        auto* h = new QHBoxLayout;
        const char* const texts[] = {"Minden jogot kikapcsol", "Minden jogot bekapcsol", "Beállításokat felcseréli"};
        const char* const names[] = {"JogokKi", "JogokBe", "JogokCsere"};
        // The index is the mode passed to JogokBeallitasa: 0 switches the rights off, 1 switches
        // them on and 2 swaps them.
        for (int mod = 0; mod < 3; ++mod) {
            auto* b = new QPushButton(QString::fromUtf8(texts[mod]), page);
            b->setObjectName(QString::fromLatin1(names[mod]));
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, platform::ui::guarded([this, mod] { JogokBeallitasa(mod); }));
            h->addWidget(b);
        }
        v->addLayout(h);
        return;
    }
    auto* form = new QFormLayout(page);
    for (const alap_mukodesi::ColumnDef& c : alap_mukodesi::kColumns) {
        if (c.page != index) continue;
        const QString column = QLatin1String(c.column);
        const QString caption = QString::fromUtf8(c.caption);
        QWidget* w = nullptr;
        // A heading takes the whole row. The caption is escaped because the label would otherwise
        // read it as rich text along with the bold tags.
        if (c.kind == alap_mukodesi::kHeading) {
            form->addRow(new QLabel(QStringLiteral("<b>") + caption.toHtmlEscaped() + QStringLiteral("</b>"), page));
            continue;
        }
        if (c.kind == alap_mukodesi::kCheck) {
            auto* b = new QCheckBox(caption, page);
            // toggled also fires when the program sets the box, so showRow relies on m_loading to
            // keep a load from counting as an edit. textEdited and activated, used for the other
            // widgets, fire on user input only.
            connect(b, &QCheckBox::toggled, this, [this] { setChanged(true); });
            w = b;
        } else if (c.kind == alap_mukodesi::kCode || c.kind == alap_mukodesi::kText) {
            auto* e = new QLineEdit(page);
            // The upper bound is the largest 32-bit int, which suits the toInt() calls that read
            // the code back in the picker and in showName.
            if (c.kind == alap_mukodesi::kCode) e->setValidator(new QIntValidator(0, 2147483647, e));
            else e->setMaxLength(8);
            connect(e, &QLineEdit::textEdited, this, [this] { setChanged(true); });
            w = e;
            if (c.kind == alap_mukodesi::kCode) {
                // The code is chosen in its master window too; its name
                // stands beside it.
                e->setObjectName(QStringLiteral("DB_") + column);
                e->setMaximumWidth(90);
                // A code field registers itself and ends with continue, because its form row holds
                // three widgets and the common code at the end of the loop adds just one. The
                // disabled flag of the table is not read on this path.
                m_controls.insert(column, e);
                auto* nev = new QLabel(page);
                nev->setObjectName(QStringLiteral("Nev_") + column);
                m_names.insert(column, nev);
                // textChanged rather than textEdited, so the name also follows a code set by
                // showRow or by the picker.
                connect(e, &QLineEdit::textChanged, this, [this, column] { showName(column); });
                auto* row = new QHBoxLayout;
                row->addWidget(e);
                auto* pick = new QPushButton(QStringLiteral("..."), page);
                pick->setObjectName(QStringLiteral("Pick_") + column);
                pick->setAutoDefault(false);
                pick->setMaximumWidth(30);
                // The current code goes along with the request; an empty field converts to 0. A
                // cancelled pick leaves the field alone. setText does not emit textEdited, so the
                // change has to be reported by hand.
                connect(pick, &QPushButton::clicked, this, platform::ui::guarded([this, e, column] {
                            const pick::PickResult r = alap_mukodesi::pickCode(column, {e->text().toInt(), {}});
                            if (!r.picked()) return;
                            e->setText(r.KivalasztottKod);
                            setChanged(true);
                        }));
                row->addWidget(pick);
                row->addWidget(nev, 1);
                form->addRow(caption, row);
                continue;
            }
        } else {
            auto* cb = new QComboBox(page);
            // showRow reads this property to recognise the language box, since the column table is
            // not at hand there.
            cb->setProperty("kind", int(c.kind));
            if (c.choices)
                for (const QString& item : QString::fromUtf8(c.choices).split(u'|')) {
                    // Splits at the first "=". For "-1=Csökkenő" eq is 2, so the item data becomes
                    // "-1" and the text "Csökkenő". The data is a string even for numbers, which
                    // is why showRow compares as strings.
                    const qsizetype eq = item.indexOf(u'=');
                    cb->addItem(item.mid(eq + 1), item.left(eq));
                }
            connect(cb, &QComboBox::activated, this, [this] { setChanged(true); });
            w = cb;
        }
        w->setObjectName(QStringLiteral("DB_") + column);
        w->setEnabled(!c.disabled);
        m_controls.insert(column, w);
        // A check box carries its caption itself, so the label beside it stays empty.
        form->addRow(c.kind == alap_mukodesi::kCheck ? QString() : caption, w);
    }
}

void TAlap_mukodesiForm::FormShow()
{
    platform::ui::runAction([this] {
        settings::MukodesiBeallitasok s(mainConnectionOf(m_dm));
        // While this flag is set, setChanged does nothing, so filling the lists cannot mark the
        // form as edited.
        m_loading = true;
        RxLookupEditUserId->clear();
        for (const auto& u : s.munkatarsak()) RxLookupEditUserId->addItem(u.nev, u.userId);
        // Starts with the logged-in user. If that id is not in the list, findData gives -1, the id
        // read by BetoltesExecute is empty and nothing is loaded.
        RxLookupEditUserId->setCurrentIndex(RxLookupEditUserId->findData(IniFunct::MainTable.UserId));
        for (const alap_mukodesi::ColumnDef& c : alap_mukodesi::kColumns) {
            // These three kinds depend on the database, so their items are rebuilt at each show.
            // The cast below holds because buildPage makes a combo box for each of them.
            if (c.kind != alap_mukodesi::kMozgasnem && c.kind != alap_mukodesi::kGyartasRaktar && c.kind != alap_mukodesi::kUzemRaktar) continue;
            auto* cb = static_cast<QComboBox*>(m_controls.value(QLatin1String(c.column)));
            cb->clear();
            // The blank first entry lets a stored choice be withdrawn: its data is an invalid
            // QVariant, which collect passes on as an empty value.
            cb->addItem(QString(), QVariant());
            const auto items = c.kind == alap_mukodesi::kMozgasnem ? s.mozgasnemLista(QLatin1String(c.column))
                                                    : s.gyartasRaktarLista(c.kind == alap_mukodesi::kUzemRaktar);
            for (const auto& [kod, nev] : items) cb->addItem(nev, kod);
        }
        auto* lang = static_cast<QComboBox*>(m_controls.value(QStringLiteral("lang")));
        lang->clear();
        for (const auto& [kod, nev] : s.nyelvek()) lang->addItem(nev, kod);
        // The item-line names of the global settings.
        // The global switches are read afresh.
        TZQuery* q = layoutsOf(m_dm)._setup_mainSQL();
        // The query is shared and may already be open from elsewhere, in which case it has to be
        // refreshed to pick up newer values.
        if (q->isActive()) q->refresh();
        else q->open();
        // Without a global row the built-in texts and the visibility of the last two tabs stay as
        // they are.
        if (!q->isEmpty()) {
            for (const char* col : {"alapertelmezett_tablazatsorrend_tetel", "legtobbet_hasznalt_tetel_szuro_mezo"}) {
                auto* cb = static_cast<QComboBox*>(m_controls.value(QLatin1String(col)));
                // Entry i takes the name of line i + 1, so entry 1 ("2. sor") gets tetel_nevsor2
                // and entry 3 gets tetel_nevsor4. Only the text changes; the stored value behind
                // it does not.
                for (int i = 1; i <= 3; ++i)
                    cb->setItemText(i, q->fieldByName(QStringLiteral("tetel_nevsor%1").arg(i + 1)).asString());
            }
            // A permission tab appears only if its global switch is 1. Hiding keeps the tab's
            // index, so 6 still means the warehouses when 5 is hidden.
            PageControl->setTabVisible(5, q->fieldByName(QStringLiteral("kiemelt_mozgasnem_korlatozas")).asInteger() == 1);
            PageControl->setTabVisible(6, q->fieldByName(QStringLiteral("kiemelt_raktar_korlatozas")).asInteger() == 1);
        }
        m_loading = false;
    });
    // Must follow the filling of the lists, since showRow can only select entries that exist, and
    // the clearing of m_loading, since the load ends by setting the changed state.
    BetoltesExecute();
    settings::ui::oldalSzelesseg(PageControl);
}

// Finds the numeric code of the loaded user by going through the staff list again on each call.
// The permission tables and the agent check work with this code, while the settings row is keyed
// by the user id. An unknown id gives 0.
int TAlap_mukodesiForm::userKod() const
{
    int kod = 0;
    platform::ui::runAction([&] {
        for (const auto& u : settings::MukodesiBeallitasok(mainConnectionOf(m_dm)).munkatarsak())
            if (u.userId == m_userId) kod = u.kod;
    });
    return kod;
}

// Loads the user selected in the combo box. From here on m_userId, not the combo box, names the
// user whose settings are on screen, so choosing another name without loading does not redirect a
// save.
void TAlap_mukodesiForm::BetoltesExecute()
{
    if (m_changed) {
        // Refusing keeps the edits and the old m_userId, even though the combo box may already
        // show another name.
        if (!platform::ui::confirm(alap_mukodesi::kLoadText, alap_mukodesi::kBusy)) return;
        setChanged(false);
    }
    m_userId = RxLookupEditUserId->currentData().toString();
    if (m_userId.isEmpty()) return;
    m_row = settings::MukodesiBeallitasok(mainConnectionOf(m_dm)).olvas(m_userId);
    FejLabel->setText(RxLookupEditUserId->currentText() + QStringLiteral(" (") + m_userId + QStringLiteral(")"));
    // An empty map means the user has no stored row. It is noted here and applied at the end,
    // which leaves Mentes enabled so the first row can be saved without any edit.
    const bool fresh = m_row.isEmpty();
    showRow();
    const int kod = userKod();
    const bool agent = settings::MukodesiBeallitasok(mainConnectionOf(m_dm)).uzletkotohozRendelt(kod);
    QWidget* restriction = m_controls.value(QStringLiteral("partnertorzs_korlatozas_uzletkotonek_csak_a_sajat_partnerei"));
    // The restriction to one's own partners is only offered to a user who is assigned to an agent;
    // the tooltip explains the greyed box otherwise.
    restriction->setEnabled(agent);
    restriction->setToolTip(agent ? QString()
                                  : QStringLiteral("Ez a munkatárs nincs hozzárendelve egy üzletkötőhöz sem az "
                                                   "üzletkötő törzsben."));
    reloadPermissions();
    // A user without a row: saving stores the new one.
    setChanged(fresh);
}

// Copies m_row to the widgets without touching m_row. A column missing from the map reads as an
// invalid value and gives an unchecked box, an empty field or a combo box without a selection.
void TAlap_mukodesiForm::showRow()
{
    m_loading = true;
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        const QVariant v = m_row.value(it.key());
        if (auto* b = qobject_cast<QCheckBox*>(it.value())) b->setChecked(v.toInt() == 1);
        else if (auto* e = qobject_cast<QLineEdit*>(it.value())) e->setText(v.isNull() ? QString() : v.toString());
        else if (auto* cb = qobject_cast<QComboBox*>(it.value())) {
            // Compared as text, because the item data may be a string while the row holds a
            // number: a stored 25 has to match the item "25". An empty value skips the loop and
            // leaves -1.
            int i = -1;
            for (int k = 0; k < cb->count() && !v.isNull(); ++k)
                if (cb->itemData(k).toString() == v.toString()) i = k;
            // A language code may be stored with padding, so a second search uses the trimmed
            // value: "hu " then finds "hu". If that fails too, an entry is added for it, because
            // with no selection collect would replace the stored language with an empty value.
            if (cb->property("kind").toInt() == alap_mukodesi::kLang && i < 0 && !v.toString().trimmed().isEmpty()) {
                for (int k = 0; k < cb->count(); ++k)
                    if (cb->itemData(k).toString() == v.toString().trimmed()) i = k;
                if (i < 0) {
                    // A language the list no longer holds stays as stored.
                    cb->addItem(v.toString().trimmed(), v.toString().trimmed());
                    i = cb->count() - 1;
                }
            }
            cb->setCurrentIndex(i);
        }
    }
    m_loading = false;
}

// Runs on every change of a code field, so a name is looked up as digits are typed. Columns
// without a name label or a line edit are ignored.
void TAlap_mukodesiForm::showName(const QString& column)
{
    QLabel* label = m_names.value(column);
    auto* e = qobject_cast<QLineEdit*>(m_controls.value(column));
    if (!label || !e) return;
    bool ok = false;
    // Empty text makes ok false and 0 stands for no code; in both cases the label is cleared
    // without a query.
    const int kod = e->text().trimmed().toInt(&ok);
    QString nev;
    if (ok && kod != 0)
        platform::ui::runAction([&] { nev = settings::MukodesiBeallitasok(mainConnectionOf(m_dm)).kodNev(column, kod); });
    label->setText(nev);
}

// The reverse of showRow. It writes into the existing m_row, so columns that have no control on
// the form keep the values they were loaded with.
void TAlap_mukodesiForm::collect()
{
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        if (auto* b = qobject_cast<QCheckBox*>(it.value())) {
            // An untouched empty right stays empty.
            if (b->isChecked() || !m_row.value(it.key()).isNull()) m_row.insert(it.key(), b->isChecked() ? 1 : 0);
        } else if (auto* e = qobject_cast<QLineEdit*>(it.value())) {
            // An emptied field is stored as a null value, not as an empty string, and so is a
            // combo box without a selection.
            m_row.insert(it.key(), e->text().isEmpty() ? QVariant() : QVariant(e->text()));
        } else if (auto* cb = qobject_cast<QComboBox*>(it.value())) {
            m_row.insert(it.key(), cb->currentIndex() < 0 ? QVariant() : cb->currentData());
        }
    }
}

// Works on m_row instead of the boxes, then redraws them. Nothing is stored until MentesExecute.
void TAlap_mukodesiForm::JogokBeallitasa(int mod)
{
    // Brings unsaved edits into m_row first; otherwise showRow below would overwrite them with the
    // values loaded earlier.
    collect();
    // Every right shown takes part, an empty one too.
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it)
        if (it.key().startsWith(QLatin1String("torzs_jog_")) && !m_row.contains(it.key())) m_row.insert(it.key(), QVariant());
    if (mod == 2) settings::jogokFelcserelese(m_row);
    else settings::mindenJog(m_row, mod);
    showRow();
    // Needed because showRow suppresses the signals of the boxes it changes.
    setChanged(true);
}

void TAlap_mukodesiForm::MentesExecute()
{
    if (!m_changed || m_userId.isEmpty()) return;
    collect();
    // The first id is the user who saves, the second the user whose settings are stored. If ment
    // throws, setChanged(false) is not reached and the edits remain marked as unsaved.
    settings::MukodesiBeallitasok(mainConnectionOf(m_dm)).ment(IniFunct::MainTable.UserId, m_userId, m_row);
    setChanged(false);
    // The logged-in user's own rights take effect at once.
    if (TZQuery* q = layoutsOf(m_dm)._setupSQL(); q && q->isActive()) q->refresh();
}

void TAlap_mukodesiForm::VisszavonasExecute()
{
    // Cleared first so that BetoltesExecute does not ask about the edits being dropped. For a user
    // without a stored row the reload marks the form as changed again.
    setChanged(false);
    BetoltesExecute();
}

// Keeps the actions in step with the state: saving and undoing are possible only with changes,
// leaving by Kilepes only without them. Calls made during loading are ignored.
void TAlap_mukodesiForm::setChanged(bool on)
{
    if (m_loading) return;
    m_changed = on;
    Mentes->setEnabled(on);
    Visszavonas->setEnabled(on);
    Kilepes->setEnabled(!on);
}

// Fills the four lists from the database, with true asking for what the user is allowed and false
// for what could still be granted. Clearing a list deletes its items, so the selection is lost
// each time.
void TAlap_mukodesiForm::reloadPermissions()
{
    const int kod = userKod();
    settings::MukodesiBeallitasok s(mainConnectionOf(m_dm));
    auto fill = [](QListWidget* list, const std::vector<settings::MukodesiBeallitasok::KodNev>& items) {
        list->clear();
        for (const auto& [k, nev] : items) {
            auto* item = new QListWidgetItem(nev, list);
            // permission reads the code back from this role, as the names are only for display.
            item->setData(Qt::UserRole, k);
        }
    };
    fill(MozgasnemEngedelyezett, s.mozgasnemEngedelyek(kod, true));
    fill(MozgasnemEngedelyezheto, s.mozgasnemEngedelyek(kod, false));
    fill(RaktarEngedelyezett, s.raktarEngedelyek(kod, true));
    fill(RaktarEngedelyezheto, s.raktarEngedelyek(kod, false));
}

// Takes effect in the database at once, independently of Mentes and m_changed, so
// VisszavonasExecute cannot take it back. An unset kod stands for the whole list.
void TAlap_mukodesiForm::permission(bool raktar, bool all, bool allow)
{
    std::optional<int> kod;
    if (!all) {
        // Allowing takes the selected one of the allowable list, withdrawing of the allowed one.
        QListWidget* list = raktar ? (allow ? RaktarEngedelyezheto : RaktarEngedelyezett)
                                   : (allow ? MozgasnemEngedelyezheto : MozgasnemEngedelyezett);
        // Without a selected entry there is nothing to move. Returning here also keeps kod from
        // staying unset, which would turn a single move into one for the whole list.
        if (!list->currentItem()) return;
        kod = list->currentItem()->data(Qt::UserRole).toInt();
    }
    settings::MukodesiBeallitasok s(mainConnectionOf(m_dm));
    if (raktar) s.raktarEngedely(IniFunct::MainTable.UserId, userKod(), kod, allow);
    else s.mozgasnemEngedely(IniFunct::MainTable.UserId, userKod(), kod, allow);
    // Reading the lists again is what moves the entry from one side to the other.
    reloadPermissions();
}

void TAlap_mukodesiForm::closeEvent(QCloseEvent* e)
{
    if (m_changed) {
        // Kilepes is disabled while there are changes, but the window can still be closed by its
        // frame, so the question is asked here. Refusing ignores the event and keeps both the
        // window and the edits.
        if (!platform::ui::confirm(alap_mukodesi::kCloseText, alap_mukodesi::kBusy)) {
            e->ignore();
            return;
        }
        setChanged(false);
    }
    // Only a settings query that is already open is refreshed; a closed one is left closed.
    if (TZQuery* q = layoutsOf(m_dm)._setupSQL(); q && q->isActive()) platform::ui::runAction([q] { q->refresh(); });
    LumaroForm::closeEvent(e);
}
