/*
 * Builds the edit windows of the four tables on a common base form, which adds a status combo to
 * the filter panel. A change of the combo stores its text as the editor's filter value and
 * refreshes the list, where the beforeOpen hook turns it into SQL. The derived constructors only
 * add the edit rows of their table, bound to the editor's query, and finish with addHasznalatban.
 * The rooms window also has a picker that writes the chosen kind's code and name into the current
 * row.
 */
#include "hotel/masters/window/hotel_master_forms.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>

#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

namespace hotel {

// The same torzs goes to the profile and to the hooks, which keeps the SQL template and the line
// positions used by the hooks in step.
HotelTorzsForm::HotelTorzsForm(TDM& dm, HotelTorzs torzs, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, hotelProfile(torzs), hotelHooks(dm, torzs), parent, conn)
{
    StatuszCombo = new QComboBox(this);
    StatuszCombo->setObjectName(QStringLiteral("StatuszCombo"));
    // statuszSor compares these texts literally, and FormShow relies on "Aktív" being item 0. The
    // items are added before the signal is connected, since filling an empty combo selects its
    // first item and would already start a refresh.
    StatuszCombo->addItems({QStringLiteral("Aktív"), QStringLiteral("Inaktív"), QStringLiteral("Mind")});
    // Only the guest categories' choice takes typing.
    StatuszCombo->setEditable(torzs == HotelTorzs::SzemelyFajta);
    // In the editable combo this signal comes with each change of the text, so the list is
    // refreshed while the user types. Text that is not yet "Inaktív" or "Mind" counts as active.
    connect(StatuszCombo, &QComboBox::currentTextChanged, this, platform::ui::guarded([this](const QString& t) {
                editor().setFilterValue(QLatin1String(kStatuszSzuro), t);
                // Lap goes back to 1 before the refresh because another status gives another set
                // of rows, where the earlier value may not fit.
                editor().Lap = 1;
                editor().Frissit();
            }));
    auto* sor = new QWidget(this);
    auto* l = new QHBoxLayout(sor);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Státusz:"), sor));
    l->addWidget(StatuszCombo);
    // The status row goes into the filter panel if that has a layout, otherwise into the header
    // panel.
    if (Panel_Szures && Panel_Szures->layout()) Panel_Szures->layout()->addWidget(sor);
    else if (PanelFej && PanelFej->layout()) PanelFej->layout()->addWidget(sor);
}

void HotelTorzsForm::FormShow()
{
    // Every show starts on "Aktív".
    {
        // Without the blocker, going back from "Mind" to item 0 would run the connected slot and
        // refresh the list before the base class has shown the form. The inner block ends the
        // blocking right after the change.
        const QSignalBlocker b(StatuszCombo);
        StatuszCombo->setCurrentIndex(0);
    }
    // The blocked signal could not store the filter value, so it is set by hand, and before the
    // base FormShow, so that what runs there already finds "Aktív".
    editor().setFilterValue(QLatin1String(kStatuszSzuro), QStringLiteral("Aktív"));
    masters::MasterWindow::FormShow();
}

void HotelTorzsForm::addHasznalatban()
{
    // Labels and values pair up by position: "Aktív" stores 1 and "Inaktív" 0, the same numbers
    // statuszSor filters on.
    HasznalatbanCombo = new QComboBox(this);
    HasznalatbanCombo->setObjectName(QStringLiteral("HasznalatbanCombo"));
    platform::ui::bindValueCombo(HasznalatbanCombo, &editor().query(), QStringLiteral("hasznalatban"),
                                 {QStringLiteral("Aktív"), QStringLiteral("Inaktív")}, {1, 0});
    addEditRow(QStringLiteral("Státusz:"), HasznalatbanCombo, QStringLiteral("hasznalatban"));
}

} // namespace hotel

using hotel::HotelTorzs;

