#pragma once

#include "masters/master_window.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QCheckBox;
class TDM;

// "Szállításmód törzs": the shipping methods with their fee item, their
// payment method, the restrictions they are offered under and the source of
// their hand-over points; also the shipping-method picker.
class TszallitasmodForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit TszallitasmodForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks(TDM& dm);
    // The hand-over point sources, as stored and as the list shows them.
    static const QVariantList& AtadasiPontErtekek();
    static const QStringList& AtadasiPontNevek();

    // The buttons and keys of the edit panel.
    void TetelTorzsClick();        // fee item through the item picker
    void FizetesmodTorzsClick();   // payment method through its picker
    void TetelTorles();            // Del in the fee-item box: cleared and posted
    void FizetesmodTorles();       // Del in the payment box: cleared and posted
    void SulyTorles();             // the three clear buttons: cleared and posted
    void VegosszegTorles();
    void IranyitoszamTorles();
    // Double click on the hand-over list: the remark editor.
    void AtadasiPontSzerkesztes();
    // The hand-over list is editable only for freely defined points (9).
    void AtadasiPontListaAllapot();

    QTabWidget* PageControl = nullptr;
    QLineEdit* FirstField = nullptr;
    QToolButton* NyelvButton = nullptr;
    QLineEdit* TetelNevEdit = nullptr;
    QToolButton* TetelTorzsButton = nullptr;
    QLineEdit* FizetesmodEdit = nullptr;
    QToolButton* FizetesmodTorzsButton = nullptr;
    QLineEdit* SulyTolEdit = nullptr;
    QLineEdit* SulyIgEdit = nullptr;
    QLineEdit* VegosszegTolEdit = nullptr;
    QLineEdit* VegosszegIgEdit = nullptr;
    QLineEdit* IranyitoszamEdit = nullptr;
    QToolButton* SulyTorlesButton = nullptr;
    QToolButton* VegosszegTorlesButton = nullptr;
    QToolButton* IranyitoszamTorlesButton = nullptr;
    QComboBox* SzallitoCombo = nullptr;
    QPlainTextEdit* AtadasiPontMemo = nullptr;
    QCheckBox* HasznalatbanCheck = nullptr;
    QCheckBox* AlapertelmezettCheck = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pageRow(QWidget* page, const QString& label, QWidget* control, const QString& field);
    // Puts the row into edit unless it is inserted or edited already.
    void editRow();
    // Sets fields and posts at once (the name check applies).
    void setAndPost(const std::vector<std::pair<QString, QVariant>>& values);

    TDM& m_dm;
};
