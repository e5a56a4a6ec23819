/*
 * Builds and drives the controls that the analysis windows have in common: ticked lists, the
 * category filter, the picked partners, actions and their buttons. Data rows and list items are
 * tied by position alone, so raktarakFeltolt and jeloltSorok, like the three sequences in
 * PartnerListaResz, rely on the order staying the same. The two filter structs keep pointers to
 * widgets owned by their Qt parents, and epit() or lista() has to run before the methods that use
 * them. Button rows are made from actions, so the actions must exist first.
 */
#include "analyses/window/ablak_reszek.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include "analyses/kod_nevek.h"
#include "analyses/window/kereso_mezok.h"
#include "data/user_layouts.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/pick_partner.h"
#include "data/z_query.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/ui/action_boundary.h"

namespace analyses {

QListWidget* addCheckList(QWidget* parent, QBoxLayout* into, const QString& title, const QString& name)
{
    auto* box = new QGroupBox(title, parent);
    auto* l = new QVBoxLayout(box);
    auto* list = new QListWidget(box);
    list->setObjectName(name);
    l->addWidget(list);
    into->addWidget(box);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, list, [list](const QPoint& at) {
        QMenu menu(list);
        QAction* all = menu.addAction(QStringLiteral("Mindet kijelöli"));
        menu.addAction(QStringLiteral("Minden kijelölést töröl"));
        QAction* chosen = menu.exec(list->mapToGlobal(at));
        // exec() gives null when the menu is dismissed, and the ticks then stay as they are. Past
        // this point there are two possible actions, so anything other than `all` means untick.
        if (!chosen) return;
        for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(chosen == all ? Qt::Checked : Qt::Unchecked);
    });
    return list;
}

