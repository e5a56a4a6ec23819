// The partner window's tool bars, its grid's pop-up menu and the actions that
// hand the current partner (and the selected ones) to other windows.

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include "data/ini_funct_nyomtatvany.h"
#include "data/ini_funct_settings.h"
#include "partners/partner_actions.h"
#include "partners/partner_form.h"
#include "partners/partner_sublist.h"
#include "platform/db/query.h"
#include "platform/ui/action_boundary.h"

using platform::ui::guarded;

namespace partners {

namespace {

// Builds the partner window's commands, places them in the tool bars and the grid's menu, and runs
// them. A triggered action reads the current row at that moment and passes its code to a
// PartnerMuveletek made for that one call, so no partner is remembered between clicks. The letter
// and envelope commands also pass the grid's selected codes, while the mailing buttons add the
// current row of the contact sub-list. That sub-list's signals also decide when the e-mail button
// can be pressed. The base window's actions, the sheet's tabs and the contact sub-list must exist
// before the building step runs.
struct IratkezeloBejegyzes {
    const char* caption;
    int fajta; // 0: a separator
};

// "Iratkezelő": the document entries, by the document kind each opens.
const IratkezeloBejegyzes kIratkezelo[] = {
    {"Számlák", 5},           {"Előlegszámla", 16}, {"Profroma számlák", 9}, {"-", 0}, {"Szállító levelek", 4},
    {"Nyugta kísérők", 3},    {"-", 0},             {"Felvásárlási jegyek", 14}, {"-", 0},
};

} // namespace

// Reads the code from the row the editor's query stands on. A closed or empty query gives 0, and
// the handlers here pass that 0 on without testing it, so whatever receives the code has to deal
// with "no partner".
int TPartnerForm::currentKod() const
{
    auto& q = editor().query();
    if (!q.isActive() || q.isEmpty()) return 0;
    return q.fieldByName(QStringLiteral("kod")).asInteger();
}

// Meant to run once per window: a second run would append the document entries to Szmlk1 again and
// connect the contact signals twice.
void TPartnerForm::buildPartnerActions()
{
    addWindowAction(Szerzodesek, "Szerzodesek", QStringLiteral("Szerződések"));
    addWindowAction(Esemeny, "Esemeny", QStringLiteral("Eseménynapló"));
    addWindowAction(Nyomtatvany_felhasznalas, "Nyomtatvany_felhasznalas", QStringLiteral("Nyomtatvány felhasználás"));
    addWindowAction(Projektek, "Projektek", QStringLiteral("Projektek"));
    addWindowAction(Kapcsoltfjlok1, "Kapcsoltfjlok1", QStringLiteral("Kapcsolt fájlok"));
    addWindowAction(Foglalstblavisszaigazolsokbl1, "Foglalstblavisszaigazolsokbl1",
                    QStringLiteral("Foglalás tábla (visszaigazolásokból)"));
    addWindowAction(Egyedilevlkszts1, "Egyedilevlkszts1", QStringLiteral("Egyedi levél írás"));
    addWindowAction(Krlevlnyomtats1, "Krlevlnyomtats1", QStringLiteral("Körlevél nyomtatás"));
    addWindowAction(BoritekNyomtatas, "BoritekNyomtatas", QStringLiteral("Boríték nyomtatás"));
    // Registered as "Import", not under its field name as the actions above are, so a search by
    // name has to use that string.
    addWindowAction(PartnerImport, "Import", QStringLiteral("Adatok importálása külső fájlból"));
    Projektek->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    Foglalstblavisszaigazolsokbl1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    for (QAction* a : {Projektek, Foglalstblavisszaigazolsokbl1}) a->setShortcutContext(Qt::WindowShortcut);
    Ujtetel->setText(QStringLiteral("Újtétel"));

    // Connects an action to one member of PartnerAblakok, given as a pointer to member. The member
    // is read when the action fires, not while connecting, and so is the partner code. The name is
    // captured by value because the handler outlives this call.
    auto open = [this](QAction* a, const char* hook, PartnerAblakok::Open PartnerAblakok::*slot) {
        const QString name = QString::fromLatin1(hook);
        connect(a, &QAction::triggered, this, guarded([this, name, slot] {
                    PartnerMuveletek(m_dm).megnyit(name, partnerAblakok().*slot, currentKod());
                }));
    };
    open(Szerzodesek, "szerzodesek", &PartnerAblakok::szerzodesek);
    open(Projektek, "projektek", &PartnerAblakok::projektek);
    open(Kapcsoltfjlok1, "kapcsoltFajlok", &PartnerAblakok::kapcsoltFajlok);
    open(Foglalstblavisszaigazolsokbl1, "foglalasok", &PartnerAblakok::foglalasok);
    open(Egyedilevlkszts1, "egyediLevel", &PartnerAblakok::egyediLevel);
    connect(Esemeny, &QAction::triggered, this, guarded([this] { EsemenyClick(); }));
    connect(Nyomtatvany_felhasznalas, &QAction::triggered, this,
            guarded([this] { IniFunct::PrintNyomtatvany(m_dm, currentKod(), 0); }));
    connect(Krlevlnyomtats1, &QAction::triggered, this, guarded([this] { Krlevlnyomtats1Click(); }));
    connect(BoritekNyomtatas, &QAction::triggered, this, guarded([this] { BoritekNyomtatasClick(); }));
    connect(PartnerImport, &QAction::triggered, this, guarded([this] { PartnerMuveletek(m_dm).import(); }));
    // The partner list report, with the filters as the panel shows them.
    disconnect(Nyomtatas, &QAction::triggered, this, nullptr);
    // The earlier connections from Nyomtatas to this form are cut just above; otherwise one click
    // would run the old handler as well as this one.
    connect(Nyomtatas, &QAction::triggered, this, guarded([this] {
                // The panel may have changed since the list was last loaded, so the filters are
                // read again before the report gets them.
                readFilters();
                PartnerMuveletek(m_dm).partnerLista(m_list.filter);
            }));

    // The tool bars: captions on the left, icons on the right (right to left).
    if (auto* left = findChild<QToolBar*>(QStringLiteral("ActionToolBar1"))) {
        // Takes out what the bar already held, so that only the actions listed here appear, in
        // this order.
        left->clear();
        for (QAction* a : {Ujtetel, Torles, Nyomtatas, Szerzodesek, Visszavonas, Kivalaszt}) left->addAction(a);
    }
    if (auto* right = findChild<QToolBar*>(QStringLiteral("ActionToolBar2"))) {
        right->clear();
        for (QAction* a : {Kilepes, Segitseg, Frissit, Becsuk, Kinyit}) {
            right->addAction(a);
            // The bar creates the button inside addAction, so it can only be looked up afterwards.
            // Kilepes shows its caption alone, the other four their icon alone.
            if (auto* b = qobject_cast<QToolButton*>(right->widgetForAction(a)))
                b->setToolButtonStyle(a == Kilepes ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        }
    }

    // The grid's pop-up menu.
    PopupMenu->clear();
    for (QAction* a : {Ujtetel, Torles, Nyomtatas, Esemeny, Nyomtatvany_felhasznalas}) PopupMenu->addAction(a);
    PopupMenu->addSeparator();
    QMenu* irat = PopupMenu->addMenu(QStringLiteral("Iratkezelő"));
    irat->setObjectName(QStringLiteral("Iratkezel1"));
    // Kind 0 becomes a separator and makes no action. "Számlák" with kind 5 becomes the action
    // Szmlk1_5, which calls Szmlk1Click(5). The table yields six actions, and its closing
    // separator divides them from the two entries added after the loop.
    for (const IratkezeloBejegyzes& b : kIratkezelo) {
        if (b.fajta == 0) {
            irat->addSeparator();
            continue;
        }
        QAction* a = irat->addAction(QString::fromUtf8(b.caption));
        a->setObjectName(QStringLiteral("Szmlk1_%1").arg(b.fajta));
        a->setData(b.fajta);
        const int fajta = b.fajta;
        connect(a, &QAction::triggered, this, guarded([this, fajta] { Szmlk1Click(fajta); }));
        Szmlk1 << a;
    }
    // The same action objects are used elsewhere, Szerzodesek on the left tool bar too, so
    // enabling or renaming one shows in each place.
    irat->addAction(Szerzodesek);
    irat->addAction(Projektek);
    PopupMenu->addAction(Kapcsoltfjlok1);
    PopupMenu->addAction(Foglalstblavisszaigazolsokbl1);
    PopupMenu->addSeparator();
    QMenu* levelezes = PopupMenu->addMenu(QStringLiteral("Levelezés"));
    levelezes->setObjectName(QStringLiteral("Levelezs1"));
    levelezes->addAction(Egyedilevlkszts1);
    levelezes->addAction(Krlevlnyomtats1);
    PopupMenu->addAction(BoritekNyomtatas);
    PopupMenu->addSeparator();
    PopupMenu->addAction(PartnerImport);
    PopupMenu->addAction(Export);
    PopupMenu->addSeparator();
    PopupMenu->addAction(OszlopKarbantartas);
    PopupMenu->addAction(OszlopMentes);
    PopupMenu->addSeparator();
    PopupMenu->addAction(Kilepes);

    // The mailing-list buttons: e-mail and SMS beside the contacts, fax on
    // the first tab.
    auto listButton = [this](QToolButton*& b, const char* name, const QString& hint) {
        // b refers to the form's own field, so the assignment fills Emaillista, SmsLista or
        // FaxLista. The window is the first parent; adding the button to a layout later moves it
        // to that layout's widget.
        b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("..."));
        b->setToolTip(hint);
        // All three buttons share one handler, which isn't told which of them was pressed.
        connect(b, &QToolButton::clicked, this, guarded([this] { EmaillistaClick(); }));
    };
    listButton(Emaillista, "Emaillista", QStringLiteral("Email alapú levelezési lista\r\ncsatlakoztatás"));
    listButton(SmsLista, "SmsLista", QStringLiteral("SMS alapú levelezési lista\r\ncsatlakoztatás"));
    listButton(FaxLista, "FaxLista", QStringLiteral("FAX alapú levelezési lista\r\ncsatlakoztatás"));
    auto* row = new QWidget(EmailtarLista);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(Emaillista);
    rowLayout->addWidget(SmsLista);
    rowLayout->addStretch(1);
    if (EmailtarLista->layout()) EmailtarLista->layout()->addWidget(row);
    const int adatok = tabNames().indexOf(QStringLiteral("Adatok"));
    // Relies on the pages standing in the order of tabNames(). If the name isn't found the index
    // is -1, widget() returns null and the fax button is not placed.
    if (QWidget* page = PageControl1->widget(adatok); page && page->layout()) page->layout()->addWidget(FaxLista);
    auto& contacts = EmailtarLista->query();
    // Moving to another contact and reloading the list are separate signals, and either can change
    // the address under the cursor. The direct call after them sets the state for the row already
    // there.
    connect(&contacts, &platform::db::Dataset::currentChanged, this, [this] { updateMailingButtons(); });
    connect(&contacts, &platform::db::Dataset::rowsReset, this, [this] { updateMailingButtons(); });
    updateMailingButtons();
}

void TPartnerForm::updateMailingButtons()
{
    auto& q = EmailtarLista->query();
    // The tests run left to right, so the field is read only from an open query with a row. An
    // address of blanks alone is trimmed to nothing and counts as missing.
    const bool email = q.isActive() && !q.isEmpty() && !q.fieldByName(QStringLiteral("email")).asString().trimmed().isEmpty();
    Emaillista->setEnabled(email);
}

void TPartnerForm::EsemenyClick()
{
    // Drops the multiple selection first; the event log is opened for the current partner alone.
    DBGridMAIN->clearSelection();
    PartnerMuveletek(m_dm).megnyit(QStringLiteral("esemenyNaplo"), partnerAblakok().esemenyNaplo, currentKod());
}

void TPartnerForm::Szmlk1Click(int fajta)
{
    // Today's date is taken at the click, so a window left open overnight passes the new day.
    PartnerMuveletek(m_dm).foBizonylatok(fajta, currentKod(), QDate::currentDate());
}

void TPartnerForm::Krlevlnyomtats1Click() { PartnerMuveletek(m_dm).korlevel(currentKod(), selectedKods()); }

void TPartnerForm::BoritekNyomtatasClick() { PartnerMuveletek(m_dm).boritek(currentKod(), selectedKods()); }

void TPartnerForm::EmaillistaClick()
{
    auto& q = EmailtarLista->query();
    // This "kod" is the contact's, not the partner's. For partner 120 with no contacts the call
    // becomes emailtar(120, 0, partner name, empty string).
    const int emailKod = q.isActive() && !q.isEmpty() ? q.fieldByName(QStringLiteral("kod")).asInteger() : 0;
    const QString kapcsolat = q.isActive() && !q.isEmpty() ? q.fieldByName(QStringLiteral("nev")).asString() : QString();
    const QString nev = editor().query().isActive() && !editor().query().isEmpty()
                            ? editor().query().fieldByName(QStringLiteral("nev")).asString()
                            : QString();
    PartnerMuveletek(m_dm).emailtar(currentKod(), emailKod, nev, kapcsolat);
}

} // namespace partners
