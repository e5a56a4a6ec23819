/*
 * Shows a modal dialog that collects what a project data sheet should contain, then reads the data
 * and hands the finished document to a preview callback. ProjektKod decides the scope and has to
 * be set before the window is shown: nonzero means one project with its header displayed, zero
 * means an optional partner filter instead. FormShow prepares the window for that scope, options()
 * turns the controls into a plain options value, and Listazas_ does the reading and building. The
 * partner filter is a code and a displayed name kept side by side, and the two must change
 * together.
 */
#include "crm/projects/window/projekt_idorend_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/window/kereso_mezok.h"
#include "crm/projects/window/project_window_parts.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/project_lookups.h"
#include "data/pick_contract.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/button_frame.h"

using platform::ui::guarded;

TProjekt_idorendForm::TProjekt_idorendForm(TDM& dm, QWidget* parent) : LumaroForm(dm, parent), m_dm(dm)
{
    setObjectName(QStringLiteral("Projekt_idorendForm"));
    setWindowTitle(QStringLiteral("Összesítő táblázat"));
    setModal(true);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* root = new QVBoxLayout(this);

    ProjektPanel = new QGroupBox(this);
    ProjektPanel->setObjectName(QStringLiteral("ProjektPanel"));
    auto* head = new QFormLayout(ProjektPanel);
    PartnerEdit = crm::headerField(this, "PartnerEdit");
    HelyszinEdit = crm::headerField(this, "HelyszinEdit");
    LeirasEdit = crm::headerField(this, "LeirasEdit");
    KodEdit = crm::headerField(this, "KodEdit");
    head->addRow(QStringLiteral("Partner:"), PartnerEdit);
    head->addRow(QStringLiteral("Helyszín:"), HelyszinEdit);
    head->addRow(QStringLiteral("Leírás:"), LeirasEdit);
    head->addRow(QStringLiteral("Projekt kód:"), KodEdit);
    root->addWidget(ProjektPanel);

    auto* parts = new QGroupBox(QStringLiteral(" Lista részei "), this);
    auto* pl = new QVBoxLayout(parts);
    using platform::ui::namedCheckBox;
    EgyenlegTablazat = namedCheckBox(parts, "EgyenlegTablazat", QStringLiteral("Egyenleg táblázat"));
    EgyenlegTablazat->setChecked(true);
    pl->addWidget(EgyenlegTablazat);
    auto* items = new QGroupBox(QStringLiteral("Tételes listázás "), parts);
    auto* il = new QVBoxLayout(items);
    TervezesiTetelek = namedCheckBox(items, "TervezesiTetelek", QStringLiteral("Tervezési tételek"));
    Forgalom = namedCheckBox(items, "Forgalom", QStringLiteral("Forgalom (árbevétel + szállítás)"));
    NyilvantartasiAr = namedCheckBox(items, "NyilvantartasiAr", QStringLiteral("Nyilvántartási ár és eredmény is a listában"));
    SzamlaBizonylatok = namedCheckBox(items, "SzamlaBizonylatok", QStringLiteral("Számla bizonylatok"));
    SzallitoBizonylatok = namedCheckBox(items, "SzallitoBizonylatok", QStringLiteral("Szállító bizonylatok"));
    ProjektSzallitoBizonylatok = namedCheckBox(items, "ProjektSzallitoBizonylatok", QStringLiteral("Projekt szállító bizonylatok"));
    KiadasBizonylatok = namedCheckBox(items, "KiadasBizonylatok", QStringLiteral("Kapcsolódó kiadás bizonylatok"));
    il->addWidget(TervezesiTetelek);
    il->addWidget(Forgalom);
    auto* sub = new QGridLayout;
    // The left margin of 20 indents these four boxes, so they read as sub-options of Forgalom
    // above them.
    sub->setContentsMargins(20, 0, 0, 0);
    sub->addWidget(NyilvantartasiAr, 0, 0, 1, 3);
    sub->addWidget(SzamlaBizonylatok, 1, 0);
    sub->addWidget(SzallitoBizonylatok, 1, 1);
    sub->addWidget(ProjektSzallitoBizonylatok, 1, 2);
    il->addLayout(sub);
    il->addWidget(KiadasBizonylatok);
    pl->addWidget(items);
    auto* table = new QGroupBox(QStringLiteral(" Táblázatos megjelenítés "), parts);
    auto* tl = new QHBoxLayout(table);
    Bekapcsolva = namedCheckBox(table, "Bekapcsolva", QStringLiteral("Bekapcsolva"));
    tl->addWidget(Bekapcsolva);
    QGroupBox* format = platform::ui::radioFrame(table, QStringLiteral(" Formátuma "),
                                                 {{NapiBontasu, "NapiBontasu", QStringLiteral("Napi bontású")},
                                                  {HetiBontasu, "HetiBontasu", QStringLiteral("Heti bontású")}});
    tl->addWidget(format);
    QGroupBox* kind = platform::ui::radioFrame(
        table, QStringLiteral(" Fajtája "),
        {{ArbevetelSzerint, "ArbevetelSzerint", QStringLiteral("Árbevétellé válás (bizonylatolás) dátuma szerint")},
         {PenzmozgasSzerint, "PenzmozgasSzerint", QStringLiteral("Tényleges pénzmozgás szerint")}});
    tl->addWidget(kind, 1);
    pl->addWidget(table);
    root->addWidget(parts);

    PartnerPanel = new QGroupBox(this);
    PartnerPanel->setObjectName(QStringLiteral("PartnerPanel"));
    auto* ppl = new QHBoxLayout(PartnerPanel);
    ppl->addWidget(new QLabel(QStringLiteral("Partner: "), PartnerPanel));
    SzuroPartner = new QLineEdit(PartnerPanel);
    SzuroPartner->setObjectName(QStringLiteral("SzuroPartner"));
    SzuroPartner->setReadOnly(true);
    // The field is read-only, so its keys are handled in eventFilter, which needs this
    // registration to see them.
    SzuroPartner->installEventFilter(this);
    SzuroPartnerButton = new QToolButton(PartnerPanel);
    SzuroPartnerButton->setObjectName(QStringLiteral("SzuroPartnerButton"));
    SzuroPartnerButton->setText(QStringLiteral("..."));
    ppl->addWidget(SzuroPartner, 1);
    ppl->addWidget(SzuroPartnerButton);
    root->addWidget(PartnerPanel);

    addWindowAction(Listazas, "Listazas", QStringLiteral("Listázás"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    Segitseg->setShortcut(QKeySequence(Qt::Key_F1));
    Segitseg->setEnabled(false); // no help page of its own
    root->addLayout(crm::actionBars(this, {Listazas}, {Kilepes, Segitseg}));

    // Ticking the customer documents ticks their three kinds; the four
    // options under it follow it.
    connect(Forgalom, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking only disables the sub-options; their ticks stay, and options() reports them
        // whether or not the boxes are enabled. NyilvantartasiAr is left out of the automatic
        // ticking, so it remains the user's own choice.
        if (on)
            for (QCheckBox* c : {SzamlaBizonylatok, SzallitoBizonylatok, ProjektSzallitoBizonylatok}) c->setChecked(true);
        for (QCheckBox* c : {NyilvantartasiAr, SzamlaBizonylatok, SzallitoBizonylatok, ProjektSzallitoBizonylatok})
            c->setEnabled(on);
    });
    connect(Bekapcsolva, &QCheckBox::toggled, this, [format, kind](bool on) {
        format->setEnabled(on);
        kind->setEnabled(on);
    });
    // toggled fires only on a change, so the disabled state that goes with an unticked Forgalom
    // has to be set by hand at the start.
    for (QCheckBox* c : {NyilvantartasiAr, SzamlaBizonylatok, SzallitoBizonylatok, ProjektSzallitoBizonylatok})
        c->setEnabled(false);
    connect(SzuroPartnerButton, &QToolButton::clicked, this, guarded([this] { pickPartner(); }));
    connect(Listazas, &QAction::triggered, this, guarded([this] { Listazas_(); }));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    // Comes last, when the controls, actions and connections above exist.
    FormCreate();
}

// Resets the partner filter and the table settings on each show, while the boxes choosing the
// list's parts keep their state if the same window is shown again.
void TProjekt_idorendForm::FormShow()
{
    // Code and name are cleared together; a leftover code would go on filtering with nothing
    // visible in the field.
    PartnerKod = 0;
    SzuroPartner->clear();
    const bool single = ProjektKod != 0;
    ProjektPanel->setVisible(single);
    PartnerPanel->setVisible(!single);
    Bekapcsolva->setChecked(false);
    // setChecked(false) emits nothing when the box is already unticked, as on the first show, and
    // the two frames would then stay enabled. Emitting the signal directly runs the connected slot
    // in either case.
    Bekapcsolva->toggled(false);
    NapiBontasu->setChecked(true);
    ArbevetelSzerint->setChecked(true);
    if (single) {
        // The project has to be read first, because its partner_kod is the key for the partner
        // lookup that follows.
        TProjektInfo p;
        dmprojects::GetProjektInfo(mainConnectionOf(m_dm), ProjektKod, p);
        TPartnerInfo partner;
        lookupsOf(m_dm).GetPartnerInfo(p.partner_kod, 0, 0, partner);
        PartnerEdit->setText(partner.nev);
        HelyszinEdit->setText(p.helyszin);
        LeirasEdit->setText(p.leiras);
        // Pads to eight digits: 42 is shown as 00000042. A longer code is not cut.
        KodEdit->setText(QString::number(ProjektKod).rightJustified(8, QLatin1Char('0')));
    }
    // One of the two panels is hidden, so the needed height depends on the scope; the width stays
    // fixed at 607.
    adjustSize();
    resize(607, sizeHint().height());
}

bool TProjekt_idorendForm::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the event here; whatever the helper does not take goes on to the base
    // class.
    if (analyses::kodMezoBillentyu(watched, event, SzuroPartner, PartnerKod, [this] { pickPartner(); })) return true;
    return LumaroForm::eventFilter(watched, event);
}

