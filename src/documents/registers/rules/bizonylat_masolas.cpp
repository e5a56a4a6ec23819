#include "documents/registers/rules/bizonylat_masolas.h"

#include <algorithm>
#include <functional>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/stock_lookups.h"
#include "data/document_kinds.h"
#include "data/dm_info_records.h"
#include "data/document_builder.h"
#include "data/ini_funct_copy_record.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/owner_switches.h"
#include "data/services.h"
#include "data/z_query.h"
#include "documents/entry/session/db_names.h"
#include "documents/registers/rules/kivalasztott_bizonylat.h"
#include "documents/registers/rules/sztorno_javitas.h"
#include "platform/core/one_of.h"
#include "platform/db/mem_table.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace documents::registers {

using platform::ui::DialogButton;

namespace {

// What the owner's documents keep of their delivery-note links.
const owners::OwnerSwitches& tulajdonosKapcsolo(TDM& dm)
{
    const auto r = mainConnectionOf(dm).exec(QStringLiteral("SELECT adoszam FROM tulajdonos ORDER BY kod LIMIT 1"), {});
    const QString adoszam = r.rowCount() > 0 ? r.asString(0, 0).trimmed() : QString();
    return owners::ownerSwitches(adoszam);
}

namespace Fajta = ::kinds::Fajta;
using ::kinds::KindTrait;
using ::platform::oneOf;

// The date of the last presence heartbeat: the server's date as the
// workstation last read it; the server's date now before the first one.
QDate utolsoJelzesDatuma(TDM& dm)
{
    return IniFunct::MainTable.LastSign.isValid() ? IniFunct::MainTable.LastSign.date() : auditOf(dm).GetDate();
}

std::unique_ptr<TZReadOnlyQuery> olvas(TDM& dm, const QString& sql, const QVariantList& params)
{
    auto q = std::make_unique<TZReadOnlyQuery>(&mainConnectionOf(dm));
    q->sql().setText(sql);
    for (int i = 0; i < params.size(); ++i) q->setParam(i + 1, params.at(i));
    q->open();
    return q;
}

platform::db::Field& mezo(Dataset& d, const char* nev)
{
    return d.fieldByName(QString::fromLatin1(nev));
}
int szam(Dataset& d, const char* nev)
{
    return int(mezo(d, nev).asInteger());
}
Decimal masDec(Dataset& d, const char* nev)
{
    return mezo(d, nev).asDecimal();
}

void masSzerkeszt(Dataset& d)
{
    if (d.state() != DatasetState::Browse) return;
    if (d.isEmpty()) d.append();
    else d.edit();
}

enum class Mod { Jovairo, Helyesbito, Masolat };

// The first half of filling: the builder opened on the source's kind, the header
// copied with new dates and its links set. Gives the source header.
std::unique_ptr<TZReadOnlyQuery> fejToltes(TDM& dm, int kod, Mod mod, int ablakFajta, docbuild::DocumentBuilder& b)
{
    auto forras = olvas(dm, QStringLiteral("SELECT * FROM raktar_mozgas_fej WHERE kod = $1::integer"), {kod});
    if (forras->isEmpty()) throw platform::db::SilentAbort();
    b.openInteractive(szam(*forras, "bizonylat_fajta"));
    // The date handlers would move the deadline and the fulfilment date.
    MemTable& fej = b.FejMemoryTable();
    {
        auto kezelokNelkul = b.detachDateHandlers();
        masSzerkeszt(fej);
        IniFunct::CopyRecordFields(*forras, fej);
        const QDate uj = utolsoJelzesDatuma(dm);
        mezo(fej, "Datum").setAsDate(uj);
        mezo(fej, "kelte").setAsDate(uj);
        if (mod == Mod::Masolat) mezo(fej, "telj_datum").setAsDate(uj);
        // The payment term in days stays: the deadline moves with the issue date.
        const QDate kelte = mezo(*forras, "kelte").asDate();
        const QDate hatarido = mezo(*forras, "fiz_hatarido").asDate();
        if (kelte.isValid() && hatarido.isValid()) mezo(fej, "fiz_hatarido").setAsDate(uj.addDays(kelte.daysTo(hatarido)));
        if (mod == Mod::Masolat) {
            mezo(fej, "forras_bizonylat").setAsString(QString());
            mezo(fej, "forras_bizonylat_kod").setAsInteger(0);
            mezo(fej, "forras_bizonylat_fajta").setAsInteger(0);
        } else {
            mezo(fej, "forras_bizonylat").setAsString(mezo(*forras, "bizonylatszam").asString());
            mezo(fej, "forras_bizonylat_kod").setAsInteger(kod);
            mezo(fej, "forras_bizonylat_fajta")
                .setAsInteger(mod == Mod::Jovairo ? ablakFajta : szam(*forras, "bizonylat_fajta"));
        }
        mezo(fej, "cel_bizonylat").setAsString(QString());
        mezo(fej, "cel_bizonylat_kod").setAsInteger(0);
        mezo(fej, "cel_bizonylat_fajta").setAsInteger(0);
        fej.post();
    }
    return forras;
}

// The source's lines in line order.
std::unique_ptr<TZReadOnlyQuery> sorok(TDM& dm, int kod)
{
    return olvas(dm, QStringLiteral("SELECT * FROM raktar_mozgas WHERE fej_kod = $1::integer ORDER BY kod"), {kod});
}

// Every line of document `kod` appended to the new document with its fields
// copied; `sor` finishes each (its own fields, the post, its serial rows).
void sorokAtvetele(TDM& dm, int kod, docbuild::DocumentBuilder& b,
                   const std::function<void(TZReadOnlyQuery& s, MemTable& t)>& sor)
{
    auto s = sorok(dm, kod);
    MasolatSorokHozzaadasa(b, [&] {
        MemTable& t = b.MemoryTable();
        for (s->first(); !s->eof(); s->next()) {
            t.append();
            IniFunct::CopyRecordFields(*s, t);
            sor(*s, t);
        }
    });
}

// The amount edit's field from the source line's column of the same name.
void osszegAtvetel(docbuild::DocumentBuilder& b, Dataset& forrasSor)
{
    const QString osszegMezo = b.OsszegMezo();
    if (osszegMezo.isEmpty()) return;
    platform::db::Field* honnan = forrasSor.findField(osszegMezo);
    platform::db::Field* hova = b.MemoryTable().findField(osszegMezo);
    if (honnan && hova) hova->setValue(honnan->value());
}

} // namespace

