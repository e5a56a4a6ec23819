/*
 * Tests the printed item list on a database, first through the list builder and then through the
 * window that prints it. SetUp stores items whose names, status, type, stock and shortage dates
 * let the filters tell them apart, and keeps a default filter record in alap. The table test
 * copies alap, changes some fields and lets run() build, open and read the list, then compares the
 * names and the filter line. The window tests work the form through its widgets and members and
 * catch the outcome in a substitute report runner or picker; both are program-wide, so they are
 * cleared afterwards.
 */
#include <functional>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "data/pick_contract.h"
#include "data/temp_folder.h"
#include "data/windows/master_editor.h"
#include "items/tetel_lista_form.h"
#include "items/tetel_lista_nyomtatas.h"
#include "items/rules/tetel_torzs.h"
#include "items_list_fixture.h"
#include "platform/report/report.h"
#include "data/price_lookups.h"
#include "data/dm_connection.h"

using items::TetelListaSzurok;

namespace {

// The rows and the expected lists belong together: an item added in SetUp also has to be added to
// each case whose filter lets it through.
class TetelListaNyomtatasTest : public ItemsListFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to be ready before item(), stock() and dm() are used.
        ItemsListFixture::SetUp();
        // The names probe the name filter: "xab" holds "ab" but not at its start, "505 csavar"
        // would match "50%" if the percent sign acted as a wildcard, and "a_b" has an underscore
        // that is not its first character.
        for (const char* n : {"abc", "Abroncs", "xab", "O'Brien sapka", "50% akció", "505 csavar", "a_b", "_alap"})
            kod[QString::fromUtf8(n)] = item(QString::fromUtf8(n));
        // The third argument is the status: 0 is left out of the active list, while 2 on the next
        // line still counts as active there.
        kod[QStringLiteral("Ab inaktív")] = item(QStringLiteral("Ab inaktív"), 1, 0);
        kod[QStringLiteral("Elfekvő")] = item(QStringLiteral("Elfekvő"), 1, 2);
        // A second argument of 0 makes a service. The stock filters list it although no stock is
        // booked for it here.
        kod[QStringLiteral("Szolgáltatás")] = item(QStringLiteral("Szolgáltatás"), 0);
        kod[QStringLiteral("Raktári")] = item(QStringLiteral("Raktári"));
        kod[QStringLiteral("Bolti")] = item(QStringLiteral("Bolti"));
        stock(kod[QStringLiteral("Raktári")], 1, "5");
        stock(kod[QStringLiteral("Bolti")], 2, "3");
        // A quantity of 0 must not count as being in stock, so "abc" is absent from the stock mode
        // cases.
        stock(kod[QStringLiteral("abc")], 1, "0");
        // The two dates leave a gap from 5 January to 10 March, so a range can take in one mark,
        // both or neither. Take care with the names: operator[] gives code 0 for a name that was
        // not stored, and the update would then miss the intended item without an error.
        exec("UPDATE tetel_raktar SET hiany = '2026-03-10' WHERE tetel_kod = $1", {kod[QStringLiteral("Raktári")]});
        exec("UPDATE tetel_raktar SET hiany = '2026-01-05' WHERE tetel_kod = $1", {kod[QStringLiteral("Bolti")]});
        // Row 100 is of level 2, so it goes into the item's fajta2 column here and into index 1 of
        // the filter arrays in the cases below.
        exec("INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e) VALUES (100, 2, 'Szerszám')");
        exec("UPDATE tetel SET fajta2 = 100 WHERE kod = $1", {kod[QStringLiteral("Abroncs")]});
        alap = defaults();
    }

    // The codes come from the program's own look-ups and constants. The display names are set by
    // hand and turn up unchanged in the expected filter lines.
    TetelListaSzurok defaults()
    {
        TetelListaSzurok sz;
        sz.ListaEgysegarKod = dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(dm()), QString());
        sz.AlapRaktarKod = items::tetelListaAlapRaktar(dm());
        sz.alapRaktarNev = QStringLiteral("Központi");
        sz.FajtaSzuroKod = IniFunct::MainTable.UresFajtaKod;
        // The levels all start as placeholders, in name and in code. The filter line prints these
        // names even where the code filters nothing.
        sz.fajtaNev.fill(QStringLiteral("< üres >"));
        return sz;
    }

    // The listed names, in the list's order.
    QStringList run(const TetelListaSzurok& sz, QString* szuro = nullptr)
    {
        // The list object is new on each call, so no filter and no open query carries over from
        // one case to the next.
        items::SzurtLista lista(items::tetelListaProfil(items::loadTetelBeallitasok(dm())), &conn());
        items::buildTetelListaNyomtatas(sz, lista);
        lista.open();
        QStringList out;
        auto& q = lista.query();
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QStringLiteral("lang_0000040e")).asString();
        if (szuro) *szuro = lista.szuroSor();
        return out;
    }

    // Item codes by name, filled in SetUp.
    QHash<QString, int> kod;
    // The default filters. Tests work on a copy, so each starts from the same state.
    TetelListaSzurok alap;
};

