/*
 * Turns a saved booking document into a new invoice that the user finishes in the document
 * builder. One call asks about an existing invoice, settles which movement type will apply, then
 * reads the booking's header and lines through two queries. The header is copied first and partly
 * overwritten with invoice values, the lines follow, and the totals are refreshed just before the
 * handover. Progress goes out through optional callbacks, so the class also works when none of
 * them is set.
 */
#include "hotel/booking/foglalas_szamlazas.h"

#include <stdexcept>

#include <QtCore/QScopeGuard>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/document_builder.h"
#include "data/document_kinds.h"
#include "data/ini_funct_copy_record.h"
#include "data/ini_funct_settings.h"
#include "data/sql_helpers.h"
#include "data/z_query.h"
#include "hotel/booking/foglalasok.h"
#include "platform/core/one_of.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/db/read_only_query.h"
#include "platform/ui/dialog_service.h"

namespace hotel {

namespace {

namespace Fajta = ::kinds::Fajta;

// Field names are passed as Latin-1 literals, so an accented field name cannot go through here.
void set(platform::db::Dataset& d, const char* f, const QVariant& v) { d.fieldByName(QLatin1String(f)).setValue(v); }

} // namespace

// The flag only changes the first half of the sentence: true when a movement type is set but not
// in use, false when none is set. The advice that follows is the same.
QString szamlaMozgasnemHianyzik(bool nincsHasznalatban)
{
    return (nincsHasznalatban ? QStringLiteral("A beállított számla mozgásnem nincs használatban, ")
                              : QStringLiteral("Nincs beállítva számla mozgásnem, "))
           + QStringLiteral("így a foglalásból nem készülhet számla!\rA Fájl / Beállítások kezelése / Felhasználónkénti "
                            "működési beállítások ablak „Számla mozgásnem:” mezőjében adja meg a számlák mozgásnemét.");
}

// Only the reference is kept, so the data module must outlive this object.
FoglalasSzamlazas::FoglalasSzamlazas(TDM& dm) : m_dm(dm) {}

TBizonylat FoglalasSzamlazas::Szamlazas(int fejKod)
{
    // An empty result has kod 0, which callers read as "nothing saved". The other early exits
    // below return the same.
    if (fejKod == 0) return {};
    // Asked before anything is prepared: "No" hands nothing over.
    const QString meglevo = foglalasSzamlaja(m_dm, fejKod);
    // The question appears only when an invoice number was found, and any answer other than Yes
    // stops here.
    if (!meglevo.isEmpty()
        && platform::ui::askQuestion(QStringLiteral("A foglalásból már készült számla (") + meglevo
                                         + QStringLiteral(").\rKészüljön mégis új számla?"),
                                     QStringLiteral("Számlázás"),
                                     platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No,
                                     platform::ui::DialogButton::No)
               != platform::ui::DialogButton::Yes)
        return {};

    // The user's invoice movement type (used when it is in use), else the
    // booking's own; without either the invoice could not be saved: the
    // user is told which setting to fill in before anything starts.
    int szamlaMozgasnem = 0, raktar = 0;
    {
        const auto r = mainConnectionOf(m_dm).execPrepared(
            QStringLiteral("SELECT COALESCE(szamla_mozgasnem, 0) AS szamla_mozgasnem,"
                           " COALESCE(kizarolagos_raktar_kod, 0) AS kizarolagos_raktar_kod FROM _setup WHERE userid = $1"),
            {IniFunct::MainTable.UserId});
        // A user without a settings row keeps 0 for both values, which means falling back to the
        // booking's own movement type and warehouse.
        if (r.rowCount() > 0) {
            szamlaMozgasnem = int(r.asInteger(0, QStringLiteral("szamla_mozgasnem")));
            raktar = int(r.asInteger(0, QStringLiteral("kizarolagos_raktar_kod")));
        }
    }
    bool mozgasnemHasznalatban = false;
    if (szamlaMozgasnem != 0) {
        TMozgasnemInfo info;
        lookupsOf(m_dm).GetMozgasnemInfo(szamlaMozgasnem, info);
        mozgasnemHasznalatban = info.hasznalatban == 1;
    }
    // The booking's own movement type is only checked for being there. It is not set later on,
    // because the header copy carries it over.
    if (!mozgasnemHasznalatban) {
        QString sajat;
        dmsql::GetSQLResult(mainConnectionOf(m_dm),
                            QStringLiteral("SELECT COALESCE(mozgasnem_kod, 0) FROM raktar_mozgas_fej WHERE kod = $1"), sajat,
                            {fejKod});
        if (sajat.toInt() == 0) {
            platform::ui::showMessage(szamlaMozgasnemHianyzik(szamlaMozgasnem != 0), QStringLiteral("Számlázás"));
            return {};
        }
    }

    if (folyamatMutat) folyamatMutat(QStringLiteral("Fordítás előkészítése"), 5);
    // Runs on each way out from here on, exceptions and the empty-header return included, so the
    // progress display cannot be left open.
    const auto vege = qScopeGuard([this] {
        if (folyamatRejt) folyamatRejt();
    });
    const auto lepes = [this](int p) {
        if (folyamatLepes) folyamatLepes(p);
    };

    TZQuery fej(&mainConnectionOf(m_dm));
    // The kind filter and the inner join both decide whether a header comes back: a document of
    // another kind, or one without its text row, ends the call as empty.
    platform::db::readOnlyQuery(fej, QStringLiteral("ForrasFejZQuery"), {
        QStringLiteral("select raktar_mozgas_fej.*, bizonylatszoveg_fej.partner_nev as nev,"),
        QStringLiteral("  bizonylatszoveg_fej.fizetesmod_nev as fizetesmod_szla, bizonylatszoveg_fej.munkatars_nev as atvevo"),
        QStringLiteral("  from raktar_mozgas_fej"),
        QStringLiteral("    INNER JOIN bizonylatszoveg_fej ON raktar_mozgas_fej.kod = bizonylatszoveg_fej.fej_kod"),
        QStringLiteral("  where raktar_mozgas_fej.kod = :kod and raktar_mozgas_fej.bizonylat_fajta = :fajta"),
    });
    fej.setParam(QStringLiteral("kod"), fejKod);
    fej.setParam(QStringLiteral("fajta"), Fajta::HotelFoglalas);
    fej.open();
    if (fej.isEmpty()) return {};
    TZQuery sorok(&mainConnectionOf(m_dm));
    // The item table is joined for its type, which decides the main-document flag of each line
    // below.
    platform::db::readOnlyQuery(sorok, QStringLiteral("ForrasTetelZQuery"), {QStringLiteral("select a.*, b.tetel_tipus from raktar_mozgas a, tetel b"),
                          QStringLiteral("  where a.tetel_kod = b.kod and a.fej_kod = :kod order by a.kod")});
    sorok.setParam(QStringLiteral("kod"), fejKod);
    sorok.open();
    lepes(2);


    std::unique_ptr<docbuild::DocumentBuilder> b = docbuild::create();
    if (!b) throw std::runtime_error("document builder not wired");
    b->openInteractive(Fajta::Szamla);
    lepes(4);

    platform::db::Dataset& h = b->FejMemoryTable();
    // Fields can only be written while the row is being edited or inserted. A builder that has
    // already opened its row is left as it is.
    if (h.state() == platform::db::DatasetState::Browse) {
        if (h.isEmpty()) h.append();
        else h.edit();
    }
    // The invoice is dated by the server, and pays in the booking's own term.
    const QDate nap = auditOf(m_dm).GetDate();
    const QDate kelte = fej.fieldByName(QStringLiteral("kelte")).asDate();
    const QDate hatarido = fej.fieldByName(QStringLiteral("fiz_hatarido")).asDate();
    // The term is carried over in days: a booking dated 1 March and due on 9 March gives 8, so an
    // invoice made on 20 March is due on 28 March. If either date is missing the term is 0 and the
    // invoice is due the same day.
    const qint64 nap_ = kelte.isValid() && hatarido.isValid() ? kelte.daysTo(hatarido) : 0;
    const QDate ujHatarido = nap.addDays(nap_);
    {
        auto datumok = b->detachDateHandlers(false);
        // The copy has to come before the settings below, or the booking's dates, links and
        // document kind would overwrite the invoice's.
        IniFunct::CopyRecordFields(fej, h);
        set(h, "Datum", nap);
        set(h, "kelte", nap);
    }
    set(h, "forras_bizonylat", QString());
    set(h, "forras_bizonylat_kod", 0);
    set(h, "forras_bizonylat_fajta", 0);
    set(h, "cel_bizonylat", QString());
    set(h, "cel_bizonylat_kod", 0);
    set(h, "cel_bizonylat_fajta", 0);
    // Otherwise the type copied from the booking, checked above to be non-zero, stays in place.
    if (mozgasnemHasznalatban) set(h, "mozgasnem_kod", szamlaMozgasnem);
    // Without an exclusive warehouse the booking's own stays: an empty one
    // would refuse every line.
    if (raktar != 0) set(h, "forras_raktar_kod", raktar);
    set(h, "forras_bizonylat", fej.fieldByName(QStringLiteral("bizonylatszam")).asString());
    set(h, "forras_bizonylat_kod", fejKod);
    set(h, "forras_bizonylat_fajta", Fajta::HotelFoglalas);
    set(h, "bizonylat_fajta", Fajta::Szamla);
    {
        // The fulfilment date's handler would work the deadline out of the
        // payment method again.
        auto datumok = b->detachDateHandlers(true);
        set(h, "telj_datum", nap);
        set(h, "fiz_hatarido", ujHatarido);
    }
    h.post();
    lepes(5);

    // From the last line to the first, each in front of the one before, so
    // that they keep the booking's order.
    if (folyamatMutat) folyamatMutat(QStringLiteral("Tételek betöltése ..."), sorok.recordCount());
    platform::db::Dataset& t = b->MemoryTable();
    int n = 0;
    for (sorok.last(); !sorok.bof() && !sorok.isEmpty(); sorok.prior()) {
        lepes(++n);
        t.checkBrowseMode();
        t.insert();
        b->GetTetelData(int(sorok.fieldByName(QStringLiteral("tetel_kod")).asInteger()));
        // Copied after GetTetelData, so the booking's line has the last word on a field that both
        // of them write.
        IniFunct::CopyRecordFields(sorok, t);
        // Item types 0, 8 and 9 give 1 and the rest give 0. The flag is written after the copy so
        // that a copied value cannot replace it.
        const int tipus = int(sorok.fieldByName(QStringLiteral("tetel_tipus")).asInteger());
        set(t, "csak_fobizonylat_tetel", platform::oneOf(tipus, {0, 8, 9}) ? 1 : 0);
        t.post();
    }
    b->RefreshOsszeg();
    // The builder is destroyed when this returns, so the callback must finish with it and not keep
    // the reference.
    return befejezes ? befejezes(*b) : b->showModal();
}

} // namespace hotel