// The serial/lot rows of a source line onto the new line `rmKod`, each with
// its quantity as `mennyiseg` gives it; a non-zero sum marks the line.
void MasolatEgyediSorok(TDM& dm, docbuild::DocumentBuilder& b, int forrasSorKod, qlonglong rmKod,
                        const std::function<Decimal(Dataset&)>& mennyiseg)
{
    auto egyedi = olvas(dm, QStringLiteral("SELECT * FROM raktar_mozgas_egyedi WHERE rm_kod = $1::integer ORDER BY kod"),
                        {forrasSorKod});
    MemTable& e = b.EgyediMemoryTable();
    Decimal osszes;
    for (egyedi->first(); !egyedi->eof(); egyedi->next()) {
        TTetelEgyediInfo info;
        dmstock::GetTetelEgyediInfo_via_kod(mainConnectionOf(dm), szam(*egyedi, "egyedi_azonosito_kod"), info);
        const Decimal m = mennyiseg(*egyedi);
        e.append();
        mezo(e, "rm_kod").setAsInteger(rmKod);
        mezo(e, "Mennyiseg").setAsDecimal(m);
        mezo(e, "egyedi_azonosito").setAsString(info.egyedi_azonosito);
        e.post();
        osszes += m;
    }
    if (osszes.isZero()) return;
    MemTable& t = b.MemoryTable();
    t.edit();
    mezo(t, "egyedi").setAsInteger(1);
    mezo(t, "egyed_mennyiseg").setAsDecimal(osszes);
    t.post();
}

