/*
 * Serves the sales statistics and the purchase summary with one window class, where OsszesitoMod
 * selects the panel variant, captions, size and report number. The constructor creates the
 * list-kind and order groups, and beallitasok later relabels the kinds with the category names.
 * Nyomtatas_ turns the checked ids and the panel's filter into an OsszesitesKeres, runs
 * OsszesitoLista and passes on its report. The free functions at the top are thin wrappers that
 * fix title, object name and captions for radio groups.
 */
#include "analyses/window/osszesito_lista_form.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/window/ablak_reszek.h"
#include "data/windows/master_editor.h"
#include "platform/report/report.h"
#include "platform/widgets/radio_group.h"

namespace analyses {

// Callers read the choice through the group's button ids, so the order of `items` matters as much
// as the wording.
QButtonGroup* addRadioGroup(QWidget* parent, QBoxLayout* into, const QString& title, const QString& name,
                            const QStringList& items, int columns)
{
    return platform::ui::titledRadioGroup(parent, into, title, name, items, columns);
}

QButtonGroup* tetelTipusCsoport(QWidget* parent, QBoxLayout* into, const QStringList& feliratok)
{
    return addRadioGroup(parent, into, QStringLiteral(" Tétel típus "), QStringLiteral("RadioGroup_teteltipus"), feliratok, 2);
}

QButtonGroup* ertekelesCsoport(QWidget* parent, QBoxLayout* into, const QStringList& feliratok)
{
    return addRadioGroup(parent, into, QStringLiteral(" Választott értlékelési mód "), QStringLiteral("RadioGroup_ertekelesmod"),
                         feliratok);
}

QButtonGroup* nevsorCsoport(QWidget* parent, QBoxLayout* into)
{
    return addRadioGroup(parent, into, QStringLiteral(" Lista sorrend "), QStringLiteral("RadioGroup_sorrend"),
                         {QStringLiteral("Megnevezés"), QStringLiteral("Sor2"), QStringLiteral("Sor3"), QStringLiteral("Sor4")});
}

QButtonGroup* akciosCsoport(QWidget* parent, QBoxLayout* into)
{
    return addRadioGroup(parent, into, QStringLiteral(" Akciós tétel "), QStringLiteral("RadioGroup_akcios"), akciosFeliratok());
}

QButtonGroup* engedelyCsoport(QWidget* parent, QBoxLayout* into)
{
    return addRadioGroup(parent, into, QStringLiteral(" Engedély köteles "), QStringLiteral("RadioGroup_engkot"),
                         engedelyFeliratok());
}

// The base initialiser uses the parameter `mod` because m_mod does not exist yet at that point;
// m_conn, being inherited, is ready when m_lista is created.
TOsszesitoListaForm::TOsszesitoListaForm(TDM& dm, OsszesitoMod mod, QWidget* parent, platform::db::Connection* conn)
    : TErtekesitesSzuroForm(dm, mod == OsszesitoMod::Ertekesites ? PanelValtozat::Statisztika : PanelValtozat::Beszerzes,
                            parent, conn)
    , m_mod(mod)
    , m_lista(std::make_unique<OsszesitoLista>(mod, m_conn))
{
    const bool sales = mod == OsszesitoMod::Ertekesites;
    setObjectName(sales ? QStringLiteral("Ertekesites_osszesites_listaForm") : QStringLiteral("beszerzes_osszesites_listaForm"));
    setWindowTitle(sales ? QStringLiteral("Értékesítés összesítő") : QStringLiteral("Beszerzés összesítő"));
    listaLablec(m_lista->report());
    // The captions are built with an empty name list for now; beallitasok replaces them once
    // m_fajtaNevek can be used.
    RadioGroup_Lista = addRadioGroup(this, m_valasztok, QStringLiteral(" Lista fajta "), QStringLiteral("RadioGroup_Lista"),
                                     osszesitesFajtaFeliratok(mod, {}), 2);
    RadioGroup_sorrend = addRadioGroup(this, m_valasztok, QStringLiteral(" Sorrend "),
                                       QStringLiteral("RadioGroup_sorrend"), osszesitesSorrendFeliratok(mod));
    resize(770, sales ? 611 : 530);
    FormCreate();
}

TOsszesitoListaForm::~TOsszesitoListaForm() = default;

// RadioGroup_Lista must already exist here, as it is dereferenced without a test. The base step
// comes first, and only then are the captions built from m_fajtaNevek.
void TOsszesitoListaForm::beallitasok()
{
    TErtekesitesSzuroForm::beallitasok();
    const QStringList caps = osszesitesFajtaFeliratok(m_mod, m_fajtaNevek);
    // The caption index doubles as the button id: caption 2 goes to button 2. Captions without a
    // matching button are skipped.
    for (int i = 0; i < caps.size(); ++i)
        if (QAbstractButton* b = RadioGroup_Lista->button(i)) b->setText(caps[i]);
}

void TOsszesitoListaForm::FormShow()
{
    TErtekesitesSzuroForm::FormShow();
    // QButtonGroup::checkedId() is -1 while nothing is checked, so this preset gives Nyomtatas_ a
    // real order to read.
    if (QAbstractButton* b = RadioGroup_sorrend->button(0)) b->setChecked(true);
}

void TOsszesitoListaForm::Nyomtatas_()
{
    OsszesitesKeres k;
    k.mod = m_mod;
    k.fajta = RadioGroup_Lista->checkedId();
    k.sorrend = RadioGroup_sorrend->checkedId();
    k.szuro = szuro();
    // A failed warehouse check ends the preview before any statement runs.
    if (!raktarEllenorzes(k.szuro)) return;
    uzletkotoValtozat(k.szuro, db());
    homokoraAlatt([&] {
        // The kind captions are rebuilt here rather than read from the buttons, so the list gets
        // the same text from the same names. The column captions depend on the chosen kind and the
        // three configurable line titles.
        const QStringList feliratok = osszesitesFajtaFeliratok(m_mod, m_fajtaNevek);
        m_lista->run(k, feliratok, osszesitesOszlopFeliratok(k.fajta, m_sor2Cim, m_sor3Cim, m_sor4Cim));
    });
    // One report object serves either mode, and just the number differs: 33 for sales, 91 for
    // purchases.
    listaRiportAtad(m_lista->report(), m_lista->query(), m_mod == OsszesitoMod::Ertekesites ? 33 : 91);
}

} // namespace analyses
