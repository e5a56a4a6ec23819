#pragma once

#include <QtCore/QList>
#include <QtWidgets/QLayout>

namespace platform::ui {

// Lays its items out left to right and wraps them onto the next line when
// the width runs out: a row of filter panels that would make its window
// wider than the screen wraps instead. It needs no more width than its widest
// item; each item keeps its own size hint's width where the line allows.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect` (or only measures when `apply` is false);
    // the height used.
    int arrange(const QRect& rect, bool apply) const;
    int gap() const;
    QList<QLayoutItem*> m_items;
};

} // namespace platform::ui
