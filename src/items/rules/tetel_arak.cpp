// The item's unit prices: the price query, net and gross tied by the VAT
// rate, read-only kinds, the automatic prices after a post, the default-price
// columns of the list and the service command.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/price_service.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "items/rules/tetel_torzs.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Field;
using platform::db::SilentAbort;

namespace items {

// The rate is a percentage: at 27 the factor is 27 / 100 + 1 = 1.27, so 1000 net gives 1270 gross.
Decimal bruttoNettobol(const Decimal& netto, const Decimal& rate) { return netto * (rate / Decimal(100) + Decimal(1)); }

// gross × (1 − r / (r + 100)) is gross × 100 / (r + 100); written so, a
// price that divides comes out exact (1270 at 27 % gives 1000).
Decimal nettoBruttobol(const Decimal& brutto, const Decimal& rate)
{
    return brutto * Decimal(100) / (rate + Decimal(100));
}

// Items of type 0 are never read-only here. Kinds "2" and "3" are locked only if flagged and their
// own margin is not zero: with "2", c true and type 1, a haszonkulcs of 20 locks the price and 0
// leaves it open. For other kinds, either a non-empty k or the flag is enough.
bool arCsakOlvashato(const QString& k, bool c, int t, const Decimal& haszonkulcs, const Decimal& minimumHaszonkulcs)
{
    if (k == QLatin1String("2")) return haszonkulcs != Decimal(0) && t != 0 && c;
    if (k == QLatin1String("3")) return minimumHaszonkulcs != Decimal(0) && t != 0 && c;
    return t != 0 && (!k.isEmpty() || c);
}

namespace {

QStringList egysegarSql()
{
    QStringList l;
    for (int i = 0; i < 23; ++i) l << QString();
    l[0] = QStringLiteral("select tetel_egysegar.*,");
    l[1] = QStringLiteral("    (SELECT lang_0000040e||' ('||deviza_nev||')' FROM egysegarak WHERE kod = "
                          "tetel_egysegar.egysegar_kod) as Egysegar_szoveg_memo,");
    // Appending '' turns the value into text, the form in which arCsakOlvashato compares it with
    // "2" and "3".
    l[2] = QStringLiteral("    (SELECT automatikus_ertek FROM egysegarak WHERE kod = tetel_egysegar.egysegar_kod)||'' "
                          "as Egysegar_automatikus_ertek,");
    l[3] = QStringLiteral("    (SELECT csak_olvashato FROM egysegarak WHERE kod = tetel_egysegar.egysegar_kod) as "
                          "csak_olvashato");
    l[4] = QStringLiteral("  from tetel_egysegar");
    l[5] = QStringLiteral("  where tetel_kod = :Tetel_kod");
    l[22] = QStringLiteral("  order by tetel_egysegar.egysegar_kod asc");
    return l;
}

} // namespace

// Sets up the price query and its handlers. Opening binds the current item and the visibility
// conditions, typing in one price field derives the other, and posting checks the right, stamps
// the row and logs it. The handlers read the item query at the moment they run, so the item has to
// be the current row before prices are opened or edited.
void TetelTorzs::wirePrices()
{
    TZQuery& q = *m_egysegar;
    q.setName(QStringLiteral("Tetel_egysegarZQuery"));
    q.sql().setLines(egysegarSql());
    q.setUpdateTable(QStringLiteral("tetel_egysegar"));
    // A price row is identified by item and price kind together; the item code alone would match
    // all its prices.
    q.setKeyFields({QStringLiteral("tetel_kod"), QStringLiteral("egysegar_kod")});
    q.addCalculatedField(QStringLiteral("Egysegar_szoveg"), platform::db::FieldType::String);
    auto& ev = q.events();
    ev.onCalcFields = [](Dataset& ds) {
        ds.fieldByName(QStringLiteral("Egysegar_szoveg"))
            .setValue(ds.fieldByName(QStringLiteral("Egysegar_szoveg_memo")).asString());
    };
    ev.beforeOpen = [this](Dataset& ds) {
        auto& pq = static_cast<platform::db::Query&>(ds);
        // Without a current item the parameter is 0, so the query still has a value to run with.
        pq.setParam(QStringLiteral("Tetel_kod"), TetelZQuery().isActive() && !TetelZQuery().isEmpty()
                                                     ? TetelZQuery().fieldByName(QStringLiteral("kod")).asInteger()
                                                     : qlonglong(0));
        // Both branches write the line, so a condition left from an earlier open is cleared. A
        // kind whose beszerzesiar is NULL fails the not(...) test as well and is hidden with the
        // purchase prices.
        pq.sql().setLine(12, beallitasok.beszerzesiArLathato
                                 ? QStringLiteral("      ")
                                 : QStringLiteral("      and (egysegar_kod in (SELECT kod FROM egysegarak WHERE "
                                                  "(not(beszerzesiar = 1))))"));
        // Follows the flag set by Arfelfed and Arelrejtes; a change takes effect at the next open.
        pq.sql().setLine(13, forroArRejtett ? QStringLiteral("      and (egysegar_kod in (SELECT kod FROM egysegarak "
                                                             "WHERE forro_ar = 0))")
                                            : QStringLiteral("      "));
    };
    // Price rows are neither added nor removed through this query; SilentAbort stops both without
    // a message.
    ev.beforeInsert = [](Dataset&) { throw SilentAbort(); };
    ev.beforeDelete = [](Dataset&) { throw SilentAbort(); };
    ev.beforeEdit = [this](Dataset&) {
        if (!m_editor->hasRight(master::Right::Edit)) {
            master::refuse(lang(QStringLiteral("Nincsjog!"), QStringLiteral("Nincs jogosultsága ehhez a művelethez!")));
        }
    };
    ev.beforePost = [this](Dataset& ds) {
        // The right again where the price is written.
        if (!m_editor->hasRight(master::Right::Edit)) {
            master::refuse(lang(QStringLiteral("Nincsjog!"), QStringLiteral("Nincs jogosultsága ehhez a művelethez!")));
        }
        auditOf(m_dm).StoreUserData(ds);
        // The tag carries the kind of write over to afterPost, where the dataset has left its
        // insert or edit state and can no longer tell.
        ds.setTag(ds.state() == DatasetState::Insert ? 1 : 2);
    };
    ev.afterPost = [this](Dataset& ds) {
        const QString prefix = ds.tag() == 1 ? QStringLiteral("Új tétel rögzítve: ") : QStringLiteral("Módosítás rögzítve: ");
        auditOf(m_dm).AddLogItem(QStringLiteral("TÉTEL, EGYSÉGÁR"),
                                 prefix + ds.fieldByName(QStringLiteral("Egysegar_szoveg")).asString() + QStringLiteral("; ")
                                     + ds.fieldByName(QStringLiteral("egysegar")).asDecimal().toString());
        if (VanCsakOlvashatoAr) {
            // Prices the database derived from this one are shown shortly.
            const int kind = int(ds.fieldByName(QStringLiteral("egysegar_kod")).asInteger());
            QTimer::singleShot(500, this, [this, kind] {
                // Half a second later the user may be editing again; reopening then would discard
                // the unsaved row, so the refresh is dropped.
                if (m_egysegar->state() != DatasetState::Browse) return;
                openEgysegar();
                // Reopening loses the position, so the row of the price just posted is looked up
                // again by its kind.
                m_egysegar->locate(QStringLiteral("egysegar_kod"), kind);
            });
        }
    };
    auto afterOpen = ev.afterOpen;
    ev.afterOpen = [this](Dataset& ds) {
        Field& net = ds.fieldByName(QStringLiteral("egysegar"));
        // The query is reopened often; a net field that still has its handler shows that both
        // fields are already wired.
        if (net.onChange()) return;
        // Computes the other price from the typed one at the item's current VAT code, and stores
        // that code in the price row too. Without a current item the code is 0.
        auto derive = [this](Field& typed, bool fromNet) {
            Dataset& row = typed.dataset();
            const Dataset& item = TetelZQuery();
            const int afa = item.isActive() && !item.isEmpty()
                                ? int(item.fieldByName(QStringLiteral("afa_kulcs")).asInteger())
                                : 0;
            row.fieldByName(QStringLiteral("afa_kulcs")).setValue(afa);
            TAFAInfo info;
            lookupsOf(m_dm).GetAFAInfo(afa, QString(), info);
            Field& other = row.fieldByName(fromNet ? QStringLiteral("egysegar_brutto") : QStringLiteral("egysegar"));
            // Holds back the other field's handler while it is written. Otherwise net would set
            // gross, gross would set net again, and a rounded value could overwrite what was
            // typed.
            auto quiet = other.detachOnChange();
            other.setAsDecimal(fromNet ? bruttoNettobol(typed.asDecimal(), info.afakulcs)
                                       : nettoBruttobol(typed.asDecimal(), info.afakulcs));
        };
        net.setOnChange([derive](Field& f) { derive(f, true); });
        ds.fieldByName(QStringLiteral("egysegar_brutto")).setOnChange([derive](Field& f) { derive(f, false); });
    };
    (void)afterOpen;
}

// Closing first forces a fresh read: beforeOpen runs again and binds the item that is current now.
void TetelTorzs::openEgysegar()
{
    m_egysegar->setPingServerBeforeOpen(IniFunct::MainTable.PingBeforeOpen);
    m_egysegar->close();
    m_egysegar->open();
}

// Writes the side the user types, and the field's change handler derives the other. The row is
// left in edit state; posting is up to the caller.
void TetelTorzs::setEgysegar(const Decimal& value)
{
    TZQuery& q = *m_egysegar;
    if (q.state() == DatasetState::Browse) q.edit();
    q.fieldByName(bruttoBevitel ? QStringLiteral("egysegar_brutto") : QStringLiteral("egysegar")).setAsDecimal(value);
}

bool TetelTorzs::egysegarCsakOlvashato() const
{
    const TZQuery& p = *m_egysegar;
    const TZQuery& t = TetelZQuery();
    // With no price row or no item there is nothing to lock, so the answer is false.
    if (!p.isActive() || p.isEmpty() || !t.isActive() || t.isEmpty()) return false;
    return arCsakOlvashato(p.fieldByName(QStringLiteral("Egysegar_automatikus_ertek")).asString().trimmed(),
                           p.fieldByName(QStringLiteral("csak_olvashato")).asInteger() == 1,
                           int(t.fieldByName(QStringLiteral("tetel_tipus")).asInteger()),
                           t.fieldByName(QStringLiteral("haszonkulcs")).asDecimal(),
                           t.fieldByName(QStringLiteral("minimum_haszonkulcs")).asDecimal());
}

// Converts the last purchase price from HUF into the other currencies, one per line: 4000 at a
// rate of 400 gives 10 with two decimals, followed by the currency's name.
QString TetelTorzs::utolsoBeszerzesiArHint()
{
    const TZQuery& t = TetelZQuery();
    if (!t.isActive() || t.isEmpty()) return {};
    const Decimal huf = t.fieldByName(QStringLiteral("utolsobeszerzesiar")).asDecimal();
    QStringList lines;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString& nev : dmsql::GetSQLResultList(mainConnectionOf(m_dm), QStringLiteral("SELECT nev FROM deviza WHERE nev <> 'HUF' ORDER BY nev"))) {
        // Read silently: a day without a rate must not raise a notice on
        // every row change, and a currency without one is left out.
        const Decimal rate = pricesOf(m_dm).GetArfolyam(nev, true, now);
        // This also keeps the division below from a zero rate.
        if (rate <= Decimal(0)) continue;
        lines << (huf / rate).toHungarian(2) + u' ' + nev;
    }
    return lines.join(QStringLiteral("\r\n"));
}