// Sorting both sides makes the table test independent of the list's order, but a name listed twice
// still fails it.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// The end of the filter line while the item type, promotion and permit filters stand at their
// defaults. A case that changes one of them, as the services case does, has to spell this part
// out.
const QString kAlapReszek = QStringLiteral("Tétel típus: Minden tétel  *  Akciós tétel: Minden tétel  *  "
                                           "Engedély köteles: Minden tétel");

// One filter setting with its outcome. The function changes a fresh copy of the defaults, expected
// may be in any order, and szuro is the complete filter line.
struct ListaEset {
    const char* what;
    std::function<void(TetelListaSzurok&)> set;
    QStringList expected;
    QString szuro;
};

TEST_F(TetelListaNyomtatasTest, FiltersListTheirItemsAndNameThemOnTheFilterLine)
{
    // What the default status lets through: everything from SetUp except "Ab inaktív", which the
    // last case adds by switching the status to Mind.
    const QStringList aktiv = {QStringLiteral("abc"), QStringLiteral("Abroncs"), QStringLiteral("xab"),
                               QStringLiteral("O'Brien sapka"), QStringLiteral("50% akció"), QStringLiteral("505 csavar"),
                               QStringLiteral("a_b"), QStringLiteral("_alap"), QStringLiteral("Elfekvő"),
                               QStringLiteral("Szolgáltatás"), QStringLiteral("Raktári"), QStringLiteral("Bolti")};
    // The start of the line while no warehouse is chosen and the default one is named. Cases with
    // a name filter cannot use it, because the name part goes in front of the stock part.
    const QString raktar = QStringLiteral("Szűrő:Készlet \"Központi\" a raktárból  *  ");
    const std::vector<ListaEset> cases = {
        {"defaults", [](TetelListaSzurok&) {}, aktiv,
         raktar + QStringLiteral("Státusz: Aktív  *  ") + kAlapReszek},
        {"two letters", [](TetelListaSzurok& s) { s.nev = QStringLiteral("ab"); },
         {QStringLiteral("abc"), QStringLiteral("Abroncs")},
         QStringLiteral("Szűrő:Név: ab  *  Készlet \"Központi\" a raktárból  *  Státusz: Aktív  *  ") + kAlapReszek},
        {"quote", [](TetelListaSzurok& s) { s.nev = QStringLiteral("O'B"); }, {QStringLiteral("O'Brien sapka")},
         QStringLiteral("Szűrő:Név: O'B  *  Készlet \"Központi\" a raktárból  *  Státusz: Aktív  *  ") + kAlapReszek},
        {"percent", [](TetelListaSzurok& s) { s.nev = QStringLiteral("50%"); }, {QStringLiteral("50% akció")},
         QStringLiteral("Szűrő:Név: 50%  *  Készlet \"Központi\" a raktárból  *  Státusz: Aktív  *  ") + kAlapReszek},
        {"underscore", [](TetelListaSzurok& s) { s.nev = QStringLiteral("_"); }, {QStringLiteral("_alap")},
         QStringLiteral("Szűrő:Név: _  *  Készlet \"Központi\" a raktárból  *  Státusz: Aktív  *  ") + kAlapReszek},
        {"stock mode 2 without a warehouse is mode 1", [](TetelListaSzurok& s) { s.keszletMod = 2; },
         {QStringLiteral("Szolgáltatás"), QStringLiteral("Raktári"), QStringLiteral("Bolti")},
         raktar + QStringLiteral("Státusz: Aktív  *  Csak a megadott raktárban készleten levők megjelenítése "
                                 "(Raktár: {bármelyik})  *  ")
             + kAlapReszek},
        {"stock mode 2 in a warehouse",
         [](TetelListaSzurok& s) {
             // Warehouse 2 holds the 3 pieces of "Bolti". The 5 pieces of "Raktári" are in
             // warehouse 1, so that item drops out, while the service stays whatever the
             // warehouse.
             s.keszletMod = 2;
             s.KeszletRaktarKod = 2;
             s.keszletRaktarNev = QStringLiteral("Bolt");
         },
         {QStringLiteral("Szolgáltatás"), QStringLiteral("Bolti")},
         raktar + QStringLiteral("Státusz: Aktív  *  Csak a megadott raktárban készleten levők megjelenítése "
                                 "(Raktár: Bolt)  *  ")
             + kAlapReszek},
        {"services stay in mode 1 without stock",
         [](TetelListaSzurok& s) {
             // The stock mode alone would also give "Raktári" and "Bolti"; teteltipus 1 narrows
             // the result to the service.
             s.keszletMod = 1;
             s.teteltipus = 1;
         },
         {QStringLiteral("Szolgáltatás")},
         raktar + QStringLiteral("Státusz: Aktív  *  Minden készleten levő megjelenítése (Raktár: {bármelyik})  *  "
                                 "Tétel típus: Szolgáltatási tétel  *  Akciós tétel: Minden tétel  *  "
                                 "Engedély köteles: Minden tétel")},
        {"placeholder levels add nothing",
         [](TetelListaSzurok& s) {
             // Just index 1 gets a real code, so level 2 alone decides and "Abroncs" remains. The
             // other five levels must not narrow the list, yet their names are still printed.
             s.fajtaSzuro = true;
             s.FajtaSzuroKod[1] = 100;
             s.fajtaNev[1] = QStringLiteral("Szerszám");
         },
         {QStringLiteral("Abroncs")},
         raktar + QStringLiteral("Státusz: Aktív  *  ") + kAlapReszek
             + QStringLiteral("  *  Fajta: < üres >, Szerszám, < üres >, < üres >, < üres >, < üres >")},
        {"every level a placeholder", [](TetelListaSzurok& s) { s.fajtaSzuro = true; }, aktiv,
         raktar + QStringLiteral("Státusz: Aktív  *  ") + kAlapReszek
             + QStringLiteral("  *  Fajta: < üres >, < üres >, < üres >, < üres >, < üres >, < üres >")},
        {"shortage marks in the date range",
         [](TetelListaSzurok& s) {
             // The last day belongs to the range: "Raktári" is marked on 10 March, which is also
             // its end. "Bolti", marked on 5 January, is before the start. The filter line says
             // nothing about the shortage filter.
             s.hiany = true;
             s.hianyTol = QDate(2026, 3, 1);
             s.hianyIg = QDate(2026, 3, 10);
         },
         {QStringLiteral("Raktári")}, raktar + QStringLiteral("Státusz: Aktív  *  ") + kAlapReszek},
        {"shortage marks of the chosen warehouse",
         [](TetelListaSzurok& s) {
             // Both marks lie within this year-long range, so it is the warehouse code that
             // removes "Raktári". The filter line then names the chosen warehouse instead of the
             // default one.
             s.hiany = true;
             s.hianyTol = QDate(2026, 1, 1);
             s.hianyIg = QDate(2026, 12, 31);
             s.RaktarSzuroKod = 2;
             s.raktarSzuroNev = QStringLiteral("Bolt");
         },
         {QStringLiteral("Bolti")},
         QStringLiteral("Szűrő:Készlet \"Bolt\" a raktárból  *  Státusz: Aktív  *  ") + kAlapReszek},
        {"a shortage mark after the range",
         [](TetelListaSzurok& s) {
             // Each end misses a mark by one day: 5 January is before the 6th and 10 March is
             // after the 9th, so nothing is listed.
             s.hiany = true;
             s.hianyTol = QDate(2026, 1, 6);
             s.hianyIg = QDate(2026, 3, 9);
         },
         {}, raktar + QStringLiteral("Státusz: Aktív  *  ") + kAlapReszek},
        {"status Mind", [](TetelListaSzurok& s) { s.hasznalatban = items::hsMind; },
         aktiv + QStringList{QStringLiteral("Ab inaktív")},
         raktar + QStringLiteral("Státusz: Mind  *  ") + kAlapReszek},
    };
    for (const ListaEset& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy keeps the changes of one case out of the next.
        TetelListaSzurok sz = alap;
        c.set(sz);
        QString szuro;
        EXPECT_EQ(sorted(run(sz, &szuro)), sorted(c.expected));
        EXPECT_EQ(szuro, c.szuro);
    }
}