void MasolatPolcSorok(TDM& dm, docbuild::DocumentBuilder& b, int forrasSorKod, qlonglong rmKod)
{
    auto polc = olvas(dm, QStringLiteral("SELECT * FROM raktar_mozgas_polc WHERE rm_kod = $1::integer ORDER BY kod"),
                      {forrasSorKod});
    MemTable& p = b.PolcMemoryTable();
    for (polc->first(); !polc->eof(); polc->next()) {
        // The in-memory shelf rows are numbered by the document.
        qlonglong kod = 0;
        for (p.first(); !p.eof(); p.next()) kod = std::max(kod, mezo(p, "kod").asInteger());
        p.append();
        mezo(p, "kod").setAsInteger(kod + 1);
        mezo(p, "rm_kod").setAsInteger(rmKod);
        mezo(p, "mennyiseg").setAsDecimal(masDec(*polc, "mennyiseg"));
        mezo(p, "polc_cim").setValue(mezo(*polc, "polc_cim").value());
        mezo(p, "lejarat").setValue(mezo(*polc, "lejarat").value());
        p.post();
    }
}

// Adds the lines with the line table's after-post handler off; the handler
// comes back and the totals are recalculated however adding ends. A line
// left half-made by an error is cancelled first.
void MasolatSorokHozzaadasa(docbuild::DocumentBuilder& b, const std::function<void()>& hozzaad)
{
    auto csendben = b.detachLinePostHandler();
    try {
        hozzaad();
    } catch (...) {
        MemTable& t = b.MemoryTable();
        if (t.isActive() && t.state() != DatasetState::Browse) t.cancel();
        throw;
    }
}

// Runs a filled document's last step: the entry window shown modally unless
// the services object says otherwise.
void MasolatBefejezes(docbuild::DocumentBuilder& b)
{
    if (const auto& finish = app::services().finishCopy) finish(b);
    else b.showModal();
}

bool JovairasFajta(int fajta)
{
    return has(fajta, KindTrait::Invoice);
}

bool MasolhatoFajta(int fajta)
{
    return has(fajta, KindTrait::Copyable);
}

void JovairoszamlaToltes(TDM& dm, int kod, int ablakFajta, docbuild::DocumentBuilder& b)
{
    auto forras = fejToltes(dm, kod, Mod::Jovairo, ablakFajta, b);
    // The customer switch: whether the lines keep their delivery-note links.
    const int forrasRaktar = int(b.FejMemoryTable().fieldByName(QStringLiteral("forras_raktar_kod")).asInteger());
    bool bizomanyosSzallito = false;
    if (tulajdonosKapcsolo(dm).creditKeepsConsignmentLinks && forrasRaktar != 0) {
        TRaktarInfo raktar;
        lookupsOf(dm).GetRaktarInfo(forrasRaktar, raktar);
        bizomanyosSzallito = raktar.Raktar_tipus == 3;
    }
    sorokAtvetele(dm, kod, b, [&](TZReadOnlyQuery& s, MemTable& t) {
        mezo(t, "eredeti_szallito_telj_datum").setNull();
        mezo(t, "mennyiseg_szamlazva").setAsDecimal(Decimal(0));
        if (bizomanyosSzallito) {
            mezo(t, "szallitos_bizonylat_tipus").setAsInteger(2);
        } else {
            mezo(t, "szallitos_tetel_kod").setAsInteger(0);
            mezo(t, "szallito_szama").setAsString(QString());
        }
        b.GetTetelData(szam(s, "tetel_kod"));
        // The open quantity, negated; a line invoiced in full stays with 0.
        mezo(t, "mennyiseg").setAsDecimal(-(masDec(s, "mennyiseg") - masDec(s, "mennyiseg_szamlazva")));
        osszegAtvetel(b, s);
        t.post();
        MasolatEgyediSorok(dm, b, szam(s, "kod"), mezo(t, "kod").asInteger(),
                    [](Dataset& e) { return -(masDec(e, "mennyiseg") - masDec(e, "mennyiseg_szamlazva")); });
    });
}

