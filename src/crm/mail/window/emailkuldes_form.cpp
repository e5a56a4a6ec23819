/*
 * Edits and sends one e-mail, with the form's widgets laid over the EmailKuldes object m_kuldes.
 * Partner, recipient and template are kept in m_kuldes as they are chosen, and showState() paints
 * the partner and template names back from it. Subject, body and attachment live only in the
 * widgets until send() copies them over and calls kuld(). Whatever can change the partner ends in
 * reopenList(), which rereads the addresses and refills the recipient box. The pickers and the
 * previewer are callbacks set from outside, and the code does nothing where one is not set.
 */
#include "crm/mail/window/emailkuldes_form.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "crm/mail/html_coloring.h"
#include "platform/ui/action_boundary.h"

namespace crm {

void HtmlSzinezo::highlightBlock(const QString& text)
{
    // State of the line before: bit 0 in a tag, bit 1 quoted, bits 2-3 the
    // colour of its last character.
    HtmlAllapot a;
    // The state is -1 when no line precedes this one or none was stored for it; the default
    // HtmlAllapot then stands as the start of the text.
    const int elozo = previousBlockState();
    if (elozo >= 0) {
        a.tag = elozo & 1;
        a.idezet = elozo & 2;
        a.elozo = HtmlSzin((elozo >> 2) & 3);
    }
    // One colour comes back for each character, so the index in the list is also the position in
    // the line.
    const QList<HtmlSzin> szinek = htmlSzinek(text, a);
    for (int i = 0; i < szinek.size(); ++i) setFormat(i, 1, htmlSzinRgb(szinek[i]));
    // Packs the state as it is read above: in a tag, quoted, colour 2 gives 1 + 2 + 8 = 11, and 11
    // >> 2 is 2 again. Two bits hold the colours 0 to 3; a larger value would come back wrong.
    // When the stored number changes, Qt colours the next line again too, so an opened quote
    // carries on down the text.
    setCurrentBlockState((a.tag ? 1 : 0) | (a.idezet ? 2 : 0) | (int(a.elozo) << 2));
}

} // namespace crm

TemailkuldesForm::TemailkuldesForm(TDM& dm, QWidget* parent) : LumaroForm(dm, parent), m_kuldes(dm)
{
    setObjectName(QStringLiteral("emailkuldesForm"));
    setWindowTitle(QStringLiteral("Email küldés"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    Kuldes = bar->addAction(QStringLiteral("Küldés (F10)"));
    Kuldes->setObjectName(QStringLiteral("Kuldes"));
    Kuldes->setShortcut(Qt::Key_F10);
    Segitseg = bar->addAction(QStringLiteral("Segítség"));
    Segitseg->setEnabled(false);
    Kilepes = bar->addAction(QStringLiteral("Kilépés"));
    // These two actions are not on the toolbar; the body's context menu offers both, and the
    // button under the body triggers the preview.
    Elonezet = new QAction(QStringLiteral("Levél előnézet"), this);
    Szinezes = new QAction(QStringLiteral("HTML Szintaszis szerinti szinezés"), this);
    Szinezes->setObjectName(QStringLiteral("Szinezes"));

    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto* partnerRow = new QHBoxLayout;
    PartnerNev = new QLineEdit(this);
    PartnerNev->setObjectName(QStringLiteral("PartnerNev"));
    PartnerNev->setReadOnly(true);
    // A read-only line edit ignores Delete, so eventFilter() catches the key and clears the
    // partner; the template field below works alike.
    PartnerNev->installEventFilter(this);
    PartnerTorzsButton = new QPushButton(QStringLiteral("Partner törzs"), this);
    partnerRow->addWidget(PartnerNev, 1);
    partnerRow->addWidget(PartnerTorzsButton);
    form->addRow(QStringLiteral("Partner neve:"), partnerRow);
    Cimzett = new QComboBox(this);
    Cimzett->setObjectName(QStringLiteral("Cimzett"));
    Cimzett->setEditable(true);
    // Enter must not add the typed text as an item: the items stand one to one with
    // m_kuldes.cimek(), and their index is handed to valaszt().
    Cimzett->setInsertPolicy(QComboBox::NoInsert);
    Cimzett->setMaxVisibleItems(18);
    form->addRow(QStringLiteral("Címzett:"), Cimzett);
    Targy = new QLineEdit(this);
    Targy->setObjectName(QStringLiteral("Targy"));
    form->addRow(QStringLiteral("Tárgya:"), Targy);
    auto* sablonRow = new QHBoxLayout;
    SablonNev = new QLineEdit(this);
    SablonNev->setObjectName(QStringLiteral("SablonNev"));
    SablonNev->setReadOnly(true);
    SablonNev->installEventFilter(this);
    SablonButton = new QToolButton(this);
    SablonButton->setText(QStringLiteral("..."));
    sablonRow->addWidget(SablonNev, 1);
    sablonRow->addWidget(SablonButton);
    form->addRow(QStringLiteral("Email sablon:"), sablonRow);
    Level = new QTextEdit(this);
    Level->setObjectName(QStringLiteral("Level"));
    Level->setAcceptRichText(false);
    Level->setContextMenuPolicy(Qt::CustomContextMenu);
    form->addRow(QStringLiteral("Levél:"), Level);
    ElonezetButton = new QPushButton(QStringLiteral("Levél előnézet"), this);
    form->addRow(QString(), ElonezetButton);
    auto* csatRow = new QHBoxLayout;
    Csatolmany = new QLineEdit(this);
    Csatolmany->setObjectName(QStringLiteral("Csatolmany"));
    CsatolmanyButton = new QToolButton(this);
    CsatolmanyButton->setText(QStringLiteral("..."));
    csatRow->addWidget(Csatolmany, 1);
    csatRow->addWidget(CsatolmanyButton);
    form->addRow(QStringLiteral("Csatolmány:"), csatRow);

    chooseAttachment = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Mentés fájl kiválasztása"), QString(),
                                            QStringLiteral("Minden fájl (*)"));
    };

    connect(Kuldes, &QAction::triggered, this, platform::ui::guarded([this] { send(); }));
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    connect(Elonezet, &QAction::triggered, this, platform::ui::guarded([this] {
                if (previewHtml) previewHtml(Level->toPlainText());
            }));
    connect(ElonezetButton, &QPushButton::clicked, Elonezet, &QAction::trigger);
    connect(Szinezes, &QAction::triggered, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Made at the first request and owned by the document. From then on it also colours each
        // later edit by itself; further requests only run it over the whole text again.
        if (!m_szinezo) m_szinezo = new crm::HtmlSzinezo(Level->document());
        m_szinezo->rehighlight();
        QApplication::restoreOverrideCursor();
    });
    connect(Level, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The standard menu belongs to the caller and is freed here, while the three added actions
        // belong to the form and outlive it.
        std::unique_ptr<QMenu> menu(Level->createStandardContextMenu());
        menu->addSeparator();
        menu->addAction(Elonezet);
        menu->addAction(Szinezes);
        menu->addAction(Kilepes);
        menu->exec(Level->viewport()->mapToGlobal(p));
    });
    connect(PartnerTorzsButton, &QPushButton::clicked, this, platform::ui::guarded([this] {
                if (!pickPartner) return;
                if (const auto p = pickPartner(m_kuldes.partnerKod)) m_kuldes.partnerValaszt(p->first, p->second);
                // Runs after a cancelled pick as well, so the addresses are reread either way.
                reopenList();
            }));
    connect(SablonButton, &QToolButton::clicked, this, platform::ui::guarded([this] {
                if (!pickSablon) return;
                if (const auto s = pickSablon(m_kuldes.sablonKod)) {
                    m_kuldes.sablonKod = s->kod;
                    m_kuldes.sablonNev = s->nev;
                    // Only the body: subject, sender and copy stay.
                    Level->setPlainText(s->html);
                    showState();
                }
            }));
    connect(CsatolmanyButton, &QToolButton::clicked, this, [this] {
        // A cancelled dialog gives an empty name, and the attachment entered before stays.
        const QString f = chooseAttachment ? chooseAttachment() : QString();
        if (!f.isEmpty()) Csatolmany->setText(f);
    });
    // activated comes only from the user's own choice, so the setCurrentIndex() in reopenList()
    // does not lead back here.
    connect(Cimzett, &QComboBox::activated, this, platform::ui::guarded([this](int i) {
                m_kuldes.valaszt(i);
                showState();
            }));
    // Tells typing from choosing. Choosing item 2 also changes the text, but it then equals the
    // emailEgyben of cimek()[2] and is passed over; one letter more and the whole text goes to
    // begepel() as a typed address.
    connect(Cimzett, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (m_filling) return;
        const int i = Cimzett->currentIndex();
        if (i >= 0 && i < m_kuldes.cimek().size() && m_kuldes.cimek().at(i).emailEgyben == t) return;
        m_kuldes.begepel(t);
    });
}

