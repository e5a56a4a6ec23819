/*
 * Changes a document total either by a new final amount or by a discount from the list price, one
 * tab page for each. On show, adatok supplies the caption, the starting and new amounts and the
 * page to open. Typing a discount updates the new amount on screen, but the change itself is made
 * only by ModositasExecute, which checks the texts, copies them into adatok through readEdits and
 * runs Modositas with a progress bar. The dialog closes as accepted only when that reports
 * success.
 */
#include "documents/entry/window/raktarmozgas_arbevetel_felosztas_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/ini_funct_forms.h"
#include "data/windows/picker_row.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_session.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

namespace {

// Text that is not a number silently becomes a default Decimal, so ModositasExecute checks the
// edits it reads before they get here.
Decimal szam(const QLineEdit* e) { return Decimal::parseHungarian(e->text()).value_or(Decimal()); }

// Created without a parent; the form layout it is added to gives it one.
QLineEdit* szamEdit(const QString& name)
{
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

Traktarmozgas_arbevetel_felosztasForm::Traktarmozgas_arbevetel_felosztasForm(DocumentSession& s, const QString& mezo,
                                                                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_dm(s.dm())
    , adatok(s, mezo)
{
    setObjectName(QStringLiteral("raktarmozgas_arbevetel_felosztasForm"));
    setWindowTitle(QStringLiteral("Végösszeg módosító ablak"));
    setModal(true);

    auto* root = new QVBoxLayout(this);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    auto* osszegLap = new QWidget;
    osszegLap->setObjectName(QStringLiteral("TabSheet_vegosszeg"));
    auto* f1 = new QFormLayout(osszegLap);
    Label_kiindulo = new QLabel;
    Label_kiindulo->setObjectName(QStringLiteral("Label_kiindulo"));
    Edit_kiindulo = szamEdit(QStringLiteral("Edit_kiindulo"));
    Edit_kiindulo->setReadOnly(true);
    f1->addRow(Label_kiindulo, Edit_kiindulo);
    RxCalcEdit_kedv = szamEdit(QStringLiteral("RxCalcEdit_kedv"));
    f1->addRow(QStringLiteral("Kedvezmény %:"), RxCalcEdit_kedv);
    Label_uj = new QLabel;
    Label_uj->setObjectName(QStringLiteral("Label_uj"));
    CurrencyEdit1 = szamEdit(QStringLiteral("CurrencyEdit1"));
    f1->addRow(Label_uj, CurrencyEdit1);
    f1->addRow(new QLabel(QStringLiteral("A kedvezményt a mindenkori végösszegből (kiinduló összeg)\r\nadja a program!")));
    // The order of the tabs matters: showEvent and readEdits take index 0 as the final total and
    // index 1 as the list price.
    PageControl1->addTab(osszegLap, QStringLiteral("Fizetendő végösszeg"));

    auto* listaLap = new QWidget;
    listaLap->setObjectName(QStringLiteral("TabSheet_listaar"));
    auto* f2 = new QFormLayout(listaLap);
    RxCalcEdit_kedv_listaar = szamEdit(QStringLiteral("RxCalcEdit_kedv_listaar"));
    f2->addRow(QStringLiteral("Kedvezmény a listaárból %:"), RxCalcEdit_kedv_listaar);
    PageControl1->addTab(listaLap, QStringLiteral("Alapértelmezett egységár"));
    root->addWidget(PageControl1);

    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Visible only while ModositasExecute is running.
    ProgressBar1->hide();
    root->addWidget(ProgressBar1);

    root->addLayout(dmwindows::footButtonRow(
        {{ModositasButton, "ModositasButton", "Módosítás (F10)"}, {KilepesButton, "KilepesButton", "Kilépés"}}));

    // A shortcut works only if its action belongs to a widget, hence addAction. F10 and the button
    // run the same method.
    auto* modositas = new QAction(this);
    modositas->setShortcut(Qt::Key_F10);
    addAction(modositas);
    connect(modositas, &QAction::triggered, this, &Traktarmozgas_arbevetel_felosztasForm::ModositasExecute);
    connect(ModositasButton, &QPushButton::clicked, this, &Traktarmozgas_arbevetel_felosztasForm::ModositasExecute);
    connect(KilepesButton, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* e : {CurrencyEdit1, RxCalcEdit_kedv, RxCalcEdit_kedv_listaar})
        connect(e, &QLineEdit::returnPressed, this, &Traktarmozgas_arbevetel_felosztasForm::ModositasExecute);
    // Either discount sets the new total from the starting one.
    auto kedvezmeny = [this] {
        adatok.kedvezmeny = szam(RxCalcEdit_kedv);
        adatok.kedvezmenyValtozott();
        // setText does not emit textEdited, so filling in the amount cannot set off another
        // discount calculation.
        CurrencyEdit1->setText(adatok.ujOsszeg.toHungarian(2));
    };
    connect(RxCalcEdit_kedv, &QLineEdit::textEdited, this, kedvezmeny);
    connect(RxCalcEdit_kedv_listaar, &QLineEdit::textEdited, this, kedvezmeny);
}

void Traktarmozgas_arbevetel_felosztasForm::showEvent(QShowEvent* e)
{
    // Must come first: the caption, both amounts and the page shown below are read from adatok
    // after it.
    adatok.FormShow();
    // clear does not emit textEdited either, so emptying the discounts leaves the new amount from
    // FormShow untouched.
    RxCalcEdit_kedv->clear();
    RxCalcEdit_kedv_listaar->clear();
    IniFunct::SetFormAppearance(m_dm, this);
    ProgressBar1->hide();
    Label_kiindulo->setText(adatok.cimke);
    Label_uj->setText(adatok.cimke);
    Edit_kiindulo->setText(adatok.kiindulo.toHungarian(2));
    CurrencyEdit1->setText(adatok.ujOsszeg.toHungarian(2));
    const bool listaar = adatok.oldal == VegosszegModosito::Oldal::Listaar;
    PageControl1->setCurrentIndex(listaar ? 1 : 0);
    QDialog::showEvent(e);
    (listaar ? RxCalcEdit_kedv_listaar : CurrencyEdit1)->setFocus();
}

void Traktarmozgas_arbevetel_felosztasForm::readEdits()
{
    // The amount is taken from the text, so what counts is the figure as displayed with 2 decimals
    // or typed over by the user, not the one computed earlier.
    adatok.ujOsszeg = szam(CurrencyEdit1);
    adatok.listaarKedvezmeny = szam(RxCalcEdit_kedv_listaar);
    adatok.oldal = PageControl1->currentIndex() == 1 ? VegosszegModosito::Oldal::Listaar : VegosszegModosito::Oldal::Vegosszeg;
}

void Traktarmozgas_arbevetel_felosztasForm::ModositasExecute()
{
    // Both pages are checked, whichever is open, because readEdits reads both. Text such as "abc"
    // stops here with adatok still unchanged, while a blank passes and is read as a default
    // Decimal. The discount on the first page is not checked, since it acts only through the new
    // amount.
    for (QLineEdit* e : {CurrencyEdit1, RxCalcEdit_kedv_listaar}) {
        if (!e->text().trimmed().isEmpty() && !Decimal::parseHungarian(e->text())) {
            platform::ui::showMessage(QStringLiteral("A megadott érték nem szám!"));
            e->setFocus();
            return;
        }
    }
    readEdits();
    bool kesz = false;
    // Resets the bar, which may still hold the value of an earlier attempt in the same window.
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    platform::ui::runAction([this, &kesz] {
        kesz = adatok.Modositas([this](int n, int db) {
            // The maximum has to be set first, because QProgressBar ignores a value outside its
            // range: with 250 steps, step 101 would be dropped under the default maximum of 100.
            ProgressBar1->setMaximum(db);
            ProgressBar1->setValue(n);
        });
    });
    ProgressBar1->hide();
    // Without success the window stays open with its inputs, so the user can correct them and try
    // again.
    if (kesz) accept();
}

} // namespace documents::entry
