/*
 * Runs the ledger account list and a picker that answers with the account number instead of the
 * row's key. The caller's number is held in a member during the base pick; FormShow looks for it
 * among the loaded rows first and falls back to filtering. A timer that runs between showing and
 * closing reopens the list if it is found closed.
 */
#include "masters/fokonyviszam_form.h"

#include <QtCore/QTimer>
#include <QtWidgets/QLineEdit>

#include "masters/rules/master_profiles.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;

MasterProfile TfokonyviszamForm::Profile() { return masters::fokonyviszamProfile(); }

master::MasterHooks TfokonyviszamForm::Hooks()
{
    master::MasterHooks h;
    // The description starts as a dash, so a new row is not saved with it empty unless the user
    // clears it.
    h.newRecord = [](master::MasterEditor& ed) {
        ed.query().fieldByName(QStringLiteral("leiras")).setValue(QStringLiteral("-"));
    };
    // pickRow takes its answer from this entry, so the name must be the same in both places.
    h.pickExtras = [](master::MasterEditor& ed) {
        return QVariantMap{{QStringLiteral("fokonyviszam"), ed.query().fieldByName(QStringLiteral("fokonyviszam")).asString()}};
    };
    return h;
}

TfokonyviszamForm::TfokonyviszamForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), Hooks(), parent, conn)
{
    addLineRow(QStringLiteral("Főkönyvi szám:"), FokonyviszamEdit, "FirstField", "fokonyviszam");
    addLineRow(QStringLiteral("Megnevezés:"), NevEdit, "NevEdit", "nev");
    addLineRow(QStringLiteral("Leírás:"), LeirasEdit, "LeirasEdit", "leiras");
    // A list closed by a lost and restored connection opens again.
    Timer_reconnect = new QTimer(this);
    Timer_reconnect->setInterval(500);
    // Checked twice a second; an open list is left alone.
    connect(Timer_reconnect, &QTimer::timeout, this, [this] {
        if (!editor().query().isActive()) platform::ui::runAction([this] { editor().query().open(); });
    });
}

pick::PickResult TfokonyviszamForm::pickRow(const pick::PickRequest& request)
{
    pick::PickRequest rest = request;
    // Taken out of the copy, so the base class does not get it as a preset.
    m_kezdoSzam = rest.presets.take(QStringLiteral("fokonyviszam")).toString();
    pick::PickResult r = masters::MasterWindow::pickRow(rest);
    m_kezdoSzam.clear();
    // The caller gets the account number, not the key.
    r.KivalasztottKod = r.picked() ? r.extras.value(QStringLiteral("fokonyviszam")).toString() : QString();
    return r;
}

void TfokonyviszamForm::FormShow()
{
    masters::MasterWindow::FormShow();
    // Started before the early return, because the list needs reopening outside pick mode too.
    Timer_reconnect->start();
    if (!editor().KivalasztoMod || m_kezdoSzam.isEmpty()) return;
    platform::ui::runAction([this] {
        master::MasterEditor& ed = editor();
        const auto options = platform::db::LocateOptions(platform::db::LocateOption::CaseInsensitive)
                             | platform::db::LocateOption::PartialKey;
        if (ed.query().locate(QStringLiteral("fokonyviszam"), m_kezdoSzam, options)) return;
        // Not on this page: through the filter, with the panel open.
        openFilterPanel();
        if (QLineEdit* f = filterEdit(QStringLiteral("fokonyviszam"))) {
            // The box is filled silently; the filter value and a single refresh follow explicitly.
            const QSignalBlocker block(f);
            f->setText(m_kezdoSzam);
        }
        ed.setFilterValue(QStringLiteral("fokonyviszam"), m_kezdoSzam);
        ed.Lap = 1;
        ed.Frissit();
        ed.query().first();
    });
}

void TfokonyviszamForm::FormClose()
{
    // Stopped before the base class closes the window, or a tick could open the list again.
    Timer_reconnect->stop();
    masters::MasterWindow::FormClose();
}
