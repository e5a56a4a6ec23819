/*
 * Maintains the property catalogue on top of the shared master form, which is driven by a profile
 * and a set of hooks. Deleting is a two-step exchange: one hook counts the items using the row and
 * asks about them, a later one removes those occurrences. The answer travels between them in a
 * flag owned by the form. Picking hands over the row's value mask along with its code.
 */
#include "items/tetel_tulajdonsagok_form.h"

#include <QtWidgets/QLineEdit>

#include "data/windows/picker_row.h"
#include "items/rules/item_profiles.h"
#include "items/rules/item_reads.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;

MasterProfile Ttetel_tulajdonsagokForm::Profile() { return items::tetelTulajdonsagokProfile(); }

master::MasterHooks Ttetel_tulajdonsagokForm::Hooks(bool* elofordulasokTorlese)
{
    master::MasterHooks h;
    h.pickExtras = [](master::MasterEditor& ed) {
        return QVariantMap{
            {QStringLiteral("KivalasztottMaszk"), ed.query().fieldByName(QStringLiteral("ertek_maszk")).asString()}};
    };
    // Asked after the right, before the standard question; nothing is
    // deleted until both are answered.
    h.undeletableRow = [elofordulasokTorlese](master::MasterEditor& ed) {
        *elofordulasokTorlese = false;
        const qint64 n
            = items::tulajdonsagElofordulasok(ed.connection(), ed.query().fieldByName(QStringLiteral("kod")).value());
        // An unused property skips the extra question; the flag was cleared above, so a yes left
        // over from an earlier, abandoned delete cannot carry over to this row.
        if (n <= 0) return QString();
        if (platform::ui::askQuestion(QStringLiteral("Ez a tulajdonság ") + QString::number(n)
                                          + QStringLiteral(" tételnél használatban van!\nTörölni kívánja ezeket az "
                                                           "előfordulásokat is?"),
                                      QStringLiteral("Használatban lévő tulajdonság"))
            != platform::ui::DialogButton::Yes)
            throw platform::db::SilentAbort();
        *elofordulasokTorlese = true;
        // The empty text reports no obstacle, so the delete goes on. Answering anything but yes
        // has already thrown, which keeps the property as well as its occurrences.
        return QString();
    };
    // Works on the connection it is handed rather than the editor's own, so that the occurrences
    // go in the same transaction as the property row.
    h.beforeDelete = [elofordulasokTorlese](master::MasterEditor& ed, platform::db::Connection& conn) {
        if (!*elofordulasokTorlese) return;
        *elofordulasokTorlese = false;
        items::tulajdonsagElofordulasokTorlese(conn, ed.query().fieldByName(QStringLiteral("kod")).value());
    };
    return h;
}

// The base is built before the flag's own initialiser runs, so the hooks may only store its
// address at this point; a value written during base construction would be overwritten with false.
Ttetel_tulajdonsagokForm::Ttetel_tulajdonsagokForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, Profile(), Hooks(&m_elofordulasokTorlese), parent, conn)
{
    auto& q = editor().query();
    TulajdonsagEdit = dmwindows::boundLineEdit(editor(), this, QStringLiteral("tulajdonsag"), QStringLiteral("FirstField"));
    addEditRow(QStringLiteral("Tulajdonság:"), TulajdonsagEdit, QStringLiteral("tulajdonsag"));
    MegjegyzesEdit = dmwindows::boundLineEdit(editor(), this, QStringLiteral("megjegyzes"), QStringLiteral("MegjegyzesEdit"));
    addEditRow(QStringLiteral("Megjegyzés:"), MegjegyzesEdit, QStringLiteral("megjegyzes"));
    KodEdit = new QLineEdit(this);
    KodEdit->setObjectName(QStringLiteral("KodEdit"));
    KodEdit->setReadOnly(true);
    KodEdit->setFocusPolicy(Qt::NoFocus);
    platform::ui::bindLineEdit(KodEdit, &q, QStringLiteral("kod"));
    addEditRow(QStringLiteral("Kód:"), KodEdit, QStringLiteral("kod"));
    // Copies the mask out of the pick's extras, so a caller can read it from the form without
    // knowing the key.
    connect(&editor(), &master::MasterEditor::picked, this,
            [this] { KivalasztottMaszk = editor().KivalasztottExtras.value(QStringLiteral("KivalasztottMaszk")).toString(); });
}
