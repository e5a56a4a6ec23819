/*
 * Fills the item window's look-up slots, each turning the field's current value into a pick
 * request and the pick result back into what the field stores. Codes go in as numbers, while
 * classification and ledger account are stored as text and need a translation to a key first. It
 * also registers the property window and installs a picker that finds that window by name when
 * used.
 */
#include "shell/wire_items_sub.h"

#include <memory>

#include "data/dm_connection.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/services.h"
#include "data/windows/master_form.h"
#include "items/rules/item_reads.h"
#include "items/tetel_ablakok.h"
#include "items/tetel_tulajdonsagok_form.h"
#include "masters/memo_editor_form.h"
#include "platform/db/connection.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

namespace {

// The key of the row whose text column holds `text` (0: none), so that a
// picker listing by key can stand on a field that stores the text.
int kodSzovegbol(int (*olvas)(platform::db::Connection&, const QString&), const QString& text)
{
    // Returns 0 without a query when the text is empty or there is no data module to take a
    // connection from. The reader function is passed in, so one helper serves both the
    // classification and the ledger account.
    if (text.isEmpty() || !shell::hasDataModule()) return 0;
    return olvas(mainConnectionOf(shell::dataModule()), text);
}

} // namespace

void WireItemRecordWindows()
{
    // There is no registry parameter here, so the window goes into the global Windows() registry.
    Windows().RegisterWindow(QStringLiteral("Ttetel_tulajdonsagokForm"), OnDataModule<Ttetel_tulajdonsagokForm>);
    app::services().picker<pick::TulajdonsagPicker>() = std::make_shared<master::FormPicker>([] {
        return qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("Ttetel_tulajdonsagokForm")));
    });

    items::TetelAblakok& a = items::tetelAblakok();
    a.afaKulcs = [](const QString& kod) {
        pick::PickRequest r;
        // toInt() gives 0 for empty or non-numeric text, so such a field opens the picker with key
        // 0.
        r.KeresettKod = kod.toInt();
        return PickFromWindow(QStringLiteral("TAFAkulcsForm"), r).KivalasztottKod;
    };
    // The item stores the classification and the ledger account as text.
    a.besorolas = [](const QString& kod) {
        pick::PickRequest r;
        r.KeresettKod = kodSzovegbol(items::besorolasKod, kod);
        const pick::PickResult p = PickFromWindow(QStringLiteral("TBesorolasokForm"), r);
        // The field keeps text, so the picked row's text is taken from the extras and its key is
        // not used. Without a pick the result is an empty string.
        return p.picked() ? p.extras.value(QStringLiteral("besorolas")).toString() : QString();
    };
    a.fokonyviSzam = [](const QString& kod) {
        pick::PickRequest r;
        r.KeresettKod = kodSzovegbol(items::fokonyviszamKod, kod);
        const pick::PickResult p = pick::FokonyviszamPicker::pick(r);
        return p.picked() ? p.extras.value(QStringLiteral("fokonyviszam")).toString() : QString();
    };
    // The typical supplier: active suppliers, on the current one.
    a.partner = [](const QString& kod) {
        pick::PickRequest r;
        r.KeresettKod = kod.toInt();
        r.presets.insert(QStringLiteral("partner_tipus"), 1);
        r.presets.insert(QStringLiteral("hasznalatban"), 0);
        return pick::PartnerPicker::pick(r).KivalasztottKod;
    };
    // Six category codes joined by ';', in and out.
    a.fajta = [](const QString& kodok) {
        pick::PickRequest r;
        const QStringList be = kodok.split(u';');
        // Missing or non-numeric parts become 0 and parts after the sixth are dropped: "3;7"
        // presets fajta1 to 3, fajta2 to 7 and fajta3 to fajta6 to 0.
        for (int i = 0; i < 6; ++i)
            r.presets.insert(QStringLiteral("fajta%1").arg(i + 1), i < be.size() ? be[i].toInt() : 0);
        const pick::PickResult p = pick::FajtaPicker::pick(r);
        // An empty string means nothing was picked, which the caller can tell from a pick of six
        // zeros, "0;0;0;0;0;0".
        if (!p.picked()) return QString();
        QStringList ki;
        for (int i = 1; i <= 6; ++i) ki << QString::number(p.extras.value(QStringLiteral("fajta%1").arg(i)).toInt());
        return ki.join(u';');
    };
    a.memo = [](const QString& caption, QString& text) {
        QStringList lines = text.split(u'\n');
        // The editor works on the split copy, so a false return leaves the caller's text as it
        // was; only an accepted edit is joined and written back.
        if (!TMemo_editorForm::edit(lines, caption)) return false;
        text = lines.join(u'\n');
        return true;
    };
}

} // namespace shell
