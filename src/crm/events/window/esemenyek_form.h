#pragma once

// The event kinds ("Események") and one partner's event log ("Esemény
// napló"): master-table windows over the rules of crm/events.

#include <functional>
#include <memory>

#include <QtCore/QByteArray>
#include <QtCore/QList>

#include "crm/events/events.h"
#include "masters/master_window.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TEsemenyekForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit TEsemenyekForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    QLineEdit* FirstField = nullptr;
    QToolButton* TobbNyelvuButton = nullptr;
    QLineEdit* TargyEdit = nullptr;
};

class TEsemenyNaploForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit TEsemenyNaploForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    // The partner whose log is shown; every opener sets it.
    int PartnerKod = 0;

    // The linked pages' print window: gets the pages, the form's code and
    // the entry's key, returns the pages as they came back (the shell wires
    // the printed-form window).
    std::function<QList<QByteArray>(const QList<QByteArray>& pages, const QString& doccode, int kod)> linkedPagesWindow;
    // The linked files of an entry (the shell wires the linked-files window).
    std::function<void(int partnerKod, int kod)> linkedFilesWindow;

    QLabel* PartnerNevLabel = nullptr;
    QLineEdit* EsemenyEdit = nullptr;
    QToolButton* EsemenyButton = nullptr;
    QDateEdit* DatumEdit = nullptr;
    QLineEdit* MegjegyzesEdit = nullptr;
    QPlainTextEdit* LeirasMemo = nullptr;
    QPushButton* KapcsoltDokumentumButton = nullptr;
    QPushButton* KapcsFajlokButton = nullptr;
    QPushButton* EmailButton = nullptr;
    QComboBox* EsemenySzuro = nullptr;

    // The actions of the edit panel's buttons.
    void KapcsoltDokumentum();
    void KapcsFajlok();
    void Email();
    // The kind picker (the button or F2 in "Esemény:").
    void EsemenyValasztas();
    crm::EsemenyNaploAllapot& allapot() const { return *m_allapot; }

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The kind filter is the only one (the partner is not a filter).
    bool filterActive() const override;

private:
    void updateButtons();
    void fillKindFilter();
    std::shared_ptr<crm::EsemenyNaploAllapot> m_allapot;
};