void TetelTorzs::Arfelfed()
{
    forroArRejtett = false;
    // A closed list is not opened just for this; it picks up the flag when it is next opened.
    if (m_egysegar->isActive()) openEgysegar();
}

void TetelTorzs::Arelrejtes()
{
    forroArRejtett = true;
    if (m_egysegar->isActive()) openEgysegar();
}

// Records which default-price columns are wanted and for which price kind. The secondary column
// needs a secondary currency name in the settings. The kind's currency is looked up only if a
// column is on, and is cleared first so that an earlier kind's currency does not linger.
void TetelTorzs::EgysegarOszlopokFrissitese(int alapKod, const QString& alapNev, bool egysegar1, bool masodlagos)
{
    m_alapEgysegarNev = alapNev;
    m_egysegar1 = egysegar1;
    m_egysegar1Masodlagos = masodlagos && !beallitasok.devizaNevMasodlagos.isEmpty();
    m_alapEgysegarKod = alapKod;
    m_alapDeviza.clear();
    if (m_egysegar1 || m_egysegar1Masodlagos) {
        TEgysegarInfo info;
        lookupsOf(m_dm).GetEgysegarInfo(m_alapEgysegarKod, info);
        m_alapDeviza = info.deviza_nev;
    }
}

// With the name "Lista", net and a HUF default kind, the caption is "Lista nettó HUF". For a
// column that is off, the currency part stays empty.
QString TetelTorzs::egysegar1Cim(bool brutto, bool masodlagos) const
{
    const QString which = brutto ? QStringLiteral(" bruttó ") : QStringLiteral(" nettó ");
    if (masodlagos) return m_alapEgysegarNev + which + (m_egysegar1Masodlagos ? beallitasok.devizaNevMasodlagos : QString());
    return m_alapEgysegarNev + which + (m_egysegar1 ? m_alapDeviza : QString());
}

