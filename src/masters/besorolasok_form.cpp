/*
 * Lists and edits classifications of one type at a time, "T" or "S". The chosen type is kept in
 * TipusSzuro and goes into the query as a parameter on each opening, so changing it takes effect
 * only with a reload, which setTipusSzuro does. When the window serves as a picker, the caller
 * gets the classification text as the chosen code.
 */
#include "masters/besorolasok_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>

#include "masters/rules/master_profiles.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;

// Any letter other than "T" or "S" gives an empty text, so such a row shows no type name.
QString TBesorolasokForm::TipusSzoveg(const QString& tipus)
{
    if (tipus == QLatin1String("T")) return QStringLiteral("Vámtarifa szám");
    if (tipus == QLatin1String("S")) return QStringLiteral("Szolgáltatási jegyzékszám");
    return {};
}

MasterProfile TBesorolasokForm::Profile() { return masters::besorolasokProfile(); }

master::MasterHooks TBesorolasokForm::Hooks()
{
    master::MasterHooks h;
    h.calcFields = [](platform::db::Dataset& ds) {
        ds.fieldByName(QStringLiteral("tipus_szoveg")).setValue(TipusSzoveg(ds.fieldByName(QStringLiteral("tipus")).asString()));
    };
    // pickRow reads the classification back from these extras under the same key, so the two names
    // must match.
    h.pickExtras = [](master::MasterEditor& ed) {
        return QVariantMap{{QStringLiteral("besorolas"), ed.query().fieldByName(QStringLiteral("besorolas")).asString()}};
    };
    return h;
}

TBesorolasokForm::TBesorolasokForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), Hooks(), parent, conn)
{
    auto& q = editor().query();
    // Set here and not in Hooks(), which is static and cannot reach TipusSzuro.
    editor().hooks().beforeOpen = [this](master::MasterEditor&, platform::db::Query& query) {
        query.setParam(QStringLiteral("tipus"), TipusSzuro);
    };
    // This list has no export, and a double click takes no row.
    PopupMenu->removeAction(Export);
    Export->setEnabled(false);
    // The null slot drops all of this window's connections to the signal, so it has to run after
    // the base constructor has made them.
    disconnect(DBGridMAIN, &QAbstractItemView::doubleClicked, this, nullptr);

    SzuroTipusGroup = new QGroupBox(QStringLiteral(" Típus "), Panel_Szures);
    SzuroTipusGroup->setObjectName(QStringLiteral("SzuroTipusGroup"));
    auto* tl = new QHBoxLayout(SzuroTipusGroup);
    SzuroTipusButtons = new QButtonGroup(SzuroTipusGroup);
    const QStringList kinds = {QStringLiteral("T"), QStringLiteral("S")};
    // The index becomes the button id: 0 is "T" and 1 is "S". setTipusSzuro relies on the same
    // numbers.
    for (int i = 0; i < kinds.size(); ++i) {
        auto* b = new QRadioButton(TipusSzoveg(kinds[i]), SzuroTipusGroup);
        b->setObjectName(QStringLiteral("SzuroTipus%1").arg(kinds[i]));
        b->setChecked(i == 0);
        SzuroTipusButtons->addButton(b, i);
        tl->addWidget(b);
    }
    // idClicked comes only from a click, so the setChecked call in setTipusSzuro does not lead
    // back here.
    connect(SzuroTipusButtons, &QButtonGroup::idClicked, this,
            platform::ui::guarded([this, kinds](int id) { setTipusSzuro(kinds[id]); }));
    Panel_Szures->layout()->addWidget(SzuroTipusGroup);

    addLineRow(QStringLiteral("Besorolás:"), BesorolasEdit, "FirstField", "besorolas");
    addLineRow(QStringLiteral("Leírás:"), LeirasEdit, "LeirasEdit", "leiras");
    TipusCombo = new QComboBox(this);
    TipusCombo->setObjectName(QStringLiteral("TipusCombo"));
    TipusCombo->setEditable(false);
    // The combo shows the texts, while the field keeps the letters.
    platform::ui::bindValueCombo(TipusCombo, &q, QStringLiteral("tipus"), {TipusSzoveg(kinds[0]), TipusSzoveg(kinds[1])},
                                 {kinds[0], kinds[1]});
    addEditRow(QStringLiteral("Típus:"), TipusCombo, QStringLiteral("tipus"));
}

void TBesorolasokForm::setTipusSzuro(const QString& tipus)
{
    TipusSzuro = tipus;
    if (QAbstractButton* b = SzuroTipusButtons->button(tipus == QLatin1String("S") ? 1 : 0)) b->setChecked(true);
    // A position reached in the previous type's list means nothing in the new one, so Lap returns
    // to 1 before the reload.
    editor().Lap = 1;
    editor().Frissit();
}

pick::PickResult TBesorolasokForm::pickRow(const pick::PickRequest& request)
{
    pick::PickRequest rest = request;
    // take() removes the preset from the copy, so the base class does not get it a second time;
    // the caller's request stays unchanged.
    const QString start = rest.presets.take(QStringLiteral("besorolas")).toString();
    if (!start.isEmpty()) {
        if (QLineEdit* f = filterEdit(QStringLiteral("besorolas"))) {
            // Without the blocker, setText would signal an edit as if the user had typed; the
            // filter is set once, by setFilterValue below, even when there is no filter box.
            const QSignalBlocker block(f);
            f->setText(start);
        }
        editor().setFilterValue(QStringLiteral("besorolas"), start);
    }
    pick::PickResult r = masters::MasterWindow::pickRow(rest);
    // Replaces the code set by the base with the classification text, or with an empty string when
    // nothing was picked.
    r.KivalasztottKod = r.picked() ? r.extras.value(QStringLiteral("besorolas")).toString() : QString();
    return r;
}