void addCheckItem(QListWidget* list, const QString& text, bool checked)
{
    // Passing the list to the constructor appends the item and gives the list ownership of it.
    auto* it = new QListWidgetItem(text, list);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    // Qt draws the check box once a check state has been set, so the unticked state has to be set
    // explicitly too.
    it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QList<JeloltSor> jeloltSorok(QList<JeloltSor> rows, const QListWidget* list)
{
    // Row i takes the tick of item i, so the list must still be in the order it was filled in. The
    // loop ends at the shorter side: with 5 rows and 3 items, the last two rows keep the tick they
    // came with.
    for (int i = 0; i < rows.size() && i < list->count(); ++i) rows[i].jelolt = list->item(i)->checkState() == Qt::Checked;
    return rows;
}

QList<JeloltSor> raktarakFeltolt(platform::db::Connection& db, QListWidget* list, TDM* engedelyezett)
{
    const SajatRaktar sajat = sajatRaktar(db);
    QString feltetel;
    QList<QPair<QString, QVariant>> params;
    // Without a data module the condition and its parameters stay empty, and aktivRaktarak gets no
    // restriction from here.
    if (engedelyezett) layoutsOf(*engedelyezett).get_engedelyezet_raktar_filter_sql(QStringLiteral("kod"), feltetel, params);
    QList<JeloltSor> rows = aktivRaktarak(db, feltetel, params);
    list->clear();
    for (JeloltSor& row : rows) {
        // The tick goes into the row as well as the item, so the returned rows match the list from
        // the start and can later be passed to jeloltSorok. If the user's own warehouse is not
        // among the rows, nothing is ticked.
        row.jelolt = row.kod == sajat.kod;
        addCheckItem(list, row.nev, row.jelolt);
    }
    // Set in both directions, so a refill can unlock a list that an earlier fill had locked.
    list->setEnabled(sajat.kotott == 0);
    return rows;
}

QPushButton* FajtaSzuroResz::epit(QWidget* parent, QObject* billentyuk)
{
    CheckBox_fajta = new QCheckBox(QStringLiteral("fajta szűrő:"), parent);
    CheckBox_fajta->setObjectName(QStringLiteral("CheckBox_fajta"));
    auto* gomb = new QPushButton(QStringLiteral("..."), parent);
    gomb->setObjectName(QStringLiteral("SpeedButton_Fajta"));
    for (size_t i = 0; i < Edit_Fajta.size(); ++i) {
        auto* e = new QLineEdit(parent);
        // Object names count from 1 while the array counts from 0: Edit_Fajta[0] is named
        // Edit_Fajta1.
        e->setObjectName(QStringLiteral("Edit_Fajta%1").arg(i + 1));
        e->setReadOnly(true);
        if (billentyuk) e->installEventFilter(billentyuk);
        Edit_Fajta[i] = e;
    }
    return gomb;
}

// Overwrites the six edits from the codes, so it has to be called after kod changes for the shown
// names to match.
void FajtaSzuroResz::nevek(platform::db::Connection* db)
{
    for (int i = 0; i < 6; ++i)
        Edit_Fajta[size_t(i)]->setText(
            kodNev(db, KodNev::TetelFajta, kod[size_t(i)]));
}

void FajtaSzuroResz::valaszt(platform::db::Connection* db)
{
    pick::PickRequest req;
    for (int i = 0; i < 6; ++i) req.presets.insert(QStringLiteral("fajta%1").arg(i + 1), kod[size_t(i)]);
    const pick::PickResult r = pick::FajtaPicker::pick(req);
    for (int i = 0; i < 6; ++i) {
        const QString key = QStringLiteral("fajta%1").arg(i + 1);
        // A level that is missing or empty in the result keeps its old code. With fajta1 = "7" and
        // fajta2 = "", kod[0] becomes 7 and kod[1] is unchanged.
        if (r.extras.contains(key) && !r.extras.value(key).toString().isEmpty())
            kod[size_t(i)] = r.extras.value(key).toInt();
    }
    nevek(db);
    CheckBox_fajta->setChecked(true);
}

void fajtaSzuroOlvas(const QCheckBox* box, const std::array<QLineEdit*, 6>& edits, bool& jelolt, std::array<QString, 6>& nevek)
{
    // The names are read whether or not the box is ticked; the tick travels separately in jelolt.
    jelolt = box->isChecked();
    for (size_t i = 0; i < edits.size(); ++i) nevek[i] = edits[i]->text();
}

void FajtaSzuroResz::toSzuro(ErtekesitesSzuro& sz) const { fajtaSzuroKitolt(sz, CheckBox_fajta, kod, Edit_Fajta); }

QListWidget* PartnerListaResz::lista(QWidget* parent, QObject* szuro)
{
    ListBox_partner_nev = new QListWidget(parent);
    ListBox_partner_nev->setObjectName(QStringLiteral("ListBox_partner_nev"));
    ListBox_partner_nev->setToolTip(QStringLiteral("Delete - kijelölt tétel törlése\r\nBackspace - teljes törlés"));
    if (szuro) ListBox_partner_nev->installEventFilter(szuro);
    return ListBox_partner_nev;
}

void PartnerListaResz::valaszt(platform::db::Connection* db)
{
    pick::PartnerPickRequest req;
    req.partnerTipusIndex = -1;
    req.hasznalatbanIndex = 0;
    const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
    if (!r.picked()) return;
    // A single pick may arrive without the list of codes, so it is wrapped in a one-element list
    // and the loop below serves both cases.
    const QStringList codes = r.KivalasztottKodok.isEmpty() ? QStringList{r.KivalasztottKod} : r.KivalasztottKodok;
    for (int i = 0; i < codes.size(); ++i) {
        const int kod = codes[i].toInt();
        // The names may be fewer than the codes. With codes 5 and 8 and one name, partner 5 takes
        // that name and the name of 8 is looked up.
        const QString nev = i < r.KivalasztottNevek.size()
                                ? r.KivalasztottNevek[i]
                                : kodNev(db, KodNev::Partner, kod);
        // The code, the name and the list item are appended in the same pass, which keeps one
        // index valid for all three; Delete in billentyu() depends on it.
        kodok << kod;
        nevek << nev;
        ListBox_partner_nev->addItem(nev);
    }
}

void PartnerListaResz::torol()
{
    kodok.clear();
    nevek.clear();
    ListBox_partner_nev->clear();
}

bool PartnerListaResz::billentyu(int key, platform::db::Connection* db)
{
    if (key == Qt::Key_F2) {
        valaszt(db);
        return true;
    }
    if (key == Qt::Key_Delete) {
        const int row = ListBox_partner_nev->currentRow();
        // currentRow() is -1 when nothing is selected. The key still counts as handled then, but
        // nothing is removed.
        if (row >= 0 && row < kodok.size()) {
            kodok.removeAt(row);
            nevek.removeAt(row);
            // takeItem() detaches the item and hands its ownership to the caller, hence the
            // delete.
            delete ListBox_partner_nev->takeItem(row);
        }
        return true;
    }
    if (key == Qt::Key_Backspace) {
        torol();
        return true;
    }
    return false;
}

void tetelValaszt(platform::db::Connection* db, int& kod, QLineEdit* edit)
{
    kodValaszt<pick::TetelPicker>(db, KodNev::Tetel, kod, edit);
}

bool partnerKodValaszt(platform::db::Connection* db, int& kod, QLineEdit* edit)
{
    if (!pick::partnerKod(kod)) return false;
    edit->setText(kodNev(db, KodNev::Partner, kod));
    return true;
}

void homokoraAlatt(const std::function<void()>& futtat)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor puts the cursor back on a normal return and on an exception alike. Qt stacks
    // override cursors, so one restore per set also keeps nested calls balanced.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    futtat();
}

