/*
 * Builds the controls for choosing invoices by date or by number range, and moves their values to
 * and from an AuditSelection. A window calls build first, which returns plain pointers to widgets
 * that the owner holds; setDefaults and fill work through those pointers. The free functions add
 * the toolbars and ask for the name of the export file.
 */
#include "tax/window/invoice_range_panel.h"
#include "data/windows/date_field.h"
#include "platform/widgets/file_dialogs.h"

#include <QtGui/QAction>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>

namespace tax {

InvoiceRangePanel InvoiceRangePanel::build(QWidget* owner, QBoxLayout* root, const char* dateRadio,
                                           const char* numberRadio)
{
    // The heading copies the window title at this moment, so the owner must have its title set
    // before build is called.
    auto* head = new QLabel(owner->windowTitle(), owner);
    head->setObjectName(QStringLiteral("PanelFej2"));
    QFont hf = head->font();
    hf.setBold(true);
    head->setFont(hf);
    root->addWidget(head);

    InvoiceRangePanel p;
    auto* grid = new QGridLayout;
    p.byDate = new QRadioButton(QStringLiteral("Számla kelte:"), owner);
    p.byDate->setObjectName(QString::fromLatin1(dateRadio));
    p.byNumber = new QRadioButton(QStringLiteral("Számla intervallum:"), owner);
    p.byNumber->setObjectName(QString::fromLatin1(numberRadio));
    const auto date = [&](const char* name) {
        QDateEdit* d = dmwindows::dateField(owner, QString::fromLatin1(name));
        // The handler captures the radio button's pointer by value because p is a local that is
        // gone after build returns. With owner as the context object, the connection ends when the
        // owner is destroyed.
        QObject::connect(d, &QDateEdit::dateChanged, owner, [r = p.byDate] { r->setChecked(true); });
        return d;
    };
    const auto number = [&](const char* name) {
        auto* e = new QLineEdit(owner);
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(QStringLiteral("Bizonylatszám"));
        QObject::connect(e, &QLineEdit::textChanged, owner, [r = p.byNumber] { r->setChecked(true); });
        return e;
    };
    // The fields are made after the radio buttons, since each handler copies the button's pointer
    // when it is connected.
    p.from = date("DateTimePicker1");
    p.to = date("DateTimePicker2");
    p.number1 = number("Edit_bizonylatszam1");
    p.number2 = number("Edit_bizonylatszam2");
    grid->addWidget(p.byDate, 0, 0);
    grid->addWidget(p.from, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("-"), owner), 0, 2);
    grid->addWidget(p.to, 0, 3);
    grid->addWidget(p.byNumber, 1, 0);
    grid->addWidget(p.number1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("-"), owner), 1, 2);
    grid->addWidget(p.number2, 1, 3);
    root->addLayout(grid);
    return p;
}

void InvoiceRangePanel::setDefaults(const AuditSelection& d)
{
    from->setDate(d.from);
    to->setDate(d.to);
    number1->setText(d.number1);
    number2->setText(d.number2);
    // Must stay last: filling an empty number box with a text such as "A-1" fires textChanged and
    // ticks the number mode, which this line turns back to the date mode.
    byDate->setChecked(true);
}

void InvoiceRangePanel::fill(AuditSelection& s) const
{
    // Both ranges are copied whichever mode is ticked; byNumber alone tells the reader of the
    // selection which one counts.
    s.byNumber = byNumber->isChecked();
    s.from = from->date();
    s.to = to->date();
    s.number1 = number1->text();
    s.number2 = number2->text();
}

void addActionBars(QWidget* owner, QBoxLayout* root, std::initializer_list<QAction*> leftActions,
                   std::initializer_list<QAction*> rightActions)
{
    auto* bars = new QHBoxLayout;
    auto* left = new QToolBar(owner);
    left->setObjectName(QStringLiteral("ActionToolBar1"));
    for (QAction* a : leftActions) left->addAction(a);
    auto* right = new QToolBar(owner);
    right->setObjectName(QStringLiteral("ActionToolBar2"));
    right->setLayoutDirection(Qt::RightToLeft);
    for (QAction* a : rightActions) right->addAction(a);
    bars->addWidget(left, 1);
    bars->addWidget(right);
    root->addLayout(bars);
}

void addExportBar(QWidget* owner, QBoxLayout* root, QAction* start, QAction* kilepes, QAction* segitseg)
{
    // The right bar runs from right to left, so Kilépés stands at the outer edge and Segítség to
    // the left of it.
    addActionBars(owner, root, {start}, {kilepes, segitseg});
}

QString AskExportFile(QWidget* parent)
{
    QString name = platform::ui::saveFileName(parent, QStringLiteral("NAV adatszolgáltatás"),
                                              QStringLiteral("Az adatszolgáltatás helye"),
                                              QStringLiteral("Xml formátumú NAV feladás (*.xml)"), {},
                                              QFileDialog::DontConfirmOverwrite);
    // The test ignores case: "adat.xml" stays as it is, "adat" becomes "adat.XML" and "adat.txt"
    // becomes "adat.txt.XML". An empty name stays empty so that callers can still recognise a
    // cancelled dialog.
    if (!name.isEmpty() && !name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) name += QStringLiteral(".XML");
    return name;
}

} // namespace tax