TEST_F(TetelListaNyomtatasTest, SortOrderNamesTheSubtitleAndTheStatementIsSavedUnderTheWindowsName)
{
    TetelListaSzurok sz = alap;
    // Order 0 sorts by name, which shows in the subtitle and in the order by clause. The subtitle
    // is ready once the list is built, before it is opened.
    sz.sorrend = 0;
    sz.nev = QStringLiteral("O'B");
    items::SzurtLista lista(items::tetelListaProfil(items::loadTetelBeallitasok(dm())), &conn());
    items::buildTetelListaNyomtatas(sz, lista);
    EXPECT_EQ(lista.alcim(), QStringLiteral("/ A lista Név sorrendben készült /"));
    lista.open();
    // Opening the list leaves its statement in the temp folder, with the text first and the values
    // after the "-- parameters" mark.
    QFile f(IniFunct::GetTempDir() + QStringLiteral("Tetel_ListaForm_TetelZQuery.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Without this cut the next check would find the typed text among the values and fail.
    const QString statement = text.section(QStringLiteral("-- parameters"), 0, 0);
    // The typed text travels as a value, never inside the statement.
    EXPECT_FALSE(statement.contains(QStringLiteral("O'B")));
    // The percent sign is appended to the value, which is why the filter matches beginnings of
    // names: "ab" finds "abc" but not "xab".
    EXPECT_TRUE(text.contains(QStringLiteral("O'B%")));
    EXPECT_TRUE(statement.contains(QStringLiteral("order by tetel.lang_0000040e")));
    EXPECT_FALSE(QFile::exists(IniFunct::GetTempDir() + QStringLiteral("TetelForm_TetelZQuery.SQL")));
}

TEST_F(TetelListaNyomtatasTest, WindowPrintsReportNineWithItsSubtitleAndFilterLine)
{
    int szam = -1;
    QString alcim, szuro;
    int sorok = 0;
    // This takes the place of printing. It refers to locals of the test, so it has to be cleared
    // before they go out of scope. A missing label leaves its string empty, and the comparison
    // below then fails.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        szam = r.reportNumber;
        if (auto* c = r.report->control(QStringLiteral("QRLabel_Alcim"))) alcim = c->caption;
        if (auto* c = r.report->control(QStringLiteral("QRLabel_szuro"))) szuro = c->caption;
        // Walking the data source to its end counts the rows the report would print, here "abc"
        // and "Abroncs".
        for (r.report->dataSource->first(); !r.report->dataSource->eof(); r.report->dataSource->next()) ++sorok;
    });
    items::TTetel_ListaForm form(dm(), nullptr, &conn());
    form.show();
    form.Edit_nev->setText(QStringLiteral("ab"));
    form.Nyomtatas->trigger();
    form.close();
    master::setListReportRunner({});
    EXPECT_EQ(szam, 9);
    EXPECT_EQ(sorok, 2);
    EXPECT_EQ(alcim, QStringLiteral("/ A lista Név sorrendben készült /"));
    // The same line as in the "two letters" case, but here the window has to arrive at the
    // defaults by itself.
    EXPECT_EQ(szuro, QStringLiteral("Szűrő:Név: ab  *  Készlet \"Központi\" a raktárból  *  Státusz: Aktív  *  ")
                         + kAlapReszek);
    // Showing again resets the text filters.
    form.show();
    EXPECT_TRUE(form.Edit_nev->text().isEmpty());
    form.close();
}