void HelyesbitoszamlaToltes(TDM& dm, int kod, docbuild::DocumentBuilder& b)
{
    // The user enters the correcting lines.
    fejToltes(dm, kod, Mod::Helyesbito, 0, b);
}

void MasolatToltes(TDM& dm, int kod, bool csakNyitott, int sztornozando, docbuild::DocumentBuilder& b)
{
    fejToltes(dm, kod, Mod::Masolat, 0, b);
    b.setElozmenyKod(sztornozando);
    b.foglalas_rendeles_frissit();
    MemTable& fej = b.FejMemoryTable();
    const int ujFajta = int(mezo(fej, "bizonylat_fajta").asInteger());
    const int forrasRaktar = int(mezo(fej, "forras_raktar_kod").asInteger());
    const bool szallitoMarad = tulajdonosKapcsolo(dm).copyKeepsDeliveryLinks;
    sorokAtvetele(dm, kod, b, [&](TZReadOnlyQuery& s, MemTable& t) {
        mezo(t, "mennyiseg_szamlazva").setAsDecimal(Decimal(0));
        if (!szallitoMarad && ujFajta < Fajta::Komissio) {
            mezo(t, "szallitos_tetel_kod").setAsInteger(0);
            mezo(t, "eredeti_szallito_telj_datum").setNull();
            mezo(t, "szallito_szama").setAsString(QString());
        }
        const int tetelKod = szam(s, "tetel_kod");
        b.GetTetelData(tetelKod);
        Decimal mennyiseg = masDec(s, "mennyiseg");
        mezo(t, "mennyiseg").setAsDecimal(mennyiseg);
        osszegAtvetel(b, s);
        if (csakNyitott) {
            mennyiseg = masDec(s, "mennyiseg") - masDec(s, "mennyiseg_szamlazva");
            mezo(t, "mennyiseg").setAsDecimal(mennyiseg);
        }
        // A line taken from a delivery note: what is still uninvoiced on
        // the note, at most the stock of the source warehouse. Missing or
        // negative stock allows nothing, never a negative line.
        const int szallitosTetel = szam(s, "szallitos_tetel_kod");
        if (szallitosTetel != 0 && szam(s, "csak_fobizonylat_tetel") == 0) {
            auto szallito = olvas(dm,
                                  QStringLiteral("SELECT mennyiseg, mennyiseg_szamlazva FROM raktar_mozgas "
                                                 "WHERE kod = $1::integer"),
                                  {szallitosTetel});
            mennyiseg = szallito->isEmpty()
                ? Decimal(0)
                : masDec(*szallito, "mennyiseg") - masDec(*szallito, "mennyiseg_szamlazva");
            auto keszlet = olvas(dm,
                                 QStringLiteral("SELECT keszlet FROM tetel_raktar WHERE raktar_kod = $1::integer "
                                                "AND tetel_kod = $2::integer"),
                                 {forrasRaktar, tetelKod});
            Decimal van = keszlet->isEmpty() ? Decimal(0) : masDec(*keszlet, "keszlet");
            if (van < Decimal(0)) van = Decimal(0);
            if (mennyiseg > van) mennyiseg = van;
            mezo(t, "mennyiseg").setAsDecimal(mennyiseg);
            mezo(t, "szabad").setAsDecimal(mennyiseg);
            mezo(t, "mennyiseg_szallitorol").setAsDecimal(mennyiseg);
        }
        // A line of nothing goes, and its serial and shelf rows with it.
        if (mennyiseg.isZero()) {
            t.cancel();
            return;
        }
        t.post();
        const qlonglong rmKod = mezo(t, "kod").asInteger();
        MasolatEgyediSorok(dm, b, szam(s, "kod"), rmKod, [](Dataset& e) { return masDec(e, "mennyiseg"); });
        MasolatPolcSorok(dm, b, szam(s, "kod"), rmKod);
    });
    b.setActionEnabled(QStringLiteral("Foglalt_tetelek_betoltese"), false);
}

