/*
 * Previews uninvoiced documents for several partners and warehouses, and starts the renewal of old
 * delivery notes. One form class serves two windows, and the profile given to the constructor
 * decides the title, the list kinds and whether renewal exists. szuro gathers the fields into the
 * filter that both the preview and the renewal work from. The renewal action is switched by
 * frissitMegujito, which has to run after each change of list kind; SzallitoMegujitoExecute then
 * calls the megujitas hook, which is megujitasFuttat for a renewable profile. FormShow must have
 * filled the warehouses before a filter can name one.
 */
#include "analyses/uninvoiced/window/nemszlaszall_lista_form.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "analyses/uninvoiced/window/nem_szamlazott_elonezet.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/uninvoiced/szallito_megujito.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "analyses/window/kereso_mezok.h"
#include "data/dm_connection.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/projekt_info.h"
#include "data/windows/master_editor.h"
#include "data/windows/progress_form.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace analyses {

using platform::ui::guarded;

namespace {

// Asks twice, then renews group by group under the progress window; what
// stopped the run is told once the window is hidden and its transaction over.
void megujitasFuttat(TNemszlaszall_listaForm& f)
{
    using platform::ui::DialogButton;
    const platform::ui::DialogButtons igenNem = platform::ui::DialogButtons(DialogButton::Yes) | DialogButton::No;
    // Any answer but Yes to either question ends here, before the filter is read or a row is
    // touched.
    if (IniFunct::ShowBox(SzallitoMegujito::elsoKerdes(), IniFunct::DialogCaption(), igenNem) != DialogButton::Yes) return;
    if (IniFunct::ShowBox(SzallitoMegujito::masodikKerdes(), IniFunct::DialogCaption(), igenNem) != DialogButton::Yes) return;
    NemSzamlazottSzuro sz = f.szuro();
    // Renewal works on the document list, kind 0, and needs a ticked warehouse; otherwise it ends
    // without a message.
    if (sz.raktarak.isEmpty() || sz.fajta != 0) return;
    MegujitasEredmeny e;
    {
        // The window is shown here, before any group's transaction begins;
        // inside one only its heading changes, repainted at once, with no
        // event processing while the rows are locked.
        TProgress_Form& p = Progress_Form();
        p.SetHeading(QStringLiteral("Szállítólevelek gyűjtése folyamatban.\r"));
        p.DuckInit(0);
        p.show();
        // Lets the window paint itself, while clicks and keys wait, so the user cannot start
        // something else from here.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Hides the window whichever way the block is left, an exception included. The block ends
        // before the error box below, so the progress window does not stand over it.
        struct Elrejt {
            TProgress_Form& p;
            ~Elrejt() { p.hide(); }
        } elrejt{p};
        SzallitoMegujito m(f.dataModule());
        m.halad = [&p](const QString& szoveg) { p.SetHeading(szoveg); };
        m.dobozokElott = [&p] { p.hide(); };
        // A committed group prints with the window out of the way of the
        // print dialog, then the window comes back for the next group.
        m.nyomtat = [&p, nyomtat = m.nyomtat](int kod) {
            p.hide();
            // Brings the progress window back after printing, even if the print throws.
            struct Vissza {
                TProgress_Form& p;
                ~Vissza()
                {
                    p.show();
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                }
            } vissza{p};
            // The capture took the print function that m held before this assignment, so the
            // wrapper still calls the default print. Taking it later would make the wrapper call
            // itself.
            if (nyomtat) nyomtat(kod);
        };
        e = m.run(sz);
    }
    // e is declared outside the block so that the reason survives it. Groups renewed before the
    // failure stay renewed, since each one is its own transaction.
    if (!e.hiba.isEmpty()) IniFunct::ShowBox(e.hiba, IniFunct::DialogCaption());
}

} // namespace

