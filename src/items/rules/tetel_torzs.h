#pragma once

// "Tételtörzs" without its widgets: the item table as a master-table editor
// (rights "tetel", audit "TÉTEL") whose list TetelZQuery is rebuilt from the
// filter panel before every opening, the pick contract's state, showing and
// closing, the current item's record editing (computed fields, insert modes
// and copies, checks, field reactions), its prices (Tetel_egysegarZQuery)
// and its stock (the tab, side and totals queries). TTetelForm shows it;
// tests and the picker drive it directly.

#include <array>
#include <functional>
#include <memory>

#include <QtCore/QObject>
#include <QtCore/QString>

#include "data/dm_info_records.h"
#include "data/windows/rules/master_editor.h"
#include "data/z_query.h"
#include "items/rules/tetel_lista.h"
#include "platform/db/mem_table.h"

class TDM;

namespace items {

// The user settings the window reads at each show (the logged user's
// _setup row) and the global ones (_setup_main).
struct TetelBeallitasok {
    bool automatikusSzuro = false;     // teteltorzsben_automatikus_szuro_bekapcsolas
    bool szuroTorlesIndulaskor = false; // teteltorzsben_szurotorles_indulaskor
    bool arEsKeszletKiterjesztes = false; // tetel_torzs_ar_es_keszlet_kiterjesztes
    QString rendezoMezo;               // alapertelmezett_tablazatsorrend_tetel
    int rendezesIrany = 0;             // alapertelmezett_tablazatsorrend_tetel_irany
    bool utolsoBeszArModosithato = false; // utolsobeszerzesiar_modosithato
    bool beszerzesiArLathato = false;  // beszerzesiar_lathato
    bool kiskermod = false;            // kiskermod
    int legtobbetHasznaltSzuro = 0;    // legtobbet_hasznalt_tetel_szuro_mezo
    bool vonalkodAutKivalasztas = false; // vonalkodos_talalt_a_teteltorzsben_aut_kivalasztassal
    int kizarolagosRaktarKod = 0;
    int colorSajatBoltKeszlet = 0;
    bool szuroMezokVillogtatasa = false; // szuro_mezok_villogtatasa
    // global
    int ujTetelKiindulo = 0;           // uj_tetel_felvitelkor_kiindulo_adatok
    QString tetelNevsor2, tetelNevsor3, tetelNevsor4;
    std::array<QString, 6> fajtaNevek;
    QString devizaNevMasodlagos;
};
// `setupRow`, when given, keeps the user's settings row read for it, for
// loadTetelListaKornyezet of the same window.
TetelBeallitasok loadTetelBeallitasok(TDM& dm, platform::db::Result* setupRow = nullptr);

// Which prefixes of the copied fields each insert mode leaves out.
// true: the field is copied by `mode` (1 to 5).
bool tetelMasolando(const QString& fieldName, int mode);

// The net and gross of a price tied by the VAT rate (percent): gross = net
// × (r / 100 + 1), net = gross × (1 − r / (r + 100)); no rounding.
platform::Decimal bruttoNettobol(const platform::Decimal& netto, const platform::Decimal& rate);
platform::Decimal nettoBruttobol(const platform::Decimal& brutto, const platform::Decimal& rate);
// Whether the price edit of a kind is read-only: k the kind's automatic
// value, c its read-only flag, t the item type.
bool arCsakOlvashato(const QString& k, bool c, int t, const platform::Decimal& haszonkulcs,
                     const platform::Decimal& minimumHaszonkulcs);

// A field of the record the window wants focused after a refused check.
enum class TetelFokusz { Nev, TetelTipus, AfaKulcs, TetelAzonosito, MennyisegiEgyseg, Hasznalatban, Egyedi, PolcMinimum };

class TetelTorzs : public QObject {
    Q_OBJECT
public:
    // With `editor` the item rules go into that editor (the window's own,
    // made from tetelProfile()); without, the object makes its own.
    explicit TetelTorzs(TDM& dm, master::MasterEditor* editor = nullptr, QObject* parent = nullptr);
    static master::MasterProfile tetelProfile();
    ~TetelTorzs() override;