bool TetelTorzs::szervizMarkerFile()
{
    // The marker of a service workstation: a file in the user's settings
    // folder (there is no drive C: here).
    return QFile::exists(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                         + QStringLiteral("/Lumaro/lumaro_szerviz.marker"));
}

bool TetelTorzs::szervizFunkcioLathato() const
{
    // The service command rewrites prices of every listed item: a marker
    // file alone must not open it to every user.
    return szervizMarkerFile() && IniFunct::MainTable.UserSuperuser == 1;
}

// Walks the listed items and moves minimum_keszlet into the first price row and maximum_keszlet
// into the second, setting each source field to zero afterwards. First and second follow the price
// kind's code, among the rows the visibility conditions let through. A zero source value is
// skipped.
void TetelTorzs::MinMaxEgysegarba()
{
    if (IniFunct::MainTable.UserSuperuser != 1) {
        platform::ui::showMessage(lang(QStringLiteral("Nincsjog!"), QStringLiteral("Nincs jogosultsága ehhez a művelethez!")));
        return;
    }
    TZQuery& t = TetelZQuery();
    if (platform::ui::askQuestion(QStringLiteral("Ez egy szervíz funkció, biztosan futtatni szeretné, futtatásból eredő "
                                                 "kockázatokat vállalja?"),
                                  QStringLiteral("SZERVÍZ FUNKCIÓ FIGYELMEZTETÉS"))
            != platform::ui::DialogButton::Yes
        || !t.isActive() || t.isEmpty())
        return;
    m_editor->LimitKi = true;
    RefreshData(true);
    t.first();
    while (!t.eof()) {
        const Decimal minimum = t.fieldByName(QStringLiteral("minimum_keszlet")).asDecimal();
        if (minimum != Decimal(0)) {
            // The price list does not follow the item by itself here, so it is reopened for the
            // row the walk stands on.
            openEgysegar();
            if (!m_egysegar->isEmpty()) {
                m_egysegar->first();
                m_egysegar->edit();
                m_egysegar->fieldByName(QStringLiteral("egysegar")).setAsDecimal(minimum);
                m_egysegar->post();
                // The source is cleared only once the price row shows the same value; if it
                // differs, the figure stays in the item.
                if (m_egysegar->fieldByName(QStringLiteral("egysegar")).asDecimal() == minimum) {
                    t.edit();
                    t.fieldByName(QStringLiteral("minimum_keszlet")).setAsDecimal(Decimal(0));
                    t.post();
                }
            }
        }
        const Decimal maximum = t.fieldByName(QStringLiteral("maximum_keszlet")).asDecimal();
        if (maximum != Decimal(0)) {
            openEgysegar();
            m_egysegar->first();
            // The -1 stands for an empty list.
            const qlonglong first = m_egysegar->isEmpty() ? -1 : m_egysegar->fieldByName(QStringLiteral("egysegar_kod")).asInteger();
            m_egysegar->next();
            // An item with a single price row reaches the end on next(), so its maximum stays
            // where it is instead of overwriting the first price.
            if (!m_egysegar->eof() && m_egysegar->fieldByName(QStringLiteral("egysegar_kod")).asInteger() != first) {
                m_egysegar->edit();
                m_egysegar->fieldByName(QStringLiteral("egysegar")).setAsDecimal(maximum);
                m_egysegar->post();
                if (m_egysegar->fieldByName(QStringLiteral("egysegar")).asDecimal() == maximum) {
                    t.edit();
                    t.fieldByName(QStringLiteral("maximum_keszlet")).setAsDecimal(Decimal(0));
                    t.post();
                }
            }
        }
        t.next();
    }
}

