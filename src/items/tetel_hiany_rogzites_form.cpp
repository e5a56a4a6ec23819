/*
 * Collects the warehouse and note for one item's shortage and hands both to the caller without
 * storing anything. rogzites sets the item code and runs the dialog modally, FormShow fills the
 * fields from the lookups, and the accept or reject behind the actions decides whether values go
 * back. RaktarKod is the shared state: the picker and FormShow change it, and the name, the note
 * and the result all depend on it.
 */
#include "items/tetel_hiany_rogzites_form.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/pick_code.h"
#include "data/windows/action_button.h"
#include "items/rules/item_reads.h"
#include "platform/ui/action_boundary.h"

using platform::ui::guarded;

namespace items {

Ttetel_hiany_rogzitesForm::Ttetel_hiany_rogzitesForm(TDM& dm, QWidget* parent) : LumaroForm(dm, parent), m_dm(dm)
{
    setObjectName(QStringLiteral("tetel_hiany_rogzitesForm"));
    setWindowTitle(QStringLiteral("Tétel hiány rögzítés"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    root->addLayout(form);
    Edit_tetel_nev = new QLineEdit(this);
    Edit_tetel_nev->setObjectName(QStringLiteral("Edit_tetel_nev"));
    Edit_tetel_nev->setReadOnly(true);
    Edit_tetel_nev->setFocusPolicy(Qt::NoFocus);
    form->addRow(QStringLiteral("Tétel:"), Edit_tetel_nev);
    auto* raktar = new QHBoxLayout;
    Edit_raktar = new QLineEdit(this);
    Edit_raktar->setObjectName(QStringLiteral("Edit_raktar"));
    Edit_raktar->setReadOnly(true);
    Edit_raktar->setFocusPolicy(Qt::NoFocus);
    Button_raktar = new QPushButton(QStringLiteral("Raktár"), this);
    Button_raktar->setObjectName(QStringLiteral("Button_raktar"));
    // As an auto-default button in a QDialog, this one could take an Enter pressed in the note
    // field and open the warehouse picker.
    Button_raktar->setAutoDefault(false);
    raktar->addWidget(Edit_raktar, 1);
    raktar->addWidget(Button_raktar);
    form->addRow(QStringLiteral("Raktár:"), raktar);
    Edit_megjegyzes = new QLineEdit(this);
    Edit_megjegyzes->setObjectName(QStringLiteral("Edit_megjegyzes"));
    Edit_megjegyzes->installEventFilter(this);
    form->addRow(QStringLiteral("Megjegyzés:"), Edit_megjegyzes);

    addWindowAction(Rogzites, "Rogzites", QStringLiteral("Rögzítés (F10)"));
    Rogzites->setShortcut(Qt::Key_F10);
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    auto* buttons = new QHBoxLayout;
    for (QAction* a : {Rogzites, Kilepes, Segitseg})
        buttons->addWidget(dmwindows::actionButton(this, a, QStringLiteral("Button_") + a->objectName()));
    root->addLayout(buttons);
    connect(Rogzites, &QAction::triggered, this, &QDialog::accept);
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    connect(Segitseg, &QAction::triggered, this, [] { IniFunct::ShowHelpMain(); });
    // A picked warehouse does not reload the note.
    connect(Button_raktar, &QPushButton::clicked, this, guarded([this] {
        if (pick::kodValaszt<pick::RaktarPicker>(RaktarKod)) raktarNev();
    }));
}

void Ttetel_hiany_rogzitesForm::raktarNev()
{
    // With code 0 the lookup is skipped and the untouched info gives the name shown, so no
    // warehouse is looked up when none is chosen.
    TRaktarInfo info;
    if (RaktarKod != 0) lookupsOf(m_dm).GetRaktarInfo(RaktarKod, info);
    Edit_raktar->setText(info.nev);
}

void Ttetel_hiany_rogzitesForm::FormShow()
{
    // The exclusive warehouse is only a fallback: a RaktarKod already set wins, and if both are 0
    // the window opens without a warehouse.
    if (RaktarKod == 0) {
        const int kizarolagos = kizarolagosRaktar(mainConnectionOf(m_dm)).kod;
        if (kizarolagos != 0) RaktarKod = kizarolagos;
    }
    raktarNev();
    Edit_tetel_nev->setText(tetelNevSor2(m_dm, TetelKod));
    // Must follow the fallback above, because the stored note is looked up by warehouse and item
    // together.
    const QString megjegyzes = hianyMegjegyzes(m_dm, RaktarKod, TetelKod);
    Edit_megjegyzes->setText(megjegyzes);
    Edit_megjegyzes->setFocus();
}

// The two output arguments are written only on accept, so a cancelled dialog leaves the caller's
// values alone. A warehouse picked before cancelling still stays in RaktarKod.
bool Ttetel_hiany_rogzitesForm::rogzites(int tetelKod, int& raktarKod, QString& megjegyzes)
{
    TetelKod = tetelKod;
    if (exec() != QDialog::Accepted) return false;
    raktarKod = RaktarKod;
    megjegyzes = Edit_megjegyzes->text();
    return true;
}

bool Ttetel_hiany_rogzitesForm::EscapeKey()
{
    Kilepes->trigger();
    return true;
}

// The selection waits for the next event loop turn, because the line edit handles the focus event
// after this filter and could change the selection again.
bool Ttetel_hiany_rogzitesForm::eventFilter(QObject* watched, QEvent* event)
{
    // The note's text is selected when it gets the focus.
    if (watched == Edit_megjegyzes && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, Edit_megjegyzes, [e = Edit_megjegyzes] { e->selectAll(); });
    return LumaroForm::eventFilter(watched, event);
}

} // namespace items
