#include "tax/window/abev_nyomtatvanyok_mezoi_form.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/dm.h"
#include "data/ini_funct_text.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "tax/abev_fields.h"

namespace tax {

using platform::ui::guarded;

Tabev_nyomtatvanyok_mezoiForm::Tabev_nyomtatvanyok_mezoiForm(QWidget* parent) : LumaroForm(parent)
{
    setObjectName(QStringLiteral("abev_nyomtatvanyok_mezoiForm"));
    setWindowTitle(QStringLiteral("ABEV (ANyK) nyomtatványok mezőértékei"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* root = new QVBoxLayout(this);
    addWindowAction(Rogzites, "Rogzites", QStringLiteral("Rögzítés"));
    addWindowAction(Frissit, "Frissit", QStringLiteral("Frissit"))->setShortcut(Qt::Key_F12);
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    addWindowAction(Mezok_frissitese, "Mezok_frissitese", QStringLiteral("Mezők frissítése"));
    addWindowAction(Torles, "Torles", QStringLiteral("Tétel törlés"));
    connect(Rogzites, &QAction::triggered, this, guarded([this] { RogzitesExecute(); }));
    connect(Frissit, &QAction::triggered, this, guarded([this] { FrissitExecute(); }));
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);
    connect(Mezok_frissitese, &QAction::triggered, this, guarded([this] { Mezok_frissiteseExecute(); }));
    connect(Torles, &QAction::triggered, this, guarded([this] { TorlesExecute(); }));
    auto* bar = new QToolBar(this);
    for (QAction* a : {Rogzites, Frissit, Mezok_frissitese, Kilepes}) bar->addAction(a);
    root->addWidget(bar);

    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Nyomtatvány név:"), this));
    Edit_Nev = new QLineEdit(this);
    Edit_Nev->setObjectName(QStringLiteral("Edit_Nev"));
    Edit_Nev->installEventFilter(this);
    filter->addWidget(Edit_Nev);
    root->addLayout(filter);

    auto* body = new QHBoxLayout;
    DBGridMAIN = new QListWidget(this);
    DBGridMAIN->setObjectName(QStringLiteral("DBGridMAIN"));
    DBGridMAIN->installEventFilter(this);
    body->addWidget(DBGridMAIN, 1);
    ValueListEditor1 = new QTableWidget(0, 2, this);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("Mező neve"), QStringLiteral("Mező értéke")});
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    ValueListEditor1->verticalHeader()->hide();
    body->addWidget(ValueListEditor1, 2);
    root->addLayout(body, 1);
    // Another form discards what was typed and not saved.
    connect(DBGridMAIN, &QListWidget::currentRowChanged, this, guarded([this](int) { loadValues(); }));
    connect(ValueListEditor1, &QTableWidget::itemChanged, this, [this] {
        if (!m_loading) setEdited(true);
    });
    resize(800, 500);
    setEdited(false);
    FormCreate();
}

void Tabev_nyomtatvanyok_mezoiForm::setEdited(bool edited)
{
    Rogzites->setEnabled(edited);
    Kilepes->setEnabled(!edited);
}

int Tabev_nyomtatvanyok_mezoiForm::CurrentKod() const
{
    const QListWidgetItem* item = DBGridMAIN->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

bool Tabev_nyomtatvanyok_mezoiForm::SelectForm(const QString& name)
{
    const QList<QListWidgetItem*> found = DBGridMAIN->findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    DBGridMAIN->setCurrentItem(found.first());
    return true;
}

void Tabev_nyomtatvanyok_mezoiForm::FrissitExecute()
{
    const int kod = CurrentKod();
    // The typed text begins the name, as a value: its wildcards are its own.
    const platform::db::Result r = TDM::instance().ZConnection.exec(
        QStringLiteral("SELECT kod, nev FROM _abev WHERE upper(nev) LIKE upper($1) ORDER BY nev, kod"),
        {IniFunct::EscapeLike(Edit_Nev->text()) + u'%'});
    const QSignalBlocker block(DBGridMAIN);
    DBGridMAIN->clear();
    int current = r.rowCount() > 0 ? 0 : -1;
    for (int i = 0; i < r.rowCount(); ++i) {
        auto* item = new QListWidgetItem(r.asString(i, 1), DBGridMAIN);
        item->setData(Qt::UserRole, r.asInteger(i, 0));
        if (r.asInteger(i, 0) == kod) current = i;
    }
    DBGridMAIN->setCurrentRow(current);
    loadValues();
}

void Tabev_nyomtatvanyok_mezoiForm::loadValues()
{
    m_loading = true;
    const QStringList lines = CurrentKod() ? AbevValues(TDM::instance(), CurrentKod()) : QStringList();
    ValueListEditor1->setRowCount(int(lines.size()));
    for (int i = 0; i < int(lines.size()); ++i) {
        auto* name = new QTableWidgetItem(lines[i].section(u'=', 0, 0));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        ValueListEditor1->setItem(i, 0, name);
        ValueListEditor1->setItem(i, 1, new QTableWidgetItem(lines[i].section(u'=', 1)));
    }
    m_loading = false;
    setEdited(false);
}

QStringList Tabev_nyomtatvanyok_mezoiForm::Values() const
{
    QStringList out;
    for (int i = 0; i < ValueListEditor1->rowCount(); ++i)
        out << ValueListEditor1->item(i, 0)->text() + u'=' + ValueListEditor1->item(i, 1)->text();
    return out;
}

void Tabev_nyomtatvanyok_mezoiForm::RogzitesExecute()
{
    if (CurrentKod() == 0) return;
    SaveAbevValues(TDM::instance(), CurrentKod(), Values());
    setEdited(false);
}

void Tabev_nyomtatvanyok_mezoiForm::Mezok_frissiteseExecute()
{
    SyncAbevForms(TDM::instance());
    FrissitExecute();
}

void Tabev_nyomtatvanyok_mezoiForm::TorlesExecute()
{
    const int kod = CurrentKod();
    if (kod == 0) return;
    if (platform::ui::askQuestion(AbevDeleteQuestion(), {}, platform::ui::DialogButtons(platform::ui::DialogButton::Yes)
                                                                | platform::ui::DialogButton::No,
                                  platform::ui::DialogButton::No)
        != platform::ui::DialogButton::Yes)
        return;
    DeleteAbevForm(TDM::instance(), kod);
    FrissitExecute();
}

void Tabev_nyomtatvanyok_mezoiForm::FormShow()
{
    IniFunct::SetFormAppearance(this);
    Mezok_frissiteseExecute();
}

void Tabev_nyomtatvanyok_mezoiForm::closeEvent(QCloseEvent* e)
{
    if (!Kilepes->isEnabled()
        && platform::ui::askQuestion(QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog "
                                                    "járni.\rJóváhagyja a tranzakció megszakítását?"),
                                     QStringLiteral("Folyamatban lévő tranzakció"),
                                     platform::ui::DialogButtons(platform::ui::DialogButton::Yes)
                                         | platform::ui::DialogButton::No,
                                     platform::ui::DialogButton::No)
               != platform::ui::DialogButton::Yes) {
        e->ignore();
        return;
    }
    LumaroForm::closeEvent(e);
}

bool Tabev_nyomtatvanyok_mezoiForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == Edit_Nev && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            platform::ui::runAction([this] { FrissitExecute(); });
            return true;
        }
        if (watched == DBGridMAIN && key->key() == Qt::Key_Delete) {
            platform::ui::runAction([this] { TorlesExecute(); });
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace tax
