/*
 * Builds the widgets of a category filter block and, separately, runs the category picker over a
 * set of six codes. The two functions share no state: the caller keeps both the returned widget
 * pointers and the code array, and neither function writes a category name into the edits.
 */
#include "items/fajta_szuro_panel.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/pick_contract.h"

namespace items {

FajtaSzuroPanel addFajtaSzuroPanel(QWidget* host, QVBoxLayout* into, QObject* keyFilter)
{
    FajtaSzuroPanel p;
    p.CheckBox_fajta = new QCheckBox(QStringLiteral("fajta szűrő:"), host);
    p.CheckBox_fajta->setObjectName(QStringLiteral("CheckBox_fajta"));
    into->addWidget(p.CheckBox_fajta);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto* e = new QLineEdit(host);
        e->setObjectName(QStringLiteral("Edit_Fajta%1").arg(i + 1));
        e->setReadOnly(true);
        e->installEventFilter(keyFilter);
        p.Edit_Fajta[size_t(i)] = e;
        // Three edits to a row: i = 4 lands in row 1, column 1. That leaves column 3 of row 0 free
        // for the button.
        grid->addWidget(e, i / 3, i % 3);
    }
    p.Button_fajta = new QToolButton(host);
    p.Button_fajta->setObjectName(QStringLiteral("Button_fajta"));
    p.Button_fajta->setText(QStringLiteral("..."));
    p.Button_fajta->setToolTip(QStringLiteral("Fajta törzs"));
    grid->addWidget(p.Button_fajta, 0, 3);
    into->addLayout(grid);
    return p;
}

bool fajtaKodValasztas(std::array<int, 6>& kodok)
{
    pick::PickRequest req;
    for (int i = 0; i < 6; ++i) req.presets.insert(QStringLiteral("fajta%1").arg(i + 1), kodok[size_t(i)]);
    const pick::PickResult r = pick::FajtaPicker::pick(req);
    bool valtozott = false;
    for (int i = 0; i < 6; ++i) {
        const QString v = r.extras.value(QStringLiteral("fajta%1").arg(i + 1)).toString();
        // A level that comes back empty keeps its old code, while a returned "0" is not empty and
        // does overwrite it.
        if (v.isEmpty()) continue;
        kodok[size_t(i)] = v.toInt();
        // Set for a returned level even when its code equals the one already held.
        valtozott = true;
    }
    return valtozott;
}

} // namespace items
