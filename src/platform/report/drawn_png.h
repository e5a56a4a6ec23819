#pragma once

// Small pictures drawn in code for the reports (tree marks, stamps), kept as
// PNG bytes as an image field of a report holds them.

#include <functional>

#include <QtCore/QByteArray>
#include <QtCore/QSize>

class QPainter;

namespace platform::report {

// A transparent picture of `size` that `draw` paints, as PNG bytes.
QByteArray drawnPng(const QSize& size, const std::function<void(QPainter&)>& draw);

} // namespace platform::report