void TProjekt_idorendForm::pickPartner()
{
    pick::PartnerPickRequest r;
    r.KezdoKod = PartnerKod;
    r.partnerTipusIndex = 0; // "Vevő"
    r.hasznalatbanIndex = 0; // "Aktív"
    const pick::PartnerPickResult picked = pick::PartnerPick::pick(r);
    // Leaving the picker without a choice keeps the previous filter, both code and name.
    if (!picked.picked()) return;
    // A code that is not a number becomes 0, which Listazas_ treats as no partner filter.
    PartnerKod = picked.KivalasztottKod.toInt();
    SzuroPartner->setText(picked.KivalasztottPartner.nev);
}

crm::DataSheetOptions TProjekt_idorendForm::options() const
{
    crm::DataSheetOptions o;
    o.egyenlegTablazat = EgyenlegTablazat->isChecked();
    o.tervezesiTetelek = TervezesiTetelek->isChecked();
    o.forgalom = Forgalom->isChecked();
    o.nyilvantartasiAr = NyilvantartasiAr->isChecked();
    o.szamla = SzamlaBizonylatok->isChecked();
    o.szallito = SzallitoBizonylatok->isChecked();
    o.projektSzallito = ProjektSzallitoBizonylatok->isChecked();
    o.kiadas = KiadasBizonylatok->isChecked();
    o.tablazat = Bekapcsolva->isChecked();
    // Anything other than a ticked HetiBontasu gives the daily format; the kind below falls back
    // to Arbevetel in the same way.
    o.format = HetiBontasu->isChecked() ? crm::TimeTableFormat::Heti : crm::TimeTableFormat::Napi;
    o.kind = PenzmozgasSzerint->isChecked() ? crm::TimeTableKind::Penzmozgas : crm::TimeTableKind::Arbevetel;
    return o;
}