    master::MasterEditor& editor() const { return *m_editor; }
    TDM& dataModule() const { return m_dm; }
    TZQuery& TetelZQuery() const { return m_editor->query(); }
    TZQuery& Tetel_egysegarZQuery() const { return *m_egysegar; }
    TZQuery& Tetel_raktarZQuery() const { return *m_raktar; }
    TZQuery& Tetel_raktarOldalZQuery() const { return *m_raktarOldal; }
    TZQuery& Tetel_raktar_osszegZQuery() const { return *m_raktarOsszeg; }
    platform::db::MemTable& kbmMemTable_tetel() const { return *m_masolat; }

    // Questions and warnings only while the window is on screen.
    bool interactive() const { return m_editor->interactive(); }
    void setInteractive(bool on) { m_editor->setInteractive(on); }

    // ---- the filter panel and the list's context --------------------------
    TetelSzuro szuro;
    TetelListaKornyezet kornyezet;
    TetelBeallitasok beallitasok;

    // ---- window state ---------------------------------------------------------
    bool KivalasztoMod = false;
    int KeresettKod = 0;
    QString NevSzuro;
    QString KivalasztottKod;
    TTetelInfo KivalasztottTetelInfo;
    bool TeljesTetelInfo = true;
    int HivoBizonylatFajta = 0;
    int SzuroPartnerKod = 0;
    bool EgyRaktarEgyAr = false;
    int EgyRaktarKod = 0;
    int RaktarDarab = 0;
    bool SzuroAktiv = false;
    bool VanCsakOlvashatoAr = false;
    int UjTetelKiindulo = 0;
    bool ListaFrissitendo = false;
    // VAT key, markup, minimum markup, last purchase price changed; new item.
    std::array<bool, 5> ArValtozasJelzok{};
    bool UjTetelRogzitve = false;
    // The stock tab and the right panel are seen; which tab is active.
    bool keszletFulAktiv = false;
    bool arFulAktiv = false;
    bool jobbPanelNyitva = false;
    // Hot-price kinds hidden ("Árfelfedés" visible).
    bool forroArRejtett = true;
    // The radio items of the side grid: 0 "Minden tétel", 1 "Csak saját",
    // 2 "Csak bizományos".
    int oldalRaktarTipus = 0;
    // Net (false) or gross (true) entry of prices.
    bool bruttoBevitel = false;
    // The side grid lists only warehouses with free stock (the linked-item
    // picker), not those with any stock, free or reserved.
    bool csakSzabadKeszletOldalt = false;
    // The file in the temporary folder the list's statement is written to:
    // each window its own.
    QString sqlFajlNev = QStringLiteral("TetelForm_TetelZQuery.SQL");

    int OsszesSor() const { return m_editor->OsszesSor; }
    int Lap() const { return m_editor->Lap; }
    int pageCount() const;

    // ---- life of the window -----------------------------------------------------
    // Creation steps (once).
    void FormCreate();
    // The show steps that concern the data (settings, filters, sort, list,
    // positioning on KeresettKod).
    void FormShow();
    // Closing: pick mode and the caller's inputs cleared, queries closed.
    void FormClose();

    // ---- list -----------------------------------------------------------------
    // Re-runs the list keeping the current item (only while it is open).
    // Returns true when an automatic pick happened.
    bool RefreshData(bool resetPage);
    void ClearFilters();
    // "Összes szűrő alaphelyzetbe": every filter back to its start.
    void szures_torles();
    // The category names of FajtaSzuroKod into the filter.
    void Fajta_nev_refresh();
    // A click on a column title: the field's column, or the name.
    void sortByField(const QString& fieldName);
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // The page an entered number stands for; refreshes.
    void setPageFromEntry(const QString& entry);
    // Asks "Limit felügyelés"; on Yes lists everything from page 1.
    bool switchLimitOff();

    // ---- pick ---------------------------------------------------------------------
    // Pick mode only: stores the current item for the caller; true when
    // picked.
    bool Kivalaszt();