TEST_F(TetelListaNyomtatasTest, TheItemWindowsFiltersAreTakenOverOnceAtTheNextShow)
{
    items::TetelSzuro sz;
    sz.nev = QStringLiteral("ab");
    sz.sor2 = QStringLiteral("második");
    sz.sor3 = QStringLiteral("harmadik");
    sz.sor4 = QStringLiteral("negyedik");
    sz.keszletMod = 2;
    sz.KeszletRaktarKod = 1;
    items::TTetel_ListaForm form(dm(), nullptr, &conn());
    // The values are handed over before show(), which applies them on top of its own reset.
    form.atvesz(sz);
    form.show();
    EXPECT_EQ(form.Edit_nev->text(), sz.nev);
    EXPECT_EQ(form.Edit_sor2->text(), sz.sor2);
    EXPECT_EQ(form.Edit_sor3->text(), sz.sor3);
    EXPECT_EQ(form.Edit_sor4->text(), sz.sor4);
    // The index of the combo box is the stock mode itself.
    EXPECT_EQ(form.ComboBox_csak_keszleten_mode->currentIndex(), 2);
    EXPECT_EQ(form.KeszletRaktarKod, 1);
    form.close();
    // Only once: the next show starts from the reset text filters.
    form.show();
    EXPECT_TRUE(form.Edit_nev->text().isEmpty());
    EXPECT_TRUE(form.Edit_sor2->text().isEmpty());
    form.close();
}

