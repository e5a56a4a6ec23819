/*
 * Collects the filters for the list that ties delivery-note lines to the invoice lines made from
 * them, and hands them to m_lista for the preview. The chosen item and partner are held twice, as
 * a code field and as the text of an edit, and picking, clearing and FormShow change both
 * together. szuro() gathers fields and widgets into one filter value when the preview's run
 * callback asks for it. The constructor builds the widgets that FormShow and szuro() then use
 * without further setup.
 */
#include "analyses/uninvoiced/window/szlaszall_lista_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "analyses/window/kereso_mezok.h"
#include "data/dm_fwd.h"
#include "data/ini_funct_dates.h"
#include "data/ini_funct_env.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/windows/master_editor.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace analyses {

using platform::ui::guarded;

Tszlaszall_listaForm::Tszlaszall_listaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : LumaroForm(dm, parent)
    , m_conn(conn)
    , m_lista(std::make_unique<SzamlazottSzallitoLista>(m_conn))
{
    setObjectName(QStringLiteral("szlaszall_listaForm"));
    setWindowTitle(QStringLiteral("Szállítóból számlázott tételek kapcsolati listája"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    outer->addLayout(form);
    auto edit = [this, form](QLineEdit*& e, const char* name, const char* button, const QString& caption) {
        // The button's callback outlives this call and its reference parameter, and the member is
        // still null at this point, so the address of the member pointer is captured and read when
        // the button is used.
        QLineEdit** target = &e;
        keresoSor(this, form, e, QLatin1String(name), QLatin1String(button), caption, [this, target] { valaszt(*target); });
    };
    edit(Edit_tetel_kod, "Edit_tetel_kod", "SpeedButton_tetel", QStringLiteral("Tétel:"));
    edit(Edit_partner_kod, "Edit_partner_kod", "SpeedButton_partner", QStringLiteral("Partner:"));
    szovegSor(this, form, Edit_szallito_szama, QStringLiteral("Edit_szallito_szama"), QStringLiteral("Szállító száma:"));
    szovegSor(this, form, Edit_szamla_szama, QStringLiteral("Edit_szamla_szama"), QStringLiteral("Számla száma:"));
    // Called once for the delivery-note dates and once for the invoice dates. The pointers come by
    // reference so that the form's own fields are filled, and nevek must hold three names in the
    // order r1, r2, r3.
    auto tartomany = [this, form](QDateEdit*& a, QDateEdit*& b, const char* na, const char* nb, QRadioButton*& r1,
                                  QRadioButton*& r2, QRadioButton*& r3, const QStringList& nevek, const QString& harmadik,
                                  const QString& caption) {
        a = new QDateEdit(this);
        b = new QDateEdit(this);
        a->setObjectName(QLatin1String(na));
        b->setObjectName(QLatin1String(nb));
        auto* row = new QHBoxLayout;
        for (QDateEdit* d : {a, b}) {
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
            row->addWidget(d);
        }
        // All six radio buttons have the window as parent, and Qt makes such siblings exclude one
        // another unless groups separate them. A group per row keeps the two choices independent:
        // ticking RadioButton_keszlvalt2 leaves RadioButton_keszlvalt ticked.
        auto* g = new QButtonGroup(this);
        r1 = new QRadioButton(QStringLiteral("Bizonylat kelte"), this);
        r2 = new QRadioButton(QStringLiteral("Teljesítés dátuma"), this);
        r3 = new QRadioButton(harmadik, this);
        QRadioButton* rs[] = {r1, r2, r3};
        for (int i = 0; i < 3; ++i) {
            rs[i]->setObjectName(nevek[i]);
            g->addButton(rs[i]);
            row->addWidget(rs[i]);
        }
        form->addRow(caption, row);
    };
    tartomany(DateTimePicker1, DateTimePicker2, "DateTimePicker1", "DateTimePicker2", RadioButton_szamlakelte,
              RadioButton_teljdatum, RadioButton_keszlvalt,
              {QStringLiteral("RadioButton_szamlakelte"), QStringLiteral("RadioButton_teljdatum"), QStringLiteral("RadioButton_keszlvalt")},
              QStringLiteral("Készlet vált. dátuma"), QStringLiteral("Szállító:"));
    tartomany(DateTimePicker3, DateTimePicker4, "DateTimePicker3", "DateTimePicker4", RadioButton_szamlakelte2,
              RadioButton_teljdatum2, RadioButton_keszlvalt2,
              {QStringLiteral("RadioButton_szamlakelte2"), QStringLiteral("RadioButton_teljdatum2"),
               QStringLiteral("RadioButton_keszlvalt2")},
              QStringLiteral("Bizonylatolás dátuma"), QStringLiteral("Számla:"));
    listaGombsor(this, outer, Nyomtatas, Segitseg, Kilepes, [this] { NyomtatasExecute(); });
    resize(762, 236);
    FormCreate();
}

Tszlaszall_listaForm::~Tszlaszall_listaForm() = default;

// Each call drops the earlier choices. The codes go to 0 together with the texts, since szuro()
// reads both and would otherwise pair a leftover code with an empty name.
void Tszlaszall_listaForm::FormShow()
{
    TetelKod = 0;
    PartnerKod = 0;
    for (QLineEdit* e : {Edit_tetel_kod, Edit_partner_kod, Edit_szallito_szama, Edit_szamla_szama}) e->clear();
    if (m_conn) {
        const QStringList sorok = analizisBeallitasok(*m_conn).tetelNevsorok;
        // first() needs a non-empty list, so with no names, or no connection, the caption is left
        // as it was.
        if (!sorok.isEmpty()) m_lista->setNev2Felirat(sorok.first());
    }
    const QDate ma = QDate::currentDate();
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker3}) d->setDate(IniFunct::YearStart(ma));
    for (QDateEdit* d : {DateTimePicker2, DateTimePicker4}) d->setDate(IniFunct::YearEnd(ma));
    // Checking the third button unticks the others in its group, so both ranges start on choice 2
    // of szuro().
    RadioButton_keszlvalt->setChecked(true);
    RadioButton_keszlvalt2->setChecked(true);
}