QAction* ablakAkcio(QWidget* w, QAction*& action, const char* name, const QString& caption, std::function<void()> futtat)
{
    action = new QAction(caption, w);
    action->setObjectName(QString::fromLatin1(name));
    w->addAction(action);
    // An empty futtat leaves the action unconnected, for callers that connect it themselves, as
    // segitsegKilepes does for Kilepes.
    if (futtat) QObject::connect(action, &QAction::triggered, w, platform::ui::guarded(std::move(futtat)));
    return action;
}

void segitsegKilepes(QDialog* w, QAction*& segitseg, QAction*& kilepes, int sugoOldal)
{
    ablakAkcio(w, segitseg, "Segitseg", QStringLiteral("Segítség"), [sugoOldal] {
        if (sugoOldal > 0) IniFunct::ShowHelpPage(sugoOldal);
        else IniFunct::ShowHelpMain();
    });
    segitseg->setShortcut(Qt::Key_F1);
    ablakAkcio(w, kilepes, "Kilepes", QStringLiteral("Kilépés"), {});
    QObject::connect(kilepes, &QAction::triggered, w, [w] { w->reject(); });
}

void addGombsor(QWidget* parent, QBoxLayout* into, const QList<QAction*>& actions, QAction* stretchAfter)
{
    auto* row = new QHBoxLayout;
    for (QAction* a : actions) {
        auto* b = new QPushButton(a->text(), parent);
        b->setObjectName(a->objectName() + QStringLiteral("Button"));
        // Push buttons in a dialog are auto-default in Qt, so without this Enter in an edit could
        // press one of them.
        b->setAutoDefault(false);
        // enabledChanged reports later changes alone, so the starting state has to be copied here.
        b->setEnabled(a->isEnabled());
        QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
        QObject::connect(a, &QAction::enabledChanged, b, &QPushButton::setEnabled);
        row->addWidget(b);
        // With the default null stretchAfter no action matches and no gap is added.
        if (a == stretchAfter) row->addStretch();
    }
    into->addLayout(row);
}

bool elutasit(const QString& uzenet, QWidget* mezo)
{
    // False lets the caller go on with the run; true tells it to stop.
    if (uzenet.isEmpty()) return false;
    IniFunct::ShowBox(uzenet, IniFunct::DialogCaption());
    mezo->setFocus();
    return true;
}

AblakKeret ablakKeret(QWidget* w)
{
    AblakKeret k;
    // This becomes the layout of w itself, so w must not have one already.
    k.kulso = new QVBoxLayout(w);
    k.felso = new QHBoxLayout;
    k.kulso->addLayout(k.felso);
    k.bal = new QVBoxLayout;
    k.felso->addLayout(k.bal);
    return k;
}

void listaGombsor(QDialog* w, QBoxLayout* into, QAction*& nyomtatas, QAction*& segitseg, QAction*& kilepes,
                  std::function<void()> elonezet, int sugoOldal)
{
    ablakAkcio(w, nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"), std::move(elonezet));
    segitsegKilepes(w, segitseg, kilepes, sugoOldal);
    // The list copies the three pointers, so both calls above must have filled them first.
    addGombsor(w, into, {nyomtatas, segitseg, kilepes});
}

} // namespace analyses
