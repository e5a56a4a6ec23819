/*
 * Keeps one booking's stay in memory as two views of the same room-nights, plus a meal grid.
 * Guests are held in separate lists and tied by key to a night or a period. Editing by period
 * means calling datum_to_idoszak, changing the periods, then calling idoszak_to_datum; each
 * conversion treats its source view as the truth and drops what that view lacks. The meal grid is
 * rebuilt from the arrival date and number of nights, so those must be set first. Refused input is
 * thrown as a UserError.
 */
#include "hotel/booking/foglalas_tartozkodas.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/core/user_error.h"

namespace hotel {

namespace {

const QString kFelviteliHiba = QStringLiteral("Tétel felviteli hiba");

// Never returns, so the code after a failed check can rely on the condition it tested.
[[noreturn]] void elutasit(const QString& szoveg, const QString& cim = kFelviteliHiba)
{
    throw platform::UserError(szoveg, cim);
}

// Orders by owner key, then category. The sorts using it are stable, so rows equal in both keep
// the order they were added in.
bool vendegRend(const Vendeg& a, const Vendeg& b)
{
    return std::pair(a.foglalas_szobak_kod, a.szemely_fajta_kod) < std::pair(b.foglalas_szobak_kod, b.szemely_fajta_kod);
}

// Returns copies, so the caller can change the guest list while walking the result.
std::vector<Vendeg> vendegekje(const std::vector<Vendeg>& v, int kod)
{
    std::vector<Vendeg> out;
    for (const Vendeg& g : v)
        if (g.foglalas_szobak_kod == kod) out.push_back(g);
    return out;
}

void vendegekTorlese(std::vector<Vendeg>& v, int kod)
{
    v.erase(std::remove_if(v.begin(), v.end(), [kod](const Vendeg& g) { return g.foglalas_szobak_kod == kod; }), v.end());
}

} // namespace

std::vector<std::pair<int, QString>> statuszLista()
{
    // The order is the one shown to the user, not that of the codes: 0 comes third.
    return {{1, QStringLiteral("Kiajánlott")},
            {2, QStringLiteral("Visszaigazolt")},
            {0, QStringLiteral("Megrendelt")},
            {3, QStringLiteral("Elszámolva")}};
}

// Resetting both counters makes new keys start from 1 again. The meal columns and the default
// guest category stay as they were set.
void FoglalasTartozkodas::ClearTempTable()
{
    LetszamMemoryTable = Letszam{};
    foglalasi_napok.clear();
    foglalasi_napok_szemelyek.clear();
    foglalasi_idoszakok.clear();
    foglalasi_idoszakok_szemelyek.clear();
    etkezesMemoryTable.clear();
    etkezes_o_MemoryTable.fill(0);
    m_napKod = 0;
    m_idoszakKod = 0;
}

// ---- nights ------------------------------------------------------------------------------

void FoglalasTartozkodas::napokRendezese()
{
    std::stable_sort(foglalasi_napok.begin(), foglalasi_napok.end(), [](const FoglalasiNap& a, const FoglalasiNap& b) {
        return std::pair(a.szobak_kod, a.datum) < std::pair(b.szobak_kod, b.datum);
    });
    std::stable_sort(foglalasi_napok_szemelyek.begin(), foglalasi_napok_szemelyek.end(), vendegRend);
}

// The stay must have an arrival date even when a date is passed in. The key is drawn after the
// checks, so a refused night uses none up.
int FoglalasTartozkodas::ujNap(int szoba, std::optional<QDate> datum)
{
    if (!LetszamMemoryTable.erkezes_datum.isValid())
        elutasit(QStringLiteral("Először adja meg az érkezés dátumát és az éjszakák számát!"), QString());
    const QDate d = datum.value_or(LetszamMemoryTable.erkezes_datum);
    if (szoba == 0) elutasit(QStringLiteral("Az szálláshely oszlop nem maradhat üresen!"));
    if (!d.isValid()) elutasit(QStringLiteral("A dátumot meg kell adni a foglalási nap definiálásához!"));
    foglalasi_napok.push_back({++m_napKod, szoba, d});
    napokRendezese();
    return m_napKod;
}

void FoglalasTartozkodas::napBetoltes(int kod, int szoba, const QDate& datum)
{
    foglalasi_napok.push_back({kod, szoba, datum});
    // Keeps new keys clear of the loaded ones: after loading 40 and then 17 the counter stands at
    // 40, and the next new night gets 41.
    m_napKod = std::max(m_napKod, kod);
    napokRendezese();
}

void FoglalasTartozkodas::napVendeg(int napKod, int szemelyFajta, int fo, int vej)
{
    foglalasi_napok_szemelyek.push_back({napKod, szemelyFajta == 0 ? AlapSzemelyFajta : szemelyFajta, fo, vej});
    std::stable_sort(foglalasi_napok_szemelyek.begin(), foglalasi_napok_szemelyek.end(), vendegRend);
}

void FoglalasTartozkodas::napTorles(int napKod)
{
    foglalasi_napok.erase(std::remove_if(foglalasi_napok.begin(), foglalasi_napok.end(),
                                         [napKod](const FoglalasiNap& n) { return n.kod == napKod; }),
                          foglalasi_napok.end());
    // Guests refer to their night only by key, so they have to be removed together with it.
    vendegekTorlese(foglalasi_napok_szemelyek, napKod);
}

std::vector<Vendeg> FoglalasTartozkodas::napVendegei(int napKod) const
{
    return vendegekje(foglalasi_napok_szemelyek, napKod);
}

// ---- periods -----------------------------------------------------------------------------

void FoglalasTartozkodas::idoszakokRendezese()
{
    std::stable_sort(foglalasi_idoszakok.begin(), foglalasi_idoszakok.end(),
                     [](const FoglalasiIdoszak& a, const FoglalasiIdoszak& b) {
                         return std::pair(a.szobak_kod, a.datum1) < std::pair(b.szobak_kod, b.datum1);
                     });
}

void FoglalasTartozkodas::idoszakEllenorzes(int szoba, const QDate& d1, const QDate& d2) const
{
    if (szoba == 0) elutasit(QStringLiteral("Az szálláshely oszlop nem maradhat üresen!"));
    if (!d1.isValid() || !d2.isValid())
        elutasit(QStringLiteral("Mind a két dátumot meg kell adni a foglalási időszak definiálásához!"));
    // Equal dates pass this check, although a period like that covers no night when it is
    // converted.
    if (d2 < d1)
        elutasit(QStringLiteral("A foglalási időszak definiálásához egy kisebb és egy nagyobb vagy legfeljebb "
                                "azzal egyenlő dátum adható meg!"));
}

// With an arrival on 10 June and 3 nights, the default period runs from 10 to 13 June, the last
// date being the departure. The first and last night keys stay 0, which marks the period as typed
// rather than built from nights.
int FoglalasTartozkodas::ujIdoszak(int szoba, std::optional<QDate> datum1, std::optional<QDate> datum2)
{
    const Letszam& l = LetszamMemoryTable;
    if (!l.erkezes_datum.isValid())
        elutasit(QStringLiteral("Először adja meg az érkezés dátumát és az éjszakák számát!"), QString());
    const QDate d1 = datum1.value_or(l.erkezes_datum);
    const QDate d2 = datum2.value_or(l.erkezes_datum.addDays(l.ejszakak));
    idoszakEllenorzes(szoba, d1, d2);
    FoglalasiIdoszak p;
    p.kod = ++m_idoszakKod;
    p.szobak_kod = szoba;
    p.datum1 = d1;
    p.datum2 = d2;
    foglalasi_idoszakok.push_back(p);
    idoszakokRendezese();
    return p.kod;
}

void FoglalasTartozkodas::idoszakModositas(int kod, const QDate& datum1, const QDate& datum2)
{
    for (FoglalasiIdoszak& p : foglalasi_idoszakok)
        if (p.kod == kod) {
            // Checked before either date is written, so a refusal leaves the period as it was. The
            // night keys are kept, which lets the conversion find the nights it still covers.
            idoszakEllenorzes(p.szobak_kod, datum1, datum2);
            p.datum1 = datum1;
            p.datum2 = datum2;
        }
    idoszakokRendezese();
}

void FoglalasTartozkodas::idoszakVendeg(int idoszakKod, int szemelyFajta, int fo, int vej)
{
    foglalasi_idoszakok_szemelyek.push_back({idoszakKod, szemelyFajta == 0 ? AlapSzemelyFajta : szemelyFajta, fo, vej});
    std::stable_sort(foglalasi_idoszakok_szemelyek.begin(), foglalasi_idoszakok_szemelyek.end(), vendegRend);
    // Once guests are entered for the period they count for all its nights, so idoszak_to_datum
    // may write them over the nights' own.
    for (FoglalasiIdoszak& p : foglalasi_idoszakok)
        if (p.kod == idoszakKod) p.valtozott = false;
}

void FoglalasTartozkodas::idoszakVendegek(int idoszakKod, const std::vector<std::pair<int, int>>& fajtaFo)
{
    vendegekTorlese(foglalasi_idoszakok_szemelyek, idoszakKod);
    for (const auto& [fajta, fo] : fajtaFo) idoszakVendeg(idoszakKod, fajta, fo);
    // Needed for an empty list, where idoszakVendeg is never called: the mark must still go, so
    // that the conversion empties the nights too.
    for (FoglalasiIdoszak& p : foglalasi_idoszakok)
        if (p.kod == idoszakKod) p.valtozott = false;
}

// The nights behind the period stay until the next idoszak_to_datum, which removes those no period
// claims.
void FoglalasTartozkodas::idoszakTorles(int kod)
{
    foglalasi_idoszakok.erase(std::remove_if(foglalasi_idoszakok.begin(), foglalasi_idoszakok.end(),
                                             [kod](const FoglalasiIdoszak& p) { return p.kod == kod; }),
                              foglalasi_idoszakok.end());
    vendegekTorlese(foglalasi_idoszakok_szemelyek, kod);
}

std::vector<Vendeg> FoglalasTartozkodas::idoszakVendegei(int idoszakKod) const
{
    return vendegekje(foglalasi_idoszakok_szemelyek, idoszakKod);
}

// The pointer goes into the vector, so adding, deleting or sorting periods makes it unusable. An
// unknown key gives null.
const FoglalasiIdoszak* FoglalasTartozkodas::idoszak(int kod) const
{
    for (const FoglalasiIdoszak& p : foglalasi_idoszakok)
        if (p.kod == kod) return &p;
    return nullptr;
}

// ---- the two views ------------------------------------------------------------------------

void FoglalasTartozkodas::datum_to_idoszak()
{
    // Periods are thrown away and numbered from 1 again, so keys held from before the call no
    // longer apply, and typed periods not yet turned into nights are lost.
    foglalasi_idoszakok.clear();
    foglalasi_idoszakok_szemelyek.clear();
    m_idoszakKod = 0;
    if (foglalasi_napok.empty()) return;
    napokRendezese();

    // The run of consecutive nights in one room being collected. Its guests are those of its first
    // night, against which the later nights are compared.
    struct Futam {
        int szoba = 0;
        QDate elsoDatum;
        int elsoKod = 0;
        QDate utolsoDatum;
        int utolsoKod = 0;
        bool rogzitett = false; // a night has been recorded in the run
        std::vector<std::pair<int, int>> vendegek;
        bool elter = false;
    } f;
    const auto nyit = [&](const FoglalasiNap& n) {
        f = Futam{};
        f.szoba = n.szobak_kod;
        f.elsoDatum = n.datum;
        f.elsoKod = n.kod;
        for (const Vendeg& g : napVendegei(n.kod)) f.vendegek.emplace_back(g.szemely_fajta_kod, g.fo);
    };
    const auto zar = [&] {
        FoglalasiIdoszak p;
        p.kod = ++m_idoszakKod;
        p.szobak_kod = f.szoba;
        p.datum1 = f.elsoDatum;
        // The period ends on the departure day, one day after the last night slept.
        p.datum2 = f.utolsoDatum.addDays(1);
        p.elso_kod = f.elsoKod;
        p.utolso_kod = f.utolsoKod;
        p.valtozott = f.elter;
        foglalasi_idoszakok.push_back(p);
        for (const auto& [fajta, fo] : f.vendegek) foglalasi_idoszakok_szemelyek.push_back({p.kod, fajta, fo, 0});
    };

    nyit(foglalasi_napok.front());
    for (const FoglalasiNap& n : foglalasi_napok) {
        // The first night of the list is already open when the loop reaches it, and rogzitett lets
        // it through without a date test. After that another room, a gap or a repeated date starts
        // a new period: nights on 1, 2, 3 and 5 June in one room give 1 to 4 June and 5 to 6 June.
        const bool folytat = n.szobak_kod == f.szoba && (!f.rogzitett || n.datum == f.utolsoDatum.addDays(1));
        if (!folytat) {
            zar();
            nyit(n);
        }
        f.rogzitett = true;
        f.utolsoKod = n.kod;
        f.utolsoDatum = n.datum;
        const std::vector<Vendeg> v = napVendegei(n.kod);
        // The count catches a category that has gone missing, the search below one that is new or
        // has another head count. A first night with 2 of category 1 followed by a night with 3
        // marks the period as mixed.
        if (v.size() != f.vendegek.size()) f.elter = true;
        for (const Vendeg& g : v) {
            const auto it = std::find_if(f.vendegek.begin(), f.vendegek.end(),
                                         [&](const auto& e) { return e.first == g.szemely_fajta_kod; });
            if (it == f.vendegek.end() || it->second != g.fo) f.elter = true;
        }
    }
    // The loop closes a run only when the next one begins, so the last is closed here.
    zar();
    idoszakokRendezese();
    std::stable_sort(foglalasi_idoszakok_szemelyek.begin(), foglalasi_idoszakok_szemelyek.end(), vendegRend);
}

void FoglalasTartozkodas::idoszak_to_datum()
{
    // Keys of the nights claimed by some period. Whatever is not in here at the end is deleted, so
    // with no periods at all every night goes.
    std::set<int> maradt;
    for (const FoglalasiIdoszak& p : foglalasi_idoszakok) {
        // The departure day is not a night: 10 to 13 June gives 3, for the 10th, 11th and 12th. A
        // period with equal dates gives 0 and is skipped.
        const qint64 n = p.datum1.daysTo(p.datum2);
        if (n < 1) continue;
        const std::vector<Vendeg> pv = idoszakVendegei(p.kod);
        // The first night by date need not have the lowest key, as nights may be added in any
        // order, so the range is put in order here.
        const int also = std::min(p.elso_kod, p.utolso_kod);
        const int felso = std::max(p.elso_kod, p.utolso_kod);
        for (qint64 i = 0; i < n; ++i) {
            const QDate d = p.datum1.addDays(i);
            int kod = 0;
            // A night that came from this period keeps its key. If 10 to 13 June was built from
            // nights 21, 22 and 23 and now ends on the 14th, the first three are found again and
            // only the 13th gets a new key. A typed period has no key range, so all its nights are
            // new.
            if (p.elso_kod != 0 || p.utolso_kod != 0) {
                for (const FoglalasiNap& e : foglalasi_napok)
                    if (e.szobak_kod == p.szobak_kod && e.datum == d && e.kod >= also && e.kod <= felso) {
                        kod = e.kod;
                        break;
                    }
            }
            if (kod == 0) {
                kod = ++m_napKod;
                foglalasi_napok.push_back({kod, p.szobak_kod, d});
            }
            maradt.insert(kod);
            // A mixed period holds only its first night's guests, and writing those out would wipe
            // the differences between its nights.
            if (!p.valtozott) {
                vendegekTorlese(foglalasi_napok_szemelyek, kod);
                for (const Vendeg& g : pv) foglalasi_napok_szemelyek.push_back({kod, g.szemely_fajta_kod, g.fo, g.vej});
            }
        }
    }
    // Nights no period kept go, and their guests with them (nothing else
    // would ever remove those).
    std::vector<FoglalasiNap> napok;
    for (const FoglalasiNap& e : foglalasi_napok)
        if (maradt.count(e.kod)) napok.push_back(e);
    foglalasi_napok = std::move(napok);
    foglalasi_napok_szemelyek.erase(std::remove_if(foglalasi_napok_szemelyek.begin(), foglalasi_napok_szemelyek.end(),
                                                   [&](const Vendeg& g) { return !maradt.count(g.foglalas_szobak_kod); }),
                                    foglalasi_napok_szemelyek.end());
    // Also puts the guests back in order, since they were appended period by period.
    napokRendezese();
}

// ---- meals -----------------------------------------------------------------------------------

void FoglalasTartozkodas::etkezesMemoryTable_reset(const std::vector<std::pair<int, QString>>& fajtak, bool megtart)
{
    // What was typed, by day and meal kind.
    std::map<std::pair<QDate, int>, int> regi;
    // Values are saved by meal kind and not by column, because a changed list can move the
    // columns. If kind 7 was in column 0 and kind 3 now comes before it, the numbers of 7 follow
    // it to column 1.
    if (megtart)
        for (const EtkezesNap& n : etkezesMemoryTable)
            for (int i = 0; i < kEtkezesOszlopok; ++i)
                if (etkezesOszlopok[size_t(i)].kod != 0 && n.e[size_t(i)] != 0)
                    regi[{n.datum, etkezesOszlopok[size_t(i)].kod}] = n.e[size_t(i)];

    etkezes_o_MemoryTable.fill(0);
    etkezesMemoryTable.clear();
    etkezesOszlopok.fill(EtkezesOszlop{});
    for (size_t i = 0; i < fajtak.size(); ++i) {
        if (i >= size_t(kEtkezesOszlopok)) elutasit(QStringLiteral("Max. 32 étkezés fajtával bír el a program !!!"), QString());
        etkezesOszlopok[i] = {fajtak[i].first, fajtak[i].second, true};
    }
    const Letszam& l = LetszamMemoryTable;
    // Without an arrival there are no days to build: the columns are set, the grid is empty and
    // the sums are 0.
    if (!l.erkezes_datum.isValid()) return;
    // The departure day gets a row too, so 3 nights make 4 rows.
    for (int d = 0; d <= l.ejszakak; ++d) {
        EtkezesNap n;
        n.datum = l.erkezes_datum.addDays(d);
        for (int i = 0; i < kEtkezesOszlopok; ++i) {
            const int kod = etkezesOszlopok[size_t(i)].kod;
            if (kod == 0) continue;
            const auto it = regi.find({n.datum, kod});
            if (it != regi.end()) n.e[size_t(i)] = it->second;
        }
        etkezesMemoryTable.push_back(n);
    }
    etkezesMemoryTable_sum();
}

void FoglalasTartozkodas::etkezesMemoryTable_sum()
{
    // Summed from zero each time, so it can be called again after any change to the grid.
    etkezes_o_MemoryTable.fill(0);
    for (const EtkezesNap& n : etkezesMemoryTable)
        for (int i = 0; i < kEtkezesOszlopok; ++i) etkezes_o_MemoryTable[size_t(i)] += n.e[size_t(i)];
}

void FoglalasTartozkodas::etkezesBeiras(const QDate& datum, int oszlop, int letszam)
{
    // A column outside the grid is ignored, and so is a date that has no row.
    if (oszlop < 0 || oszlop >= kEtkezesOszlopok) return;
    for (EtkezesNap& n : etkezesMemoryTable)
        if (n.datum == datum) n.e[size_t(oszlop)] = letszam;
    etkezesMemoryTable_sum();
}

void FoglalasTartozkodas::Feltoltes(int sor)
{
    if (sor < 0 || sor >= int(etkezesMemoryTable.size())) return;
    const auto minta = etkezesMemoryTable[size_t(sor)].e;
    // All columns are copied, zeros included, so whatever was typed for the other days is
    // replaced.
    for (EtkezesNap& n : etkezesMemoryTable) n.e = minta;
    etkezesMemoryTable_sum();
}

void FoglalasTartozkodas::setErkezes(const QDate& datum, const std::vector<std::pair<int, QString>>& fajtak)
{
    // Set before the rebuild, which reads it. Moving a 3-night stay from 10 to 11 June keeps the
    // meals of the 11th, 12th and 13th, starts the 14th at 0 and loses the 10th.
    LetszamMemoryTable.erkezes_datum = datum;
    etkezesMemoryTable_reset(fajtak, true);
}

void FoglalasTartozkodas::setEjszakak(int ejszakak, const std::vector<std::pair<int, QString>>& fajtak)
{
    // Shortening the stay drops the meals of the days cut off, and lengthening it again brings
    // those days back with zeros.
    LetszamMemoryTable.ejszakak = ejszakak;
    etkezesMemoryTable_reset(fajtak, true);
}

} // namespace hotel
