/*
 * Collects an item, a price kind and a period, and passes them to ArnyilvantartasLista for the
 * preview. The opener sets the two codes, FormShow turns them into names, and the pickers may
 * replace either one. szuro then packs codes, names and dates into one value that NyomtatasExecute
 * runs the list with.
 */
#include "lists/trade/window/arnyilvantartas_lista_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/kereso_mezok.h"
#include "data/ini_funct_dates.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"

namespace lists {

TArnyilvantartas_listaForm::TArnyilvantartas_listaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_conn(conn)
    , m_lista(std::make_unique<ArnyilvantartasLista>(&conn))
{
    setObjectName(QStringLiteral("Arnyilvantartas_listaForm"));
    setWindowTitle(QStringLiteral("Árnyilvántartás listázó"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    outer->addLayout(form);
    analyses::keresoSor(this, form, Edit_tetel_kod, QStringLiteral("Edit_tetel_kod"), QStringLiteral("SpeedButton_EditItemName"),
                        QStringLiteral("Tétel:"), [this] { analyses::tetelValaszt(&m_conn, TetelKod, Edit_tetel_kod); })
        ->setToolTip(QStringLiteral("Tétel törzs"));
    analyses::keresoSor(this, form, Edit_egysegar_kod, QStringLiteral("Edit_egysegar_kod"), QStringLiteral("SpeedButton_egysegar_kod"),
                        QStringLiteral("Egységár:"), [this] { egysegarValaszt(); });
    // idoszakSor fills in the two date pointers, which are null until then, so it has to come
    // before the setDate calls.
    analyses::idoszakSor(this, form, QStringLiteral("Egységár változás időszaka:"), DateTimePicker1, DateTimePicker2);
    // The period is kept between openings.
    const QDate ma = QDate::currentDate();
    DateTimePicker1->setDate(IniFunct::YearStart(ma));
    DateTimePicker2->setDate(ma);
    analyses::listaGombsor(this, outer, Nyomtatas, Segitseg, Kilepes, [this] { NyomtatasExecute(); }, 422);
    resize(562, 164);
    FormCreate();
}

TArnyilvantartas_listaForm::~TArnyilvantartas_listaForm() = default;

// Rewrites both fields from the codes, so the opener must set the codes first. The texts matter
// beyond display: szuro takes the item's name from the field. A code of 0 skips the lookup and
// empties the field.
void TArnyilvantartas_listaForm::FormShow()
{
    Edit_tetel_kod->setText(TetelKod ? analyses::kodNev(&m_conn, analyses::KodNev::Tetel, TetelKod) : QString());
    Edit_egysegar_kod->setText(EgysegarKod ? analyses::kodNev(&m_conn, analyses::KodNev::Egysegar, EgysegarKod) : QString());
    m_lista->setNevsorok(analyses::analizisBeallitasok(m_conn).tetelNevsorok);
}

ArnyilvantartasSzuro TArnyilvantartas_listaForm::szuro() const
{
    ArnyilvantartasSzuro sz;
    sz.tetelKod = TetelKod;
    sz.tetelNev = Edit_tetel_kod->text();
    sz.egysegarKod = EgysegarKod;
    sz.datum1 = DateTimePicker1->date();
    sz.datum2 = DateTimePicker2->date();
    return sz;
}

// The callback holds sz by reference, so it may run only until this method returns.
void TArnyilvantartas_listaForm::NyomtatasExecute()
{
    const ArnyilvantartasSzuro sz = szuro();
    analyses::elonezetAtad(m_lista->report(), m_lista->query(), ArnyilvantartasLista::reportNumber(), m_footer,
                           [this, &sz] { m_lista->run(sz); });
}

void TArnyilvantartas_listaForm::egysegarValaszt()
{
    analyses::kodValaszt<pick::EgysegarPicker>(&m_conn, analyses::KodNev::Egysegar, EgysegarKod, Edit_egysegar_kod);
}

// The item field is asked first, then the price field, and a true from either ends the event here.
// Each call passes a code together with its field, and opens the same chooser as the button of
// that row.
bool TArnyilvantartas_listaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (analyses::kodMezoBillentyu(watched, event, Edit_tetel_kod, TetelKod,
                                   [this] { analyses::tetelValaszt(&m_conn, TetelKod, Edit_tetel_kod); }))
        return true;
    if (analyses::kodMezoBillentyu(watched, event, Edit_egysegar_kod, EgysegarKod, [this] { egysegarValaszt(); }))
        return true;
    return LumaroForm::eventFilter(watched, event);
}

} // namespace lists