SzamlazottSzallitoSzuro Tszlaszall_listaForm::szuro() const
{
    SzamlazottSzallitoSzuro sz;
    sz.tetelKod = TetelKod;
    sz.tetelNev = Edit_tetel_kod->text();
    sz.partnerKod = PartnerKod;
    sz.partnerNev = Edit_partner_kod->text();
    sz.szallitoSzama = Edit_szallito_szama->text().trimmed();
    sz.szamlaSzama = Edit_szamla_szama->text().trimmed();
    sz.datum1 = DateTimePicker1->date();
    sz.datum2 = DateTimePicker2->date();
    sz.datum3 = DateTimePicker3->date();
    sz.datum4 = DateTimePicker4->date();
    // Codes the ticked button as 0, 1 or 2 in the order of the row; 2 is also the fallback when
    // none is ticked. With RadioButton_teljdatum ticked, the first test fails, the second holds
    // and szallitoDatum becomes 1.
    sz.szallitoDatum = RadioButton_szamlakelte->isChecked() ? 0 : RadioButton_teljdatum->isChecked() ? 1 : 2;
    sz.szamlaDatum = RadioButton_szamlakelte2->isChecked() ? 0 : RadioButton_teljdatum2->isChecked() ? 1 : 2;
    return sz;
}

void Tszlaszall_listaForm::NyomtatasExecute()
{
    // szuro() is called inside the callback, so the run takes the filters as they stand when the
    // callback runs, not when it is made.
    elonezetAtad(m_lista->report(), m_lista->RkmozgZReadOnlyQuery(), 77, m_footer, [this] { m_lista->run(szuro()); },
                 QStringLiteral("HeaderBand"), QStringLiteral("QRBand_Detail"), QStringLiteral("QRBand_Summary"));
}

void Tszlaszall_listaForm::tetelAtvetel(int kod)
{
    const TetelTipus t = tetelTipus(*m_conn, kod);
    if (!t.van) return;
    if (!keszletkezeltTipus(t.tipus)) {
        IniFunct::ShowBox(nemKeszletkezeltUzenet(), QStringLiteral("Tétel hiba"));
        return;
    }
    // Code and name are set together after both checks, so an early return leaves the previous
    // pair whole.
    TetelKod = kod;
    Edit_tetel_kod->setText(t.nev);
}

void Tszlaszall_listaForm::valaszt(QLineEdit* e)
{
    if (e == Edit_tetel_kod) {
        // The pick lands in a local code and a throwaway edit because the item may still be
        // refused. With TetelKod 12 and a pick of 15, tetelAtvetel(15) decides; on refusal both 12
        // and its name stay. An unchanged code skips the check.
        int kod = TetelKod;
        QLineEdit seged;
        tetelValaszt(m_conn, kod, &seged);
        if (kod != TetelKod) tetelAtvetel(kod);
    } else if (e == Edit_partner_kod) {
        partnerKodValaszt(m_conn, PartnerKod, e);
    }
}

bool Tszlaszall_listaForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<QLineEdit*>(watched);
    const auto torol = [this, e] {
        // Any edit but the item's counts as the partner's here, so a further search edit needs its
        // own branch.
        if (e == Edit_tetel_kod) TetelKod = 0;
        else PartnerKod = 0;
        e->clear();
    };
    // e is null when the watched object is not a line edit, and it is tested first because both
    // callbacks use it. A handled key stops here; other events go on to the base class.
    if (e && keresoBillentyu(event, [this, e] { valaszt(e); }, torol)) return true;
    return LumaroForm::eventFilter(watched, event);
}

} // namespace analyses