void TProjekt_idorendForm::Listazas_()
{
    const crm::DataSheetOptions o = options();
    crm::DataSheetPrint print;
    print.scope.projekt = ProjektKod;
    // A project excludes the partner filter, so at most one of the two scope codes is nonzero.
    // With ProjektKod 0 and PartnerKod 15 the scope is partner 15; with both 0 neither restricts
    // the list.
    print.scope.partner = ProjektKod == 0 ? PartnerKod : 0;
    print.partnerNev = SzuroPartner->text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out, exceptions included. It runs when the
    // method ends, so the wait cursor also covers the previewDocument call.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    const crm::DataSheetRows rows = crm::readDataSheet(mainConnectionOf(m_dm), print.scope);
    // The figures are asked for with the same scope as the rows, so both parts of the sheet cover
    // the same projects.
    if (print.scope.partner != 0)
        dmprojects::GetProjektForgalomInfo(mainConnectionOf(m_dm), print.scope.partner, QStringLiteral("partner"), print.figures);
    else if (print.scope.projekt != 0)
        dmprojects::GetProjektForgalomInfo(mainConnectionOf(m_dm), print.scope.projekt, QStringLiteral("projekt"), print.figures);
    else
        dmprojects::GetProjektForgalomInfo(mainConnectionOf(m_dm), 0, QString(), print.figures);
    // Frees the table of the previous listing, so a pointer kept from that run is no longer valid.
    // It also leaves m_table empty when the table is switched off.
    m_table.reset();
    if (o.tablazat) {
        QDate first, last;
        dmprojects::GetMaxMinProjektDatum(mainConnectionOf(m_dm), print.scope.projekt, first, last);
        // Can be true only for a single project. The row count is tested before row 0 is read, so
        // an empty result gives false.
        const bool automatic = print.scope.projekt != 0 && rows.project.rowCount() > 0
                               && rows.project.asInteger(0, QStringLiteral("automata_tervezes")) == 1;
        m_table = std::make_unique<crm::TimeTable>(crm::buildTimeTable(rows, first, last, o.format, o.kind, automatic));
        // print only points to the table; m_table owns it and keeps it alive after this method
        // returns, until the next listing or the window's end.
        print.table = m_table.get();
    }
    const platform::report::Document doc = crm::dataSheetDocument(rows, o, print);
    // The callback is optional; without one the document is built and then dropped.
    if (previewDocument) previewDocument(doc);
}