namespace {

// The checks of the credit and the correcting invoice; true to go on.
bool helyesbitesEngedelyezett(TDM& dm, const FoBizonylatKornyezet& env, bool jovairo)
{
    const KivalasztottBizonylat b = kivalasztottBizonylat(env);
    const QString cim = QStringLiteral("Helyesbítés nem engedélyezett!");
    // Already a credit or correcting invoice.
    const bool helyesbito = jovairo ? b.forras_bizonylat_fajta == env.Fajta && b.forras_bizonylat_kod != 0
                                    : has(b.forras_bizonylat_fajta, KindTrait::Invoice) && b.forras_bizonylat_kod != 0;
    if (helyesbito) {
        platform::ui::showMessage(
            QStringLiteral("Helysbítő számla nem helyesbíthető ismét, az eredeti számlát helyesbítse."), cim);
        return false;
    }
    if (b.sztornozo_bizonylat_kod != 0 || b.sztornozott_bizonylat_kod != 0) {
        platform::ui::showMessage(QStringLiteral("Sztornózó vagy sztonózott bizonylat nem helyesbíthető."), cim);
        return false;
    }
    if (platform::ui::askQuestion(
            QStringLiteral("Bizonylat helyebítés során egy új bizonylat jön létre, az eredetire hivatkozva."),
            QStringLiteral("Javítási folyamat jóváhagyása"))
        != DialogButton::Yes)
        return false;
    if (korabbiKeszpenzes(dm, b)) {
        platform::ui::showMessage(QStringLiteral("Készpénzes számla nem sztornózható csak a tárgynapon!"),
                                  QStringLiteral("Sztornózás nem engedélyezett!"));
        return false;
    }
    return true;
}

// A new builder; none wired: the notice of a function this version lacks.
std::unique_ptr<docbuild::DocumentBuilder> ujBuilder()
{
    auto b = docbuild::create();
    if (!b) master::showNotYetAvailable();
    return b;
}

} // namespace

namespace {

// The credit and the correcting invoice: checked, filled, shown, and the
// list refreshed.
void helyesbitoSzamla(FoBizonylatKornyezet& env, bool jovairo)
{
    if (!env.dm || env.kod == 0 || !JovairasFajta(env.Fajta)) return;
    platform::ui::runAction([&] {
        if (!helyesbitesEngedelyezett(*env.dm, env, jovairo)) return;
        auto b = ujBuilder();
        if (!b) return;
        if (jovairo) JovairoszamlaToltes(*env.dm, env.kod, env.Fajta, *b);
        else HelyesbitoszamlaToltes(*env.dm, env.kod, *b);
        MasolatBefejezes(*b);
        if (env.frissit) env.frissit();
    });
}

} // namespace

void Jovairoszamla(FoBizonylatKornyezet& env)
{
    helyesbitoSzamla(env, true);
}

void Helyesbitoszamla(FoBizonylatKornyezet& env)
{
    helyesbitoSzamla(env, false);
}

void BizonylatMasolas(FoBizonylatKornyezet& env)
{
    if (!env.dm || env.kod == 0) return;
    platform::ui::runAction([&] {
        const KivalasztottBizonylat k = kivalasztottBizonylat(env);
        if (k.sztornozott_bizonylat_kod != 0) {
            platform::ui::showMessage(QStringLiteral("Sztornózó bizonylat nem szolgálhat másolás alapjául."),
                                      QStringLiteral("Bizonylat másolás hiba."));
            return;
        }
        if (!MasolhatoFajta(k.bizonylat_fajta)) return;
        const bool csakNyitott = k.bizonylat_fajta == Fajta::VevoiRendeles
            && platform::ui::askQuestion(QStringLiteral("A csak nem teljesült tételek másolása?"),
                                         IniFunct::DialogCaption())
                == DialogButton::Yes;
        auto b = ujBuilder();
        if (!b) return;
        MasolatToltes(*env.dm, env.kod, csakNyitott, JavitandoBizonylatKod(), *b);
        MasolatBefejezes(*b);
    });
}

} // namespace documents::registers