void TemailkuldesForm::fromPreview(const QString& subject, const QString& body, const QString& attachment, int partnerKod)
{
    // The partner has to be set before reopenList() reads the addresses. The three texts survive
    // the later FormShow(), since reopening the list does not touch them.
    m_kuldes.dokumentumPartnere(partnerKod);
    Targy->setText(subject);
    Level->setPlainText(body);
    Csatolmany->setText(attachment);
    reopenList();
}

void TemailkuldesForm::FormShow() { reopenList(); }

void TemailkuldesForm::reopenList()
{
    m_kuldes.cimekFrissitese();
    // clear(), the first addItem() and setCurrentIndex() all change the edit text. Without the
    // flag the handler of editTextChanged would take these for typing and overwrite the recipient
    // in m_kuldes.
    m_filling = true;
    Cimzett->clear();
    for (const auto& c : m_kuldes.cimek()) Cimzett->addItem(c.emailEgyben);
    Cimzett->setCurrentIndex(m_kuldes.valasztott);
    if (m_kuldes.valasztott < 0) Cimzett->setEditText(QString());
    m_filling = false;
    showState();
}

void TemailkuldesForm::showState()
{
    PartnerNev->setText(m_kuldes.partnerNev);
    SablonNev->setText(m_kuldes.sablonNev);
}

void TemailkuldesForm::send()
{
    m_kuldes.targy = Targy->text();
    m_kuldes.szoveg = Level->toPlainText();
    m_kuldes.csatolmany = Csatolmany->text();
    // With no listed address chosen the box has the last word. Its text may have been emptied
    // under m_filling, which begepel() was not told about.
    if (m_kuldes.valasztott < 0) m_kuldes.begepel(Cimzett->currentText());
    m_kuldes.kuld();
    showState();
}

bool TemailkuldesForm::eventFilter(QObject* watched, QEvent* event)
{
    // The event may be cast to a key event only once its type is known, so the order of the two
    // tests matters.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (watched == PartnerNev) {
            m_kuldes.partnerTorles();
            reopenList();
            return true;
        }
        if (watched == SablonNev) {
            // Only the link to the template goes; the body already loaded from it stays in the
            // editor.
            m_kuldes.sablonKod = 0;
            m_kuldes.sablonNev.clear();
            showState();
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}