// Without a connection of its own the window reads on the data module's main one. m_lista is built
// from m_conn, so m_conn has to be declared before it in the class.
TNemszlaszall_listaForm::TNemszlaszall_listaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn,
                                                 const NemSzamlazottProfil& profil)
    : DmForm(dm, parent)
    , m_conn(conn ? conn : &mainConnectionOf(m_dm))
    , m_lista(std::make_unique<NemSzamlazottLista>(profil, m_conn))
{
    setObjectName(profil.bizonylatFajta == 4 ? QStringLiteral("Nemszlaszall_listaForm") : QStringLiteral("nemszlaeloleg_listaForm"));
    setWindowTitle(profil.ablakCim);
    auto [outer, top, left] = ablakKeret(this);
    auto* partnerSor = new QHBoxLayout;
    ListBox_partner_nev = Partnerek.lista(this, this);
    auto* partnerGomb = new QPushButton(QStringLiteral("..."), this);
    partnerGomb->setObjectName(QStringLiteral("SpeedButton_Partner"));
    partnerSor->addWidget(ListBox_partner_nev);
    partnerSor->addWidget(partnerGomb);
    left->addWidget(new QLabel(QStringLiteral("Partner:"), this));
    left->addLayout(partnerSor);
    auto* form = new QFormLayout;
    left->addLayout(form);
    szovegSor(this, form, Edit_Megjegyzes, QStringLiteral("Edit_Megjegyzes"), QStringLiteral("Megjegyzés:"));
    auto lookupEdit = [this, form](QLineEdit*& e, const char* name, const char* button, const QString& caption,
                                   std::function<void()> pick) {
        keresoSor(this, form, e, QLatin1String(name), QLatin1String(button), caption, std::move(pick));
    };
    lookupEdit(Edit_projekt_kod, "Edit_projekt_kod", "SpeedButton_projekt", QStringLiteral("Projekt:"), [this] { projektValaszt(); });
    lookupEdit(Edit_Uzletkoto_kod, "Edit_Uzletkoto_kod", "SpeedButton_Uzletkoto", QStringLiteral("Üzletkötő:"),
               [this] { uzletkotoValaszt(); });
    auto* teljSor = new QHBoxLayout;
    CheckBox_telj = new QCheckBox(QStringLiteral("Teljesítés több:"), this);
    CheckBox_telj->setObjectName(QStringLiteral("CheckBox_telj"));
    RxSpinEdit_telj = new QSpinBox(this);
    RxSpinEdit_telj->setObjectName(QStringLiteral("RxSpinEdit_telj"));
    RxSpinEdit_telj->setRange(1, 365);
    RxSpinEdit_telj->setValue(1);
    teljSor->addWidget(CheckBox_telj);
    teljSor->addWidget(RxSpinEdit_telj);
    teljSor->addWidget(new QLabel(QStringLiteral("napnál, a mai naphoz viszonyítva."), this));
    left->addLayout(teljSor);
    CheckBox_egyedi = new QCheckBox(QStringLiteral("Egyed megjelenítés bekapcsolva"), this);
    CheckBox_egyedi->setObjectName(QStringLiteral("CheckBox_egyedi"));
    left->addWidget(CheckBox_egyedi);
    auto* mid = new QVBoxLayout;
    top->addLayout(mid);
    RadioGroup_fajta = addRadioGroup(this, mid, QStringLiteral(" Lista fajta "), QStringLiteral("RadioGroup_fajta"),
                                     profil.listaFajtak);
    RadioGroup_sorrend = nevsorCsoport(this, mid);
    CheckListBox_raktar_kod = addCheckList(this, top, QStringLiteral(" Raktárak "), QStringLiteral("CheckListBox_raktar_kod"));
    connect(partnerGomb, &QPushButton::clicked, this, guarded([this] { Partnerek.valaszt(m_conn); }));
    connect(RadioGroup_fajta, &QButtonGroup::idClicked, this, [this](int id) { ListaFajtaValasztas(id); });

    ablakAkcio(this, Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"), [this] { NyomtatasExecute(); });
    // Inside this class SzallitoMegujito is the action, which hides the renewal class of the same
    // name; megujitasFuttat stands outside the class and so can use the type.
    addWindowAction(SzallitoMegujito, "SzallitoMegujito", QStringLiteral("Szállítólevelek visszavonása és újragenerálása"));
    segitsegKilepes(this, Segitseg, Kilepes);
    addGombsor(this, outer, {Nyomtatas, SzallitoMegujito, Segitseg, Kilepes});
    connect(SzallitoMegujito, &QAction::triggered, this, guarded([this] { SzallitoMegujitoExecute(); }));
    // For other profiles the hook stays as it was, and frissitMegujito keeps the action disabled.
    if (profil.megujithato) megujitas = megujitasFuttat;
    resize(826, 335);
    FormCreate();
}

TNemszlaszall_listaForm::~TNemszlaszall_listaForm() = default;

// The same window with the advance profile; all behaviour comes from the base class.
Tnemszlaeloleg_listaForm::Tnemszlaeloleg_listaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : TNemszlaszall_listaForm(dm, parent, conn, elolegProfil())
{
}

QStringList TNemszlaszall_listaForm::nevsorok() const
{
    if (!m_conn) return {};
    return analizisBeallitasok(*m_conn).tetelNevsorok;
}

// Puts the window back to its starting state. The radio buttons are checked first because
// ListaFajtaValasztas, called last, leads to frissitMegujito, which reads the checked kind. The
// call is made directly, as setChecked does not send idClicked.
void TNemszlaszall_listaForm::FormShow()
{
    if (!m_conn) return;
    RadioGroup_fajta->button(0)->setChecked(true);
    RadioGroup_sorrend->button(0)->setChecked(true);
    const QStringList sorok = nevsorok();
    // The configured names go to the buttons from 1 on; button 0 keeps its caption.
    for (int i = 0; i < sorok.size(); ++i) RadioGroup_sorrend->button(i + 1)->setText(sorok[i]);
    m_lista->setNevsorok(sorok);
    // Raktarak holds the codes behind the rows of the check list. szuro pairs the two, so they
    // must be filled together and kept in step.
    Raktarak = raktarakFeltolt(*m_conn, CheckListBox_raktar_kod, nullptr);
    Partnerek.torol();
    ListaFajtaValasztas(0);
}

// Item order and the single-item display apply only to kind 1, and renewal only to kind 0, so each
// change of kind sets all three.
void TNemszlaszall_listaForm::ListaFajtaValasztas(int kind)
{
    for (QAbstractButton* b : RadioGroup_sorrend->buttons()) b->setEnabled(kind == 1);
    CheckBox_egyedi->setEnabled(kind == 1);
    frissitMegujito();
}

void TNemszlaszall_listaForm::frissitMegujito()
{
    // Only a superuser renews, only from the document list, only delivery notes.
    SzallitoMegujito->setEnabled(m_lista->profil().megujithato && RadioGroup_fajta->checkedId() == 0
                                 && IniFunct::MainTable.UserSuperuser != 0);
}

NemSzamlazottSzuro TNemszlaszall_listaForm::szuro() const
{
    NemSzamlazottSzuro sz;
    sz.partnerKodok = Partnerek.kodok;
    sz.partnerNevek = Partnerek.nevek;
    sz.megjegyzes = Edit_Megjegyzes->text();
    sz.projektKod = ProjektKod;
    // Here -1 means no agent filter, because 0 is a code that can be picked. The project differs:
    // its cleared value is 0.
    sz.uzletkotoKod = UzletkotoKod;
    sz.uzletkotoNev = Edit_Uzletkoto_kod->text();
    // Only ticked warehouses are taken, codes and names in the same order. With none ticked the
    // list stays empty, and both the preview and the renewal stop on that.
    for (const JeloltSor& r : jeloltSorok(Raktarak, CheckListBox_raktar_kod))
        if (r.jelolt) {
            sz.raktarak << r.kod;
            sz.raktarNevek << r.nev;
        }
    sz.telj = CheckBox_telj->isChecked();
    sz.napok = RxSpinEdit_telj->value();
    // Each call stamps the current time, so a filter describes the moment it was made and should
    // be built anew for every run.
    sz.most = QDateTime::currentDateTime();
    sz.egyedi = CheckBox_egyedi->isChecked();
    // No checked button gives -1, which is raised to 0 because the kind serves as an array index
    // in the preview.
    sz.fajta = qMax(0, RadioGroup_fajta->checkedId());
    sz.sorrend = qMax(0, RadioGroup_sorrend->checkedId());
    return sz;
}

void TNemszlaszall_listaForm::NyomtatasExecute()
{
    nemSzamlazottElonezet(*m_lista, szuro(), m_footer, CheckListBox_raktar_kod);
}

void TNemszlaszall_listaForm::SzallitoMegujitoExecute()
{
    // The method is public to other callers as well as the action's signal, so the superuser and
    // list-kind conditions are tested here through the action's state.
    if (!SzallitoMegujito->isEnabled()) return;
    if (!megujitas) {
        master::showNotYetAvailable();
        return;
    }
    // Disabled for the length of the run, so a second call made meanwhile returns at the test
    // above.
    SzallitoMegujito->setEnabled(false);
    // Works the state out again instead of just enabling the action, so it comes back only if the
    // conditions still hold. As a destructor it also runs when megujitas throws.
    struct Vege {
        TNemszlaszall_listaForm* f;
        ~Vege() { f->frissitMegujito(); }
    } vege{this};
    megujitas(*this);
}

void TNemszlaszall_listaForm::projektValaszt()
{
    // The namespace is needed: inside the class the plain name finds this method, not the free
    // function that takes the field.
    analyses::projektValaszt(m_dm, ProjektKod, Edit_projekt_kod);
}

void TNemszlaszall_listaForm::uzletkotoValaszt()
{
    // Any picked agent filters, code 0 included.
    kodValaszt<pick::UzletkotoPicker>(m_conn, KodNev::Uzletkoto, UzletkotoKod, Edit_Uzletkoto_kod);
}

bool TNemszlaszall_listaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return LumaroForm::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == ListBox_partner_nev) {
        bool handled = false;
        // guarded returns a callable, which is run at once here. A key that Partnerek does not use
        // leaves handled false and goes on to the list box.
        guarded([&] { handled = Partnerek.billentyu(key, m_conn); })();
        return handled;
    }
    if (watched == Edit_projekt_kod || watched == Edit_Uzletkoto_kod) {
        const bool projekt = watched == Edit_projekt_kod;
        const auto torol = [this, projekt, watched] {
            if (projekt) ProjektKod = 0;
            else UzletkotoKod = -1;
            static_cast<QLineEdit*>(watched)->clear();
        };
        // True means the key was used for a pick or a clear and must not reach the edit; other
        // keys go on to the base form.
        if (keresoBillentyu(event, [this, projekt] { projekt ? projektValaszt() : uzletkotoValaszt(); }, torol)) return true;
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace analyses
