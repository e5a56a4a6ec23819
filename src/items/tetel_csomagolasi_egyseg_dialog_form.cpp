/*
 * Lets the user edit a '|'-separated text of numbers as a list that puts itself in order. The
 * caller sets BemenoSzoveg before showing the dialog; FormShow fills the list from it, and each
 * add, delete or typed change leads to rendez, which rebuilds all the rows. EredmenySzoveg is
 * filled only when the dialog is accepted. The flag m_rendezes keeps changes made by the code
 * itself from starting another sort.
 */
#include "items/tetel_csomagolasi_egyseg_dialog_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "items/tetel_alrekordok.h"

Ttetel_csomagolasi_egyseg_dialogForm::Ttetel_csomagolasi_egyseg_dialogForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
{
    setObjectName(QStringLiteral("tetel_csomagolasi_egyseg_dialogForm"));
    setWindowTitle(QStringLiteral("Csomagolási egység"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    addWindowAction(NavInsert, "NavInsert", QStringLiteral("+"));
    addWindowAction(NavDelete, "NavDelete", QStringLiteral("-"));
    addWindowAction(Rogzites, "Rogzites", QStringLiteral("Rögzítés"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));

    auto* root = new QVBoxLayout(this);
    csegysegLista = new QListWidget(this);
    csegysegLista->setObjectName(QStringLiteral("csegysegLista"));
    // Six rows in sight.
    csegysegLista->setMinimumHeight(csegysegLista->fontMetrics().height() * 6 + 12);
    root->addWidget(csegysegLista, 1);
    auto* nav = new QToolBar(this);
    nav->addAction(NavInsert);
    nav->addAction(NavDelete);
    root->addWidget(nav);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(Rogzites);
    bar->addAction(Kilepes);
    root->addWidget(bar);

    connect(NavInsert, &QAction::triggered, this, [this] {
        // The new row is sorted in once its value is typed.
        m_rendezes = true;
        auto* item = new QListWidgetItem(QStringLiteral("0"), csegysegLista);
        // Changing the flags of an item already in the list raises itemChanged. Without the guard
        // rendez would clear the list and destroy this item while it is still used below.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        m_rendezes = false;
        csegysegLista->setCurrentItem(item);
        csegysegLista->editItem(item);
    });
    connect(NavDelete, &QAction::triggered, this, [this] {
        // Deleting an item also takes it out of the list; with no current row this deletes null,
        // which does nothing.
        delete csegysegLista->currentItem();
        rendez();
    });
    // Every changed row is a posted row: the list is sorted again.
    connect(csegysegLista, &QListWidget::itemChanged, this, [this](QListWidgetItem*) { rendez(); });
    connect(Rogzites, &QAction::triggered, this, [this] {
        // Taken before the dialog closes; after a rejection the text stays empty, as FormShow left
        // it.
        EredmenySzoveg = szoveg();
        accept();
    });
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    FormCreate();
}

QString Ttetel_csomagolasi_egyseg_dialogForm::szoveg() const
{
    QStringList parts;
    for (int i = 0; i < csegysegLista->count(); ++i) parts << csegysegLista->item(i)->text();
    return parts.join(u'|');
}

// Rebuilds the list from its own text, so rows 10, x and 5 become 0, 5 and 10. All items are
// replaced: pointers to them and the current row do not survive a call.
void Ttetel_csomagolasi_egyseg_dialogForm::rendez()
{
    if (m_rendezes) return;
    m_rendezes = true;
    const QString rendezett = items::csomagolasiEgysegRendezve(szoveg());
    csegysegLista->clear();
    if (!rendezett.isEmpty())
        for (const QString& v : rendezett.split(u'|')) {
            auto* item = new QListWidgetItem(v, csegysegLista);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
    m_rendezes = false;
}

void Ttetel_csomagolasi_egyseg_dialogForm::FormShow()
{
    // Each part comes in as a posted row: a number (0 when it is not one),
    // in ascending order.
    EredmenySzoveg.clear();
    // The raw parts go in with sorting held off; the rendez call at the end turns them into
    // sorted, editable numbers in one go.
    m_rendezes = true;
    csegysegLista->clear();
    if (!BemenoSzoveg.isEmpty())
        for (const QString& part : BemenoSzoveg.split(u'|')) new QListWidgetItem(part, csegysegLista);
    m_rendezes = false;
    rendez();
}