    // ---- editing ------------------------------------------------------------------
    // Inserts with `mode` (0 to 5), or with UjTetelKiindulo when -1.
    void Ujtetel(int mode = -1);
    void Modositas();
    void Rogzites();
    void Visszavonas();
    void Torles();
    // A value a look-up window returned for a coded field: the item goes
    // into edit mode (when not yet) and takes it.
    void kodBeallitas(const QString& field, const QVariant& value);
    // Del in a coded field: the code cleared (0, the account empty); any
    // category level puts all six back to their placeholders.
    void kodTorles(const QString& field);

    // ---- prices -------------------------------------------------------------------
    // Reopens the price query for the current item.
    void openEgysegar();
    // The typed value of the current price row: net, or gross in gross
    // entry; the other side derived.
    void setEgysegar(const platform::Decimal& value);
    bool egysegarCsakOlvashato() const;
    // The HUF price's hint: its value in every other currency with a rate.
    QString utolsoBeszerzesiArHint();
    // "Árfelfedés" / "Forró ár elrejtés".
    void Arfelfed();
    void Arelrejtes();
    // Whether each default-price column is computed (shown by the stored
    // layout) and its title: the default price kind (0 and "" when there is
    // none) and whether the layout shows the columns of the first and of the
    // second currency, as the show read them.
    void EgysegarOszlopokFrissitese(int alapKod, const QString& alapNev, bool egysegar1, bool masodlagos);
    QString egysegar1Cim(bool brutto, bool masodlagos) const;
    // The service command (shown only with the marker file, for superusers).
    static bool szervizMarkerFile();
    bool szervizFunkcioLathato() const;
    void MinMaxEgysegarba();

    // ---- stock -----------------------------------------------------------------------
    void openKeszlet();
    // The order of either stock grid by a clicked field ("raktar": the
    // default order).
    void rendezKeszlet(bool oldal, const QString& field);
    // "Hiány": the shortage note of the item in a warehouse.
    void Hiany_jelzes(int raktarKod, const QString& megjegyzes);
    // Loads the details where they are seen (row change, tab change).
    void reszletekBetoltese();

signals:
    // The window should focus a field of the record (a refused check).
    void fokusz(items::TetelFokusz field);
    // The price tab should open / the list take the focus after a post.
    void arFulNyitando();
    void listaFokusz();
    // An insert or edit began or ended.
    void szerkesztesValtozott(bool editing);
    // A pick was made: the window closes.
    void kivalasztva();

private:
    friend class TetelTorzsHooks;
    void beforeOpen(platform::db::Query& q);
    void calcFields(platform::db::Dataset& ds);
    void newRecord();
    void checks();
    void afterPost();
    void wireFields();
    void wirePrices();
    void wireStock();
    void refuse(const QString& text, TetelFokusz focus);
    void arakUtanRogzites();
    bool stockRowsHidden() const;
    QString lang(const QString& key, const QString& def) const;
    std::array<int, 6> uresFajtak();

    TDM& m_dm;
    std::unique_ptr<master::MasterEditor> m_ownEditor;
    master::MasterEditor* m_editor = nullptr;
    std::unique_ptr<TZQuery> m_egysegar;
    std::unique_ptr<TZQuery> m_raktar;
    std::unique_ptr<TZQuery> m_raktarOldal;
    std::unique_ptr<TZQuery> m_raktarOsszeg;
    std::unique_ptr<platform::db::MemTable> m_masolat;
    int m_insertMode = 0;
    bool m_rogzitesAlatt = false;
    // default-price columns
    int m_alapEgysegarKod = 0;
    QString m_alapEgysegarNev, m_alapDeviza;
    bool m_egysegar1 = false, m_egysegar1Masodlagos = false;
    QString m_raktarRend, m_oldalRend;
    // The empty categories as read since the window was last shown (-1: not
    // read yet); every cleared filter and every new item needs them.
    std::array<int, 6> m_uresFajtak{-1, -1, -1, -1, -1, -1};
};

} // namespace items