// Runs the price refreshes that the flags in ArValtozasJelzok ask for, then clears the flags.
// Flags 1, 2 and 3 call RefreshEgysegAr with 2, 3 and 1, in that order; flag 0 also derives each
// listed price again, unless flag 4 is set or the item code is 0.
void TetelTorzs::arakUtanRogzites()
{
    const TZQuery& t = TetelZQuery();
    // Leaving here keeps the flags as they are, since they are cleared only at the end.
    if (!t.isActive() || t.isEmpty()) return;
    const int kod = int(t.fieldByName(QStringLiteral("kod")).asInteger());
    const bool uj = ArValtozasJelzok[4];
    bool ran = false;
    if (ArValtozasJelzok[1]) ran = true, pricesOf(m_dm).RefreshEgysegAr(kod, 2);
    if (ArValtozasJelzok[2]) ran = true, pricesOf(m_dm).RefreshEgysegAr(kod, 3);
    if (ArValtozasJelzok[3]) ran = true, pricesOf(m_dm).RefreshEgysegAr(kod, 1);
    // One reopen serves all the refreshes above: with flags 1 and 3 set, both run before the list
    // is read again.
    if (ran) openEgysegar();
    if (ArValtozasJelzok[0] && kod != 0 && !uj) {
        pricesOf(m_dm).RefreshEgysegAr(kod, 0);
        openEgysegar();
        // Every price derived again from the side the user types.
        TZQuery& p = *m_egysegar;
        p.first();
        while (!p.eof()) {
            p.edit();
            Field& typed = p.fieldByName(bruttoBevitel ? QStringLiteral("egysegar_brutto") : QStringLiteral("egysegar"));
            const Decimal v = typed.asDecimal();
            typed.setAsDecimal(v);
            // The value written back is unchanged, so the handler is called directly; the other
            // side and the VAT code are then recalculated even if an equal value raises no change.
            if (typed.onChange()) typed.onChange()(typed);
            // Each post passes through beforePost and afterPost, so the right is checked and a log
            // line written for every price row.
            p.post();
            p.next();
        }
    }
    ArValtozasJelzok.fill(false);
}

} // namespace items
