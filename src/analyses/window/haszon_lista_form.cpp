/*
 * Lets the user choose list kind, cost method and per-cent mode for the profit analysis on top of
 * the shared sales filter panel, and runs HaszonLista with the result. The constructor builds the
 * radio groups; showing the window presets the kind and, a moment later, Timer1Timer picks and
 * possibly locks the cost method. Nyomtatas_ gathers the controls into one HaszonKeres, runs it
 * and hands report and rows on. m_lathato ties the steps together: it stays false until the timer
 * has run, and each request carries it.
 */
#include "analyses/window/haszon_lista_form.h"

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/windows/master_editor.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/report.h"

namespace analyses {

Thaszon_listaForm::Thaszon_listaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : TErtekesitesSzuroForm(dm, PanelValtozat::Haszon, parent, conn)
    , m_lista(std::make_unique<HaszonLista>(m_conn))
{
    setObjectName(QStringLiteral("haszon_listaForm"));
    setWindowTitle(QStringLiteral("Haszon elemzése"));
    // The footer goes on once here because Nyomtatas_ uses the same report objects for every
    // preview. The periodic kind gets none, as Nyomtatas_ returns before asking for its report.
    for (HaszonFajta f : {HaszonFajta::Tetel, HaszonFajta::Partner}) listaLablec(m_lista->report(f));
    RadioGroup_lista_fajta = addRadioGroup(this, m_valasztok, QStringLiteral(" Lista fajta "),
                                           QStringLiteral("RadioGroup_lista_fajta"), haszonFajtaFeliratok());
    RadioGroup_ertekelesmod = ertekelesCsoport(this, m_valasztok, ertekelesmodFeliratok());
    RadioGroup_haszon_szazalek = addRadioGroup(this, m_valasztok, QStringLiteral(" Haszon % számítás módja  "),
                                               QStringLiteral("RadioGroup_haszon_szazalek"), szazalekModFeliratok());
    RadioGroup_haszon_szazalek->button(int(SzazalekMod::BeszerzesreRakott))->setChecked(true);
    RadioGroup2 = addRadioGroup(this, m_valasztok, QStringLiteral(" Időszak "), QStringLiteral("RadioGroup2"),
                                {QStringLiteral("Napi összesítés"), QStringLiteral("Heti összesítés"),
                                 QStringLiteral("Havi összesítés")});
    // Belongs to the periodic analysis, which has no list yet.
    for (QAbstractButton* b : RadioGroup2->buttons()) b->setEnabled(false);
    resize(771, 582);
    FormCreate();
}

Thaszon_listaForm::~Thaszon_listaForm() = default;

void Thaszon_listaForm::FormShow()
{
    TErtekesitesSzuroForm::FormShow();
    RadioGroup_lista_fajta->button(0)->setChecked(true);
    // With `this` as context, Qt drops the pending call if the window is destroyed within the 100
    // ms.
    QTimer::singleShot(100, this, [this] { Timer1Timer(); });
}

void Thaszon_listaForm::Timer1Timer()
{
    const int modja = analizisBeallitasok(db()).arnyilvantartasModja;
    m_lathato = analyses::beszerzesiArLathato(db());
    // Average cost needs both the price right and modja 0; modja 1, or modja 0 without the right,
    // gives FIFO.
    const int chosen = (m_lathato && modja == 0) ? int(Ertekelesmod::Atlagar) : int(Ertekelesmod::Fifo);
    RadioGroup_ertekelesmod->button(chosen)->setChecked(true);
    // Disabling the buttons keeps the check mark, so checkedId() in Nyomtatas_ still returns the
    // method chosen above.
    for (QAbstractButton* b : RadioGroup_ertekelesmod->buttons()) b->setEnabled(m_lathato);
}

void Thaszon_listaForm::Nyomtatas_()
{
    HaszonKeres k;
    k.szuro = szuro();
    // The button ids are cast straight to the enums, so the order of the captions has to follow
    // the enum values.
    k.fajta = HaszonFajta(RadioGroup_lista_fajta->checkedId());
    k.mod = Ertekelesmod(RadioGroup_ertekelesmod->checkedId());
    k.szazalek = SzazalekMod(RadioGroup_haszon_szazalek->checkedId());
    k.beszerzesiArLathato = m_lathato;
    if (!raktarEllenorzes(k.szuro)) return;
    if (k.fajta == HaszonFajta::Idoszaki) {
        IniFunct::ShowBox(tervezesAlattUzenet(), IniFunct::DialogCaption());
        return;
    }
    if (MunkatarsKod != 0) k.szuro.userId = MunkatarsUserId;
    // Only a negative code skips the name look-up; code 0 is looked up like the others.
    if (k.szuro.uzletkotoKod >= 0)
        k.szuro.uzletkotoNev = kodNev(m_conn, KodNev::Uzletkoto, k.szuro.uzletkotoKod);
    homokoraAlatt([&] { m_lista->run(k, m_fajtaNevek); });
    const bool tetel = k.fajta == HaszonFajta::Tetel;
    // The number and the band names must belong to the same report: item list 55 with the "2"
    // bands, partner list 56 with the "1" bands.
    listaRiportAtad(m_lista->report(k.fajta), m_lista->query(k.fajta), tetel ? 55 : 56,
                    tetel ? QStringLiteral("HeaderBand2") : QStringLiteral("HeaderBand1"),
                    tetel ? QStringLiteral("QRBand_Detail2") : QStringLiteral("QRBand_Detail1"),
                    tetel ? QStringLiteral("QRBand_Summary2") : QStringLiteral("QRBand_Summary1"));
}

} // namespace analyses
