/*
 * Lets one user's set-up be copied onto another user. FormShow fills both combo boxes from the
 * same list, with the name as the text and the user id as the item data, so it has to run before
 * BitBtn1Click can read the two ids. The form keeps a reference to the data module and asks it for
 * the main connection at each database step.
 */
#include "settings/window/alap_masolas_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/lang_service.h"
#include "data/ini_funct_settings.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "settings/beallitas_masolas.h"

TAlap_masolasForm::TAlap_masolasForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Alap_masolasForm"));
    setWindowTitle(QStringLiteral("Beállítások másolása"));
    SetEnterMovesFocus(true);
    auto* root = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("A cél munkatárs gyorsindító gombjai, táblázat- és listabeállításai, menüi, "
                                           "működési beállításai és jogai a forrás munkatárséval cserélődnek le."),
                            this);
    note->setWordWrap(true);
    root->addWidget(note);
    auto* form = new QFormLayout;
    RxLookupEditUserId_Forras = new QComboBox(this);
    RxLookupEditUserId_Forras->setObjectName(QStringLiteral("RxLookupEditUserId_Forras"));
    RxLookupEditUserId_Cel = new QComboBox(this);
    RxLookupEditUserId_Cel->setObjectName(QStringLiteral("RxLookupEditUserId_Cel"));
    form->addRow(QStringLiteral("Forrás munkatárs:"), RxLookupEditUserId_Forras);
    form->addRow(QStringLiteral("Cél munkatárs:"), RxLookupEditUserId_Cel);
    root->addLayout(form);
    BitBtn1 = new QPushButton(QStringLiteral("Másolás indítása"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // A push button in a dialog is auto-default, so without this Enter in a combo box could start
    // the copy instead of moving the focus.
    BitBtn1->setAutoDefault(false);
    auto* exit = new QPushButton(QStringLiteral("Kilépés"), this);
    exit->setObjectName(QStringLiteral("KilepesButton"));
    exit->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(exit);
    root->addLayout(buttons);
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    // The button triggers the action instead of calling reject() itself, so both ways of leaving
    // share one handler.
    connect(exit, &QPushButton::clicked, Kilepes, &QAction::trigger);
    connect(BitBtn1, &QPushButton::clicked, this, platform::ui::guarded([this] { BitBtn1Click(); }));
}

void TAlap_masolasForm::FormShow()
{
    std::vector<std::pair<QString, QString>> users;
    platform::ui::runAction([&] { users = settings::BeallitasMasolas(mainConnectionOf(m_dm)).munkatarsak(); });
    for (QComboBox* c : {RxLookupEditUserId_Forras, RxLookupEditUserId_Cel}) {
        c->clear();
        for (const auto& [userid, nev] : users) c->addItem(nev, userid);
    }
    RxLookupEditUserId_Forras->setCurrentIndex(users.empty() ? -1 : 0);
    // Adding the first item to an empty combo box selects it, so the target has to be cleared
    // explicitly. Until a target is picked, currentData() is invalid and BitBtn1Click reads an
    // empty id.
    RxLookupEditUserId_Cel->setCurrentIndex(-1);
}

void TAlap_masolasForm::BitBtn1Click()
{
    const QString forras = RxLookupEditUserId_Forras->currentData().toString();
    const QString cel = RxLookupEditUserId_Cel->currentData().toString();
    // The first id is the logged-in user who runs the copy, not one of the two chosen. A false
    // result ends here without the closing message.
    if (!settings::BeallitasMasolas(mainConnectionOf(m_dm)).masol(IniFunct::MainTable.UserId, forras, cel)) return;
    QString text;
    langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("kesz"), text, QStringLiteral("Kész."));
    platform::ui::showMessage(text);
}
