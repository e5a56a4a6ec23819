/*
 * Runs the supplier register's filter panel and hands the finished list or letter to the preview.
 * The constructor builds the controls through the shared base panel, and FormShow puts them back
 * to their starting state. Picks go through valaszt and clearing through torol, so a code member
 * and the text beside it stay in step. For printing, szuro() copies the controls into one filter,
 * which chooses the report and its bands and is passed to m_lista.
 */
#include "analyses/registers/window/szallitoi_szla_nyilv_listazasa_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/kereso_mezok.h"
#include "data/dm_fwd.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/projekt_info.h"
#include "data/windows/master_editor.h"
#include "platform/db/connection.h"
#include "platform/report/report.h"

namespace analyses {

Tszallitoi_szla_nyilv_listazasaForm::Tszallitoi_szla_nyilv_listazasaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : SzamlaNyilvantartasForm(dm, parent, &conn, QStringLiteral("szallitoi_szla_nyilv_listazasaForm"),
                              QStringLiteral("Szállítói számlanyilvántartás"))
    , m_dm(dm)
    , m_lista(std::make_unique<SzallitoiSzamlaNyilvantartas>(m_conn))
{
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    outer->addLayout(form);
    datumok(form, QStringLiteral("Bizonylat dátum szűrő:"));
    // The click handler keeps the address of the member, not its value, because the edit does not
    // exist yet when the lambda is made. mid(5) drops "Edit_", so "Edit_projekt_kod" gives the
    // button name "SpeedButton_projekt_kod".
    auto edit = [this, form](QLineEdit*& e, const char* name, const QString& caption) {
        QLineEdit** target = &e;
        return keresoSor(this, form, e, QLatin1String(name), QStringLiteral("SpeedButton_") + QLatin1String(name).mid(5),
                         caption, [this, target] { valaszt(*target); });
    };
    edit(Edit_partner_kod, "Edit_partner_kod", QStringLiteral("Partner:"));
    edit(Edit_Fizetesmod_kod, "Edit_Fizetesmod_kod", QStringLiteral("Fizetésmód:"));
    edit(Edit_deviza_nev, "Edit_deviza_nev", QStringLiteral("Deviza:"));
    edit(Edit_fokonyviszam, "Edit_fokonyviszam", QStringLiteral("Főkönyvi szám:"));
    SpeedButton_projekt = edit(Edit_projekt_kod, "Edit_projekt_kod", QStringLiteral("Projekt:"));

    valasztok(outer, szallitoiListaFajtak(), szallitoiSorrendek(),
              {{&CheckBox_penzugyitr, "CheckBox_penzugyitr", QStringLiteral("Pénzügyi tranzakciók megjelenítése")},
               {&CheckBox_partn_reszossz, "CheckBox_partn_reszossz", QStringLiteral("Partnerenkénti részösszeg")},
               {&CheckBox_megjegyzes, "CheckBox_megjegyzes", QStringLiteral("Bizonylatonkénti megjegyzés")}});
    gombsor(outer);
    resize(440, 547);
    FormCreate();
}

Tszallitoi_szla_nyilv_listazasaForm::~Tszallitoi_szla_nyilv_listazasaForm() = default;

void Tszallitoi_szla_nyilv_listazasaForm::FormShow()
{
    for (QLineEdit* e : {Edit_partner_kod, Edit_Fizetesmod_kod, Edit_deviza_nev, Edit_fokonyviszam, Edit_projekt_kod}) torol(e);
    // click() emits idClicked, which setChecked would not, so the handlers run. The list kind goes
    // first: kind 0 enables the order buttons, and click() does nothing on a disabled one. The
    // panel ends on kind 0 and order 0, with the partner subtotal disabled.
    RadioGroup_Lista->button(1)->click();
    RadioGroup_Lista->button(0)->click();
    RadioGroup_sorrend->button(1)->click();
    RadioGroup_sorrend->button(0)->click();
    for (QCheckBox* c : {CheckBox_penzugyitr, CheckBox_partn_reszossz, CheckBox_megjegyzes}) c->setChecked(false);
    datumAlaphelyzet();
    SpeedButton_projekt->setEnabled(m_conn && analizisBeallitasok(*m_conn).projektkezeles);
}

void Tszallitoi_szla_nyilv_listazasaForm::ListaFajtaValasztas(int kind)
{
    listaFajtaAlap(kind);
    // listaFajtaAlap ticks order button 1 without a click, so the order's own rules are run by
    // hand.
    SorrendValasztas(1);
}

SzallitoiSzamlaSzuro Tszallitoi_szla_nyilv_listazasaForm::szuro() const
{
    SzallitoiSzamlaSzuro sz;
    szuroAlap(sz);
    sz.ProjektKod = ProjektKod;
    sz.fokonyviszam = Edit_fokonyviszam->text().trimmed();
    sz.projektNev = Edit_projekt_kod->text();
    return sz;
}

void Tszallitoi_szla_nyilv_listazasaForm::NyomtatasExecute()
{
    if (!m_conn) return;
    SzallitoiSzamlaNyilvantartas& l = *m_lista;
    // Taken once, so the report, the bands and the statement follow the same filter. The lambda
    // below holds it by reference and is valid only during this call.
    const SzallitoiSzamlaSzuro sz = szuro();
    // The letter has a footer of its own; the list gets the common one.
    bool levelLablec = true;
    platform::report::Report& r = sz.level() ? l.levelReport() : l.lista();
    elonezetAtad(r, l.szamlak(), sz.level() ? 98 : 97, sz.level() ? levelLablec : m_footer,
                 [&] { l.Nyomtatas_elotti_szurobeallitasok(sz); }, sz.level() ? QStringLiteral("HeaderBandLevel") : QStringLiteral("HeaderBand"),
                 sz.level() ? QStringLiteral("QRBand_DetailLevel") : QStringLiteral("QRBand_Detail"),
                 sz.level() ? QStringLiteral("QRBand_GF_deviza_nev") : QStringLiteral("QRBand_GF_deviza_nev2"));
}

void Tszallitoi_szla_nyilv_listazasaForm::valaszt(QLineEdit* e)
{
    if (e == Edit_partner_kod) {
        if (!partnerKodValaszt(m_conn, PartnerKod, e)) return;
    } else if (e == Edit_Fizetesmod_kod) {
        if (!kodValaszt<pick::FizetesmodPicker>(m_conn, KodNev::Fizetesmod, FizetesmodKod, e)) return;
    } else if (e == Edit_deviza_nev) {
        if (!szovegValaszt<pick::DevizaPicker>(e)) return;
    } else if (e == Edit_fokonyviszam) {
        if (!szovegValaszt<pick::FokonyviszamPicker>(e)) return;
    } else if (e == Edit_projekt_kod) {
        // F2 reaches this method without the button, so the button's enabled state is tested here
        // too; otherwise the key would open projects while they are switched off.
        if (!SpeedButton_projekt->isEnabled() || !projektValaszt(m_dm, ProjektKod, e)) return;
    }
    e->setFocus();
}

void Tszallitoi_szla_nyilv_listazasaForm::torol(QLineEdit* e)
{
    // Partner, payment method and project have a code behind the text, and both must go together;
    // currency and ledger number are text alone and need only clear().
    if (e == Edit_partner_kod) PartnerKod = 0;
    if (e == Edit_Fizetesmod_kod) FizetesmodKod = 0;
    if (e == Edit_projekt_kod) ProjektKod = 0;
    e->clear();
}

bool Tszallitoi_szla_nyilv_listazasaForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<QLineEdit*>(watched);
    // The cast gives null for other widgets, which take the base class's path; a handled key
    // returns true and never reaches the edit.
    if (e && keresoBillentyu(event, [this, e] { valaszt(e); }, [this, e] { torol(e); })) return true;
    return LumaroForm::eventFilter(watched, event);
}

} // namespace analyses