// The warehouse look-ups of the filter panel: the picker stands on the
// filter's code; a pick takes the chosen code, a picker closed without one
// leaves the filter as it was.
TEST_F(TetelListaNyomtatasTest, WarehousePicksStandOnTheFilterAndKeepItWhenNothingIsChosen)
{
    using items::TTetel_ListaForm;
    // Pointers to members let one loop body test both look-ups: one names the field, the other the
    // method that changes it.
    struct Eset {
        const char* nev;
        int TTetel_ListaForm::*kod;
        void (TTetel_ListaForm::*valaszt)();
        QString valasz; // the picker's answer; empty: closed without a pick
        int vart;
    };
    const Eset esetek[] = {
        {"warehouse filter, picked", &TTetel_ListaForm::RaktarSzuroKod, &TTetel_ListaForm::RaktarValasztas,
         QStringLiteral("2"), 2},
        {"warehouse filter, closed", &TTetel_ListaForm::RaktarSzuroKod, &TTetel_ListaForm::RaktarValasztas,
         QString(), 1},
        {"stock warehouse, picked", &TTetel_ListaForm::KeszletRaktarKod, &TTetel_ListaForm::KeszletRaktarValasztas,
         QStringLiteral("2"), 2},
        {"stock warehouse, closed", &TTetel_ListaForm::KeszletRaktarKod, &TTetel_ListaForm::KeszletRaktarValasztas,
         QString(), 1},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        TTetel_ListaForm form(dm(), nullptr, &conn());
        // The 1 serves two checks: the picker has to open on it, and it has to survive a picker
        // closed without a choice.
        form.*e.kod = 1;
        // Stays at -1 if the picker is not called at all, which fails the check below.
        int keresett = -1;
        // The substitute refers to variables of this pass, so each pass installs its own and the
        // last one is removed after the loop.
        app::services().picker<pick::RaktarPicker>() =
            std::make_shared<pick::FunctionPicker>([&keresett, &e](const pick::PickRequest& r) {
                keresett = r.KeresettKod;
                return pick::PickResult{e.valasz, {}};
            });
        (form.*e.valaszt)();
        EXPECT_EQ(keresett, 1);
        EXPECT_EQ(form.*e.kod, e.vart);
    }
    app::services().picker<pick::RaktarPicker>() = nullptr;
}

} // namespace