TEGYEDI_57_szemely_fajtaForm::TEGYEDI_57_szemely_fajtaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : hotel::HotelTorzsForm(dm, HotelTorzs::SzemelyFajta, parent, conn)
{
    addLineRow(QStringLiteral("Besorolás:"), FirstField, "FirstField", "nev");
    IfaKotelesCombo = new QComboBox(this);
    IfaKotelesCombo->setObjectName(QStringLiteral("IfaKotelesCombo"));
    // The pairs run the other way round than in addHasznalatban: "Nem" is 0 and "Igen" is 1.
    // vendegOsszesito counts a category as liable only when the value is 1.
    platform::ui::bindValueCombo(IfaKotelesCombo, &editor().query(), QStringLiteral("ifa_koteles"),
                                 {QStringLiteral("Nem"), QStringLiteral("Igen")}, {0, 1});
    addEditRow(QStringLiteral("IFA köteles:"), IfaKotelesCombo, QStringLiteral("ifa_koteles"));
    AlapertelmezettCheck = addCheckRow(QStringLiteral("Alapértelmezett"), QStringLiteral("alapertelmezett"),
                                       QStringLiteral("AlapertelmezettCheck"));
    LeirasMemo = new QPlainTextEdit(this);
    LeirasMemo->setObjectName(QStringLiteral("LeirasMemo"));
    LeirasMemo->setMaximumHeight(60);
    platform::ui::bindMemo(LeirasMemo, &editor().query(), QStringLiteral("leiras"));
    addEditRow(QStringLiteral("Leírás:"), LeirasMemo, QStringLiteral("leiras"));
    addHasznalatban();
}

TEGYEDI_57_szoba_fajtaForm::TEGYEDI_57_szoba_fajtaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : hotel::HotelTorzsForm(dm, HotelTorzs::SzobaFajta, parent, conn)
{
    addLineRow(QStringLiteral("Szálláshely fajta:"), FirstField, "FirstField", "nev");
    addHasznalatban();
}

TEGYEDI_57_szobakForm::TEGYEDI_57_szobakForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : hotel::HotelTorzsForm(dm, HotelTorzs::Szobak, parent, conn)
{
    addLineRow(QStringLiteral("Szálláshely:"), FirstField, "FirstField", "nev");
    addLineRow(QStringLiteral("Leírás:"), LeirasEdit, "LeirasEdit", "leiras");
    auto* fajta = new QWidget(this);
    auto* l = new QHBoxLayout(fajta);
    l->setContentsMargins(0, 0, 0, 0);
    FajtaEdit = new QLineEdit(fajta);
    FajtaEdit->setObjectName(QStringLiteral("FajtaEdit"));
    // The name is only displayed. The code behind it changes through FajtaValasztas, so free text
    // can't get into the field.
    FajtaEdit->setReadOnly(true);
    bindComputed(FajtaEdit, QStringLiteral("szoba_fajta_text"));
    FajtaButton = new QToolButton(fajta);
    FajtaButton->setObjectName(QStringLiteral("FajtaButton"));
    FajtaButton->setText(QStringLiteral("..."));
    l->addWidget(FajtaEdit);
    l->addWidget(FajtaButton);
    // The row is registered under the stored szoba_fajta field, although the edit inside it shows
    // szoba_fajta_text.
    addEditRow(QStringLiteral("Fajtája:"), fajta, QStringLiteral("szoba_fajta"));
    connect(FajtaButton, &QToolButton::clicked, this, platform::ui::guarded([this] { FajtaValasztas(); }));
    addLineRow(QStringLiteral("Ágyszám:"), AgySzamEdit, "AgySzamEdit", "agy_szam");
    addHasznalatban();
}

// Hands the row's present kind to the picker and, if one is chosen, writes it into the row buffer.
// Nothing is posted here; saving stays with the editor.
void TEGYEDI_57_szobakForm::FajtaValasztas()
{
    auto& q = editor().query();
    // An empty list in Browse has no row to write to. A new record in an empty table is in another
    // state and passes.
    if (q.isEmpty() && q.state() == platform::db::DatasetState::Browse) return;
    pick::PickRequest r;
    r.KeresettKod = q.fieldByName(QStringLiteral("szoba_fajta")).asInteger();
    const pick::PickResult p = hotel::SzobaFajtaPicker::pick(r);
    if (!p.picked()) return;
    // Editing starts only after a choice, so a cancelled pick leaves the row in Browse. A row
    // already being edited or inserted keeps its state.
    if (q.state() == platform::db::DatasetState::Browse) q.edit();
    q.fieldByName(QStringLiteral("szoba_fajta")).setValue(p.KivalasztottKod.toInt());
    // The name is set together with the code so that the two agree at once: picking 7 stores 7 and
    // shows the name read for 7.
    q.fieldByName(QStringLiteral("szoba_fajta_text")).setValue(hotel::szobaFajtaText(editor().dm(), p.KivalasztottKod.toInt()));
}

TEGYEDI_57_etkezes_fajtaForm::TEGYEDI_57_etkezes_fajtaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : hotel::HotelTorzsForm(dm, HotelTorzs::EtkezesFajta, parent, conn)
{
    addLineRow(QStringLiteral("Étkezés fajta:"), FirstField, "FirstField", "nev");
    addHasznalatban();
}
